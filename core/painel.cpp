#include "core/painel.h"

#include "core/formatacao.h"
#include "data/banco.h"

namespace {

// Meses por faixa de datas (data_emissao >= início e < fim) em vez de strftime sobre cada linha:
// o mesmo resultado para datas "aaaa-mm-dd", e a consulta pode usar o índice por tipo, situação e
// emissão.
const QString kMeses = QStringLiteral(
    "SELECT substr(data_emissao, 1, 7) AS mes, COALESCE(SUM(total), 0) AS faturamento, "
    "COALESCE(SUM(total - frete - custo_total), 0) AS lucro FROM documento "
    "WHERE tipo = 'P' AND status <> 'Cancelado' AND data_emissao >= :inicio AND data_emissao < :fim "
    "GROUP BY mes");

const QString kAndamento = QStringLiteral(
    "SELECT COUNT(*) AS n, COALESCE(SUM(data_entrega <> '' AND data_entrega < :hoje), 0) AS atrasados "
    "FROM documento WHERE tipo = 'P' AND status IN ('Aguardando', 'Em produção', 'Pós-processamento', "
    "'Pronto')");

const QString kOrcamentos =
    QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(total), 0) AS valor FROM documento "
                   "WHERE tipo = 'O' AND status IN ('Rascunho', 'Enviado', 'Aprovado')");

const QString kAReceber = QStringLiteral("SELECT COALESCE(SUM(total - valor_pago), 0) FROM documento "
                                         "WHERE tipo = 'P' AND status <> 'Cancelado' AND total > valor_pago");

} // namespace

const QStringList& MesesAbreviados() {
    static const QStringList meses = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"),
                                      QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                                      QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"),
                                      QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    return meses;
}

TResumoPainel CarregarResumoPainel(const QDate& hoje) {
    TResumoPainel r;
    const QDate mes(hoje.year(), hoje.month(), 1);
    for (int i = 0; i < 6; ++i)
        r.Meses[static_cast<size_t>(i)].Inicio = mes.addMonths(i - 5);

    for (TConsulta q = Banco->Abrir(kMeses, {DataISO(r.Meses[0].Inicio), DataISO(mes.addMonths(1))});
         !q.Fim(); q.Proximo()) {
        const QString chave = q.Texto(QStringLiteral("mes"));
        for (TMesPainel& m : r.Meses)
            if (chave == m.Inicio.toString(QStringLiteral("yyyy-MM"))) {
                m.Faturamento = q.Numero(QStringLiteral("faturamento"));
                if (m.Inicio == mes) r.LucroMes = q.Numero(QStringLiteral("lucro"));
            }
    }
    r.FaturamentoMes = r.Meses[5].Faturamento;
    r.FaturamentoAnterior = r.Meses[4].Faturamento;

    const TConsulta andamento = Banco->Abrir(kAndamento, {DataISO(hoje)});
    r.PedidosAndamento = static_cast<int>(andamento.Inteiro(QStringLiteral("n")));
    r.PedidosAtrasados = static_cast<int>(andamento.Inteiro(QStringLiteral("atrasados")));
    const TConsulta orcamentos = Banco->Abrir(kOrcamentos);
    r.OrcamentosAbertos = static_cast<int>(orcamentos.Inteiro(QStringLiteral("n")));
    r.OrcamentosValor = orcamentos.Numero(QStringLiteral("valor"));
    r.AReceber = ValorParaNumero(Banco->Escalar(kAReceber));
    return r;
}

QString DetalheFaturamento(const TResumoPainel& r) {
    if (r.FaturamentoAnterior <= 0) return QStringLiteral("Lucro estimado ") + FormatarMoeda(r.LucroMes);
    const double variacao = (r.FaturamentoMes - r.FaturamentoAnterior) / r.FaturamentoAnterior * 100;
    const QString numero = FormatarMascara(std::abs(variacao), 1, 1, false);
    return (variacao < 0 ? QStringLiteral("-") : QStringLiteral("+")) + numero +
           QStringLiteral("% vs mês anterior  \u00B7  lucro ") + FormatarMoeda(r.LucroMes);
}
