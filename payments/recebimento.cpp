/*
 * Loads and saves the shop's payment settings, kept in row 1 of the recebimento table, and answers
 * questions about them: which methods are usable, what each costs, how to describe them and how
 * much to ask for by Pix. CarregarRecebimento fills a TRecebimento that the other functions take
 * as a parameter, so nothing is cached here between calls. The Mercado Pago token is stored
 * protected and held in clear only in that struct: ProtegerToken runs on the way in and
 * DesprotegerToken on the way out. Loading can also write, when it finds a token still in clear
 * text.
 */
#include "payments/recebimento.h"

#include "core/custo.h"
#include "core/empresa.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "payments/pix.h"
#include "platform/protecao.h"

#include <algorithm>
#include <limits>

namespace {

// Marks a stored token as protected. DesprotegerToken takes a value without it as clear text, so
// changing this text would make tokens already stored come back undecoded.
const QString kPrefixoToken = QStringLiteral("dpapi:");

// Only the number 1 counts as true; any other stored number, such as 2 or -1, reads as false.
bool LerBooleano(const TConsulta& q, const QString& coluna) {
    return ValorParaNumero(q.Valor(coluna)) == 1;
}
QString LerTexto(const TConsulta& q, const QString& coluna) {
    return ValorParaTexto(q.Valor(coluna));
}
double LerNumero(const TConsulta& q, const QString& coluna) {
    return ValorParaNumero(q.Valor(coluna));
}
// Clamps before narrowing, since a 64-bit value outside the int range would otherwise turn into an
// unrelated number: 3000000000 becomes 2147483647.
int LerInteiro(const TConsulta& q, const QString& coluna) {
    return static_cast<int>(std::clamp<int64_t>(
        ValorParaInteiro(q.Valor(coluna)), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// The list is built once and lives until the program ends, so the reference stays valid. The order
// matters: CarregarRecebimento uses the first item when no account type is stored.
const QStringList& TiposConta() {
    static const QStringList tipos{QStringLiteral("Corrente"), QStringLiteral("Poupança"),
                                   QStringLiteral("Pagamento")};
    return tipos;
}

// Unlike the account and Pix key types, the first item here is not used as a default on load: an
// empty boleto_provedor stays empty.
const QStringList& ProvedoresBoleto() {
    static const QStringList provedores{QStringLiteral("Meu banco (emissão manual)"),
                                        QStringLiteral("Asaas"),
                                        QStringLiteral("Mercado Pago"),
                                        QStringLiteral("PagBank"),
                                        QStringLiteral("Banco Inter"),
                                        QStringLiteral("Cora"),
                                        QStringLiteral("Outro")};
    return provedores;
}

namespace {

// Um token em texto claro (de um banco antigo ou editado à mão) é protegido na primeira leitura. Só se
// ninguém o trocou nesse meio tempo; falhando, fica para a próxima leitura.
void ProtegerTokenGuardado(TBanco& banco, const QString& claro) {
    try {
        // The new value is trimmed, but the comparison uses the text exactly as it was read;
        // comparing the trimmed form would miss a row stored with spaces around the token.
        // ProtegerToken runs inside the try, so an EFilavanto from it does not stop the load
        // either.
        banco.Exec(
            QStringLiteral("UPDATE recebimento SET mp_token = :novo WHERE id = 1 AND mp_token = :antigo"),
            {ProtegerToken(claro.trimmed()), claro});
    } catch (const EFilavanto&) {
    }
}

} // namespace

// Without row 1 the result is a default TRecebimento. Empty types and installment counts below 1
// are corrected only in the returned struct; the row keeps them until the next save.
TRecebimento CarregarRecebimento(TBanco& banco) {
    TRecebimento r;
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM recebimento WHERE id = 1"));
    if (q.Fim()) return r;
    r.PixAtivo = LerBooleano(q, QStringLiteral("pix_ativo"));
    r.PixTipo = LerTexto(q, QStringLiteral("pix_tipo"));
    if (r.PixTipo.isEmpty()) r.PixTipo = TiposChavePix().at(0);
    r.PixChave = LerTexto(q, QStringLiteral("pix_chave"));
    r.PixNome = LerTexto(q, QStringLiteral("pix_nome"));
    r.PixCidade = LerTexto(q, QStringLiteral("pix_cidade"));
    r.PixQRCode = LerBooleano(q, QStringLiteral("pix_qrcode"));
    r.TedAtivo = LerBooleano(q, QStringLiteral("ted_ativo"));
    r.TedBanco = LerTexto(q, QStringLiteral("ted_banco"));
    r.TedAgencia = LerTexto(q, QStringLiteral("ted_agencia"));
    r.TedConta = LerTexto(q, QStringLiteral("ted_conta"));
    r.TedTipoConta = LerTexto(q, QStringLiteral("ted_tipo_conta"));
    if (r.TedTipoConta.isEmpty()) r.TedTipoConta = TiposConta().at(0);
    r.TedTitular = LerTexto(q, QStringLiteral("ted_titular"));
    r.TedDocumento = LerTexto(q, QStringLiteral("ted_documento"));
    r.CreditoAtivo = LerBooleano(q, QStringLiteral("credito_ativo"));
    r.CreditoTaxa = LerNumero(q, QStringLiteral("credito_taxa"));
    // At least one installment, so a stored 0 or negative count reads as a single payment.
    r.CreditoParcelas = std::max(1, LerInteiro(q, QStringLiteral("credito_parcelas")));
    r.CreditoSemJuros = std::max(1, LerInteiro(q, QStringLiteral("credito_sem_juros")));
    r.CreditoLink = LerTexto(q, QStringLiteral("credito_link"));
    r.DebitoAtivo = LerBooleano(q, QStringLiteral("debito_ativo"));
    r.DebitoTaxa = LerNumero(q, QStringLiteral("debito_taxa"));
    r.DinheiroAtivo = LerBooleano(q, QStringLiteral("dinheiro_ativo"));
    r.BoletoAtivo = LerBooleano(q, QStringLiteral("boleto_ativo"));
    r.BoletoProvedor = LerTexto(q, QStringLiteral("boleto_provedor"));
    r.BoletoTaxa = LerNumero(q, QStringLiteral("boleto_taxa"));
    r.BoletoVencimento = LerInteiro(q, QStringLiteral("boleto_vencimento"));
    r.BoletoMulta = LerNumero(q, QStringLiteral("boleto_multa"));
    r.BoletoJuros = LerNumero(q, QStringLiteral("boleto_juros"));
    r.BoletoInstrucoes = LerTexto(q, QStringLiteral("boleto_instrucoes"));
    r.BoletoLink = LerTexto(q, QStringLiteral("boleto_link"));
    r.SinalPct = LerNumero(q, QStringLiteral("sinal_pct"));
    r.MpAtivo = LerBooleano(q, QStringLiteral("mp_ativo"));
    const QString guardado = LerTexto(q, QStringLiteral("mp_token"));
    r.MpToken = DesprotegerToken(guardado);
    // Tells "no token" from "a token that does not open": something is stored, yet
    // DesprotegerToken gave back nothing. SalvarRecebimento relies on this flag to keep the stored
    // value, so whoever edits the struct must carry it along.
    r.MpTokenIlegivel = r.MpToken.isEmpty() && !guardado.trimmed().isEmpty();
    r.MpConta = LerTexto(q, QStringLiteral("mp_conta"));
    r.MpTaxa = LerNumero(q, QStringLiteral("mp_taxa"));
    r.MpTeste = LerBooleano(q, QStringLiteral("mp_teste"));
    r.MpTesteEmail = LerTexto(q, QStringLiteral("mp_teste_email"));
    // Runs only for a token that was read and has no prefix. The struct already holds the clear
    // token, so the result is the same whether or not this write succeeds.
    if (!r.MpToken.isEmpty() && !guardado.startsWith(kPrefixoToken)) ProtegerTokenGuardado(banco, guardado);
    return r;
}

// Uses UPDATE only, so row 1 must already exist. Text fields are mostly trimmed here, while the
// struct passed in stays as it was.
void SalvarRecebimento(TBanco& banco, const TRecebimento& r) {
    // O token é protegido antes de qualquer gravação, e os três comandos vão juntos: ou a
    // configuração inteira vale, ou nada muda (falha na proteção, disco cheio).
    const QString token = ProtegerToken(r.MpToken.trimmed());
    TTransacao t(banco);
    banco.Exec(
        QStringLiteral(
            "UPDATE recebimento SET pix_ativo = :a1, pix_tipo = :a2, pix_chave = :a3, pix_nome = :a4, "
            "pix_cidade = :a5, "
            "pix_qrcode = :a6, ted_ativo = :b1, ted_banco = :b2, ted_agencia = :b3, ted_conta = :b4, "
            "ted_tipo_conta = :b5, ted_titular = :b6, ted_documento = :b7, credito_ativo = :c1, credito_taxa "
            "= :c2, "
            "credito_parcelas = :c3, credito_sem_juros = :c4, credito_link = :c5, debito_ativo = :d1, "
            "debito_taxa = :d2, dinheiro_ativo = :d3, boleto_ativo = :e1, boleto_provedor = :e2, boleto_taxa "
            "= :e3, "
            "boleto_vencimento = :e4, boleto_multa = :e5, boleto_juros = :e6, boleto_instrucoes = :e7, "
            "boleto_link = :e8, sinal_pct = :f1 WHERE id = 1"),
        {r.PixAtivo,
         r.PixTipo,
         r.PixChave.trimmed(),
         r.PixNome.trimmed(),
         r.PixCidade.trimmed(),
         r.PixQRCode,
         r.TedAtivo,
         r.TedBanco.trimmed(),
         r.TedAgencia.trimmed(),
         r.TedConta.trimmed(),
         r.TedTipoConta,
         r.TedTitular.trimmed(),
         r.TedDocumento.trimmed(),
         r.CreditoAtivo,
         r.CreditoTaxa,
         r.CreditoParcelas,
         r.CreditoSemJuros,
         r.CreditoLink.trimmed(),
         r.DebitoAtivo,
         r.DebitoTaxa,
         r.DinheiroAtivo,
         r.BoletoAtivo,
         r.BoletoProvedor,
         r.BoletoTaxa,
         r.BoletoVencimento,
         r.BoletoMulta,
         r.BoletoJuros,
         r.BoletoInstrucoes,
         r.BoletoLink.trimmed(),
         r.SinalPct});
    // Um token que não abre aqui (a chave local sumiu ou foi truncada) não vira vazio só porque
    // outra coisa foi salva: ele fica guardado até o usuário colar outro ou apagá-lo.
    if (r.MpTokenIlegivel && token.isEmpty())
        banco.Exec(QStringLiteral("UPDATE recebimento SET mp_ativo = :a, mp_conta = :c, mp_taxa = :d, "
                                  "mp_teste = :t, mp_teste_email = :e WHERE id = 1"),
                   {r.MpAtivo, r.MpConta.trimmed(), r.MpTaxa, r.MpTeste, r.MpTesteEmail.trimmed()});
    else
        banco.Exec(QStringLiteral(
                       "UPDATE recebimento SET mp_ativo = :a, mp_token = :b, mp_conta = :c, mp_taxa = :d, "
                       "mp_teste = :t, mp_teste_email = :e WHERE id = 1"),
                   {r.MpAtivo, token, r.MpConta.trimmed(), r.MpTaxa, r.MpTeste, r.MpTesteEmail.trimmed()});
    // A empresa guarda sempre uma cópia da chave, com o Pix ativo ou não.
    DefinirChavePixEmpresa(banco, r.PixChave.trimmed());
    // Has to stay after the company's copy of the key is written, so that copy and the settings
    // are confirmed together.
    t.Confirmar();
}

// Groups the general settings, the company data and the payment settings in one transaction.
// SalvarRecebimento opens its own TTransacao inside this one, so this depends on TTransacao
// accepting nesting. It also runs last, which puts its update of the company's Pix key after
// SalvarDadosEmpresa.
void SalvarConfiguracoesLoja(TBanco& banco, const TConfig& config, TDadosEmpresa& empresa,
                             const TRecebimento& r) {
    TTransacao t(banco);
    banco.SalvarConfig(config);
    SalvarDadosEmpresa(banco, empresa);
    SalvarRecebimento(banco, r);
    t.Confirmar();
}

QString MensagemTokenIlegivel() {
    return QStringLiteral("O token do Mercado Pago guardado não abre neste computador. Cole o token de novo "
                          "em Configurações › Recebimentos.");
}

QString ProtegerToken(const QString& token) {
    // An empty token stays empty, without the prefix; otherwise a deleted token would look like
    // stored content when loaded.
    if (token.isEmpty()) return {};
    return kPrefixoToken + QString::fromLatin1(ProtegerDadosUsuario(token.toUtf8()).toBase64());
}

// Gives clear text back unchanged and returns empty when a protected value cannot be opened. It
// does not throw for bad base64, so the caller finds the failure by comparing the result with what
// was stored.
QString DesprotegerToken(const QString& guardado) {
    if (!guardado.startsWith(kPrefixoToken)) return guardado;
    const auto base64 = QByteArray::fromBase64Encoding(guardado.mid(kPrefixoToken.size()).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    // Covers damaged base64, which the abort option reports instead of skipping the bad
    // characters, and a prefix with nothing after it.
    if (!base64 || base64.decoded.isEmpty()) return {};
    const std::optional<QByteArray> claro = DesprotegerDadosUsuario(base64.decoded);
    return claro ? QString::fromUtf8(*claro) : QString();
}

// For a mobile key, "48 99999-9999" becomes "+5548999999999", the 14 characters that
// ValidarChavePix expects.
QString ChavePixNormalizada(const TRecebimento& r) {
    return NormalizarChavePix(r.PixTipo, r.PixChave);
}

bool PixValido(const TRecebimento& r) {
    QString erro;
    return r.PixAtivo && ValidarChavePix(r.PixTipo, r.PixChave, erro);
}

// Needs the general Pix switch as well as its own, but not a valid Pix key. A token that did not
// open is loaded as empty, so it counts as inactive here.
bool MercadoPagoAtivo(const TRecebimento& r) {
    return r.PixAtivo && r.MpAtivo && !r.MpToken.trimmed().isEmpty();
}

bool PixDisponivel(const TRecebimento& r) {
    return PixValido(r) || MercadoPagoAtivo(r);
}

// The branch is not required; DescreverContaBancaria leaves its label out when it is blank.
bool TedDisponivel(const TRecebimento& r) {
    return r.TedAtivo && !r.TedBanco.trimmed().isEmpty() && !r.TedConta.trimmed().isEmpty();
}

// The cost to the shop of receiving `valor` by `forma`, matched by exact text; an unknown form
// costs 0. With a credit rate of 4.99, a sale of 200.00 costs 200 × 4.99 / 100 = 9.98.
double TaxaRecebimento(const TRecebimento& r, const QString& forma, double valor) {
    double taxa = 0;
    if (forma == QStringLiteral("Cartão de crédito"))
        taxa = valor * r.CreditoTaxa / 100;
    else if (forma == QStringLiteral("Cartão de débito"))
        taxa = valor * r.DebitoTaxa / 100;
    else if (forma == QLatin1String("Boleto"))
        taxa = r.BoletoTaxa; // valor fixo por boleto
    else if (forma == QLatin1String("PIX") && MercadoPagoAtivo(r))
        taxa = valor * r.MpTaxa / 100; // o Pix direto na conta não custa nada
    return ArredondarCentavos(taxa);
}

QString DescreverFormasAceitas(const TRecebimento& r) {
    QStringList formas;
    if (PixDisponivel(r)) formas << QStringLiteral("Pix");
    if (r.CreditoAtivo)
        formas << (r.CreditoParcelas <= 1
                       ? QStringLiteral("cartão de crédito")
                       : QStringLiteral("cartão de crédito (até %1x)").arg(r.CreditoParcelas));
    if (r.DebitoAtivo) formas << QStringLiteral("cartão de débito");
    if (TedDisponivel(r)) formas << QStringLiteral("transferência");
    if (r.BoletoAtivo) formas << QStringLiteral("boleto");
    if (r.DinheiroAtivo) formas << QStringLiteral("dinheiro");
    QString texto = JuntarTextos(formas, QStringLiteral(", "));
    // Only the first letter of the whole sentence is raised, whichever method comes first. The
    // check avoids indexing an empty text when no method is enabled.
    if (!texto.isEmpty()) texto[0] = texto[0].toUpper();
    return texto;
}

QString DescreverContaBancaria(const TRecebimento& r) {
    // Agência ou conta só de brancos não vira um "Ag." sem número.
    const QString agencia = r.TedAgencia.trimmed();
    const QString conta = r.TedConta.trimmed();
    // Branch "1234" and checking account "5678-9" give "Ag. 1234 · Conta corrente 5678-9" after
    // the bank name.
    return JuntarTextos(
        {r.TedBanco, agencia.isEmpty() ? QString() : QStringLiteral("Ag. ") + agencia,
         conta.isEmpty() ? QString()
                         : QStringLiteral("Conta ") + r.TedTipoConta.toLower() + QLatin1Char(' ') + conta},
        QStringLiteral(" \u00B7 "));
}

// Returns the amount to request and always sets `descricao` to match. With a total of 1000 and a
// 30% deposit, it asks for 300 while nothing is paid; after those 300 arrive, it asks for the
// remaining 700. The 0.005 limit, half a cent, keeps floating-point residue from counting as a
// payment.
double ValorSugeridoPix(const TDocumento& doc, const TRecebimento& r, QString& descricao) {
    const double total = TotalDocumento(doc);
    const double pago = doc.ValorPago;
    // An overpaid document gives 0, never a negative balance.
    const double saldo = ArredondarCentavos(total - pago > 0 ? total - pago : 0);
    // A entrada só é pedida enquanto nada foi recebido; depois, o saldo.
    if (r.SinalPct > 0 && r.SinalPct < 100 && pago <= 0.005 && saldo > 0) {
        descricao =
            QStringLiteral("Entrada de %1 para iniciar a produção").arg(FormatarPercentual(r.SinalPct));
        return ArredondarCentavos(total * r.SinalPct / 100);
    }
    descricao = pago > 0.005 ? QStringLiteral("Saldo a pagar") : QStringLiteral("Valor total");
    return saldo;
}

// Does not validate the key, so call PixValido first; a key that is too long makes GerarPayloadPix
// throw EPix. A `valor` of 0 yields a code without an amount, which the payer fills in. A blank
// city falls back to the company's, and if that is blank too, GerarPayloadPix writes "BRASIL".
QString PixEstaticoDocumento(TBanco& banco, const TDocumento& doc, const TRecebimento& r, double valor) {
    QString cidade = r.PixCidade;
    if (cidade.trimmed().isEmpty()) cidade = CidadeEmpresa(banco);
    const QString identificador = CodigoDocumento(doc).remove(QLatin1Char('-'));
    return GerarPayloadPix(ChavePixNormalizada(r), r.PixNome, cidade, identificador, valor);
}
