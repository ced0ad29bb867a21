// O filho do exercício de morte no meio da gravação: abre o banco como o programa e grava documentos
// sem parar pelo serviço de documentos (novos e regravados, de 1 a 30 itens), até ser morto.
// Uso: gravador_documentos BANCO SEMENTE PRIMEIRA_VERSAO
//
// Para cada gravação, duas linhas na saída padrão, cada uma escrita inteira antes de seguir:
//   vai VERSAO ID RESUMO   antes de salvar (ID 0: documento novo)
//   ok VERSAO ID           depois que SalvarDocumento voltou (a transação foi confirmada)
// "pronto" sai uma vez, com o banco aberto, antes da primeira gravação.
#include "core/documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "tests/resiliencia/resumo_documento.h"

#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

constexpr int kMaximoDocumentos = 60; // daí em diante só regrava: o arquivo não cresce sem fim

void Linha(const QString& texto) {
    const QByteArray b = (texto + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

double Sorteio(QRandomGenerator& g, double de, double ate) {
    return de + g.generateDouble() * (ate - de);
}

TItemDoc ItemSorteado(QRandomGenerator& g, qint64 versao, int k) {
    TItemDoc i;
    // descrições de tamanhos bem diferentes: umas gravações cabem numa página, outras ocupam várias
    i.Descricao = QStringLiteral("v%1 peça %2 ").arg(versao).arg(k) +
                  QString(static_cast<qsizetype>(g.bounded(600)), QLatin1Char('x'));
    i.P = NovoParams();
    i.P.Quantidade = 1 + g.bounded(5);
    i.P.PesoG = Sorteio(g, 1, 800);
    i.P.TempoH = Sorteio(g, 0.1, 30);
    i.P.PrecoKg = Sorteio(g, 60, 250);
    i.P.PotenciaW = Sorteio(g, 80, 350);
    i.P.CustoKwh = Sorteio(g, 0.5, 1.2);
    i.P.ValorImpressora = Sorteio(g, 1000, 9000);
    i.P.VidaUtilH = Sorteio(g, 2000, 8000);
    i.P.ManutencaoH = Sorteio(g, 0, 1);
    i.P.MaoObraMin = Sorteio(g, 0, 60);
    i.P.ValorHoraMaoObra = Sorteio(g, 0, 40);
    i.P.Extras = Sorteio(g, 0, 20);
    i.P.TaxaFalhaPct = Sorteio(g, 0, 15);
    i.P.MargemPct = Sorteio(g, 0, 200);
    i.P.ImpostosPct = Sorteio(g, 0, 12);
    i.P.Arredondar = g.bounded(2) == 1;
    i.PrecoManual = g.bounded(6) == 0;
    i.PrecoUnitManual = Sorteio(g, 5, 500);
    return i;
}

QString Resumo(const TDocumento& d) {
    QList<TLinhaResumo> itens;
    for (const TItemDoc& i : d.Itens)
        itens.append({i.Descricao, i.P.Quantidade, TotalItem(i)});
    return ResumoDocumento(SubtotalDocumento(d), TotalDocumento(d), CustoDocumento(d), itens);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    try {
        TBanco banco;
        banco.Inicializar(QString::fromLocal8Bit(argv[1]));
        Banco = &banco;
        QRandomGenerator g(static_cast<quint32>(QByteArray(argv[2]).toUInt()));
        qint64 versao = QByteArray(argv[3]).toLongLong();
        const int cliente =
            static_cast<int>(ValorParaInteiro(banco.Escalar(QStringLiteral("SELECT MIN(id) FROM cliente"))));
        std::vector<int> ids;
        for (TConsulta q = banco.Abrir(QStringLiteral("SELECT id FROM documento ORDER BY id")); !q.Fim();
             q.Proximo())
            ids.push_back(static_cast<int>(q.Inteiro(QStringLiteral("id"))));
        Linha(QStringLiteral("pronto"));
        for (;; ++versao) {
            const bool novo = ids.empty() || (ids.size() < kMaximoDocumentos && g.bounded(3) == 0);
            TDocumento d = novo ? NovoDocumento(*Banco, g.bounded(2) ? TipoPedido : TipoOrcamento)
                                : CarregarDocumento(*Banco, ids[g.bounded(static_cast<quint32>(ids.size()))]);
            d.ClienteId = cliente;
            d.Observacao = ObservacaoDaVersao(versao);
            d.Desconto = g.bounded(3) == 0 ? Sorteio(g, 0, 50) : 0;
            d.Frete = Sorteio(g, 0, 40);
            d.Embalagem = Sorteio(g, 0, 8);
            d.Itens.clear();
            const int n = 1 + g.bounded(30);
            for (int k = 0; k < n; ++k)
                d.Itens.push_back(ItemSorteado(g, versao, k));
            Linha(QStringLiteral("vai %1 %2 %3").arg(versao).arg(d.Id).arg(Resumo(d)));
            SalvarDocumento(*Banco, d);
            Linha(QStringLiteral("ok %1 %2").arg(versao).arg(d.Id));
            if (novo) ids.push_back(d.Id);
        }
    } catch (const EFilavanto& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mensagem()));
        return 1;
    }
}
