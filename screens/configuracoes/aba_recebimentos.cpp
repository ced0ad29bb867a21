/*
 * Lays out the payment options as cards and moves a TRecebimento into the fields with Carregar and
 * back out with Preencher. It does no saving of its own: the owner supplies one callback that
 * shows a warning at a control and another that saves. Validar should pass before Preencher is
 * used, as it may test the Mercado Pago token over the network and so update the state that
 * Preencher reads. That state is FMpConta, FMpTokenTestado and FTokenIlegivel: the account found,
 * the token it belongs to, and whether a stored token can't be opened on this computer.
 */
#include "screens/configuracoes/aba_recebimentos.h"

#include "core/cpf_cnpj.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "payments/cobranca.h"
#include "payments/mercadopago.h"
#include "payments/pix.h"
#include "platform/sistema.h"
#include "screens/pagamentos/dlg_pix.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

const QString kPainelMercadoPago = QStringLiteral("https://www.mercadopago.com.br/developers/panel/app");
const QString kColeDeNovo = QStringLiteral("Cole o token de novo neste computador");
// A nota do modo automático leva três linhas na fonte Inter (duas na Segoe UI): cabem até o rótulo
// do token, 46 abaixo.
constexpr int kAlturaNotaAutomatico = 46;

// Used for one line of text at a time: a longer note is split by the caller into several calls, 18
// apart, such as y = 348 and y = 366.
void Nota(QWidget* pai, int x, int y, const QString& texto) {
    CriarRotulo(pai, x, y, texto, 9, CorTextoFraco, false);
}

// Every item gets id 0 because these lists are identified by their text, which is also what
// Preencher reads back.
void PreencherLista(TComboModerno* c, const QStringList& itens) {
    for (const QString& i : itens)
        c->AdicionarId(i, 0);
}

// O item com o texto guardado; um texto que a lista não tem fica no primeiro item.
void SelecionarOuPrimeiro(TComboModerno* c, const QString& texto) {
    // The search goes by text since the ids are all 0. The return on a match keeps the fallback
    // below from replacing it.
    for (int i = 0; i < c->count(); ++i) {
        if (TComboModerno::MesmoTextoAscii(c->itemText(i), texto)) {
            c->setCurrentIndex(i);
            return;
        }
    }
    c->setCurrentIndex(0);
}

// Radio buttons with the same parent exclude each other in Qt, so the manual and automatic options
// need no button group as long as both sit on the same card.
QRadioButton* CriarRadio(QWidget* pai, int x, int y, const QString& texto) {
    auto* r = new QRadioButton(texto, pai);
    AplicarFonte(r, 10, CorTexto, true);
    r->setGeometry(EscalaDpi(x), EscalaDpi(y), EscalaDpi(470), EscalaDpi(24));
    return r;
}

// The frame around the field is a separate widget and may be absent. Both are switched together,
// so the frame doesn't look active around a disabled field.
void Habilitar(TEditModerno* e, bool sim) {
    e->setEnabled(sim);
    if (e->Caixa()) e->Caixa()->setEnabled(sim);
}

} // namespace

// Both callbacks are kept for the life of the tab and called later from its buttons and checks, so
// whatever they capture must live as long. The cards have fixed positions with gaps of 20: the
// Mercado Pago card starts at 412 with height 540 and ends at 952, and the next row starts at 972.
// A change of height means moving the cards below it.
TAbaRecebimentos::TAbaRecebimentos(QWidget* area, std::function<void(const QString&, QWidget*)> avisar,
                                   std::function<bool()> salvar)
    : QObject(area), FAvisar(std::move(avisar)), FSalvar(std::move(salvar)) {
    ConstruirPix(area);
    ConstruirTransferencia(area);
    ConstruirMercadoPago(area);
    ConstruirCartoes(area);
    ConstruirBoleto(area);
    ConstruirCondicoes(area);
}

void TAbaRecebimentos::ConstruirPix(QWidget* area) {
    TCard* c = CriarCardTitulo(
        area, 0, 0, 500, 392, QStringLiteral("Pix"),
        QStringLiteral("Gera QR Code e \"copia e cola\" com o valor em cada orçamento/pedido."));
    CkPix = CriarCheck(c, 24, 76, 450, QStringLiteral("Aceitar pagamentos via Pix"));
    CbPixTipo = CriarCombo(c, 24, 106, 160, QStringLiteral("Tipo de chave"));
    // The text chosen here is what ValidarChavePix receives as the key type, so the list and the
    // validation must use the same words.
    PreencherLista(CbPixTipo, TiposChavePix());
    EdPixChave = CriarEdit(c, 200, 106, 276, QStringLiteral("Chave Pix"));
    EdPixNome = CriarEdit(c, 24, 180, 276, QStringLiteral("Nome do recebedor (como no banco)"));
    EdPixCidade = CriarEdit(c, 316, 180, 160, QStringLiteral("Cidade do recebedor"));
    CkPixQR = CriarCheck(c, 24, 262, 450, QStringLiteral("Mostrar QR Code com o valor no PDF"));
    // The caption mentions saving because TestarQRCode saves the settings before it opens the Pix
    // window.
    BtTestarQR = CriarBotao(c, QStringLiteral("Salvar e testar QR Code"), Glifo(0xED14),
                            TEstiloBotao::ebSuave, [this] { TestarQRCode(); });
    BtTestarQR->setGeometry(EscalaDpi(24), EscalaDpi(296), BtTestarQR->width(), EscalaDpi(38));
    Nota(c, 24, 348, QStringLiteral("Dica: pague um Pix de teste de R$ 1,00 pelo app do banco para"));
    Nota(c, 24, 366, QStringLiteral("conferir o nome do recebedor antes de enviar aos clientes."));
}

void TAbaRecebimentos::ConstruirTransferencia(QWidget* area) {
    TCard* c = CriarCardTitulo(area, 520, 0, 500, 392, QStringLiteral("Transferência bancária"),
                               QStringLiteral("Dados impressos no PDF e enviados no WhatsApp."));
    CkTed = CriarCheck(c, 24, 76, 450, QStringLiteral("Aceitar transferência (TED)"));
    EdTedBanco = CriarEdit(c, 24, 106, 300, QStringLiteral("Banco (ex.: 260 - Nu Pagamentos)"));
    CbTedTipo = CriarCombo(c, 340, 106, 136, QStringLiteral("Tipo de conta"));
    PreencherLista(CbTedTipo, TiposConta());
    // Branch and account are plain text fields, not numeric ones, so leading zeros and a hyphen
    // before the check digit are kept.
    EdTedAgencia = CriarEdit(c, 24, 180, 140, QStringLiteral("Agência"));
    EdTedConta = CriarEdit(c, 180, 180, 296, QStringLiteral("Conta com dígito"));
    EdTedTitular = CriarEdit(c, 24, 254, 276, QStringLiteral("Titular da conta"));
    EdTedDoc = CriarEdit(c, 316, 254, 160, QStringLiteral("CPF / CNPJ do titular"));
    Nota(c, 24, 340, QStringLiteral("Quando a forma de pagamento for \"Transferência\", o documento"));
    Nota(c, 24, 358, QStringLiteral("mostra estes dados (e a chave Pix como alternativa)."));
}

void TAbaRecebimentos::ConstruirMercadoPago(QWidget* area) {
    TCard* c =
        CriarCardTitulo(area, 0, 412, 1020, 540, QStringLiteral("Confirmação dos pagamentos Pix"),
                        QStringLiteral("Escolha quem confere se o cliente pagou: você, no app do banco, ou "
                                       "o Filavanto, sozinho, pelo Mercado Pago."));
    RbPixManual = CriarRadio(c, 24, 80, QStringLiteral("Manual: eu confiro no meu banco (grátis)"));
    CriarNota(
        c, 46, 106, 440, 36,
        QStringLiteral("O QR Code usa a sua chave Pix. Quando o dinheiro cair, abra o pedido e lance o valor "
                       "recebido. Ideal para quem vende pouco."),
        CorTextoSuave);
    RbPixAuto = CriarRadio(c, 24, 150, QStringLiteral("Automático: Mercado Pago (baixa sozinha)"));
    CriarNota(c, 46, 176, 440, kAlturaNotaAutomatico,
              QStringLiteral(
                  "O QR Code é gerado na sua conta Mercado Pago e o pedido é marcado como pago assim que o "
                  "cliente paga. O Mercado Pago cobra uma taxa por Pix recebido."),
              CorTextoSuave);
    // Uses clicked and not toggled: clicked comes from the user and not from setChecked, so
    // Carregar can set the radios without ticking Pix or moving the focus.
    connect(RbPixManual, &QRadioButton::clicked, this, &TAbaRecebimentos::EscolherConfirmacao);
    connect(RbPixAuto, &QRadioButton::clicked, this, &TAbaRecebimentos::EscolherConfirmacao);

    // The handler below listens to textEdited, which setText doesn't emit: loading the settings
    // leaves FTokenIlegivel alone, and only an edit by the user clears it.
    EdMpToken = CriarEdit(c, 46, 222, 430, QStringLiteral("Access Token de produção (começa com APP_USR-)"));
    // O token nunca aparece: pontos no lugar das letras (o estilo do programa escolhe o ponto), sem
    // copiar nem arrastar.
    EdMpToken->setEchoMode(QLineEdit::Password);
    // Mexer no campo de um token guardado que não abre aqui é trocá-lo (ou apagá-lo, deixando vazio).
    connect(EdMpToken, &QLineEdit::textEdited, this, [this] { FTokenIlegivel = false; });
    EdMpTaxa = CriarEdit(c, 46, 296, 120, QStringLiteral("Taxa por Pix"), true, QStringLiteral("%"));
    // Passes true to get a message on success; Validar runs the same test with false.
    BtMpTestar = CriarBotao(c, QStringLiteral("Testar conexão"), Glifo(0xE73E), TEstiloBotao::ebSuave,
                            [this] { TestarConexao(true); });
    BtMpTestar->setGeometry(EscalaDpi(182), EscalaDpi(318), BtMpTestar->width(), EscalaDpi(38));
    LbMpConta = CriarRotulo(c, 46, 368, QString(), 9, CorSucesso, true);
    // The size is fixed because MostrarContaMP shortens the text to the label's current width.
    // With automatic size, that width would follow the text instead of limiting it.
    LbMpConta->DefinirAutoTamanho(false);
    LbMpConta->resize(EscalaDpi(440), EscalaDpi(20));
    // Com as credenciais de teste, o Pix vai no nome do pagador que o Mercado Pago aprova sozinho: dá
    // para passar pelo caminho inteiro sem dinheiro de verdade.
    CkMpTeste =
        CriarCheck(c, 46, 396, 440, QStringLiteral("Modo de teste do Mercado Pago (credenciais de teste)"));
    // Here toggled is wanted, so the e-mail field follows the box also when Carregar changes it.
    // Running the update more than once does no harm, as it only sets states.
    connect(CkMpTeste, &QAbstractButton::toggled, this, [this] { AtualizarCamposMP(); });
    EdMpTesteEmail = CriarEdit(
        c, 46, 428, 430, QStringLiteral("E-mail do usuário de teste (o Pix de teste é aprovado sozinho)"));

    TCard* ajuda = CriarCard(c, 520, 76, 476, 350);
    ajuda->DefinirCorFundo(CorCabecalho);
    CriarRotulo(ajuda, 20, 16, QStringLiteral("Como conectar o Mercado Pago (uns 5 minutos)"), 10, CorTexto,
                true);
    const QString passos[] = {
        QStringLiteral(
            "1.  Clique em \"Abrir painel do Mercado Pago\" (abaixo), entre com sua conta e clique em "
            "\"Criar aplicação\" › \"Criar no painel de integração\" (não precisa usar a IA)."),
        QStringLiteral(
            "2.  Escolha \"Checkout Transparente\". Em \"Outros dados\", deixe o tipo \"API de Orders\", "
            "dê o nome Filavanto, aceite os termos e clique em \"Criar aplicação\"."),
        QStringLiteral(
            "3.  Na aplicação, abra \"Credenciais\", mude para \"Produção\" e, se pedir, clique em "
            "\"Ativar ambiente de produção\" (informe o ramo e um site ou Instagram)."),
        QStringLiteral(
            "4.  Ainda em \"Produção\" (o de Teste não recebe Pix de verdade), copie o \"Access Token\", "
            "cole ao lado, clique em \"Testar conexão\" e salve."),
        QStringLiteral(
            "5.  A conta precisa ter chave Pix cadastrada (app Mercado Pago › Pix › Minhas chaves)."),
    };
    // Tops and heights go in step with the texts above, and the loop counts five of each. Every
    // top is the previous top plus its height plus 4: 44 + 52 + 4 = 100, and 212 + 36 + 4 = 252.
    // The last note ends at 288, just above the button at 296. A longer text needs a new height
    // and a shift of everything after it.
    const int topos[] = {44, 100, 156, 212, 252};
    const int alturas[] = {52, 52, 52, 36, 36};
    for (int i = 0; i < 5; ++i)
        CriarNota(ajuda, 20, topos[i], 436, alturas[i], passos[i], CorTextoSuave);
    TBotao* painel = CriarBotao(ajuda, QStringLiteral("Abrir painel do Mercado Pago"), Glifo(0xE724),
                                TEstiloBotao::ebSecundario, [] { AbrirNoSistema(kPainelMercadoPago); });
    painel->setGeometry(EscalaDpi(20), EscalaDpi(296), painel->width(), EscalaDpi(38));
    CriarNota(c, 24, 512, 970, 18,
              QStringLiteral(
                  "O dinheiro cai na sua conta Mercado Pago. O Filavanto só consulta se o Pix foi pago; o "
                  "token fica guardado protegido neste computador."),
              CorTextoFraco);
}

void TAbaRecebimentos::ConstruirCartoes(QWidget* area) {
    TCard* c =
        CriarCardTitulo(area, 0, 972, 500, 470, QStringLiteral("Cartões"),
                        QStringLiteral("A taxa da maquininha é descontada do lucro estimado do pedido."));
    const QString pct = QStringLiteral("%");
    const QString vezes = QStringLiteral("x");
    CkCredito = CriarCheck(c, 24, 76, 450, QStringLiteral("Aceitar cartão de crédito"));
    EdCredTaxa = CriarEdit(c, 24, 106, 140, QStringLiteral("Taxa do crédito"), true, pct);
    EdCredParcelas = CriarEdit(c, 180, 106, 140, QStringLiteral("Parcelar em até"), true, vezes);
    // Installments are whole numbers, hence no decimals. Preencher still rounds the value and
    // enforces the limits.
    EdCredParcelas->DefinirCasas(0);
    EdCredSemJuros = CriarEdit(c, 336, 106, 140, QStringLiteral("Sem juros até"), true, vezes);
    EdCredSemJuros->DefinirCasas(0);
    EdCredLink =
        CriarEdit(c, 24, 180, 452,
                  QStringLiteral("Link de pagamento (opcional: Mercado Pago, InfinitePay, PagBank...)"));
    CkDebito = CriarCheck(c, 24, 268, 450, QStringLiteral("Aceitar cartão de débito"));
    EdDebTaxa = CriarEdit(c, 24, 298, 140, QStringLiteral("Taxa do débito"), true, pct);
    Nota(c, 24, 390, QStringLiteral("O link de pagamento aparece no PDF e no WhatsApp quando a"));
    Nota(c, 24, 408, QStringLiteral("forma escolhida for \"Cartão de crédito\"."));
}

void TAbaRecebimentos::ConstruirBoleto(QWidget* area) {
    TCard* c =
        CriarCardTitulo(area, 520, 972, 500, 470, QStringLiteral("Boleto"),
                        QStringLiteral("Emitido pelo seu banco ou intermediador e enviado ao cliente."));
    const QString pct = QStringLiteral("%");
    CkBoleto = CriarCheck(c, 24, 76, 450, QStringLiteral("Aceitar boleto"));
    CbBolProvedor = CriarCombo(c, 24, 106, 276, QStringLiteral("Emitido por"));
    PreencherLista(CbBolProvedor, ProvedoresBoleto());
    // This cost is an amount in R$ for each boleto, unlike the card fees, which are percentages.
    EdBolTaxa =
        CriarEdit(c, 316, 106, 160, QStringLiteral("Custo por boleto"), true, {}, QStringLiteral("R$"));
    EdBolTaxa->DefinirCasas(2);
    // The due date is kept as a number of days, and Preencher raises anything below 1 to 1.
    EdBolVenc = CriarEdit(c, 24, 180, 140, QStringLiteral("Vencimento"), true, QStringLiteral("dias"));
    EdBolVenc->DefinirCasas(0);
    EdBolMulta = CriarEdit(c, 180, 180, 140, QStringLiteral("Multa por atraso"), true, pct);
    EdBolJuros = CriarEdit(c, 336, 180, 140, QStringLiteral("Juros ao mês"), true, pct);
    EdBolLink = CriarEdit(c, 24, 254, 452, QStringLiteral("Link do boleto / pagamento (opcional)"));
    MmBolInstrucoes = CriarMemo(c, 24, 328, 452, 70, QStringLiteral("Instruções no documento"));
    // Abaixo da caixa das instruções, que vai até 420 (as notas em 414 a tocariam).
    Nota(c, 24, 428, QStringLiteral("Boletos precisam ser registrados no banco. Para emissão automática"));
    Nota(c, 24, 446, QStringLiteral("é preciso contrato e chave de API do intermediador."));
}

void TAbaRecebimentos::ConstruirCondicoes(QWidget* area) {
    TCard* c =
        CriarCardTitulo(area, 0, 1462, 1020, 156, QStringLiteral("Condições de pagamento"),
                        QStringLiteral("Com entrada definida, o PDF, o WhatsApp e o Pix cobram primeiro a "
                                       "entrada; o restante fica para a entrega."));
    // A percentage of the total: 0 means no down payment, and Validar refuses 100 or more.
    EdSinal = CriarEdit(c, 24, 76, 200, QStringLiteral("Entrada para iniciar a produção"), true,
                        QStringLiteral("%"));
    CkDinheiro = CriarCheck(c, 260, 104, 300, QStringLiteral("Aceitar dinheiro na entrega/retirada"));
}

// Overwrites every field and the token state from r, so edits not yet saved are lost.
void TAbaRecebimentos::Carregar(const TRecebimento& r) {
    CkPix->setChecked(r.PixAtivo);
    CbPixTipo->SelecionarTexto(r.PixTipo);
    EdPixChave->setText(r.PixChave);
    EdPixNome->setText(r.PixNome);
    EdPixCidade->setText(r.PixCidade);
    CkPixQR->setChecked(r.PixQRCode);
    CkTed->setChecked(r.TedAtivo);
    EdTedBanco->setText(r.TedBanco);
    CbTedTipo->SelecionarTexto(r.TedTipoConta);
    EdTedAgencia->setText(r.TedAgencia);
    EdTedConta->setText(r.TedConta);
    EdTedTitular->setText(r.TedTitular);
    EdTedDoc->setText(r.TedDocumento);
    CkCredito->setChecked(r.CreditoAtivo);
    EdCredTaxa->DefinirValor(r.CreditoTaxa);
    EdCredParcelas->DefinirValor(r.CreditoParcelas);
    EdCredSemJuros->DefinirValor(r.CreditoSemJuros);
    EdCredLink->setText(r.CreditoLink);
    CkDebito->setChecked(r.DebitoAtivo);
    EdDebTaxa->DefinirValor(r.DebitoTaxa);
    CkBoleto->setChecked(r.BoletoAtivo);
    // Uses the local helper so that a stored provider missing from the list shows as the first
    // item.
    SelecionarOuPrimeiro(CbBolProvedor, r.BoletoProvedor);
    EdBolTaxa->DefinirValor(r.BoletoTaxa);
    EdBolVenc->DefinirValor(r.BoletoVencimento);
    EdBolMulta->DefinirValor(r.BoletoMulta);
    EdBolJuros->DefinirValor(r.BoletoJuros);
    EdBolLink->setText(r.BoletoLink);
    MmBolInstrucoes->setPlainText(r.BoletoInstrucoes);
    EdSinal->DefinirValor(r.SinalPct);
    CkDinheiro->setChecked(r.DinheiroAtivo);

    // Both lines are needed. Qt does not let the checked button of an exclusive pair be unchecked
    // directly, so going from automatic to manual happens at the second line, when checking the
    // manual one releases the other.
    RbPixAuto->setChecked(r.MpAtivo);
    RbPixManual->setChecked(!r.MpAtivo);
    EdMpToken->setText(r.MpToken);
    EdMpTaxa->DefinirValor(r.MpTaxa);
    CkMpTeste->setChecked(r.MpTeste);
    EdMpTesteEmail->setText(r.MpTesteEmail);
    // Uma conta guardada vale como token já testado.
    FMpConta = r.MpConta;
    // Without an account the tested token stays empty, so a token that was stored but never
    // confirmed goes through the connection test when Validar runs in automatic mode.
    FMpTokenTestado = r.MpConta.isEmpty() ? QString() : r.MpToken;
    FTokenIlegivel = r.MpTokenIlegivel;
    // The request to paste the token takes the place of the account name on screen, but FMpConta
    // still holds the stored account for Preencher.
    if (FTokenIlegivel)
        MostrarContaMP(kColeDeNovo, false);
    else
        MostrarContaMP(r.MpConta, true);
    // Called by hand because setChecked on the radios doesn't emit clicked, and the test box emits
    // toggled only when its state changes.
    AtualizarCamposMP();
}

// Always returns false, so a check can warn and fail in a single return statement.
bool TAbaRecebimentos::Avisar(const QString& mensagem, QWidget* controle) {
    FAvisar(mensagem, controle);
    return false;
}

// Stops at the first problem and points to its field. The checks of Pix, down payment and document
// come before the connection test, so a form they refuse costs no network call.
bool TAbaRecebimentos::Validar() {
    const QString chave = EdPixChave->text().trimmed();
    // Key and recipient name are checked only when Pix is on and a key was typed; with the key
    // left empty, both checks are skipped.
    const bool pixComChave = CkPix->isChecked() && !chave.isEmpty();
    QString erro;
    if (pixComChave && !ValidarChavePix(CbPixTipo->currentText(), chave, erro))
        return Avisar(QStringLiteral("Chave Pix inválida: ") + erro, EdPixChave);
    if (pixComChave && EdPixNome->text().trimmed().isEmpty())
        return Avisar(QStringLiteral("Informe o nome do recebedor do Pix (como aparece no banco)."),
                      EdPixNome);
    const double sinal = EdSinal->Valor();
    // Written as a negated range so that NaN is refused too, since every comparison with it is
    // false. 0 passes and 100 doesn't.
    if (!(sinal >= 0 && sinal < 100))
        return Avisar(QStringLiteral("A entrada deve ser um percentual entre 0 e 99%."), EdSinal);
    // Runs even with bank transfer switched off, because Preencher stores the document in either
    // case.
    if (!ValidarCpfCnpj(EdTedDoc->text(), erro)) return Avisar(erro, EdTedDoc);
    // Manual confirmation ends here: the fee, the token and the test e-mail matter only to the
    // automatic mode.
    if (!RbPixAuto->isChecked()) return true;
    const double taxa = EdMpTaxa->Valor();
    // The same negated form as for the down payment: 0 is accepted, while 50, negative values and
    // NaN are refused.
    if (!(taxa >= 0 && taxa < 50))
        return Avisar(QStringLiteral("Informe a taxa do Mercado Pago por Pix (ex.: 0,99%)."), EdMpTaxa);
    // Token vazio também é testado (e recusado), a não ser o guardado que só não abre aqui: a baixa
    // automática não fica ligada sem token nenhum.
    const QString token = EdMpToken->text().trimmed();
    // A stored token that can't be opened is let through only while the field is empty and
    // untouched, since the first edit clears FTokenIlegivel.
    const bool guardado = token.isEmpty() && FTokenIlegivel;
    // A token equal to the last one tested skips the network. The separate test for empty is
    // needed because FMpTokenTestado may be empty as well: the two would be equal and automatic
    // mode would pass with no token. TestarConexao shows its own warning, so false is enough here.
    if (!guardado && (token.isEmpty() || token != FMpTokenTestado) && !TestarConexao(false)) return false;
    if (CkMpTeste->isChecked() && !EmailValido(EdMpTesteEmail->text().trimmed()))
        return Avisar(
            QStringLiteral("Informe o e-mail do usuário de teste do Mercado Pago (o pagador do Pix de "
                           "teste), ou desligue o modo de teste."),
            EdMpTesteEmail);
    return true;
}

// Copies the fields without judging them, apart from the limits applied below. Options that are
// switched off are copied too, so their details survive until they are switched on again.
void TAbaRecebimentos::Preencher(TRecebimento& r) const {
    r.PixAtivo = CkPix->isChecked();
    r.PixTipo = CbPixTipo->currentText();
    r.PixChave = EdPixChave->text();
    r.PixNome = EdPixNome->text();
    r.PixCidade = EdPixCidade->text();
    r.PixQRCode = CkPixQR->isChecked();
    r.TedAtivo = CkTed->isChecked();
    r.TedBanco = EdTedBanco->text();
    r.TedTipoConta = CbTedTipo->currentText();
    r.TedAgencia = EdTedAgencia->text();
    r.TedConta = EdTedConta->text();
    r.TedTitular = EdTedTitular->text();
    // The document is stored in its formatted form, whichever way it was typed.
    r.TedDocumento = FormatarCpfCnpj(EdTedDoc->text());
    r.CreditoAtivo = CkCredito->isChecked();
    r.CreditoTaxa = EdCredTaxa->Valor();
    // Must be set before the next line, which uses it as the upper limit.
    r.CreditoParcelas = std::max(1, ArredondarInteiro(EdCredParcelas->Valor()));
    // Keeps the interest-free installments between 1 and the total. With a total of 6, typing 10
    // gives min(10, 6) = 6, and typing 0 gives max(1, 0) = 1.
    r.CreditoSemJuros = std::max(1, std::min(ArredondarInteiro(EdCredSemJuros->Valor()), r.CreditoParcelas));
    r.CreditoLink = EdCredLink->text();
    r.DebitoAtivo = CkDebito->isChecked();
    r.DebitoTaxa = EdDebTaxa->Valor();
    r.DinheiroAtivo = CkDinheiro->isChecked();
    r.BoletoAtivo = CkBoleto->isChecked();
    r.BoletoProvedor = CbBolProvedor->currentText();
    r.BoletoTaxa = EdBolTaxa->Valor();
    // At least one day: an empty or zero term becomes 1.
    r.BoletoVencimento = std::max(1, ArredondarInteiro(EdBolVenc->Valor()));
    r.BoletoMulta = EdBolMulta->Valor();
    r.BoletoJuros = EdBolJuros->Valor();
    r.BoletoInstrucoes = MmBolInstrucoes->toPlainText();
    r.BoletoLink = EdBolLink->text();
    r.SinalPct = EdSinal->Valor();

    r.MpAtivo = RbPixAuto->isChecked();
    r.MpTaxa = EdMpTaxa->Valor();
    // Trimmed in the same way as in Validar and TestarConexao; otherwise a stray space would make
    // a tested token look different and drop its account.
    r.MpToken = EdMpToken->text().trimmed();
    r.MpTeste = CkMpTeste->isChecked();
    r.MpTesteEmail = EdMpTesteEmail->text().trimmed();
    // Token guardado que não abre aqui e campo intocado: o guardado fica, com a sua conta.
    r.MpTokenIlegivel = r.MpToken.isEmpty() && FTokenIlegivel;
    // For a readable token, the account goes along only if that exact token was tested. If token A
    // was tested and then replaced by B in manual mode, which runs no test, the account is stored
    // empty and B counts as untested at the next load.
    if (r.MpTokenIlegivel)
        r.MpConta = FMpConta;
    else
        r.MpConta = !r.MpToken.isEmpty() && r.MpToken == FMpTokenTestado ? FMpConta : QString();
}

// Tests the token in the field, not the stored one, and returns true only after Mercado Pago
// accepts it. It blocks until the call ends.
bool TAbaRecebimentos::TestarConexao(bool mostrarSucesso) {
    const QString token = EdMpToken->text().trimmed();
    if (token.isEmpty())
        return Avisar(QStringLiteral("Cole o Access Token do Mercado Pago, ou escolha a confirmação manual."),
                      EdMpToken);
    QString conta;
    try {
        // Local to the try block, so it is gone before any message opens, on success as well as on
        // failure.
        TCursorOcupado cursor;
        // The result goes to a local variable first, so a failure leaves the last good account and
        // token as they were.
        conta = TestarConexaoMP(token);
    } catch (...) {
        // A última conta testada continua valendo; o token que falhou não vira "testado".
        MostrarContaMP(QStringLiteral("Não conectado"), false);
        // MensagemDaExcecao takes no argument and reads the exception being handled, so it must be
        // called inside the catch.
        return Avisar(QStringLiteral("Não foi possível conectar ao Mercado Pago:\n\n") + MensagemDaExcecao(),
                      EdMpToken);
    }
    // Account and token change together: Preencher stores this account only next to this token, so
    // updating just one would pair an account with the wrong token.
    FMpConta = conta;
    FMpTokenTestado = token;
    MostrarContaMP(FMpConta, true);
    // Silent when called from Validar, where a message would interrupt the save in progress.
    if (mostrarSucesso)
        MostrarInfo(
            QStringLiteral("Conexão com o Mercado Pago funcionando.\nConta: ") + FMpConta +
            QStringLiteral("\n\nClique em \"Salvar alterações\" para começar a usar a baixa automática."));
    return true;
}

void TAbaRecebimentos::MostrarContaMP(const QString& texto, bool conectado) {
    // An empty text gives an empty line, without the tick, for when there is no account to show.
    // Otherwise conectado chooses between the account with a tick and the text as given.
    const QString linha = texto.isEmpty() ? QString()
                          : conectado     ? QStringLiteral("\u2713 Conectado à conta ") + texto
                                          : texto;
    QPalette p = LbMpConta->palette();
    p.setColor(QPalette::WindowText, ParaQColor(conectado ? CorSucesso : CorPerigo));
    LbMpConta->setPalette(p);
    // The tooltip keeps the whole line, since the label may show it cut.
    LbMpConta->setToolTip(linha);
    // Measured with the label's own font and its fixed width, so a long account name ends in an
    // ellipsis.
    LbMpConta->setText(LbMpConta->fontMetrics().elidedText(linha, Qt::ElideRight, LbMpConta->width()));
}

// Works out every state from the radio and the test box alone, so it can be called at any moment
// and any number of times. Disabled fields keep their contents, and Preencher still stores them.
void TAbaRecebimentos::AtualizarCamposMP() {
    const bool automatico = RbPixAuto->isChecked();
    Habilitar(EdMpToken, automatico);
    Habilitar(EdMpTaxa, automatico);
    BtMpTestar->setEnabled(automatico);
    LbMpConta->setVisible(automatico);
    CkMpTeste->setEnabled(automatico);
    // The test e-mail needs both conditions: automatic confirmation and test mode.
    Habilitar(EdMpTesteEmail, automatico && CkMpTeste->isChecked());
}

void TAbaRecebimentos::EscolherConfirmacao() {
    // A confirmação automática é de Pix: sem Pix aceito, não teria o que confirmar.
    if (RbPixAuto->isChecked() && !CkPix->isChecked()) CkPix->setChecked(true);
    // Comes before the focus change because a disabled field can't take the focus.
    AtualizarCamposMP();
    // Moves to the token only when there is something to fill in and the field is on screen.
    if (RbPixAuto->isChecked() && EdMpToken->text().trimmed().isEmpty() && EdMpToken->isVisible())
        EdMpToken->setFocus(Qt::OtherFocusReason);
}

void TAbaRecebimentos::TestarQRCode() {
    // The test needs Pix to be accepted. The result of Avisar is ignored here, as there is no
    // caller to tell.
    if (!CkPix->isChecked()) {
        Avisar(QStringLiteral("Marque \"Aceitar pagamentos via Pix\" para testar."), CkPix);
        return;
    }
    // The Pix window receives only a document and an amount, not the fields of this tab, so the
    // key must be saved first for the test to use it. A save that is refused ends the test.
    if (!FSalvar()) return;
    // Um orçamento em branco (sem número): o Pix estático da chave da loja, de R$ 1,00.
    TDocumento teste;
    teste.Tipo = TipoOrcamento;
    TDlgPix::Executar(teste, 1);
}
