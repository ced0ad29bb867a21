#pragma once

#include <QString>
#include <QStringList>

// O tipo de receita de um produto e de cada item vendido, como o relatório mensal do MEI separa:
// produtos fabricados (indústria), revenda de mercadorias (comércio) e serviços. Os nomes gravados no
// banco e os que as telas mostram.

inline const QString ReceitaFabricado = QStringLiteral("fabricado");
inline const QString ReceitaRevenda = QStringLiteral("revenda");
inline const QString ReceitaServico = QStringLiteral("servico");

// Na ordem das telas; o primeiro é o padrão.
const QStringList& TiposReceita();
// "Produto fabricado", "Revenda de mercadoria", "Serviço"; um texto desconhecido é fabricado.
QString RotuloReceita(const QString& tipo);
// "Fabricado", "Revenda", "Serviço": nas listas estreitas dos diálogos.
QString RotuloCurtoReceita(const QString& tipo);
// O tipo gravado a partir do rótulo ou do próprio nome; o desconhecido (e o vazio) vira fabricado.
QString NormalizarReceita(const QString& tipo);
