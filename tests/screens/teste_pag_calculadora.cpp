// Calculadora: padrões da primeira visita, recálculo a cada tecla, orçamento com a peça,
// valores que sobrevivem à volta à página e "Limpar" com os padrões novos.
#include "core/canais.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/precificacao/card_canais.h"
#include "screens/precificacao/pag_calculadora.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/grade.h"
#include "ui/rotulo.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<TPagCalculadora> Pagina() {
    std::unique_ptr<TPagCalculadora> p(TPagina::Criar<TPagCalculadora>(nullptr));
    p->resize(1110, 760);
    p->show();
    p->Atualizar();
    return p;
}

} // namespace

class TestePagCalculadora : public QObject {
    Q_OBJECT

private slots:
    // Primeira visita: o primeiro material e a primeira impressora ativos, margem, falhas e impostos
    // da configuração, quantidade 1 e R$ 0,00 (com arredondamento ligado, custo zero não vira R$ 0,50).
    void primeira_visita_e_teclas() {
        TBancoTeste b;
        TConfig c = b->Config();
        c.Arredondar = true;
        c.MargemPadrao = 80;
        b->SalvarConfig(c);
        auto p = Pagina();
        const TParamsCusto par = p->FParams->Params();
        QCOMPARE(par.Quantidade, 1.0);
        QCOMPARE(par.MargemPct, 80.0);
        // Os primeiros ativos da lista (por nome): o PETG de R$ 130,00/kg e a impressora da primeira
        // execução.
        QCOMPARE(p->FParams->MaterialNome(), QStringLiteral("PETG Transparente"));
        QCOMPARE(p->FParams->CbImpressora->currentText(), QStringLiteral("Impressora 1"));
        QCOMPARE(par.PrecoKg, 130.0);
        QCOMPARE(p->FResumo->Preco()->text(), QStringLiteral("R$ 0,00"));
        // 5 g: 0,65 de material + 10 % de falhas = 0,715; × 1,8 = 1,287, para cima no múltiplo de 0,50
        Digitar(p->FParams->EdPeso, QStringLiteral("5"));
        QCOMPARE(p->FResumo->Preco()->text(), QStringLiteral("R$ 1,50"));
        // 50 g: 6,50 + 0,65 = 7,15; × 1,8 = 12,87 → 13,00
        QTest::keyClick(p->FParams->EdPeso, Qt::Key_0);
        QCOMPARE(p->FResumo->Preco()->text(), QStringLiteral("R$ 13,00"));
    }

    // Sair e voltar mantém o digitado (até o preço do kg); "Limpar" traz os padrões novos.
    void volta_e_limpar() {
        TBancoTeste b;
        auto p = Pagina();
        p->FDescricao->setText(QStringLiteral("Vaso"));
        Digitar(p->FParams->EdPeso, QStringLiteral("120"));
        Digitar(p->FParams->EdPrecoKg, QStringLiteral("150"));
        const QString preco = p->FResumo->Preco()->text();
        p->Atualizar();
        QCOMPARE(p->FParams->Params().PesoG, 120.0);
        QCOMPARE(p->FParams->Params().PrecoKg, 150.0);
        QCOMPARE(p->FDescricao->text(), QStringLiteral("Vaso"));
        QCOMPARE(p->FResumo->Preco()->text(), preco);

        TConfig c = b->Config();
        c.MargemPadrao = 35;
        b->SalvarConfig(c);
        p->Limpar();
        QCOMPARE(p->FDescricao->text(), QString());
        QCOMPARE(p->FParams->Params().PesoG, 0.0);
        QCOMPARE(p->FParams->Params().MargemPct, 35.0);
    }

    // "Criar orçamento" sem descrição: item "Peça impressa em 3D" com os parâmetros da tela.
    void criar_orcamento() {
        TBancoTeste b;
        TGravadorSistema g;
        auto p = Pagina();
        Digitar(p->FParams->EdPeso, QStringLiteral("42"));
        TItemDoc item;
        QTimer::singleShot(50, [&] {
            auto* d = qobject_cast<TDlgDocumento*>(QApplication::activeModalWidget());
            QVERIFY(d);
            item = d->Documento().Itens.at(0);
            g.Respostas = {true};
            d->reject();
        });
        p->CriarOrcamento();
        QCOMPARE(item.Descricao, QStringLiteral("Peça impressa em 3D"));
        QCOMPARE(item.P, p->FParams->Params());
        QCOMPARE(item.MaterialId, p->FParams->MaterialId());
        QCOMPARE(item.MaterialNome, p->FParams->MaterialNome());
        QVERIFY(!item.PrecoManual);
        QCOMPARE(p->FParams->Params().PesoG, 42.0); // a calculadora fica como estava
    }

    // O card "Preço por canal" para uma peça de 50 g e 3 h (PETG a R$ 130/kg na impressora da primeira
    // execução: custo R$ 10,87, margem de 100 %, arredondado no passo de R$ 0,50): em cada canal o menor
    // preço que deixa os R$ 21,73 depois da tarifa. Escolher um canal muda o resumo e o orçamento criado.
    void preco_por_canal() {
        TBancoTeste b;
        TGravadorSistema g;
        DefinirRelogio([] { return QDateTime(QDate(2026, 11, 15), QTime(10, 0)); });
        auto p = Pagina();
        Digitar(p->FParams->EdPeso, QStringLiteral("50"));
        Digitar(p->FParams->EdHoras, QStringLiteral("3"));
        const TGrade* grade = p->FCanais->FGrade;
        QCOMPARE(grade->Quantidade(), 7);
        struct TLinha {
            const char* Canal;
            double Preco, Tarifa, Recebe;
            const char* Margem;
        };
        // 33,00 na Shopee: 20 % + 4,50 = 11,10 de tarifa; a 32,50 sobrariam só 21,50.
        const TLinha esperadas[] = {{"Venda direta", 22.00, 0.00, 22.00, "50,6%"},
                                    {"Shopee", 33.00, 11.10, 21.90, "33,4%"},
                                    {"Mercado Livre Clássico", 32.50, 10.59, 21.91, "34%"},
                                    {"Mercado Livre Premium", 34.50, 12.54, 21.96, "32,2%"},
                                    {"Elo7", 27.00, 4.86, 22.14, "41,8%"},
                                    {"Amazon (plano individual)", 27.00, 5.24, 21.76, "40,4%"},
                                    {"TikTok Shop", 31.00, 8.96, 22.04, "36%"}};
        for (int i = 0; i < 7; ++i) {
            const TLinha& e = esperadas[i];
            QCOMPARE(grade->Valor(i, 0).Texto(), QString::fromUtf8(e.Canal));
            QCOMPARE(ValorParaNumero(grade->Valor(i, 1)), e.Preco);
            QCOMPARE(ValorParaNumero(grade->Valor(i, 2)), e.Tarifa);
            QCOMPARE(ValorParaNumero(grade->Valor(i, 3)), e.Recebe);
            QCOMPARE(grade->Valor(i, 4).Texto(), QString::fromUtf8(e.Margem));
            QCOMPARE(grade->Valor(i, 5).Texto(), QString());
        }
        QCOMPARE(p->FResumo->Preco()->text(), QStringLiteral("R$ 22,00"));
        p->FCanais->CbCanal->SelecionarTexto(QStringLiteral("Shopee"));
        QCOMPARE(p->FResumo->Preco()->text(), QStringLiteral("R$ 33,00"));
        // O orçamento criado dali é da Shopee, com o preço e a tarifa guardados no item.
        TDocumento doc;
        QTimer::singleShot(50, [&] {
            auto* d = qobject_cast<TDlgDocumento*>(QApplication::activeModalWidget());
            QVERIFY(d);
            doc = d->Documento();
            g.Respostas = {true};
            d->reject();
        });
        p->CriarOrcamento();
        QCOMPARE(doc.CanalId, CanalPorNome(*Banco, QStringLiteral("Shopee")));
        QCOMPARE(doc.Itens.at(0).PrecoCanalUnit, 33.00);
        QCOMPARE(doc.Itens.at(0).TarifaUnit, 11.10);
        // Uma peça de 400 g no Mercado Livre não tem faixa de frete: o aviso diz, e a tarifa é só a comissão.
        Digitar(p->FParams->EdPeso, QStringLiteral("400"));
        QCOMPARE(grade->Valor(2, 5).Texto(), QStringLiteral("Sem faixa de peso para a peça: Frete"));
        DefinirRelogio({});
    }
};

QTEST_MAIN(TestePagCalculadora)
#include "teste_pag_calculadora.moc"
