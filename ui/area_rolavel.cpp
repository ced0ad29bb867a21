/*
 * Builds a scroll area that fills a page's body and hands back the fixed-size panel inside it,
 * where the page places its content.
 */
#include "ui/area_rolavel.h"

#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/tema.h"

#include <QScrollArea>
#include <QScrollBar>

QWidget* CriarAreaRolavel(QWidget* corpo, int largura, int altura, QScrollArea** area) {
    auto* a = new QScrollArea(corpo);
    a->setFrameShape(QFrame::NoFrame);
    // The panel keeps its own size; if it were stretched to the viewport, there would be less to
    // scroll.
    a->setWidgetResizable(false);
    QPalette paleta = a->palette();
    paleta.setColor(QPalette::Window, ParaQColor(CorFundoApp));
    a->setPalette(paleta);
    a->viewport()->setPalette(paleta);
    a->viewport()->setAutoFillBackground(true);
    a->verticalScrollBar()->setTracking(true);
    a->verticalScrollBar()->setSingleStep(EscalaDpi(40));
    // Created without a parent because setWidget takes ownership of it.
    QWidget* conteudo = CriarPainel(nullptr, TAlinhamento::alNenhum, CorFundoApp, 0);
    conteudo->resize(EscalaDpi(largura), EscalaDpi(altura));
    a->setWidget(conteudo);
    Encaixar(a, TAlinhamento::alCliente);
    if (area) *area = a;
    return conteudo;
}
