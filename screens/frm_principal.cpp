/*
 * Builds the main window: a side menu made from one table, a content area showing one page at a
 * time, and two background timers. Navigation runs through AbrirPagina, which shows the page,
 * makes it read its data, refreshes the menu counters and lifts the notices back on top.
 * MostrarPagina alone reads no counters and is what the constructor uses before the database is
 * there. The keys in kMenu tie everything together: they index FMenus and FPaginas, and FAtual
 * holds the one on screen. Startup must build the menu first, then show a page, then call Abrir
 * with the loaded data.
 */
#include "screens/frm_principal.h"

#include "core/cobrar.h"
#include "core/documento.h"
#include "core/empresa.h"
#include "core/formatacao.h"
#include "core/painel.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "payments/cobranca.h"
#include "payments/recebimento.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/avisos/aviso_atualizacao.h"
#include "screens/avisos/aviso_pagamento.h"
#include "screens/cadastros/pag_cadastros.h"
#include "screens/configuracoes/pag_configuracoes.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/pag_documentos.h"
#include "screens/pag_dashboard.h"
#include "screens/pagamentos/pag_cobrar.h"
#include "screens/pagamentos/pag_mei.h"
#include "screens/precificacao/pag_calculadora.h"
#include "screens/producao/pag_producao.h"
#include "ui/desenho.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/icone_programa.h"
#include "ui/icones.h"
#include "ui/item_menu.h"
#include "ui/pagina.h"
#include "ui/rotulo.h"
#include "ui/tema.h"
#include "update/atualizacao.h"
#include "update/versao.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct TEntradaMenu {
    const char16_t* Secao; // vazio: mesma seção da anterior
    const char* Chave;
    const char16_t* Caption;
    char16_t Glifo;
};

// The order here is the order on screen, and a section name opens a new group. The keys are
// shared: CriarPagina chooses the page class by them, and ExibirContadores looks up "pedidos",
// "orcamentos" and "cobrar" without a null check, so those three must stay in the table.
const TEntradaMenu kMenu[] = {
    {u"PRINCIPAL", "dashboard", u"Painel", 0xE80F},   {nullptr, "calculadora", u"Calculadora", 0xE8EF},
    {u"VENDAS", "orcamentos", u"Orçamentos", 0xE8A5}, {nullptr, "pedidos", u"Pedidos", 0xE7BF},
    {nullptr, "cobrar", u"A receber", 0xEA8F},        {nullptr, "mei", u"MEI", 0xE9D2},
    {nullptr, "clientes", u"Clientes", 0xE716},       {u"PRODUÇÃO", "producao", u"Produção", 0xE90F},
    {nullptr, "produtos", u"Produtos", 0xE7B8},       {nullptr, "materiais", u"Materiais", 0xE790},
    {nullptr, "impressoras", u"Impressoras", 0xE749}, {u"SISTEMA", "configuracoes", u"Configurações", 0xE713},
};

const QString kPainel = QStringLiteral("dashboard");

// Logo no topo do menu lateral; no menu estreito, só o cubo.
class TLogoMenu : public QWidget {
public:
    using QWidget::QWidget;
    // A plain field that repaints nothing by itself: whoever changes it has to call update(), as
    // AjustarMenu does.
    bool Compacto = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ParaQColor(CorMenu));
        // In the narrow menu the cube is centred: at 96 DPI, (72 - 38) / 2 puts it 17 pixels from
        // the left. In the wide one it starts at 24 and the texts follow from 74.
        const int lado = EscalaDpi(38);
        DesenharLogo(p, Compacto ? (width() - lado) / 2 : EscalaDpi(24), EscalaDpi(26), lado);
        if (Compacto) return;
        AplicarFonte(p, 15, CorBranco, true);
        DesenharTexto(p, Ret(EscalaDpi(74), EscalaDpi(22), width(), EscalaDpi(48)),
                      QStringLiteral("Filavanto"), dtLinhaUnica | dtCentroV | dtReticencias);
        AplicarFonte(p, 8, CorMenuTexto, false);
        DesenharTexto(p, Ret(EscalaDpi(75), EscalaDpi(48), width(), EscalaDpi(68)),
                      QStringLiteral("Gestão de impressão 3D"), dtLinhaUnica | dtCentroV | dtReticencias);
    }
};

} // namespace

// Builds and opens in one step, so Banco must already be open: it is dereferenced here. FAtual
// equals kPainel only when the delegated constructor has shown the dashboard, so its figures are
// requested just in that case.
TFrmPrincipal::TFrmPrincipal(const QString& paginaInicial, QWidget* pai)
    : TFrmPrincipal(paginaInicial, TSemBanco{}, pai) {
    Abrir(CarregarDadosIniciais(*Banco, FAtual == kPainel, Hoje(), Agora()));
}

// Reads nothing from Banco. When the first page is not the dashboard, FAtual stays empty and no
// page exists until Abrir runs.
TFrmPrincipal::TFrmPrincipal(const QString& paginaInicial, TSemBanco, QWidget* pai)
    : QWidget(pai, Qt::Window) {
    setWindowTitle(QStringLiteral("Filavanto \u2014 Orçamentos e pedidos de impressão 3D"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ParaQColor(CorFundoApp));
    setPalette(pal);
    setFont(CriarFonte(10, false));
    resize(EscalaDpi(1360), EscalaDpi(860));
    setMinimumSize(EscalaDpi(kLarguraMinimaJanela), EscalaDpi(kAlturaMinimaJanela));
    // Centring uses rect(), so it has to come after resize().
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // teclas de atalho e roda do mouse passam por aqui antes dos controles
    qApp->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FSidebar = CriarPainel(this, TAlinhamento::alNenhum, CorMenu, 0);
    FSidebar->setFixedWidth(EscalaDpi(kLarguraMenu));
    FConteudo = CriarPainel(this, TAlinhamento::alNenhum, CorFundoApp, 0);
    auto* pilha = new QVBoxLayout(FConteudo);
    pilha->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSidebar);
    // Only the content stretches: in a window 1360 wide at 96 DPI, the menu keeps 250 and the
    // content gets 1110.
    layout->addWidget(FConteudo, 1);
    // Has to come before MostrarPagina, which looks keys up in FMenus and marks the active item;
    // with an empty map every key would fall back to the dashboard.
    ConstruirMenu();
    // O painel não lê nada ao ser montado: fica pronto para os números chegarem. As outras páginas
    // são montadas quando abertas, com o banco.
    FInicial = ChaveInicial(paginaInicial);
    if (FInicial == kPainel) MostrarPagina(kPainel);

    // One bitmap per size lets QIcon pick a close match instead of shrinking the largest. The
    // application icon serves the windows that set none of their own.
    QIcon icone;
    for (const int lado : {16, 32, 48, 256})
        icone.addPixmap(QPixmap::fromImage(DesenharIconePrograma(lado)));
    setWindowIcon(icone);
    QApplication::setWindowIcon(icone);
    IniciarVerificacoes();
}

// A single object for the whole process, returned by reference so it can be changed. Atualizacao
// and PrimeiraCobranca are read when a window is built, so they must be changed before that;
// Cobrancas is read again at each check.
TIntervalosFundo& IntervalosFundo() {
    static TIntervalosFundo intervalos;
    return intervalos;
}

// The version timer fires once, while the charges timer repeats: it starts with the short first
// interval and ConferirCobrancas moves it to the regular one. Both are children of the window and
// die with it.
void TFrmPrincipal::IniciarVerificacoes() {
    FTimerAtualizacao = new QTimer(this);
    FTimerAtualizacao->setSingleShot(true);
    connect(FTimerAtualizacao, &QTimer::timeout, this, [this] { VerificarAtualizacao(); });
    FTimerAtualizacao->start(IntervalosFundo().Atualizacao);
    FTimerCobrancas = new QTimer(this);
    connect(FTimerCobrancas, &QTimer::timeout, this, [this] { ConferirCobrancas(); });
    FTimerCobrancas->start(IntervalosFundo().PrimeiraCobranca);
}

// Uma vez por execução; só uma versão nova aparece, a falha e o "já está atualizado" não.
void TFrmPrincipal::VerificarAtualizacao() {
    FTimerAtualizacao->stop();
    // The answer may come after the window has been destroyed; the QPointer is null by then and
    // the callback does nothing.
    QPointer<TFrmPrincipal> eu(this);
    ::VerificarAtualizacao([eu](TResultadoVerificacao r, const TInfoVersao& info, const QString&) {
        if (eu && r == TResultadoVerificacao::rvDisponivel) eu->MostrarAvisoAtualizacao(info);
    });
}

// Called by the background check and by the settings page, so both share one notice instead of
// stacking two.
void TFrmPrincipal::MostrarAvisoAtualizacao(const TInfoVersao& info) {
    if (FAviso) {
        FAviso->show();
        FAviso->Reposicionar();
    } else {
        FAviso = TAvisoAtualizacao::Mostrar(FConteudo, info);
    }
    AvisosPorCima();
}

// A primeira 6 s depois da partida, depois a cada minuto (ou quando acabar a espera que o Mercado Pago
// pediu); com um diálogo aberto, a vez é pulada.
void TFrmPrincipal::ConferirCobrancas() {
    // Set at every turn and before the early return: it replaces the first 6000 ms, ends a longer
    // wait left by the previous answer, and makes a skipped turn try again after the regular
    // interval.
    FTimerCobrancas->setInterval(IntervalosFundo().Cobrancas);
    if (!isEnabled() || QApplication::activeModalWidget()) return;
    QPointer<TFrmPrincipal> eu(this);
    // The return value only says how the check started; the payments arrive through the callback,
    // which may find the window gone.
    const TInicioConferencia inicio =
        ::ConferirCobrancas(*Banco, [eu](const QList<TPagamentoRecebido>& pagamentos) {
            if (!eu) return;
            // Payments are shown first, even if a wait was requested. The timer then takes the
            // larger value: with the default 60000 ms, a wait of 90000 gives 90000 and a wait of
            // 10000 still gives 60000.
            eu->ReceberPagamentos(pagamentos);
            // O Mercado Pago pediu para esperar (429 ou 5xx): a próxima vez é quando a espera acaba, não
            // no minuto seguinte.
            if (const qint64 espera = EsperaMercadoPagoMs(); espera > 0)
                eu->FTimerCobrancas->start(
                    static_cast<int>(std::max<qint64>(IntervalosFundo().Cobrancas, espera)));
        });
    // Sem o token nada é conferido nem lançado sozinho: o dono precisa saber, uma vez por execução
    // (a cada minuto seria uma janela por cima do trabalho).
    if (inicio == TInicioConferencia::cfTokenIlegivel && !FAvisouTokenIlegivel) {
        // Marked before the notice opens, so a timer turn that runs while it is on screen does not
        // open a second one.
        FAvisouTokenIlegivel = true;
        MostrarAviso(MensagemTokenIlegivel());
    }
}

// An empty list is the ordinary result of a check and leaves the screen untouched. The notice is
// created at the first payment and reused afterwards, with new payments added to it.
void TFrmPrincipal::ReceberPagamentos(const QList<TPagamentoRecebido>& pagamentos) {
    if (pagamentos.isEmpty()) return;
    if (!FAvisoPagamento) {
        FAvisoPagamento = new TAvisoPagamento(FConteudo);
        FAvisoPagamento->FAoAbrir = [this](int id) {
            const QString tipo = TipoDoDocumento(*Banco, id);
            // Without a type there is no document to open, so the click ends here. Otherwise the
            // current page is read again after the dialog, whatever its result, because the
            // document may have changed.
            if (tipo.isEmpty()) return;
            TDlgDocumento::Executar(id, tipo, nullptr);
            AbrirPagina(FAtual);
        };
    }
    FAvisoPagamento->Adicionar(pagamentos);
    // The update notice goes along, null if it was never created, so that the position can take it
    // into account.
    FAvisoPagamento->Reposicionar(FAviso);
    TocarAviso();
    // The page is not reread under an open dialog; the counters below are updated either way.
    // Before Abrir there may be no current page, hence the null test.
    if (isEnabled() && !QApplication::activeModalWidget())
        if (TPagina* pagina = FPaginas.value(FAtual)) pagina->Atualizar();
    AtualizarContadores();
}

// A page created on its first visit enters FConteudo after the notices and would cover them, so
// Abrir and AbrirPagina finish with this call. The update notice goes first because the payment
// notice is placed in relation to it.
void TFrmPrincipal::AvisosPorCima() {
    if (FAviso && FAviso->isVisible()) FAviso->raise();
    if (FAvisoPagamento && FAvisoPagamento->isVisible()) FAvisoPagamento->Reposicionar(FAviso);
}

// F2 e F3: documento novo; salvo, a lista do tipo aparece com ele.
void TFrmPrincipal::NovoDocumento(const QString& tipo) {
    // Id 0 stands for a new document, where the payment notice passes an existing id. If the
    // dialog is not confirmed, the current page stays as it was.
    if (TDlgDocumento::Executar(0, tipo, nullptr))
        AbrirPagina(tipo == TipoOrcamento ? QStringLiteral("orcamentos") : QStringLiteral("pedidos"));
}

TFrmPrincipal::~TFrmPrincipal() {
    // The application outlives the window, so the filter is taken off before the children are
    // destroyed. This needs qApp to exist still: the window must go before the QApplication.
    qApp->removeEventFilter(this);
}

void TFrmPrincipal::ConstruirMenu() {
    FLogo = new TLogoMenu(FSidebar);
    FLogo->setGeometry(0, 0, EscalaDpi(kLarguraMenu), EscalaDpi(92));
    // Running top of the next entry in unscaled 96 DPI units; the geometry calls scale it. Each
    // section adds 14 + 24 and each item 42, so four sections and twelve items end at 96 + 152 +
    // 504 = 752, the value AjustarRodape later compares with the menu height.
    FProximoTopo = 96;
    for (const TEntradaMenu& e : kMenu) {
        if (e.Secao) {
            FProximoTopo += 14;
            TSecaoMenu secao;
            secao.Rotulo =
                CriarRotulo(FSidebar, 26, FProximoTopo, QString::fromUtf16(e.Secao), 8, CorMenuSecao, true);
            // No menu estreito a seção é um traço no lugar do nome, na mesma altura.
            secao.Traco = CriarPainel(FSidebar, TAlinhamento::alNenhum, CorMenuDivisa, 0);
            // Centred in the narrow menu: 24 on the left, 72 - 48 = 24 of line, 24 on the right.
            // The minimum of 1 keeps it from vanishing when scaling rounds down.
            secao.Traco->setGeometry(EscalaDpi(24), EscalaDpi(FProximoTopo + 8),
                                     EscalaDpi(kLarguraMenuEstreito - 48), std::max(1, EscalaDpi(1)));
            secao.Traco->hide();
            FSecoes.push_back(secao);
            FProximoTopo += 24;
        }
        auto* item = new TItemMenu(FSidebar);
        item->DefinirCaption(QString::fromUtf16(e.Caption));
        item->DefinirIcone(Glifo(e.Glifo));
        item->setGeometry(0, EscalaDpi(FProximoTopo), EscalaDpi(kLarguraMenu), EscalaDpi(42));
        // The lambda keeps its own copy of the key, as it runs long after this loop has ended.
        const QString chave = QString::fromLatin1(e.Chave);
        connect(item, &TItemMenu::Clicado, this, [this, chave] { AbrirPagina(chave); });
        FMenus.insert(chave, item);
        FProximoTopo += 42;
    }

    // rodapé: nome da loja, atalhos e versão
    QWidget* rodape = FRodape = CriarPainel(FSidebar, TAlinhamento::alNenhum, CorMenu, 0);
    QWidget* linha = CriarPainel(rodape, TAlinhamento::alNenhum, CorMenuDivisa, 0);
    linha->setGeometry(0, 0, EscalaDpi(kLarguraMenu), 1);
    // largura fixa: um nome comprido é cortado na borda do menu
    FRodapeEmpresa = CriarRotulo(rodape, 24, 18, QString(), 10, CorBranco, true);
    FRodapeEmpresa->DefinirAutoTamanho(false);
    FRodapeEmpresa->resize(EscalaDpi(kLarguraMenu - 36), FRodapeEmpresa->fontMetrics().height());
    // Numa janela baixa os atalhos e a versão saem do rodapé: a versão fica na dica do nome.
    FRodapeEmpresa->setToolTip(QStringLiteral("Versão ") + VersaoAtual());
    FRodapeAtalhos = CriarRotulo(
        rodape, 24, 38,
        QStringLiteral("F2 orçamento \u00B7 F3 pedido \u00B7 F4 calcular\nF5 atualizar \u00B7 F6 produção"),
        8, CorMenuSecao, false);
    FRodapeVersao =
        CriarRotulo(rodape, 24, 70, QStringLiteral("Versão ") + VersaoAtual(), 8, CorMenuSecao, false);
    // o rodapé fica colado embaixo do menu, qualquer que seja a altura da janela
    FSidebar->installEventFilter(this);
}

// Numa janela estreita o menu vira uma coluna de ícones (o nome na dica): a página ganha a largura
// que os cards e formulários pedem.
void TFrmPrincipal::AjustarMenu() {
    // At 96 DPI, 1339 is narrow and 1340 is wide, so the window starts wide at 1360 and is narrow
    // at its minimum of 1180.
    const bool estreito = width() < EscalaDpi(kLarguraJanelaMenuLargo);
    // The property does not exist before the first call, so that one always lays the menu out.
    // After that, the many resize events cost nothing unless the limit is crossed.
    if (FSidebar->property("estreito").isValid() && FSidebar->property("estreito").toBool() == estreito)
        return;
    // Stored before the width changes: the resize of the menu leads to AjustarRodape through the
    // event filter, and that reads this property.
    FSidebar->setProperty("estreito", estreito);
    const int largura = EscalaDpi(estreito ? kLarguraMenuEstreito : kLarguraMenu);
    FSidebar->setFixedWidth(largura);
    // FLogo is declared as QWidget because its class exists only in this source; ConstruirMenu
    // creates nothing else there, so the cast holds.
    static_cast<TLogoMenu*>(FLogo)->Compacto = estreito;
    FLogo->setGeometry(0, 0, largura, EscalaDpi(92));
    FLogo->update();
    for (const TSecaoMenu& s : FSecoes) {
        s.Rotulo->setVisible(!estreito);
        s.Traco->setVisible(estreito);
    }
    for (TItemMenu* item : std::as_const(FMenus)) {
        item->DefinirCompacto(estreito);
        item->resize(largura, item->height());
    }
    FRodapeVersao->setToolTip(estreito ? FRodapeEmpresa->text() : QString());
    // Called directly as well, because the menu may keep its width, as on the first pass in a wide
    // window, and then no resize would bring the footer up to date.
    AjustarRodape();
}

void TFrmPrincipal::AjustarRodape() {
    // Numa janela baixa (a menor, 720) o rodapé fica só com o nome da loja, abaixo do último item; no
    // menu estreito, só com a versão (sem o "Versão").
    const bool estreito = MenuEstreito();
    // The full footer needs 96 below the last item: with the entries ending at 752, the menu must
    // be at least 848 high at 96 DPI. The initial 860 is enough.
    const bool cabe = FSidebar->height() - EscalaDpi(96) >= EscalaDpi(FProximoTopo);
    const int altura = EscalaDpi(cabe ? 96 : 50);
    FRodapeEmpresa->setVisible(!estreito);
    FRodapeAtalhos->setVisible(cabe && !estreito);
    FRodapeVersao->setVisible(cabe || estreito);
    FRodapeVersao->setText(estreito ? VersaoAtual() : QStringLiteral("Versão ") + VersaoAtual());
    // Moved after the text is set, since centring uses the label's width and the bare number is
    // shorter than the text with "Versão".
    FRodapeVersao->move(estreito ? (FSidebar->width() - FRodapeVersao->width()) / 2 : EscalaDpi(24),
                        EscalaDpi(estreito ? (cabe ? 40 : 18) : 70));
    FRodape->setGeometry(0, FSidebar->height() - altura, FSidebar->width(), altura);
}

// Before the first AjustarMenu the property is invalid and this gives false, which matches the
// wide menu ConstruirMenu creates.
bool TFrmPrincipal::MenuEstreito() const {
    return FSidebar->property("estreito").toBool();
}

// Copies kPainel, which is defined earlier in this same source and is therefore initialised first.
const QString TFrmPrincipal::kChavePainel = kPainel;

QString TFrmPrincipal::ChaveInicial(const QString& pedida) {
    return EhPagina(pedida) ? pedida : kPainel;
}

// The table is the reference, not the pages created so far, so this works before any window
// exists. The comparison is case-sensitive.
bool TFrmPrincipal::EhPagina(const QString& chave) {
    return std::any_of(std::begin(kMenu), std::end(kMenu),
                       [&chave](const TEntradaMenu& e) { return chave == QLatin1String(e.Chave); });
}

// Called by MostrarPagina once per key, with a key already checked against the menu. A new entry
// in kMenu needs its own branch here; without one it gets the title-only page at the end.
TPagina* TFrmPrincipal::CriarPagina(const QString& chave) {
    if (chave == kPainel) {
        auto* painel = TPagina::Criar<TPagDashboard>(FConteudo);
        painel->OnAbrirPagina = [this](const QString& k) { AbrirPagina(k); };
        return painel;
    }
    if (chave == QLatin1String("calculadora")) return TPagina::Criar<TPagCalculadora>(FConteudo);
    if (chave == QLatin1String("orcamentos")) return TPagina::Criar<TPagOrcamentos>(FConteudo);
    if (chave == QLatin1String("pedidos")) return TPagina::Criar<TPagPedidos>(FConteudo);
    if (chave == QLatin1String("cobrar")) return TPagina::Criar<TPagCobrar>(FConteudo);
    if (chave == QLatin1String("mei")) return TPagina::Criar<TPagMei>(FConteudo);
    if (chave == QLatin1String("clientes")) return TPagina::Criar<TPagClientes>(FConteudo);
    if (chave == QLatin1String("producao")) return TPagina::Criar<TPagProducao>(FConteudo);
    if (chave == QLatin1String("produtos")) return TPagina::Criar<TPagProdutos>(FConteudo);
    if (chave == QLatin1String("materiais")) return TPagina::Criar<TPagMateriais>(FConteudo);
    if (chave == QLatin1String("impressoras")) return TPagina::Criar<TPagImpressoras>(FConteudo);
    if (chave == QLatin1String("configuracoes")) {
        auto* configuracoes = TPagina::Criar<TPagConfiguracoes>(FConteudo);
        configuracoes->OnAtualizacaoDisponivel = [this](const TInfoVersao& info) {
            MostrarAvisoAtualizacao(info);
        };
        return configuracoes;
    }
    // As telas que ainda não existem abrem uma página só com o título.
    auto* pagina = TPagina::Criar<TPagina>(FConteudo);
    for (const TEntradaMenu& e : kMenu)
        if (chave == QLatin1String(e.Chave)) pagina->DefinirTitulo(QString::fromUtf16(e.Caption), QString());
    return pagina;
}

void TFrmPrincipal::Abrir(const TDadosIniciais& dados) {
    // The quick path: the constructor has already created the dashboard, so the figures go
    // straight into it and the cast is valid. With another first page, or without dashboard data,
    // the page is shown and reads for itself.
    if (dados.Painel && FAtual == kPainel) {
        static_cast<TPagDashboard*>(FPaginas.value(kPainel))->Exibir(*dados.Painel);
        ExibirContadores(dados.Contadores);
    } else {
        MostrarPagina(FInicial);
        FPaginas.value(FAtual)->Atualizar();
        // A página pode ter gravado (orçamentos vencidos): a contagem é refeita só nesse caso.
        ExibirContadores(dados.Contadores);
        // ExibirContadores has just stored the mark of the loaded count; this compares it with the
        // current one and recounts only if they differ.
        AtualizarContadores();
    }
    AvisosPorCima();
}

void TFrmPrincipal::AbrirPagina(const QString& chave) {
    MostrarPagina(chave);
    // Uses FAtual and not the key received, because MostrarPagina swaps an unknown key for the
    // dashboard. Opening the page already on screen rereads it, which is how F5 works.
    FPaginas.value(FAtual)->Atualizar();
    AtualizarContadores();
    AvisosPorCima();
}

void TFrmPrincipal::MostrarPagina(const QString& chave) {
    const QString k = FMenus.contains(chave) ? chave : kPainel;
    {
        TCursorOcupado cursor;
        // Painting is held until the end, so creating, hiding and showing pages appears as a
        // single change.
        FConteudo->setUpdatesEnabled(false);
        TPagina* pagina = FPaginas.value(k);
        if (!pagina) {
            pagina = CriarPagina(k);
            FConteudo->layout()->addWidget(pagina);
            FPaginas.insert(k, pagina);
        }
        for (auto it = FMenus.cbegin(); it != FMenus.cend(); ++it)
            it.value()->DefinirAtivo(it.key() == k);
        for (TPagina* p : std::as_const(FPaginas))
            p->setVisible(p == pagina);
        // Set once the page is in FPaginas, so callers can use FPaginas.value(FAtual) without a
        // null test after this method.
        FAtual = k;
        FConteudo->setUpdatesEnabled(true);
    }
}

void TFrmPrincipal::AtualizarContadores() {
    // In the two-stage start the window may be activated before the database is open.
    if (!Banco) return;
    // Nada mudou no banco nem no dia desde a última contagem: os números do menu são os mesmos (a troca
    // de página não reconta anos de documentos).
    if (MarcaDosContadores(*Banco, Hoje()) == FMarcaContadores) return;
    ExibirContadores(CarregarContadoresMenu(*Banco, Hoje()));
}

void TFrmPrincipal::ExibirContadores(const TContadoresMenu& c) {
    // The mark is stored together with the numbers it belongs to; AtualizarContadores relies on it
    // to skip a count that would give the same result.
    FMarcaContadores = c.Marca;
    FMenus.value(QStringLiteral("pedidos"))->DefinirContador(c.Documentos.PedidosAndamento);
    FMenus.value(QStringLiteral("orcamentos"))->DefinirContador(c.Documentos.OrcamentosAbertos);
    FMenus.value(QStringLiteral("cobrar"))->DefinirContador(c.ACobrar);
    FRodapeEmpresa->setText(c.Empresa);
    if (MenuEstreito()) FRodapeVersao->setToolTip(FRodapeEmpresa->text());
}

void TFrmPrincipal::Ativar() {
    // show() and raise() alone leave a minimised window minimised.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

bool TFrmPrincipal::event(QEvent* evento) {
    // Activation also happens when a dialog closes, so the counters follow what was saved in it.
    // Nothing is counted before the first page exists.
    if (evento->type() == QEvent::WindowActivate && !FPaginas.isEmpty()) AtualizarContadores();
    if (evento->type() == QEvent::Resize) AjustarMenu();
    return QWidget::event(evento);
}

// Scrolls what is under the pointer, not what has the focus, climbing from the innermost widget
// until something can scroll. False lets the event follow its normal path.
bool TFrmPrincipal::RolarComRoda(QWheelEvent* evento) {
    QWidget* w = QApplication::widgetAt(evento->globalPosition().toPoint());
    const int delta = evento->angleDelta().y();
    for (; w; w = w->parentWidget()) {
        // Stops the climb, so the page behind does not scroll and the combo box receives the event
        // itself.
        if (qobject_cast<QComboBox*>(w)) return false;
        if (auto* grade = qobject_cast<TGrade*>(w)) {
            grade->Rolar(delta);
            return true;
        }
        // Wheel up is positive and lowers the value: from 200, one step leads to 140. The event is
        // consumed even at the end of the range, so an outer area does not start moving.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            // um passo da roda (120) rola 60 pixels
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - delta / 2);
            return true;
        }
    }
    return false;
}

// Receives the events of the whole application and of the menu panel, so each test must be narrow.
// True consumes the event; false passes it on to its target.
bool TFrmPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FSidebar && evento->type() == QEvent::Resize) {
        AjustarRodape();
        return false;
    }
    // atalhos só com a própria janela principal ativa (nunca com um diálogo aberto por cima)
    if (evento->type() == QEvent::KeyPress && QApplication::activeWindow() == this) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F2 || tecla->key() == Qt::Key_F3) {
            NovoDocumento(tecla->key() == Qt::Key_F2 ? TipoOrcamento : TipoPedido);
            return true;
        }
        // Consumed before the focused control sees it; a QComboBox, for instance, would open its
        // list with F4.
        if (tecla->key() == Qt::Key_F4) {
            AbrirPagina(QStringLiteral("calculadora"));
            return true;
        }
        if (tecla->key() == Qt::Key_F6) {
            AbrirPagina(QStringLiteral("producao"));
            return true;
        }
        if (tecla->key() == Qt::Key_F5) {
            AbrirPagina(FAtual);
            return true;
        }
    }
    // Dialogs and popups are windows of their own, so isAncestorOf is false for them and they keep
    // their own scrolling. An object that is not a widget becomes null and is also left alone.
    if (evento->type() == QEvent::Wheel && isAncestorOf(qobject_cast<QWidget*>(objeto)))
        return RolarComRoda(static_cast<QWheelEvent*>(evento));
    return QWidget::eventFilter(objeto, evento);
}
