/*
 * Builds the frame shared by the pages: a header with title, subtitle and action buttons, and a
 * body below for the page's own content. The constructor creates these pieces, so they exist by
 * the time ConstruirUmaVez calls the virtual Construir. The title and subtitle are kept only in
 * their labels.
 */
#include "ui/pagina.h"

#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grupo_botoes.h"
#include "ui/painel.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

TPagina::TPagina(QWidget* pai) : QWidget(pai) {
    // Without this Qt would not paint the Window colour set below on a child widget.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ParaQColor(CorFundoApp));
    setPalette(p);
    setFont(CriarFonte(10, false));

    FCabecalho = new TPainel(this, TAlinhamento::alTopo, CorFundoApp, 96);
    DefinirMargemInterna(FCabecalho, 32, 0, 32, 0);
    FTitulo = CriarRotulo(FCabecalho, 32, 26, QString(), 18, CorTexto, true);
    FSubtitulo = CriarRotulo(FCabecalho, 33, 60, QString(), 10, CorTextoSuave, false);
    FAcoes = new TGrupoBotoes(FCabecalho, TAlinhamento::alDireita, 10, 30, false);

    FCorpo = new TPainel(this, TAlinhamento::alCliente, CorFundoApp);
    DefinirMargemInterna(FCorpo, 32, 0, 32, 28);

    // A página preenche o pai (a área de conteúdo da janela).
    if (pai) Encaixar(this, TAlinhamento::alCliente);
}

void TPagina::ConstruirUmaVez() {
    if (FConstruida) return;
    // Set before the call, so a Construir that leads back here does not build the page twice.
    FConstruida = true;
    Construir();
}

void TPagina::DefinirTitulo(const QString& titulo, const QString& subtitulo) {
    FTitulo->setText(titulo);
    FSubtitulo->setText(subtitulo);
}

QString TPagina::Titulo() const {
    return FTitulo->text();
}

QString TPagina::Subtitulo() const {
    return FSubtitulo->text();
}

TBotao* TPagina::AdicionarAcao(const QString& texto, const QString& icone, TEstiloBotao estilo,
                               std::function<void()> aoClicar) {
    return FAcoes->Adicionar(texto, icone, estilo, std::move(aoClicar));
}

QWidget* TPagina::Corpo() const {
    return FCorpo;
}
