// Seção da galeria com a moldura de diálogo: um diálogo de cadastro com ícone, campos e botões
// dos dois lados do rodapé, e um só de leitura, sem ícone e sem "Salvar".
#include "tools/galeria.h"
#include "ui/caixa.h"
#include "ui/dlg_base.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/tema.h"

namespace {

constexpr int kLargura = 1136;

// Mostra o diálogo dentro da galeria, com a borda de uma janela em volta.
class TMolduraJanela : public QWidget {
public:
    TMolduraJanela(QWidget* pai, TDlgBase* dlg, int x) : QWidget(pai) {
        // A borda é o fundo que sobra em volta do diálogo: um pixel de cada lado.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, ParaQColor(CorBordaCampo));
        setPalette(p);
        dlg->setParent(this, Qt::Widget);
        dlg->move(1, 1);
        dlg->show();
        setGeometry(EscalaDpi(x), 0, dlg->width() + 2, dlg->height() + 2);
    }
};

QWidget* CriarDialogo(QWidget* pai) {
    QWidget* area = new QWidget(pai);

    TDlgBase* cadastro = new TDlgBase(nullptr);
    cadastro->DefinirTamanho(620, 380);
    cadastro->DefinirCabecalho(QStringLiteral("Editar material"), QStringLiteral("PLA Preto"), Glifo(0xE790));
    CriarEdit(cadastro->Corpo(), 28, 20, 564, QStringLiteral("Nome"))->setText(QStringLiteral("PLA Preto"));
    TEditModerno* preco = CriarEdit(cadastro->Corpo(), 28, 94, 270, QStringLiteral("Preço por kg"), true, {},
                                    QStringLiteral("R$"));
    preco->DefinirCasas(2);
    preco->DefinirValor(110);
    preco->setObjectName(QStringLiteral("campo_em_foco"));
    TEditModerno* estoque =
        CriarEdit(cadastro->Corpo(), 322, 94, 270, QStringLiteral("Estoque"), true, QStringLiteral("g"));
    estoque->DefinirValor(850);
    cadastro->AdicionarBotao(QStringLiteral("Duplicar"), Glifo(0xE8C8), TEstiloBotao::ebSecundario, {}, true);
    TMolduraJanela* m1 = new TMolduraJanela(area, cadastro, 0);

    TDlgBase* leitura = new TDlgBase(nullptr);
    leitura->DefinirTamanho(480, 380);
    leitura->DefinirCabecalho(QStringLiteral("Pagamento"),
                              QStringLiteral("Só leitura: sem ícone e sem \"Salvar\""), QString());
    leitura->BotaoSalvar()->hide();
    CriarRotulo(leitura->Corpo(), 28, 24, QStringLiteral("Recebido em 05/03/2025 pelo Pix."), 10, CorTexto,
                false);
    // Encostado na direita da seção.
    TMolduraJanela* m2 = new TMolduraJanela(area, leitura, 0);
    m2->move(EscalaDpi(kLargura) - m2->width(), 0);

    area->setFixedSize(EscalaDpi(kLargura), std::max(m1->height(), m2->height()));
    return area;
}

void PrepararDialogo(QWidget* conteudo) {
    // O anel é desenhado à força: numa imagem fora da tela nenhuma janela tem o foco de verdade, e só
    // um campo por vez o teria.
    for (TEditModerno* foco : conteudo->findChildren<TEditModerno*>(QStringLiteral("campo_em_foco")))
        foco->Caixa()->MostrarFoco(true);
}

const bool registrada = RegistrarSecaoGaleria(
    {90, QStringLiteral("dialogo"), QStringLiteral("Moldura de diálogo"), &CriarDialogo, &PrepararDialogo});

} // namespace
