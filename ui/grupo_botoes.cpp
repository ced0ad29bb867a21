/*
 * Keeps a row of buttons in one line and makes the group as wide as the row. Adicionar creates a
 * button and starts watching its events; eventFilter calls Reorganizar when one of them changes
 * size or visibility.
 */
#include "ui/grupo_botoes.h"

#include "ui/formulario.h"
#include "ui/tema.h"

#include <QEvent>

TGrupoBotoes::TGrupoBotoes(QWidget* pai, TAlinhamento alinhamento, int espaco, int topo, bool invertido)
    : QWidget(pai), FEspaco(espaco), FTopo(topo), FInvertido(invertido) {
    resize(0, height());
    Encaixar(this, alinhamento);
}

TBotao* TGrupoBotoes::Adicionar(const QString& texto, const QString& icone, TEstiloBotao estilo,
                                std::function<void()> aoClicar) {
    TBotao* b = CriarBotao(this, texto, icone, estilo, std::move(aoClicar));
    // Criado depois de o grupo aparecer, um filho ficaria oculto até alguém mostrá-lo.
    b->show();
    FBotoes.push_back(b);
    b->installEventFilter(this);
    Reorganizar();
    return b;
}

void TGrupoBotoes::Reorganizar() {
    // Moving and resizing can deliver events synchronously, so a nested call returns here instead
    // of restarting a half-placed row.
    if (FOrganizando) return;
    FOrganizando = true;
    const int espaco = EscalaDpi(FEspaco);
    int x = 0;
    auto colocar = [&](TBotao* b) {
        // isHidden looks at the button's own state, so buttons still count while the page around
        // them is not on screen.
        if (b->isHidden()) return;
        b->move(x, EscalaDpi(FTopo));
        x += b->width() + espaco;
    };
    if (FInvertido)
        for (auto it = FBotoes.rbegin(); it != FBotoes.rend(); ++it)
            colocar(*it);
    else
        for (TBotao* b : FBotoes)
            colocar(b);
    // With buttons of 80 and 100 and a gap of 10, x ends at 200, last gap included.
    resize(x, height());
    FOrganizando = false;
}

bool TGrupoBotoes::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        Reorganizar();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}
