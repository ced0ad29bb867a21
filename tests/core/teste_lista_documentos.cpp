// Consulta das listas de documentos: o plano do SQLite lê só o índice da lista e a expiração vai
// pelo índice da situação, em todos os filtros; um banco da versão 4 ganha os índices ao abrir.
#include "core/documento.h"
#include "core/lista_documentos.h"
#include "data/banco.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

namespace {

// EXPLAIN QUERY PLAN only describes the statement, so passing the expiry SQL through here changes
// no data. Steps are joined one per line, and a contains() check may match in any of them.
QString Plano(const QString& sql, const TParametros& p) {
    QStringList linhas;
    for (TConsulta q = Banco->Abrir(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, p); !q.Fim(); q.Proximo())
        linhas << q.Texto(QStringLiteral("detail"));
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

class TesteListaDocumentos : public QObject {
    Q_OBJECT

private slots:
    void plano_da_lista() {
        // Not named again, but it has to outlive the loops: Plano reaches the database through the
        // global Banco.
        TBancoTeste b;
        for (const QString& tipo : {TipoOrcamento, TipoPedido})
            for (int filtro = 0; filtro < 4; ++filtro)
                for (const QString& busca : {QString(), QStringLiteral("ana 12")}) {
                    // Two types, four filters and two searches give 16 plans, so an index lost in
                    // a single combination fails the test.
                    const TFiltroDocumentos f{tipo, filtro, QStringLiteral("Enviado"), busca};
                    const QString plano = Plano(SqlListaDocumentos(f), ParametrosListaDocumentos(f));
                    // COVERING means SQLite takes all the columns it needs from the index and
                    // never visits the table row.
                    QVERIFY2(plano.contains(QStringLiteral("COVERING INDEX ix_documento_lista")),
                             qPrintable(plano));
                    QVERIFY2(!plano.contains(QStringLiteral("TEMP B-TREE")),
                             qPrintable(plano)); // sem ordenar à parte
                    QVERIFY2(plano.contains(QStringLiteral("COVERING INDEX ix_item_documento")),
                             qPrintable(plano));
                }
        const QString expirar = Plano(SqlExpirarOrcamentos(), {QStringLiteral("2026-03-10")});
        // Equality on tipo and status comes first, which lets data_validade narrow the same
        // stretch of the index as a range. The expected text stops before the comparison sign.
        QVERIFY2(expirar.contains(
                     QStringLiteral("INDEX ix_documento_situacao (tipo=? AND status=? AND data_validade")),
                 qPrintable(expirar));
    }

    void versao_antiga_ganha_os_indices() {
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("v4.db"));
        {
            // The inner block ends this TBanco before SqlShell changes the schema of the same
            // file.
            TBanco b;
            b.Inicializar(arq);
        }
        // os índices de um banco da versão 4
        SqlShell(arq, QStringLiteral(
                          "DROP INDEX ix_documento_lista; DROP INDEX ix_documento_situacao; "
                          "DROP INDEX ix_documento_emissao; DROP INDEX ix_documento_a_receber; "
                          "DROP INDEX ix_documento_proximas_entregas; DROP INDEX ix_documento_por_cliente; "
                          "CREATE INDEX ix_documento_tipo ON documento(tipo, numero); "
                          "CREATE INDEX ix_documento_cliente ON documento(cliente_id); "
                          "CREATE INDEX ix_documento_validade ON documento(tipo, status, data_validade); "
                          "UPDATE sistema SET versao = 4;"));
        // The file now holds version 4 and its old indexes, so this second opening has to upgrade
        // it.
        TBanco b;
        b.Inicializar(arq);
        QCOMPARE(b.Versao(), TBanco::VersaoEsquema);
        // Comparing the whole list checks both sides: the six new indexes exist and the three old
        // ones are gone. ORDER BY keeps the text stable.
        QCOMPARE(
            SqlShell(arq, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                         "'documento' ORDER BY name")),
            QStringLiteral("ix_documento_a_receber\nix_documento_emissao\nix_documento_lista\n"
                           "ix_documento_por_cliente\nix_documento_proximas_entregas\nix_documento_situacao"));
    }
};

QTEST_GUILESS_MAIN(TesteListaDocumentos)
#include "teste_lista_documentos.moc"
