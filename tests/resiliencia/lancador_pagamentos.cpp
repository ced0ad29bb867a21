// O filho do exercício de morte no meio do lançamento de um pagamento: abre o banco como o programa e,
// sem parar, cria uma cobrança pendente para um dos pedidos e lança o pagamento aprovado dela pela
// conferência de cobranças (LancarConsultas, com a resposta do Mercado Pago já em mãos), até ser morto.
// Uso: lancador_pagamentos BANCO SEMENTE RODADA
//
// Para cada lançamento, duas linhas na saída padrão, cada uma escrita inteira antes de seguir:
//   vai COBRANCA DOCUMENTO CENTAVOS   com a cobrança já criada, antes de lançar
//   ok COBRANCA                       depois que o lançamento voltou (a transação foi confirmada)
// "pronto" sai uma vez, com o banco aberto, antes do primeiro.
#include "data/banco.h"
#include "data/conversao.h"
#include "payments/cobranca.h"
#include "platform/relogio.h"

#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

void Linha(const QString& texto) {
    const QByteArray b = (texto + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

// A resposta aprovada do Mercado Pago para a cobrança, como a conferência a recebe.
TConsultaCobranca Aprovada(int cobranca, const QString& pedido, double valor) {
    TConsultaCobranca c;
    c.CobrancaId = cobranca;
    c.ExternoId = pedido;
    c.Valor = valor;
    c.Ok = true;
    c.Pag.Id = pedido;
    c.Pag.Status = QStringLiteral("approved");
    c.Pag.Valor = valor;
    c.Pag.Moeda = QStringLiteral("BRL");
    c.Pag.Aprovado = Agora();
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    try {
        TBanco banco;
        banco.Inicializar(QString::fromLocal8Bit(argv[1]));
        QRandomGenerator g(static_cast<quint32>(QByteArray(argv[2]).toUInt()));
        const QString rodada = QString::fromLocal8Bit(argv[3]);
        std::vector<int> docs;
        for (TConsulta q = banco.Abrir(QStringLiteral("SELECT id FROM documento ORDER BY id")); !q.Fim();
             q.Proximo())
            docs.push_back(static_cast<int>(q.Inteiro(QStringLiteral("id"))));
        if (docs.empty()) return 2;
        Linha(QStringLiteral("pronto"));
        for (int n = 1;; ++n) {
            const int doc = docs[g.bounded(static_cast<quint32>(docs.size()))];
            const int centavos = 1 + static_cast<int>(g.bounded(50000));
            const double valor = centavos / 100.0;
            const QString pedido = QStringLiteral("ORD-%1-%2").arg(rodada).arg(n);
            banco.Exec(
                QStringLiteral("INSERT INTO cobranca (documento_id, provedor, externo_id, valor, status, "
                               "qr_code, criado_em, expira_em) VALUES (:d, 'mercadopago', :e, :v, "
                               "'pendente', :q, :c, :x)"),
                {doc, pedido, valor, QString(QStringLiteral("PIX-") + pedido), DataHoraTexto(Agora()),
                 DataHoraTexto(Agora().addDays(7))});
            const int cobranca = static_cast<int>(banco.UltimoId());
            Linha(QStringLiteral("vai %1 %2 %3").arg(cobranca).arg(doc).arg(centavos));
            QStringList falhas;
            if (LancarConsultas(banco, {Aprovada(cobranca, pedido, valor)}, falhas).size() != 1) {
                std::fprintf(stderr, "o pagamento não foi lançado: %s\n", qPrintable(falhas.join(u'\n')));
                return 1;
            }
            Linha(QStringLiteral("ok %1").arg(cobranca));
        }
    } catch (const EFilavanto& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mensagem()));
        return 1;
    }
}
