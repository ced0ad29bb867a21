/*
 * Speaks to the Mercado Pago HTTP API to create Pix orders, look up payments and test a token,
 * turning JSON replies into TPagamentoMP values and failures into exceptions. Each call starts
 * from CriarClienteMP, goes out through Enviar, which throws when there was no reply, and is read
 * by LerSemToken, which throws on a status outside 2xx. LerPedidoMP or LerPagamentoMP then maps
 * the two reply shapes onto the same fields. A 402 on creation leaves this path early, because its
 * body still carries the order id. The only changing state kept between calls is the mutex-guarded
 * set of unknown statuses already logged.
 */
#include "payments/mercadopago.h"

#include "core/formatacao.h"
#include "platform/relogio.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kSemCodigo = QStringLiteral("O Mercado Pago não devolveu o código Pix.");

// Texto de um membro: ausente ou nulo viram texto vazio; números inteiros saem com todos os
// algarismos (ids passam de 2^31), nunca em notação científica.
QString Texto(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Below 2^53 a double holds each whole number exactly, so the cast to qint64 loses no
        // digit: 12345678901 comes out as "12345678901". Larger or fractional values fall through
        // to 17 significant digits, enough to read the same double back.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.007199254740992e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Objects and arrays also end here, so a member of an unexpected type reads the same as a
    // missing one.
    return {};
}

// Lenient reading, used for refund amounts: whatever can't be read counts as 0 and adds nothing.
// Use NumeroEstrito where unreadable and zero must stay apart.
double Numero(const QJsonValue& v) {
    if (v.isDouble()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        // The ok flag alone is not enough, since the Qt parser also accepts texts such as "inf"
        // and "nan".
        return ok && std::isfinite(d) ? d : 0;
    }
    return 0;
}

// Número lido como veio: NaN quando o texto não é um número finito.
double NumeroEstrito(const QJsonValue& v) {
    // A missing member also ends as NaN, because ok stays false when the value is not a string.
    // Callers that treat absence differently have to ask Ausente first.
    if (v.isDouble()) return v.toDouble();
    bool ok = false;
    const double d = v.isString() ? QLocale::c().toDouble(v.toString().trimmed(), &ok) : 0;
    return ok && std::isfinite(d) ? d : std::numeric_limits<double>::quiet_NaN();
}

// QJsonObject gives Undefined for a missing key, while an explicit null in the JSON gives Null;
// both mean that no value came.
bool Ausente(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

// Walks nested objects key by key and stops with Null as soon as a step is not an object. A broken
// path therefore reads as absent, and Texto turns it into empty text without checks at each level.
QJsonValue Caminho(const QJsonObject& o, std::initializer_list<const char*> chaves) {
    QJsonValue v = o;
    for (const char* c : chaves) {
        if (!v.isObject()) return {};
        v = v.toObject().value(QLatin1String(c));
    }
    return v;
}

// Looks only at the first element. An empty array, a non-array or a first element of another type
// gives an empty object, so later lookups on it find nothing instead of failing.
QJsonObject PrimeiroObjeto(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return !a.isEmpty() && a.first().isObject() ? a.first().toObject() : QJsonObject();
}

// Tells a first element that is really an object from the empty object PrimeiroObjeto returns as
// its fallback.
bool PrimeiroEhObjeto(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return !a.isEmpty() && a.first().isObject();
}

// Escrita compacta em ordem fixa, com tudo fora do ASCII imprimível como \uXXXX.
QByteArray JsonTexto(const QString& s) {
    QByteArray r = "\"";
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'"')
            r += "\\\"";
        else if (u == u'\\')
            r += "\\\\";
        else if (u < 32 || u > 127)
            r += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        else
            r += static_cast<char>(u);
    }
    return r + "\"";
}

TRetornoHttp Enviar(TChamadaHttp req, const QString& token) {
    TRetornoHttp r = ExecutarHttp(req);
    // Only the lack of a reply is an error here. A reply with status 400 or 500 is returned as it
    // is, for the caller to interpret.
    if (!r.Respondeu) {
        QString erro = r.Erro;
        // Replacing an empty string would insert the mask between all the characters, hence the
        // test before it; SemToken keeps the same guard.
        if (!token.trimmed().isEmpty()) erro.replace(token.trimmed(), QStringLiteral("***"));
        throw EFilavanto(QStringLiteral("Não foi possível falar com o Mercado Pago: %1").arg(erro));
    }
    return r;
}

QString SemToken(QString mensagem, const QString& token) {
    const QString t = token.trimmed();
    return t.isEmpty() ? mensagem : mensagem.replace(t, QStringLiteral("***"));
}

// Resposta lida; nunca deixa o token aparecer numa mensagem, mesmo se o servidor o ecoar.
QJsonObject LerSemToken(const TRetornoHttp& r, const QString& token) {
    try {
        return LerRespostaMP(r);
    } catch (const EMercadoPagoOcupado& e) {
        // The exception is rebuilt with its own type and EsperaMs, so the caller can still tell
        // "wait and try again" from a plain error after the message is masked.
        throw EMercadoPagoOcupado(SemToken(e.Mensagem(), token), e.EsperaMs());
    } catch (const EMercadoPago& e) {
        throw EMercadoPago(SemToken(e.Mensagem(), token));
    }
}

QUrl UrlPedido(const QString& id) {
    // o identificador vai como um segmento do caminho, nunca como caminho inteiro
    return QUrl(BaseApiMercadoPago() + QStringLiteral("/v1/orders/") +
                QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

// Um status de pedido que o programa não conhece fica pendente; aparece no registro uma vez por
// texto, para que alguém o veja sem encher o registro a cada minuto.
void AvisarStatusDesconhecido(const QString& status) {
    // The lock and the set last for the whole process, since orders may be read from more than one
    // thread.
    static QMutex trava;
    static QSet<QString> vistos;
    // The cut comes before the lookup, so two long statuses that differ only after the 100th
    // character count as the same one.
    const QString texto = status.left(100);
    QMutexLocker bloqueio(&trava);
    // Um servidor que inventa um status por resposta não enche a memória nem o registro.
    if (vistos.contains(texto) || vistos.size() >= 64) return;
    vistos.insert(texto);
    qWarning().noquote() << QStringLiteral("Mercado Pago: status de pedido desconhecido \"%1\"; a cobrança "
                                           "fica pendente.")
                                .arg(texto);
}

// Pago é o pedido processado, com a transação também processada quando ela diz o seu status; o
// detalhe do processado varia (accredited, processed, fully_processed, partially_refunded).
QString StatusDoPedido(const QString& s, const QString& d, const QString& transacao) {
    const auto eh = [](const QString& a, const char* b) { return a == QLatin1String(b); };
    if (eh(s, "processed")) {
        // Refunds and chargebacks are tested before approval because the order itself may still
        // say "processed"; in the other order, money already returned would read as paid.
        if (eh(d, "refunded") || eh(transacao, "refunded")) return QStringLiteral("refunded");
        if (eh(d, "charged_back") || eh(transacao, "charged_back")) return QStringLiteral("charged_back");
        // "processed" with no transaction status is approved, while "processed" with a transaction
        // in "action_required" stays pending until a later query.
        if (transacao.isEmpty() || eh(transacao, "processed")) return QStringLiteral("approved");
        return QStringLiteral("pending");
    }
    if (eh(s, "refunded") || eh(s, "charged_back")) return s;
    // a API escreve das duas formas; as duas são cancelamento
    if (eh(s, "canceled") || eh(s, "cancelled")) return QStringLiteral("cancelled");
    if (eh(s, "expired")) return QStringLiteral("expired");
    if (eh(s, "failed")) return QStringLiteral("failed");
    // These three are the known waiting states and stay quiet. Other texts, the empty one
    // included, are logged and then treated as pending too, so an unknown status does not close a
    // charge.
    if (!eh(s, "created") && !eh(s, "action_required") && !eh(s, "processing"))
        AvisarStatusDesconhecido(d.isEmpty() ? s : s + QLatin1Char('/') + d);
    return QStringLiteral("pending");
}

// Adds up refunds that are done, or that carry no status, and skips the rest: "10.00" processed
// plus "5.00" failed gives 10.
double SomaEstornos(const QJsonValue& estornos) {
    double soma = 0;
    for (const QJsonValue& e : estornos.toArray()) {
        const QString st = Texto(e.toObject().value(QStringLiteral("status")));
        const double v = Numero(e.toObject().value(QStringLiteral("amount")));
        if ((st.isEmpty() || st == QLatin1String("processed")) && v > 0) soma += v;
    }
    return soma;
}

} // namespace

QString BaseApiMercadoPago() {
    QString base;
#ifdef FILAVANTO_TESTES
    // Os testes apontam para o servidor falso deles; o programa que se instala só fala com a API.
    base = qEnvironmentVariable("FILAVANTO_MP_API");
#endif
    if (base.isEmpty()) base = QStringLiteral("https://api.mercadopago.com");
    // The callers append paths that begin with a slash, so a trailing one here would double it.
    if (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

// Holds what the requests share: limits and headers. The caller sets the URL, and CriarPedidoPix
// also sets the method and body. The token is trimmed so that a pasted space or line break stays
// out of the header.
TChamadaHttp CriarClienteMP(const QString& token, const TTemposMP& tempos) {
    TChamadaHttp r;
    r.Limites = tempos.Rede;
    r.Cabecalhos = {{"Content-Type", "application/json"},
                    {"Accept", "application/json"},
                    {"Authorization", "Bearer " + token.trimmed().toUtf8()}};
    return r;
}

// Catches two pasting mistakes without using the network: an empty field, and a Public Key,
// recognized by its prefix followed only by a UUID. Whether the account accepts the token is known
// only from a real call.
void ValidarTokenMP(const QString& token) {
    const QString t = token.trimmed();
    if (t.isEmpty()) throw EMercadoPago(QStringLiteral("Cole o Access Token do Mercado Pago."));
    static const QRegularExpression chavePublica(QStringLiteral(
        "^(APP_USR|TEST)-[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (chavePublica.match(t).hasMatch())
        throw EMercadoPago(QStringLiteral(
            "Isso é a Public Key, não o Access Token. Na tela \"Credenciais\" do Mercado Pago, copie o campo "
            "\"Access Token\" (é bem mais longo, com números no meio)."));
}

// A reply in 2xx is the proof that the token works. The returned text lets the user recognize the
// account: nickname and e-mail, whichever of them exists, or the numeric id when both are missing.
QString TestarConexaoMP(const QString& token, const TTemposMP& tempos) {
    ValidarTokenMP(token);
    TChamadaHttp req = CriarClienteMP(token, tempos);
    req.Url = QUrl(BaseApiMercadoPago() + QStringLiteral("/users/me"));
    const QJsonObject o = LerSemToken(Enviar(req, token), token);
    const QString apelido = Texto(o.value(QStringLiteral("nickname")));
    const QString email = Texto(o.value(QStringLiteral("email")));
    if (apelido.isEmpty() && email.isEmpty())
        return QStringLiteral("conta ") + Texto(o.value(QStringLiteral("id")));
    if (email.isEmpty()) return apelido;
    return apelido.isEmpty() ? email : apelido + QStringLiteral(" \u00B7 ") + email;
}

QString ValorTextoMP(double valor) {
    // Rounds in whole cents before formatting, so the text has exactly two decimals and a dot
    // whatever the system locale: 12.3 becomes 1230 cents and then "12.30".
    const double centavos = static_cast<double>(ArredondarPar(valor * 100));
    return QString::number(centavos / 100, 'f', 2);
}

// Keeps ASCII letters, digits and underscore, turns space, hyphen, dot and slash into underscore,
// and drops the rest: "PED-0012" becomes "PED_0012". The result can be empty, and two different
// references can end up equal.
QString LimparReferenciaMP(const QString& referencia) {
    QString r;
    for (QChar c : referencia) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'-' || u == u'.' || u == u'/')
            r += QLatin1Char('_');
        else if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                 u == u'_')
            r += c;
    }
    return r.left(64);
}

QString DuracaoExpiracaoMP(const QDateTime& expira, const QDateTime& agora) {
    const double horas = static_cast<double>(agora.msecsTo(expira)) / 3600000.0;
    // The range is 1 hour to 696 hours, which is 29 days. An expiry already past still asks for
    // "PT1H", 36 hours gives "PT36H", 48 hours gives "P2D" and 1000 hours is cut to "P29D".
    const int64_t h = std::clamp<int64_t>(ArredondarPar(horas), 1, 696);
    return h % 24 == 0 ? QStringLiteral("P%1D").arg(h / 24) : QStringLiteral("PT%1H").arg(h);
}

QByteArray CorpoPedidoPix(const QString& descricao, const QString& referencia, const TPagadorMP& pagador,
                          double valor, const QString& duracao) {
    // The same text goes into total_amount and into the single payment's amount, so the two can't
    // differ by rounding. A value of 10 is sent as the string "10.00" in both places.
    const QByteArray v = JsonTexto(ValorTextoMP(valor));
    QByteArray payer = "{\"email\":" + JsonTexto(pagador.Email);
    // The field is left out when there is no first name, rather than sent empty.
    if (!pagador.PrimeiroNome.isEmpty()) payer += ",\"first_name\":" + JsonTexto(pagador.PrimeiroNome);
    return "{\"type\":\"online\",\"processing_mode\":\"automatic\",\"total_amount\":" + v +
           ",\"external_reference\":" + JsonTexto(LimparReferenciaMP(referencia)) +
           ",\"description\":" + JsonTexto(descricao.left(120)) + ",\"payer\":" + payer +
           "},\"transactions\":{\"payments\":[{\"amount\":" + v +
           ",\"payment_method\":{\"id\":\"pix\",\"type\":\"bank_transfer\"},\"expiration_time\":" +
           JsonTexto(duracao) + "}]}}";
}

TPagamentoMP CriarPedidoPix(const QString& token, const QString& descricao, const QString& referencia,
                            const TPagadorMP& pagador, double valor, const QDateTime& expira,
                            const TTemposMP& tempos,
                            const std::function<void(const TPagamentoMP&)>& aoCriar) {
    ValidarTokenMP(token);
    QElapsedTimer decorrido;
    // Started before the first request, so that creating the order and fetching its code share a
    // single time budget.
    decorrido.start();
    TChamadaHttp req = CriarClienteMP(token, tempos);
    req.Metodo = "POST";
    req.Url = QUrl(BaseApiMercadoPago() + QStringLiteral("/v1/orders"));
    req.Corpo = CorpoPedidoPix(descricao, referencia, pagador, valor, DuracaoExpiracaoMP(expira, Agora()));
    // Chave nova a cada chamada: uma nova tentativa é um novo pedido.
    req.Cabecalhos.append(
        {"X-Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1()});
    const TRetornoHttp r = Enviar(req, token);
    // Handled before LerSemToken, which would turn the 402 into a general error and lose the order
    // id and the reason for the refusal.
    if (r.Status == 402) {
        const EMercadoPagoRecusou recusa = LerRecusaMP(r.Corpo);
        throw EMercadoPagoRecusou(recusa.Pedido(), SemToken(recusa.Motivo(), token));
    }
    TPagamentoMP p = LerPedidoMP(LerSemToken(r, token));
    // An order can also be accepted with a 2xx and already be failed; the caller gets the same
    // exception as for a 402.
    if (p.Status == QLatin1String("failed")) throw EMercadoPagoRecusou(p.Id, p.Motivo);
    // The reply may come without an expiry; the one that was requested then stands in for it.
    if (!p.Expira.isValid()) p.Expira = expira;
    if (!p.CopiaECola.isEmpty()) return p;

    // Criação assíncrona: o pedido existe, o código vem depois. Ele é guardado já (um pagamento a ele
    // ainda é lançado) e buscado de novo até o código aparecer, sem passar do teto da troca.
    if (aoCriar) aoCriar(p);
    // A limit of zero or less would leave the loop without a budget, so the default total is used
    // instead.
    const int teto = tempos.Rede.TotalMs > 0 ? tempos.Rede.TotalMs : TTemposMP().Rede.TotalMs;
    TChamadaHttp busca = CriarClienteMP(token, tempos);
    busca.Url = UrlPedido(p.Id);
    busca.AtrasoMs = tempos.IntervaloCodigoMs;
    while (p.CopiaECola.isEmpty() && p.Status == QLatin1String("pending")) {
        // The wait before the next request is taken out of the remaining time too. With a ceiling
        // of 20000 ms, 5000 elapsed and an interval of 1000, the next search may take 14000 ms.
        const qint64 resta = teto - decorrido.elapsed() - tempos.IntervaloCodigoMs;
        if (resta <= 0) break;
        busca.Limites.TotalMs = static_cast<int>(resta);
        try {
            const TPagamentoMP novo = LerPedidoMP(LerSemToken(Enviar(busca, token), token));
            // A reply about another order must not replace this one, or its code would be shown
            // for the wrong charge.
            if (novo.Id != p.Id) break;
            // The whole of p is replaced by the new reply, so the known expiry is saved first and
            // put back when the reply has none.
            const QDateTime pedida = p.Expira;
            p = novo;
            if (!p.Expira.isValid()) p.Expira = pedida;
        } catch (const EFilavanto&) {
            break; // o pedido segue guardado e conferido; só o código não veio
        }
    }
    // Reached when time ran out, a search failed or the order left the pending state without a
    // code. The order may still exist at Mercado Pago; aoCriar has already handed over its id.
    if (p.CopiaECola.isEmpty()) throw EMercadoPago(kSemCodigo);
    return p;
}

TPagamentoMP ConsultarPagamentoMP(const QString& token, const QString& id, const TTemposMP& tempos) {
    TChamadaHttp req = CriarClienteMP(token, tempos);
    // The id decides both the address and the reader: "ORD" ids are orders, and others go to the
    // payments endpoint. The two choices must stay paired, because the JSON shapes differ.
    const bool pedido = id.startsWith(QStringLiteral("ORD"));
    req.Url = pedido ? UrlPedido(id)
                     : QUrl(BaseApiMercadoPago() + QStringLiteral("/v1/payments/") +
                            QString::fromLatin1(QUrl::toPercentEncoding(id)));
    const QJsonObject o = LerSemToken(Enviar(req, token), token);
    return pedido ? LerPedidoMP(o) : LerPagamentoMP(o);
}

QJsonObject LerRespostaMP(const TRetornoHttp& r) {
    if (r.Status < 200 || r.Status > 299) {
        const QString m = MensagemErroMP(r.Status, r.Corpo);
        // 429 and 5xx are passing conditions, so they carry the requested wait, or -1 when the
        // reply gave none. Other statuses outside 2xx, redirects included, become a plain error.
        if (r.Status == 429 || r.Status >= 500) throw EMercadoPagoOcupado(m, EsperaPedidaMP(r));
        throw EMercadoPago(m);
    }
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Corpo, &erro);
    // Valid JSON that is not an object, such as an array, is refused as well, since the readers
    // look members up by name.
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw EMercadoPago(QStringLiteral("Resposta inesperada do Mercado Pago."));
    return doc.object();
}

QString MensagemErroMP(int status, const QByteArray& corpo) {
    // O corpo de um redirecionamento não diz nada do Mercado Pago: só que ele não foi seguido.
    if (status >= 300 && status <= 399)
        return QStringLiteral(
                   "O Mercado Pago mandou o pedido para outro endereço (%1), que não foi seguido: o "
                   "token só vai para a API do Mercado Pago.")
            .arg(status);
    QString m, c;
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        m = Texto(o.value(QStringLiteral("message")));
        c = Texto(o.value(QStringLiteral("code")));
        QString detalhe;
        if (PrimeiroEhObjeto(o.value(QStringLiteral("cause"))))
            detalhe =
                Texto(PrimeiroObjeto(o.value(QStringLiteral("cause"))).value(QStringLiteral("description")));
        // When both lists are present, the detail from "errors" wins over the one from "cause".
        // Its code is joined to the outer one, so the word searches below see both.
        if (PrimeiroEhObjeto(o.value(QStringLiteral("errors")))) {
            const QJsonObject e = PrimeiroObjeto(o.value(QStringLiteral("errors")));
            detalhe = Texto(e.value(QStringLiteral("message")));
            c = c + QLatin1Char(' ') + Texto(e.value(QStringLiteral("code")));
        }
        if (!detalhe.isEmpty()) m = detalhe;
    }
    const QString t = (m + QLatin1Char(' ') + c).toLower();
    // Must come before the general key message, which also matches 401 and would hide the more
    // precise advice.
    if (status == 401 && t.contains(QStringLiteral("test")))
        return QStringLiteral(
            "Esse é um token de Teste. No painel do Mercado Pago, em \"Credenciais\", mude para "
            "\"Produção\" e copie o Access Token de lá.");
    // The words count whatever the status, so a 403 that mentions a "policy" gets this advice too.
    // The text was lowered beforehand, so the search terms have to stay in lower case.
    if (status == 401 || t.contains(QStringLiteral("token")) || t.contains(QStringLiteral("polic")) ||
        t.contains(QStringLiteral("unauthorized")))
        return QStringLiteral(
            "O Mercado Pago não aceitou a chave. Confira se colou o \"Access Token\" de Produção "
            "(não a Public Key nem o de Teste) e se o ambiente de produção da aplicação está ativado.");
    if (status == 429)
        return QStringLiteral("O Mercado Pago pediu para esperar antes de consultar de novo (429).");
    const QString ml = m.toLower();
    if (ml.contains(QStringLiteral("key")) && ml.contains(QStringLiteral("qr")))
        return QStringLiteral(
            "Sua conta Mercado Pago ainda não tem chave Pix cadastrada. Cadastre uma no app do "
            "Mercado Pago (Pix \u203A Minhas chaves) e tente de novo.");
    // The server's own text is used only after the known cases above have failed to match; without
    // any text, only the status number is shown.
    if (!m.isEmpty()) return QStringLiteral("Mercado Pago: %1 (%2)").arg(m).arg(status);
    return QStringLiteral("O Mercado Pago respondeu com erro %1.").arg(status);
}

// Returns milliseconds, with -1 for a header that is missing, negative or unreadable. That keeps
// "no wait given" apart from 0, which means the wait is already over.
int EsperaPedidaMP(const TRetornoHttp& r) {
    const QString v = QString::fromLatin1(r.Cabecalho("Retry-After")).trimmed();
    if (v.isEmpty()) return -1;
    // Um valor absurdo não para a conferência por dias: no máximo uma hora.
    constexpr qint64 kTetoMs = 3600 * 1000;
    bool ok = false;
    const qint64 segundos = v.toLongLong(&ok);
    // The header first counts as seconds: "120" gives 120000, and "7200" is cut to 3600000. The
    // ceiling also keeps the result within an int.
    if (ok) return segundos < 0 ? -1 : static_cast<int>(std::min(segundos * 1000, kTetoMs));
    // A data HTTP termina em "GMT", que o leitor da RFC 2822 só aceita como deslocamento.
    QString data = v;
    if (data.endsWith(QLatin1String(" GMT"))) data = data.chopped(4) + QStringLiteral(" +0000");
    const QDateTime quando = QDateTime::fromString(data, Qt::RFC2822Date);
    if (!quando.isValid()) return -1;
    // A moment already past gives 0 instead of a negative wait.
    return static_cast<int>(std::clamp<qint64>(Agora().msecsTo(quando), 0, kTetoMs));
}

QDateTime LerDataHoraMP(const QString& texto) {
    // Aceita "Z" ou deslocamento (-04:00) e frações de 0 a 9 algarismos.
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(?::\\d{2})?)(?:[.,](\\d+))?(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    // Rebuilds the text in the one form Qt reads below, with seconds, three decimals and a colon
    // in the offset. A time of "10:20" with offset "-04" becomes "10:20:00.000-04:00".
    const QRegularExpressionMatch m = iso.match(texto.trimmed());
    if (!m.hasMatch()) return {};
    QString base = m.captured(1);
    base[10] = QLatin1Char('T');
    // Sixteen characters means date, hour and minute without seconds.
    if (base.size() == 16) base += QStringLiteral(":00");
    // Padding before cutting gives exactly three digits: "5" becomes "500", an empty fraction
    // "000", and "123456789" is cut to "123".
    const QString ms = QString(m.captured(2) + QStringLiteral("000")).left(3);
    QString zona = m.captured(3);
    if (zona.size() == 3)
        zona += QStringLiteral(":00");
    else if (zona.size() == 5)
        zona.insert(3, QLatin1Char(':'));
    // The pattern checks only the shape, so a month 13 gets this far and is refused by Qt. Without
    // an offset, Qt reads the text as local time.
    const QDateTime d = QDateTime::fromString(base + QLatin1Char('.') + ms + zona, Qt::ISODateWithMs);
    return d.isValid() ? d.toLocalTime() : QDateTime();
}

TPagamentoMP LerPedidoMP(const QJsonObject& o) {
    TPagamentoMP p;
    p.Id = Texto(o.value(QStringLiteral("id")));
    const QString s = Texto(o.value(QStringLiteral("status")));
    const QString d = Texto(o.value(QStringLiteral("status_detail")));
    p.StatusDetalhe = s + QLatin1Char('/') + d;
    // O pago quando vem (zero é "ainda nada pago": vale o total); ilegível fica ilegível, nunca o total.
    QJsonValue valor = o.value(QStringLiteral("total_paid_amount"));
    double v = NumeroEstrito(valor);
    // NaN is not equal to 0, so unreadable text does not fall back to the total. "0.00" paid with
    // a total of "50.00" gives 50, while "abc" gives Valor 0 and keeps "abc" in ValorTexto.
    if (Ausente(valor) || v == 0) {
        valor = o.value(QStringLiteral("total_amount"));
        v = NumeroEstrito(valor);
    }
    p.Valor = std::isfinite(v) ? v : 0;
    p.ValorTexto = Texto(valor);
    p.Moeda = Texto(o.value(QStringLiteral("currency")));
    QString transacao, detalheTransacao;
    const QJsonValue pagamentos = Caminho(o, {"transactions", "payments"});
    // Only the first payment is read, matching the single one CorpoPedidoPix creates.
    if (PrimeiroEhObjeto(pagamentos)) {
        const QJsonObject pg = PrimeiroObjeto(pagamentos);
        p.CopiaECola = Texto(Caminho(pg, {"payment_method", "qr_code"}));
        p.Expira = LerDataHoraMP(Texto(pg.value(QStringLiteral("date_of_expiration"))));
        transacao = Texto(pg.value(QStringLiteral("status")));
        detalheTransacao = Texto(pg.value(QStringLiteral("status_detail")));
    }
    p.Estornado = SomaEstornos(Caminho(o, {"transactions", "refunds"}));
    // Has to come after the block above, which fills in the transaction status.
    p.Status = StatusDoPedido(s, d, transacao);
    // The approval time is taken from the order's last update, and stays invalid when that member
    // is missing or unreadable.
    if (p.Status == QLatin1String("approved"))
        p.Aprovado = LerDataHoraMP(Texto(o.value(QStringLiteral("last_updated_date"))));
    else if (p.Status == QLatin1String("failed"))
        p.Motivo = detalheTransacao.isEmpty() || detalheTransacao == s ? d : detalheTransacao;
    else if (p.Status != QLatin1String("pending"))
        p.Motivo = d;
    // A partial refund leaves the order approved, so this reason is what tells it from an
    // untouched payment.
    if (p.Status == QLatin1String("approved") && d == QLatin1String("partially_refunded")) p.Motivo = d;
    // The id is what later queries use, so a reply without one is refused even when the rest was
    // read.
    if (p.Id.isEmpty())
        throw EMercadoPago(QStringLiteral("O Mercado Pago não devolveu o número da cobrança."));
    return p;
}

TPagamentoMP LerPagamentoMP(const QJsonObject& o) {
    TPagamentoMP p;
    p.Id = Texto(o.value(QStringLiteral("id")));
    // Here the status is kept as the API wrote it; StatusDoPedido applies only to orders.
    p.Status = Texto(o.value(QStringLiteral("status")));
    p.StatusDetalhe = Texto(o.value(QStringLiteral("status_detail")));
    p.Motivo = p.StatusDetalhe;
    const double v = NumeroEstrito(o.value(QStringLiteral("transaction_amount")));
    p.Valor = std::isfinite(v) ? v : 0;
    p.ValorTexto = Texto(o.value(QStringLiteral("transaction_amount")));
    p.Moeda = Texto(o.value(QStringLiteral("currency_id")));
    // This endpoint gives the refunded total directly, so there is no list to add up; a negative
    // number counts as none.
    p.Estornado = std::max(0.0, Numero(o.value(QStringLiteral("transaction_amount_refunded"))));
    p.CopiaECola = Texto(Caminho(o, {"point_of_interaction", "transaction_data", "qr_code"}));
    p.Expira = LerDataHoraMP(Texto(o.value(QStringLiteral("date_of_expiration"))));
    p.Aprovado = LerDataHoraMP(Texto(o.value(QStringLiteral("date_approved"))));
    if (p.Id.isEmpty())
        throw EMercadoPago(QStringLiteral("O Mercado Pago não devolveu o número do pagamento."));
    return p;
}

EMercadoPagoRecusou LerRecusaMP(const QByteArray& corpo) {
    // A body that is not JSON gives an empty object, and the lookups below then find nothing and
    // end in the default reason.
    const QJsonObject o = QJsonDocument::fromJson(corpo).object();
    const QJsonObject pedido = o.value(QStringLiteral("data")).toObject();
    // O motivo da transação que falhou; sem ele, o fim do detalhe do erro ("PAY01...: motivo"); sem
    // nenhum dos dois, a mensagem.
    QString motivo =
        Texto(Caminho(PrimeiroObjeto(Caminho(pedido, {"transactions", "payments"})), {"status_detail"}));
    const QJsonObject erro = PrimeiroObjeto(o.value(QStringLiteral("errors")));
    if (motivo.isEmpty()) {
        const QString detalhe = Texto(erro.value(QStringLiteral("details")).toArray().at(0));
        // Without a colon, lastIndexOf gives -1, so the cut starts at 0 and keeps the whole text.
        motivo = detalhe.mid(detalhe.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
    }
    if (motivo.isEmpty()) motivo = Texto(erro.value(QStringLiteral("message")));
    if (motivo.isEmpty()) motivo = Texto(o.value(QStringLiteral("message")));
    if (motivo.isEmpty()) motivo = QStringLiteral("motivo não informado");
    // The order id may be empty when the reply has no "data". The reason is cut to 200 characters
    // because it is the server's text, of unknown length.
    return EMercadoPagoRecusou(Texto(pedido.value(QStringLiteral("id"))), motivo.left(200));
}
