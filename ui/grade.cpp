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
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kAlturaCabecalho = 38;
constexpr int kLarguraMinima = 30;
constexpr int kLarguraMinimaLivre = 72; // até onde um nome ou descrição cede largura
constexpr int kRecuoTexto = 14;
constexpr int kLinhasPorRolagem = 3;
constexpr int kFolgaMedida = 2; // arredondamento da medida de texto
constexpr int kCandidatosTexto = 16;
constexpr int kFolgaPilula = 30;  // ponto, espaços e pontas arredondadas em volta do texto (DesenharStatus)
constexpr int kLarguraPonto = 10; // a situação só como ponto

bool TipoLivre(TTipoColuna t) {
    return t == TTipoColuna::tcTexto || t == TTipoColuna::tcSuave || t == TTipoColuna::tcForte;
}

bool TipoNumerico(TTipoColuna t) {
    return t == TTipoColuna::tcMoeda || t == TTipoColuna::tcMoedaForte || t == TTipoColuna::tcNumero ||
           t == TTipoColuna::tcInteiro || t == TTipoColuna::tcPercent;
}

struct TLetraColuna {
    double Pontos;
    bool Negrito;
    TCor Cor;
};

// A letra em que cada tipo de coluna é desenhado (a situação tem a sua, a da pílula).
TLetraColuna LetraDaColuna(TTipoColuna t) {
    switch (t) {
    case TTipoColuna::tcStatus:
        return {8, true, CorTexto};
    case TTipoColuna::tcForte:
    case TTipoColuna::tcMoedaForte:
        return {10, true, CorTexto};
    case TTipoColuna::tcSuave:
        return {9, false, CorTextoSuave};
    default:
        return {10, false, CorTexto};
    }
}

QFont FonteDaColuna(TTipoColuna t) {
    const TLetraColuna l = LetraDaColuna(t);
    return CriarFonte(l.Pontos, l.Negrito);
}

// Os algarismos podem ter larguras diferentes: com o mais largo em todas as casas, a medida vale para
// qualquer valor da mesma forma ("PED-0418" mede como "PED-0000" se o 0 for o mais largo).
QString ComAlgarismoMaisLargo(QString texto, const QFontMetrics& fm) {
    QChar largo = QLatin1Char('0');
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(largo)) largo = QChar(d);
    for (QChar& c : texto)
        if (c.isDigit()) c = largo;
    return texto;
}

// Tira `excesso` das colunas que ainda estão acima do piso, na proporção dos pesos; a que chega ao
// piso para e o resto vai para as outras. Cada volta tira ao menos um pixel ou termina.
int Ceder(std::vector<int>& larguras, const std::vector<int>& pisos, const std::vector<TColunaGrade>& colunas,
          int excesso) {
    while (excesso > 0) {
        int pesos = 0;
        for (size_t i = 0; i < colunas.size(); ++i)
            if (larguras[i] > pisos[i]) pesos += std::max(colunas[i].Peso, 1);
        if (pesos == 0) break;
        int tirado = 0;
        for (size_t i = 0; i < colunas.size() && tirado < excesso; ++i) {
            if (larguras[i] <= pisos[i]) continue;
            int parte = std::max(1, int(std::int64_t(excesso) * std::max(colunas[i].Peso, 1) / pesos));
            parte = std::min({parte, larguras[i] - pisos[i], excesso - tirado});
            larguras[i] -= parte;
            tirado += parte;
        }
        if (tirado == 0) break;
        excesso -= tirado;
    }
    return excesso;
}

unsigned FlagsAlinhamento(Qt::AlignmentFlag a) {
    if (a & Qt::AlignHCenter) return dtCentroH;
    if (a & Qt::AlignRight) return dtDireita;
    return dtEsquerda;
}

// Uma linha de `largura` células no fim de `celulas`: além das colunas, não há onde mostrar; as que
// faltam ficam nulas.
void AcrescentarLinha(std::vector<TValor>& celulas, size_t largura, std::initializer_list<TValor> valores) {
    const size_t inicio = celulas.size();
    for (const TValor& v : valores) {
        if (celulas.size() - inicio == largura) break;
        celulas.push_back(v);
    }
    celulas.resize(inicio + largura, TValor::Nulo());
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
    // The bar counts rows, not pixels, so one step is one row.
    verticalScrollBar()->setSingleStep(1);
    // Without tracking, mouse moves would arrive just while a button is held and the hover row
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent has to cover the whole viewport itself; it
    // starts by filling it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ParaQColor(CorSuperficie));
    pal.setColor(QPalette::Window, ParaQColor(CorSuperficie));
    setPalette(pal);
    setFont(CriarFonte(10, false));
    AtualizarRolagem();
}

void TGrade::AddColuna(const QString& titulo, const QString& campo, TTipoColuna tipo, int peso,
                       Qt::AlignmentFlag alinhamento, TCorteColuna corte) {
    // As linhas guardadas têm a largura antiga: uma coluna nova começa a grade vazia.
    if (!FIds.empty() || FFonte) Limpar();
    const bool livre = corte == TCorteColuna::ccPeloTipo ? TipoLivre(tipo) : corte == TCorteColuna::ccLivre;
    FColunas.push_back({titulo, campo, tipo, peso, alinhamento, livre});
    MedirColunas();
    CalcularLarguras();
    viewport()->update();
}

void TTrechoGrade::Adicionar(int id, std::initializer_list<TValor> valores) {
    AcrescentarLinha(FCelulas, FLargura, valores);
    FIds.push_back(id);
}

void TTrechoGrade::Adicionar(int id, const TConsulta& linha, const std::vector<int>& campos) {
    const size_t inicio = FCelulas.size();
    for (size_t i = 0; i < campos.size() && i < FLargura; ++i)
        FCelulas.push_back(campos[i] < 0 ? TValor::Nulo() : linha.Celula(campos[i]));
    FCelulas.resize(inicio + FLargura, TValor::Nulo());
    FIds.push_back(id);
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
    FFonte.reset();
    FTrechos.clear();
    FQuantidadeFonte = 0;
}

void TGrade::DefinirFonte(std::unique_ptr<TFonteGrade> fonte) {
    Limpar();
    FFonte = std::move(fonte);
    FQuantidadeFonte = FFonte ? std::max(0, FFonte->Quantidade()) : 0;
    Finalizar();
}

const TGrade::TTrechoLido& TGrade::TrechoDaLinha(int linha) const {
    const int indice = linha / kLinhasTrecho;
    auto it = FTrechos.find(indice);
    if (it == FTrechos.end()) {
        // Cabe um trecho novo: sai o usado há mais tempo.
        if (int(FTrechos.size()) >= kTrechosGuardados) {
            auto velho = std::min_element(FTrechos.begin(), FTrechos.end(), [](const auto& a, const auto& b) {
                return a.second.Uso < b.second.Uso;
            });
            FTrechos.erase(velho);
        }
        TTrechoGrade trecho(Largura());
        FFonte->Ler(indice * kLinhasTrecho, kLinhasTrecho, trecho);
        it = FTrechos.emplace(indice, TTrechoLido{std::move(trecho.FCelulas), std::move(trecho.FIds), 0})
                 .first;
        FMedirDeNovo = true;
    }
    it->second.Uso = ++FUsoTrechos;
    return it->second;
}

const TValor* TGrade::CelulasDaLinha(int linha) const {
    if (linha < 0 || linha >= Quantidade()) return nullptr;
    if (!FFonte) return &FCelulas[size_t(linha) * Largura()];
    const TTrechoLido& t = TrechoDaLinha(linha);
    const size_t i = size_t(linha % kLinhasTrecho);
    // A lista encolheu desde a contagem (outro processo excluiu): a linha fica em branco até reler.
    return i < t.Ids.size() ? &t.Celulas[i * Largura()] : nullptr;
}

void TGrade::ConferirFonte() {
    if (FFonte && FFonte->Mudou()) Reancorar();
}

void TGrade::Reancorar() {
    // O registro do topo e o selecionado, pelo que já foi lido (sem ler nada da lista que mudou).
    auto idLido = [this](int linha) {
        const auto it = FTrechos.find(linha / kLinhasTrecho);
        if (linha < 0 || it == FTrechos.end()) return 0;
        const size_t i = size_t(linha % kLinhasTrecho);
        return i < it->second.Ids.size() ? it->second.Ids[i] : 0;
    };
    const int topo = LinhaTopo() - 1;
    const int idTopo = idLido(topo);
    const int idSelecionado = idLido(FLinhaAtual - 1);
    FFonte->Reler();
    FTrechos.clear();
    FQuantidadeFonte = std::max(0, FFonte->Quantidade());
    FTotalLinhas = std::max(FQuantidadeFonte, 1) + 1;
    AtualizarRolagem();
    const int novoTopo = idTopo > 0 ? FFonte->Posicao(idTopo) : -1;
    DefinirTopo((novoTopo >= 0 ? novoTopo : std::min(topo, FQuantidadeFonte - 1)) + 1);
    const int novaSelecao = idSelecionado > 0 ? FFonte->Posicao(idSelecionado) : -1;
    const int anterior = FLinhaAtual;
    FLinhaAtual = std::clamp(novaSelecao >= 0 ? novaSelecao + 1 : FLinhaAtual, 1, FTotalLinhas - 1);
    if (FHover >= FTotalLinhas) FHover = -1;
    MedirColunas();
    CalcularLarguras();
    viewport()->update();
    emit FonteRelida();
    if (FLinhaAtual != anterior || IdSelecionado() != idSelecionado) emit SelecaoMudou();
}

void TGrade::AddLinha(int id, std::initializer_list<TValor> valores) {
    AcrescentarLinha(FCelulas, Largura(), valores);
    FIds.push_back(id);
}

// Both loading paths end here, which keeps FCelulas.size() equal to FIds.size() × Largura(). Valor
// and PintarCelula compute positions from that, so a row must not be stored in another way.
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
    // Without an id column the rows get id 0, the same value IdSelecionado returns when nothing is
    // selected.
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
    LerVisiveis();
    MedirColunas();
    CalcularLarguras();
    viewport()->update();
    if (FLinhaAtual != anterior) emit SelecaoMudou();
}

// An empty grid still has FLinhaAtual at 1, the blank line; the test against Quantidade() turns
// that into −1.
int TGrade::LinhaSelecionada() const {
    const int i = FLinhaAtual - 1;
    return (i >= 0 && i < Quantidade()) ? i : -1;
}

int TGrade::IdSelecionado() const {
    return IdDaLinha(LinhaSelecionada());
}

int TGrade::IdDaLinha(int linha) const {
    if (linha < 0 || linha >= Quantidade()) return 0;
    if (!FFonte) return FIds[size_t(linha)];
    const TTrechoLido& t = TrechoDaLinha(linha);
    const size_t i = size_t(linha % kLinhasTrecho);
    return i < t.Ids.size() ? t.Ids[i] : 0;
}

void TGrade::SelecionarId(int id) {
    if (FFonte) {
        if (id <= 0) return;
        // O registro já lido não pede a posição à fonte.
        for (const auto& [indice, t] : FTrechos)
            for (size_t i = 0; i < t.Ids.size(); ++i)
                if (t.Ids[i] == id) return SelecionarLinha(indice * kLinhasTrecho + int(i));
        if (const int posicao = FFonte->Posicao(id); posicao >= 0) SelecionarLinha(posicao);
        return;
    }
    const auto it = std::find(FIds.begin(), FIds.end(), id);
    if (it != FIds.end()) SelecionarLinha(int(it - FIds.begin()));
}

void TGrade::SelecionarLinha(int indice) {
    // Só linhas que a grade já mostra (depois de Finalizar).
    if (indice < 0 || indice >= Quantidade() || indice + 1 >= FTotalLinhas) return;
    MoverPara(indice + 1);
}

TValor TGrade::Valor(int linha, int coluna) const {
    if (coluna < 0 || size_t(coluna) >= Largura()) return TValor::Nulo();
    const TValor* celulas = CelulasDaLinha(linha);
    return celulas ? celulas[coluna] : TValor::Nulo();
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

// At least 1, since LinhasVisiveis and LinhaEm divide by it.
int TGrade::AlturaLinha() const {
    return std::max(1, EscalaDpi(FAlturaLinha));
}

int TGrade::LinhaTopo() const {
    return verticalScrollBar()->value() + 1;
}

// At 96 DPI, a grid 400 high with the default row height gives (400 − 38) / 44 = 8.
int TGrade::LinhasVisiveis() const {
    // Só linhas inteiras contam; ao menos uma, para que o topo nunca passe da última linha.
    // A altura vem da própria grade (sem moldura nem barra horizontal): a da área visível só é
    // acertada quando a grade aparece, e as telas enchem a grade antes disso.
    return std::max(1, (contentsRect().height() - AlturaCabecalho()) / AlturaLinha());
}

int TGrade::LarguraColuna(int coluna) const {
    return (coluna >= 0 && coluna < int(FLarguras.size())) ? FLarguras[size_t(coluna)] : 0;
}

// A row cut off at the bottom counts too. At 96 DPI with row 5 on top, y = 130 gives 5 + (130 −
// 38) / 44 = 7. An empty grid can return 1, its blank line.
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

int TGrade::LarguraDoValorMaisLargo(size_t coluna) const {
    const TColunaGrade& c = FColunas[coluna];
    // Os valores que a coluna tem: todas as linhas guardadas ou, com fonte, os trechos lidos e as
    // amostras que a fonte dá para a lista inteira.
    std::vector<TValor> extras;
    if (FFonte) {
        extras = FFonte->Amostras(int(coluna));
        for (const auto& [indice, t] : FTrechos)
            for (size_t i = 0; i < t.Ids.size(); ++i)
                extras.push_back(t.Celulas[i * Largura() + coluna]);
    }
    const size_t n = FFonte ? extras.size() : FIds.size();
    const size_t passo = Largura();
    auto celula = [&](size_t linha) -> const TValor& {
        return FFonte ? extras[linha] : FCelulas[linha * passo + coluna];
    };
    QStringList candidatos;
    if (TipoNumerico(c.Tipo)) {
        // O mais largo é o de maior módulo, positivo ou negativo: bastam o menor e o maior.
        bool algum = false;
        double menor = 0, maior = 0;
        for (size_t r = 0; r < n; ++r) {
            if (celula(r).EhNulo()) continue;
            const double x = ValorParaNumero(celula(r));
            menor = algum ? std::min(menor, x) : x;
            maior = algum ? std::max(maior, x) : x;
            algum = true;
        }
        if (algum) candidatos << TextoCelula(c.Tipo, TValor(menor)) << TextoCelula(c.Tipo, TValor(maior));
    } else if (c.Tipo == TTipoColuna::tcData) {
        // Toda data tem a mesma forma.
        for (size_t r = 0; r < n && candidatos.isEmpty(); ++r)
            if (!celula(r).EhNulo()) candidatos << TextoCelula(c.Tipo, celula(r));
    } else {
        // Texto: os mais compridos em caracteres, e os de até dois a menos (letras largas).
        auto tamanho = [&](const TValor& v) {
            return v.Tipo() == TTipoValor::tvTexto ? v.Texto().size() : TextoCelula(c.Tipo, v).size();
        };
        qsizetype maximo = 0;
        for (size_t r = 0; r < n; ++r)
            maximo = std::max(maximo, tamanho(celula(r)));
        for (size_t r = 0; r < n && candidatos.size() < kCandidatosTexto; ++r) {
            if (tamanho(celula(r)) + 2 < maximo) continue;
            const QString t = TextoCelula(c.Tipo, celula(r));
            if (!candidatos.contains(t)) candidatos << t;
        }
    }
    const QFontMetrics fm(FonteDaColuna(c.Tipo), viewport());
    int largura = 0;
    for (const QString& t : std::as_const(candidatos))
        largura = std::max(largura, fm.horizontalAdvance(ComAlgarismoMaisLargo(t, fm)));
    return largura;
}

void TGrade::MedirColunas() {
    FPedidas.assign(FColunas.size(), 0);
    const QFontMetrics cabecalho(CriarFonte(8, true), viewport());
    for (size_t i = 0; i < FColunas.size(); ++i) {
        const TColunaGrade& c = FColunas[i];
        if (c.Livre) continue;
        int valor = LarguraDoValorMaisLargo(i);
        if (c.Tipo == TTipoColuna::tcStatus && valor > 0) valor += EscalaDpi(kFolgaPilula);
        FPedidas[i] = std::max(valor, cabecalho.horizontalAdvance(c.Titulo.toUpper())) +
                      2 * EscalaDpi(kRecuoTexto) + EscalaDpi(kFolgaMedida);
    }
}

void TGrade::CalcularLarguras() {
    const int w = viewport()->width();
    if (FColunas.empty() || w <= 0) return;
    const size_t n = FColunas.size();
    if (FPedidas.size() != n) FPedidas.assign(n, 0);
    int soma = 0;
    for (const TColunaGrade& c : FColunas)
        soma += c.Peso;
    const int minimo = EscalaDpi(kLarguraMinima);
    // Divisão inteira em 64 bits, truncando para zero como o resto do cálculo.
    std::vector<int> base(n);
    for (size_t i = 0; i < n; ++i)
        base[i] = std::max(minimo, int(std::int64_t(w) * FColunas[i].Peso / std::max(soma, 1)));

    // Primeiro com as pílulas inteiras; se as livres no mínimo não bastam, as situações viram ponto.
    FPontos.assign(n, 0);
    std::vector<int> larguras(n), pisos(n);
    int excesso = 0;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        for (size_t i = 0; i < n; ++i) {
            const TColunaGrade& c = FColunas[i];
            if (c.Livre || FPontos[i]) {
                larguras[i] = base[i];
                const int piso = c.Livre ? kLarguraMinimaLivre : kLarguraPonto + 2 * kRecuoTexto;
                pisos[i] = std::min(base[i], EscalaDpi(piso));
            } else {
                larguras[i] = pisos[i] = std::max(base[i], FPedidas[i]);
            }
        }
        int total = 0;
        for (const int l : larguras)
            total += l;
        excesso = Ceder(larguras, pisos, FColunas, total - w);
        if (excesso <= 0 || tentativa == 1) break;
        bool algumaSituacao = false;
        for (size_t i = 0; i < n; ++i)
            if (FColunas[i].Tipo == TTipoColuna::tcStatus && !FColunas[i].Livre)
                FPontos[i] = algumaSituacao = true;
        if (!algumaSituacao) break;
    }
    if (excesso > 0) {
        // Nem assim: a grade é estreita demais para os valores, e todos cedem por igual.
        int total = 0;
        for (const int l : larguras)
            total += l;
        for (int& l : larguras)
            l = std::max(minimo, int(std::int64_t(l) * w / std::max(total, 1)));
    }
    FLarguras = larguras;
    // A última fecha a largura exata, salvo quando os mínimos já passaram dela.
    int total = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        total += FLarguras[i];
    FLarguras.back() = std::max(minimo, w - total);
}

void TGrade::AtualizarRolagem() {
    QScrollBar* b = verticalScrollBar();
    const int visiveis = LinhasVisiveis();
    // The maximum leaves the last row whole at the bottom: 100 records give a total of 101, and
    // with 8 visible the bar stops at 92, which is top row 93 and shows 93 to 100.
    b->setRange(0, std::max(0, FTotalLinhas - visiveis - 1));
    b->setPageStep(visiveis);
}

void TGrade::DefinirTopo(int linha) {
    // O valor da barra é o topo menos as linhas fixas.
    verticalScrollBar()->setValue(linha - 1);
}

// Callers may pass a row out of range, which is clamped. It scrolls as little as possible: with
// row 5 on top and 8 visible, going to 20 puts 13 on top. Choosing the current row again can still
// scroll it into view, but emits nothing.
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

// The sign of delta counts, not its size. From top row 5 a positive delta goes to 2, and the next
// one stops at 1.
void TGrade::Rolar(int delta) {
    if (delta == 0) return;
    const int sinal = delta > 0 ? 1 : -1;
    const int maximo = std::max(1, FTotalLinhas - LinhasVisiveis());
    const int novo = std::clamp(LinhaTopo() - sinal * kLinhasPorRolagem, 1, maximo);
    if (novo != LinhaTopo()) DefinirTopo(novo);
}

void TGrade::MudarHover(int linha) {
    // Mouse moves arrive in a stream; leaving early avoids a full repaint while the pointer stays
    // within one row.
    if (linha == FHover) return;
    FHover = linha;
    viewport()->update();
}

QString TGrade::TextoCelula(TTipoColuna tipo, const TValor& v) {
    // Checked before the conversions, so a missing amount or date shows as blank rather than as a
    // formatted value.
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

void TGrade::LerVisiveis() {
    // Antes de pintar: os trechos da área visível (e a medida das colunas, se um deles pede mais).
    if (!FFonte) return;
    const int ultima = std::min(Quantidade(), LinhaTopo() - 1 + LinhasVisiveis() + 1);
    for (int linha = LinhaTopo() - 1; linha < ultima; linha += kLinhasTrecho)
        TrechoDaLinha(linha);
    if (ultima > 0) TrechoDaLinha(ultima - 1);
    if (FMedirDeNovo) {
        FMedirDeNovo = false;
        const std::vector<int> antes = FPedidas;
        MedirColunas();
        if (FPedidas != antes) CalcularLarguras();
    }
}

void TGrade::paintEvent(QPaintEvent*) {
    ConferirFonte();
    LerVisiveis();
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
    const TValor* celulas = CelulasDaLinha(i);
    if (!celulas) return;
    const QString texto = TextoCelula(c.Tipo, celulas[coluna]);
    const bool centro = c.Alinhamento & Qt::AlignHCenter;
    if (c.Tipo == TTipoColuna::tcStatus) {
        if (StatusComoPonto(coluna) || !CabePilula(coluna, texto, tr.width()))
            DesenharPontoStatus(p, tr, texto, centro);
        else
            DesenharStatus(p, tr.left(), tr, texto, centro);
        return;
    }
    const TLetraColuna letra = LetraDaColuna(c.Tipo);
    AplicarFonte(p, letra.Pontos, letra.Cor, letra.Negrito);
    DesenharTexto(p, tr, texto, dtLinhaUnica | dtCentroV | dtReticencias | FlagsAlinhamento(c.Alinhamento));
}

bool TGrade::StatusComoPonto(int coluna) const {
    return coluna >= 0 && size_t(coluna) < FPontos.size() && FPontos[size_t(coluna)];
}

bool TGrade::CabePilula(int coluna, const QString& texto, int largura) const {
    const QFontMetrics fm(FonteDaColuna(FColunas[size_t(coluna)].Tipo), viewport());
    return fm.horizontalAdvance(texto) + EscalaDpi(kFolgaPilula) <= largura;
}

QString TGrade::TextoVisivel(int linha, int coluna) const {
    if (linha < 0 || linha >= Quantidade() || coluna < 0 || size_t(coluna) >= FColunas.size()) return {};
    const TColunaGrade& c = FColunas[size_t(coluna)];
    const QString texto = TextoCelula(c.Tipo, Valor(linha, coluna));
    const int largura = LarguraColuna(coluna) - 2 * EscalaDpi(kRecuoTexto);
    if (c.Tipo == TTipoColuna::tcStatus)
        return StatusComoPonto(coluna) || !CabePilula(coluna, texto, largura) ? QString() : texto;
    // A mesma conta de DesenharTexto: a letra da coluna, na área visível da grade.
    return QFontMetrics(FonteDaColuna(c.Tipo), viewport()).elidedText(texto, Qt::ElideRight, largura);
}

int TGrade::ColunaEm(int x) const {
    for (int c = 0, esquerda = 0; c < int(FLarguras.size()); esquerda += FLarguras[size_t(c)], ++c)
        if (x >= esquerda && x < esquerda + FLarguras[size_t(c)]) return c;
    return -1;
}

bool TGrade::MostrarDica(QHelpEvent* e) {
    // Sobre um texto cortado ou uma situação em ponto, a dica mostra o texto inteiro.
    const int r = LinhaEm(e->pos());
    const int c = ColunaEm(e->pos().x());
    if (r >= 1 && c >= 0 && r - 1 < Quantidade()) {
        const QString inteiro = TextoCelula(FColunas[size_t(c)].Tipo, Valor(r - 1, c));
        if (!inteiro.isEmpty() && TextoVisivel(r - 1, c) != inteiro) {
            QToolTip::showText(e->globalPos(), inteiro, viewport(), RetCelula(r, c));
            return true;
        }
    }
    QToolTip::hideText();
    e->ignore();
    return true;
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

// The height decides how many rows fit and the width decides the columns, so both are
// recalculated.
void TGrade::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    AtualizarRolagem();
    CalcularLarguras();
    viewport()->update();
}

// A click on the header or below the rows takes the focus but leaves the selection alone.
void TGrade::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const int r = LinhaEm(e->position().toPoint());
    if (e->button() == Qt::LeftButton && r >= 1) MoverPara(r);
}

void TGrade::mouseDoubleClickEvent(QMouseEvent* e) {
    // O segundo clique também seleciona, e a tela age sobre a linha selecionada.
    const int r = LinhaEm(e->position().toPoint());
    if (e->button() == Qt::LeftButton && r >= 1) MoverPara(r);
    // Emitted after the selection, and also for a double click outside the rows. The receiver
    // should read the selected row and expect −1, or id 0, when the grid is empty.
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
    if (e->type() == QEvent::ToolTip) return MostrarDica(static_cast<QHelpEvent*>(e));
    return QAbstractScrollArea::viewportEvent(e);
}

void TGrade::scrollContentsBy(int, int) {
    ConferirFonte();
    viewport()->update();
}

// The signal goes out before the move, so a receiver still sees the old selection. Moves past the
// ends are left to MoverPara: Page Up from row 3 with 8 visible asks for −5 and gets 1.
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
    // Steps of 50 add up to 150 on the third, which scrolls once and keeps 30; a single −250
    // scrolls down twice and keeps −10.
    while (std::abs(FRodaAcumulada) >= 120) {
        const int sinal = FRodaAcumulada > 0 ? 1 : -1;
        Rolar(sinal);
        FRodaAcumulada -= sinal * 120;
    }
    // Accepted even when the list is at its end, so the wheel does not pass on to a scrolling
    // parent.
    e->accept();
}
