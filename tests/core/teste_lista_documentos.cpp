// Consulta das listas de documentos: o plano do SQLite lê só o índice da lista e a expiração vai
// pelo índice da situação, em todos os filtros; um banco da versão 4 ganha os índices ao abrir.
#include "core/clientes.h"
#include "core/demonstracao.h"
#include "core/documento.h"
#include "core/lista_documentos.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

#include <random>

namespace {

// EXPLAIN QUERY PLAN only describes the statement, so passing the expiry SQL through here changes
// no data. Steps are joined one per line, and a contains() check may match in any of them.
QString Plano(const QString& sql, const TParametros& p) {
    QStringList linhas;
    for (TConsulta q = Banco->Abrir(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, p); !q.Fim(); q.Proximo())
        linhas << q.Texto(QStringLiteral("detail"));
    return linhas.join(QLatin1Char('\n'));
}

struct TLinhaVista {
    int Id;
    QString Cliente, Status;
    double Total;
    bool operator==(const TLinhaVista&) const = default;
};

std::vector<TLinhaVista> ListaInteira(const TFiltroDocumentos& f) {
    std::vector<TLinhaVista> v;
    PercorrerDocumentos(*Banco, f, [&v](const TConsulta& q) {
        v.push_back({static_cast<int>(q.Inteiro(QStringLiteral("id"))), q.Texto(QStringLiteral("cliente")),
                     q.Texto(QStringLiteral("status")), q.Numero(QStringLiteral("total"))});
    });
    return v;
}

// A lista lida aos trechos: primeiro em sequência, do começo ao fim, depois em saltos sorteados
// (para trás, para longe, no fim) num leitor novo, que começa sem chave nenhuma.
void ConferirTrechos(const TFiltroDocumentos& f, const std::vector<TLinhaVista>& inteira, const char* caso,
                     int achadosPeloDocumento = kAchadosPeloDocumento) {
    const auto vista = [](const TLinhaDocumento& l) {
        return TLinhaVista{l.Id, l.Cliente, l.Status, l.Total};
    };
    TPaginasDocumentos seguida(*Banco, f, achadosPeloDocumento);
    std::vector<TLinhaVista> lidas;
    for (int inicio = 0; inicio < int(inteira.size()) + 64; inicio += 64)
        for (const TLinhaDocumento& l : seguida.Ler(inicio, 64))
            lidas.push_back(vista(l));
    QVERIFY2(lidas == inteira, caso);

    TPaginasDocumentos saltos(*Banco, f, achadosPeloDocumento);
    std::mt19937 sorteio(7);
    const int n = int(inteira.size());
    for (int salto = 0; salto < 12 && n > 0; ++salto) {
        const int inicio = salto == 0 ? n - 1 : int(sorteio() % unsigned(n));
        const int quantidade = 1 + int(sorteio() % 90);
        const std::vector<TLinhaDocumento> trecho = saltos.Ler(inicio, quantidade);
        QVERIFY2(int(trecho.size()) == std::min(quantidade, n - inicio), caso);
        for (size_t i = 0; i < trecho.size(); ++i)
            QVERIFY2(vista(trecho[i]) == inteira[size_t(inicio) + i], caso);
        const int id = inteira[size_t(inicio)].Id;
        QVERIFY2(saltos.Posicao(id) == inicio, caso);
    }
}

} // namespace

class TesteListaDocumentos : public QObject {
    Q_OBJECT

private slots:
    void plano_da_lista() {
        TBancoTeste b;
        for (const QString& tipo : {TipoOrcamento, TipoPedido})
            for (int filtro = 0; filtro < 4; ++filtro)
                for (const QString& busca : {QString(), QStringLiteral("ana 12")}) {
                    const TFiltroDocumentos f{tipo, filtro, QStringLiteral("Enviado"), busca};
                    const QString plano = Plano(SqlListaDocumentos(f), ParametrosListaDocumentos(f));
                    QVERIFY2(plano.contains(QStringLiteral("COVERING INDEX ix_documento_lista")),
                             qPrintable(plano));
                    // Os caminhos das linhas: sem busca, o trecho começa direto na chave, só no índice
                    // da lista, e o resumo nem lê o cliente; com muitos achados, o índice da lista e o
                    // cliente de cada um; com poucos, os clientes e o índice de cada cliente.
                    const TListaPaginada semLimiar = ListaPaginadaDocumentos(f, 0);
                    TParametros p = semLimiar.Parametros;
                    p.push_back(500);
                    p.push_back(64);
                    const QString trecho = Plano(TPaginas(*Banco, semLimiar).SqlTrecho(true), p);
                    QVERIFY2(trecho.contains(
                                 QStringLiteral("COVERING INDEX ix_documento_lista (tipo=? AND numero<?)")),
                             qPrintable(trecho));
                    QVERIFY2(busca.isEmpty() != trecho.contains(QStringLiteral("TEMP B-TREE FOR RIGHT PART")),
                             qPrintable(trecho)); // só o desempate dos números iguais
                    if (busca.isEmpty()) {
                        const QString resumo =
                            Plano(QStringLiteral("SELECT ") + semLimiar.Resumo + semLimiar.DeOndeDoResumo,
                                  semLimiar.Parametros);
                        // Do resumo mantido e do índice do total, sem ler a lista.
                        QVERIFY2(resumo.contains(QStringLiteral("USING PRIMARY KEY (tipo=?")) &&
                                     resumo.contains(QStringLiteral("ix_documento_total")) &&
                                     !resumo.contains(QStringLiteral("ix_documento_lista")),
                                 qPrintable(resumo));
                    } else {
                        const TListaPaginada poucos = ListaPaginadaDocumentos(f);
                        const QString resumo =
                            Plano(QStringLiteral("SELECT ") + poucos.Resumo + poucos.DeOndeDoResumo,
                                  poucos.Parametros);
                        QVERIFY2(resumo.contains(QStringLiteral("SCAN c")) &&
                                     resumo.contains(QStringLiteral(
                                         "INDEX ix_documento_por_cliente (cliente_id=? AND tipo=?")),
                                 qPrintable(resumo));
                    }
                    QVERIFY2(!plano.contains(QStringLiteral("TEMP B-TREE")),
                             qPrintable(plano)); // sem ordenar à parte
                    QVERIFY2(plano.contains(QStringLiteral("COVERING INDEX ix_item_documento")),
                             qPrintable(plano));
                }
        const QString expirar = Plano(SqlExpirarOrcamentos(), {QStringLiteral("2026-03-10")});
        QVERIFY2(expirar.contains(
                     QStringLiteral("INDEX ix_documento_situacao (tipo=? AND status=? AND data_validade")),
                 qPrintable(expirar));
    }

    // Os trechos, o resumo e a posição de cada documento batem com a lista inteira de sempre, em
    // todos os filtros e nas buscas que a tela aceita (nome, número, curinga, aspas, texto longo).
    void trechos_iguais_a_lista_inteira() {
        TBancoTeste b;
        TOpcoesDemonstracao o;
        o.Clientes = 60;
        o.Documentos = 1400; // mais de uma âncora (512) nos dois tipos
        GerarDemonstracao(*Banco, o);
        const QStringList buscas{
            QString(),           QStringLiteral("ma"),  QStringLiteral("0012"),        QStringLiteral("%"),
            QStringLiteral("_"), QStringLiteral("d'a"), QString(200, QLatin1Char('a'))};
        for (const QString& tipo : {TipoOrcamento, TipoPedido}) {
            const QStringList opcoes = OpcoesFiltroStatus(tipo);
            for (int filtro = 0; filtro < opcoes.size(); ++filtro)
                for (const QString& busca : buscas) {
                    const TFiltroDocumentos f{tipo, filtro, opcoes[filtro], busca};
                    const std::vector<TLinhaVista> inteira = ListaInteira(f);
                    const QByteArray caso =
                        (tipo + QLatin1Char(' ') + opcoes[filtro] + QStringLiteral(" / ") + busca.left(10))
                            .toUtf8();
                    const TResumoDocumentos r = ResumirDocumentos(*Banco, f);
                    double soma = 0, menor = 0, maior = 0;
                    for (size_t i = 0; i < inteira.size(); ++i) {
                        soma += inteira[i].Total;
                        menor = i == 0 ? inteira[i].Total : std::min(menor, inteira[i].Total);
                        maior = i == 0 ? inteira[i].Total : std::max(maior, inteira[i].Total);
                    }
                    QVERIFY2(r.Quantidade == int(inteira.size()), caso.constData());
                    QVERIFY2(qAbs(r.Total - soma) < 0.005, caso.constData());
                    if (busca.isEmpty())
                        QVERIFY2(r.MenorTotal <= menor && r.MaiorTotal >= maior, caso.constData());
                    else
                        QVERIFY2(r.MenorTotal == menor && r.MaiorTotal == maior, caso.constData());
                    // Com busca, os dois caminhos das linhas: pelos clientes e pelo índice da lista.
                    ConferirTrechos(f, inteira, caso.constData());
                    if (!busca.isEmpty()) ConferirTrechos(f, inteira, caso.constData(), 0);
                    if (busca.isEmpty() && filtro == 0) QVERIFY(inteira.size() > 512);
                }
        }
    }

    // Números repetidos (um arquivo importado) vêm todos, uma vez cada, também quando a repetição cai
    // na fronteira de um trecho ou de uma âncora.
    void numeros_repetidos() {
        TBancoTeste b;
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana'), ('Bruno'), ('Carla')"));
        TTransacao t(*Banco);
        for (int i = 0; i < 1200; ++i)
            Banco->Exec(
                QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status, total) VALUES "
                               "('P', :n, :c, 'Aguardando', :t)"),
                {i / 3, 1 + i % 3, double(i)});
        t.Confirmar();
        const TFiltroDocumentos f{TipoPedido, 0, QString(), QString()};
        const std::vector<TLinhaVista> inteira = ListaInteira(f);
        QCOMPARE(int(inteira.size()), 1200);
        ConferirTrechos(f, inteira, "repetidos");
    }

    // Outro processo grava: a lista diz que mudou, e depois de Reler o resumo e os trechos são os novos.
    void mudanca_de_outro_processo() {
        TBancoTeste b;
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        for (int i = 1; i <= 100; ++i)
            Banco->Exec(
                QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status, total) VALUES "
                               "('P', :n, 1, 'Aguardando', 10)"),
                {i});
        TPaginasDocumentos p(*Banco, {TipoPedido, 0, QString(), QString()});
        QCOMPARE(p.Ler(64, 10).front().Numero, 100 - 64);
        QVERIFY(!p.Mudou());
        SqlShell(b.Arquivo(), QStringLiteral("DELETE FROM documento WHERE numero > 95"));
        QVERIFY(p.Mudou());
        p.Reler();
        QVERIFY(!p.Mudou());
        QCOMPARE(p.Resumo().Quantidade, 95);
        QCOMPARE(p.Resumo().Total, 950.0);
        QCOMPARE(p.Ler(64, 10).front().Numero, 95 - 64);
    }

    // A lista de clientes pela ordem do nome (sem diferença de caixa, com nomes repetidos na
    // fronteira dos trechos e das âncoras) lida aos trechos é a lista inteira, em todas as buscas.
    void clientes_aos_trechos() {
        TBancoTeste b;
        {
            TTransacao t(*Banco);
            const QStringList nomes{QStringLiteral("ana"),    QStringLiteral("Ana"),
                                    QStringLiteral("ANA"),    QStringLiteral("Bruno"),
                                    QStringLiteral("Álvaro"), QStringLiteral("carla")};
            for (int i = 0; i < 1300; ++i)
                Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, documento) VALUES (:n, :d)"),
                            {i % 7 == 0 ? nomes[i % 6] : nomes[i % 6] + QString::number(i % 40),
                             QStringLiteral("123.%1").arg(i % 11)});
            t.Confirmar();
        }
        for (const QString& busca : {QString(), QStringLiteral("an"), QStringLiteral("%"),
                                     QStringLiteral("1239"), QStringLiteral("ninguém")}) {
            std::vector<int> inteira;
            for (TConsulta q = ListarClientes(*Banco, busca); !q.Fim(); q.Proximo())
                inteira.push_back(int(q.Inteiro(QStringLiteral("id"))));
            const auto ler = [](TPaginas& p, int inicio, int n) {
                std::vector<int> v;
                p.Ler(inicio, n,
                      [&v](const TConsulta& q) { v.push_back(int(ValorParaInteiro(q.Celula(0)))); });
                return v;
            };
            TPaginas seguida(*Banco, ListaPaginadaClientes(busca));
            QCOMPARE(seguida.Quantidade(), int(inteira.size()));
            std::vector<int> lidas;
            for (int inicio = 0; inicio < int(inteira.size()) + 64; inicio += 64)
                for (const int id : ler(seguida, inicio, 64))
                    lidas.push_back(id);
            QVERIFY2(lidas == inteira, qPrintable(busca));
            TPaginas saltos(*Banco, ListaPaginadaClientes(busca));
            for (const int inicio : {1250, 700, 3, 1299, 513}) {
                if (inicio >= int(inteira.size())) continue;
                const std::vector<int> trecho = ler(saltos, inicio, 20);
                QVERIFY2(std::equal(trecho.begin(), trecho.end(), inteira.begin() + inicio),
                         qPrintable(busca));
                QCOMPARE(saltos.Posicao(inteira[size_t(inicio)]), inicio);
            }
        }
    }

    // Os resumos acompanham cada gravação em `documento` (inclusão, situação, total, valor pago, entrega e
    // tipo mudados, situação nula, exclusão) e são refeitos num banco que os perdeu: sempre iguais à
    // contagem feita pelo shell do sqlite3 (o das listas por tipo e situação, com o saldo; o dos pedidos em
    // andamento por dia de entrega).
    void resumo_mantido_pelos_gatilhos() {
        TBancoTeste b;
        const QString saldo =
            QStringLiteral("SUM(total - valor_pago >= 0.005), SUM(CASE WHEN total - valor_pago >= "
                           "0.005 THEN CAST(ROUND((total - valor_pago) * 100) AS INTEGER) ELSE 0 "
                           "END)");
        const QString contagem =
            QStringLiteral("SELECT tipo, COALESCE(status, '-'), COUNT(*), "
                           "SUM(CAST(ROUND(total * 100) AS INTEGER)), %1 FROM documento "
                           "GROUP BY 1, 2 ORDER BY 1, 2; SELECT status, COALESCE(data_entrega, "
                           "''), COUNT(*), %1 FROM documento WHERE tipo = 'P' AND status IN "
                           "('Aguardando', 'Em produção', 'Pós-processamento', 'Pronto') "
                           "GROUP BY 1, 2 ORDER BY 1, 2; SELECT substr(data_emissao, 1, 7), COUNT(*), "
                           "SUM(CAST(ROUND(total * 100) AS INTEGER)), printf('%.6f', COALESCE(SUM(total - "
                           "frete - custo_total - tarifa_total), 0)) FROM documento WHERE tipo = 'P' AND "
                           "status <> 'Cancelado' AND data_emissao >= substr(data_emissao, 1, 7) || '-01' "
                           "GROUP BY 1 ORDER BY 1")
                .arg(saldo);
        const QString resumo = QStringLiteral(
            "SELECT tipo, CASE WHEN status = char(0) THEN '-' ELSE status END, quantidade, centavos, "
            "saldo_quantidade, saldo_centavos FROM documento_resumo WHERE quantidade <> 0 ORDER BY 1, 2; "
            "SELECT "
            "status, data_entrega, quantidade, saldo_quantidade, saldo_centavos FROM "
            "documento_resumo_entrega WHERE "
            "quantidade <> 0 ORDER BY 1, 2; SELECT mes, quantidade, centavos, printf('%.6f', lucro) FROM "
            "documento_resumo_mes WHERE quantidade <> 0 ORDER BY 1");
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        const std::vector<QString> passos = {
            QStringLiteral(
                "INSERT INTO documento (tipo, numero, cliente_id, status, total) VALUES ('P', 1, 1, "
                "'Aguardando', 10.10), ('P', 2, 1, 'Aguardando', 0.2), ('O', 1, 1, 'Enviado', 99.99), "
                "('P', 3, 1, NULL, 5)"),
            QStringLiteral("UPDATE documento SET status = 'Pronto' WHERE tipo = 'P' AND numero = 1"),
            QStringLiteral(
                "UPDATE documento SET data_entrega = '2026-05-02', valor_pago = 3 WHERE tipo = 'P'"),
            QStringLiteral("UPDATE documento SET valor_pago = total WHERE tipo = 'P' AND numero = 1"),
            QStringLiteral("UPDATE documento SET data_entrega = NULL, valor_pago = 0 WHERE numero = 2"),
            QStringLiteral(
                "UPDATE documento SET data_entrega = '2026-05-09' WHERE tipo = 'P' AND numero = 2"),
            QStringLiteral("UPDATE documento SET total = 12.34 WHERE tipo = 'P' AND numero = 2"),
            QStringLiteral("UPDATE documento SET tipo = 'P', numero = 9 WHERE tipo = 'O'"),
            QStringLiteral("UPDATE documento SET status = NULL WHERE numero = 9"),
            QStringLiteral("DELETE FROM documento WHERE tipo = 'P' AND numero = 3"),
        };
        for (const QString& passo : passos) {
            Banco->Exec(passo);
            QCOMPARE(SqlShell(b.Arquivo(), resumo), SqlShell(b.Arquivo(), contagem));
        }
        const TResumoDocumentos r = ResumirDocumentos(*Banco, {TipoPedido, 0, QString(), QString()});
        QCOMPARE(r.Quantidade, 3);
        QCOMPARE(r.Total, 10.10 + 12.34 + 99.99);
        // Em andamento deixa de fora o de situação nula, como o filtro da lista inteira.
        const TFiltroDocumentos andamento{TipoPedido, 1, QString(), QString()};
        QCOMPARE(ResumirDocumentos(*Banco, andamento).Quantidade, int(ListaInteira(andamento).size()));
        const std::vector<QString> passosMes = {
            // O resumo por mês: emissão trocada de mês, custos com frações de centavo, um nulo que tira
            // a linha do lucro (não do faturamento), cancelado e reaberto, emissão fora do formato.
            QStringLiteral(
                "UPDATE documento SET data_emissao = '2026-04-30T23:59:00', custo_total = 1.23456, "
                "frete = 2, tarifa_total = 0.5 WHERE numero = 1"),
            QStringLiteral("UPDATE documento SET data_emissao = '2026-05-01' WHERE numero = 1"),
            QStringLiteral(
                "UPDATE documento SET data_emissao = '2026-05-31', custo_total = NULL WHERE numero = 2"),
            QStringLiteral("UPDATE documento SET custo_total = 3.3333333 WHERE numero = 2"),
            QStringLiteral("UPDATE documento SET status = 'Cancelado' WHERE numero = 2"),
            QStringLiteral("UPDATE documento SET status = 'Aguardando', total = 7.77 WHERE numero = 2"),
            QStringLiteral("UPDATE documento SET data_emissao = '2026-05-00' WHERE numero = 9"),
            QStringLiteral(
                "UPDATE documento SET data_emissao = '2026-05-15', status = 'Pronto' WHERE numero = 9"),
            QStringLiteral("DELETE FROM documento WHERE numero = 9"),
        };
        for (const QString& passo : passosMes) {
            Banco->Exec(passo);
            QCOMPARE(SqlShell(b.Arquivo(), resumo), SqlShell(b.Arquivo(), contagem));
        }
        // Sem os gatilhos (a tabela refeita por uma versão antiga): ao abrir, o resumo é refeito.
        SqlShell(
            b.Arquivo(),
            QStringLiteral("DROP TRIGGER tg_resumo_inclusao; DROP TRIGGER tg_entrega_inclusao; DROP TRIGGER "
                           "tg_mes_inclusao; INSERT INTO "
                           "documento (tipo, numero, "
                           "cliente_id, status, total) VALUES ('P', 20, 1, 'Pronto', 1);"));
        TBanco outro;
        outro.Inicializar(b.Arquivo());
        QCOMPARE(SqlShell(b.Arquivo(), resumo), SqlShell(b.Arquivo(), contagem));
    }

    void versao_antiga_ganha_os_indices() {
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("v4.db"));
        {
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
        TBanco b;
        b.Inicializar(arq);
        QCOMPARE(b.Versao(), TBanco::VersaoEsquema);
        QCOMPARE(
            SqlShell(arq, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                         "'documento' ORDER BY name")),
            QStringLiteral("ix_documento_a_receber\nix_documento_emissao\nix_"
                           "documento_lista\n"
                           "ix_documento_na_fila\nix_documento_origem\n"
                           "ix_documento_por_cliente\nix_documento_producao\nix_documento_proximas_entregas\n"
                           "ix_documento_saldo_desde\nix_documento_saldo_entrega\nix_documento_situacao\n"
                           "ix_documento_total"));
    }
};

QTEST_GUILESS_MAIN(TesteListaDocumentos)
#include "teste_lista_documentos.moc"
