/*
 * Runs the settings page: builds its tabs, fills them from the database and writes most of them
 * back in one save. Construir has to come before Atualizar, because it creates the controls and
 * tab objects that the latter fills. A save checks the fields, gives a newly chosen logo its final
 * name, stores settings, company and payment data together, and then reloads the page. FLogo ties
 * the logo steps together: the picker sets it, the preview shows it and the save stores it. The
 * channels tab is loaded here but isn't part of that save, and the backup and update buttons act
 * at once.
 */
#include "screens/configuracoes/pag_configuracoes.h"

#include "core/catalogo.h"
#include "core/cep.h"
#include "core/empresa.h"
#include "core/formatacao.h"
#include "core/resultados.h"
#include "data/backup.h"
#include "data/banco.h"
#include "output/documento_html.h"
#include "payments/recebimento.h"
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/bloco_endereco.h"
#include "screens/configuracoes/aba_canais.h"
#include "screens/configuracoes/aba_recebimentos.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "update/versao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <filesystem>
#include <system_error>

namespace {

struct TAba {
    const char16_t* Caption;
    char16_t Glifo;
};

// Na ordem dos índices (AbrirAba); a barra mostra os canais logo depois da precificação.
const TAba kAbas[] = {{u"Precificação e documentos", 0xE8EF},
                      {u"Empresa", 0xE825},
                      {u"Recebimentos", 0xE8C7},
                      {u"Dados e backup", 0xE896},
                      {u"Canais de venda", 0xE719}};
// Position in the bar to tab index: the second button opens tab 4. Every index has to appear here,
// since AbrirAba restyles the button of each tab and would otherwise meet one that was never
// created.
const int kOrdemNaBarra[] = {0, 4, 1, 2, 3};

constexpr int kLarguraConteudo = 1020;
constexpr int kMargemFinal = 24; // painel em branco abaixo do último card
// In pixels of the image file, so it isn't scaled by the screen DPI.
constexpr int kLarguraMaximaLogo = 600;

// Lower case and without the dot, taken after the last one: "Marca.v2.PNG" gives "png". The logo
// file names are built from it, so the same type leads to the same name however the source was
// written.
QString ExtensaoLogo(const QString& arquivo) {
    return QFileInfo(arquivo).suffix().toLower();
}
QString ArquivoLogo(const QString& extensao) {
    return PastaDados() + QStringLiteral("/logo.") + extensao;
}
// O logotipo escolhido espera aqui até a página ser salva: sair sem salvar deixa o de antes intacto.
QString ArquivoLogoNovo(const QString& extensao) {
    return PastaDados() + QStringLiteral("/logo-novo.") + extensao;
}

// O mesmo arquivo no disco, com as ligações simbólicas resolvidas; o que não existe não é nenhum.
bool MesmoArquivo(const QString& a, const QString& b) {
    // canonicalFilePath gives an empty text for a missing file; without the test for it, two
    // missing files would compare as equal.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString TextoBanco() {
    return QStringLiteral("Banco de dados: ") + QDir::toNativeSeparators(Banco->Caminho()) +
           QStringLiteral("   \u00B7   PDFs: ") + QDir::toNativeSeparators(PastaDocumentos());
}

} // namespace

TPagConfiguracoes::TPagConfiguracoes(QWidget* pai) : TPagina(pai) {}

// Defined here because FEndereco owns its block through make_unique, and deleting that block needs
// the complete TBlocoEndereco type, which this file includes.
TPagConfiguracoes::~TPagConfiguracoes() = default;

void TPagConfiguracoes::Construir() {
    DefinirTitulo(QStringLiteral("Configurações"),
                  QStringLiteral("Custos padrão, documentos, empresa e formas de recebimento"));
    AdicionarAcao(QStringLiteral("Salvar alterações"), Glifo(0xE74E), TEstiloBotao::ebPrimario,
                  [this] { SalvarConfiguracoes(true); });

    QWidget* barra = CriarPainel(FCorpo, TAlinhamento::alTopo, CorFundoApp, 56);
    int x = 0;
    for (const int i : kOrdemNaBarra) {
        TBotao* b = CriarBotao(barra, QString::fromUtf16(kAbas[i].Caption), Glifo(kAbas[i].Glifo),
                               TEstiloBotao::ebFantasma, [this, i] { AbrirAba(i); });
        b->setGeometry(x, EscalaDpi(2), b->width(), EscalaDpi(40));
        // QRect::right() is one less than the real edge, hence the + 1: a button at 0 with a width
        // of 100 reports 99, and the next one starts at 100 plus the gap.
        x = b->geometry().right() + 1 + EscalaDpi(8);
        FAbas[i] = b;
    }
    ConstruirPrecificacao(CriarArea(0, 474));
    ConstruirEmpresa(CriarArea(1, 470));
    // The payments tab reaches the page only through these two functions. The first opens tab 2
    // and points at the field; the second saves the whole page without the success message and
    // tells the tab whether it may go on.
    FRecebimentos = new TAbaRecebimentos(
        CriarArea(2, 1618),
        [this](const QString& mensagem, QWidget* controle) { AvisarCampo(2, mensagem, controle); },
        [this] { return SalvarConfiguracoes(false); });
    ConstruirDados(CriarArea(3, 482));
    FCanais = new TAbaCanais(CriarArea(4, 868));
    // Has to be the last step: AbrirAba goes through every button and area, so they must all exist
    // by now.
    AbrirAba(0);
}

// Makes the scroll area of one tab and returns the panel inside it, where the cards go; FAreas
// keeps the area itself. fimDosCards is the bottom of the last card before DPI scaling and must
// follow the layout: in the data tab the last card starts at 312 and is 170 high, so 482 is passed
// and the panel gets 482 + 24 = 506.
QWidget* TPagConfiguracoes::CriarArea(int aba, int fimDosCards) {
    auto* area = new QScrollArea(FCorpo);
    area->setFrameShape(QFrame::NoFrame);
    // The panel keeps the size given below. Were it resized to the window, a small window would
    // squeeze it and there would be nothing to scroll.
    area->setWidgetResizable(false);
    QPalette paleta = area->palette();
    paleta.setColor(QPalette::Window, ParaQColor(CorFundoApp));
    area->setPalette(paleta);
    area->viewport()->setPalette(paleta);
    // In a window larger than the panel, the viewport shows around it; filling it with the page
    // colour keeps that part from standing out.
    area->viewport()->setAutoFillBackground(true);
    area->verticalScrollBar()->setTracking(true);
    area->verticalScrollBar()->setSingleStep(EscalaDpi(40));

    // Created without a parent because setWidget, further down, makes the scroll area its owner.
    QWidget* conteudo = CriarPainel(nullptr, TAlinhamento::alNenhum, CorFundoApp, 0);
    conteudo->resize(EscalaDpi(kLarguraConteudo), EscalaDpi(fimDosCards + kMargemFinal));
    // O painel em branco abaixo do último card: a margem de baixo que aparece ao rolar até o fim.
    QWidget* margem = CriarPainel(conteudo, TAlinhamento::alNenhum, CorFundoApp, 0);
    margem->setGeometry(0, EscalaDpi(fimDosCards), EscalaDpi(kLarguraConteudo), EscalaDpi(kMargemFinal));
    area->setWidget(conteudo);
    area->hide();
    Encaixar(area, TAlinhamento::alCliente);
    FAreas[aba] = area;
    return conteudo;
}

// Ignores an index out of range. The other areas are hidden before the chosen one is shown, as
// they all fill the same space. The scroll goes back to the top on every call, even for the tab
// already open, so anything that scrolls to a field must do so afterwards.
void TPagConfiguracoes::AbrirAba(int aba) {
    if (aba < 0 || aba >= kQuantidadeAbas) return;
    FAbaAtual = aba;
    for (int i = 0; i < kQuantidadeAbas; ++i) {
        FAbas[i]->DefinirEstilo(i == aba ? TEstiloBotao::ebSuave : TEstiloBotao::ebFantasma);
        if (i != aba) FAreas[i]->hide();
    }
    FAreas[aba]->show();
    FAreas[aba]->verticalScrollBar()->setValue(0);
}

void TPagConfiguracoes::ConstruirPrecificacao(QWidget* area) {
    TCard* c = CriarCardTitulo(area, 0, 0, 500, 474, QStringLiteral("Precificação"),
                               QStringLiteral("Valores padrão usados em novos cálculos e orçamentos."));
    const QString real = QStringLiteral("R$");
    const QString pct = QStringLiteral("%");
    EdKwh = CriarEdit(c, 24, 80, 216, QStringLiteral("Preço do kWh"), true, {}, real);
    EdKwh->DefinirCasas(2);
    EdMaoObra = CriarEdit(c, 258, 80, 216, QStringLiteral("Valor da sua hora de trabalho"), true,
                          QStringLiteral("/h"), real);
    EdMaoObra->DefinirCasas(2);
    EdMargem = CriarEdit(c, 24, 154, 216, QStringLiteral("Margem de lucro padrão"), true, pct);
    EdFalha = CriarEdit(c, 258, 154, 216, QStringLiteral("Perdas / falhas"), true, pct);
    // A taxa medida nos pedidos (gramas perdidos sobre impressos) no lugar da estimada; o dono grava.
    BtTaxaMedida = CriarBotao(c, QString(), QString(), TEstiloBotao::ebFantasma,
                              [this] { EdFalha->DefinirValor(FTaxaMedida); });
    EdImpostos = CriarEdit(c, 24, 228, 216, QStringLiteral("Impostos e taxas de venda"), true, pct);
    EdEmbalagem = CriarEdit(c, 258, 228, 216, QStringLiteral("Embalagem por pedido"), true, {}, real);
    EdEmbalagem->DefinirCasas(2);
    CkArredondar = CriarCheck(c, 24, 310, 450,
                              QStringLiteral("Arredondar preço sugerido para cima (múltiplos de R$ 0,50)"));
    CriarRotulo(c, 24, 344,
                QStringLiteral("Dica: impostos (Simples, marketplace) entram como divisor, garantindo a"), 9,
                CorTextoSuave, false);
    CriarRotulo(c, 24, 362, QStringLiteral("margem. Taxas de cartão e boleto ficam na aba Recebimentos."), 9,
                CorTextoSuave, false);

    // A entrada de uma bobina e o preço do kg do material: no mesmo card, para a aba caber sem rolar
    // na janela mínima.
    CbPrecoCompra = CriarCombo(c, 24, 396, 452,
                               QStringLiteral("Preço do kg do material depois de uma compra de filamento"));
    // The ids stand for PrecoMedioEstoque, 0 for false and 1 for true; CarregarConfig and
    // ConfigDosCampos rely on these two numbers.
    CbPrecoCompra->AdicionarId(QStringLiteral("O da última compra"), 0);
    CbPrecoCompra->AdicionarId(QStringLiteral("A média do que fica em estoque (pelo peso)"), 1);

    // Two cards of 500 with a gap of 20 fill the 1020 of kLarguraConteudo, so this one starts at
    // 520.
    TCard* d = CriarCardTitulo(area, 520, 0, 500, 474, QStringLiteral("Orçamentos e pedidos"),
                               QStringLiteral("Padrões aplicados em novos documentos."));
    const QString dias = QStringLiteral("dias");
    EdValidade = CriarEdit(d, 24, 80, 140, QStringLiteral("Validade do orçamento"), true, dias);
    EdValidade->DefinirCasas(0);
    EdPrazo = CriarEdit(d, 180, 80, 140, QStringLiteral("Prazo de produção"), true, dias);
    EdPrazo->DefinirCasas(0);
    CbPagamento = CriarCombo(d, 336, 80, 140, QStringLiteral("Pagamento padrão"));
    // The payment method is loaded and saved by its text, which is why each entry can have the
    // same id 0.
    for (const QString& f : FormasPagamento())
        CbPagamento->AdicionarId(f, 0);
    MmTermos = CriarMemo(d, 24, 154, 452, 126, QStringLiteral("Termos e condições (rodapé do PDF)"));
    EdPrecoMinimo = CriarEdit(d, 24, 318, 214, QStringLiteral("Preço mínimo por peça"), true, {}, real);
    EdPrecoMinimo->DefinirCasas(2);
    EdTaxaPreparacao =
        CriarEdit(d, 254, 318, 222, QStringLiteral("Taxa de preparação por documento"), true, {}, real);
    EdTaxaPreparacao->DefinirCasas(2);
}

void TPagConfiguracoes::ConstruirEmpresa(QWidget* area) {
    TCard* c = CriarCardTitulo(area, 0, 0, 1020, 470, QStringLiteral("Dados da empresa"),
                               QStringLiteral("Aparecem no cabeçalho do PDF e nas mensagens de WhatsApp."));
    EdNome = CriarEdit(c, 24, 80, 330, QStringLiteral("Nome fantasia *"));
    EdRazao = CriarEdit(c, 370, 80, 330, QStringLiteral("Razão social"));
    EdCnpj = CriarEdit(c, 24, 154, 210, QStringLiteral("CNPJ / CPF"));
    EdTelefone = CriarEdit(c, 250, 154, 210, QStringLiteral("Telefone"));
    EdWhats = CriarEdit(c, 476, 154, 224, QStringLiteral("WhatsApp"));
    EdEmail = CriarEdit(c, 24, 228, 330, QStringLiteral("E-mail"));
    EdInsta = CriarEdit(c, 370, 228, 160, QStringLiteral("Instagram"));
    EdSite = CriarEdit(c, 546, 228, 154, QStringLiteral("Site"));
    FEndereco = std::make_unique<TBlocoEndereco>(c, 24, 302, std::array<int, 6>{130, 400, 114, 210, 254, 80},
                                                 16, QStringLiteral("Rua"));

    CriarRotulo(c, 724, 80, QStringLiteral("Logotipo"), 9, CorTextoSuave, true);
    TCard* moldura = CriarCard(c, 724, 102, 272, 132);
    moldura->DefinirCorFundo(CorCabecalho);
    ImgLogo = new QLabel(moldura);
    // Leaves 12 on each side of the frame: 272 - 24 = 248 wide and 132 - 24 = 108 high.
    // AtualizarLogo takes the size of the preview from this label, so changing it here is enough.
    ImgLogo->setGeometry(EscalaDpi(12), EscalaDpi(12), EscalaDpi(248), EscalaDpi(108));
    ImgLogo->setAlignment(Qt::AlignCenter);
    LbLogo = CriarRotulo(moldura, 84, 56, QStringLiteral("Nenhum logotipo"), 9, CorTextoFraco, false);
    TBotao* selecionar = CriarBotao(c, QStringLiteral("Selecionar..."), Glifo(0xE8B7),
                                    TEstiloBotao::ebSecundario, [this] { SelecionarLogo(); });
    selecionar->setGeometry(EscalaDpi(724), EscalaDpi(246), selecionar->width(), EscalaDpi(36));
    TBotao* remover = CriarBotao(c, QStringLiteral("Remover"), QString(), TEstiloBotao::ebFantasma,
                                 [this] { RemoverLogo(); });
    remover->setGeometry(selecionar->geometry().right() + 1 + EscalaDpi(8), EscalaDpi(246), EscalaDpi(90),
                         EscalaDpi(36));
    CriarRotulo(c, 724, 310, QStringLiteral("Chave Pix, dados bancários, cartões"), 9, CorTextoSuave, false);
    CriarRotulo(c, 724, 328, QStringLiteral("e boleto: aba Recebimentos."), 9, CorTextoSuave, false);
}

void TPagConfiguracoes::ConstruirDados(QWidget* area) {
    TCard* c = CriarCardTitulo(area, 0, 0, 1020, 150, QStringLiteral("Dados e backup"), QString());
    // Starts empty; Atualizar writes the paths of the database and of the PDFs.
    LbBanco = CriarRotulo(c, 24, 46, QString(), 9, CorTextoSuave, false);
    TBotao* backup = CriarBotao(c, QStringLiteral("Fazer backup agora"), Glifo(0xE74E), TEstiloBotao::ebSuave,
                                [this] { FazerBackupAgora(); });
    backup->setGeometry(EscalaDpi(24), EscalaDpi(84), backup->width(), EscalaDpi(40));
    TBotao* pdfs = CriarBotao(c, QStringLiteral("Pasta dos PDFs"), Glifo(0xE8B7), TEstiloBotao::ebSecundario,
                              [] { AbrirNoSistema(PastaDocumentos()); });
    pdfs->setGeometry(backup->geometry().right() + 1 + EscalaDpi(10), EscalaDpi(84), EscalaDpi(170),
                      EscalaDpi(40));
    TBotao* banco = CriarBotao(c, QStringLiteral("Pasta do banco"), Glifo(0xE8B7), TEstiloBotao::ebSecundario,
                               [] { AbrirNoSistema(PastaDados()); });
    banco->setGeometry(pdfs->geometry().right() + 1 + EscalaDpi(10), EscalaDpi(84), EscalaDpi(170),
                       EscalaDpi(40));

    TCard* a = CriarCardTitulo(area, 0, 166, 1020, 130, QStringLiteral("Atualizações"), QString());
    LbVersao =
        CriarRotulo(a, 24, 46,
                    QStringLiteral("Versão instalada: ") + VersaoAtual() +
                        QStringLiteral("   \u00B7   o sistema verifica sozinho ao abrir e avisa quando "
                                       "houver novidade."),
                    9, CorTextoSuave, false);
    BtAtualizacao = CriarBotao(a, QStringLiteral("Verificar atualizações"), Glifo(0xE72C),
                               TEstiloBotao::ebSuave, [this] { VerificarAtualizacoes(); });
    BtAtualizacao->setGeometry(EscalaDpi(24), EscalaDpi(72), BtAtualizacao->width(), EscalaDpi(40));

    TCard* cep =
        CriarCardTitulo(area, 0, 312, 1020, 170, QStringLiteral("Consulta de CEP"),
                        QStringLiteral("Ao digitar um CEP, rua, bairro, cidade e UF vazios são preenchidos "
                                       "pelo serviço abaixo (precisa de internet)."));
    EdServicoCep = CriarEdit(cep, 24, 80, 640, QStringLiteral("Endereço do serviço"));
    // Shows the default address only as a hint. The field itself stays empty, and that is what
    // gets saved.
    EdServicoCep->setPlaceholderText(kServicoCepPadrao);
    CriarRotulo(
        cep, 24, 144,
        QStringLiteral("Vazio: o ViaCEP, gratuito e sem cadastro. {cep} marca o lugar dos oito algarismos."),
        9, CorTextoSuave, false);
}

// Reads everything again from the database, so edits not yet saved are lost, a newly chosen logo
// among them. SalvarConfiguracoes calls it only after the data has been stored.
void TPagConfiguracoes::Atualizar() {
    CarregarConfig();
    CarregarEmpresa();
    FRecebimentos->Carregar(CarregarRecebimento(*Banco));
    FCanais->Carregar();
    LbBanco->setText(TextoBanco());
}

void TPagConfiguracoes::CarregarConfig() {
    const TConfig c = Banco->Config();
    EdServicoCep->setText(c.ServicoCep);
    EdKwh->DefinirValor(c.CustoKwh);
    EdMaoObra->DefinirValor(c.ValorHoraMaoObra);
    EdMargem->DefinirValor(c.MargemPadrao);
    EdFalha->DefinirValor(c.TaxaFalha);
    FTaxaMedida = TaxaDeFalhaMedida(*Banco, Hoje());
    // A negative rate means there is nothing to offer. Hiding the button also keeps its click from
    // copying that negative number into the losses field.
    BtTaxaMedida->setVisible(FTaxaMedida >= 0);
    // Curto, para caber ao lado do rótulo do campo; a dica diz o que é.
    BtTaxaMedida->DefinirCaption(QStringLiteral("Medida: %1").arg(FormatarPercentual(FTaxaMedida)));
    BtTaxaMedida->AjustarLargura();
    BtTaxaMedida->setToolTip(
        QStringLiteral("Usar a taxa medida: os gramas perdidos em impressões que falharam "
                       "sobre os gramas impressos, nos últimos 12 meses"));
    // Lines the button up with the right edge of the losses field, at 258 + 216 = 474. Its width
    // depends on the caption, so the caption and AjustarLargura must come first: at 100% scale, a
    // button 110 wide starts at 364.
    BtTaxaMedida->setGeometry(EscalaDpi(258 + 216) - BtTaxaMedida->width(), EscalaDpi(150),
                              BtTaxaMedida->width(), EscalaDpi(24));
    EdImpostos->DefinirValor(c.Impostos);
    EdEmbalagem->DefinirValor(c.CustoEmbalagem);
    CkArredondar->setChecked(c.Arredondar);
    EdValidade->DefinirValor(c.ValidadeDias);
    EdPrazo->DefinirValor(c.PrazoDias);
    CbPagamento->SelecionarTexto(c.FormaPagamento);
    MmTermos->setPlainText(c.Termos);
    EdPrecoMinimo->DefinirValor(c.PrecoMinimo);
    EdTaxaPreparacao->DefinirValor(c.TaxaPreparacao);
    CbPrecoCompra->SelecionarId(c.PrecoMedioEstoque ? 1 : 0);
}

void TPagConfiguracoes::CarregarEmpresa() {
    const TDadosEmpresa e = CarregarDadosEmpresa(*Banco);
    // Pairs each field with the text it shows. The pointers lead into the local record e, which
    // lives until the end of the method.
    const std::pair<TEditModerno*, const QString*> campos[] = {
        {EdNome, &e.NomeFantasia}, {EdRazao, &e.RazaoSocial}, {EdCnpj, &e.Cnpj},
        {EdTelefone, &e.Telefone}, {EdWhats, &e.Whatsapp},    {EdEmail, &e.Email},
        {EdInsta, &e.Instagram},   {EdSite, &e.Site}};
    for (const auto& [campo, texto] : campos) {
        campo->setText(*texto);
        campo->setCursorPosition(0); // texto longo mostra o começo
    }
    FEndereco->Exibir(e.Endereco);
    // Replaces the path of a logo chosen but not saved, so the preview goes back to the stored
    // one.
    FLogo = e.Logo;
    AtualizarLogo();
}

TDadosEmpresa TPagConfiguracoes::EmpresaDosCampos() const {
    TDadosEmpresa e;
    e.NomeFantasia = EdNome->text();
    e.RazaoSocial = EdRazao->text();
    e.Cnpj = EdCnpj->text();
    e.Telefone = EdTelefone->text();
    e.Whatsapp = EdWhats->text();
    e.Email = EdEmail->text();
    e.Instagram = EdInsta->text();
    e.Site = EdSite->text();
    e.Endereco = FEndereco->Ler();
    e.Logo = FLogo;
    return e;
}

// Opens the tab, shows the message and then takes the user to the field. The tab comes first
// because a field in a hidden area fails the visibility test below, and because AbrirAba would
// undo the scrolling done at the end.
void TPagConfiguracoes::AvisarCampo(int aba, const QString& mensagem, QWidget* controle) {
    AbrirAba(aba);
    MostrarAviso(mensagem);
    // The message has been shown by now; only the focus is skipped when there is no control or it
    // can't take it. isVisibleTo looks at visibility within the page, so the answer doesn't depend
    // on the window itself being on screen.
    if (!controle || !controle->isEnabled() || !controle->isVisibleTo(this) ||
        controle->focusPolicy() == Qt::NoFocus)
        return;
    controle->setFocus(Qt::OtherFocusReason);
    // O campo pode estar abaixo do que a aba mostra; a caixa inteira (rótulo e borda) fica à vista.
    QWidget* alvo = controle;
    // The line edit sits inside a larger box. When there is one, the scroll aims at that box and
    // not at the text area alone.
    if (auto* e = qobject_cast<TEditModerno*>(controle); e && e->Caixa()) alvo = e->Caixa();
    FAreas[aba]->ensureWidgetVisible(alvo, 0, EscalaDpi(40));
}

// Stops at the first problem, so the user gets one message at a time. The payments tab comes last
// and is checked only when the fields of this page are in order.
bool TPagConfiguracoes::Validar() {
    if (const TProblemaCadastro p = ValidarDadosEmpresa(EmpresaDosCampos()); !p.Ok()) {
        // Only a problem with the CNPJ goes to that field; any other one in the company data puts
        // the focus on the name.
        AvisarCampo(1, p.Mensagem, p.Campo == QLatin1String("cnpj") ? EdCnpj : EdNome);
        return false;
    }
    // Written as a negation so that a value that isn't a number is refused too, which >= 95 would
    // let through. 94.9 passes and 95 doesn't.
    if (!(EdImpostos->Valor() < 95)) {
        AvisarCampo(0, QStringLiteral("Impostos e taxas devem ser menores que 95%."), EdImpostos);
        return false;
    }
    if (!ServicoCepValido(EdServicoCep->text())) {
        AvisarCampo(
            3,
            QStringLiteral("O serviço de CEP precisa ser um endereço http:// ou https:// com {cep} no "
                           "lugar do CEP (ou fique vazio, para o ViaCEP)."),
            EdServicoCep);
        return false;
    }
    return FRecebimentos->Validar();
}

bool TPagConfiguracoes::SalvarConfiguracoes(bool confirmar) {
    // Comes before any field is read, so that whatever it settles in the focused field is part of
    // what is checked and saved.
    ConcluirCampoComFoco(this);
    if (!Validar()) return false;
    // Starts from the stored record, and the tab then puts its fields over it; anything Preencher
    // doesn't set keeps its stored value.
    TRecebimento r = CarregarRecebimento(*Banco);
    FRecebimentos->Preencher(r);
    // The position matters on both sides. After Validar, a refused save leaves the old logo in
    // place; before EmpresaDosCampos, the record gets the final path and not the one of the
    // waiting file. If the rename fails, the exception leaves the method before anything is
    // written to the database.
    GuardarLogo();
    TDadosEmpresa empresa = EmpresaDosCampos();
    SalvarConfiguracoesLoja(*Banco, ConfigDosCampos(), empresa, r);
    // A página passa a mostrar o que ficou guardado (CNPJ com a máscara, conta do Mercado Pago).
    Atualizar();
    if (confirmar) MostrarInfo(QStringLiteral("Configurações salvas."));
    return true;
}

TConfig TPagConfiguracoes::ConfigDosCampos() const {
    // Starts from the stored settings, so those without a field on this page go back unchanged
    // instead of returning to their defaults.
    TConfig c = Banco->Config();
    c.CustoKwh = EdKwh->Valor();
    c.ValorHoraMaoObra = EdMaoObra->Valor();
    c.MargemPadrao = EdMargem->Valor();
    c.TaxaFalha = EdFalha->Valor();
    c.Impostos = EdImpostos->Valor();
    c.CustoEmbalagem = EdEmbalagem->Valor();
    // The days are kept as whole numbers while the field gives a double, so the value is rounded.
    c.ValidadeDias = ArredondarInteiro(EdValidade->Valor());
    c.PrazoDias = ArredondarInteiro(EdPrazo->Valor());
    c.FormaPagamento = CbPagamento->currentText();
    c.Termos = MmTermos->toPlainText();
    c.Arredondar = CkArredondar->isChecked();
    c.PrecoMinimo = EdPrecoMinimo->Valor();
    c.TaxaPreparacao = EdTaxaPreparacao->Valor();
    c.ServicoCep = EdServicoCep->text().trimmed();
    c.PrecoMedioEstoque = CbPrecoCompra->IdSelecionado() == 1;
    return c;
}

void TPagConfiguracoes::GuardarLogo() {
    // O logotipo escolhido só agora toma o lugar do anterior, de uma vez.
    const QString extensao = ExtensaoLogo(FLogo);
    // Acts only on a file still waiting under its temporary name. With no logo, or with one
    // already stored, there is nothing to move.
    if (!FLogo.isEmpty() && FLogo == ArquivoLogoNovo(extensao)) {
        const QString definitivo = ArquivoLogo(extensao);
        std::error_code erro;
        // Both names are in the data folder, so the rename replaces an earlier logo of the same
        // type without a moment in which neither exists. The paths go as UTF-16, which keeps
        // accents in folder names intact on Windows.
        std::filesystem::rename(std::filesystem::path(FLogo.toStdU16String()),
                                std::filesystem::path(definitivo.toStdU16String()), erro);
        if (erro)
            throw EFilavanto(QStringLiteral("Não foi possível guardar o logotipo em %1.")
                                 .arg(QDir::toNativeSeparators(definitivo)));
        FLogo = definitivo;
    }
}

// Prepares a logo without making it final: the image is written under the waiting name, FLogo
// points to it and the preview shows it. Only GuardarLogo, during a save, gives it the lasting
// name. Cancelling the file dialog changes nothing.
void TPagConfiguracoes::SelecionarLogo() {
    TEscolhaArquivo escolha;
    escolha.Titulo = QStringLiteral("Selecionar logotipo");
    escolha.Filtro = QStringLiteral("Imagens (*.png *.jpg *.jpeg *.gif *.bmp)");
    const QString origem = EscolherArquivo(escolha);
    if (origem.isEmpty()) return;
    const QString extensao = ExtensaoLogo(origem);
    // A cópia que já está na pasta de dados, escolhida de novo, não é copiada sobre si mesma (a
    // cópia começa apagando o destino, que seria a própria origem).
    for (const QString& copia : {ArquivoLogo(extensao), ArquivoLogoNovo(extensao)}) {
        if (MesmoArquivo(origem, copia)) {
            FLogo = copia;
            AtualizarLogo();
            return;
        }
    }
    // Tests the file as chosen, before decoding it, so the limit also applies to an image that
    // would be reduced afterwards.
    if (QFileInfo(origem).size() > TamanhoMaximoLogo) {
        MostrarAviso(QStringLiteral("O logotipo pode ter no máximo 2 MB. Escolha uma imagem menor."));
        return;
    }
    // Só uma imagem que abre vira logotipo: o documento não ganha uma figura quebrada.
    const QImage imagem = QImageReader(origem).read();
    if (imagem.isNull()) {
        MostrarAviso(
            QStringLiteral("Não foi possível abrir a imagem escolhida:\n%1\n\nEscolha um arquivo PNG, "
                           "JPEG, GIF ou BMP.")
                .arg(QDir::toNativeSeparators(origem)));
        return;
    }
    // Mais larga que o cabeçalho da página, a imagem só pesaria em cada PDF: vai reduzida, em PNG.
    const bool reduzir = imagem.width() > kLarguraMaximaLogo;
    // A reduced image is always written as PNG, so its name can't keep the source's extension. A
    // JPEG of 1200 x 800 becomes a PNG of 600 x 400, while one exactly 600 wide is copied as it
    // is.
    const QString destino = ArquivoLogoNovo(reduzir ? QStringLiteral("png") : extensao);
    // QFile::copy refuses to overwrite, so a waiting file left by an earlier choice would make the
    // copy fail.
    QFile::remove(destino);
    const bool gravou =
        reduzir ? imagem.scaledToWidth(kLarguraMaximaLogo, Qt::SmoothTransformation).save(destino, "PNG")
                : QFile::copy(origem, destino);
    if (!gravou) {
        MostrarAviso(QStringLiteral("Não foi possível copiar o logotipo para %1.")
                         .arg(QDir::toNativeSeparators(PastaDados())));
        return;
    }
    FLogo = destino;
    AtualizarLogo();
}

// Only empties the path. The image file stays on disk, and the company record keeps its logo until
// the page is saved.
void TPagConfiguracoes::RemoverLogo() {
    FLogo.clear();
    AtualizarLogo();
}

// Begins with the empty state, so each early return below leaves the text that says there is no
// logo. The text is hidden only once an image is in place.
void TPagConfiguracoes::AtualizarLogo() {
    ImgLogo->clear();
    LbLogo->show();
    if (FLogo.isEmpty() || !QFileInfo(FLogo).isFile()) return;
    QImageReader leitor(FLogo);
    leitor.setAutoTransform(true);
    const qreal dpr = ImgLogo->devicePixelRatioF();
    // Measured in device pixels, so the preview stays sharp on scaled screens: a label of 248 x
    // 108 at a ratio of 1.5 asks for 372 x 162. Setting the same ratio on the pixmap brings it
    // back to the size of the label.
    const QSize caixa = ImgLogo->size() * dpr;
    // Uma foto grande é decodificada já no tamanho da prévia.
    if (const QSize tamanho = leitor.size(); tamanho.isValid() && !leitor.transformation())
        leitor.setScaledSize(tamanho.scaled(caixa, Qt::KeepAspectRatio));
    const QImage imagem = leitor.read();
    if (imagem.isNull()) return; // não abre: fica o "Nenhum logotipo"
    // Still needed after the reduced decoding, which is skipped for images with a rotation or
    // mirroring, or of unknown size. The proportions are kept: 600 x 400 in a box of 248 x 108
    // becomes 162 x 108.
    QPixmap px = QPixmap::fromImage(imagem.scaled(caixa, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    px.setDevicePixelRatio(dpr);
    ImgLogo->setPixmap(px);
    LbLogo->hide();
}

void TPagConfiguracoes::FazerBackupAgora() {
    TEscolhaArquivo escolha;
    escolha.Salvar = true;
    escolha.Titulo = QStringLiteral("Fazer backup agora");
    escolha.Filtro = QStringLiteral("Backup do Filavanto (*.db)");
    escolha.Sufixo = QStringLiteral("db");
    // With the year first, the proposed names sort by date in the folder. A second backup on the
    // same day is offered the same name.
    escolha.Proposto = PastaDocumentos() + QStringLiteral("/Filavanto-backup-") +
                       Hoje().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".db");
    const QString destino = EscolherArquivo(escolha);
    if (destino.isEmpty()) return;
    // A cópia nova toma o lugar da anterior só quando está completa; na falha, a anterior fica.
    try {
        FazerBackup(*Banco, destino);
    } catch (const EFilavanto& e) {
        MostrarErro(e.Mensagem());
        return;
    }
    MostrarInfo(QStringLiteral("Backup criado em:\n") + QDir::toNativeSeparators(destino));
}

void TPagConfiguracoes::VerificarAtualizacoes() {
    // Keeps a second click from starting another check while one is running. ConcluirVerificacao
    // enables the button again.
    BtAtualizacao->setEnabled(false);
    BtAtualizacao->DefinirCaption(QStringLiteral("Verificando..."));
    // A resposta pode chegar com a página já desfeita (janela fechada): aí não faz nada.
    QPointer<TPagConfiguracoes> eu(this);
    VerificarAtualizacao([eu](TResultadoVerificacao r, const TInfoVersao& info, const QString& erro) {
        if (eu) eu->ConcluirVerificacao(r, info, erro);
    });
}

void TPagConfiguracoes::ConcluirVerificacao(TResultadoVerificacao resultado, const TInfoVersao& info,
                                            const QString& erro) {
    // The button is restored before the result is looked at, so it comes back for every outcome, a
    // failed check included.
    BtAtualizacao->DefinirCaption(QStringLiteral("Verificar atualizações"));
    BtAtualizacao->setEnabled(true);
    switch (resultado) {
    case TResultadoVerificacao::rvAtualizado:
        MostrarInfo(QStringLiteral("Você já está usando a versão mais recente (") + VersaoAtual() +
                    QStringLiteral(")."));
        break;
    case TResultadoVerificacao::rvDisponivel:
        // The handler is optional: with none set, a new version leads to no message here.
        if (OnAtualizacaoDisponivel) OnAtualizacaoDisponivel(info);
        break;
    case TResultadoVerificacao::rvFalha:
        MostrarAviso(
            QStringLiteral("Não foi possível verificar atualizações agora. Confira sua conexão com a "
                           "internet.\n\n") +
            erro);
        break;
    }
}
