/*
 * Draws a material's stock for the lists, as a number or as a level bar. Both take their highlight
 * from CorDoEstoque, so the same material gets matching colours in the two forms.
 */
#include "screens/estoque/pintura_estoque.h"

#include "core/formatacao.h"
#include "ui/desenho.h"
#include "ui/tema.h"

#include <QPainter>

#include <algorithm>

TCor CorDoEstoque(const TEstoqueMaterial& e) {
    // Tested first, so a negative stock stays red even when Acabando() is also true.
    if (e.Material.EstoqueG < 0) return CorPerigo;
    return e.Acabando() ? CorAlerta : CorSucesso;
}

void PintarNumeroEstoque(QPainter& p, const QRect& r, const TEstoqueMaterial& e, int alinhamento) {
    // Colour and bold depend on Acabando(); a stock outside that state is written in the normal
    // text colour, not in the green that the bar uses.
    const bool destaque = e.Acabando();
    AplicarFonte(p, 10, destaque ? CorDoEstoque(e) : CorTexto, destaque);
    DesenharTexto(p, r, FormatarPeso(e.Material.EstoqueG),
                  dtLinhaUnica | dtCentroV | dtReticencias |
                      (alinhamento & Qt::AlignRight ? dtDireita : dtEsquerda));
}

void PintarBarraEstoque(QPainter& p, const QRect& r, const TEstoqueMaterial& e) {
    const int altura = EscalaDpi(8);
    const QRect trilho(r.left(), r.top() + (r.height() - altura) / 2, r.width(), altura);
    DesenharRetArredondado(p, trilho, altura / 2, CorNeutraSuave, CorNenhuma);
    const double nivel = NivelDoEstoque(e.Material.EstoqueG, e.Material.EstoqueMinimoG);
    if (nivel <= 0) {
        // Sem estoque (ou negativo): o trilho com a borda vermelha.
        DesenharRetArredondado(p, trilho, altura / 2, CorNenhuma, CorPerigo);
        return;
    }
    // The fill is at least as wide as it is high, so its rounded ends keep their shape. At 96 DPI,
    // a level of 0.04 on a 100-pixel track gives 4 pixels, raised to 8.
    const int cheio = std::max(altura, static_cast<int>(trilho.width() * nivel));
    DesenharRetArredondado(p, QRect(trilho.left(), trilho.top(), cheio, altura), altura / 2, CorDoEstoque(e),
                           CorNenhuma);
}
