// O filho dos exercícios do estoque na mudança de status. Abre o banco como o programa e:
//
//   mudador_status BANCO morte SEMENTE
//     muda sem parar o status de pedidos sorteados, metade pelo serviço de status (a lista e o
//     filavanto-cli) e metade pela gravação do editor, até ser morto. Para cada mudança, duas linhas
//     na saída padrão, cada uma escrita inteira antes de seguir:
//       vai DOCUMENTO N   antes de mudar (N: a posição do status em StatusPedido())
//       ok DOCUMENTO      depois que a mudança voltou (a transação foi confirmada)
//     "pronto" sai uma vez, com o banco aberto, antes da primeira.
//
//   mudador_status BANCO falha SEMENTE
//     registra sem parar falhas de impressão em itens sorteados dos pedidos, até ser morto, com as
//     mesmas linhas: "vai DOCUMENTO 0" antes, "ok DOCUMENTO" depois que a falha foi confirmada.
//
//   mudador_status BANCO corrida DOCUMENTO servico|editor
//     lê o pedido (o editor o carrega inteiro), diz "visto" e espera uma linha na entrada padrão;
//     então o põe "Em produção" e diz "ok". Dois destes, soltos juntos, viram o mesmo pedido
//     aguardando e o mudam ao mesmo tempo.
#include "core/documento.h"
#include "core/falhas.h"
#include "core/producao.h"
#include "core/status_documento.h"
#include "data/banco.h"

#include <QRandomGenerator>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

void Linha(const QString& texto) {
    const QByteArray b = (texto + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

// Pelo editor: o documento inteiro regravado com o status novo, como o botão Salvar faz.
void PeloEditor(TBanco& banco, int doc, const QString& status) {
    TDocumento d = CarregarDocumento(banco, doc);
    d.Status = status;
    SalvarDocumento(banco, d);
}

int Morte(TBanco& banco, quint32 semente) {
    QRandomGenerator g(semente);
    std::vector<int> pedidos;
    for (TConsulta q = banco.Abrir(QStringLiteral("SELECT id FROM documento WHERE tipo = 'P' ORDER BY id"));
         !q.Fim(); q.Proximo())
        pedidos.push_back(static_cast<int>(q.Inteiro(QStringLiteral("id"))));
    if (pedidos.empty()) return 2;
    const QStringList& status = StatusPedido();
    Linha(QStringLiteral("pronto"));
    for (;;) {
        const int doc = pedidos[g.bounded(static_cast<quint32>(pedidos.size()))];
        const int n = static_cast<int>(g.bounded(static_cast<quint32>(status.size())));
        Linha(QStringLiteral("vai %1 %2").arg(doc).arg(n));
        if (g.bounded(2) == 0)
            MudarStatusDocumento(banco, doc, status.at(n));
        else
            PeloEditor(banco, doc, status.at(n));
        Linha(QStringLiteral("ok %1").arg(doc));
    }
}

int Falhas(TBanco& banco, quint32 semente) {
    QRandomGenerator g(semente);
    std::vector<std::pair<int, int>> itens; // documento, item
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT i.documento_id, i.id FROM documento_item i JOIN documento "
                                        "d ON d.id = i.documento_id WHERE d.tipo = 'P' ORDER BY i.id"));
         !q.Fim(); q.Proximo())
        itens.emplace_back(static_cast<int>(q.Inteiro(QStringLiteral("documento_id"))),
                           static_cast<int>(q.Inteiro(QStringLiteral("id"))));
    if (itens.empty()) return 2;
    Linha(QStringLiteral("pronto"));
    for (;;) {
        const auto [doc, item] = itens[g.bounded(static_cast<quint32>(itens.size()))];
        Linha(QStringLiteral("vai %1 0").arg(doc));
        RegistrarFalha(banco, {doc,
                               item,
                               1 + g.bounded(4000) / 100.0,
                               g.bounded(300) / 100.0,
                               QStringLiteral("Bico entupido"),
                               {}});
        Linha(QStringLiteral("ok %1").arg(doc));
    }
}

int Corrida(TBanco& banco, int doc, const QString& caminho) {
    TDocumento d = CarregarDocumento(banco, doc);
    if (d.Status != StatusAguardando) return 2;
    Linha(QStringLiteral("visto"));
    std::string vai;
    if (!std::getline(std::cin, vai)) return 2;
    if (caminho == QLatin1String("servico")) {
        MudarStatusDocumento(banco, doc, StatusEmProducao);
    } else {
        d.Status = StatusEmProducao;
        SalvarDocumento(banco, d);
    }
    Linha(QStringLiteral("ok"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    try {
        TBanco banco;
        banco.Inicializar(QString::fromLocal8Bit(argv[1]));
        const QByteArray modo(argv[2]);
        if (modo == "morte") return Morte(banco, static_cast<quint32>(QByteArray(argv[3]).toUInt()));
        if (modo == "falha") return Falhas(banco, static_cast<quint32>(QByteArray(argv[3]).toUInt()));
        if (modo == "corrida" && argc == 5)
            return Corrida(banco, QByteArray(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]));
        return 2;
    } catch (const EFilavanto& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mensagem()));
        return 1;
    }
}
