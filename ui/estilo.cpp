#include "ui/estilo.h"

#include "ui/combo_moderno.h"
#include "ui/desenho.h"
#include "ui/tema.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

constexpr int kFaixa = 12;  // largura reservada da barra e do cursor sob o mouse (96 DPI)
constexpr int kFina = 8;    // cursor em repouso
constexpr int kMinimo = 32; // comprimento mínimo do cursor

const QStyleOptionSlider* OpcaoBarra(QStyle::ComplexControl controle, const QStyleOptionComplex* opcao) {
    return controle == QStyle::CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(opcao) : nullptr;
}

// O cursor ao longo da barra (início e comprimento), dentro do trilho inteiro.
std::pair<int, int> CursorAoLongo(const QStyleOptionSlider& b) {
    const bool horizontal = b.orientation == Qt::Horizontal;
    const int trilho = horizontal ? b.rect.width() : b.rect.height();
    const qint64 faixa = qint64(b.maximum) - b.minimum;
    int comprimento = trilho;
    if (faixa > 0) comprimento = int(qint64(trilho) * b.pageStep / std::max<qint64>(faixa + b.pageStep, 1));
    comprimento = std::clamp(comprimento, std::min(EscalaDpi(kMinimo), trilho), trilho);
    const int inicio = QStyle::sliderPositionFromValue(b.minimum, b.maximum, b.sliderPosition,
                                                       trilho - comprimento, b.upsideDown);
    return {inicio, comprimento};
}

// Fino em repouso; cheio com o mouse sobre a barra ou arrastando o cursor (mesmo com o mouse fora dela).
int EspessuraCursor(const QStyleOptionComplex& opcao) {
    const bool arrastando =
        (opcao.state & QStyle::State_Sunken) && (opcao.activeSubControls & QStyle::SC_ScrollBarSlider);
    return EscalaDpi((opcao.state & QStyle::State_MouseOver) || arrastando ? kFaixa : kFina);
}

} // namespace

TEstiloPrograma::TEstiloPrograma() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int TEstiloPrograma::pixelMetric(PixelMetric metrica, const QStyleOption* opcao, const QWidget* w) const {
    if (metrica == PM_ScrollBarExtent) return EscalaDpi(kFaixa);
    if (metrica == PM_ScrollBarSliderMin) return EscalaDpi(kMinimo);
    return QProxyStyle::pixelMetric(metrica, opcao, w);
}

int TEstiloPrograma::styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* w,
                               QStyleHintReturn* retorno) const {
    if (qobject_cast<const TComboModerno*>(w)) {
        if (dica == SH_ComboBox_Popup) return 0;
        if (dica == SH_ComboBox_ListMouseTracking) return 1;
    }
    if (dica == SH_ScrollBar_Transient) return 0;
    // O ponto médio no lugar das letras de uma senha (a folha de estilo de um campo o deixava sem as
    // cores de desligado).
    if (dica == SH_LineEdit_PasswordCharacter) return 0x2022;
    return QProxyStyle::styleHint(dica, opcao, w, retorno);
}

QRect TEstiloPrograma::subControlRect(ComplexControl controle, const QStyleOptionComplex* opcao,
                                      SubControl parte, const QWidget* w) const {
    const QStyleOptionSlider* b = OpcaoBarra(controle, opcao);
    if (!b) return QProxyStyle::subControlRect(controle, opcao, parte, w);
    const QRect r = b->rect;
    const bool horizontal = b->orientation == Qt::Horizontal;
    const auto [inicio, comprimento] = CursorAoLongo(*b);
    // Ao longo da barra em coordenadas da barra; de través, a faixa inteira.
    auto faixa = [&](int de, int ate) {
        return horizontal ? QRect(r.left() + de, r.top(), ate - de, r.height())
                          : QRect(r.left(), r.top() + de, r.width(), ate - de);
    };
    const int total = horizontal ? r.width() : r.height();
    switch (parte) {
    case SC_ScrollBarGroove:
        return r;
    case SC_ScrollBarSlider: {
        // Centrado de través: fino em repouso, cheio sob o mouse.
        const int largura = horizontal ? r.height() : r.width();
        const int espessura = std::min(EspessuraCursor(*opcao), largura);
        const int recuo = (largura - espessura) / 2;
        const QRect ao = faixa(inicio, inicio + comprimento);
        return horizontal ? ao.adjusted(0, recuo, 0, -(largura - espessura - recuo))
                          : ao.adjusted(recuo, 0, -(largura - espessura - recuo), 0);
    }
    case SC_ScrollBarSubPage:
        return faixa(0, inicio);
    case SC_ScrollBarAddPage:
        return faixa(inicio + comprimento, total);
    default:
        return {}; // sem setas nem "primeiro/último"
    }
}

QStyle::SubControl TEstiloPrograma::hitTestComplexControl(ComplexControl controle,
                                                          const QStyleOptionComplex* opcao,
                                                          const QPoint& ponto, const QWidget* w) const {
    const QStyleOptionSlider* b = OpcaoBarra(controle, opcao);
    if (!b) return QProxyStyle::hitTestComplexControl(controle, opcao, ponto, w);
    if (!b->rect.contains(ponto)) return SC_None;
    // O cursor vale pela faixa inteira de través: não precisa mirar nos 8 pixels do meio.
    QStyleOptionSlider cheia = *b;
    cheia.state |= State_MouseOver;
    for (SubControl parte : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
        if (subControlRect(controle, &cheia, parte, w).contains(ponto)) return parte;
    return SC_ScrollBarGroove;
}

void TEstiloPrograma::drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao,
                                         QPainter* p, const QWidget* w) const {
    const QStyleOptionSlider* b = OpcaoBarra(controle, opcao);
    if (!b) {
        QProxyStyle::drawComplexControl(controle, opcao, p, w);
        return;
    }
    // Trilho transparente; sem nada para rolar, nem o cursor aparece.
    if (b->maximum <= b->minimum) return;
    const QRect cursor = subControlRect(controle, opcao, SC_ScrollBarSlider, w);
    const bool ativo = b->activeSubControls & SC_ScrollBarSlider; // sob o mouse ou arrastado
    const int raio = std::min(cursor.width(), cursor.height()) / 2;
    DesenharRetArredondado(*p, cursor, raio, ativo ? CorRolagemAtiva : CorRolagem, CorNenhuma);
}

void TEstiloPrograma::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* p,
                                    const QWidget* w) const {
    if (elemento == PE_PanelScrollAreaCorner) return; // o Fusion desenha ali um quadro cinza
    QProxyStyle::drawPrimitive(elemento, opcao, p, w);
}
