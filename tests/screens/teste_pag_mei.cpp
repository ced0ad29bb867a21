// As telas do MEI e de "A receber e a responder": a página do relatório (o mês passado escolhido, as
// linhas, o CSV e a página impressa), o ano com o limite e a cor da faixa, as configurações (recusa com o
// foco no campo), os dois cards do painel e a lista dos lembretes (lembrar, não lembrar, voltar).
#include "core/cobrar.h"
#include "core/documento.h"
#include "core/mei.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "output/relatorio_mei.h"
#include "platform/relogio.h"
#include "screens/pag_dashboard.h"
#include "screens/pagamentos/card_a_receber.h"
#include "screens/pagamentos/card_limite_mei.h"
#include "screens/pagamentos/dlg_config_mei.h"
#include "screens/pagamentos/pag_cobrar.h"
#include "screens/pagamentos/pag_mei.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/grade.h"
#include "ui/rotulo.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

const QDate kHoje(2026, 5, 15);

void Relogio(const QDate& dia) {
    DefinirRelogio([dia] { return QDateTime(dia, QTime(10, 0)); });
}

TItemDoc Item(double preco, const QString& receita) {
    TItemDoc i;
    i.Descricao = QStringLiteral("Item");
    i.P = NovoParams();
    i.P.Extras = preco;
    i.TipoReceita = receita;
    return i;
}

struct TLoja {
    TBancoTeste Banco;
    TGravadorSistema Sistema;
    int Cliente = 0;

    TLoja() {
        Relogio(kHoje);
        (*Banco).Exec(
            QStringLiteral("INSERT INTO cliente (nome, telefone) VALUES ('Bruna Lima', '(11) 98888-7777')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    ~TLoja() { DefinirRelogio({}); }

    // Gravado no dia `dia`, com o pagamento desse dia.
    int Documento(const QString& tipo, const QString& status, const QDate& dia, std::vector<TItemDoc> itens,
                  double pago, bool nota = false) {
        Relogio(dia);
        TDocumento d = NovoDocumento(*Banco, tipo);
        d.ClienteId = Cliente;
        d.Status = status;
        d.Embalagem = 0;
        d.NotaFiscal = nota;
        d.Itens = std::move(itens);
        SalvarDocumento(*Banco, d);
        if (pago > 0) {
            TNovoPagamento p;
            p.DocumentoId = d.Id;
            p.Valor = pago;
            p.Data = dia;
            p.Forma = FormaPix;
            LancarPagamento(*Banco, p);
        }
        Relogio(kHoje);
        return d.Id;
    }

    // Um pedido misto com nota pago em abril.
    void Abril() {
        Documento(TipoPedido, StatusEntregue, QDate(2026, 4, 10),
                  {Item(100, ReceitaFabricado), Item(50, ReceitaServico)}, 150, true);
    }
};

template <class T> std::unique_ptr<T> Pagina() {
    std::unique_ptr<T> p(TPagina::Criar<T>(nullptr));
    p->resize(1110, 760);
    p->show();
    p->Atualizar();
    return p;
}

TCor Cor(const QWidget* w) {
    return DeQColor(w->palette().color(QPalette::WindowText));
}

void Limite(double anual) {
    TLimiteMei l;
    l.Vigencia = QDate(2018, 1, 1);
    l.Anual = anual;
    l.Mensal = anual / 12;
    SalvarLimiteMei(*Banco, l);
}

} // namespace

class TestePagMei : public QObject {
    Q_OBJECT

private slots:
    // O mês passado vem escolhido; as linhas são as do relatório; o CSV gravado é o do núcleo e a
    // página impressa abre no navegador.
    void relatorio_do_mes() {
        TLoja loja;
        loja.Abril();
        auto p = Pagina<TPagMei>();
        QCOMPARE(p->Ano(), 2026);
        QCOMPARE(p->Mes(), 4);
        QCOMPARE(p->GradeMes->Quantidade(), 10);
        QCOMPARE(ValorParaNumero(p->GradeMes->Valor(4, 2)), 100.0); // V
        QCOMPARE(ValorParaNumero(p->GradeMes->Valor(7, 2)), 50.0);  // VIII
        QCOMPARE(ValorParaNumero(p->GradeMes->Valor(9, 2)), 150.0); // X
        QTest::mouseClick(p->BtCsv, Qt::LeftButton);
        const QString csv = loja.Sistema.Mensagens.last().Texto.section(QLatin1Char('\n'), 1);
        QFile f(csv);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(csv));
        QCOMPARE(f.readAll(),
                 QByteArray("\xEF\xBB\xBF") + CsvRelatorioMensal(RelatorioMensal(*Banco, 2026, 4)).toUtf8());
        QTest::mouseClick(p->BtImprimir, Qt::LeftButton);
        QVERIFY(
            loja.Sistema.Abertos.last().endsWith(NomeArquivoRelatorioMei(2026, 4, QStringLiteral("html"))));
        QVERIFY(QFile::exists(loja.Sistema.Abertos.last()));
        // Outro mês: maio não tem nada.
        p->CbMes->SelecionarId(202605);
        QCOMPARE(ValorParaNumero(p->GradeMes->Valor(9, 2)), 0.0);
    }

    // O ano: os números da DASN, o limite proporcional no ano da abertura e a cor da faixa no ano e no
    // card do painel (verde, âmbar a partir de 80 %, vermelho acima do limite); sem MEI, sem card.
    void ano_e_faixas_data() {
        QTest::addColumn<double>("anual");
        QTest::addColumn<int>("cor");
        QTest::newRow("folga") << 1000.0 << int(CorSucesso);
        QTest::newRow("80 %") << 187.5 << int(CorAlerta);
        QTest::newRow("acima do limite") << 140.0 << int(CorPerigo);
    }
    void ano_e_faixas() {
        QFETCH(double, anual);
        QFETCH(int, cor);
        TLoja loja;
        loja.Abril();
        Limite(anual);
        {
            auto painel = Pagina<TPagDashboard>();
            QVERIFY(painel->FCardMei->isHidden());
        }
        TConfigMei c;
        c.Ativo = true;
        SalvarConfigMei(*Banco, c);
        auto p = Pagina<TPagMei>();
        QCOMPARE(p->LbComercio->text(), QStringLiteral("R$ 100,00"));
        QCOMPARE(p->LbServicos->text(), QStringLiteral("R$ 50,00"));
        QCOMPARE(p->LbTotal->text(), QStringLiteral("R$ 150,00"));
        QCOMPARE(int(Cor(p->LbPercentual)), cor);
        QVERIFY(p->LbExplicacao->text().contains(QStringLiteral("20 %")));
        auto painel = Pagina<TPagDashboard>();
        QVERIFY(!painel->FCardMei->isHidden());
        QCOMPARE(int(Cor(painel->FCardMei->LbPercentual)), cor);
        QCOMPARE(painel->FCardMei->LbTitulo->text(), QStringLiteral("Limite do MEI 2026"));
        // Aberto em março: dez meses do limite mensal.
        c.Abertura = QDate(2026, 3, 2);
        SalvarConfigMei(*Banco, c);
        p->Atualizar();
        QVERIFY2(p->LbLimite->text().contains(QStringLiteral("10 meses")), qPrintable(p->LbLimite->text()));
    }

    // As configurações: um limite zerado é recusado com o foco nele e nada muda; o válido grava a
    // vigência nova sem apagar a de antes.
    void configuracoes() {
        TLoja loja;
        TDlgConfigMei d;
        QVERIFY(MostrarAtivo(d));
        d.CkAtivo->setChecked(true);
        d.DtAbertura->setDate(QDate(2025, 7, 1));
        d.DtVigencia->setDate(QDate(2026, 1, 1));
        Digitar(d.EdMensal, QStringLiteral("0"));
        QTest::mouseClick(d.BotaoSalvar(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QVERIFY(loja.Sistema.Mensagens.last().Texto.contains(QStringLiteral("por mês")));
        QCOMPARE(QApplication::focusWidget(), d.EdMensal);
        QCOMPARE(CarregarConfigMei(*Banco).Ativo, false);
        Digitar(d.EdMensal, QStringLiteral("7000"));
        Digitar(d.EdAnual, QStringLiteral("84000"));
        QTest::mouseClick(d.BotaoSalvar(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(CarregarConfigMei(*Banco).Abertura, QDate(2025, 7, 1));
        QCOMPARE(SqlShell(loja.Banco.Arquivo(),
                          QStringLiteral(
                              "SELECT group_concat(vigencia || '|' || anual || '|' || mensal, ';') FROM "
                              "(SELECT * FROM mei_limite ORDER BY vigencia)")),
                 QStringLiteral("2018-01-01|81000.0|6750.0;2026-01-01|84000.0|7000.0"));
    }

    // A lista: lembrar abre a conversa com a mensagem e registra; "Não lembrar" tira da lista e os
    // pausados a trazem de volta; o card do painel mostra os totais e os primeiros.
    void lembretes() {
        TLoja loja;
        const int pedido =
            loja.Documento(TipoPedido, StatusPronto, kHoje.addDays(-6), {Item(80, ReceitaFabricado)}, 30);
        loja.Documento(TipoOrcamento, StatusEnviado, kHoje.addDays(-4), {Item(45, ReceitaFabricado)}, 0);
        auto p = Pagina<TPagCobrar>();
        QCOMPARE(p->Itens().size(), size_t(2));
        QCOMPARE(p->Itens().front().DocumentoId, pedido); // a espera mais longa primeiro
        QTest::mouseClick(p->BtLembrar, Qt::LeftButton);
        QVERIFY(loja.Sistema.Abertos.last().startsWith(QStringLiteral("https://wa.me/5511988887777")));
        QVERIFY(loja.Sistema.Copiados.last().contains(QStringLiteral("R$ 50,00")));
        QCOMPARE(
            SqlShell(loja.Banco.Arquivo(),
                     QStringLiteral("SELECT COUNT(*) FROM lembrete WHERE documento_id = %1").arg(pedido)),
            QStringLiteral("1"));
        QCOMPARE(p->Itens().front().Lembretes, 1);

        QTest::mouseClick(p->BtPausa, Qt::LeftButton);
        QCOMPARE(p->Itens().size(), size_t(1));
        QVERIFY(NaoLembrar(*Banco, pedido));
        p->CbFiltro()->setCurrentIndex(3);
        QCOMPARE(p->Itens().size(), size_t(1));
        QCOMPARE(p->BtPausa->Caption(), QStringLiteral("Voltar a lembrar"));
        QTest::mouseClick(p->BtPausa, Qt::LeftButton);
        QVERIFY(!NaoLembrar(*Banco, pedido));

        auto painel = Pagina<TPagDashboard>();
        QCOMPARE(painel->FCardCobrar->Grade->Quantidade(), 2);
        QVERIFY2(
            painel->FCardCobrar->LbResumo->text().contains(QStringLiteral("1 pedido(s) com saldo: R$ 50,00")),
            qPrintable(painel->FCardCobrar->LbResumo->text()));
    }

    // Uma tecla na busca e a troca entre pedidos e orçamentos filtram a lista já lida, sem reler o banco;
    // uma gravação (um pedido novo na lista) a relê.
    void busca_sem_reler() {
        TLoja loja;
        const int pedido =
            loja.Documento(TipoPedido, StatusPronto, kHoje.addDays(-6), {Item(80, ReceitaFabricado)}, 30);
        const int orcamento =
            loja.Documento(TipoOrcamento, StatusEnviado, kHoje.addDays(-4), {Item(45, ReceitaFabricado)}, 0);
        auto p = Pagina<TPagCobrar>();
        const auto ids = [&p] {
            std::vector<int> v;
            for (const TACobrar& a : p->Itens())
                v.push_back(a.DocumentoId);
            return v;
        };
        QCOMPARE(ids(), (std::vector<int>{pedido, orcamento}));
        const QString codigo = p->Itens().back().Codigo;
        const QStringList lidas = PlanosDasConsultas([&] {
            p->Busca()->setText(codigo.toLower());
            p->Atualizar();
            QCOMPARE(ids(), std::vector<int>{orcamento});
            p->Busca()->clear();
            p->CbFiltro()->setCurrentIndex(1); // pedidos com saldo
            QCOMPARE(ids(), std::vector<int>{pedido});
            p->CbFiltro()->setCurrentIndex(0);
            QCOMPARE(ids(), (std::vector<int>{pedido, orcamento}));
        });
        QVERIFY2(!lidas.join(QLatin1Char('\n')).contains(QStringLiteral("ix_documento_a_receber")),
                 qPrintable(lidas.join(QLatin1Char('\n'))));
        const int novo =
            loja.Documento(TipoPedido, StatusEntregue, kHoje.addDays(-9), {Item(60, ReceitaFabricado)}, 0);
        p->Atualizar();
        QCOMPARE(ids(), (std::vector<int>{novo, pedido, orcamento}));
    }
};

QTEST_MAIN(TestePagMei)
#include "teste_pag_mei.moc"
