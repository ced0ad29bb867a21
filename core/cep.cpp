/*
 * Formats a CEP as it is typed, builds the lookup address from a template and sorts the HTTP reply
 * into found, not found or no answer. ConsultarCep chains the steps: UrlDoCep decides whether a
 * request can be made, ChamadaCep sets its limits and LerRespostaCep reads what comes back.
 * CompletarEndereco is a separate step that merges an answer into a partly filled address.
 */
#include "core/cep.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kTotalMs = 3000;
constexpr qint64 kTamanhoMaximo = 64 * 1024; // uma resposta de CEP tem umas centenas de bytes

QString Texto(const QJsonObject& o, const char* campo) {
    return o.value(QLatin1String(campo)).toString().trimmed();
}

} // namespace

QString DigitosCep(const QString& texto) {
    // Only ASCII digits count, and those past the eighth are dropped: "01310-1009" gives
    // "01310100".
    QString d;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && d.size() < 8) d += c;
    return d;
}

QString FormatarCepDigitado(const QString& texto) {
    const QString d = DigitosCep(texto);
    // The hyphen waits for the sixth digit, so "01310" stays as it is and "013101" becomes
    // "01310-1".
    return d.size() > 5 ? d.left(5) + QLatin1Char('-') + d.mid(5) : d;
}

QUrl UrlDoCep(const QString& servico, const QString& cep) {
    const QString d = DigitosCep(cep);
    if (d.size() != 8) return {};
    const QString modelo = servico.trimmed().isEmpty() ? kServicoCepPadrao : servico.trimmed();
    // Without the placeholder, every CEP would ask for the same address.
    if (!modelo.contains(QLatin1String("{cep}"))) return {};
    // The replacement comes before parsing because braces are not legal in a strict URL, and it
    // works on a copy because replace() changes its string.
    QUrl url(QString(modelo).replace(QLatin1String("{cep}"), d), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("https") && esquema != QLatin1String("http")))
        return {};
    return url;
}

bool ServicoCepValido(const QString& servico) {
    // Runs the real builder on a complete sample CEP, so a setting is accepted exactly when a
    // lookup could use it.
    return servico.trimmed().isEmpty() || !UrlDoCep(servico, QStringLiteral("01001000")).isEmpty();
}

TRespostaCep LerRespostaCep(const QString& cep, const TRetornoHttp& retorno) {
    // Situacao starts as scSemResposta, so a bare return below means no usable answer.
    TRespostaCep r;
    r.Cep = DigitosCep(cep);
    if (!retorno.Respondeu) return r;
    // O ViaCEP responde 400 a um CEP mal formado; aqui só saem oito algarismos, então é como não existir.
    if (retorno.Status == 400 || retorno.Status == 404) {
        r.Situacao = TSituacaoCep::scNaoEncontrado;
        return r;
    }
    if (retorno.Status != 200) return r;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(retorno.Corpo, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) return r;
    const QJsonObject o = doc.object();
    // "erro": true, ou "true" como texto nas respostas mais novas.
    const QJsonValue e = o.value(QLatin1String("erro"));
    // Both tests are needed: toBool() is false for a string, and toString() is empty for a
    // boolean.
    if (e.toBool() || e.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        r.Situacao = TSituacaoCep::scNaoEncontrado;
        return r;
    }
    r.Endereco.Rua = Texto(o, "logradouro");
    r.Endereco.Bairro = Texto(o, "bairro");
    r.Endereco.Cidade = Texto(o, "localidade");
    r.Endereco.Uf = Texto(o, "uf").toUpper();
    // Street and district may be missing in a valid answer. On this return they may already be
    // filled in, so check Situacao before using Endereco.
    if (r.Endereco.Cidade.isEmpty() && r.Endereco.Uf.isEmpty()) return r; // não é uma resposta de CEP
    r.Endereco.Cep = FormatarCepDigitado(r.Cep);
    r.Situacao = TSituacaoCep::scEncontrado;
    return r;
}

TChamadaHttp ChamadaCep(const QUrl& url) {
    TChamadaHttp c;
    c.Url = url;
    c.Cabecalhos = {{"Accept", "application/json"}};
    c.Limites.ConexaoMs = kTotalMs;
    c.Limites.OciosoMs = kTotalMs;
    c.Limites.TotalMs = kTotalMs;
    c.Redirecionamento = TRedirecionamento::rdSemRebaixar;
    c.TamanhoMaximo = kTamanhoMaximo;
    return c;
}

void ConsultarCep(const QString& servico, const QString& cep,
                  std::function<void(const TRespostaCep&)> aoTerminar) {
    const QUrl url = UrlDoCep(servico, cep);
    if (url.isEmpty()) return;
    const QString d = DigitosCep(cep);
    ExecutarHttpEmSegundoPlano(
        ChamadaCep(url),
        [d, aoTerminar = std::move(aoTerminar)](const TRetornoHttp& r) { aoTerminar(LerRespostaCep(d, r)); });
}

TEndereco CompletarEndereco(const TEndereco& atual, const TEndereco& doServico) {
    TEndereco e = atual;
    // The pairs hold pointers, so the assignment lands in `e`. A part with only spaces counts as
    // empty; Cep and Numero stay as in `atual`.
    for (auto [parte, nova] : {std::pair{&e.Rua, &doServico.Rua}, std::pair{&e.Bairro, &doServico.Bairro},
                               std::pair{&e.Cidade, &doServico.Cidade}, std::pair{&e.Uf, &doServico.Uf}})
        if (parte->trimmed().isEmpty()) *parte = *nova;
    return e;
}
