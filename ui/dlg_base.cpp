/*
 * Builds the fixed frame shared by the edit dialogs and drives their saving and keyboard handling.
 * The constructor docks header, footer and body panels, and concrete dialogs then fill the body
 * and override Validar and Salvar. The save button and Ctrl+S both end in ExecutarSalvar, which
 * closes the dialog only after both steps succeed. Keys arrive through a filter on the application
 * object, installed in the constructor and removed in the destructor.
 */
#include "ui/dlg_base.h"

#include "platform/erro.h"
#include "platform/sistema.h"
#include "ui/campo_busca.h"
#include "ui/edit_moderno.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grupo_botoes.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/painel.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <exception>

namespace {

// A janela principal: a de cima da janela ativa, subindo pelos diálogos abertos sobre ela.
QWidget* JanelaPrincipal() {
    QWidget* w = QApplication::activeWindow();
    // Each step jumps to the window that contains the parent, so nested dialogs lead up to the
    // parentless one. With no active window the result is null and the dialog gets no parent.
    while (w && w->parentWidget())
        w = w->parentWidget()->window();
    return w;
}

} // namespace

QString TextoFalhaSalvar(const QString& mensagem) {
    return QStringLiteral("Não foi possível salvar.\n\n") + mensagem;
}

TDlgBase::TDlgBase(QWidget* pai) : QDialog(pai ? pai : JanelaPrincipal()) {
    // Tamanho fixo, só o botão de fechar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(TituloAplicacao));
    setModal(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ParaQColor(CorSuperficie));
    setPalette(p);
    setFont(CriarFonte(10, false));

    FCabecalho = new TPainel(this, TAlinhamento::alTopo, CorSuperficie, 84, TPainel::lnBase);
    FIcone = new TIconeCirculo(FCabecalho);
    FIcone->move(EscalaDpi(28), EscalaDpi(20));
    FIcone->hide();
    FTitulo = CriarRotulo(FCabecalho, 28, 18, QString(), 15, CorTexto, true);
    FSubtitulo = CriarRotulo(FCabecalho, 29, 50, QString(), 10, CorTextoSuave, false);

    FRodape = new TPainel(this, TAlinhamento::alBase, CorCabecalho, 72, TPainel::lnTopo);
    DefinirMargemInterna(FRodape, 28, 0, 28, 0);
    FRodapeEsq = new TGrupoBotoes(FRodape, TAlinhamento::alEsquerda, 10, 17, false);
    FRodapeDir = new TGrupoBotoes(FRodape, TAlinhamento::alDireita, 10, 17, true);

    // Takes what header and footer leave: at the default height of 480, 480 - 84 - 72 = 324 units.
    FCorpo = new TPainel(this, TAlinhamento::alCliente, CorSuperficie);

    // "Salvar" antes de "Cancelar": no grupo da direita, invertido, fica "Cancelar", "Salvar".
    FBtSalvar = AdicionarBotao(
        QStringLiteral("Salvar"), Glifo(0xE73E), TEstiloBotao::ebPrimario, [this] { ExecutarSalvar(); },
        false);
    FBtCancelar = AdicionarBotao(
        QStringLiteral("Cancelar"), QString(), TEstiloBotao::ebSecundario, [this] { reject(); }, false);

    DefinirTamanho(640, 480);
    // A janela vê as teclas antes dos seus controles.
    qApp->installEventFilter(this);
}

TDlgBase::~TDlgBase() {
    // The child widgets are destroyed after this body, so their last events no longer reach the
    // filter.
    qApp->removeEventFilter(this);
}

void TDlgBase::DefinirTamanho(int largura, int altura) {
    setFixedSize(EscalaDpi(largura), EscalaDpi(altura));
    // Docks the panels again at once, so their geometry is right even before the dialog is shown.
    Reencaixar(this);
}

void TDlgBase::DefinirCabecalho(const QString& titulo, const QString& subtitulo, const QString& glifo) {
    setWindowTitle(titulo);
    FTitulo->setText(titulo);
    FSubtitulo->setText(subtitulo);
    FIcone->Glifo = glifo;
    FIcone->setVisible(!glifo.isEmpty());
    FIcone->update();
    const bool comIcone = !glifo.isEmpty();
    // Both texts shift by the same 58 units when there is an icon (28 to 86, 29 to 87), which
    // keeps them aligned with each other.
    FTitulo->move(EscalaDpi(comIcone ? 86 : 28), EscalaDpi(18));
    FSubtitulo->move(EscalaDpi(comIcone ? 87 : 29), EscalaDpi(50));
}

TBotao* TDlgBase::AdicionarBotao(const QString& texto, const QString& icone, TEstiloBotao estilo,
                                 std::function<void()> aoClicar, bool naEsquerda) {
    return (naEsquerda ? FRodapeEsq : FRodapeDir)->Adicionar(texto, icone, estilo, std::move(aoClicar));
}

bool TDlgBase::Exigir(bool condicao, const QString& mensagem, QWidget* controle) {
    if (condicao) return true;
    MostrarAviso(mensagem);
    // isVisibleTo ignores whether the dialog itself is on screen, but still rules out a control
    // inside a hidden panel.
    if (controle && controle->isEnabled() && controle->isVisibleTo(this) &&
        controle->focusPolicy() != Qt::NoFocus)
        controle->setFocus(Qt::OtherFocusReason);
    return false;
}

QWidget* TDlgBase::Corpo() const {
    return FCorpo;
}

void TDlgBase::ExecutarSalvar() {
    // Must come before Validar: Ctrl+S does not move the focus, so the field being edited has not
    // yet had its leaving treatment.
    ConcluirCampoComFoco(this);
    if (!Validar()) return;
    try {
        Salvar();
    } catch (...) {
        // Called inside the handler, while the exception is still the current one. Returning here
        // skips accept().
        MostrarErro(TextoFalhaSalvar(MensagemDaExcecao()));
        return;
    }
    accept();
}

bool TDlgBase::eventFilter(QObject* objeto, QEvent* evento) {
    // The filter sees events of every object in the application, so the type check must precede
    // the cast to QWidget.
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    // Só as teclas desta janela (uma lista aberta ou outro diálogo por cima são outras janelas).
    QWidget* w = static_cast<QWidget*>(objeto);
    if (w->window() != this) return QDialog::eventFilter(objeto, evento);
    QKeyEvent* k = static_cast<QKeyEvent*>(evento);
    // Com a lista de sugestões aberta, Esc só a fecha (o campo trata).
    const auto* busca = qobject_cast<TCampoBusca*>(w);
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && !(busca && busca->ListaAberta())) {
        reject();
        return true;
    }
    // Hiding the save button also turns the shortcut off. The modifiers must match exactly, so
    // Ctrl+Shift+S passes through.
    if (k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier && !FBtSalvar->isHidden()) {
        ExecutarSalvar();
        return true;
    }
    // Enter numa lista fechada ou numa caixa de marcar anda para o próximo campo, como nos edits.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))) {
        focusNextChild();
        // Consuming the key keeps QDialog from treating Enter as a click on its default button.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
