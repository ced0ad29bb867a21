/*
 * Checks the catalogue functions against a seeded test database: the fixed lists, the material
 * label, the listings, the product costing and the cost parameters taken from the configuration.
 * The tests that need data create their own TBancoTeste first, so no rows pass from one to the
 * next. They write through it or through the global Banco, which reach the same database, and then
 * read back through the functions under test. Within a test the order matters, because later
 * expectations build on rows inserted or deactivated earlier.
 */
#include "core/catalogo.h"
#include "core/status_documento.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

class TesteCatalogo : public QObject {
    Q_OBJECT

    static int Inserir(const QString& sql, const TParametros& p) {
        Banco->Exec(sql, p);
        return static_cast<int>(Banco->UltimoId());
    }

private slots:
    void listas_fixas() {
        // Positions are checked as well as sizes, so reordering a list fails here even if no entry
        // is lost.
        QCOMPARE(StatusOrcamento().size(), 6);
        QCOMPARE(StatusOrcamento().first(), QStringLiteral("Rascunho"));
        QCOMPARE(StatusOrcamento().at(1), QStringLiteral("Enviado"));
        QCOMPARE(StatusOrcamento().at(5), QStringLiteral("Convertido"));
        QCOMPARE(StatusPedido(), (QStringList{QStringLiteral("Aguardando"), QStringLiteral("Em produção"),
                                              QStringLiteral("Pós-processamento"), QStringLiteral("Pronto"),
                                              QStringLiteral("Entregue"), QStringLiteral("Cancelado")}));
        QCOMPARE(FormasPagamento().size(), 7);
        QCOMPARE(FormasPagamento().at(2), QStringLiteral("Cartão de crédito"));
        QCOMPARE(TiposMaterial().size(), 9);
        // 26 states plus the Federal District. In order of code, AC, AL, AM, AP, BA and CE come
        // before DF, which puts it at index 6.
        QCOMPARE(UFs().size(), 27);
        QCOMPARE(UFs().at(6), QStringLiteral("DF"));
        QCOMPARE(UFs().last(), QStringLiteral("TO"));
    }

    void rotulo() {
        QCOMPARE(RotuloMaterial({1, QStringLiteral("Nome"), QStringLiteral("PLA"), 1234.5}),
                 QStringLiteral("Nome  \u00B7  R$ 1.234,50/kg"));
    }

    void listagens() {
        TBancoTeste b;
        // ordem binária do SQLite: maiúsculas antes de minúsculas, acentuadas depois de "z"
        b->Exec(
            QStringLiteral("INSERT INTO material (nome, tipo, preco_kg, ativo) VALUES "
                           "('abs cinza', 'ABS', 90, 1), ('Ácido', NULL, NULL, 1), ('Zeta', 'PLA', 10, 0)"));
        QStringList nomes;
        for (const TMaterialInfo& m : ListarMateriais(*Banco, false))
            nomes << m.Nome;
        QCOMPARE(nomes,
                 (QStringList{QStringLiteral("PETG Transparente"), QStringLiteral("PLA Branco"),
                              QStringLiteral("PLA Preto"), QStringLiteral("TPU Flexível"),
                              QStringLiteral("Zeta"), QStringLiteral("abs cinza"), QStringLiteral("Ácido")}));
        // Four seeded materials plus three inserted make 7; Zeta is inactive, which leaves 6, with
        // Ácido still last.
        QCOMPARE(ListarMateriais(*Banco, true).size(), size_t(6));
        const TMaterialInfo acido = ListarMateriais(*Banco, true).back();
        // NULL type and price must be read as empty text and 0.
        QCOMPARE(acido.Tipo, QString());
        QCOMPARE(acido.PrecoKg, 0.0);
        b->Exec(QStringLiteral("UPDATE material SET ativo = 0"));
        QVERIFY(ListarMateriais(*Banco, true).empty());

        b->Exec(QStringLiteral(
            "INSERT INTO impressora (nome, potencia_w, valor, vida_util_h, manutencao_h, ativo) "
            "VALUES ('B inativa', 200, 1000, 100, 1, 0)"));
        const auto todas = ListarImpressoras(*Banco, false);
        QCOMPARE(todas.size(), size_t(2));
        // The seeded printer was there first, yet the new one leads the list, so the order is not
        // that of insertion.
        QCOMPARE(todas[0].Nome, QStringLiteral("B inativa"));
        QCOMPARE(todas[0].ManutencaoH, 1.0);
        QCOMPARE(ListarImpressoras(*Banco, true).size(), size_t(1));
    }

    void produtos() {
        TBancoTeste b;
        // margem padrão 100; material 2 (PLA Branco, 110/kg); impressora 1 ativa
        const int semMargem = Inserir(
            QStringLiteral("INSERT INTO produto (nome, material_id, peso_g, tempo_h, mao_obra_min, extras) "
                           "VALUES ('Vaso', 2, 50, 3, 15, 2)"),
            {});
        const int margemZero = Inserir(
            QStringLiteral(
                "INSERT INTO produto (nome, material_id, peso_g, tempo_h, mao_obra_min, extras, margem) "
                "VALUES ('Vaso zero', 2, 50, 3, 15, 2, 0)"),
            {});
        Inserir(QStringLiteral("INSERT INTO produto (nome, ativo) VALUES ('Inativo', 0)"), {});

        TProdutoInfo p;
        QVERIFY(BuscarProduto(*Banco, semMargem, p));
        // TemMargem tells a NULL margin, which takes the default, from a stored 0.
        QVERIFY(!p.TemMargem);
        QCOMPARE(p.MaterialId, 2);
        QCOMPARE(p.ImpressoraId, 0);
        QCOMPARE(ListarProdutos(*Banco).size(), size_t(2));
        // p still holds the product found above, so this also proves that a failed search clears
        // it.
        QVERIFY(!BuscarProduto(*Banco, 999, p));
        QCOMPARE(p, TProdutoInfo{});

        // sem impressora no produto: a primeira ativa (a "Impressora 1" da semente); com a margem padrão
        QVERIFY(BuscarProduto(*Banco, semMargem, p));
        TResultadoCusto r = CalcularProduto(*Banco, p);
        // 50 g at 110 per kg is 0.05 × 110 = 5.5.
        QCOMPARE(r.Material, 5.5);
        QVERIFY(qAbs(r.CustoUnit - 18.01525) < 1e-9);
        // A 100% margin on 18.01525 gives 36.0305, which goes up to 36.5 rather than down to the
        // nearer 36.0.
        QCOMPARE(r.PrecoUnit, 36.5);
        QVERIFY(BuscarProduto(*Banco, margemZero, p));
        QVERIFY(p.TemMargem);
        // If the stored 0 were taken for a missing margin, this would be 36.5 again.
        QCOMPARE(CalcularProduto(*Banco, p).PrecoUnit, 18.5); // margem 0%, arredondado a 0,50

        // sem impressora ativa: custos de máquina zerados
        b->Exec(QStringLiteral("UPDATE impressora SET ativo = 0"));
        QVERIFY(BuscarProduto(*Banco, semMargem, p));
        r = CalcularProduto(*Banco, p);
        QCOMPARE(r.Energia, 0.0);
        QCOMPARE(r.Depreciacao, 0.0);
        QCOMPARE(r.Manutencao, 0.0);
        // impressora própria vale mesmo inativa; material excluído vira preço 0
        p.ImpressoraId = 1;
        // The changes to p from here on are only in memory; the product row keeps its NULL
        // printer.
        QCOMPARE(CalcularProduto(*Banco, p).Depreciacao, 1.75);
        p.MaterialId = 77;
        QCOMPARE(CalcularProduto(*Banco, p).Material, 0.0);
        p.ImpressoraId = 55;
        QCOMPARE(CalcularProduto(*Banco, p).Energia, 0.0);
    }

    void params_padrao() {
        TBancoTeste b;
        TConfig c = b->Config();
        c.CustoKwh = 1.1;
        c.ValorHoraMaoObra = 40;
        c.MargemPadrao = 80;
        c.TaxaFalha = 3;
        c.Impostos = 6;
        c.Arredondar = false;
        b->SalvarConfig(c);
        // Starting from NovoParams means that fields not set below are compared with their
        // defaults.
        TParamsCusto esperado = NovoParams();
        esperado.CustoKwh = 1.1;
        esperado.ValorHoraMaoObra = 40;
        esperado.MargemPct = 80;
        esperado.TaxaFalhaPct = 3;
        esperado.ImpostosPct = 6;
        QCOMPARE(ParamsPadrao(*Banco), esperado);
        TParamsCusto p = esperado;
        // The id and name have no place in the parameters: only the four machine fields may
        // change, and the values from the configuration must survive.
        AplicarImpressora(p, {9, QStringLiteral("X"), 200, 5000, 4000, 0.3});
        esperado.PotenciaW = 200;
        esperado.ValorImpressora = 5000;
        esperado.VidaUtilH = 4000;
        esperado.ManutencaoH = 0.3;
        QCOMPARE(p, esperado);
    }
};

QTEST_GUILESS_MAIN(TesteCatalogo)
#include "teste_catalogo.moc"
