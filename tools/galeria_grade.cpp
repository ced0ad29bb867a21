// Seção da galeria com a grade: linhas de cada tipo de coluna, uma selecionada, outra sob o
// mouse, e ao lado uma grade vazia.
#include "tools/galeria.h"
#include "ui/card.h"
#include "ui/encaixe.h"
#include "ui/grade.h"
#include "ui/tema.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Sizes and positions are kept in 96 DPI units and pass through EscalaDpi only when a widget
// receives them.
constexpr int kLargura = 1136;
constexpr int kAltura = 330;

// Creates the card at the full section height, fits a grid inside its margins and returns only the
// grid, since callers add columns and rows and never touch the card.
TGrade* GradeNoCard(QWidget* pai, int x, int largura) {
    TCard* card = new TCard(pai);
    card->setGeometry(EscalaDpi(x), 0, EscalaDpi(largura), EscalaDpi(kAltura));
    // Um respiro em cima: o cabeçalho quadrado da grade não cobre os cantos arredondados do card.
    DefinirMargemInterna(card, 1, 12, 1, 12);
    TGrade* g = new TGrade(card);
    Encaixar(g, TAlinhamento::alCliente);
    return g;
}

QWidget* CriarGrade(QWidget* pai) {
    QWidget* area = new QWidget(pai);
    area->setFixedSize(EscalaDpi(kLargura), EscalaDpi(kAltura));

    TGrade* g = GradeNoCard(area, 0, 800);
    // Both grids have the same type and share the same area; this name is what lets PrepararGrade
    // pick the one with rows.
    g->setObjectName(QStringLiteral("grade_com_linhas"));
    g->AddColuna(QStringLiteral("Número"), QStringLiteral("codigo"), TTipoColuna::tcForte, 10);
    g->AddColuna(QStringLiteral("Emissão"), QStringLiteral("emissao"), TTipoColuna::tcData, 10);
    g->AddColuna(QStringLiteral("Cliente"), QStringLiteral("cliente"), TTipoColuna::tcTexto, 20);
    g->AddColuna(QStringLiteral("Status"), QStringLiteral("status"), TTipoColuna::tcStatus, 13);
    g->AddColuna(QStringLiteral("Itens"), QStringLiteral("itens"), TTipoColuna::tcInteiro, 6,
                 Qt::AlignHCenter);
    g->AddColuna(QStringLiteral("Margem"), QStringLiteral("margem"), TTipoColuna::tcPercent, 8,
                 Qt::AlignRight);
    g->AddColuna(QStringLiteral("Total"), QStringLiteral("total"), TTipoColuna::tcMoedaForte, 12,
                 Qt::AlignRight);
    struct TLinha {
        const char16_t* Codigo;
        const char16_t* Emissao;
        const char16_t* Cliente;
        const char16_t* Status;
        int Itens;
        double Margem;
        double Total;
    };
    // The samples cover awkward content: an empty date, a client name with an ampersand, a
    // fractional margin and totals from 45 to 15890. Values go in the order of the AddColuna calls
    // above.
    const TLinha linhas[] = {
        {u"ORC-0012", u"2025-03-05", u"Ana Souza", u"Enviado", 3, 100, 1234.5},
        {u"ORC-0011", u"2025-03-04", u"Mariana Lopes & Filhos Ltda.", u"Aprovado", 1, 80, 89.9},
        {u"ORC-0010", u"", u"Oficina do João", u"Rascunho", 12, 62.5, 15890},
        {u"ORC-0009", u"2025-02-27", u"Carlos Pereira", u"Expirado", 2, 100, 45},
        {u"ORC-0008", u"2025-02-20", u"Bianca Ramos", u"Convertido", 5, 120, 310.75},
    };
    // Ids count down from 12 to 8, following the number in each code, which leaves 7 for the row
    // added after the loop.
    int id = 12;
    for (const TLinha& l : linhas)
        g->AddLinha(id--, {QString::fromUtf16(l.Codigo), QString::fromUtf16(l.Emissao),
                           QString::fromUtf16(l.Cliente), QString::fromUtf16(l.Status), l.Itens, l.Margem,
                           l.Total});
    // Uma linha sem total: a célula de dinheiro fica vazia, não "R$ 0,00".
    g->AddLinha(7, {QStringLiteral("ORC-0007"), QStringLiteral("2025-02-18"), QStringLiteral("Pedro Alves"),
                    QStringLiteral("Recusado"), 1, TValor::Nulo(), TValor::Nulo()});
    g->Finalizar();
    // The argument is a row position, not an id: the ids in this grid run from 7 to 12.
    g->SelecionarLinha(1);

    // 816 is the first card's 800 plus a gap of 16; the remaining 1136 - 816 = 320 brings the
    // second card exactly to the right edge of the area.
    TGrade* vazia = GradeNoCard(area, 816, kLargura - 816);
    vazia->AddColuna(QStringLiteral("Pedido"), QStringLiteral("codigo"), TTipoColuna::tcForte, 11);
    vazia->AddColuna(QStringLiteral("Cliente"), QStringLiteral("cliente"), TTipoColuna::tcTexto, 20);
    vazia->AddColuna(QStringLiteral("Total"), QStringLiteral("total"), TTipoColuna::tcMoeda, 11,
                     Qt::AlignRight);
    vazia->DefinirTextoVazio(QStringLiteral("Nenhum pedido em andamento"));
    vazia->Finalizar();
    return area;
}

// O destaque sob o mouse na terceira linha, com a grade já no lugar.
void PrepararGrade(QWidget* conteudo) {
    TGrade* g = conteudo->findChild<TGrade*>(QStringLiteral("grade_com_linhas"));
    if (!g) return;
    const QPoint p = g->RetCelula(3, 2).center();
    // The local position is in viewport coordinates, the same ones the cell's centre is used in.
    // With no button pressed this is a plain hover, not a drag.
    QMouseEvent e(QEvent::MouseMove, p, g->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack;
    // postEvent would need one allocated on the heap.
    QApplication::sendEvent(g->viewport(), &e);
}

// Initialising this constant is what registers the section, so no other code has to name
// CriarGrade or PrepararGrade.
const bool registrada =
    RegistrarSecaoGaleria({40, QStringLiteral("grade"),
                           QStringLiteral("Grade: com linhas, linha selecionada, linha sob o mouse, e vazia"),
                           &CriarGrade, &PrepararGrade});

} // namespace
