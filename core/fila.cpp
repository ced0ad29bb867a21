#include "core/fila.h"

#include "core/documento.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/erro.h"
#include "platform/relogio.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

const QString kSemImpressora = QStringLiteral("Sem impressora");

// O que o dono mudou à mão num trabalho.
struct TAjuste {
    int ImpressoraId = 0;
    bool TemPosicao = false;
    int Posicao = 0;
    bool Concluido = false;
};

// A ordem de um trabalho na faixa: primeiro os que o dono pôs no lugar (pela posição gravada), depois os
// outros pela entrega combinada (sem data por último) e pelo número; os de um documento que só está
// sendo estimado entram no fim.
struct TChave {
    int Grupo = 1;
    int Posicao = 0;
    int64_t Entrega = 0;
    int Numero = 0;
    int Item = 0;
    bool operator<(const TChave& o) const {
        return std::tie(Grupo, Posicao, Entrega, Numero, Item) <
               std::tie(o.Grupo, o.Posicao, o.Entrega, o.Numero, o.Item);
    }
};

QString Hora(const QTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

std::map<int, TImpressoraAgenda> CarregarImpressoras(TBanco& banco, std::vector<int>& ativas) {
    std::map<int, TImpressoraAgenda> mapa;
    const TConsulta q = banco.Abrir(
        QStringLiteral("SELECT p.id, p.nome, p.modelo, p.ativo, COALESCE(f.sozinha, 0) AS sozinha FROM "
                       "impressora p LEFT JOIN fila_impressora f ON f.impressora_id = p.id ORDER BY p.nome"));
    for (TConsulta c = q; !c.Fim(); c.Proximo()) {
        TImpressoraAgenda i;
        i.Id = static_cast<int>(c.Inteiro(QStringLiteral("id")));
        i.Nome = c.Texto(QStringLiteral("nome"));
        i.Modelo = c.Texto(QStringLiteral("modelo")).trimmed();
        i.Sozinha = c.Inteiro(QStringLiteral("sozinha")) != 0;
        mapa[i.Id] = i;
        if (c.Inteiro(QStringLiteral("ativo")) != 0) ativas.push_back(i.Id);
    }
    return mapa;
}

std::map<std::pair<int, int>, TAjuste> CarregarAjustes(TBanco& banco, const QString& filtro) {
    std::map<std::pair<int, int>, TAjuste> ajustes;
    const TConsulta q =
        banco.Abrir(QStringLiteral("SELECT f.documento_id AS doc, f.item, f.impressora_id, f.posicao, "
                                   "f.concluido_em FROM fila_trabalho f JOIN documento d ON d.id = "
                                   "f.documento_id WHERE d.tipo = :tp AND d.status IN %1")
                        .arg(filtro),
                    {TipoPedido});
    for (TConsulta c = q; !c.Fim(); c.Proximo()) {
        TAjuste a;
        a.ImpressoraId = static_cast<int>(c.Inteiro(QStringLiteral("impressora_id")));
        a.TemPosicao = !c.Nulo(QStringLiteral("posicao"));
        a.Posicao = static_cast<int>(c.Inteiro(QStringLiteral("posicao")));
        a.Concluido = !c.Texto(QStringLiteral("concluido_em")).isEmpty();
        ajustes[{static_cast<int>(c.Inteiro(QStringLiteral("doc"))),
                 static_cast<int>(c.Inteiro(QStringLiteral("item")))}] = a;
    }
    return ajustes;
}

const QStringList& StatusNaFila() {
    static const QStringList s = {StatusAguardando, StatusEmProducao};
    return s;
}

// Os trabalhos dos pedidos na fila, com as chaves de ordem. Com `ate`, só os que podem vir antes de um
// pedido prometido até essa data: os postos no lugar à mão e os de entrega até ela (um pedido a mais,
// que vem depois, não muda o horário de quem vem antes).
void CarregarTrabalhos(TBanco& banco, TFila& fila, std::vector<TChave>& chaves, const QDate& ate = {}) {
    const QString filtro = SqlStatus(StatusNaFila());
    const auto ajustes = CarregarAjustes(banco, filtro);
    // Linha a linha, pela posição das colunas; o que é do pedido (número, situação, cliente, entrega) é
    // lido uma vez por pedido e repartido entre os itens dele.
    int docAnterior = 0, item = 0;
    TTrabalhoFila doPedido;
    banco.Percorrer(
        QStringLiteral(
            "SELECT d.id AS doc, d.numero, d.status, d.data_entrega, COALESCE(c.nome, '') AS "
            "cliente, i.descricao, i.quantidade, i.tempo_h, i.impressora_id FROM documento d INDEXED BY "
            "ix_documento_na_fila "
            "JOIN documento_item i ON i.documento_id = d.id LEFT JOIN cliente c ON c.id = "
            "d.cliente_id WHERE d.tipo = 'P' AND d.status IN %1%2 ORDER BY d.id, i.id")
            .arg(filtro,
                 ate.isValid()
                     ? QStringLiteral(" AND ((d.data_entrega <> '' AND d.data_entrega <= :ate) OR EXISTS "
                                      "(SELECT 1 FROM fila_trabalho f WHERE f.documento_id = d.id AND "
                                      "f.posicao IS NOT NULL))")
                     : QString()),
        ate.isValid() ? TParametros{DataISO(ate)} : TParametros{}, [&](const TConsulta& c) {
            const int doc = static_cast<int>(ValorParaInteiro(c.Celula(0)));
            item = doc == docAnterior ? item + 1 : 0;
            if (doc != docAnterior) {
                doPedido.T.DocumentoId = doc;
                doPedido.Numero = static_cast<int>(ValorParaInteiro(c.Celula(1)));
                doPedido.Status = ValorParaTexto(c.Celula(2));
                doPedido.Prometida = ValorParaData(c.Celula(3));
                doPedido.Cliente = ValorParaTexto(c.Celula(4));
            }
            docAnterior = doc;
            TTrabalhoFila t = doPedido;
            t.T.Item = item;
            t.Descricao = ValorParaTexto(c.Celula(5));
            t.Quantidade = ValorParaNumero(c.Celula(6));
            t.T.Horas = std::max(0.0, ValorParaNumero(c.Celula(7))) * std::max(0.0, t.Quantidade);
            t.T.ImpressoraId = static_cast<int>(ValorParaInteiro(c.Celula(8)));
            TChave k;
            const auto a = ajustes.find({t.T.DocumentoId, item});
            if (a != ajustes.end()) {
                if (a->second.ImpressoraId > 0) t.T.ImpressoraId = a->second.ImpressoraId;
                t.T.Concluido = a->second.Concluido;
                if (a->second.TemPosicao) {
                    k.Grupo = 0;
                    k.Posicao = a->second.Posicao;
                }
            }
            k.Entrega =
                t.Prometida.isValid() ? t.Prometida.toJulianDay() : std::numeric_limits<int64_t>::max();
            k.Numero = t.Numero;
            k.Item = item;
            // Revenda e serviço sem horas de impressão não ocupam impressora.
            if (t.T.Horas <= 0) return;
            fila.Trabalhos.push_back(std::move(t));
            chaves.push_back(k);
        });
}

// As faixas (as impressoras ativas e as que têm trabalho, pelo nome; "Sem impressora" por último), a
// agenda e os pedidos.
void Calcular(TFila& fila, const std::vector<TChave>& chaves,
              const std::map<int, TImpressoraAgenda>& impressoras, const std::vector<int>& ativas) {
    std::map<int, std::vector<int>> porImpressora;
    for (int id : ativas)
        porImpressora[id];
    for (size_t i = 0; i < fila.Trabalhos.size(); ++i) {
        int& id = fila.Trabalhos[i].T.ImpressoraId;
        if (!impressoras.contains(id)) id = 0; // impressora excluída: o item ficou sem nenhuma
        porImpressora[id].push_back(static_cast<int>(i));
    }
    std::vector<TFaixa> faixas;
    for (const auto& [id, lista] : porImpressora) {
        TFaixaFila f;
        if (id == 0) {
            f.Impressora.Nome = kSemImpressora;
        } else {
            f.Impressora = impressoras.at(id);
        }
        f.Trabalhos = lista;
        std::sort(f.Trabalhos.begin(), f.Trabalhos.end(), [&](int a, int b) {
            return chaves[static_cast<size_t>(a)] < chaves[static_cast<size_t>(b)];
        });
        fila.Faixas.push_back(std::move(f));
    }
    std::stable_sort(fila.Faixas.begin(), fila.Faixas.end(), [](const TFaixaFila& a, const TFaixaFila& b) {
        if ((a.Impressora.Id == 0) != (b.Impressora.Id == 0)) return b.Impressora.Id == 0;
        return a.Impressora.Nome.localeAwareCompare(b.Impressora.Nome) < 0;
    });
    std::vector<TTrabalho> puros;
    puros.reserve(fila.Trabalhos.size());
    for (const TTrabalhoFila& t : fila.Trabalhos)
        puros.push_back(t.T);
    for (const TFaixaFila& f : fila.Faixas)
        faixas.push_back({f.Impressora, f.Trabalhos});
    const std::vector<THorario> h = Agendar(fila.Expediente, faixas, puros, fila.Agora, &fila.Problema);
    for (size_t i = 0; i < h.size(); ++i)
        fila.Trabalhos[i].H = h[i];

    std::map<int, TPedidoFila> pedidos;
    for (const TTrabalhoFila& t : fila.Trabalhos) {
        TPedidoFila& p = pedidos[t.T.DocumentoId];
        p.DocumentoId = t.T.DocumentoId;
        p.Numero = t.Numero;
        p.Cliente = t.Cliente;
        p.Prometida = t.Prometida;
        p.SemImpressora = p.SemImpressora || t.T.ImpressoraId == 0;
        p.Dividido = p.Dividido || t.H.Dividido;
        if (!t.T.Concluido && t.H.Fim.isValid() && (!p.FimProducao.isValid() || t.H.Fim > p.FimProducao))
            p.FimProducao = t.H.Fim;
    }
    for (auto& [id, p] : pedidos) {
        if (!fila.Problema.isEmpty()) {
            fila.Pedidos.push_back(p);
            continue;
        }
        // Tudo impresso: só falta o pós-processamento, a partir de agora.
        if (!p.FimProducao.isValid()) p.FimProducao = fila.Agora;
        p.Possivel = DataEntregaPossivel(fila.Expediente, p.FimProducao);
        p.Atrasado = p.Prometida.isValid() && p.Possivel.isValid() && p.Possivel > p.Prometida;
        fila.Pedidos.push_back(p);
    }
    std::sort(fila.Pedidos.begin(), fila.Pedidos.end(), [](const TPedidoFila& a, const TPedidoFila& b) {
        return std::make_tuple(!a.Atrasado, a.Possivel.toJulianDay(), a.Numero) <
               std::make_tuple(!b.Atrasado, b.Possivel.toJulianDay(), b.Numero);
    });
    for (size_t i = 0; i < fila.Pedidos.size(); ++i)
        fila.IndicePedidos[fila.Pedidos[i].DocumentoId] = i;
}

// A fila agendada por último, enquanto nada muda no banco e no mesmo minuto (a agenda conta minutos
// inteiros): o painel, a página de produção e o editor, que pergunta a entrega possível a cada item
// mudado, leem e agendam a fila uma vez só; numa loja de muitos pedidos em andamento é o que mais custa.
struct TFilaGuardada {
    QString Marca; // a marca de mudança do banco (distingue também a conexão)
    int64_t Minuto = 0;
    QDate Dia;
    TFila Fila;
    std::map<int, TImpressoraAgenda> Impressoras; // todas, ativas ou não
};

// Lê os trabalhos (com `ate`, só o começo da fila; ver CarregarTrabalhos), o expediente e as impressoras
// (todas, em `impressoras`) e agenda.
TFila LerEAgendar(TBanco& banco, const QDateTime& agora, const QDate& ate,
                  std::map<int, TImpressoraAgenda>& impressoras) {
    TFila fila;
    fila.Agora = agora;
    fila.Expediente = CarregarExpediente(banco);
    std::vector<TChave> chaves;
    CarregarTrabalhos(banco, fila, chaves, ate);
    std::vector<int> ativas;
    impressoras = CarregarImpressoras(banco, ativas);
    Calcular(fila, chaves, impressoras, ativas);
    return fila;
}

const TFilaGuardada& FilaGuardada(TBanco& banco, const QDateTime& agora) {
    static TFilaGuardada guardada;
    const QString marca = banco.MarcaDeMudanca();
    const int64_t minuto = ParaMinutos(agora);
    if (guardada.Marca == marca && guardada.Minuto == minuto && guardada.Dia == agora.date()) return guardada;
    TFilaGuardada nova{marca, minuto, agora.date(), {}, {}};
    nova.Fila = LerEAgendar(banco, agora, {}, nova.Impressoras);
    guardada = std::move(nova);
    return guardada;
}

// O trabalho na faixa em que está: a faixa e a posição nela; lança quando ele não está na fila.
std::pair<const TFaixaFila*, size_t> Localizar(const TFila& fila, int documentoId, int item) {
    for (const TFaixaFila& f : fila.Faixas)
        for (size_t i = 0; i < f.Trabalhos.size(); ++i) {
            const TTrabalho& t = fila.Trabalhos[static_cast<size_t>(f.Trabalhos[i])].T;
            if (t.DocumentoId == documentoId && t.Item == item) return {&f, i};
        }
    throw EFilavanto(
        QStringLiteral("Este item não está na fila de produção (o pedido não está aguardando nem "
                       "em produção)."));
}

void GarantirLinha(TBanco& banco, int documentoId, int item) {
    banco.Exec(QStringLiteral("INSERT OR IGNORE INTO fila_trabalho (documento_id, item) VALUES (:d, :i)"),
               {documentoId, item});
}

} // namespace

const TPedidoFila* TFila::Pedido(int documentoId) const {
    const auto i = IndicePedidos.find(documentoId);
    return i == IndicePedidos.end() ? nullptr : &Pedidos[i->second];
}

TExpediente CarregarExpediente(TBanco& banco) {
    TExpediente e;
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT dia, inicio, fim FROM fila_expediente"));
    for (TConsulta c = q; !c.Fim(); c.Proximo()) {
        const int dia = static_cast<int>(c.Inteiro(QStringLiteral("dia")));
        if (dia < 0 || dia > 6) continue;
        e.Dias[static_cast<size_t>(dia)] = {
            QTime::fromString(c.Texto(QStringLiteral("inicio")), QStringLiteral("HH:mm")),
            QTime::fromString(c.Texto(QStringLiteral("fim")), QStringLiteral("HH:mm"))};
    }
    const TConsulta f = banco.Abrir(QStringLiteral("SELECT data FROM fila_feriado ORDER BY data"));
    for (TConsulta c = f; !c.Fim(); c.Proximo())
        e.Feriados.push_back(ValorParaData(c.Valor(QStringLiteral("data"))));
    e.DiasPosProcessamento = static_cast<int>(ValorParaInteiro(
        banco.Escalar(QStringLiteral("SELECT COALESCE(MAX(pos_dias), 1) FROM fila_config"))));
    return e;
}

void SalvarExpediente(TBanco& banco, const TExpediente& e) {
    const QString problema = ValidarExpediente(e);
    if (!problema.isEmpty()) throw EFilavanto(problema);
    TTransacao t(banco);
    for (int d = 0; d < 7; ++d) {
        const TJanelaDia& j = e.Dias[static_cast<size_t>(d)];
        const bool aberto = j.Aberto();
        banco.Exec(QStringLiteral("INSERT INTO fila_expediente (dia, inicio, fim) VALUES (:d, :i, :f) ON "
                                  "CONFLICT(dia) DO UPDATE SET inicio = excluded.inicio, fim = excluded.fim"),
                   {d, aberto ? TValor(Hora(j.Inicio)) : TValor::Nulo(),
                    aberto ? TValor(Hora(j.Fim)) : TValor::Nulo()});
    }
    banco.Exec(QStringLiteral("DELETE FROM fila_feriado"));
    for (const QDate& f : e.Feriados)
        if (f.isValid())
            banco.Exec(QStringLiteral("INSERT OR IGNORE INTO fila_feriado (data) VALUES (:d)"),
                       {f.toString(Qt::ISODate)});
    banco.Exec(QStringLiteral("UPDATE fila_config SET pos_dias = :p WHERE id = 1"), {e.DiasPosProcessamento});
    t.Confirmar();
}

bool ImprimeSozinha(TBanco& banco, int impressoraId) {
    return ValorParaInteiro(
               banco.Escalar(QStringLiteral("SELECT COALESCE(MAX(sozinha), 0) FROM fila_impressora WHERE "
                                            "impressora_id = :i"),
                             {impressoraId})) != 0;
}

void DefinirImprimeSozinha(TBanco& banco, int impressoraId, bool sozinha) {
    banco.Exec(QStringLiteral("INSERT INTO fila_impressora (impressora_id, sozinha) VALUES (:i, :s) ON "
                              "CONFLICT(impressora_id) DO UPDATE SET sozinha = excluded.sozinha"),
               {impressoraId, sozinha ? 1 : 0});
}

TFila MontarFila(TBanco& banco, const QDateTime& agora) {
    TFila f = FilaGuardada(banco, agora).Fila;
    f.Agora = agora;
    return f;
}

TFila MontarFilaAte(TBanco& banco, const QDateTime& agora, const QDate& ate) {
    if (!ate.isValid()) return MontarFila(banco, agora);
    std::map<int, TImpressoraAgenda> impressoras;
    return LerEAgendar(banco, agora, ate, impressoras);
}

void MoverTrabalho(TBanco& banco, int documentoId, int item, int sentido) {
    const TFila fila = MontarFila(banco, Agora());
    const auto [faixa, pos] = Localizar(fila, documentoId, item);
    const int destino = static_cast<int>(pos) + (sentido < 0 ? -1 : 1);
    if (destino < 0 || destino >= static_cast<int>(faixa->Trabalhos.size())) return;
    std::vector<int> ordem = faixa->Trabalhos;
    std::swap(ordem[pos], ordem[static_cast<size_t>(destino)]);
    // A faixa inteira ganha posição: a ordem que o dono vê é a que fica.
    TTransacao t(banco);
    for (size_t i = 0; i < ordem.size(); ++i) {
        const TTrabalho& tr = fila.Trabalhos[static_cast<size_t>(ordem[i])].T;
        GarantirLinha(banco, tr.DocumentoId, tr.Item);
        banco.Exec(
            QStringLiteral("UPDATE fila_trabalho SET posicao = :p WHERE documento_id = :d AND item = :i"),
            {static_cast<int>(i) + 1, tr.DocumentoId, tr.Item});
    }
    t.Confirmar();
}

void TrocarImpressoraTrabalho(TBanco& banco, int documentoId, int item, int impressoraId) {
    const TFila fila = MontarFila(banco, Agora());
    const auto [faixa, pos] = Localizar(fila, documentoId, item);
    if (faixa->Impressora.Id == impressoraId) return;
    const TConsulta q =
        banco.Abrir(QStringLiteral("SELECT nome, modelo FROM impressora WHERE id = :i"), {impressoraId});
    if (q.Fim()) throw EFilavanto(QStringLiteral("Impressora não encontrada."));
    const QString modelo = q.Texto(QStringLiteral("modelo")).trimmed();
    // Do "Sem impressora" vai para qualquer uma; entre impressoras, só para outra do mesmo modelo (o
    // fatiamento serve para ela).
    if (faixa->Impressora.Id != 0 && modelo.compare(faixa->Impressora.Modelo, Qt::CaseInsensitive) != 0)
        throw EFilavanto(
            QStringLiteral("%1 não é do mesmo modelo de %2: o trabalho só passa para uma impressora "
                           "do mesmo modelo.")
                .arg(q.Texto(QStringLiteral("nome")), faixa->Impressora.Nome));
    TTransacao t(banco);
    GarantirLinha(banco, documentoId, item);
    banco.Exec(
        QStringLiteral("UPDATE fila_trabalho SET impressora_id = :m, posicao = NULL WHERE documento_id = "
                       ":d AND item = :i"),
        {impressoraId, documentoId, item});
    t.Confirmar();
}

void MarcarImpressaoConcluida(TBanco& banco, int documentoId, int item, bool concluida) {
    TTransacao t(banco);
    GarantirLinha(banco, documentoId, item);
    banco.Exec(
        QStringLiteral("UPDATE fila_trabalho SET concluido_em = :c WHERE documento_id = :d AND item = :i"),
        {concluida ? TValor(Agora().toString(Qt::ISODate)) : TValor::Nulo(), documentoId, item});
    t.Confirmar();
}

std::map<int, TTrabalhoMarcado> TrabalhosMarcados(TBanco& banco, int documentoId) {
    std::map<int, TTrabalhoMarcado> marcados;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT item, impressora_id, concluido_em FROM fila_trabalho "
                                        "WHERE documento_id = :d"),
                         {documentoId});
         !q.Fim(); q.Proximo())
        marcados[static_cast<int>(q.Inteiro(QStringLiteral("item")))] = {
            static_cast<int>(q.Inteiro(QStringLiteral("impressora_id"))),
            !q.Texto(QStringLiteral("concluido_em")).isEmpty()};
    return marcados;
}

QDate EntregaPossivelDocumento(TBanco& banco, const TDocumento& doc, const QDateTime& agora) {
    const TFilaGuardada& g = FilaGuardada(banco, agora);
    const TFila& fila = g.Fila;
    const QDate minimo = agora.date().addDays(std::max(0, banco.Config().PrazoDias));
    if (!fila.Problema.isEmpty()) return QDate();
    // Os trabalhos do documento entram no fim da faixa de cada impressora, que fica livre quando o
    // último trabalho dela termina. As faixas não dependem umas das outras: só as que têm trabalhos
    // do próprio documento (um pedido já na fila) são agendadas de novo sem eles.
    std::vector<TTrabalho> novos;
    std::map<int, TFaixa> faixas;
    int item = 0;
    for (const TItemDoc& i : doc.Itens) {
        TTrabalho t;
        t.DocumentoId = -1;
        t.Item = item++;
        t.ImpressoraId = g.Impressoras.contains(i.ImpressoraId) ? i.ImpressoraId : 0;
        t.Horas = std::max(0.0, i.P.TempoH) * std::max(0.0, i.P.Quantidade);
        if (t.Horas <= 0) continue;
        TFaixa& f = faixas[t.ImpressoraId];
        f.Impressora.Id = t.ImpressoraId;
        if (t.ImpressoraId != 0) f.Impressora = g.Impressoras.at(t.ImpressoraId);
        f.Trabalhos.push_back(static_cast<int>(novos.size()));
        novos.push_back(t);
    }
    if (novos.empty()) return minimo; // nada a imprimir: revenda, serviço
    for (auto& [id, f] : faixas) {
        const auto faixa = std::find_if(fila.Faixas.begin(), fila.Faixas.end(),
                                        [id](const TFaixaFila& x) { return x.Impressora.Id == id; });
        if (faixa == fila.Faixas.end()) continue; // impressora sem trabalho: livre agora
        const bool temProprio =
            doc.Id > 0 && std::any_of(faixa->Trabalhos.begin(), faixa->Trabalhos.end(), [&](int k) {
                return fila.Trabalhos[static_cast<size_t>(k)].T.DocumentoId == doc.Id;
            });
        if (!temProprio) {
            for (int k : faixa->Trabalhos) {
                const TTrabalhoFila& t = fila.Trabalhos[static_cast<size_t>(k)];
                if (!t.T.Concluido && t.H.Fim.isValid() && (!f.Livre.isValid() || t.H.Fim > f.Livre))
                    f.Livre = t.H.Fim;
            }
            continue;
        }
        std::vector<TTrabalho> outros;
        TFaixa sem{faixa->Impressora, {}, {}};
        for (int k : faixa->Trabalhos) {
            const TTrabalho& t = fila.Trabalhos[static_cast<size_t>(k)].T;
            if (t.DocumentoId == doc.Id) continue;
            sem.Trabalhos.push_back(static_cast<int>(outros.size()));
            outros.push_back(t);
        }
        for (const THorario& h : Agendar(fila.Expediente, {sem}, outros, agora))
            if (h.Fim.isValid() && (!f.Livre.isValid() || h.Fim > f.Livre)) f.Livre = h.Fim;
    }
    std::vector<TFaixa> lista;
    for (auto& [id, f] : faixas)
        lista.push_back(std::move(f));
    QString problema;
    QDateTime fim = agora; // sem nada a imprimir: só o pós-processamento, a partir de agora
    for (const THorario& h : Agendar(fila.Expediente, lista, novos, agora, &problema))
        if (h.Fim.isValid() && h.Fim > fim) fim = h.Fim;
    if (!problema.isEmpty()) return QDate();
    return std::max(DataEntregaPossivel(fila.Expediente, fim), minimo);
}
