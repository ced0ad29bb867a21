#include "payments/mercadopago.h"

#include "core/formatacao.h"
#include "platform/relogio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <cmath>

namespace {

const QString kSemCodigo = QStringLiteral("O Mercado Pago não devolveu o código Pix.");

// Texto de um membro: ausente ou nulo viram texto vazio; números inteiros saem com todos os
// algarismos (ids passam de 2^31), nunca em notação científica.
QString Texto(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.007199254740992e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

double Numero(const QJsonValue& v) {
    if (v.isDouble()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        return ok && std::isfinite(d) ? d : 0;
    }
    return 0;
}

QJsonValue Caminho(const QJsonObject& o, std::initializer_list<const char*> chaves) {
    QJsonValue v = o;
    for (const char* c : chaves) {
        if (!v.isObject()) return {};
        v = v.toObject().value(QLatin1String(c));
    }
    return v;
}

QJsonObject PrimeiroObjeto(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return !a.isEmpty() && a.first().isObject() ? a.first().toObject() : QJsonObject();
}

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
    if (!r.Respondeu) {
        QString erro = r.Erro;
        if (!token.trimmed().isEmpty()) erro.replace(token.trimmed(), QStringLiteral("***"));
        throw EFilavanto(QStringLiteral("Não foi possível falar com o Mercado Pago: %1").arg(erro));
    }
    return r;
}

// Resposta lida; nunca deixa o token aparecer numa mensagem, mesmo se o servidor o ecoar.
QJsonObject LerSemToken(const TRetornoHttp& r, const QString& token) {
    try {
        return LerRespostaMP(r);
    } catch (const EMercadoPago& e) {
        const QString t = token.trimmed();
        if (t.isEmpty() || !e.Mensagem().contains(t)) throw;
        QString m = e.Mensagem();
        throw EMercadoPago(m.replace(t, QStringLiteral("***")));
    }
}

} // namespace

QString BaseApiMercadoPago() {
    QString base;
#ifdef FILAVANTO_TESTES
    // Os testes apontam para o servidor falso deles; o programa que se instala só fala com a API.
    base = qEnvironmentVariable("FILAVANTO_MP_API");
#endif
    if (base.isEmpty()) base = QStringLiteral("https://api.mercadopago.com");
    if (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

TChamadaHttp CriarClienteMP(const QString& token, const TTemposMP& tempos) {
    TChamadaHttp r;
    r.TempoConexaoMs = tempos.ConexaoMs;
    r.TempoRespostaMs = tempos.RespostaMs;
    r.TempoTotalMs = tempos.TotalMs;
    r.Cabecalhos = {{"Content-Type", "application/json"},
                    {"Accept", "application/json"},
                    {"Authorization", "Bearer " + token.trimmed().toUtf8()}};
    return r;
}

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
    const double centavos = static_cast<double>(ArredondarPar(valor * 100));
    return QString::number(centavos / 100, 'f', 2);
}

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
    const int64_t h = std::clamp<int64_t>(ArredondarPar(horas), 1, 696);
    return h % 24 == 0 ? QStringLiteral("P%1D").arg(h / 24) : QStringLiteral("PT%1H").arg(h);
}

QByteArray CorpoPedidoPix(const QString& descricao, const QString& referencia, const QString& emailPagador,
                          double valor, const QString& duracao) {
    const QByteArray v = JsonTexto(ValorTextoMP(valor));
    return "{\"type\":\"online\",\"processing_mode\":\"automatic\",\"total_amount\":" + v +
           ",\"external_reference\":" + JsonTexto(LimparReferenciaMP(referencia)) +
           ",\"description\":" + JsonTexto(descricao.left(120)) +
           ",\"payer\":{\"email\":" + JsonTexto(emailPagador) +
           "},\"transactions\":{\"payments\":[{\"amount\":" + v +
           ",\"payment_method\":{\"id\":\"pix\",\"type\":\"bank_transfer\"},\"expiration_time\":" +
           JsonTexto(duracao) + "}]}}";
}

TPagamentoMP CriarPedidoPix(const QString& token, const QString& descricao, const QString& referencia,
                            const QString& emailPagador, double valor, const QDateTime& expira,
                            const TTemposMP& tempos) {
    ValidarTokenMP(token);
    TChamadaHttp req = CriarClienteMP(token, tempos);
    req.Metodo = "POST";
    req.Url = QUrl(BaseApiMercadoPago() + QStringLiteral("/v1/orders"));
    req.Corpo =
        CorpoPedidoPix(descricao, referencia, emailPagador, valor, DuracaoExpiracaoMP(expira, Agora()));
    // Chave nova a cada chamada: uma nova tentativa é um novo pedido.
    req.Cabecalhos.append(
        {"X-Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1()});
    TPagamentoMP p = LerPedidoMP(LerSemToken(Enviar(req, token), token));
    if (!p.Expira.isValid()) p.Expira = expira;
    if (p.CopiaECola.isEmpty()) throw EMercadoPago(kSemCodigo);
    return p;
}

TPagamentoMP ConsultarPagamentoMP(const QString& token, const QString& id, const TTemposMP& tempos) {
    TChamadaHttp req = CriarClienteMP(token, tempos);
    const bool pedido = id.startsWith(QStringLiteral("ORD"));
    // o identificador vai como um segmento do caminho, nunca como caminho inteiro
    const QString segmento = QString::fromLatin1(QUrl::toPercentEncoding(id));
    req.Url = QUrl(BaseApiMercadoPago() +
                   (pedido ? QStringLiteral("/v1/orders/") : QStringLiteral("/v1/payments/")) + segmento);
    const QJsonObject o = LerSemToken(Enviar(req, token), token);
    return pedido ? LerPedidoMP(o) : LerPagamentoMP(o);
}

QJsonObject LerRespostaMP(const TRetornoHttp& r) {
    if (r.Status < 200 || r.Status > 299) throw EMercadoPago(MensagemErroMP(r.Status, r.Corpo));
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Corpo, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw EMercadoPago(QStringLiteral("Resposta inesperada do Mercado Pago."));
    return doc.object();
}

QString MensagemErroMP(int status, const QByteArray& corpo) {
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
        if (PrimeiroEhObjeto(o.value(QStringLiteral("errors")))) {
            const QJsonObject e = PrimeiroObjeto(o.value(QStringLiteral("errors")));
            detalhe = Texto(e.value(QStringLiteral("message")));
            c = c + QLatin1Char(' ') + Texto(e.value(QStringLiteral("code")));
        }
        if (!detalhe.isEmpty()) m = detalhe;
    }
    const QString t = (m + QLatin1Char(' ') + c).toLower();
    if (status == 401 && t.contains(QStringLiteral("test")))
        return QStringLiteral(
            "Esse é um token de Teste. No painel do Mercado Pago, em \"Credenciais\", mude para "
            "\"Produção\" e copie o Access Token de lá.");
    if (status == 401 || t.contains(QStringLiteral("token")) || t.contains(QStringLiteral("polic")) ||
        t.contains(QStringLiteral("unauthorized")))
        return QStringLiteral(
            "O Mercado Pago não aceitou a chave. Confira se colou o \"Access Token\" de Produção "
            "(não a Public Key nem o de Teste) e se o ambiente de produção da aplicação está ativado.");
    const QString ml = m.toLower();
    if (ml.contains(QStringLiteral("key")) && ml.contains(QStringLiteral("qr")))
        return QStringLiteral(
            "Sua conta Mercado Pago ainda não tem chave Pix cadastrada. Cadastre uma no app do "
            "Mercado Pago (Pix \u203A Minhas chaves) e tente de novo.");
    if (!m.isEmpty()) return QStringLiteral("Mercado Pago: %1 (%2)").arg(m).arg(status);
    return QStringLiteral("O Mercado Pago respondeu com erro %1.").arg(status);
}

QDateTime LerDataHoraMP(const QString& texto) {
    // Aceita "Z" ou deslocamento (-04:00) e frações de 0 a 9 algarismos.
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(?::\\d{2})?)(?:[.,](\\d+))?(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch m = iso.match(texto.trimmed());
    if (!m.hasMatch()) return {};
    QString base = m.captured(1);
    base[10] = QLatin1Char('T');
    if (base.size() == 16) base += QStringLiteral(":00");
    const QString ms = QString(m.captured(2) + QStringLiteral("000")).left(3);
    QString zona = m.captured(3);
    if (zona.size() == 3)
        zona += QStringLiteral(":00");
    else if (zona.size() == 5)
        zona.insert(3, QLatin1Char(':'));
    const QDateTime d = QDateTime::fromString(base + QLatin1Char('.') + ms + zona, Qt::ISODateWithMs);
    return d.isValid() ? d.toLocalTime() : QDateTime();
}

TPagamentoMP LerPedidoMP(const QJsonObject& o) {
    TPagamentoMP p;
    p.Id = Texto(o.value(QStringLiteral("id")));
    const QString s = Texto(o.value(QStringLiteral("status")));
    const QString d = Texto(o.value(QStringLiteral("status_detail")));
    p.StatusDetalhe = s + QLatin1Char('/') + d;
    p.Valor = Numero(o.value(QStringLiteral("total_paid_amount")));
    if (p.Valor <= 0) p.Valor = Numero(o.value(QStringLiteral("total_amount")));
    const QJsonValue pagamentos = Caminho(o, {"transactions", "payments"});
    if (PrimeiroEhObjeto(pagamentos)) {
        const QJsonObject pg = PrimeiroObjeto(pagamentos);
        p.CopiaECola = Texto(Caminho(pg, {"payment_method", "qr_code"}));
        p.Expira = LerDataHoraMP(Texto(pg.value(QStringLiteral("date_of_expiration"))));
    }
    if (s == QLatin1String("processed") &&
        (d == QLatin1String("accredited") || d == QLatin1String("partially_refunded"))) {
        p.Status = QStringLiteral("approved");
        p.Aprovado = LerDataHoraMP(Texto(o.value(QStringLiteral("last_updated_date"))));
    } else if (s == QLatin1String("canceled") || s == QLatin1String("cancelled") ||
               s == QLatin1String("failed")) {
        // a API escreve das duas formas; as duas são cancelamento
        p.Status = QStringLiteral("cancelled");
    } else if (s == QLatin1String("refunded") || s == QLatin1String("charged_back")) {
        p.Status = s;
    } else {
        p.Status = QStringLiteral("pending");
    }
    if (p.Id.isEmpty())
        throw EMercadoPago(QStringLiteral("O Mercado Pago não devolveu o número da cobrança."));
    return p;
}

TPagamentoMP LerPagamentoMP(const QJsonObject& o) {
    TPagamentoMP p;
    p.Id = Texto(o.value(QStringLiteral("id")));
    p.Status = Texto(o.value(QStringLiteral("status")));
    p.StatusDetalhe = Texto(o.value(QStringLiteral("status_detail")));
    p.Valor = o.value(QStringLiteral("transaction_amount")).toDouble(0);
    p.CopiaECola = Texto(Caminho(o, {"point_of_interaction", "transaction_data", "qr_code"}));
    p.Expira = LerDataHoraMP(Texto(o.value(QStringLiteral("date_of_expiration"))));
    p.Aprovado = LerDataHoraMP(Texto(o.value(QStringLiteral("date_approved"))));
    if (p.Id.isEmpty())
        throw EMercadoPago(QStringLiteral("O Mercado Pago não devolveu o número do pagamento."));
    return p;
}
