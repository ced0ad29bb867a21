/*
 * Lets the user find a record by typing and keeps the field's text tied to the chosen id. Typing,
 * clicking or an arrow key calls Procurar, which runs the supplied search function and shows the
 * results in a TListaSugestoes below the field. A click or Enter leads to Escolher and then
 * Selecionar, the single place where the id changes. The list never takes focus, so keys keep
 * arriving at the field, which moves the mark for it. Leaving the field closes the list and
 * restores or clears the text.
 */
#include "ui/campo_busca.h"

#include "ui/caixa.h"
#include "ui/desenho.h"
#include "ui/tema.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kAlturaLinha = 40;
constexpr int kAlturaNota = 30;
constexpr int kRecuo = 12;

} // namespace

TCampoBusca::TCampoBusca(QWidget* pai) : TEditModerno(pai) {
    setPlaceholderText(QStringLiteral("Digite o nome, CPF/CNPJ ou telefone..."));
    // Digitar só procura: o registro escolhido continua o mesmo até outro ser escolhido.
    connect(this, &QLineEdit::textEdited, this, [this] { Procurar(); });
}

TCampoBusca::~TCampoBusca() {
    // The list is a child of the window, not of this field, so it would not go away with the field
    // by itself.
    delete FLista;
}

void TCampoBusca::Selecionar(int id, const QString& texto) {
    // Compared before FId is overwritten, so choosing the same record again refreshes the text
    // without emitting IdMudou.
    const bool mudou = id != FId;
    FId = id;
    // An id of zero or less means no record, and the text passed with it is dropped.
    FTextoEscolhido = id > 0 ? texto : QString();
    // setText does not emit textEdited, so filling in the chosen name does not start another
    // search.
    setText(FTextoEscolhido);
    setCursorPosition(0);
    FecharLista();
    // Emitted last, when id, text and list already agree, so a slot can read them or select again.
    if (mudou) emit IdMudou();
}

TListaSugestoes* TCampoBusca::Lista() const {
    return FLista;
}

bool TCampoBusca::ListaAberta() const {
    return FLista && FLista->isVisible();
}

void TCampoBusca::Procurar() {
    // Without a search function the field behaves as a plain edit.
    if (!FProcura) return;
    std::vector<TSugestao> achados = FProcura(text().trimmed());
    // A procura pede um a mais que o limite: assim sabe se há mais do que mostra.
    const bool haMais = int(achados.size()) > FLimite;
    // With a limit of 20, a search that returns 21 items shows 20 and sets the note that there are
    // more.
    if (haMais) achados.resize(size_t(FLimite));
    if (!FLista) {
        // Created on the first search and owned by the window, so it can extend past the field's
        // own container without being clipped. The event filter is installed here too, once per
        // list.
        FLista = new TListaSugestoes(window());
        connect(FLista, &TListaSugestoes::Clicada, this, [this](int i) { Escolher(i); });
        window()->installEventFilter(this);
    }
    FLista->Definir(std::move(achados), haMais, FTextoVazio);
    PosicionarLista();
    FLista->show();
    FLista->raise();
}

void TCampoBusca::PosicionarLista() {
    // Embaixo da caixa do campo (ou do próprio campo), na largura dela, dentro da janela.
    QWidget* ancora = Caixa() ? static_cast<QWidget*>(Caixa()) : static_cast<QWidget*>(this);
    QWidget* janela = window();
    const QPoint canto = ancora->mapTo(janela, QPoint(0, ancora->height() + EscalaDpi(2)));
    // The list shrinks to the space left below the field: in a 600-pixel window with the list
    // starting at 500, a request for 282 becomes 100. It never gets less than one row's height.
    const int altura =
        std::min(FLista->AlturaPedida(), std::max(EscalaDpi(kAlturaLinha), janela->height() - canto.y()));
    FLista->setGeometry(canto.x(), canto.y(), ancora->width(), altura);
}

void TCampoBusca::Escolher(int indice) {
    if (!FLista || indice < 0 || indice >= int(FLista->Itens().size())) return;
    // A copy, so the choice does not depend on the list's contents while Selecionar runs and its
    // signal is handled.
    const TSugestao s = FLista->Itens()[size_t(indice)];
    Selecionar(s.Id, s.Texto);
}

void TCampoBusca::FecharLista() {
    if (FLista) FLista->hide();
}

void TCampoBusca::keyPressEvent(QKeyEvent* e) {
    const int tecla = e->key();
    if (tecla == Qt::Key_Down || tecla == Qt::Key_Up || tecla == Qt::Key_PageDown ||
        tecla == Qt::Key_PageUp) {
        // With the list closed, the first arrow or page key only opens it; the mark moves from the
        // next key on.
        if (!ListaAberta()) {
            Procurar();
        } else {
            const int n = int(FLista->Itens().size());
            const int passo =
                (tecla == Qt::Key_PageDown || tecla == Qt::Key_PageUp) ? TListaSugestoes::kLinhasVisiveis : 1;
            const int sinal = (tecla == Qt::Key_Down || tecla == Qt::Key_PageDown) ? 1 : -1;
            // The mark stops at the ends instead of wrapping: with 5 items and the mark on 4, Down
            // stays on 4.
            if (n > 0) FLista->Marcar(std::clamp(FLista->Marcada() + sinal * passo, 0, n - 1));
        }
        e->accept();
        return;
    }
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && ListaAberta()) {
        // Enter escolhe a marcada; sem nenhuma marcada (lista vazia), só fecha.
        if (FLista->Marcada() >= 0)
            Escolher(FLista->Marcada());
        else
            FecharLista();
        e->accept();
        return;
    }
    // Escape is consumed only while the list is open, so a second press follows the normal path,
    // for instance to a dialog that closes on it.
    if (tecla == Qt::Key_Escape && ListaAberta()) {
        FecharLista();
        e->accept();
        return;
    }
    TEditModerno::keyPressEvent(e);
}

void TCampoBusca::mousePressEvent(QMouseEvent* e) {
    TEditModerno::mousePressEvent(e);
    if (!ListaAberta() && !isReadOnly()) Procurar();
}

void TCampoBusca::focusOutEvent(QFocusEvent* e) {
    FecharLista();
    // Apagado, fica sem registro; digitado sem escolher, volta ao escolhido: o texto nunca diz um
    // registro que não é o do id.
    if (text().trimmed().isEmpty())
        Selecionar(0, QString());
    else if (text() != FTextoEscolhido)
        setText(FTextoEscolhido);
    TEditModerno::focusOutEvent(e);
}

bool TCampoBusca::eventFilter(QObject* objeto, QEvent* evento) {
    // A janela mudou de tamanho ou se moveu: a lista vai junto.
    if (objeto == window() && ListaAberta() &&
        (evento->type() == QEvent::Resize || evento->type() == QEvent::Move))
        PosicionarLista();
    // The window's events are only observed here; the base class decides the result.
    return TEditModerno::eventFilter(objeto, evento);
}

TListaSugestoes::TListaSugestoes(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // If a click on the list took the focus, focusOutEvent would hide it and undo the typed text
    // before the choice was made.
    setFocusPolicy(Qt::NoFocus);
    setFont(CriarFonte(10, false));
    hide();
}

void TListaSugestoes::Definir(std::vector<TSugestao> itens, bool haMais, const QString& vazio) {
    FItens = std::move(itens);
    FHaMais = haMais;
    FTextoVazio = vazio;
    FTopo = 0;
    FHover = -1;
    // The first item starts marked, so Enter picks it without any arrow key.
    FMarcada = FItens.empty() ? -1 : 0;
    update();
}

int TListaSugestoes::AlturaLinha() const {
    return EscalaDpi(kAlturaLinha);
}

// Counts whole rows in the actual height, which may be less than AlturaPedida asked for. Three
// items without a note ask for 3 * 40 + 2 = 122 pixels and show 3; cut to 100, (100 - 2) / 40
// shows 2.
int TListaSugestoes::LinhasVisiveis() const {
    const int nota = FHaMais || FItens.empty() ? EscalaDpi(kAlturaNota) : 0;
    return std::max(1, (height() - nota - 2) / AlturaLinha());
}

int TListaSugestoes::AlturaPedida() const {
    const int linhas = std::min<int>(int(FItens.size()), kLinhasVisiveis);
    const int nota = FHaMais || FItens.empty() ? EscalaDpi(kAlturaNota) : 0;
    return linhas * AlturaLinha() + nota + 2;
}

void TListaSugestoes::Marcar(int indice) {
    if (indice < 0 || indice >= int(FItens.size())) return;
    FMarcada = indice;
    if (FMarcada < FTopo) FTopo = FMarcada;
    // Scrolls just enough to make the mark the last visible row: with 4 rows in view from the top,
    // marking 5 moves FTopo to 2 and shows 2 to 5.
    if (FMarcada >= FTopo + LinhasVisiveis()) FTopo = FMarcada - LinhasVisiveis() + 1;
    update();
}

int TListaSugestoes::LinhaEm(int y) const {
    // The 1 discounts the border above the first row. Points on the note, on leftover space or
    // past the last item give -1.
    const int i = FTopo + (y - 1) / AlturaLinha();
    return y >= 1 && i < int(FItens.size()) && i < FTopo + LinhasVisiveis() ? i : -1;
}

void TListaSugestoes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ParaQColor(CorSuperficie));
    const int recuo = EscalaDpi(kRecuo);
    const int fim = std::min<int>(int(FItens.size()), FTopo + LinhasVisiveis());
    for (int i = FTopo; i < fim; ++i) {
        const QRect linha(1, 1 + (i - FTopo) * AlturaLinha(), r.width() - 2, AlturaLinha());
        const TSugestao& s = FItens[size_t(i)];
        p.fillRect(linha, ParaQColor(i == FMarcada ? CorPrimariaSuave
                                     : i == FHover ? CorHover
                                                   : CorSuperficie));
        const QRect texto = linha.adjusted(recuo, 0, -recuo, 0);
        // The detail is measured and drawn first, in its own font, so the main text is shortened
        // before reaching it.
        AplicarFonte(p, 9, CorTextoSuave, false);
        const int wDetalhe =
            s.Detalhe.isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(s.Detalhe) + EscalaDpi(kRecuo);
        DesenharTexto(p, texto, s.Detalhe, dtLinhaUnica | dtCentroV | dtDireita);
        AplicarFonte(p, 10, i == FMarcada ? CorPrimariaEscura : CorTexto, i == FMarcada);
        DesenharTexto(p, texto.adjusted(0, 0, -wDetalhe, 0), s.Texto,
                      dtLinhaUnica | dtCentroV | dtReticencias);
    }
    // Mais achados que linhas à vista: o polegar fino à direita diz quanto falta (a roda rola).
    const int n = int(FItens.size());
    if (n > LinhasVisiveis()) {
        // With 12 items, 4 in view and 40-pixel rows, the track is 160 and the thumb 160 * 4 / 12
        // = 53. At the last position, FTopo 8, it starts at 1 + 107 = 108 and ends exactly where
        // the track does.
        const int trilho = LinhasVisiveis() * AlturaLinha();
        const int altura = std::max(EscalaDpi(16), trilho * LinhasVisiveis() / n);
        const int y = 1 + (trilho - altura) * FTopo / std::max(1, n - LinhasVisiveis());
        DesenharRetArredondado(
            p, QRect(r.width() - EscalaDpi(6), y + EscalaDpi(2), EscalaDpi(3), altura - EscalaDpi(4)),
            EscalaDpi(2), CorRolagem, CorNenhuma);
    }
    if (FHaMais || FItens.empty()) {
        const QRect nota(recuo, r.height() - 1 - EscalaDpi(kAlturaNota), r.width() - 2 * recuo,
                         EscalaDpi(kAlturaNota));
        AplicarFonte(p, 9, CorTextoSuave, false);
        DesenharTexto(p, nota,
                      FItens.empty()
                          ? FTextoVazio
                          : QStringLiteral("Os %1 primeiros; digite mais para filtrar").arg(FItens.size()),
                      dtLinhaUnica | dtCentroV | dtReticencias);
    }
    // A moldura por cima de tudo, na cor da borda dos campos.
    p.setPen(ParaQColor(CorBordaCampo));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void TListaSugestoes::mousePressEvent(QMouseEvent* e) {
    const int i = LinhaEm(int(e->position().y()));
    // The list changes nothing by itself; the field receives the index and makes the choice.
    if (e->button() == Qt::LeftButton && i >= 0) emit Clicada(i);
    e->accept();
}

void TListaSugestoes::mouseMoveEvent(QMouseEvent* e) {
    const int i = LinhaEm(int(e->position().y()));
    if (i != FHover) {
        FHover = i;
        update();
    }
}

void TListaSugestoes::leaveEvent(QEvent*) {
    FHover = -1;
    update();
}

void TListaSugestoes::wheelEvent(QWheelEvent* e) {
    // The furthest scroll leaves the last item on the bottom row; it is 0 when everything fits.
    const int maximo = std::max(0, int(FItens.size()) - LinhasVisiveis());
    // Moves one row per event, whatever the size of the wheel step. The mark stays on its item,
    // even out of view, and the next arrow key scrolls back to it.
    FTopo = std::clamp(FTopo - (e->angleDelta().y() > 0 ? 1 : -1), 0, maximo);
    update();
    e->accept();
}
