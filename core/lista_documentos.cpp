#include "core/lista_documentos.h"

#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "data/conversao.h"

#include <iterator>
#include <limits>

QStringList OpcoesFiltroStatus(const QString& tipo) {
    const bool pedido = tipo == TipoPedido;
    QStringList itens{QStringLiteral("Todos os status"),
                      pedido ? QStringLiteral("Em andamento") : QStringLiteral("Em aberto")};
    itens << StatusDoTipo(tipo);
    return itens;
}

namespace {

// De onde a lista lê e o que ela deixa passar: o tipo, a busca e o filtro de status. Os parâmetros
// são os de ParametrosListaDocumentos, na ordem :t, :b, :n e, com um status escolhido, :s; quem
// acrescenta condições põe os seus depois.
QString SqlDeOndeDaLista(const TFiltroDocumentos& f) {
    const bool pedido = f.Tipo == TipoPedido;
    QString status;
    if (f.IndiceStatus == 1)
        status = pedido ? QStringLiteral(" AND d.status NOT IN ") + SqlStatus(StatusPedidoEncerrado())
                        : QStringLiteral(" AND d.status IN ") + SqlStatus(StatusOrcamentoEmAberto());
    else if (f.IndiceStatus > 1)
        status = QStringLiteral(" AND d.status = :s");
    return QStringLiteral(" FROM documento d JOIN cliente c ON c.id = d.cliente_id "
                          "WHERE d.tipo = :t AND (c.nome LIKE :b OR d.numero = :n)") +
           status;
}

QString SqlColunasDaLista(const TFiltroDocumentos& f) {
    const bool pedido = f.Tipo == TipoPedido;
    return QStringLiteral("SELECT d.id, d.numero, d.data_emissao, ") +
           (pedido ? QStringLiteral("d.data_entrega") : QStringLiteral("d.data_validade")) +
           QStringLiteral(" AS prazo, d.status, d.total, d.valor_pago, "
                          "c.nome AS cliente, (SELECT COUNT(*) FROM documento_item i WHERE i.documento_id = "
                          "d.id) AS itens");
}

TParametros Mais(TParametros p, std::initializer_list<TValor> extras) {
    p.insert(p.end(), extras.begin(), extras.end());
    return p;
}

} // namespace

QString SqlListaDocumentos(const TFiltroDocumentos& f) {
    return SqlColunasDaLista(f) + SqlDeOndeDaLista(f) + QStringLiteral(" ORDER BY d.numero DESC");
}

TParametros ParametrosListaDocumentos(const TFiltroDocumentos& f) {
    const QString digitos = SomenteDigitos(f.Busca);
    bool ok = false;
    // Dígitos demais para um número: nenhum documento tem esse número.
    const qlonglong n = digitos.toLongLong(&ok);
    const qlonglong numero = digitos.isEmpty() || !ok ? -1 : n;
    TParametros p{f.Tipo, QString(QLatin1Char('%') + f.Busca + QLatin1Char('%')), numero};
    if (f.IndiceStatus > 1) p.push_back(f.Status);
    return p;
}

void PercorrerDocumentos(TBanco& banco, const TFiltroDocumentos& f,
                         const std::function<void(const TConsulta& linha)>& aoLer) {
    banco.Percorrer(SqlListaDocumentos(f), ParametrosListaDocumentos(f), aoLer);
}

QString SqlTrechoDocumentos(const TFiltroDocumentos& f) {
    return SqlColunasDaLista(f) + SqlDeOndeDaLista(f) +
           QStringLiteral(" AND d.numero <= :k ORDER BY d.numero DESC LIMIT :lim");
}

TResumoDocumentos ResumirDocumentos(TBanco& banco, const TFiltroDocumentos& f) {
    TResumoDocumentos r;
    banco.Percorrer(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(d.total), 0), COALESCE(MIN(d.total), 0), "
                                   "COALESCE(MAX(d.total), 0)") +
                        SqlDeOndeDaLista(f),
                    ParametrosListaDocumentos(f), [&r](const TConsulta& q) {
                        r.Quantidade = static_cast<int>(ValorParaInteiro(q.Celula(0)));
                        r.Total = ValorParaNumero(q.Celula(1));
                        r.MenorTotal = ValorParaNumero(q.Celula(2));
                        r.MaiorTotal = ValorParaNumero(q.Celula(3));
                    });
    return r;
}

TPaginasDocumentos::TPaginasDocumentos(TBanco& banco, TFiltroDocumentos filtro)
    : FBanco(banco), FFiltro(std::move(filtro)) {
    Reler();
}

void TPaginasDocumentos::Reler() {
    // A marca antes do resumo: uma gravação entre os dois aparece como mudança na próxima pergunta.
    FMarca = FBanco.MarcaDeMudanca();
    FResumo = ResumirDocumentos(FBanco, FFiltro);
    FChaves.clear();
    FChaves[0] = {std::numeric_limits<qlonglong>::max(), 0};
    FAncorasLidas = false;
}

bool TPaginasDocumentos::Mudou() {
    return FBanco.MarcaDeMudanca() != FMarca;
}

void TPaginasDocumentos::LerAncoras() {
    // Só os números, do índice da lista: cem mil linhas sem ler documento nem cliente por inteiro.
    int posicao = 0, empate = 0;
    qlonglong anterior = 0;
    FBanco.Percorrer(QStringLiteral("SELECT d.numero") + SqlDeOndeDaLista(FFiltro) +
                         QStringLiteral(" ORDER BY d.numero DESC"),
                     ParametrosListaDocumentos(FFiltro), [&](const TConsulta& q) {
                         const qlonglong numero = ValorParaInteiro(q.Celula(0));
                         empate = posicao > 0 && numero == anterior ? empate + 1 : 0;
                         anterior = numero;
                         if (posicao % kPassoAncoras == 0) FChaves[posicao] = {numero, empate};
                         ++posicao;
                     });
    FAncorasLidas = true;
}

std::vector<TLinhaDocumento> TPaginasDocumentos::Ler(int inicio, int quantidade) {
    std::vector<TLinhaDocumento> linhas;
    if (inicio < 0 || quantidade <= 0) return linhas;
    auto antes = [this](int posicao) { return std::prev(FChaves.upper_bound(posicao)); };
    auto de = antes(inicio);
    if (inicio - de->first >= kPassoAncoras && !FAncorasLidas) {
        LerAncoras();
        de = antes(inicio);
    }
    // Da chave conhecida até o fim do trecho. Números iguais (nenhum banco feito por este programa
    // os tem, mas um arquivo importado pode ter) vêm na ordem do índice: a chave guarda quantos do
    // mesmo número vêm antes da linha, e a leitura os pula.
    const int desde = de->first;
    const TChave chave = de->second;
    const int limite = chave.Empate + (inicio - desde) + quantidade;
    int lidas = 0, empate = 0;
    qlonglong anterior = 0;
    int cId = -1, cNumero = 0, cEmissao = 0, cPrazo = 0, cStatus = 0, cTotal = 0, cPago = 0, cCliente = 0,
        cItens = 0;
    FBanco.Percorrer(
        SqlTrechoDocumentos(FFiltro),
        Mais(ParametrosListaDocumentos(FFiltro), {chave.Numero, limite}), [&](const TConsulta& q) {
            if (cId < 0) {
                const auto campo = [&q](const char* nome) { return q.Campo(QString::fromLatin1(nome)); };
                cId = campo("id"), cNumero = campo("numero"), cEmissao = campo("data_emissao"),
                cPrazo = campo("prazo"), cStatus = campo("status"), cTotal = campo("total"),
                cPago = campo("valor_pago"), cCliente = campo("cliente"), cItens = campo("itens");
            }
            const qlonglong numero = ValorParaInteiro(q.Celula(cNumero));
            empate = lidas > 0 && numero == anterior ? empate + 1 : 0;
            anterior = numero;
            const int posicao = desde + lidas - chave.Empate;
            ++lidas;
            if (posicao < desde) return; // os do mesmo número que vêm antes da chave
            if (posicao % kPassoChaves == 0) FChaves[posicao] = {numero, empate};
            if (posicao < inicio) return;
            TLinhaDocumento l;
            l.Id = static_cast<int>(ValorParaInteiro(q.Celula(cId)));
            l.Numero = numero;
            l.Emissao = q.Celula(cEmissao);
            l.Prazo = q.Celula(cPrazo);
            l.Cliente = ValorParaTexto(q.Celula(cCliente));
            l.Status = ValorParaTexto(q.Celula(cStatus));
            l.Total = ValorParaNumero(q.Celula(cTotal));
            l.ValorPago = ValorParaNumero(q.Celula(cPago));
            l.Itens = static_cast<int>(ValorParaInteiro(q.Celula(cItens)));
            linhas.push_back(std::move(l));
        });
    return linhas;
}

int TPaginasDocumentos::Posicao(int id) {
    const TParametros p = ParametrosListaDocumentos(FFiltro);
    const TValor numero = FBanco.Escalar(QStringLiteral("SELECT d.numero") + SqlDeOndeDaLista(FFiltro) +
                                             QStringLiteral(" AND d.id = :id"),
                                         Mais(p, {id}));
    if (numero.EhNulo()) return -1;
    const qlonglong n = ValorParaInteiro(numero);
    int posicao = static_cast<int>(ValorParaInteiro(FBanco.Escalar(
        QStringLiteral("SELECT COUNT(*)") + SqlDeOndeDaLista(FFiltro) + QStringLiteral(" AND d.numero > :k"),
        Mais(p, {n}))));
    // Entre os de mesmo número, a ordem em que a lista os lê: a mesma leitura para trás no índice, a
    // partir do número (com "numero = :k" o SQLite pode ler os iguais na ordem contrária).
    const TValor iguais = FBanco.Escalar(QStringLiteral("SELECT COUNT(*)") + SqlDeOndeDaLista(FFiltro) +
                                             QStringLiteral(" AND d.numero = :k"),
                                         Mais(p, {n}));
    bool achou = false;
    FBanco.Percorrer(QStringLiteral("SELECT d.id") + SqlDeOndeDaLista(FFiltro) +
                         QStringLiteral(" AND d.numero <= :k ORDER BY d.numero DESC LIMIT :lim"),
                     Mais(p, {n, iguais}), [&](const TConsulta& q) {
                         if (achou) return;
                         if (ValorParaInteiro(q.Celula(0)) == id)
                             achou = true;
                         else
                             ++posicao;
                     });
    return achou ? posicao : -1;
}

QString SqlExpirarOrcamentos() {
    return QStringLiteral("UPDATE documento SET status = '") + StatusExpirado +
           QStringLiteral("' WHERE tipo = 'O' AND status IN ") + SqlStatus(StatusOrcamentoExpiravel()) +
           QStringLiteral(" AND data_validade IS NOT NULL AND data_validade <> '' AND data_validade < :hoje");
}

int ExpirarOrcamentos(TBanco& banco, const QDate& hoje) {
    return static_cast<int>(banco.Exec(SqlExpirarOrcamentos(), {DataISO(hoje)}));
}

QString EstadoPagamento(double total, double pago) {
    if (pago >= total - 0.005) return QStringLiteral("Pago");
    return pago > 0 ? QStringLiteral("Parcial") : QStringLiteral("Pendente");
}
