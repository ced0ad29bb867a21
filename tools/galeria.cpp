/*
 * Builds one tall window with the registered control sections stacked in order and saves it as a
 * PNG. Sections enter a shared list through RegistrarSecaoGaleria, and GerarGaleria works on a
 * copy, adding a placeholder for each expected key that is absent. Each section is created while
 * the window is hidden and prepared once it is visible, and only then is the image taken.
 */
#include "tools/galeria.h"

#include "ui/desenho.h"
#include "ui/formulario.h"
#include "ui/rotulo.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The list is built on the first call, so a registration that runs during static initialization
// finds it ready whichever source file is initialized first.
std::vector<TSecaoGaleria>& Secoes() {
    static std::vector<TSecaoGaleria> secoes;
    return secoes;
}

// Seções que outros arquivos trazem. Enquanto não existem, a galeria mostra um lugar marcado,
// para ficar claro o que falta: tools/galeria_grade.cpp, tools/galeria_dialogo.cpp e
// tools/galeria_pagina.cpp registram estas chaves.
struct TSecaoPrevista {
    int Ordem;
    const char16_t* Chave;
    const char16_t* Titulo;
};
constexpr TSecaoPrevista kPrevistas[] = {
    {40, u"grade", u"Grade: com linhas, linha selecionada, linha sob o mouse, e vazia"},
    {90, u"dialogo", u"Moldura de diálogo"},
    {100, u"pagina_lista", u"Página de lista"},
};

QWidget* CriarLugarMarcado(QWidget* pai) {
    QWidget* w = new QWidget(pai);
    w->setFixedSize(EscalaDpi(1200), EscalaDpi(60));
    TRotulo* r = CriarRotulo(w, 16, 20, QStringLiteral("(ainda não construída)"), 10, CorTextoFraco, false);
    Q_UNUSED(r);
    return w;
}

class TCabecalhoGaleria : public QWidget {
public:
    explicit TCabecalhoGaleria(QWidget* pai) : QWidget(pai) { setFixedSize(EscalaDpi(1200), EscalaDpi(64)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DesenharLogo(p, EscalaDpi(4), EscalaDpi(12), EscalaDpi(40));
        AplicarFonte(p, 18, CorTexto, true);
        DesenharTexto(p, Ret(EscalaDpi(60), 0, width(), EscalaDpi(40)),
                      QStringLiteral("Filavanto — controles"), dtLinhaUnica | dtCentroV);
        AplicarFonte(p, 10, CorTextoSuave, false);
        DesenharTexto(p, Ret(EscalaDpi(61), EscalaDpi(36), width(), EscalaDpi(60)),
                      QStringLiteral("Cada controle em cada um dos seus estados, lado a lado."),
                      dtLinhaUnica | dtCentroV);
    }
};

} // namespace

// The constant true lets a call initialize a static constant, or be chained with && without
// cutting the chain short.
bool RegistrarSecaoGaleria(TSecaoGaleria secao) {
    Secoes().push_back(std::move(secao));
    return true;
}

int GerarGaleria(const QString& arquivo) {
    std::vector<TSecaoGaleria> secoes = Secoes();
    for (const TSecaoPrevista& p : kPrevistas) {
        const QString chave = QString::fromUtf16(p.Chave);
        // A registered section takes the place of its placeholder by having the same Chave; the
        // order and title then come from the registration.
        if (std::none_of(secoes.begin(), secoes.end(),
                         [&](const TSecaoGaleria& s) { return s.Chave == chave; }))
            secoes.push_back({p.Ordem, chave, QString::fromUtf16(p.Titulo), &CriarLugarMarcado});
    }
    // Sections with equal Ordem keep the sequence in which they were registered.
    std::stable_sort(secoes.begin(), secoes.end(),
                     [](const TSecaoGaleria& a, const TSecaoGaleria& b) { return a.Ordem < b.Ordem; });

    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Filavanto"));
    janela.setAutoFillBackground(true);
    QPalette paleta = janela.palette();
    paleta.setColor(QPalette::Window, ParaQColor(CorFundoApp));
    janela.setPalette(paleta);
    QVBoxLayout* coluna = new QVBoxLayout(&janela);
    coluna->setContentsMargins(EscalaDpi(32), EscalaDpi(24), EscalaDpi(32), EscalaDpi(32));
    coluna->setSpacing(EscalaDpi(8));
    coluna->addWidget(new TCabecalhoGaleria(&janela));

    // Holds pointers into secoes, so that vector must not grow or be sorted again from here on.
    std::vector<std::pair<const TSecaoGaleria*, QWidget*>> conteudos;
    for (const TSecaoGaleria& s : secoes) {
        TRotulo* titulo = CriarRotulo(&janela, 0, 0, s.Titulo, 12, CorTexto, true);
        coluna->addSpacing(EscalaDpi(12));
        coluna->addWidget(titulo);
        QWidget* conteudo = s.Criar(&janela);
        coluna->addWidget(conteudo, 0, Qt::AlignLeft);
        conteudos.emplace_back(&s, conteudo);
    }
    coluna->addStretch(1);
    janela.adjustSize();
    janela.show();
    QApplication::setActiveWindow(&janela);
    QApplication::processEvents();
    for (auto& [secao, conteudo] : conteudos)
        if (secao->Preparar) secao->Preparar(conteudo);
    // Repaints what the preparation steps changed before the grab.
    QApplication::processEvents();

    // grab() renders the widget and its children into a pixmap without reading the screen, so it
    // also works on the offscreen platform.
    const QPixmap imagem = janela.grab();
    if (!imagem.save(arquivo, "PNG")) {
        QTextStream(stderr) << QStringLiteral("não foi possível gravar %1\n").arg(arquivo);
        return 1;
    }
    return 0;
}
