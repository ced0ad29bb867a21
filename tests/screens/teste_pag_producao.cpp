// A página Produção, a data possível no editor e a marca no painel: os atrasados no topo, a fila de cada
// impressora na lista e na linha do tempo, subir e concluir pela página, uma fila de 2.000 trabalhos
// montada sem travar a janela, o pedido novo com a data da fila e a situação "Atrasado" nas próximas
// entregas.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/fila.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/pag_dashboard.h"
#include "screens/producao/dlg_expediente.h"
#include "screens/producao/pag_producao.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/botao.h"
#include "ui/check_moderno.h"
#include "ui/data_moderna.h"
#include "ui/grade.h"
#include "ui/linha_do_tempo.h"
#include "ui/rotulo.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Segunda-feira, 8h.
const QDateTime kAgora(QDate(2027, 1, 4), QTime(8, 0));

int Impressora(const QString& nome) {
    TImpressoraInfo i;
    i.Nome = nome;
    i.Modelo = QStringLiteral("K1");
    i.PotenciaW = 150;
    SalvarImpressora(*Banco, i);
    return i.Id;
}

TItemDoc Item(int impressora, double horas) {
    TItemDoc i;
    i.Descricao = QStringLiteral("Peça");
    i.P = NovoParams();
    i.P.TempoH = horas;
    i.P.Extras = 10;
    i.ImpressoraId = impressora;
    return i;
}

int Pedido(const QDate& entrega, std::vector<TItemDoc> itens) {
    Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Carla')"));
    TDocumento d = NovoDocumento(*Banco, TipoPedido);
    d.ClienteId = static_cast<int>(Banco->UltimoId());
    d.DataEntrega = entrega;
    d.Itens = std::move(itens);
    SalvarDocumento(*Banco, d);
    return d.Id;
}

QString Codigo(int id) {
    return QStringLiteral("PED-%1").arg(CarregarDocumento(*Banco, id).Numero, 4, 10, QLatin1Char('0'));
}

} // namespace

class TestePagProducao : public QObject {
    Q_OBJECT

private slots:
    void init() {
        DefinirRelogio([] { return kAgora; });
    }
    void cleanup() { DefinirRelogio({}); }

    void pagina() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = Impressora(QStringLiteral("Alfa"));
        const int b = Impressora(QStringLiteral("Beta"));
        // Combinado para hoje: 6 h hoje, mais o dia de pós-processamento, passa da data.
        const int atrasado = Pedido(kAgora.date(), {Item(a, 6)});
        const int folgado = Pedido(kAgora.date().addDays(10), {Item(a, 2), Item(b, 3)});
        std::unique_ptr<TPagProducao> p(TPagina::Criar<TPagProducao>(nullptr));
        p->resize(1100, 700);
        p->show();
        p->Atualizar();

        QVERIFY(p->LbAtrasados->isVisibleTo(p.get()));
        QVERIFY2(
            p->LbAtrasados->text().startsWith(QStringLiteral("1 atrasado(s) — %1").arg(Codigo(atrasado))),
            qPrintable(p->LbAtrasados->text()));
        QVERIFY(!p->LbAtrasados->text().contains(Codigo(folgado)));
        QCOMPARE(p->LbAtrasados->palette().color(QPalette::WindowText), ParaQColor(CorPerigo));

        // A lista pela ordem das faixas: Alfa (o atrasado, depois o outro), Beta.
        QCOMPARE(p->Grade->Quantidade(), 3);
        const auto linha = [&](int i) {
            return QStringList{p->Grade->Valor(i, 0).Texto(), p->Grade->Valor(i, 1).Texto(),
                               p->Grade->Valor(i, 2).Texto(), p->Grade->Valor(i, 3).Texto()};
        };
        QCOMPARE(linha(0), (QStringList{QStringLiteral("Alfa"), QStringLiteral("04/01 08:00"),
                                        QStringLiteral("04/01 14:00"), Codigo(atrasado)}));
        QCOMPARE(linha(1), (QStringList{QStringLiteral("Alfa"), QStringLiteral("04/01 14:00"),
                                        QStringLiteral("04/01 16:00"), Codigo(folgado)}));
        QCOMPARE(linha(2).at(0), QStringLiteral("Beta"));
        QCOMPARE(p->Linha->Faixas().size(), size_t(2));
        QCOMPARE(p->Linha->Faixas()[0].Blocos.size(), size_t(2));
        QCOMPARE(p->Linha->Faixas()[0].Blocos[0].Cor, CorPerigo);

        // Sobe o segundo da Alfa: fica gravado, e a escolha acompanha o trabalho.
        p->Grade->SelecionarLinha(1);
        QTest::mouseClick(p->BtSubir, Qt::LeftButton);
        QCOMPARE(linha(0).at(3), Codigo(folgado));
        QCOMPARE(p->Grade->LinhaSelecionada(), 0);
        const TFila f = MontarFila(*Banco, kAgora);
        QCOMPARE(f.Trabalhos[static_cast<size_t>(f.Faixas[0].Trabalhos[0])].T.DocumentoId, folgado);

        QTest::mouseClick(p->BtConcluida, Qt::LeftButton);
        QCOMPARE(p->Grade->Valor(0, 7).Texto(), QStringLiteral("Impressão concluída"));
        QCOMPARE(linha(1).at(1), QStringLiteral("04/01 08:00")); // o atrasado volta a começar agora
    }

    // O expediente pelo diálogo: a hora que não se lê e o fim antes do início são recusados com o foco no
    // campo e nada gravado; o certo grava o horário, o dia fechado, os feriados e a impressora sozinha.
    void dialogo_do_expediente() {
        TBancoTeste banco;
        TGravadorSistema sistema;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = Impressora(QStringLiteral("Alfa"));
        TDlgExpediente d;
        QVERIFY(MostrarAtivo(d));
        QCOMPARE(d.EdInicio[0]->text(), QStringLiteral("08:00"));
        QCOMPARE(d.EdFim[5]->text(), QStringLiteral("12:00"));
        QCOMPARE(d.EdInicio[6]->text(), QString());
        Digitar(d.EdFim[1], QStringLiteral("7h"));
        QTest::mouseClick(d.BotaoSalvar(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QVERIFY2(sistema.Mensagens.last().Texto.contains(QStringLiteral("terça-feira")),
                 qPrintable(sistema.Mensagens.last().Texto));
        QCOMPARE(QApplication::focusWidget(), d.EdFim[1]);
        Digitar(d.EdFim[1], QStringLiteral("7:00"));
        QTest::mouseClick(d.BotaoSalvar(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QVERIFY2(sistema.Mensagens.last().Texto.contains(
                     QStringLiteral("termina (07:00) antes de começar (08:00)")),
                 qPrintable(sistema.Mensagens.last().Texto));
        QCOMPARE(CarregarExpediente(*Banco), ExpedientePadrao());

        Digitar(d.EdFim[1], QStringLiteral("17:30"));
        d.EdInicio[5]->clear();
        d.EdFim[5]->clear();
        d.MmFeriados->setPlainText(QStringLiteral("25/12/2026\n01/01/2027"));
        Digitar(d.EdPos, QStringLiteral("2"));
        QCOMPARE(d.CkSozinha.size(), size_t(1));
        d.CkSozinha[0].second->setChecked(true);
        QTest::mouseClick(d.BotaoSalvar(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const TExpediente e = CarregarExpediente(*Banco);
        QCOMPARE(e.Dias[1].Fim, QTime(17, 30));
        QVERIFY(!e.Dias[5].Aberto());
        QCOMPARE(e.Feriados, (std::vector<QDate>{QDate(2026, 12, 25), QDate(2027, 1, 1)}));
        QCOMPARE(e.DiasPosProcessamento, 2);
        QVERIFY(ImprimeSozinha(*Banco, a));

        // Mais impressoras do que cabem à vista: todas na lista (ela rola), e a última também grava.
        std::vector<int> outras;
        for (int k = 0; k < 8; ++k)
            outras.push_back(Impressora(QStringLiteral("Outra %1").arg(k)));
        TDlgExpediente muitas;
        QVERIFY(MostrarAtivo(muitas));
        QCOMPARE(muitas.CkSozinha.size(), size_t(9));
        QCOMPARE(muitas.CkSozinha.back().first, outras.back());
        muitas.CkSozinha.back().second->setChecked(true);
        QTest::mouseClick(muitas.BotaoSalvar(), Qt::LeftButton);
        QCOMPARE(muitas.result(), int(QDialog::Accepted));
        QVERIFY(ImprimeSozinha(*Banco, outras.back()));
    }

    // 2.000 trabalhos em 10 impressoras: a página se monta de uma vez, longe de travar a janela.
    void fila_grande() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        std::vector<int> impressoras;
        for (int i = 0; i < 10; ++i)
            impressoras.push_back(Impressora(QStringLiteral("Impressora %1").arg(i + 1)));
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Dora')"));
        const int cliente = static_cast<int>(Banco->UltimoId());
        {
            TTransacao t(*Banco);
            for (int d = 0; d < 1000; ++d) {
                Banco->Exec(
                    QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status, data_entrega) "
                                   "VALUES ('P', :n, :c, :s, :e)"),
                    {d + 1, cliente, d % 3 ? StatusAguardando : StatusEmProducao,
                     kAgora.date().addDays(d % 90).toString(Qt::ISODate)});
                const int64_t doc = Banco->UltimoId();
                for (int i = 0; i < 2; ++i)
                    Banco->Exec(
                        QStringLiteral("INSERT INTO documento_item (documento_id, descricao, quantidade, "
                                       "tempo_h, impressora_id) VALUES (:d, 'Peça', 1, :h, :i)"),
                        {doc, 0.5 + (d * 7 + i) % 20, impressoras[static_cast<size_t>((d * 2 + i) % 10)]});
            }
            t.Confirmar();
        }
        std::unique_ptr<TPagProducao> p(TPagina::Criar<TPagProducao>(nullptr));
        p->resize(1100, 700);
        p->show();
        QElapsedTimer relogio;
        relogio.start();
        p->Atualizar();
        p->repaint();
        const qint64 ms = relogio.elapsed();
        qInfo("fila de 2000 trabalhos: %lld ms", ms);
        QCOMPARE(p->Grade->Quantidade(), 2000);
        QCOMPARE(p->Linha->Faixas().size(), size_t(10));
        // No build de teste, com os sanitizadores, bem abaixo de um segundo.
        QVERIFY2(ms < 1500, qPrintable(QString::number(ms)));
    }

    // O pedido novo com um item de 20 h numa impressora com 10 h na fila sai na data da fila, não na do
    // prazo.
    void editor_e_painel() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("DELETE FROM impressora"));
        const int a = Impressora(QStringLiteral("Alfa"));
        TConfig cfg = Banco->Config();
        cfg.PrazoDias = 2;
        Banco->SalvarConfig(cfg);
        const int ocupado = Pedido(kAgora.date().addDays(1), {Item(a, 10)});
        {
            const TItemDoc item = Item(a, 20);
            TDlgDocumento d;
            d.Preparar(0, TipoPedido, &item);
            // Alfa livre na terça 8h; 20 h: terça e quarta até as 18h; sai na quinta 07/01.
            QCOMPARE(d.LbEntregaPossivel->text(), QStringLiteral("Entrega possível em 07/01"));
            QCOMPARE(d.DtPrazo->date(), QDate(2027, 1, 7));
            QCOMPARE(d.LbEntregaPossivel->palette().color(QPalette::WindowText), ParaQColor(CorInfo));
            // A data escolhida antes da possível fica, em vermelho.
            d.DtPrazo->setDate(QDate(2027, 1, 6));
            QCOMPARE(d.DtPrazo->date(), QDate(2027, 1, 6));
            QCOMPARE(d.LbEntregaPossivel->palette().color(QPalette::WindowText), ParaQColor(CorPerigo));
        }
        {
            TDlgDocumento d;
            d.Preparar(0, TipoPedido, nullptr);
            // Sem itens: o prazo de produção, dois dias.
            QCOMPARE(d.DtPrazo->date(), kAgora.date().addDays(2));
        }
        // O pedido combinado para amanhã só sai amanhã às 18h + 1 dia: no painel, "Atrasado".
        const int tarde = Pedido(kAgora.date().addDays(1), {Item(a, 4)});
        std::unique_ptr<TPagDashboard> painel(TPagina::Criar<TPagDashboard>(nullptr));
        painel->Atualizar();
        QCOMPARE(painel->FGradeEntregas->Quantidade(), 2);
        QStringList situacoes;
        for (int i = 0; i < 2; ++i)
            situacoes << painel->FGradeEntregas->Valor(i, 0).Texto() + QLatin1Char(' ') +
                             painel->FGradeEntregas->Valor(i, 3).Texto();
        situacoes.sort();
        QCOMPARE(situacoes, (QStringList{Codigo(ocupado) + QStringLiteral(" Aguardando"),
                                         Codigo(tarde) + QStringLiteral(" Atrasado")}));
    }
};

QTEST_MAIN(TestePagProducao)
#include "teste_pag_producao.moc"
