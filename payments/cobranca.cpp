#include "payments/cobranca.h"

#include "core/clientes.h"
#include "core/cobrancas.h"
#include "core/documento.h"
#include "core/empresa.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/ao_sair.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "platform/tarefas.h"

#include <algorithm>
#include <cmath>

namespace {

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

void Concluir(TBanco& banco, const QList<TConsultaCobranca>& consultas, bool tudo,
              const TAoConferir& aoTerminar, int esperaMs) {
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
        recebidos = LancarConsultas(banco, consultas, g_falhas);
    }
    if (aoTerminar) aoTerminar(recebidos);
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
    GravarFalhaCobranca(banco, c.CobrancaId, texto);
    falhas.append(QStringLiteral("Cobrança %1: %2").arg(c.CobrancaId).arg(texto));
}

// O estado da cobrança para um fim de pedido diferente de pago; vazio quando ainda está pendente.
QString EstadoDoFim(const QString& s) {
    if (s == QLatin1String("cancelled")) return QStringLiteral("cancelado");
    if (s == QLatin1String("expired")) return QStringLiteral("expirado");
    if (s == QLatin1String("failed") || s == QLatin1String("rejected")) return CobrancaFalhou;
    if (s == QLatin1String("refunded") || s == QLatin1String("charged_back")) return CobrancaEstornada;
    return {};
}

// Um estorno (inteiro ou parte) visto num Pix pago. Quanto já foi visto fica na cobrança, e só a
// diferença vira aviso e linha negativa no livro do documento, com o motivo: a mesma resposta vista de
// novo (outra conferência, outro processo) não avisa nem estorna duas vezes.
bool RegistrarEstorno(TBanco& banco, const TConsultaCobranca& c, double estornado, const QString& motivo,
                      TPagamentoRecebido& recebido) {
    TTransacao t(banco);
    bool novo = false;
    if (TCobrancaPaga paga; LerCobrancaPaga(banco, c.CobrancaId, paga)) {
        estornado = std::min(estornado, paga.ValorPago);
        if (Centavos(estornado) > Centavos(paga.Estornado)) {
            const bool inteiro = Centavos(estornado) >= Centavos(paga.ValorPago);
            GravarEstornoCobranca(banco, c.CobrancaId, estornado, motivo, inteiro);
            const double novoEstorno = ArredondarCentavos(estornado - paga.Estornado);
            TNovoPagamento devolvido{paga.DocumentoId,
                                     novoEstorno,
                                     Hoje(),
                                     FormaPixMercadoPago,
                                     OrigemConferencia,
                                     true,
                                     motivo.trimmed().isEmpty() ? QStringLiteral("estorno no Mercado Pago")
                                                                : motivo,
                                     c.CobrancaId};
            LancarPagamento(banco, devolvido);
            recebido = {paga.DocumentoId, CodigoDoDocumento(banco, paga.DocumentoId), novoEstorno, true};
            novo = true;
        }
    }
    MarcarCobrancaReconferida(banco, c.CobrancaId, Agora());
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

QString StatusCobranca(TBanco& banco, int cobrancaId) {
    return StatusDaCobranca(banco, cobrancaId);
}

TPixGerado GerarPixDocumento(TBanco& banco, const TDocumento& doc, const TRecebimento& r, double valor) {
    TPixGerado g;
    valor = ArredondarCentavos(valor);
    const bool cobravel = doc.Id > 0 && valor >= 0.01;
    if (MercadoPagoAtivo(r) && cobravel) {
        try {
            TPixGerado mp = CriarCobrancaMP(banco, doc, r, valor);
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
    if (PixValido(r)) g.Codigo = PixEstaticoDocumento(banco, doc, r, valor);
    g.Automatico = false;
    g.CobrancaId = 0;
    return g;
}

TPixGerado CriarCobrancaMP(TBanco& banco, const TDocumento& doc, const TRecebimento& r, double valor) {
    TPixGerado g;
    const QDateTime agora = Agora();
    // Uma cobrança de teste (credenciais de teste) nunca é reaproveitada fora do modo de teste, nem o
    // contrário.
    if (const TCobrancaReaproveitavel reuso =
            CobrancaReaproveitavel(banco, doc.Id, valor, agora.addSecs(12 * 3600), r.MpTeste);
        reuso.Id > 0) {
        g.CobrancaId = reuso.Id;
        g.Codigo = reuso.QrCode;
        if (!g.Codigo.isEmpty()) {
            g.Automatico = true;
            return g;
        }
    }
    QString email = EmailDoCliente(banco, doc.ClienteId).trimmed();
    if (!EmailValido(email)) email = EmailPagadorPadrao;
    // No modo de teste, o pagador que o Pix de teste aprova sozinho: o usuário de teste e "APRO".
    const TPagadorMP pagador =
        r.MpTeste ? TPagadorMP(r.MpTesteEmail.trimmed(), NomePagadorTesteMP) : TPagadorMP(email);
    const QString empresa = NomeFantasiaEmpresa(banco);
    const int dias = std::clamp(banco.Config().ValidadeDias, 1, 29);
    const QDateTime expira = agora.addDays(dias);
    const QString codigo = CodigoDocumento(doc);
    const QString referencia = QStringLiteral("filavanto-%1-%2").arg(codigo).arg(doc.Id);
    const QString descricao = empresa.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + empresa;

    int id = 0;
    const auto registrar = [&](const TPagamentoMP& p, const QString& status, const QString& motivo) {
        id = InserirCobranca(banco, {doc.Id, p.Id, valor, status, p.CopiaECola, agora,
                                     p.Expira.isValid() ? p.Expira : expira, motivo, r.MpTeste});
    };
    TPagamentoMP p;
    try {
        // Um pedido criado sem o código fica guardado na hora: um pagamento a ele ainda é lançado.
        p = CriarPedidoPix(r.MpToken, descricao, referencia, pagador, valor, expira, Tempos(),
                           [&](const TPagamentoMP& criado) { registrar(criado, CobrancaPendente, {}); });
    } catch (const EMercadoPagoRecusou& e) {
        // Recusado lá: registrado com o motivo, fora da conferência.
        if (!e.Pedido().isEmpty()) {
            TPagamentoMP recusado;
            recusado.Id = e.Pedido();
            registrar(recusado, CobrancaFalhou, e.Motivo());
        }
        throw;
    } catch (const EFilavanto&) {
        if (id == 0) throw;
        g.Falha = kAindaSemCodigo;
        g.Tipo = TFalhaPix::fpSemCodigo;
        return g;
    }
    if (id == 0)
        registrar(p, CobrancaPendente, {});
    else
        DefinirCodigoCobranca(banco, id, p.CopiaECola, p.Expira.isValid() ? p.Expira : expira);
    g.CobrancaId = id;
    g.Codigo = p.CopiaECola;
    g.Automatico = true;
    return g;
}

TInicioConferencia ConferirCobrancas(TBanco& banco, TAoConferir aoTerminar, int cobrancaId) {
    const bool tudo = cobrancaId == 0;
    if (tudo && g_conferindo) return TInicioConferencia::cfEmAndamento;
    ExpirarCobrancas(banco, Agora().addSecs(-3600));
    // Só o token importa: um token guardado mantém a conferência mesmo com o Mercado Pago desligado.
    const TRecebimento rec = CarregarRecebimento(banco);
    const QString token = rec.MpToken;
    QList<TConsultaCobranca> consultas = CobrancasAConferir(banco, cobrancaId);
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
        [banco = &banco, token, consultas, tempos, tudo, aoTerminar = std::move(aoTerminar)]() mutable {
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
            PostarNaInterface([banco, consultas, tudo, aoTerminar, espera]() {
                // Exceção não atravessa o laço de eventos: vira a mensagem de erro inesperado.
                try {
                    Concluir(*banco, consultas, tudo, aoTerminar, espera);
                } catch (...) {
                    MostrarErro(QStringLiteral("Ocorreu um erro inesperado:\n\n") + MensagemDaExcecao());
                }
            });
        },
        "Cobrancas");
    return TInicioConferencia::cfIniciada;
}

QList<TConsultaCobranca> CobrancasAConferir(TBanco& banco, int cobrancaId) {
    // As pendentes primeiro; depois os Pix pagos há até 30 dias e não olhados nas últimas 24 horas.
    const QDateTime agora = Agora();
    QList<TConsultaCobranca> consultas;
    for (const TCobrancaAConferir& c :
         CobrancasParaConferir(banco, cobrancaId, agora.addDays(-kDiasReconferencia), agora.addDays(-1))) {
        TConsultaCobranca k;
        k.CobrancaId = c.Id;
        k.ExternoId = c.ExternoId;
        k.Valor = c.Valor;
        k.Paga = c.Paga;
        k.ValorPago = c.ValorPago;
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
            if (c.Paga) MarcarCobrancaReconferida(banco, c.CobrancaId, Agora());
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
            EncerrarCobranca(banco, c.CobrancaId, fim, c.Pag.Motivo);
        } else {
            LimparFalhaCobranca(banco, c.CobrancaId);
        }
    }
    return recebidos;
}

bool RegistrarPagamento(TBanco& banco, int cobrancaId, double valor, const QDateTime& pagoEm,
                        TPagamentoRecebido& recebido) {
    // BEGIN IMMEDIATE: quem chega segundo (outra conferência, outro processo) espera a vez e já lê a
    // cobrança como o primeiro a deixou.
    TTransacao t(banco);
    bool registrou = false;
    if (const int doc = MarcarCobrancaPaga(banco, cobrancaId, valor, pagoEm, Agora()); doc > 0) {
        // No livro, o dia do Pix aprovado (na hora daqui), não o da conferência.
        LancarPagamento(banco, {doc,
                                valor,
                                pagoEm.toLocalTime().date(),
                                FormaPixMercadoPago,
                                OrigemConferencia,
                                false,
                                {},
                                cobrancaId});
        recebido = {doc, CodigoDoDocumento(banco, doc), valor, false};
        registrou = true;
    }
    t.Confirmar();
    return registrou;
}
