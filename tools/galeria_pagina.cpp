// Seção da galeria com uma página de lista inteira: cabeçalho com "Novo", busca, botões da barra,
// grade com uma linha selecionada e o contador.
#include "tools/galeria.h"
#include "ui/encaixe.h"
#include "ui/grade.h"
#include "ui/icones.h"
#include "ui/pagina_lista.h"
#include "ui/tema.h"

namespace {

constexpr int kLargura = 1136;
constexpr int kAltura = 470;

// A list page with fixed data: it overrides the hooks of TPaginaLista for the title, columns, rows
// and the text of the new-item button. The inherited constructors let TPagina::Criar build it
// without one of its own.
class TPagExemplo : public TPaginaLista {
public:
    using TPaginaLista::TPaginaLista;

protected:
    void Construir() override {
        // The base builds the page first, so the title and the extra bar button are applied to
        // something that already exists.
        TPaginaLista::Construir();
        DefinirTitulo(QStringLiteral("Materiais"),
                      QStringLiteral("Filamentos e resinas com preço por kg e estoque"));
        AdicionarBotaoBarra(QStringLiteral("Duplicar"), Glifo(0xE8C8), TEstiloBotao::ebSuave, {});
    }
    // The order of these six columns is also the order of the six values in each row of Carregar;
    // moving one means moving the other.
    void DefinirColunas() override {
        FGrade->AddColuna(QStringLiteral("Material"), QStringLiteral("nome"), TTipoColuna::tcForte, 24);
        FGrade->AddColuna(QStringLiteral("Tipo"), QStringLiteral("tipo"), TTipoColuna::tcTexto, 9);
        FGrade->AddColuna(QStringLiteral("Marca"), QStringLiteral("marca"), TTipoColuna::tcSuave, 13);
        FGrade->AddColuna(QStringLiteral("Preço/kg"), QStringLiteral("preco_kg"), TTipoColuna::tcMoedaForte,
                          11, Qt::AlignRight);
        // Stock is a text column because the rows mix units, such as "850 g" and "1,2 kg"; it is
        // right-aligned by hand to read like a number.
        FGrade->AddColuna(QStringLiteral("Estoque"), QStringLiteral("estoque"), TTipoColuna::tcTexto, 10,
                          Qt::AlignRight);
        FGrade->AddColuna(QStringLiteral("Situação"), QStringLiteral("situacao"), TTipoColuna::tcStatus, 10);
    }
    // The argument is ignored, so the same four rows come back whatever is passed.
    void Carregar(const QString&) override {
        // Emptying the grid first keeps a second load from adding the four rows again.
        FGrade->Limpar();
        FGrade->AddLinha(1, {QStringLiteral("PLA Preto"), QStringLiteral("PLA"), QStringLiteral("Voolt"),
                             110.0, QStringLiteral("850 g"), QStringLiteral("Ativo")});
        FGrade->AddLinha(2, {QStringLiteral("PETG Branco"), QStringLiteral("PETG"), QStringLiteral("3D Fila"),
                             129.9, QStringLiteral("1,2 kg"), QStringLiteral("Ativo")});
        FGrade->AddLinha(3, {QStringLiteral("TPU Flexível"), QStringLiteral("TPU"), QStringLiteral("Sethi"),
                             179.0, QStringLiteral("320 g"), QStringLiteral("Ativo")});
        FGrade->AddLinha(4, {QStringLiteral("Resina Cinza"), QStringLiteral("Resina"),
                             QStringLiteral("Anycubic"), 189.0, QStringLiteral("0 g"),
                             QStringLiteral("Inativo")});
        FGrade->Finalizar();
    }
    QString TextoNovo() const override { return QStringLiteral("Novo material"); }
};

// A página mostrada dentro de uma borda, para marcar onde termina a área de conteúdo.
class TMolduraPagina : public QWidget {
public:
    explicit TMolduraPagina(QWidget* pai) : QWidget(pai) {
        // A borda é o fundo que sobra em volta da página (margem de um pixel).
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, ParaQColor(CorBordaCampo));
        setPalette(p);
    }
};

QWidget* CriarPaginaLista(QWidget* pai) {
    TMolduraPagina* moldura = new TMolduraPagina(pai);
    moldura->setFixedSize(EscalaDpi(kLargura), EscalaDpi(kAltura));
    // This margin leaves one pixel uncovered on each side, and the frame's background shows there
    // as the border.
    DefinirMargemInterna(moldura, 1, 1, 1, 1);
    TPagExemplo* p = TPagina::Criar<TPagExemplo>(moldura);
    p->Atualizar();
    // Selected last, because Carregar empties the grid: a load after this point would replace the
    // row that was selected.
    p->Grade()->SelecionarLinha(1);
    return moldura;
}

// No preparation function is given here, unlike the grid section, because the selection is already
// made while the page is built.
const bool registrada = RegistrarSecaoGaleria(
    {100, QStringLiteral("pagina_lista"), QStringLiteral("Página de lista"), &CriarPaginaLista});

} // namespace
