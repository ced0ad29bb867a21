#pragma once

#include <QCryptographicHash>
#include <QList>
#include <QString>

// O que uma versão gravada de um documento precisa ter: o gravador (filho) faz o resumo do que
// manda salvar, e o exercício faz o mesmo resumo do que achou no arquivo. Iguais só se o documento
// tem exatamente aqueles itens e aqueles valores guardados.

struct TLinhaResumo {
    QString Descricao;
    double Quantidade = 0;
    double Total = 0;
};

// Cada número com 17 algarismos: o REAL do SQLite guarda o double exato, e qualquer diferença aparece.
inline QString NumeroExato(double x) {
    return QString::number(x, 'g', 17);
}

inline QString ResumoDocumento(double subtotal, double total, double custo,
                               const QList<TLinhaResumo>& itens) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const TLinhaResumo& i : itens)
        h.addData((i.Descricao + QLatin1Char('\t') + NumeroExato(i.Quantidade) + QLatin1Char('\t') +
                   NumeroExato(i.Total) + QLatin1Char('\n'))
                      .toUtf8());
    return QStringLiteral("itens=%1 subtotal=%2 total=%3 custo=%4 sha1=%5")
        .arg(itens.size())
        .arg(NumeroExato(subtotal), NumeroExato(total), NumeroExato(custo),
             QString::fromLatin1(h.result().toHex()));
}

// A versão vai na observação do documento: "versao 123".
inline QString ObservacaoDaVersao(qint64 versao) {
    return QStringLiteral("versao %1").arg(versao);
}
inline qint64 VersaoDaObservacao(const QString& observacao) {
    if (!observacao.startsWith(QLatin1String("versao "))) return -1;
    bool ok = false;
    const qint64 v = observacao.mid(7).toLongLong(&ok);
    return ok ? v : -1;
}
