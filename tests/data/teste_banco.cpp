/*
 * Checks the database layer from creation to command line: first-run seeding, upgrades from older
 * schemas, queries, transactions, settings, foreign keys and the CLI's exit codes. The usual path
 * is to prepare a file in a temporary environment, let Inicializar create or upgrade it, act
 * through TBanco, and then compare the result with what the separate sqlite3 shell reads. Old
 * databases are built with raw SQL, so the code under test has no part in its own input. Tests
 * that open a local TBanco and need the global Banco pointer set it after Inicializar and clear it
 * before the object dies.
 */
#include "core/formatacao.h"
#include "data/banco.h"
#include "tests/suporte/ambiente.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Executa um script SQL direto no arquivo, sem passar pelo TBanco (para montar bancos antigos).
void ExecutarScript(const QString& arquivo, const char* sql) {
    // Uses the plain SQLite API because opening the file through TBanco would already upgrade it,
    // and the old layout would be lost.
    sqlite3* db = nullptr;
    QCOMPARE_EQ(sqlite3_open(arquivo.toUtf8().constData(), &db), SQLITE_OK);
    char* erro = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &erro);
    // The message is copied before sqlite3_free releases its buffer; erro stays null when the
    // script succeeds, hence the empty fallback.
    const QString msg = QString::fromUtf8(erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(db);
    // Checked only after closing: a failed QVERIFY2 leaves the function at once and would
    // otherwise keep the connection open.
    QVERIFY2(rc == SQLITE_OK, qPrintable(msg));
}

// Conteúdo completo do arquivo visto pelo shell do sqlite3 (juiz independente).
QString Despejo(const QString& arquivo) {
    // The dump is the schema and rows written out as SQL, so two equal dumps mean equal content
    // even if the pages in the file are laid out differently.
    return SqlShell(arquivo, QStringLiteral(".dump"));
}

// Goes through the global Banco, not a parameter, so the caller must have it pointing at the
// database being tested.
int64_t Contar(const QString& sql, const TParametros& p = {}) {
    return ValorParaInteiro(Banco->Escalar(sql, p));
}

// A database in the old layout, with no sistema table to give a version. Its rows are chosen for
// the edges: client 12 has an empty name, client 13 has a null name and points to a missing
// address 77, order 2 belongs to a missing client 404 and takes item 3 with it, item 2 has a null
// product and quantity, and outra_coisa is a table the migration doesn't know. The expected values
// in migracao_legado are derived from these rows, so change both together.
const char* const kLegado = R"(
CREATE TABLE estado (id INTEGER PRIMARY KEY, uf TEXT);
CREATE TABLE endereco (id INTEGER PRIMARY KEY, rua TEXT, numero TEXT, bairro TEXT, cep TEXT, cidade TEXT, estado_id INTEGER);
CREATE TABLE cliente (id INTEGER PRIMARY KEY, nome_cliente TEXT, cpf TEXT, telefone TEXT, endereco_id INTEGER, extra TEXT);
CREATE TABLE produto (id INTEGER PRIMARY KEY, descricao TEXT, observacao TEXT, peso_gramas REAL, tempo_horas REAL, margem_lucro REAL, ativo INTEGER);
CREATE TABLE configuracao (custo_kwh REAL, porcentagem_lucro REAL, margem_erro REAL, custo_embalagem REAL, valor_filamento_kg REAL, potencia_watts REAL, valor_impressora REAL, vida_util_horas REAL, custo_manutencao REAL);
CREATE TABLE empresa (nome_empresa TEXT, nome_razao TEXT, cnpj TEXT, cidade TEXT, rua TEXT, numero TEXT, telefone TEXT, logo TEXT);
CREATE TABLE pedido (id INTEGER PRIMARY KEY, cliente_id INTEGER, data TEXT, observacao TEXT);
CREATE TABLE itempedido (id INTEGER PRIMARY KEY, pedido_id INTEGER, produto_id INTEGER, descricao TEXT, quantidade REAL, peso_gramas REAL, tempo_horas REAL, custo_total REAL, preco_venda REAL);
CREATE TABLE outra_coisa (x INTEGER);
INSERT INTO outra_coisa VALUES (99);
INSERT INTO estado VALUES (1, 'SP');
INSERT INTO endereco VALUES (1, 'Rua A', '10', 'Centro', '01000-000', 'São Paulo', 1);
INSERT INTO cliente VALUES (5, 'Ana', '123', '11999', 1, 'x');
INSERT INTO cliente VALUES (12, '', '456', '11888', NULL, 'y');
INSERT INTO cliente VALUES (13, NULL, NULL, NULL, 77, NULL);
INSERT INTO produto VALUES (1, 'Vaso', 'Vaso grande', 120, 5, 0, NULL);
INSERT INTO produto VALUES (2, 'Chaveiro', NULL, NULL, NULL, 50, 0);
INSERT INTO configuracao VALUES (0.8, 150, 7, 3, 95, 200, 4000, 0, 300);
INSERT INTO empresa VALUES ('Loja Velha', 'Loja Velha LTDA', '12345678000195', 'Campinas', 'Rua B', '20', '1933334444', 'logo.png');
INSERT INTO pedido VALUES (1, 5, '2023-05-10 13:45:00', 'primeiro');
INSERT INTO pedido VALUES (2, 404, '2023-06-01', 'cliente sumiu');
INSERT INTO pedido VALUES (3, 12, '2023-07-01', NULL);
INSERT INTO itempedido VALUES (1, 1, 1, 'Vaso', 2, 120, 5, 10, 25.5);
INSERT INTO itempedido VALUES (2, 1, NULL, 'Avulso', NULL, NULL, NULL, NULL, 4);
INSERT INTO itempedido VALUES (3, 2, 2, 'Orfão', 1, 1, 1, 1, 1);
)";

} // namespace

// Each test builds its own environment and database, so none depends on rows left by another or on
// the order they run in. Functions ending in _data supply the rows for the test of the same name,
// which runs once per row.
class TesteBanco : public QObject {
    Q_OBJECT

private slots:
    void banco_novo() {
        // Declared before the TBanco so that it is destroyed after it: the connection ends while
        // its environment still exists.
        TAmbienteTeste amb;
        TBanco banco;
        // With no argument, Inicializar picks the path itself, which the next checks expect to be
        // DBFilavanto/banco.db inside the environment.
        banco.Inicializar(); // pasta de dados ainda não existe
        Banco = &banco;
        QCOMPARE(banco.Caminho(), amb.Caminho(QStringLiteral("DBFilavanto/banco.db")));
        QVERIFY(QFile::exists(banco.Caminho()));
        QCOMPARE(banco.Versao(), TBanco::VersaoEsquema);
        // The shell prints REAL values with a decimal point and integers without, so 110.0 against
        // a final 1 also shows how each column is stored.
        QCOMPARE(
            SqlShell(banco.Caminho(),
                     QStringLiteral("SELECT group_concat(nome || '|' || tipo || '|' || cor || '|' "
                                    "|| preco_kg || '|' || estoque_g || '|' || ativo, ';') FROM material")),
            QStringLiteral(
                "PLA Preto|PLA|Preto|110.0|1000.0|1;PLA Branco|PLA|Branco|110.0|1000.0|1;"
                "PETG Transparente|PETG|Transparente|130.0|1000.0|1;TPU Flexível|TPU|Preto|180.0|500.0|1"));
        // The shell separates columns with a bar by default, so one row becomes a single string to
        // compare.
        QCOMPARE(
            SqlShell(banco.Caminho(), QStringLiteral("SELECT nome, modelo, potencia_w, valor, vida_util_h, "
                                                     "manutencao_h FROM impressora")),
            QStringLiteral("Impressora 1|FDM|150.0|3500.0|6000.0|0.4"));
        QCOMPARE(SqlShell(banco.Caminho(), QStringLiteral("SELECT nome_fantasia FROM empresa WHERE id = 1")),
                 QStringLiteral("Minha Impressão 3D"));
        // Both receiving names are expected to equal the company's initial nome_fantasia, and
        // Mercado-style payment starts switched off with mp_ativo at 0.
        QCOMPARE(SqlShell(banco.Caminho(),
                          QStringLiteral("SELECT pix_nome, ted_titular, pix_tipo, mp_ativo, mp_taxa "
                                         "FROM recebimento")),
                 QStringLiteral("Minha Impressão 3D|Minha Impressão 3D|CPF/CNPJ|0|0.99"));
        // WAL mode is recorded in the file itself, so another process sees it; a setting that
        // belonged to the connection alone would not show up here.
        QCOMPARE(SqlShell(banco.Caminho(), QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        // o estoque da primeira execução entra pelo livro: uma linha de saldo inicial por material
        QCOMPARE(
            SqlShell(banco.Caminho(), QStringLiteral("SELECT group_concat(material_id || ' ' || tipo || ' ' "
                                                     "|| gramas, ', ') FROM estoque_movimento")),
            QStringLiteral("1 abertura 1000.0, 2 abertura 1000.0, 3 abertura 1000.0, 4 abertura 500.0"));

        // The expected values are matched to the members of TConfig by position, so reordering or
        // inserting a member there means revising this list too.
        const TConfig c = banco.Config();
        TConfig esperado{
            0.95,
            25,
            100,
            10,
            0,
            5,
            7,
            5,
            QStringLiteral("PIX"),
            QStringLiteral("Orçamento válido pelo prazo indicado. Produção iniciada após confirmação do "
                           "pagamento. Pequenas variações de cor e textura são características do processo "
                           "de impressão 3D."),
            true};
        QCOMPARE(c, esperado);
        // The object is local to this test; a pointer left set would dangle for the tests that
        // follow.
        Banco = nullptr;
    }

    // Emptying a seeded table first makes the test sensitive: if the second opening took the file
    // for a new one and seeded it again, materials would reappear.
    void reabrir_nao_muda_nada() {
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("b.db"));
        {
            // The inner block destroys the connection before the dump is taken, so the comparison
            // is between two closed states of the file.
            TBanco b;
            b.Inicializar(arq);
            b.Exec(QStringLiteral("DELETE FROM material"));
        }
        const QString antes = Despejo(arq);
        {
            TBanco b;
            b.Inicializar(arq);
            // Counted while the second connection is open; the dump that follows then covers the
            // rest of the file.
            QCOMPARE(ValorParaInteiro(b.Escalar(QStringLiteral("SELECT COUNT(*) FROM material"))), 0);
        }
        QCOMPARE(Despejo(arq), antes);
    }

    // A file that already carries a version is an upgrade, not a first run, so missing tables are
    // created but stay without sample rows.
    void versao_antiga_sobe_sem_semear() {
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("v2.db"));
        // Only the two tables this upgrade has to read are built: version 2 in sistema, and a
        // company with an empty razao_social so that the name has to fall back.
        ExecutarScript(arq,
                       "CREATE TABLE sistema (id INTEGER PRIMARY KEY, versao INTEGER);"
                       "INSERT INTO sistema VALUES (1, 2);"
                       "CREATE TABLE empresa (id INTEGER PRIMARY KEY, nome_fantasia TEXT, razao_social TEXT, "
                       "cnpj TEXT, cidade TEXT, chave_pix TEXT);"
                       "INSERT INTO empresa VALUES (1, 'Fantasia', '', '111', 'Recife', 'chave@x.com');");
        TBanco b;
        b.Inicializar(arq);
        Banco = &b;
        QCOMPARE(b.Versao(), TBanco::VersaoEsquema);
        // Zero rows here also proves the tables exist, since counting a missing table would throw.
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM material")), 0);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM impressora")), 0);
        // o recebimento copia a empresa existente: razão social vazia cai no nome fantasia
        const TConsulta q = b.Abrir(QStringLiteral("SELECT * FROM recebimento"));
        QCOMPARE(q.Texto(QStringLiteral("pix_chave")), QStringLiteral("chave@x.com"));
        QCOMPARE(q.Texto(QStringLiteral("pix_nome")), QStringLiteral("Fantasia"));
        QCOMPARE(q.Texto(QStringLiteral("pix_cidade")), QStringLiteral("Recife"));
        QCOMPARE(q.Texto(QStringLiteral("ted_documento")), QStringLiteral("111"));
        // Copying the company's data must not switch this on: the new row still starts with
        // mp_ativo at 0.
        QCOMPARE(q.Inteiro(QStringLiteral("mp_ativo")), 0);
        Banco = nullptr;
    }

    // Do esquema 9 ao 10: o estoque que cada material tinha vira a primeira linha do livro (só os que
    // tinham algo, em centésimos de grama), o pedido já entregue não tira nada, e abrir de novo não lança
    // outra linha.
    void estoque_de_antes_vira_a_primeira_linha() {
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("v9.db"));
        {
            // Starts from a current database with its sample materials 1 to 4; the script below
            // then takes away what came after schema 9 and sets the version back.
            TBanco b;
            b.Inicializar(arq);
        }
        // O arquivo como o esquema 9 o deixava: sem as tabelas e as colunas do estoque.
        ExecutarScript(arq,
                       "DROP TABLE estoque_movimento; DROP TABLE bobina;"
                       "ALTER TABLE material DROP COLUMN estoque_minimo_g;"
                       "DROP INDEX ix_documento_producao;"
                       "ALTER TABLE documento DROP COLUMN producao_em;"
                       "ALTER TABLE configuracao DROP COLUMN preco_media_estoque;"
                       "UPDATE sistema SET versao = 9;"
                       "UPDATE material SET estoque_g = CASE id WHEN 1 THEN 1234.567 WHEN 2 THEN 0 "
                       "WHEN 3 THEN -50 ELSE estoque_g END;"
                       "INSERT INTO cliente (id, nome) VALUES (1, 'Ana');"
                       "INSERT INTO documento (id, tipo, numero, cliente_id, status) VALUES (1, 'P', 1, 1, "
                       "'Entregue');"
                       "INSERT INTO documento_item (documento_id, descricao, material_id, peso_g, "
                       "quantidade) VALUES (1, 'Vaso', 1, 300, 2);");
        // One string per ledger, in the form "material type grams", so an extra, missing or
        // altered line breaks the comparison.
        const QString livro =
            QStringLiteral("SELECT group_concat(material_id || ' ' || tipo || ' ' || gramas, ', ') FROM "
                           "estoque_movimento");
        {
            TBanco b;
            b.Inicializar(arq);
            QCOMPARE(b.Versao(), TBanco::VersaoEsquema);
        }
        // Material 1 goes from 1234.567 to 1234.57, material 2 has 0 and gets no line, material 3
        // keeps its negative -50, and material 4 keeps the seeded 500. The delivered order of 2 x
        // 300 g for material 1 leaves no trace: had it been deducted, 600 g would be missing.
        QCOMPARE(SqlShell(arq, livro),
                 QStringLiteral("1 abertura 1234.57, 3 abertura -50.0, 4 abertura 500.0"));
        // The balance in material is rounded along with the ledger. If it stayed at 1234.567 while
        // its opening line said 1234.57, the two would disagree from the first day.
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT group_concat(estoque_g, ' ') FROM material")),
                 QStringLiteral("1234.57 0.0 -50.0 500.0"));
        // Taken after the upgrade, so the next opening starts at the current version and must
        // write nothing.
        const QString antes = Despejo(arq);
        {
            TBanco b;
            b.Inicializar(arq);
        }
        QCOMPARE(Despejo(arq), antes);
    }

    void auxiliares() {
        TBancoTeste b;
        // Columns without a declared type make SQLite keep each value as it was bound, which lets
        // the typeof check below tell an integer from text.
        b->Exec(QStringLiteral("CREATE TABLE t (a, b, c)"));
        // os valores seguem a ordem da primeira aparição de cada nome, não os nomes
        QCOMPARE(b->Exec(QStringLiteral("INSERT INTO t (a, b, c) VALUES (:t, :n, :c)"),
                         {QStringLiteral("P"), 7, 12}),
                 1);
        // :z appears twice but takes one value, so two values fill three places and the row
        // becomes x, 1, x.
        QCOMPARE(
            b->Exec(QStringLiteral("INSERT INTO t (a, b, c) VALUES (:z, :a, :z)"), {QStringLiteral("x"), 1}),
            1);
        // Ordering by rowid gives insertion order, which the row-by-row checks below rely on.
        TConsulta q = b->Abrir(QStringLiteral("SELECT a, b, c, typeof(b) AS tb FROM t ORDER BY rowid"));
        QCOMPARE(q.Quantidade(), size_t(2));
        // A new query already stands on its first row; Proximo is needed only to leave it, and Fim
        // becomes true after stepping past the last one.
        QCOMPARE(q.Texto(QStringLiteral("a")), QStringLiteral("P"));
        QCOMPARE(q.Inteiro(QStringLiteral("b")), 7);
        QCOMPARE(q.Inteiro(QStringLiteral("c")), 12);
        QCOMPARE(q.Texto(QStringLiteral("tb")), QStringLiteral("integer"));
        q.Proximo();
        QCOMPARE(q.Texto(QStringLiteral("c")), QStringLiteral("x"));
        q.Proximo();
        QVERIFY(q.Fim());
        // An unknown column gives -1 instead of an exception, and the search ignores case: "B"
        // finds column b at index 1.
        QCOMPARE(q.Campo(QStringLiteral("nao_existe")), -1);
        QCOMPARE(q.Campo(QStringLiteral("B")), 1);

        // No row at all and a row holding NULL are told apart: the first answers to Vazio, the
        // second to EhNulo. Converting the empty result to an integer gives 0.
        const TValor vazio = b->Escalar(QStringLiteral("SELECT a FROM t WHERE 0"));
        QVERIFY(vazio.Vazio());
        QCOMPARE(ValorParaInteiro(vazio), 0);
        QVERIFY(b->Escalar(QStringLiteral("SELECT NULL")).EhNulo());
        QCOMPARE(b->Exec(QStringLiteral("UPDATE t SET a = 1 WHERE 0")), 0);
        // Exec returns the number of rows affected: 0 when the condition matches none, 2 when both
        // rows are updated.
        QCOMPARE(b->Exec(QStringLiteral("UPDATE t SET a = 1")), 2);
        QCOMPARE(b->Exec(QStringLiteral("CREATE TABLE u (x)")), 0); // DDL não herda a contagem anterior

        b->Desfazer(); // sem transação: nada acontece
        b->IniciarTransacao();
        b->Exec(QStringLiteral("DELETE FROM t"));
        b->Desfazer();
        // Both rows are back, so Desfazer undid the DELETE, and the check below confirms that it
        // also ended the transaction.
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM t")), 2);
        QVERIFY(!b->EmTransacao());

        // erros do SQLite sobem com a mensagem dele, e o comando seguinte funciona
        QVERIFY_THROWS_EXCEPTION(EBanco, b->Exec(QStringLiteral("INSERT INTO nada VALUES (1)")));
        // Written as try and catch because the message matters here too: it must carry SQLite's
        // own text, not just be an EBanco.
        try {
            b->Abrir(QStringLiteral("SELECT x FROM t"));
            QFAIL("deveria falhar");
        } catch (const EBanco& e) {
            QVERIFY2(e.Mensagem().contains(QStringLiteral("no such column")), qPrintable(e.Mensagem()));
        }
        // The failed commands left the rows alone and the connection usable.
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM t")), 2);
        // texto com aspas é dado, nunca SQL
        const QString malicioso = QStringLiteral("x'); DROP TABLE t; --");
        // The value holds a quote and a DROP TABLE; reading it back unchanged by its rowid shows
        // that it was bound as a parameter and that t still exists.
        b->Exec(QStringLiteral("INSERT INTO t (a) VALUES (:a)"), {malicioso});
        QCOMPARE(
            ValorParaTexto(b->Escalar(QStringLiteral("SELECT a FROM t WHERE rowid = :r"), {b->UltimoId()})),
            malicioso);
    }

    // Transação dentro de transação: a de dentro é um ponto de salvamento. Desfeita (por exceção), volta
    // só o que ela fez e a de fora segue; confirmada, o que ela fez espera a de fora, que confirma ou
    // desfaz tudo. O que ficou no arquivo, pelo sqlite3.
    void transacao_dentro_de_transacao_data() {
        // Covers the four combinations of confirming and undoing. The last column is what must
        // remain in the file, and it is empty whenever the outer transaction is undone, even if
        // the inner one confirmed.
        QTest::addColumn<bool>("internaConfirma");
        QTest::addColumn<bool>("externaConfirma");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("as duas confirmam") << true << true << QStringLiteral("fora,dentro,depois");
        QTest::newRow("a de dentro desfaz") << false << true << QStringLiteral("fora,depois");
        QTest::newRow("a de fora desfaz") << true << false << QString();
        QTest::newRow("as duas desfazem") << false << false << QString();
    }
    void transacao_dentro_de_transacao() {
        QFETCH(bool, internaConfirma);
        QFETCH(bool, externaConfirma);
        QFETCH(QString, gravado);
        TBancoTeste b;
        b->Exec(QStringLiteral("CREATE TABLE t (a)"));
        const auto inserir = [&b](const char* a) {
            b->Exec(QStringLiteral("INSERT INTO t (a) VALUES (:a)"), {QString::fromLatin1(a)});
        };
        try {
            // The constructor opens the transaction, and leaving the scope without Confirmar
            // undoes it. Nothing here calls Desfazer; the exceptions alone must trigger it.
            TTransacao fora(*b);
            inserir("fora");
            try {
                // Since b is already in a transaction, this one becomes a savepoint. On an
                // exception it is destroyed before the inner catch runs, so its work is already
                // undone when execution goes on.
                TTransacao dentro(*b);
                inserir("dentro");
                if (!internaConfirma) throw EFilavanto(QStringLiteral("falha de dentro"));
                dentro.Confirmar();
            } catch (const EFilavanto&) {
            }
            // However the inner one ended, the outer transaction must still be open; otherwise
            // "depois" would be committed on its own.
            QVERIFY(b->EmTransacao());
            inserir("depois");
            if (!externaConfirma) throw EFilavanto(QStringLiteral("falha de fora"));
            fora.Confirmar();
        } catch (const EFilavanto&) {
        }
        QVERIFY(!b->EmTransacao());
        // The shell is another process and sees only committed data. COALESCE is needed because
        // group_concat over no rows gives NULL, and the undone cases expect an empty string.
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT COALESCE(group_concat(a), '') FROM t")),
                 gravado);
    }

    void textos_repetidos_lidos_uma_vez() {
        // Colunas de textos que se repetem, que nunca se repetem (a procura se desliga no meio) e que
        // mudam de um para o outro, com vazio, nulo, número e acento: cada célula igual ao que o próprio
        // SQLite diz dela (o tipo e o hex do texto).
        TBancoTeste b;
        b->Exec(QStringLiteral("CREATE TABLE t (r INTEGER PRIMARY KEY, poucos, unicos, mistura)"));
        // One transaction around the 1200 inserts; without it each insert would be a commit of its
        // own and the test would be much slower.
        b->IniciarTransacao();
        for (int i = 0; i < 1200; ++i) {
            // Cycles through the types by i % 7: i = 0 gives null, 1 an empty text, 2 an integer
            // (i = 9 gives 9 % 3 = 0), and 3 to 6 one of the few repeated texts, such as "Situação
            // 3" for i = 3. The accents make the UTF-8 longer than the character count.
            const TValor poucos = i % 7 == 0   ? TValor::Nulo()
                                  : i % 7 == 1 ? TValor(QString())
                                  : i % 7 == 2 ? TValor(i % 3)
                                               : TValor(QStringLiteral("Situação %1").arg(i % 5));
            // The same text for the first 600 rows and then a different one in each, n600, n601
            // and so on, so the column changes its behaviour halfway through.
            const TValor mistura =
                i < 600 ? TValor(QStringLiteral("Pronto")) : TValor(QStringLiteral("n%1").arg(i));
            b->Exec(QStringLiteral("INSERT INTO t VALUES (:r, :p, :u, :m)"),
                    {i, poucos, QStringLiteral("Cliente nº %1").arg(i), mistura});
        }
        b->Confirmar();
        // SQLite computes typeof and hex in the same row as the value, so each cell carries its
        // own expected answer.
        TConsulta q = b->Abrir(
            QStringLiteral("SELECT poucos, unicos, mistura, typeof(poucos) AS tp, hex(poucos) AS hp, "
                           "hex(unicos) AS hu, hex(mistura) AS hm FROM t ORDER BY r"));
        QCOMPARE(q.Quantidade(), size_t(1200));
        // SQLite's hex() writes capital letters and Qt's toHex small ones, hence the toUpper.
        const auto hex = [](const QString& s) { return QString::fromLatin1(s.toUtf8().toHex().toUpper()); };
        for (int i = 0; !q.Fim(); q.Proximo(), ++i) {
            const TValor p = q.Valor(QStringLiteral("poucos"));
            const QString tp = q.Texto(QStringLiteral("tp"));
            QCOMPARE(p.Tipo(), tp == QLatin1String("null")      ? TTipoValor::tvNulo
                               : tp == QLatin1String("integer") ? TTipoValor::tvInteiro
                                                                : TTipoValor::tvTexto);
            // Only text cells are compared by hex; for a number, hex() would describe its written
            // form, and null has no text to compare.
            if (tp == QLatin1String("text")) QCOMPARE(hex(p.Texto()), q.Texto(QStringLiteral("hp")));
            QCOMPARE(hex(q.Texto(QStringLiteral("unicos"))), q.Texto(QStringLiteral("hu")));
            QCOMPARE(hex(q.Texto(QStringLiteral("mistura"))), q.Texto(QStringLiteral("hm")));
        }
        // Percorrer entrega as mesmas linhas, uma a uma; uma exceção no meio solta o comando (a
        // transação seguinte confirma, e o mesmo comando roda de novo do começo).
        const QString sql = QStringLiteral("SELECT r, poucos, mistura FROM t ORDER BY r");
        // Abrir loads the whole result and serves as the reference; its cursor moves one step per
        // callback, keeping pace with Percorrer.
        TConsulta todas = b->Abrir(sql);
        // The callback gets a query holding just the current row, so Quantidade is 1 in each call.
        b->Percorrer(sql, {}, [&todas](const TConsulta& linha) {
            QCOMPARE(linha.Quantidade(), size_t(1));
            for (const QString& c :
                 {QStringLiteral("r"), QStringLiteral("poucos"), QStringLiteral("mistura")})
                QCOMPARE(linha.Valor(c), todas.Valor(c));
            todas.Proximo();
        });
        // Reaching the end of the reference proves that Percorrer did not stop early; the
        // comparisons inside the callback could not notice missing rows.
        QVERIFY(todas.Fim());
        int lidas = 0;
        // Throws on the third row, with many still unread, so the exception has to pass through
        // Percorrer while its command is half way.
        QVERIFY_THROWS_EXCEPTION(EFilavanto, b->Percorrer(sql, {}, [&lidas](const TConsulta&) {
            if (++lidas == 3) throw EFilavanto(QStringLiteral("parou"));
        }));
        b->IniciarTransacao();
        // Leaves rows 0 to 9, which gives the next reading a short and known sequence.
        b->Exec(QStringLiteral("DELETE FROM t WHERE r >= 10"));
        b->Confirmar();
        lidas = 0;
        b->Percorrer(sql, {}, [&lidas](const TConsulta& linha) {
            // Compares before incrementing, so r must run 0, 1, 2 and so on from the first row; a
            // command resumed from where it was interrupted would not start at 0.
            QCOMPARE(linha.Inteiro(QStringLiteral("r")), lidas++);
        });
        QCOMPARE(lidas, 10);

        // Linhas montadas à mão: as curtas completadas com nulo, as longas cortadas.
        const TConsulta m({QStringLiteral("a"), QStringLiteral("b")},
                          {{TValor(1)}, {TValor(2), TValor(3), TValor(4)}});
        QCOMPARE(m.Quantidade(), size_t(2));
        // The first row gave only a value for a, so b is filled with null.
        QVERIFY(m.Nulo(QStringLiteral("b")));
        // A copy has its own position, and m is const and could not be advanced. The second row
        // had 2, 3, 4 for two columns: b is 3 and the 4 is dropped.
        TConsulta m2 = m;
        m2.Proximo();
        QCOMPARE(m2.Inteiro(QStringLiteral("b")), 3);
    }

    void config() {
        TBancoTeste b;
        // Every value differs from the one a new database starts with, so a field left out of
        // saving or loading shows up as a difference. The quotes and the line break test the text
        // as a bound value.
        TConfig c{1.5,
                  30.25,
                  80,
                  5,
                  6.5,
                  2,
                  10,
                  3,
                  QStringLiteral("Boleto"),
                  QStringLiteral("Termos 'com' aspas\nlinha"),
                  false};
        b->SalvarConfig(c);
        QCOMPARE(b->Config(), c);
        // Puts in values that SalvarConfig would not write, to fix how Config reads them: 2 is not
        // taken as true, null becomes 0, and the text '7,5' is read with a decimal comma and
        // rounded to 8.
        b->Exec(QStringLiteral(
            "UPDATE configuracao SET arredondar = 2, custo_kwh = NULL, validade_dias = '7,5'"));
        const TConfig lida = b->Config();
        QCOMPARE(lida.Arredondar, false);
        QCOMPARE(lida.CustoKwh, 0.0);
        QCOMPARE(lida.ValidadeDias, 8);
        // sem a linha 1: Config devolve tudo zerado e SalvarConfig não insere
        b->Exec(QStringLiteral("DELETE FROM configuracao"));
        QCOMPARE(b->Config(), TConfig{});
        b->SalvarConfig(c);
        // Still zero: saving updates the existing row and does not bring it back.
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM configuracao")), 0);
    }

    // Covers the three reactions to a delete: refused, passed on to the dependent rows, or
    // clearing the link.
    void chaves_estrangeiras() {
        TBancoTeste b;
        b->Exec(QStringLiteral("INSERT INTO cliente (id, nome) VALUES (1, 'Ana')"));
        b->Exec(QStringLiteral("INSERT INTO documento (id, tipo, numero, cliente_id) VALUES (1, 'O', 1, 1)"));
        b->Exec(
            QStringLiteral("INSERT INTO documento_item (documento_id, descricao) VALUES (1, 'a'), (1, 'b')"));
        b->Exec(QStringLiteral(
            "INSERT INTO cobranca (documento_id, provedor, externo_id, valor) VALUES (1, 'mp', 'x', 10)"));
        // Refused because document 1 still refers to this client.
        QVERIFY_THROWS_EXCEPTION(EBanco, b->Exec(QStringLiteral("DELETE FROM cliente WHERE id = 1")));
        // Client 99 does not exist, so the reference is refused on insertion as well.
        QVERIFY_THROWS_EXCEPTION(
            EBanco,
            b->Exec(QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id) VALUES ('O', 2, 99)")));
        // Deleting the document takes its two items and its charge along; with no document left,
        // the client can then be deleted.
        b->Exec(QStringLiteral("DELETE FROM documento WHERE id = 1"));
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM documento_item")), 0);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM cobranca")), 0);
        QCOMPARE(b->Exec(QStringLiteral("DELETE FROM cliente WHERE id = 1")), 1);

        // With foreign keys enforced, material 1 and printer 1 must already exist for this insert
        // to pass.
        b->Exec(QStringLiteral("INSERT INTO produto (nome, material_id, impressora_id) VALUES ('p', 1, 1)"));
        b->Exec(QStringLiteral("DELETE FROM material WHERE id = 1"));
        b->Exec(QStringLiteral("DELETE FROM impressora WHERE id = 1"));
        // The product survives the loss of its material and printer, and only the links become
        // null.
        QVERIFY(b->Escalar(QStringLiteral("SELECT material_id FROM produto")).EhNulo());
        QVERIFY(b->Escalar(QStringLiteral("SELECT impressora_id FROM produto")).EhNulo());
    }

    void migracao_legado() {
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("legado.db"));
        ExecutarScript(arq, kLegado);
        TBanco b;
        // The whole migration happens inside this call; everything after it only inspects the
        // result.
        b.Inicializar(arq);
        Banco = &b;
        QCOMPARE(b.Versao(), TBanco::VersaoEsquema);
        // clientes: nome vazio vira "Cliente <id>"; endereço pelas junções opcionais
        QCOMPARE(
            SqlShell(arq,
                     QStringLiteral(
                         "SELECT group_concat(id || '|' || nome || '|' || ifnull(documento,'∅') || '|' "
                         "|| ifnull(rua,'∅') || '|' || ifnull(cidade,'∅') || '|' || ifnull(uf,'∅'), ';') "
                         "FROM (SELECT * FROM cliente ORDER BY id)")),
            QStringLiteral("5|Ana|123|Rua A|São Paulo|SP;12|Cliente 12|456|∅|∅|∅;13|Cliente 13|∅|∅|∅|∅"));
        // produtos: margem 0 vira NULL, ativo nulo vira 1, pesos nulos viram 0
        QCOMPARE(
            SqlShell(arq,
                     QStringLiteral(
                         "SELECT group_concat(id || '|' || nome || '|' || ifnull(descricao,'∅') || '|' "
                         "|| peso_g || '|' || tempo_h || '|' || ifnull(margem,'∅') || '|' || ativo, ';') "
                         "FROM (SELECT * FROM produto ORDER BY id)")),
            QStringLiteral("1|Vaso|Vaso grande|120.0|5.0|∅|1;2|Chaveiro|∅|0.0|0.0|50.0|0"));
        QCOMPARE(SqlShell(arq, QStringLiteral(
                                   "SELECT nome_fantasia, razao_social, cnpj, cidade, logo FROM empresa")),
                 QStringLiteral("Loja Velha|Loja Velha LTDA|12345678000195|Campinas|logo.png"));
        // o recebimento foi criado quando a empresa só tinha a linha semente
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT pix_nome, ted_titular FROM recebimento")),
                 QStringLiteral("Minha Impressão 3D|Minha Impressão 3D"));
        // These come straight from the old configuracao row, 0.8, 150, 7 and 3, and replace the
        // defaults of a new database.
        const TConfig c = b.Config();
        QCOMPARE(c.CustoKwh, 0.8);
        QCOMPARE(c.MargemPadrao, 150.0);
        QCOMPARE(c.TaxaFalha, 7.0);
        QCOMPARE(c.CustoEmbalagem, 3.0);
        // sem semente: só o material e a impressora vindos da configuração antiga
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT nome, tipo, preco_kg FROM material")),
                 QStringLiteral("Filamento padrão|PLA|95.0"));
        // Power and value are copied. The old row pairs custo_manutencao 300 with a useful life of
        // 0 hours, and manutencao_h is expected to be 0.0, so the 300 must not arrive as an hourly
        // cost.
        QCOMPARE(
            SqlShell(arq, QStringLiteral(
                              "SELECT nome, potencia_w, valor, vida_util_h, manutencao_h FROM impressora")),
            QStringLiteral("Impressora principal|200.0|4000.0|0.0|0.0"));
        // pedidos: o do cliente sumido não vem, nem seus itens
        QCOMPARE(
            SqlShell(arq,
                     QStringLiteral(
                         "SELECT group_concat(id || '|' || tipo || '|' || numero || '|' || data_emissao "
                         "|| '|' || status || '|' || subtotal || '|' || total || '|' || custo_total, ';') "
                         "FROM (SELECT * FROM documento ORDER BY id)")),
            QStringLiteral(
                "1|P|1|2023-05-10|Aguardando|55.0|55.0|20.0;3|P|3|2023-07-01|Aguardando|0.0|0.0|0.0"));
        // Item 1 is 2 x 25.5 = 51.0. Item 2 had a null quantity, which becomes 1, giving 1 x 4 =
        // 4.0. Together they make the 55.0 of document 1 above, and its cost of 20.0 is 2 x 10
        // with the null cost counted as zero. Prices are marked manual, which keeps the old
        // figures as agreed.
        QCOMPARE(
            SqlShell(arq, QStringLiteral(
                              "SELECT group_concat(documento_id || '|' || ifnull(produto_id,'∅') || '|' || "
                              "quantidade || '|' || preco_unit || '|' || total || '|' || preco_manual, ';') "
                              "FROM (SELECT * FROM documento_item ORDER BY id)")),
            QStringLiteral("1|1|2.0|25.5|51.0|1;1|∅|1.0|4.0|4.0|1"));
        // tabelas antigas somem; tabelas desconhecidas ficam
        QCOMPARE(
            SqlShell(arq, QStringLiteral(
                              "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE "
                              "type = 'table' AND (name LIKE '\\_old%' ESCAPE '\\' OR name IN "
                              "('endereco','estado','pedido','itempedido','outra_coisa')))")),
            QStringLiteral("outra_coisa"));
        // The unknown table keeps its row too, not just its name.
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM outra_coisa")), 1);
        // as chaves estrangeiras voltaram a valer depois da migração
        QVERIFY_THROWS_EXCEPTION(EBanco, b.Exec(QStringLiteral("DELETE FROM cliente WHERE id = 5")));
        Banco = nullptr;

        // segunda partida: banco atual, nada muda
        const QString antes = Despejo(arq);
        // A second object on the same file, opened while b is still connected, stands in for the
        // next start of the program.
        TBanco outro;
        outro.Inicializar(arq);
        QCOMPARE(Despejo(arq), antes);
    }

    void migracao_que_falha_nao_altera_o_arquivo() {
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("quebrado.db"));
        ExecutarScript(arq, kLegado);
        // o item antigo sem a coluna preco_venda faz a migração falhar depois de já ter mexido em tudo
        ExecutarScript(arq, "ALTER TABLE itempedido DROP COLUMN preco_venda;");
        // Taken after the column is dropped, so it describes exactly the file the migration is
        // about to receive.
        const QString antes = Despejo(arq);
        TBanco b;
        // The exception must reach the caller, and the dump below shows that the steps already
        // done were undone with it, leaving the old tables in place.
        QVERIFY_THROWS_EXCEPTION(EBanco, b.Inicializar(arq));
        QCOMPARE(Despejo(arq), antes);
        // conserta e tenta de novo: agora migra
        ExecutarScript(arq, "ALTER TABLE itempedido ADD COLUMN preco_venda REAL;");
        // The retry uses a new object on the same file, and it works only because the failed
        // attempt left the complete old layout behind.
        TBanco c;
        c.Inicializar(arq);
        QCOMPARE(c.Versao(), TBanco::VersaoEsquema);
    }

    void arquivo_que_nao_abre_data() {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("texto") << QStringLiteral("texto");
        QTest::newRow("pasta") << QStringLiteral("pasta");
        // Despite its label, this row uses a path whose parent folders do not exist; no permission
        // is changed.
        QTest::newRow("sem permissao") << QStringLiteral("lugar");
    }
    void arquivo_que_nao_abre() {
        QFETCH(QString, tipo);
        TAmbienteTeste amb;
        QString arq = amb.Caminho(QStringLiteral("alvo.db"));
        // Repeated 50 times so that the file is well over the 100 bytes of a SQLite header and is
        // refused for its content, not for being short.
        QByteArray conteudo =
            QByteArrayLiteral("isto não é um banco de dados SQLite, só texto comum.\n").repeated(50);
        if (tipo == QLatin1String("texto")) {
            // The QFile closes at the end of this block, so the text is on disk before the program
            // reads it.
            QFile f(arq);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        } else if (tipo == QLatin1String("pasta")) {
            // Creates a folder at the very path where the database file is expected.
            QVERIFY(QDir().mkpath(arq));
        } else {
            arq = amb.Caminho(QStringLiteral("nao/existe/alvo.db"));
        }
        // Runs the real program, so the test covers the exit code and both output streams as a
        // user would get them.
        const TResultadoCli r =
            RodarCli({QStringLiteral("--banco"), arq, QStringLiteral("banco")}, amb.Pasta());
        QCOMPARE(r.Codigo, 1);
        QVERIFY2(r.Erro.startsWith(QStringLiteral("Não foi possível abrir o banco de dados.\n\n")),
                 qPrintable(r.Erro));
        // The fixed sentence alone is not enough: something must remain after trimming, namely the
        // reason for the failure.
        QVERIFY(r.Erro.trimmed().size() > QStringLiteral("Não foi possível abrir o banco de dados.").size());
        QVERIFY(r.Saida.isEmpty());
        if (tipo == QLatin1String("texto")) {
            QFile f(arq);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The refused file must keep its bytes; a program that took it for a new database
            // would have written over it.
            QCOMPARE(f.readAll(), conteudo);
        }
    }

    void cli_banco() {
        TAmbienteTeste amb;
        // Without --banco the program uses the default location, and the database is created there
        // on this first run.
        TResultadoCli r = RodarCli({QStringLiteral("banco")}, amb.Pasta());
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QStringLiteral("caminho: %1\nversao: %2\n")
                              .arg(amb.Caminho(QStringLiteral("DBFilavanto/banco.db")))
                              .arg(TBanco::VersaoEsquema));
        // An unknown option and an unknown command both end in 2, the code for wrong usage,
        // distinct from the 1 given when the database cannot be opened.
        r = RodarCli({QStringLiteral("banco"), QStringLiteral("--demais")}, amb.Pasta());
        QCOMPARE(r.Codigo, 2);
        r = RodarCli({QStringLiteral("nenhum")}, amb.Pasta());
        QCOMPARE(r.Codigo, 2);
    }
};

// Builds a main without a graphical application, so the tests run on a machine with no display.
// The .moc include has to follow the class because Q_OBJECT is used in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TesteBanco)
#include "teste_banco.moc"
