#include "payments/cobranca.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/ao_sair.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "platform/tarefas.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kPendente = QStringLiteral("pendente");
const QString kPago = QStringLiteral("pago");
const QString kFalhou = QStringLiteral("falhou");
const QString kEstornado = QStringLiteral("estornado");
const QString kMercadoPago = QStringLiteral("mercadopago");
const QString kAindaSemCodigo = QStringLiteral(
    "O Mercado Pago ainda não gerou o código Pix desta cobrança; ela continua sendo conferida e, se for "
    "paga, a baixa é automática.");

constexpr int kSemEsperaPedida = -2; // nenhuma consulta da rodada ouviu 429 ou 5xx
constexpr qint64 kEsperaMaximaMs = 30 * 60 * 1000;
constexpr int kDiasReconferencia = 30;

bool g_conferindo = false; // só tocado na linha de execução da interface
QStringList g_falhas;      // idem: motivos das consultas que falharam na última conferência
QDateTime g_consultarApos; // idem: antes disso o Mercado Pago pediu para não consultar
int g_ocupadoSeguidas = 0; // idem: rodadas seguidas com 429 ou 5xx, para espaçar sem Retry-After

TTemposMP& Tempos() {
    static TTemposMP tempos;
    return tempos;
}

// Sem Retry-After, a espera dobra a cada rodada ocupada seguida: 2, 4, 8... até 30 minutos.
void Esperar(int esperaMs) {
    ++g_ocupadoSeguidas;
    const qint64 ms = esperaMs >= 0
                          ? esperaMs
                          : std::min<qint64>(kEsperaMaximaMs, 60000LL << std::min(g_ocupadoSeguidas, 6));
    g_consultarApos = Agora().addMSecs(ms);
}

void Concluir(const QList<TConsultaCobranca>& consultas, bool tudo, const TAoConferir& aoTerminar,
              int esperaMs) {
    QList<TPagamentoRecebido> recebidos;
    {
        // A conferência completa termina aqui, com ou sem erro, antes de avisar quem pediu.
        TAoSair terminar([tudo] {
            if (tudo) g_conferindo = false;
        });
        if (esperaMs == kSemEsperaPedida)
            g_ocupadoSeguidas = 0;
        else
            Esperar(esperaMs);
        g_falhas.clear();
        recebidos = LancarConsultas(*Banco, consultas, g_falhas);
    }
    if (aoTerminar) aoTerminar(recebidos);
}

QString CodigoDoDocumento(TBanco& banco, int doc) {
    const QString tipo =
        ValorParaTexto(banco.Escalar(QStringLiteral("SELECT tipo FROM documento WHERE id = :d"), {doc}));
    const int64_t numero =
        ValorParaInteiro(banco.Escalar(QStringLiteral("SELECT numero FROM documento WHERE id = :d"), {doc}));
    return FormatarCodigo(tipo, numero);
}

int64_t Centavos(double valor) {
    return std::llround(valor * 100);
}

// Por que a resposta aprovada não pode ser lançada nesta cobrança; vazio quando pode.
QString DivergenciaDoPagamento(const TConsultaCobranca& c) {
    const TPagamentoMP& p = c.Pag;
    if (!p.Moeda.isEmpty() && p.Moeda != QLatin1String("BRL"))
        return QStringLiteral("o valor pago veio em %1, não em reais").arg(p.Moeda);
    if (!std::isfinite(p.Valor) || p.Valor <= 0 || Centavos(p.Valor) <= 0)
        return QStringLiteral("o valor pago veio inválido (%1)")
            .arg(p.ValorTexto.isEmpty() ? QStringLiteral("vazio") : p.ValorTexto);
    if (Centavos(p.Valor) > Centavos(c.Valor) + 1)
        return QStringLiteral("o valor pago (%1) passa do valor da cobrança (%2)")
            .arg(FormatarMoeda(p.Valor), FormatarMoeda(c.Valor));
    return {};
}

// A resposta não serve: fica gravada na cobrança, que não muda de estado, e vai para as falhas.
void RecusarResposta(TBanco& banco, const TConsultaCobranca& c, const QString& motivo, QStringList& falhas) {
    const QString texto = motivo + QStringLiteral("; nada foi lançado");
    banco.Exec(QStringLiteral("UPDATE cobranca SET falha = :f WHERE id = :id"), {texto, c.CobrancaId});
    falhas.append(QStringLiteral("Cobrança %1: %2").arg(c.CobrancaId).arg(texto));
}

// O estado da cobrança para um fim de pedido diferente de pago; vazio quando ainda está pendente.
QString EstadoDoFim(const QString& s) {
    if (s == QLatin1String("cancelled")) return QStringLiteral("cancelado");
    if (s == QLatin1String("expired")) return QStringLiteral("expirado");
    if (s == QLatin1String("failed") || s == QLatin1String("rejected")) return kFalhou;
    if (s == QLatin1String("refunded") || s == QLatin1String("charged_back")) return kEstornado;
    return {};
}

// Um estorno (inteiro ou parte) visto num Pix pago. Quanto já foi visto fica na cobrança, e só a
// diferença vira aviso: a mesma resposta vista de novo (outra conferência, outro processo) não
// avisa duas vezes. O valor recebido do documento não muda.
bool RegistrarEstorno(TBanco& banco, const TConsultaCobranca& c, double estornado, const QString& motivo,
                      TPagamentoRecebido& recebido) {
    TTransacao t(banco);
    const TConsulta q = banco.Abrir(
        QStringLiteral("SELECT documento_id, COALESCE(valor_pago, 0) AS pago, COALESCE(valor_estornado, 0) "
                       "AS visto FROM cobranca WHERE id = :id AND status = :p"),
        {c.CobrancaId, kPago});
    bool novo = false;
    if (!q.Fim()) {
        const double pago = q.Numero(QStringLiteral("pago"));
        const double visto = q.Numero(QStringLiteral("visto"));
        estornado = std::min(estornado, pago);
        if (Centavos(estornado) > Centavos(visto)) {
            const bool inteiro = Centavos(estornado) >= Centavos(pago);
            banco.Exec(
                QStringLiteral("UPDATE cobranca SET valor_estornado = :e, motivo = :m, status = :s WHERE "
                               "id = :id"),
                {estornado, motivo, inteiro ? kEstornado : kPago, c.CobrancaId});
            const int doc = static_cast<int>(q.Inteiro(QStringLiteral("documento_id")));
            recebido = {doc, CodigoDoDocumento(banco, doc), ArredondarCentavos(estornado - visto), true};
            novo = true;
        }
    }
    banco.Exec(QStringLiteral("UPDATE cobranca SET reconferido_em = :r WHERE id = :id"),
               {DataHoraTexto(Agora()), c.CobrancaId});
    t.Confirmar();
    return novo;
}

void Reconferir(TBanco& banco, const TConsultaCobranca& c, QList<TPagamentoRecebido>& recebidos) {
    const QString& s = c.Pag.Status;
    // Estorno total e contestação levam o pago inteiro; no pago com estorno parcial, a soma dos estornos.
    const bool inteiro = s == QLatin1String("refunded") || s == QLatin1String("charged_back");
    const double estornado = inteiro ? c.ValorPago : c.Pag.Estornado;
    TPagamentoRecebido r;
    if (RegistrarEstorno(banco, c, estornado, c.Pag.Motivo.isEmpty() ? s : c.Pag.Motivo, r))
        recebidos.append(r);
}

} // namespace

bool ConferenciaEmAndamento() {
    return g_conferindo;
}

const QStringList& FalhasDaUltimaConferencia() {
    return g_falhas;
}

qint64 EsperaMercadoPagoMs() {
    return g_consultarApos.isValid() ? std::max<qint64>(0, Agora().msecsTo(g_consultarApos)) : 0;
}

void DefinirTemposMP(const TTemposMP& tempos) {
    Tempos() = tempos;
    g_consultarApos = {};
    g_ocupadoSeguidas = 0;
}

QString DataHoraTexto(const QDateTime& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool EmailValido(const QString& email) {
    const qsizetype arroba = email.indexOf(QLatin1Char('@'));
    if (arroba < 1) // "@" a partir da segunda posição
        return false;
    if (email.indexOf(QLatin1Char('.'), arroba + 2) < 0) return false;
    const QString t = email.trimmed();
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); });
}

QString StatusCobranca(int cobrancaId) {
    return ValorParaTexto(
        Banco->Escalar(QStringLiteral("SELECT status FROM cobranca WHERE id = :id"), {cobrancaId}));
}

TPixGerado GerarPixDocumento(const TDocumento& doc, const TRecebimento& r, double valor) {
    TPixGerado g;
    valor = ArredondarCentavos(valor);
    const bool cobravel = doc.Id > 0 && valor >= 0.01;
    if (MercadoPagoAtivo(r) && cobravel) {
        try {
            TPixGerado mp = CriarCobrancaMP(doc, r, valor);
            if (mp.Automatico) return mp;
            g.Falha = mp.Falha;
            g.Tipo = mp.Tipo;
        } catch (const EMercadoPagoRecusou& e) {
            g.Falha = e.Mensagem();
            g.Tipo = TFalhaPix::fpRecusada;
        } catch (...) {
            g.Falha = MensagemDaExcecao();
            g.Tipo = TFalhaPix::fpIndisponivel;
        }
    } else if (cobravel && r.PixAtivo && r.MpAtivo && r.MpTokenIlegivel) {
        // Mercado Pago ligado com um token que não abre aqui: o Pix sai da chave da loja, dizendo por quê.
        g.Falha = MensagemTokenIlegivel();
        g.Tipo = TFalhaPix::fpIndisponivel;
    }
    if (PixValido(r)) g.Codigo = PixEstaticoDocumento(doc, r, valor);
    g.Automatico = false;
    g.CobrancaId = 0;
    return g;
}

TPixGerado CriarCobrancaMP(const TDocumento& doc, const TRecebimento& r, double valor) {
    TPixGerado g;
    const QDateTime agora = Agora();
    // Uma cobrança de teste (credenciais de teste) nunca é reaproveitada fora do modo de teste, nem o
    // contrário.
    const TConsulta reuso = Banco->Abrir(
        QStringLiteral("SELECT id, qr_code FROM cobranca WHERE documento_id = :d AND status = :s AND "
                       "ABS(valor - :v) < 0.005 AND expira_em > :lim AND COALESCE(teste, 0) = :t "
                       "ORDER BY id DESC LIMIT 1"),
        {doc.Id, kPendente, valor, DataHoraTexto(agora.addSecs(12 * 3600)), r.MpTeste ? 1 : 0});
    if (!reuso.Fim()) {
        g.CobrancaId = static_cast<int>(reuso.Inteiro(QStringLiteral("id")));
        g.Codigo = reuso.Texto(QStringLiteral("qr_code"));
        if (!g.Codigo.isEmpty()) {
            g.Automatico = true;
            return g;
        }
    }
    QString email = ValorParaTexto(Banco->Escalar(QStringLiteral("SELECT email FROM cliente WHERE id = :id"),
                                                  {doc.ClienteId}))
                        .trimmed();
    if (!EmailValido(email)) email = EmailPagadorPadrao;
    // No modo de teste, o pagador que o Pix de teste aprova sozinho: o usuário de teste e "APRO".
    const TPagadorMP pagador =
        r.MpTeste ? TPagadorMP(r.MpTesteEmail.trimmed(), NomePagadorTesteMP) : TPagadorMP(email);
    const QString empresa =
        ValorParaTexto(Banco->Escalar(QStringLiteral("SELECT nome_fantasia FROM empresa WHERE id = 1")));
    const int dias = std::clamp(Banco->Config().ValidadeDias, 1, 29);
    const QDateTime expira = agora.addDays(dias);
    const QString codigo = CodigoDocumento(doc);
    const QString referencia = QStringLiteral("filavanto-%1-%2").arg(codigo).arg(doc.Id);
    const QString descricao = empresa.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + empresa;

    int id = 0;
    const auto registrar = [&](const TPagamentoMP& p, const QString& status, const QString& motivo) {
        Banco->Exec(QStringLiteral("INSERT INTO cobranca (documento_id, provedor, externo_id, valor, status, "
                                   "qr_code, criado_em, expira_em, motivo, teste) VALUES (:d, :p, :e, :v, "
                                   ":s, :q, :c, :x, :m, :t)"),
                    {doc.Id, kMercadoPago, p.Id, valor, status, p.CopiaECola, DataHoraTexto(agora),
                     DataHoraTexto(p.Expira.isValid() ? p.Expira : expira), motivo, r.MpTeste ? 1 : 0});
        id = static_cast<int>(Banco->UltimoId());
    };
    TPagamentoMP p;
    try {
        // Um pedido criado sem o código fica guardado na hora: um pagamento a ele ainda é lançado.
        p = CriarPedidoPix(r.MpToken, descricao, referencia, pagador, valor, expira, Tempos(),
                           [&](const TPagamentoMP& criado) { registrar(criado, kPendente, {}); });
    } catch (const EMercadoPagoRecusou& e) {
        // Recusado lá: registrado com o motivo, fora da conferência.
        if (!e.Pedido().isEmpty()) {
            TPagamentoMP recusado;
            recusado.Id = e.Pedido();
            registrar(recusado, kFalhou, e.Motivo());
        }
        throw;
    } catch (const EFilavanto&) {
        if (id == 0) throw;
        g.Falha = kAindaSemCodigo;
        g.Tipo = TFalhaPix::fpSemCodigo;
        return g;
    }
    if (id == 0)
        registrar(p, kPendente, {});
    else
        Banco->Exec(QStringLiteral("UPDATE cobranca SET qr_code = :q, expira_em = :x WHERE id = :id"),
                    {p.CopiaECola, DataHoraTexto(p.Expira.isValid() ? p.Expira : expira), id});
    g.CobrancaId = id;
    g.Codigo = p.CopiaECola;
    g.Automatico = true;
    return g;
}

TInicioConferencia ConferirCobrancas(TAoConferir aoTerminar, int cobrancaId) {
    const bool tudo = cobrancaId == 0;
    if (tudo && g_conferindo) return TInicioConferencia::cfEmAndamento;
    Banco->Exec(QStringLiteral("UPDATE cobranca SET status = :x WHERE status = :p AND expira_em < :agora"),
                {QStringLiteral("expirado"), kPendente, DataHoraTexto(Agora().addSecs(-3600))});
    // Só o token importa: um token guardado mantém a conferência mesmo com o Mercado Pago desligado.
    const TRecebimento rec = CarregarRecebimento();
    const QString token = rec.MpToken;
    QList<TConsultaCobranca> consultas = CobrancasAConferir(*Banco, cobrancaId);
    if (token.trimmed().isEmpty() || consultas.isEmpty()) {
        // Token guardado que não abre aqui: a conferência não segue calada, ou o pagamento nunca
        // seria lançado sem que ninguém soubesse por quê.
        const bool ilegivel =
            token.trimmed().isEmpty() && rec.MpTokenIlegivel && (rec.MpAtivo || !consultas.isEmpty());
        g_falhas = ilegivel ? QStringList{MensagemTokenIlegivel()} : QStringList();
        if (aoTerminar) aoTerminar({});
        return ilegivel ? TInicioConferencia::cfTokenIlegivel : TInicioConferencia::cfNadaAConferir;
    }
    // O Mercado Pago pediu para esperar: nada sai antes da hora, nem a conferência do diálogo.
    if (const qint64 espera = EsperaMercadoPagoMs(); espera > 0) {
        g_falhas = {QStringLiteral("O Mercado Pago pediu para esperar; nova consulta em %1 s.")
                        .arg((espera + 999) / 1000)};
        if (aoTerminar) aoTerminar({});
        return TInicioConferencia::cfAguardando;
    }
    if (tudo) g_conferindo = true;
    const TTemposMP tempos = Tempos();
    // A linha de execução só faz HTTP sobre as próprias cópias; o resultado volta pela fila
    // da interface, onde o banco é atualizado. Ao sair do programa, ela é interrompida e aguardada.
    IniciarTarefa(
        [token, consultas, tempos, tudo, aoTerminar = std::move(aoTerminar)]() mutable {
            int espera = kSemEsperaPedida;
            bool reconferenciaFalhou = false;
            qsizetype feitas = 0;
            for (TConsultaCobranca& c : consultas) {
                if (TarefaInterrompida()) return;
                // A reconferência dos pagos é um olhar diário: para na primeira falha.
                if (c.Paga && reconferenciaFalhou) break;
                ++feitas;
                try {
                    c.Pag = ConsultarPagamentoMP(token, c.ExternoId, tempos);
                    c.Ok = true;
                } catch (const EMercadoPagoOcupado& e) {
                    // 429 ou 5xx: nenhuma outra consulta sai nesta rodada.
                    c.Ok = false;
                    c.Falha = e.Mensagem();
                    espera = e.EsperaMs();
                    break;
                } catch (...) {
                    c.Ok = false;
                    c.Falha = MensagemDaExcecao();
                    reconferenciaFalhou = reconferenciaFalhou || c.Paga;
                }
            }
            // As que ficaram para depois não contam como falha.
            consultas.resize(feitas);
            if (TarefaInterrompida()) return;
            PostarNaInterface([consultas, tudo, aoTerminar, espera]() {
                // Exceção não atravessa o laço de eventos: vira a mensagem de erro inesperado.
                try {
                    Concluir(consultas, tudo, aoTerminar, espera);
                } catch (...) {
                    MostrarErro(QStringLiteral("Ocorreu um erro inesperado:\n\n") + MensagemDaExcecao());
                }
            });
        },
        "Cobrancas");
    return TInicioConferencia::cfIniciada;
}

QList<TConsultaCobranca> CobrancasAConferir(TBanco& banco, int cobrancaId) {
    const QString colunas = QStringLiteral(
        "SELECT id, externo_id, valor, status, COALESCE(valor_pago, 0) AS valor_pago FROM cobranca ");
    // As pendentes primeiro; depois os Pix pagos há até 30 dias e não olhados nas últimas 24 horas.
    const QDateTime agora = Agora();
    const TConsulta q =
        cobrancaId == 0
            ? banco.Abrir(
                  colunas +
                      QStringLiteral("WHERE provedor = :p AND (status = :s OR (status = :pago AND pago_em >= "
                                     ":mes AND COALESCE(reconferido_em, '') <= :ontem)) ORDER BY status = "
                                     ":pago, id"),
                  {kMercadoPago, kPendente, kPago, DataHoraTexto(agora.addDays(-kDiasReconferencia)),
                   DataHoraTexto(agora.addDays(-1))})
            : banco.Abrir(colunas + QStringLiteral("WHERE status = :s AND id = :id"),
                          {kPendente, cobrancaId});
    QList<TConsultaCobranca> consultas;
    for (TConsulta c = q; !c.Fim(); c.Proximo()) {
        TConsultaCobranca k;
        k.CobrancaId = static_cast<int>(c.Inteiro(QStringLiteral("id")));
        k.ExternoId = c.Texto(QStringLiteral("externo_id"));
        k.Valor = c.Numero(QStringLiteral("valor"));
        k.Paga = c.Texto(QStringLiteral("status")) == kPago;
        k.ValorPago = c.Numero(QStringLiteral("valor_pago"));
        consultas.append(k);
    }
    return consultas;
}

QList<TPagamentoRecebido> LancarConsultas(TBanco& banco, const QList<TConsultaCobranca>& consultas,
                                          QStringList& falhas) {
    QList<TPagamentoRecebido> recebidos;
    for (const TConsultaCobranca& c : consultas) {
        if (!c.Ok) {
            falhas.append(QStringLiteral("Cobrança %1: %2").arg(c.CobrancaId).arg(c.Falha));
            // A reconferência que falhou também conta como a do dia: cada Pix pago, uma consulta por dia.
            if (c.Paga)
                banco.Exec(QStringLiteral("UPDATE cobranca SET reconferido_em = :r WHERE id = :id"),
                           {DataHoraTexto(Agora()), c.CobrancaId});
            continue;
        }
        // Só a resposta do pedido desta cobrança vale para ela.
        if (c.Pag.Id != c.ExternoId) {
            RecusarResposta(banco, c,
                            QStringLiteral("a resposta é do pedido %1, não do %2").arg(c.Pag.Id, c.ExternoId),
                            falhas);
            continue;
        }
        if (c.Paga) {
            Reconferir(banco, c, recebidos);
            continue;
        }
        const QString& s = c.Pag.Status;
        if (s == QLatin1String("approved")) {
            const QString divergencia = DivergenciaDoPagamento(c);
            if (!divergencia.isEmpty()) {
                RecusarResposta(banco, c, divergencia, falhas);
                continue;
            }
            const QDateTime quando = c.Pag.Aprovado.isValid() ? c.Pag.Aprovado : Agora();
            TPagamentoRecebido r;
            if (RegistrarPagamento(banco, c.CobrancaId, c.Pag.Valor, quando, r)) recebidos.append(r);
        } else if (const QString fim = EstadoDoFim(s); !fim.isEmpty()) {
            banco.Exec(
                QStringLiteral("UPDATE cobranca SET status = :s, motivo = :m, falha = NULL WHERE id = :id "
                               "AND status = :p"),
                {fim, c.Pag.Motivo, c.CobrancaId, kPendente});
        } else {
            banco.Exec(
                QStringLiteral("UPDATE cobranca SET falha = NULL WHERE id = :id AND falha IS NOT NULL"),
                {c.CobrancaId});
        }
    }
    return recebidos;
}

bool RegistrarPagamento(int cobrancaId, double valor, const QDateTime& pagoEm, TPagamentoRecebido& recebido) {
    return RegistrarPagamento(*Banco, cobrancaId, valor, pagoEm, recebido);
}

bool RegistrarPagamento(TBanco& banco, int cobrancaId, double valor, const QDateTime& pagoEm,
                        TPagamentoRecebido& recebido) {
    // BEGIN IMMEDIATE: quem chega segundo (outra conferência, outro processo) espera a vez e já lê a
    // cobrança como o primeiro a deixou.
    TTransacao t(banco);
    bool registrou = false;
    // A atualização condicional torna o lançamento idempotente: a cobrança vira "pago" uma vez só. A
    // reconferência atrás de estornos começa um dia depois.
    if (banco.Exec(
            QStringLiteral("UPDATE cobranca SET status = :s, pago_em = :p, valor_pago = :v, falha = NULL, "
                           "reconferido_em = :r WHERE id = :id AND status = :pend"),
            {kPago, DataHoraTexto(pagoEm), valor, DataHoraTexto(Agora()), cobrancaId, kPendente}) == 1) {
        const int doc = static_cast<int>(ValorParaInteiro(
            banco.Escalar(QStringLiteral("SELECT documento_id FROM cobranca WHERE id = :id"), {cobrancaId})));
        banco.Exec(
            QStringLiteral(
                "UPDATE documento SET valor_pago = ROUND(COALESCE(valor_pago, 0) + :v, 2) WHERE id = :d"),
            {valor, doc});
        recebido = {doc, CodigoDoDocumento(banco, doc), valor, false};
        registrou = true;
    }
    t.Confirmar();
    return registrou;
}
