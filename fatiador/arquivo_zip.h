#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

// Leitor mínimo de ZIP (o 3MF é um ZIP): só o diretório central e os membros pedidos, nunca o
// arquivo inteiro. Membros guardados ou Deflate; qualquer incoerência vira EArquivoFatiador. O que se
// extrai, somado, não passa de kMaxDescomprimido: muitos membros pequenos também são uma bomba.
class TArquivoZip {
public:
    explicit TArquivoZip(QFile& arquivo);

    bool Contem(const QString& nome) const { return FMembros.contains(nome); }
    // O membro inteiro; maior que `limite` (declarado ou de fato) é recusado.
    QByteArray Ler(const QString& nome, qint64 limite) const;
    // Só os primeiros `bytes` do membro descomprimido.
    QByteArray LerInicio(const QString& nome, qint64 bytes) const;

private:
    struct TMembro {
        quint16 Metodo = 0;
        quint32 TamComprimido = 0;
        quint32 TamOriginal = 0;
        quint32 Deslocamento = 0;
    };
    QByteArray Extrair(const TMembro& m, qint64 limite, bool inteiro) const;
    QByteArray LerTrecho(qint64 posicao, qint64 tamanho) const;

    QFile& FArquivo;
    QHash<QString, TMembro> FMembros;
    mutable qint64 FRestante; // do limite de bytes extraídos
};
