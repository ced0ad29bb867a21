// Listas de cadastro: números do cliente, cidade/UF, recusa de exclusão, custo por grama e estoque,
// custo por hora da impressora, inativos por último, busca e a exclusão de material e impressora.
#include "core/catalogo.h"
#include "core/horas.h"
#include "core/manutencao.h"
#include "data/banco.h"
#include "screens/cadastros/pag_cadastros.h"
#include "screens/documentos/dlg_documento.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/edit_moderno.h"
#include "ui/grade.h"
#include "ui/tema.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Each test builds its own TLoja. Banco is declared before Sistema, so it is built first and
// destroyed last. The constructor empties only produto, material and impressora, so the client
// tests count on the cliente table starting empty.
struct TLoja {
    TBancoTeste Banco;
    TGravadorSistema Sistema;

    TLoja() {
        // Catálogo próprio do teste: sem os materiais e impressoras de exemplo.
        (*Banco).Exec(QStringLiteral("DELETE FROM produto"));
        (*Banco).Exec(QStringLiteral("DELETE FROM material"));
        (*Banco).Exec(QStringLiteral("DELETE FROM impressora"));
    }
    // Runs one INSERT and returns the id it generated, which the tests then use as a foreign key
    // or to select a row in the grid. UltimoId has to be read right after Exec, before another
    // insert replaces it.
    int Inserir(const QString& sql, const TParametros& p = {}) {
        (*Banco).Exec(sql, p);
        return static_cast<int>(Banco->UltimoId());
    }
    // Reads the database file through SqlShell instead of through Banco, so the tests see what was
    // really written. The answer is plain text, with the columns of a row joined by "|".
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
};

// Builds a page with no parent, so the unique_ptr is its sole owner. Atualizar loads the rows that
// exist at that moment: a test inserts its data before calling this, or calls Atualizar again
// afterwards.
template <class TPag> std::unique_ptr<TPag> Pagina() {
    std::unique_ptr<TPag> p(TPagina::Criar<TPag>(nullptr));
    p->resize(1110, 760);
    p->Atualizar();
    return p;
}

// Converts from UTF-8 so that accented literals compare correctly. L({}) is a list with no rows,
// while L({""}) is one row whose text is empty; the tests use both.
QStringList L(std::initializer_list<const char*> textos) {
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// Collects one column from top to bottom as the text the user reads: TextoCelula formats the raw
// value by the type of the column, so 100 in a money column becomes "R$ 100,00". Rows keep the
// grid order, so comparing the list also checks the sorting. The column index is not checked and
// must exist.
QStringList Coluna(const TPaginaLista& p, int coluna) {
    QStringList l;
    for (int i = 0; i < p.Grade()->Quantidade(); ++i)
        l << TGrade::TextoCelula(p.Grade()->Colunas()[size_t(coluna)].Tipo, p.Grade()->Valor(i, coluna));
    return l;
}

} // namespace

class TestePagCadastros : public QObject {
    Q_OBJECT

private slots:
    // Pedidos e total: só pedidos não cancelados contam; orçamentos nunca. Cidade/UF nas três formas.
    void numeros_e_cidade_do_cliente() {
        TLoja loja;
        const int ana = loja.Inserir(
            QStringLiteral("INSERT INTO cliente (nome, cidade, uf) VALUES ('Ana', 'Campinas', 'SP')"));
        const int bia = loja.Inserir(QStringLiteral("INSERT INTO cliente (nome, uf) VALUES ('Bia', 'SP')"));
        loja.Inserir(QStringLiteral("INSERT INTO cliente (nome, cidade) VALUES ('Caio', 'Recife')"));
        loja.Inserir(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Duda')"));
        // Every document gets number 1, because the counts and totals checked here depend only on
        // client, type, status and total.
        const auto doc = [&](int cliente, const char* tipo, const char* status, double total) {
            loja.Inserir(
                QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status, total) VALUES (:t, "
                               "1, :c, :s, :v)"),
                {QString::fromLatin1(tipo), cliente, QString::fromLatin1(status), total});
        };
        // Ana has orders of 100 and 50, but the second is cancelled, so she shows 1 order and R$
        // 100,00. Bia has just a quote of 70, so she shows 0 and R$ 0,00.
        doc(ana, "P", "Entregue", 100);
        doc(ana, "P", "Cancelado", 50);
        doc(bia, "O", "Aprovado", 70);
        auto p = Pagina<TPagClientes>();
        QCOMPARE(Coluna(*p, 0), L({"Ana", "Bia", "Caio", "Duda"}));
        // The slash belongs to the state: a client with only a state shows "/SP", one with only a
        // city shows "Recife" with no slash, and one with neither shows an empty cell.
        QCOMPARE(Coluna(*p, 3), L({"Campinas/SP", "/SP", "Recife", ""}));
        QCOMPARE(Coluna(*p, 4), L({"1", "0", "0", "0"}));
        QCOMPARE(Coluna(*p, 5), L({"R$ 100,00", "R$ 0,00", "R$ 0,00", "R$ 0,00"}));
        QCOMPARE(p->TextoRodape(), QStringLiteral("4 cliente(s)"));
    }

    // O CPF/CNPJ é achado por qualquer trecho, com ou sem a pontuação e em minúsculas; busca só de
    // pontuação não acha todos os clientes pelo documento.
    void busca_por_documento_data() {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QStringList>("achados");
        // Without punctuation the document reads 12ABC34501DE35, which contains ABC345. The masked
        // text has a dot between ABC and 345, so a plain search in it would not find this piece.
        QTest::newRow("trecho com letras, sem pontuação") << QStringLiteral("abc345") << L({"Empresa Nova"});
        QTest::newRow("trecho com a pontuação") << QStringLiteral("ABC.345/01") << L({"Empresa Nova"});
        QTest::newRow("verificadores") << QStringLiteral("01de-35") << L({"Empresa Nova"});
        QTest::newRow("inteiro sem máscara") << QStringLiteral("12ABC34501DE35") << L({"Empresa Nova"});
        QTest::newRow("cnpj numérico") << QStringLiteral("12345678000195") << L({"Empresa Antiga"});
        // 12345678909 contains 456789, while the numeric CNPJ goes on as 456780 at the same place,
        // so just one client matches.
        QTest::newRow("cpf em trecho") << QStringLiteral("456789") << L({"Pessoa"});
        // Once the punctuation is removed nothing is left to search for, and an empty text is
        // contained in every document. The expected list is empty, so that case must not match.
        QTest::newRow("só pontuação") << QStringLiteral("./") << L({});
        QTest::newRow("nome") << QStringLiteral("empresa") << L({"Empresa Antiga", "Empresa Nova"});
    }
    void busca_por_documento() {
        QFETCH(QString, busca);
        QFETCH(QStringList, achados);
        TLoja loja;
        loja.Inserir(QStringLiteral(
            "INSERT INTO cliente (nome, documento) VALUES ('Empresa Nova', '12.ABC.345/01DE-35'), "
            "('Empresa Antiga', '12.345.678/0001-95'), ('Pessoa', '123.456.789-09'), ('Sem documento', "
            "NULL)"));
        auto p = Pagina<TPagClientes>();
        p->Busca()->setText(busca);
        p->Atualizar();
        QCOMPARE(Coluna(*p, 0), achados);
    }

    // Os pedidos e o total de cada cliente saem do índice por cliente e tipo (cada cliente lê só os
    // próprios documentos), nunca de uma passada pelos pedidos de todos a cada cliente.
    void numeros_do_cliente_pelo_indice() {
        TLoja loja;
        loja.Inserir(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        // Declared outside the lambda so that the page outlives the capture. The client query runs
        // while Pagina loads the grid, which is why the page is created inside PlanosDasConsultas.
        std::unique_ptr<TPagClientes> p;
        const QStringList planos = PlanosDasConsultas([&p] { p = Pagina<TPagClientes>(); });
        const QString plano = PlanoCom(planos, QStringLiteral("AS pedidos"));
        // Two lookups are expected, one for the number of orders and one for their total. COVERING
        // means SQLite answers from the index alone, without visiting the table rows.
        QCOMPARE(
            plano.count(QStringLiteral("COVERING INDEX ix_documento_por_cliente (cliente_id=? AND tipo=?)")),
            2);
    }

    // Cliente só com um orçamento cancelado: recusado com a contagem; sem documentos, pergunta e exclui.
    void exclusao_de_cliente() {
        TLoja loja;
        const int ana = loja.Inserir(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        const int bia = loja.Inserir(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Bia')"));
        loja.Inserir(
            QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status) VALUES ('O', 1, :c, "
                           "'Cancelado')"),
            {ana});
        auto p = Pagina<TPagClientes>();
        p->Grade()->SelecionarId(ana);
        QTest::keyClick(p->Grade(), Qt::Key_Delete);
        QCOMPARE(loja.Sistema.Mensagens.last().Texto,
                 QStringLiteral("Este cliente possui 1 orçamento(s)/pedido(s) e não pode ser excluído."));
        // The refusal comes before the question: a client with documents is never offered for
        // deletion.
        QVERIFY(loja.Sistema.Perguntas.isEmpty());
        p->Grade()->SelecionarId(bia);
        loja.Sistema.Respostas = {true};
        QTest::keyClick(p->Grade(), Qt::Key_Delete);
        QCOMPARE(loja.Sistema.Perguntas.last(), QStringLiteral("Excluir o cliente selecionado?"));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT nome FROM cliente")), QStringLiteral("Ana"));
        // The test does not call Atualizar after the deletion, so the page has to reload its own
        // grid.
        QCOMPARE(p->Grade()->Quantidade(), 1);
    }

    // R$ 110/kg dá R$ 0,110 por grama; 1000 g de estoque, 1,00 kg; inativos por último; "pla" acha PLA+.
    // O estoque com o mínimo e a barra: verde acima do mínimo, alerta abaixo dele e o trilho vazio
    // (com o número em vermelho) no negativo.
    void materiais() {
        TLoja loja;
        loja.Inserir(QStringLiteral("INSERT INTO material (nome, tipo, preco_kg, estoque_g, "
                                    "estoque_minimo_g, ativo) VALUES ('PLA Preto', "
                                    "'PLA', 110, 1000, 500, 1)"));
        loja.Inserir(QStringLiteral(
            "INSERT INTO material (nome, tipo, preco_kg, estoque_g, ativo) VALUES ('abs velho', "
            "'ABS', 90, 0, 0)"));
        loja.Inserir(
            QStringLiteral("INSERT INTO material (nome, tipo, preco_kg, estoque_g, estoque_minimo_g, "
                           "ativo) VALUES ('Cinza', 'PLA+', 125, 500, 800, 1)"));
        loja.Inserir(
            QStringLiteral("INSERT INTO material (nome, tipo, preco_kg, estoque_g, ativo) VALUES ('PETG', "
                           "'PETG', 130, -120, 1)"));
        auto p = Pagina<TPagMateriais>();
        QCOMPARE(Coluna(*p, 0), L({"Cinza", "PETG", "PLA Preto", "abs velho"}));
        QCOMPARE(Coluna(*p, 5)[2], QStringLiteral("R$ 0,110"));
        QCOMPARE(Coluna(*p, 6), L({"500 g", "-120 g", "1,00 kg", "0 g"}));
        QCOMPARE(Coluna(*p, 7), L({"800 g", "—", "500 g", "—"}));
        QCOMPARE(Coluna(*p, 8), L({"31,3%", "0%", "100%", "0%"}));
        QCOMPARE(Coluna(*p, 9), L({"Ativo", "Ativo", "Ativo", "Inativo"}));
        // A barra desenhada: a cor no começo do trilho, no meio da altura.
        p->show();
        const QImage tela = p->Grade()->viewport()->grab().toImage();
        const auto corDaBarra = [&](int linha) {
            const QRect r = p->Grade()->RetCelula(linha + 1, 8);
            return DeQColor(tela.pixelColor(r.left() + EscalaDpi(14) + 6, r.center().y()));
        };
        QCOMPARE(corDaBarra(0), CorAlerta);
        QCOMPARE(corDaBarra(1), CorNeutraSuave);
        QCOMPARE(corDaBarra(2), CorSucesso);
        p->Busca()->setText(QStringLiteral("pla"));
        p->Atualizar();
        QCOMPARE(Coluna(*p, 0), L({"Cinza", "PLA Preto"}));
    }

    // 200 W, R$ 3.000, 6000 h, R$ 0,20/h de manutenção, energia a R$ 1,00/kWh: R$ 0,90 por hora; 1.500 h
    // no contador (25 % da vida útil) e a troca do bico de 1.000 h vencida.
    void impressoras() {
        TLoja loja;
        TConfig c = loja.Banco->Config();
        c.CustoKwh = 1;
        loja.Banco->SalvarConfig(c);
        const int id =
            loja.Inserir(QStringLiteral("INSERT INTO impressora (nome, modelo, potencia_w, valor, "
                                        "vida_util_h, manutencao_h) VALUES ('Zeta', 'Z1', 200, 3000, "
                                        "6000, 0.2)"));
        AjustarHoras(*loja.Banco, {id, true, 1500, {}});
        auto p = Pagina<TPagImpressoras>();
        QCOMPARE(Coluna(*p, 2), L({"200 W"}));
        QCOMPARE(Coluna(*p, 3), L({"R$ 3.000,00"}));
        QCOMPARE(Coluna(*p, 4), L({"1.500 h"}));
        QCOMPARE(Coluna(*p, 5), L({"6.000 h"}));
        QCOMPARE(Coluna(*p, 6), L({"25%"}));
        QCOMPARE(Coluna(*p, 7), L({"R$ 0,90"}));
        QCOMPARE(Coluna(*p, 8), L({"Em dia"}));
        TTarefaManutencao bico{0, id, QStringLiteral("Trocar o bico"), 1000, 25, 0, {}};
        SalvarTarefa(*loja.Banco, bico);
        p->Atualizar();
        QCOMPARE(Coluna(*p, 8), L({"Vencida"}));
    }

    // Excluir material ou impressora: produtos ficam sem eles (na mesma transação), documentos não mudam,
    // e o produto continua listado e com preço.
    void exclusao_de_material_e_impressora() {
        TLoja loja;
        const int mat =
            loja.Inserir(QStringLiteral("INSERT INTO material (nome, preco_kg) VALUES ('PLA', 100)"));
        const int imp =
            loja.Inserir(QStringLiteral("INSERT INTO impressora (nome, potencia_w) VALUES ('Zeta', 100)"));
        loja.Inserir(
            QStringLiteral("INSERT INTO produto (nome, material_id, impressora_id, peso_g, tempo_h) VALUES "
                           "('Vaso', :m, :i, 100, 2)"),
            {mat, imp});
        auto materiais = Pagina<TPagMateriais>();
        loja.Sistema.Respostas = {true};
        materiais->Grade()->SelecionarId(mat);
        QTest::keyClick(materiais->Grade(), Qt::Key_Delete);
        QCOMPARE(loja.Sistema.Perguntas.last(),
                 QStringLiteral("Excluir o material selecionado?\nProdutos que o "
                                "utilizam ficarão sem material definido."));
        auto impressoras = Pagina<TPagImpressoras>();
        loja.Sistema.Respostas = {true};
        QTest::keyClick(impressoras->Grade(), Qt::Key_Delete);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM material")), QStringLiteral("0"));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT material_id IS NULL, impressora_id IS NULL FROM produto")),
                 QStringLiteral("1|1"));
        auto produtos = Pagina<TPagProdutos>();
        QCOMPARE(Coluna(*produtos, 0), L({"Vaso"}));
        QCOMPARE(Coluna(*produtos, 1), L({""}));

        // Um gatilho que falha no DELETE desfaz também o UPDATE: nada pela metade.
        const int mat2 =
            loja.Inserir(QStringLiteral("INSERT INTO material (nome, preco_kg) VALUES ('PETG', 120)"));
        (*loja.Banco).Exec(QStringLiteral("UPDATE produto SET material_id = :m"), {mat2});
        (*loja.Banco)
            .Exec(QStringLiteral("CREATE TEMP TRIGGER t_falha BEFORE DELETE ON material BEGIN SELECT "
                                 "RAISE(ABORT, 'falha simulada'); END"));
        QVERIFY_THROWS_EXCEPTION(EFilavanto, ExcluirMaterial(*Banco, mat2));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT material_id FROM produto")), QString::number(mat2));
    }

    // Excluir um produto pergunta antes; "Não" não muda nada; "Sim" tira só ele do catálogo, e o
    // orçamento que já o tinha guarda a cópia do item.
    void exclusao_de_produto() {
        TLoja loja;
        const int vaso = loja.Inserir(
            QStringLiteral("INSERT INTO produto (nome, peso_g, tempo_h) VALUES ('Vaso', 100, 2)"));
        loja.Inserir(QStringLiteral("INSERT INTO produto (nome, peso_g, tempo_h) VALUES ('Copo', 50, 1)"));
        const int cliente = loja.Inserir(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        TDocumento o = NovoDocumento(*Banco, TipoOrcamento);
        o.ClienteId = cliente;
        TItemDoc item;
        item.ProdutoId = vaso;
        item.Descricao = QStringLiteral("Vaso");
        item.P = NovoParams();
        item.P.PesoG = 100;
        o.Itens = {item};
        SalvarDocumento(*Banco, o);
        auto p = Pagina<TPagProdutos>();
        p->Grade()->SelecionarId(vaso);
        loja.Sistema.Respostas = {false};
        QTest::keyClick(p->Grade(), Qt::Key_Delete);
        QCOMPARE(loja.Sistema.Perguntas.last(),
                 QStringLiteral("Excluir o produto selecionado?\nOrçamentos e pedidos já emitidos não serão "
                                "alterados."));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM produto")), QStringLiteral("2"));
        loja.Sistema.Respostas = {true};
        QTest::keyClick(p->Grade(), Qt::Key_Delete);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT group_concat(nome) FROM produto")), QStringLiteral("Copo"));
        QCOMPARE(Coluna(*p, 0), L({"Copo"}));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT descricao || '|' || produto_id FROM documento_item")),
                 QStringLiteral("Vaso|%1").arg(vaso));
    }

    // "Orçar" sem seleção avisa; com um produto abre um orçamento novo com ele como primeiro item.
    void orcar() {
        TLoja loja;
        auto p = Pagina<TPagProdutos>();
        p->Orcar();
        QCOMPARE(loja.Sistema.Mensagens.last().Texto, QStringLiteral("Selecione um produto."));
        const int mat =
            loja.Inserir(QStringLiteral("INSERT INTO material (nome, preco_kg) VALUES ('PLA', 100)"));
        const int prod = loja.Inserir(
            QStringLiteral(
                "INSERT INTO produto (nome, material_id, peso_g, tempo_h) VALUES ('Vaso', :m, 100, 2)"),
            {mat});
        // The product was inserted after the page loaded, so without this reload SelecionarId
        // would have no such row to find.
        p->Atualizar();
        p->Grade()->SelecionarId(prod);
        TItemDoc item;
        QString titulo;
        bool modificado = false;
        // Orcar opens a modal dialog and does not return until it closes, so the timer has to be
        // set before the call. The lambda copies what it needs into outer variables, because the
        // checks run when the dialog is already closed.
        QTimer::singleShot(50, [&] {
            auto* d = qobject_cast<TDlgDocumento*>(QApplication::activeModalWidget());
            QVERIFY(d);
            item = d->Documento().Itens.at(0);
            titulo = d->windowTitle();
            modificado = d->Modificado();
            // The document counts as modified, so closing it asks for confirmation. The answer
            // must be ready before reject, or the dialog would not get its "yes".
            loja.Sistema.Respostas = {true};
            d->reject();
        });
        p->Orcar();
        QCOMPARE(titulo, QStringLiteral("Novo orçamento"));
        QVERIFY(modificado);
        QCOMPARE(item.ProdutoId, prod);
        QCOMPARE(item.Descricao, QStringLiteral("Vaso"));
        QCOMPARE(item.MaterialNome, QStringLiteral("PLA"));
        QCOMPARE(item.P.PrecoKg, 100.0);
        QCOMPARE(item.P.PesoG, 100.0);
        QCOMPARE(item.P.Quantidade, 1.0);
        QCOMPARE(item.P.PotenciaW, 0.0); // sem impressora, sem custos de máquina
    }
};

// QTEST_MAIN supplies main and the application object. The class with Q_OBJECT lives in a .cpp, so
// the moc output has to be included after it.
QTEST_MAIN(TestePagCadastros)
#include "teste_pag_cadastros.moc"
