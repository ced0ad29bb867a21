// Calculadora: padrões da primeira visita, recálculo a cada tecla, orçamento com a peça,
// valores que sobrevivem à volta à página e "Limpar" com os padrões novos.
#include "core/custo.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/precificacao/pag_calculadora.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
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
};

QTEST_MAIN(TestePagCalculadora)
#include "teste_pag_calculadora.moc"
