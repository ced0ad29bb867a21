#include "payments/cobranca.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/ao_sair.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "platform/tarefas.h"

#include <algorithm>
#include <atomic>

namespace {

const QString kPendente = QStringLiteral("pendente");
const QString kPago = QStringLiteral("pago");
const QString kMercadoPago = QStringLiteral("mercadopago");

bool g_conferindo = false; // só tocado na linha de execução da interface
QStringList g_falhas;      // idem: motivos das consultas que falharam na última conferência

TTemposMP& Tempos() {
    static TTemposMP tempos;
    return tempos;
}

void Concluir(const QList<TConsultaCobranca>& consultas, bool tudo, const TAoConferir& aoTerminar) {
    QList<TPagamentoRecebido> recebidos;
    {
        // A conferência completa termina aqui, com ou sem erro, antes de avisar quem pediu.
        TAoSair terminar([tudo] {
            if (tudo) g_conferindo = false;
        });
        g_falhas.clear();
        recebidos = LancarConsultas(*Banco, consultas, g_falhas);
    }
    if (aoTerminar) aoTerminar(recebidos);
}

} // namespace

bool ConferenciaEmAndamento() {
    return g_conferindo;
}

const QStringList& FalhasDaUltimaConferencia() {
    return g_falhas;
}

void DefinirTemposMP(const TTemposMP& tempos) {
    Tempos() = tempos;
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
        } catch (...) {
            g.Falha = MensagemDaExcecao();
        }
    } else if (cobravel && r.PixAtivo && r.MpAtivo && r.MpTokenIlegivel) {
        // Mercado Pago ligado com um token que não abre aqui: o Pix sai da chave da loja, dizendo por quê.
        g.Falha = MensagemTokenIlegivel();
    }
    if (PixValido(r)) g.Codigo = PixEstaticoDocumento(doc, r, valor);
    g.Automatico = false;
    g.CobrancaId = 0;
    return g;
}

TPixGerado CriarCobrancaMP(const TDocumento& doc, const TRecebimento& r, double valor) {
    TPixGerado g;
    const QDateTime agora = Agora();
    const TConsulta reuso = Banco->Abrir(
        QStringLiteral("SELECT id, qr_code FROM cobranca WHERE documento_id = :d AND status = :s AND "
                       "ABS(valor - :v) < 0.005 AND expira_em > :lim ORDER BY id DESC LIMIT 1"),
        {doc.Id, kPendente, valor, DataHoraTexto(agora.addSecs(12 * 3600))});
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
    const QString empresa =
        ValorParaTexto(Banco->Escalar(QStringLiteral("SELECT nome_fantasia FROM empresa WHERE id = 1")));
    const int dias = std::clamp(Banco->Config().ValidadeDias, 1, 29);
    const QDateTime expira = agora.addDays(dias);
    const QString codigo = CodigoDocumento(doc);
    const QString referencia = QStringLiteral("filavanto-%1-%2").arg(codigo).arg(doc.Id);
    const QString descricao = empresa.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + empresa;

    const TPagamentoMP p = CriarPedidoPix(r.MpToken, descricao, referencia, email, valor, expira, Tempos());
    const QDateTime fim = p.Expira.isValid() ? p.Expira : expira;
    Banco->Exec(
        QStringLiteral("INSERT INTO cobranca (documento_id, provedor, externo_id, valor, status, qr_code, "
                       "criado_em, expira_em) VALUES (:d, :p, :e, :v, :s, :q, :c, :x)"),
        {doc.Id, kMercadoPago, p.Id, valor, kPendente, p.CopiaECola, DataHoraTexto(agora),
         DataHoraTexto(fim)});
    g.CobrancaId = static_cast<int>(Banco->UltimoId());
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
    if (tudo) g_conferindo = true;
    const TTemposMP tempos = Tempos();
    // A linha de execução só faz HTTP sobre as próprias cópias; o resultado volta pela fila
    // da interface, onde o banco é atualizado. Ao sair do programa, ela é interrompida e aguardada.
    IniciarTarefa(
        [token, consultas, tempos, tudo, aoTerminar = std::move(aoTerminar)]() mutable {
            for (TConsultaCobranca& c : consultas) {
                if (TarefaInterrompida()) return;
                try {
                    c.Pag = ConsultarPagamentoMP(token, c.ExternoId, tempos);
                    c.Ok = true;
                } catch (...) {
                    c.Ok = false;
                    c.Falha = MensagemDaExcecao();
                }
            }
            if (TarefaInterrompida()) return;
            PostarNaInterface([consultas, tudo, aoTerminar]() {
                // Exceção não atravessa o laço de eventos: vira a mensagem de erro inesperado.
                try {
                    Concluir(consultas, tudo, aoTerminar);
                } catch (...) {
                    MostrarErro(QStringLiteral("Ocorreu um erro inesperado:\n\n") + MensagemDaExcecao());
                }
            });
        },
        "Cobrancas");
    return TInicioConferencia::cfIniciada;
}

QList<TConsultaCobranca> CobrancasAConferir(TBanco& banco, int cobrancaId) {
    const TConsulta q =
        cobrancaId == 0
            ? banco.Abrir(QStringLiteral("SELECT id, externo_id, valor FROM cobranca WHERE status = :s AND "
                                         "provedor = :p"),
                          {kPendente, kMercadoPago})
            : banco.Abrir(QStringLiteral("SELECT id, externo_id, valor FROM cobranca WHERE status = :s AND "
                                         "id = :id"),
                          {kPendente, cobrancaId});
    QList<TConsultaCobranca> consultas;
    for (TConsulta c = q; !c.Fim(); c.Proximo())
        consultas.append({static_cast<int>(c.Inteiro(QStringLiteral("id"))),
                          c.Texto(QStringLiteral("externo_id")),
                          c.Numero(QStringLiteral("valor")),
                          false,
                          {}});
    return consultas;
}

QList<TPagamentoRecebido> LancarConsultas(TBanco& banco, const QList<TConsultaCobranca>& consultas,
                                          QStringList& falhas) {
    QList<TPagamentoRecebido> recebidos;
    for (const TConsultaCobranca& c : consultas) {
        if (!c.Ok) {
            falhas.append(QStringLiteral("Cobrança %1: %2").arg(c.CobrancaId).arg(c.Falha));
            continue;
        }
        const QString& s = c.Pag.Status;
        if (s == QLatin1String("approved")) {
            const double valor = c.Pag.Valor > 0 ? c.Pag.Valor : c.Valor;
            const QDateTime quando = c.Pag.Aprovado.isValid() ? c.Pag.Aprovado : Agora();
            TPagamentoRecebido r;
            if (RegistrarPagamento(banco, c.CobrancaId, valor, quando, r)) recebidos.append(r);
        } else if (s == QLatin1String("cancelled") || s == QLatin1String("rejected") ||
                   s == QLatin1String("refunded") || s == QLatin1String("charged_back")) {
            banco.Exec(QStringLiteral("UPDATE cobranca SET status = :s WHERE id = :id AND status = :p"),
                       {QStringLiteral("cancelado"), c.CobrancaId, kPendente});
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
    // A atualização condicional torna o lançamento idempotente: a cobrança vira "pago" uma vez só.
    if (banco.Exec(QStringLiteral(
                       "UPDATE cobranca SET status = :s, pago_em = :p, valor_pago = :v WHERE id = :id AND "
                       "status = :pend"),
                   {kPago, DataHoraTexto(pagoEm), valor, cobrancaId, kPendente}) == 1) {
        const int doc = static_cast<int>(ValorParaInteiro(
            banco.Escalar(QStringLiteral("SELECT documento_id FROM cobranca WHERE id = :id"), {cobrancaId})));
        banco.Exec(
            QStringLiteral(
                "UPDATE documento SET valor_pago = ROUND(COALESCE(valor_pago, 0) + :v, 2) WHERE id = :d"),
            {valor, doc});
        const QString tipo =
            ValorParaTexto(banco.Escalar(QStringLiteral("SELECT tipo FROM documento WHERE id = :d"), {doc}));
        const int64_t numero = ValorParaInteiro(
            banco.Escalar(QStringLiteral("SELECT numero FROM documento WHERE id = :d"), {doc}));
        recebido = {doc, FormatarCodigo(tipo, numero), valor};
        registrou = true;
    }
    t.Confirmar();
    return registrou;
}
