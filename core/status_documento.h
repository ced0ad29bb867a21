#pragma once

#include <QString>
#include <QStringList>

// Os tipos e as situações de orçamentos e pedidos, escritos uma vez só: os nomes gravados no banco, a ordem
// em que as telas os oferecem e os conjuntos que as regras e as consultas usam. Um status desconhecido (de um
// arquivo antigo) continua sendo só um texto: aparece como está e não entra em conjunto nenhum.

// Os tipos de documento, como o banco grava.
inline const QString TipoOrcamento = QStringLiteral("O");
inline const QString TipoPedido = QStringLiteral("P");

inline const QString StatusRascunho = QStringLiteral("Rascunho");
inline const QString StatusEnviado = QStringLiteral("Enviado");
inline const QString StatusAprovado = QStringLiteral("Aprovado");
inline const QString StatusRecusado = QStringLiteral("Recusado");
inline const QString StatusExpirado = QStringLiteral("Expirado");
inline const QString StatusConvertido = QStringLiteral("Convertido");

inline const QString StatusAguardando = QStringLiteral("Aguardando");
inline const QString StatusEmProducao = QStringLiteral("Em produção");
inline const QString StatusPosProcessamento = QStringLiteral("Pós-processamento");
inline const QString StatusPronto = QStringLiteral("Pronto");
inline const QString StatusEntregue = QStringLiteral("Entregue");
inline const QString StatusCancelado = QStringLiteral("Cancelado");

// Na ordem das telas; o primeiro é o de um documento novo.
const QStringList& StatusOrcamento(); // "Rascunho" ... "Convertido"
const QStringList& StatusPedido();    // "Aguardando" ... "Cancelado"
// Os do tipo ("O" ou "P").
const QStringList& StatusDoTipo(const QString& tipo);

// Orçamentos ainda em negociação: "Rascunho", "Enviado", "Aprovado".
const QStringList& StatusOrcamentoEmAberto();
// Orçamentos que vencem quando passa a validade: "Rascunho", "Enviado".
const QStringList& StatusOrcamentoExpiravel();
// Pedidos em andamento: "Aguardando", "Em produção", "Pós-processamento", "Pronto".
const QStringList& StatusPedidoEmAndamento();
// Pedidos encerrados: "Entregue", "Cancelado".
const QStringList& StatusPedidoEncerrado();

// A lista como literal de SQL, "('Entregue', 'Cancelado')": só para os conjuntos acima, que são do
// programa (nada digitado entra aqui).
QString SqlStatus(const QStringList& conjunto);
