#include "ui/grade.h"

#include "core/formatacao.h"
#include "data/conversao.h"
#include "ui/desenho.h"
#include "ui/icones.h"
#include "ui/painel.h"
#include "ui/tema.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kAlturaCabecalho = 38;
constexpr int kLarguraMinima = 30;
constexpr int kRecuoTexto = 14;
constexpr int kLinhasPorRolagem = 3;

unsigned FlagsAlinhamento(Qt::AlignmentFlag a) {
    if (a & Qt::AlignHCenter) return dtCentroH;
    if (a & Qt::AlignRight) return dtDireita;
    return dtEsquerda;
}

} // namespace

TGrade::TGrade(QWidget* pai)
    : QAbstractScrollArea(pai), FTextoVazio(QStringLiteral("Nenhum registro encontrado")) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // O conteúdo acompanha o polegar enquanto ele é arrastado.
    verticalScrollBar()->setTracking(true);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ParaQColor(CorSuperficie));
    pal.setColor(QPalette::Window, ParaQColor(CorSuperficie));
    setPalette(pal);
    setFont(CriarFonte(10, false));
    AtualizarRolagem();
}

void TGrade::AddColuna(const QString& titulo, const QString& campo, TTipoColuna tipo, int peso,
                       Qt::AlignmentFlag alinhamento) {
    // As linhas guardadas têm a largura antiga: uma coluna nova começa a grade vazia.
    if (!FIds.empty()) Limpar();
    FColunas.push_back({titulo, campo, tipo, peso, alinhamento});
    CalcularLarguras();
    viewport()->update();
}

void TGrade::DefinirPintor(int coluna, TPintorCelula pintor) {
    if (coluna < 0) return;
    if (FPintores.size() <= size_t(coluna)) FPintores.resize(size_t(coluna) + 1);
    FPintores[size_t(coluna)] = std::move(pintor);
    viewport()->update();
}

void TGrade::Limpar() {
    FCelulas.clear();
    FIds.clear();
}

void TGrade::AddLinha(int id, std::initializer_list<TValor> valores) {
    const size_t inicio = FCelulas.size();
    // Além das colunas, não há onde mostrar.
    for (const TValor& v : valores) {
        if (FCelulas.size() - inicio == Largura()) break;
        FCelulas.push_back(v);
    }
    FecharLinha(id, inicio);
}

void TGrade::FecharLinha(int id, size_t inicio) {
    // Valores que faltam ficam nulos.
    FCelulas.resize(inicio + Largura(), TValor::Nulo());
    FIds.push_back(id);
}

void TGrade::CarregarDataSet(TConsulta ds) {
    Limpar();
    ds.Primeiro();
    // Posição de cada campo procurada uma vez, sem diferença de caixa; o que a consulta não tem fica nulo.
    std::vector<int> campos;
    for (const TColunaGrade& c : FColunas)
        campos.push_back(ds.Campo(c.Campo));
    const int cId = ds.Campo(QStringLiteral("id"));
    for (; !ds.Fim(); ds.Proximo()) {
        const size_t inicio = FCelulas.size();
        for (const int i : campos)
            FCelulas.push_back(i < 0 ? TValor::Nulo() : ds.Celula(i));
        FecharLinha(cId < 0 ? 0 : int(ValorParaInteiro(ds.Celula(cId))), inicio);
    }
    Finalizar();
}

void TGrade::Finalizar() {
    const int anterior = FLinhaAtual;
    FTotalLinhas = std::max(Quantidade(), 1) + 1;
    // A seleção fica na mesma posição, não no mesmo id; quem quer o mesmo registro chama SelecionarId.
    FLinhaAtual = (anterior >= 1 && anterior < FTotalLinhas) ? anterior : 1;
    if (FHover >= FTotalLinhas) FHover = -1;
    AtualizarRolagem();
    MoverPara(FLinhaAtual);
    CalcularLarguras();
    viewport()->update();
    if (FLinhaAtual != anterior) emit SelecaoMudou();
}

int TGrade::LinhaSelecionada() const {
    const int i = FLinhaAtual - 1;
    return (i >= 0 && i < Quantidade()) ? i : -1;
}

int TGrade::IdSelecionado() const {
    return IdDaLinha(LinhaSelecionada());
}

int TGrade::IdDaLinha(int linha) const {
    return (linha >= 0 && linha < int(FIds.size())) ? FIds[size_t(linha)] : 0;
}

void TGrade::SelecionarId(int id) {
    const auto it = std::find(FIds.begin(), FIds.end(), id);
    if (it != FIds.end()) SelecionarLinha(int(it - FIds.begin()));
}

void TGrade::SelecionarLinha(int indice) {
    // Só linhas que a grade já mostra (depois de Finalizar).
    if (indice < 0 || indice >= Quantidade() || indice + 1 >= FTotalLinhas) return;
    MoverPara(indice + 1);
}

TValor TGrade::Valor(int linha, int coluna) const {
    if (linha < 0 || linha >= Quantidade()) return TValor::Nulo();
    if (coluna < 0 || size_t(coluna) >= Largura()) return TValor::Nulo();
    return FCelulas[size_t(linha) * Largura() + size_t(coluna)];
}

void TGrade::DefinirTextoVazio(const QString& texto) {
    FTextoVazio = texto;
    viewport()->update();
}

void TGrade::DefinirAlturaLinha(int altura) {
    FAlturaLinha = altura;
    AtualizarRolagem();
    viewport()->update();
}

int TGrade::AlturaCabecalho() const {
    return EscalaDpi(kAlturaCabecalho);
}

int TGrade::AlturaLinha() const {
    return std::max(1, EscalaDpi(FAlturaLinha));
}

int TGrade::LinhaTopo() const {
    return verticalScrollBar()->value() + 1;
}

int TGrade::LinhasVisiveis() const {
    // Só linhas inteiras contam; ao menos uma, para que o topo nunca passe da última linha.
    // A altura vem da própria grade (sem moldura nem barra horizontal): a da área visível só é
    // acertada quando a grade aparece, e as telas enchem a grade antes disso.
    return std::max(1, (contentsRect().height() - AlturaCabecalho()) / AlturaLinha());
}

int TGrade::LarguraColuna(int coluna) const {
    return (coluna >= 0 && coluna < int(FLarguras.size())) ? FLarguras[size_t(coluna)] : 0;
}

int TGrade::LinhaEm(const QPoint& ponto) const {
    if (ponto.y() < AlturaCabecalho() || ponto.y() >= viewport()->height() || ponto.x() < 0 ||
        ponto.x() >= viewport()->width())
        return -1;
    const int r = LinhaTopo() + (ponto.y() - AlturaCabecalho()) / AlturaLinha();
    return r < FTotalLinhas ? r : -1;
}

QRect TGrade::RetCelula(int linhaGrade, int coluna) const {
    int x = 0;
    for (int c = 0; c < coluna && c < int(FLarguras.size()); ++c)
        x += FLarguras[size_t(c)];
    const int w = LarguraColuna(coluna);
    if (linhaGrade == 0) return QRect(x, 0, w, AlturaCabecalho());
    const int y = AlturaCabecalho() + (linhaGrade - LinhaTopo()) * AlturaLinha();
    return QRect(x, y, w, AlturaLinha());
}

void TGrade::CalcularLarguras() {
    const int w = viewport()->width();
    if (FColunas.empty() || w <= 0) return;
    int soma = 0;
    for (const TColunaGrade& c : FColunas)
        soma += c.Peso;
    const int minimo = EscalaDpi(kLarguraMinima);
    FLarguras.assign(FColunas.size(), 0);
    int total = 0;
    for (size_t i = 0; i + 1 < FColunas.size(); ++i) {
        // Divisão inteira em 64 bits, truncando para zero como o resto do cálculo.
        const int l = std::max(minimo, int(std::int64_t(w) * FColunas[i].Peso / std::max(soma, 1)));
        FLarguras[i] = l;
        total += l;
    }
    // A última fecha a largura exata, salvo quando os mínimos já passaram dela.
    FLarguras.back() = std::max(minimo, w - total);
}

void TGrade::AtualizarRolagem() {
    QScrollBar* b = verticalScrollBar();
    const int visiveis = LinhasVisiveis();
    b->setRange(0, std::max(0, FTotalLinhas - visiveis - 1));
    b->setPageStep(visiveis);
}

void TGrade::DefinirTopo(int linha) {
    // O valor da barra é o topo menos as linhas fixas.
    verticalScrollBar()->setValue(linha - 1);
}

void TGrade::MoverPara(int linhaGrade) {
    linhaGrade = std::clamp(linhaGrade, 1, FTotalLinhas - 1);
    const int topo = LinhaTopo();
    const int visiveis = LinhasVisiveis();
    if (linhaGrade < topo)
        DefinirTopo(linhaGrade);
    else if (linhaGrade >= topo + visiveis)
        DefinirTopo(linhaGrade - visiveis + 1);
    if (linhaGrade == FLinhaAtual) return;
    FLinhaAtual = linhaGrade;
    viewport()->update();
    emit SelecaoMudou();
}

void TGrade::Rolar(int delta) {
    if (delta == 0) return;
    const int sinal = delta > 0 ? 1 : -1;
    const int maximo = std::max(1, FTotalLinhas - LinhasVisiveis());
    const int novo = std::clamp(LinhaTopo() - sinal * kLinhasPorRolagem, 1, maximo);
    if (novo != LinhaTopo()) DefinirTopo(novo);
}

void TGrade::MudarHover(int linha) {
    if (linha == FHover) return;
    FHover = linha;
    viewport()->update();
}

QString TGrade::TextoCelula(TTipoColuna tipo, const TValor& v) {
    if (v.EhNulo()) return {};
    switch (tipo) {
    case TTipoColuna::tcMoeda:
    case TTipoColuna::tcMoedaForte:
        return FormatarMoeda(ValorParaNumero(v));
    case TTipoColuna::tcData:
        return FormatarData(ValorParaData(v));
    case TTipoColuna::tcNumero:
        return FormatarNumero(ValorParaNumero(v), 2);
    case TTipoColuna::tcInteiro:
        return FormatarNumero(ValorParaNumero(v), 0);
    case TTipoColuna::tcPercent:
        return FormatarPercentual(ValorParaNumero(v));
    default:
        return ValorParaTexto(v);
    }
}

void TGrade::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    // Fora das células (à direita das colunas, abaixo da última linha) a grade é branca.
    p.fillRect(area, ParaQColor(CorSuperficie));
    const int n = int(FColunas.size());
    for (int c = 0; c < n; ++c)
        PintarCabecalho(p, RetCelula(0, c), FColunas[size_t(c)]);
    p.setClipRect(Ret(0, AlturaCabecalho(), area.width(), area.height()));
    for (int r = LinhaTopo(); r < FTotalLinhas; ++r) {
        const QRect primeira = RetCelula(r, 0);
        if (primeira.top() >= area.height()) break;
        for (int c = 0; c < n; ++c)
            PintarCelula(p, RetCelula(r, c), r, c);
    }
    p.setClipping(false);
    if (Quantidade() == 0) PintarVazio(p);
}

void TGrade::PintarCabecalho(QPainter& p, const QRect& r, const TColunaGrade& c) {
    p.fillRect(r, ParaQColor(CorCabecalho));
    LinhaFina(p, r.left(), Direita(r), Base(r), CorLinha);
    const QRect tr = r.adjusted(EscalaDpi(kRecuoTexto), 0, -EscalaDpi(kRecuoTexto), 0);
    AplicarFonte(p, 8, CorTextoSuave, true);
    DesenharTexto(p, tr, c.Titulo.toUpper(),
                  dtLinhaUnica | dtCentroV | dtReticencias | FlagsAlinhamento(c.Alinhamento));
}

void TGrade::PintarCelula(QPainter& p, const QRect& r, int linhaGrade, int coluna) {
    const int i = linhaGrade - 1;
    const bool dados = i >= 0 && i < Quantidade();
    TCor fundo = CorSuperficie;
    if (dados && linhaGrade == FLinhaAtual)
        fundo = CorPrimariaSuave;
    else if (dados && linhaGrade == FHover)
        fundo = CorHover;
    p.fillRect(r, ParaQColor(fundo));
    if (!dados) return;
    LinhaFina(p, r.left(), Direita(r), Base(r), CorLinha);

    if (size_t(coluna) >= Largura()) return;
    const TColunaGrade& c = FColunas[size_t(coluna)];
    const QRect tr = r.adjusted(EscalaDpi(kRecuoTexto), 0, -EscalaDpi(kRecuoTexto), 0);
    if (size_t(coluna) < FPintores.size() && FPintores[size_t(coluna)]) {
        p.save();
        FPintores[size_t(coluna)](p, tr, i);
        p.restore();
        return;
    }
    const QString texto = TextoCelula(c.Tipo, FCelulas[size_t(i) * Largura() + size_t(coluna)]);
    switch (c.Tipo) {
    case TTipoColuna::tcStatus:
        DesenharStatus(p, tr.left(), tr, texto, c.Alinhamento & Qt::AlignHCenter);
        return;
    case TTipoColuna::tcForte:
    case TTipoColuna::tcMoedaForte:
        AplicarFonte(p, 10, CorTexto, true);
        break;
    case TTipoColuna::tcSuave:
        AplicarFonte(p, 9, CorTextoSuave, false);
        break;
    default:
        AplicarFonte(p, 10, CorTexto, false);
        break;
    }
    DesenharTexto(p, tr, texto, dtLinhaUnica | dtCentroV | dtReticencias | FlagsAlinhamento(c.Alinhamento));
}

void TGrade::PintarVazio(QPainter& p) {
    const int w = viewport()->width();
    const int t = AlturaCabecalho();
    // Esconde a linha em branco e mostra a lupa com a mensagem logo abaixo do cabeçalho.
    p.fillRect(Ret(0, t, w, viewport()->height()), ParaQColor(CorSuperficie));
    DesenharIcone(p, Ret(0, t + EscalaDpi(20), w, t + EscalaDpi(70)), Glifo(0xE721), CorTextoFraco, 20);
    AplicarFonte(p, 10, CorTextoSuave, false);
    DesenharTexto(p, Ret(0, t + EscalaDpi(70), w, t + EscalaDpi(100)), FTextoVazio,
                  dtLinhaUnica | dtCentroH | dtCentroV);
}

void TGrade::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    AtualizarRolagem();
    CalcularLarguras();
    viewport()->update();
}

void TGrade::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const int r = LinhaEm(e->position().toPoint());
    if (e->button() == Qt::LeftButton && r >= 1) MoverPara(r);
}

void TGrade::mouseDoubleClickEvent(QMouseEvent* e) {
    // O segundo clique também seleciona, e a tela age sobre a linha selecionada.
    const int r = LinhaEm(e->position().toPoint());
    if (e->button() == Qt::LeftButton && r >= 1) MoverPara(r);
    if (e->button() == Qt::LeftButton) emit DuploClique();
}

void TGrade::mouseMoveEvent(QMouseEvent* e) {
    MudarHover(LinhaEm(e->position().toPoint()));
}

bool TGrade::event(QEvent* e) {
    // A barra de rolagem tem o trilho transparente: atrás dela, a faixa do cabeçalho continua até a
    // borda, e o resto fica branco como as linhas.
    if (e->type() == QEvent::Paint) {
        QPainter p(this);
        p.fillRect(rect(), ParaQColor(CorSuperficie));
        p.fillRect(Ret(0, 0, width(), AlturaCabecalho()), ParaQColor(CorCabecalho));
        LinhaFina(p, 0, width(), AlturaCabecalho(), CorLinha);
    }
    return QAbstractScrollArea::event(e);
}

bool TGrade::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Leave) MudarHover(-1);
    return QAbstractScrollArea::viewportEvent(e);
}

void TGrade::scrollContentsBy(int, int) {
    viewport()->update();
}

void TGrade::keyPressEvent(QKeyEvent* e) {
    const int tecla = e->key();
    emit TeclaPressionada(tecla);
    const int pagina = LinhasVisiveis();
    switch (tecla) {
    case Qt::Key_Up:
        MoverPara(FLinhaAtual - 1);
        break;
    case Qt::Key_Down:
        MoverPara(FLinhaAtual + 1);
        break;
    case Qt::Key_PageUp:
        MoverPara(FLinhaAtual - pagina);
        break;
    case Qt::Key_PageDown:
        MoverPara(FLinhaAtual + pagina);
        break;
    case Qt::Key_Home:
        MoverPara(1);
        break;
    case Qt::Key_End:
        MoverPara(FTotalLinhas - 1);
        break;
    default:
        // Enter, Delete e as demais seguem para quem está acima.
        e->ignore();
        return;
    }
    e->accept();
}

void TGrade::wheelEvent(QWheelEvent* e) {
    // Cada entalhe (120) rola três linhas, sem mudar a seleção; toques finos se acumulam.
    FRodaAcumulada += e->angleDelta().y();
    while (std::abs(FRodaAcumulada) >= 120) {
        const int sinal = FRodaAcumulada > 0 ? 1 : -1;
        Rolar(sinal);
        FRodaAcumulada -= sinal * 120;
    }
    e->accept();
}
