// "A receber e a responder": quem entra na lista (saldo, situação, entrega vencida, dias do orçamento,
// "não lembrar"), os dias de espera, o último lembrete e a contagem, os campos do modelo e as
// configurações dos lembretes. Os documentos são gravados pelo serviço, com o relógio no dia da mudança.
#include "core/cobrar.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "data/conversao.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

#include <map>
#include <tuple>

namespace {

const QDate kHoje(2026, 6, 15);

void Relogio(const QDate& dia) {
    DefinirRelogio([dia] { return QDateTime(dia, QTime(10, 0)); });
}

// Documento de total 100,00 gravado (e mudado pela última vez) `diasAtras` antes de hoje.
int Documento(const QString& tipo, const QString& status, int diasAtras, double pago = 0,
              const QDate& prazo = QDate()) {
    Relogio(kHoje.addDays(-diasAtras));
    int cliente =
        static_cast<int>(ValorParaInteiro(Banco->Escalar(QStringLiteral("SELECT MIN(id) FROM cliente"))));
    if (cliente == 0) {
        Banco->Exec(
            QStringLiteral("INSERT INTO cliente (nome, telefone) VALUES ('Bruna Lima', '(11) 98888-7777')"));
        cliente = static_cast<int>(Banco->UltimoId());
    }
    TDocumento d = NovoDocumento(*Banco, tipo);
    d.ClienteId = cliente;
    d.Status = status;
    d.Embalagem = 0;
    if (tipo == TipoPedido)
        d.DataEntrega = prazo;
    else
        d.DataValidade = prazo;
    TItemDoc i;
    i.Descricao = QStringLiteral("Peça");
    i.P = NovoParams();
    i.P.Extras = 100;
    d.Itens = {i};
    d.ValorPago = pago;
    SalvarDocumento(*Banco, d);
    Relogio(kHoje);
    return d.Id;
}

} // namespace

class TesteCobrar : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { DefinirRelogio({}); }

    // Um documento por caso: entra ou não, e há quantos dias espera.
    void quem_entra_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("mudadoHa"); // dias desde a última gravação
        QTest::addColumn<double>("pago");
        QTest::addColumn<int>("prazo"); // entrega (ou validade) em dias a partir de hoje; 999: sem data
        QTest::addColumn<int>("dias");  // -1: fora da lista
        QTest::newRow("pronto com saldo") << TipoPedido << StatusPronto << 4 << 50.0 << 3 << 4;
        QTest::newRow("entregue com saldo, entrega vencida antes")
            << TipoPedido << StatusEntregue << 2 << 0.0 << -9 << 9;
        QTest::newRow("entregue quitado") << TipoPedido << StatusEntregue << 30 << 100.0 << -40 << -1;
        QTest::newRow("em produção vencido") << TipoPedido << StatusEmProducao << 20 << 30.0 << -6 << 6;
        QTest::newRow("em produção no prazo") << TipoPedido << StatusEmProducao << 20 << 30.0 << 0 << -1;
        QTest::newRow("em produção sem data") << TipoPedido << StatusEmProducao << 20 << 0.0 << 999 << -1;
        QTest::newRow("cancelado vencido") << TipoPedido << StatusCancelado << 20 << 0.0 << -10 << -1;
        QTest::newRow("orçamento enviado há 3 dias") << TipoOrcamento << StatusEnviado << 3 << 0.0 << 4 << 3;
        QTest::newRow("orçamento enviado há 2 dias") << TipoOrcamento << StatusEnviado << 2 << 0.0 << 5 << -1;
        QTest::newRow("orçamento vencido ainda enviado")
            << TipoOrcamento << StatusEnviado << 12 << 0.0 << -5 << 12;
        QTest::newRow("rascunho antigo") << TipoOrcamento << StatusRascunho << 40 << 0.0 << -33 << -1;
        QTest::newRow("aprovado antigo") << TipoOrcamento << StatusAprovado << 40 << 0.0 << -33 << -1;
    }
    void quem_entra() {
        QFETCH(QString, tipo);
        QFETCH(QString, status);
        QFETCH(int, mudadoHa);
        QFETCH(double, pago);
        QFETCH(int, prazo);
        QFETCH(int, dias);
        TBancoTeste b;
        const int id = Documento(tipo, status, mudadoHa, pago, prazo == 999 ? QDate() : kHoje.addDays(prazo));
        const std::vector<TACobrar> lista = ListarACobrar(*Banco, kHoje, 3);
        QCOMPARE(lista.size(), size_t(dias < 0 ? 0 : 1));
        QCOMPARE(ContarACobrar(*Banco, kHoje, 3), dias < 0 ? 0 : 1);
        if (dias < 0) return;
        const TACobrar& a = lista.front();
        QCOMPARE(a.DocumentoId, id);
        QCOMPARE(a.Dias, dias);
        QCOMPARE(a.Valor, 100 - pago);
        QCOMPARE(a.Cliente, QStringLiteral("Bruna Lima"));
        QCOMPARE(ContarACobrar(*Banco, kHoje, 3), 1);
        // "não lembrar" tira da lista (e passa à dos pausados); desmarcado, volta
        DefinirNaoLembrar(*Banco, id, true, Agora());
        QVERIFY(ListarACobrar(*Banco, kHoje, 3).empty());
        QCOMPARE(ContarACobrar(*Banco, kHoje, 3), 0);
        QCOMPARE(ListarACobrar(*Banco, kHoje, 3, 0, true).at(0).DocumentoId, id);
        DefinirNaoLembrar(*Banco, id, false, Agora());
        QCOMPARE(ListarACobrar(*Banco, kHoje, 3).size(), size_t(1));
        QVERIFY(ListarACobrar(*Banco, kHoje, 3, 0, true).empty());
    }

    // A espera mais longa primeiro; cada lembrete conta e o último aparece; os totais separam os lados.
    // A consulta lê os pedidos pelo índice dos que têm saldo, sem ordenar a tabela inteira.
    void ordem_lembretes_e_indice() {
        TBancoTeste b;
        const int pronto = Documento(TipoPedido, StatusPronto, 2, 40);
        const int orcamento = Documento(TipoOrcamento, StatusEnviado, 8, 0, kHoje.addDays(-1));
        const int atrasado = Documento(TipoPedido, StatusAguardando, 1, 0, kHoje.addDays(-5));
        RegistrarLembrete(*Banco, pronto, QDateTime(kHoje.addDays(-1), QTime(9, 0)), QStringLiteral("a"));
        RegistrarLembrete(*Banco, pronto, QDateTime(kHoje, QTime(8, 30)), QStringLiteral("b"));
        std::vector<TACobrar> lista;
        const QStringList planos = PlanosDasConsultas([&] { lista = ListarACobrar(*Banco, kHoje, 3); });
        QCOMPARE(lista.size(), size_t(3));
        QCOMPARE(lista[0].DocumentoId, orcamento);
        QCOMPARE(lista[1].DocumentoId, atrasado);
        QCOMPARE(lista[2].DocumentoId, pronto);
        QCOMPARE(lista[2].Lembretes, 2);
        QCOMPARE(lista[2].UltimoLembrete, QDateTime(kHoje, QTime(8, 30)));
        QVERIFY(!lista[0].UltimoLembrete.isValid());
        QCOMPARE(lista[0].Codigo, QStringLiteral("ORC-0001"));
        const TTotaisACobrar t = SomarACobrar(lista);
        QCOMPARE(t.Pedidos, 2);
        QCOMPARE(t.Saldo, 160.0);
        QCOMPARE(t.Orcamentos, 1);
        QCOMPARE(t.ValorOrcamentos, 100.0);
        QCOMPARE(ListarACobrar(*Banco, kHoje, 3, 1).size(), size_t(1));
        // A lista curta (ordenada e cortada no SQLite) é o começo da inteira, e os totais do SQLite
        // são os da lista.
        for (int limite = 1; limite <= 3; ++limite) {
            const std::vector<TACobrar> curta = ListarACobrar(*Banco, kHoje, 3, limite);
            QCOMPARE(int(curta.size()), limite);
            for (int i = 0; i < limite; ++i)
                QCOMPARE(curta[size_t(i)].DocumentoId, lista[size_t(i)].DocumentoId);
        }
        const TTotaisACobrar s = TotalizarACobrar(*Banco, kHoje, 3);
        QCOMPARE(s.Pedidos, t.Pedidos);
        QCOMPARE(s.Saldo, t.Saldo);
        QCOMPARE(s.Orcamentos, t.Orcamentos);
        QCOMPARE(s.ValorOrcamentos, t.ValorOrcamentos);
        const QString plano = PlanoCom(planos, QStringLiteral("lembrete_pausa"));
        // Os pedidos saem só do índice dos que têm saldo: o documento da linha não é visitado.
        QVERIFY2(
            plano.contains(QStringLiteral("SEARCH d USING COVERING INDEX ix_documento_a_receber (tipo=?)")),
            qPrintable(plano));
        QVERIFY2(plano.contains(QStringLiteral("COVERING INDEX ix_documento_situacao (tipo=? AND status=?)")),
                 qPrintable(plano));
        // O cliente e os lembretes de todas as linhas numa consulta cada, pela chave de cada um.
        const QString clientes = PlanoCom(planos, QStringLiteral("CROSS JOIN cliente c"));
        QVERIFY2(clientes.contains(QStringLiteral("SEARCH c USING INTEGER PRIMARY KEY")),
                 qPrintable(clientes));
        const QString lembretes = PlanoCom(planos, QStringLiteral("CROSS JOIN lembrete l"));
        QVERIFY2(lembretes.contains(QStringLiteral("SEARCH l USING COVERING INDEX ix_lembrete_documento")),
                 qPrintable(lembretes));
        // A contagem do menu: os prontos e entregues do resumo, os vencidos em andamento do resumo por dia
        // de entrega, sem ler os documentos; perguntada de novo sem mudança no banco, nem isso.
        RegistrarLembrete(*Banco, pronto, QDateTime(kHoje, QTime(9, 0)), QStringLiteral("c"));
        const QString contagem =
            PlanosDasConsultas([] { ContarACobrar(*Banco, kHoje, 3); }).join(QLatin1Char('\n'));
        QVERIFY2(contagem.contains(
                     QStringLiteral("SEARCH documento_resumo USING PRIMARY KEY (tipo=? AND status=?)")),
                 qPrintable(contagem));
        QVERIFY2(contagem.contains(QStringLiteral(
                     "SEARCH documento_resumo_entrega USING PRIMARY KEY (status=? AND data_entrega<?)")),
                 qPrintable(contagem));
        // Os pausados a partir da pausa (poucos), não o índice dos que têm saldo a partir dos documentos.
        QVERIFY2(contagem.contains(QStringLiteral("SCAN p\n")) &&
                     contagem.contains(QStringLiteral("SEARCH d USING INTEGER PRIMARY KEY")),
                 qPrintable(contagem));
        QVERIFY(PlanosDasConsultas([] { ContarACobrar(*Banco, kHoje, 3); }).isEmpty());
        QCOMPARE(ContarACobrar(*Banco, kHoje, 3), 3);
        QVERIFY2(!plano.contains(QStringLiteral("SCAN")), qPrintable(plano));
    }

    // Muitos documentos com esperas empatadas no mesmo dia, sem mudança gravada, pausados, de todas as
    // situações: as poucas primeiras (escolhidas só entre os candidatos dos índices) são o começo da lista
    // inteira, e os totais do resumo são os da lista, também depois de pagamentos e mudanças de situação.
    void esperas_e_totais_sobre_muitos() {
        TBancoTeste b;
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, telefone) VALUES ('Caio', NULL), ('Dora', "
                                   "'(11) 91234-5678'), ('Élio', '(21) 3333-4444'), ('Fábia', '')"));
        QRandomGenerator sorte(20260615);
        const QStringList situacoes = StatusPedido();
        const auto dia = [](int antes) { return DataISO(kHoje.addDays(-antes)); };
        for (int n = 1; n <= 400; ++n) {
            const bool pedido = sorte.bounded(5) != 0;
            const QString status = pedido ? situacoes.at(sorte.bounded(int(situacoes.size())))
                                          : (sorte.bounded(3) ? StatusEnviado : StatusRascunho);
            const double total = 50 + sorte.bounded(20) * 12.5;
            const double pago = sorte.bounded(3) == 0 ? total : (sorte.bounded(2) ? 0 : 20.0);
            const QString entrega = sorte.bounded(6) == 0 ? QString() : dia(sorte.bounded(30) - 10);
            const int mudou = sorte.bounded(12);
            Banco->Exec(
                QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status, total, valor_pago, "
                               "data_emissao, alterado_em, data_entrega, data_validade) VALUES (:t, :n, :c, "
                               ":s, :total, :p, :e, :a, :en, :v)"),
                {pedido ? TipoPedido : TipoOrcamento, n, 1 + n % 4, status, total, pago, dia(mudou + 3),
                 sorte.bounded(4) == 0 ? TValor::Nulo()
                                       : TValor(dia(mudou) + QStringLiteral(" %1:00:00").arg(10 + n % 9)),
                 pedido ? TValor(entrega) : TValor::Nulo(), pedido ? TValor::Nulo() : TValor(dia(-5))});
            const int id = int(Banco->UltimoId());
            if (sorte.bounded(10) == 0) DefinirNaoLembrar(*Banco, id, true, Agora());
            for (int l = sorte.bounded(4) - 1; l > 0; --l) // de nenhum a dois lembretes, em qualquer ordem
                RegistrarLembrete(
                    *Banco, id,
                    QDateTime(kHoje.addDays(-sorte.bounded(20)), QTime(8 + sorte.bounded(10), 15)),
                    QStringLiteral("lembrete"));
        }
        // O cliente e os lembretes de cada documento como a junção e as subconsultas de cada linha dizem.
        const auto porLinha = [] {
            std::map<int, std::tuple<QString, QString, int, QDateTime>> r;
            const TConsulta q = Banco->Abrir(QStringLiteral(
                "SELECT d.id, c.nome, c.telefone, (SELECT COUNT(*) FROM lembrete l WHERE l.documento_id = "
                "d.id), (SELECT MAX(l.enviado_em) FROM lembrete l WHERE l.documento_id = d.id) FROM "
                "documento "
                "d JOIN cliente c ON c.id = d.cliente_id"));
            for (TConsulta c = q; !c.Fim(); c.Proximo())
                r[int(ValorParaInteiro(c.Celula(0)))] = {
                    ValorParaTexto(c.Celula(1)), ValorParaTexto(c.Celula(2)),
                    int(ValorParaInteiro(c.Celula(3))),
                    QDateTime::fromString(ValorParaTexto(c.Celula(4)),
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
            return r;
        };
        const auto conferir = [&porLinha] {
            const std::vector<TACobrar> inteira = ListarACobrar(*Banco, kHoje, 3);
            QVERIFY(inteira.size() > 40);
            const auto esperado = porLinha();
            int comLembrete = 0;
            for (const bool pausados : {false, true})
                for (const TACobrar& a : pausados ? ListarACobrar(*Banco, kHoje, 3, 0, true) : inteira) {
                    const auto& [nome, telefone, lembretes, ultimo] = esperado.at(a.DocumentoId);
                    QCOMPARE(a.Cliente, nome);
                    QCOMPARE(a.Telefone, telefone);
                    QCOMPARE(a.Lembretes, lembretes);
                    QCOMPARE(a.UltimoLembrete, ultimo);
                    comLembrete += lembretes > 0;
                }
            QVERIFY(comLembrete > 20);
            for (const int limite : {1, 2, 3, 5, 12}) {
                const std::vector<TACobrar> curta = ListarACobrar(*Banco, kHoje, 3, limite);
                QCOMPARE(int(curta.size()), limite);
                for (int i = 0; i < limite; ++i)
                    QCOMPARE(curta[size_t(i)].DocumentoId, inteira[size_t(i)].DocumentoId);
            }
            const TTotaisACobrar t = SomarACobrar(inteira), s = TotalizarACobrar(*Banco, kHoje, 3);
            QCOMPARE(s.Pedidos, t.Pedidos);
            QCOMPARE(s.Saldo, t.Saldo);
            QCOMPARE(s.Orcamentos, t.Orcamentos);
            QCOMPARE(s.ValorOrcamentos, t.ValorOrcamentos);
            QCOMPARE(ContarACobrar(*Banco, kHoje, 3), int(inteira.size()));
        };
        conferir();
        Banco->Exec(QStringLiteral("UPDATE documento SET valor_pago = total WHERE id % 7 = 0"));
        Banco->Exec(QStringLiteral("UPDATE documento SET valor_pago = 0 WHERE id % 11 = 0"));
        Banco->Exec(
            QStringLiteral("UPDATE documento SET status = 'Entregue' WHERE tipo = 'P' AND id % 5 = 0"));
        Banco->Exec(QStringLiteral("DELETE FROM documento WHERE id % 13 = 0"));
        conferir();
        // As primeiras saem dos índices das esperas, sem percorrer os documentos.
        const QString plano =
            PlanosDasConsultas([] { ListarACobrar(*Banco, kHoje, 3, 3); }).join(QLatin1Char('\n'));
        QVERIFY2(plano.contains(QStringLiteral("ix_documento_saldo_desde (tipo=? AND status=?")),
                 qPrintable(plano));
        QVERIFY2(plano.contains(QStringLiteral("ix_documento_saldo_entrega (tipo=? AND data_entrega>? AND "
                                               "data_entrega<?)")),
                 qPrintable(plano));
        QVERIFY2(!plano.contains(QStringLiteral("SCAN d")), qPrintable(plano));
    }

    // O arquivo trocado por outro (um backup restaurado) e reaberto na mesma conexão não herda a conta
    // guardada, mesmo quando nenhuma das duas aberturas gravou nada.
    void totais_de_um_arquivo_restaurado() {
        TBancoTeste b;
        Documento(TipoPedido, StatusPronto, 2, 40);
        const QString arquivo = b.Arquivo();
        const QString vazio = b.Ambiente().Caminho(QStringLiteral("vazio.db"));
        {
            TBanco outro;
            outro.Inicializar(vazio);
        }
        b->Inicializar(arquivo); // reaberto: a conexão nova ainda não gravou nada
        QCOMPARE(TotalizarACobrar(*b, kHoje, 3).Pedidos, 1);
        b->Exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        for (const char* sufixo : {"", "-wal", "-shm"})
            QFile::remove(arquivo + QLatin1String(sufixo));
        QVERIFY(QFile::copy(vazio, arquivo));
        b->Inicializar(arquivo);
        QCOMPARE(TotalizarACobrar(*b, kHoje, 3).Pedidos, 0);
    }

    void modelo_data() {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("pix");
        QTest::addColumn<QString>("esperado");
        const QString padrao = ModeloSaldoPadrao();
        QTest::newRow("todos os campos")
            << padrao << QStringLiteral("20/06/2026") << QStringLiteral("000201PIX")
            << QStringLiteral(
                   "Olá, Bruna! Tudo bem?\n\nPassando para lembrar que o pedido PED-0007 tem um saldo de "
                   "R$ 60,00.\nVencimento: 20/06/2026\n\nPix copia e cola:\n000201PIX\n\nQualquer "
                   "dúvida, estou à disposição!");
        // sem Pix, a legenda sai com o código; sem data, a linha do vencimento; sem brancos dobrados
        QTest::newRow("sem pix nem vencimento")
            << padrao << QString() << QString()
            << QStringLiteral(
                   "Olá, Bruna! Tudo bem?\n\nPassando para lembrar que o pedido PED-0007 tem um saldo de "
                   "R$ 60,00.\n\nQualquer dúvida, estou à disposição!");
        QTest::newRow("campo repetido, marca desconhecida, CR LF e brancos nas pontas")
            << QStringLiteral("\r\n  \r\n{cliente} {cliente}: {valor} {total}\r\n\r\n\r\nfim\r\n\r\n")
            << QString() << QString() << QStringLiteral("Bruna Bruna: R$ 60,00 {total}\n\nfim");
        QTest::newRow("legenda sem dois-pontos fica")
            << QStringLiteral("Pague com Pix\n{pix}\nObrigado") << QString() << QString()
            << QStringLiteral("Pague com Pix\nObrigado");
    }
    void modelo() {
        QFETCH(QString, modelo);
        QFETCH(QString, vencimento);
        QFETCH(QString, pix);
        QFETCH(QString, esperado);
        const TCamposLembrete c{QStringLiteral("Bruna"), QStringLiteral("PED-0007"),
                                QStringLiteral("R$ 60,00"), vencimento, pix};
        QCOMPARE(PreencherModelo(modelo, c), esperado);
    }

    // O padrão vale enquanto o modelo está vazio (ou igual a ele); os dias têm limites.
    void configuracoes() {
        TBancoTeste b;
        TConfigLembrete c = CarregarConfigLembrete(*Banco);
        QCOMPARE(c.DiasOrcamento, 3);
        QCOMPARE(c.ModeloSaldo, ModeloSaldoPadrao());
        c.DiasOrcamento = 5;
        c.ModeloOrcamento = QStringLiteral("Oi {cliente}, e o {documento}?");
        SalvarConfigLembrete(*Banco, c);
        QCOMPARE(SqlShell(b.Arquivo(),
                          QStringLiteral("SELECT dias_orcamento || '|' || COALESCE(modelo_saldo, 'nulo') "
                                         "|| '|' || modelo_orcamento FROM lembrete_config")),
                 QStringLiteral("5|nulo|Oi {cliente}, e o {documento}?"));
        QCOMPARE(CarregarConfigLembrete(*Banco).ModeloOrcamento, c.ModeloOrcamento);
        c.DiasOrcamento = 0;
        QCOMPARE(ValidarConfigLembrete(c).Campo, QStringLiteral("dias_orcamento"));
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarConfigLembrete(*Banco, c));
        c.DiasOrcamento = 2;
        c.ModeloSaldo = QStringLiteral("  ");
        QCOMPARE(ValidarConfigLembrete(c).Campo, QStringLiteral("modelo_saldo"));
        QCOMPARE(CarregarConfigLembrete(*Banco).DiasOrcamento, 5);
    }
};

QTEST_GUILESS_MAIN(TesteCobrar)
#include "teste_cobrar.moc"
