// Página inicial: estado vazio, cartões e detalhes, gráfico de janeiro, códigos das listas, ações
// rápidas e a disposição ao redimensionar (os números em si são conferidos no teste do painel).
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/estoque/card_acabando.h"
#include "screens/pag_dashboard.h"
#include "screens/pagamentos/card_a_receber.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/botao.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/grade.h"
#include "ui/grafico_barras.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QtTest>

#include <memory>

namespace {

struct TLoja {
    TBancoTeste Banco;
    TGravadorSistema Sistema;
    int Cliente = 0;

    explicit TLoja(const QDate& hoje) {
        DefinirRelogio([hoje] { return QDateTime(hoje, QTime(10, 0)); });
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    ~TLoja() { DefinirRelogio({}); }
    void Pedido(int numero, const QString& status, const QString& emissao, const QString& entrega,
                double total) {
        (*Banco).Exec(QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status, data_emissao, "
                                     "data_entrega, total) VALUES ('P', :n, :c, :s, :e, :d, :t)"),
                      {numero, Cliente, status, emissao, entrega, total});
    }
};

std::unique_ptr<TPagDashboard> Pagina() {
    std::unique_ptr<TPagDashboard> p(TPagina::Criar<TPagDashboard>(nullptr));
    p->resize(1110, 800);
    p->show();
    p->Atualizar();
    return p;
}

TCor Cor(const QWidget* w) {
    return DeQColor(w->palette().color(QPalette::WindowText));
}

} // namespace

class TestePagDashboard : public QObject {
    Q_OBJECT

private slots:
    void sem_pedidos() {
        TLoja loja(QDate(2026, 3, 10));
        auto p = Pagina();
        QCOMPARE(p->FKpis[0].Valor->text(), QStringLiteral("R$ 0,00"));
        QCOMPARE(p->FKpis[0].Detalhe->text(), QStringLiteral("Lucro estimado R$ 0,00"));
        QCOMPARE(p->FKpis[1].Valor->text(), QStringLiteral("0"));
        QCOMPARE(p->FKpis[1].Detalhe->text(), QStringLiteral("Nenhuma entrega atrasada"));
        QCOMPARE(Cor(p->FKpis[1].Detalhe), CorTextoSuave);
        QCOMPARE(p->FKpis[2].Detalhe->text(), QStringLiteral("R$ 0,00 em negociação"));
        QCOMPARE(p->FGradeEntregas->Quantidade(), 0);
        QCOMPARE(p->FGradeOrcamentos->Quantidade(), 0);
        QCOMPARE(p->FLbGrafico->text(), QStringLiteral("Total no período: R$ 0,00"));
    }

    // Em janeiro o gráfico vai de agosto a janeiro; atrasado em vermelho; códigos com quatro dígitos ou mais.
    void janeiro_atrasos_e_codigos() {
        TLoja loja(QDate(2027, 1, 15));
        loja.Pedido(7, QStringLiteral("Pronto"), QStringLiteral("2027-01-02"), QStringLiteral("2027-01-14"),
                    100);
        loja.Pedido(12345, QStringLiteral("Aguardando"), QStringLiteral("2026-08-20"), QString(), 50);
        loja.Pedido(8, QStringLiteral("Cancelado"), QStringLiteral("2027-01-03"),
                    QStringLiteral("2027-01-01"), 999);
        auto p = Pagina();
        QCOMPARE(p->FKpis[1].Detalhe->text(), QStringLiteral("1 com entrega atrasada"));
        QCOMPARE(Cor(p->FKpis[1].Detalhe), CorPerigo);
        QCOMPARE(p->FGradeEntregas->Quantidade(), 2);
        QCOMPARE(p->FGradeEntregas->Valor(0, 0).Texto(), QStringLiteral("PED-0007"));
        QCOMPARE(p->FGradeEntregas->Valor(1, 0).Texto(), QStringLiteral("PED-12345")); // sem data, por último
        QCOMPARE(p->FGrafico->Valores(), (std::vector<double>{50, 0, 0, 0, 0, 100}));
        QCOMPARE(p->FLbGrafico->text(), QStringLiteral("Total no período: R$ 150,00"));
    }

    // As listas leem só dos índices, já na ordem em que aparecem (sem ordenar à parte): as próximas
    // entregas só dos pedidos não entregues, os últimos orçamentos do mais novo para trás.
    void listas_pelos_indices() {
        TLoja loja(QDate(2026, 3, 10));
        std::unique_ptr<TPagDashboard> p;
        const QStringList planos = PlanosDasConsultas([&p] { p = Pagina(); });
        const QString entregas = PlanoCom(planos, QStringLiteral("NOT IN ('Entregue', 'Cancelado')"));
        QVERIFY2(entregas.contains(QStringLiteral("COVERING INDEX ix_documento_proximas_entregas (tipo=?)")),
                 qPrintable(entregas));
        QVERIFY2(!entregas.contains(QStringLiteral("TEMP B-TREE")), qPrintable(entregas));
        const QString orcamentos = PlanoCom(planos, QStringLiteral("ORC-%04d"));
        QVERIFY2(orcamentos.contains(QStringLiteral("COVERING INDEX ix_documento_lista (tipo=?)")),
                 qPrintable(orcamentos));
        QVERIFY2(!orcamentos.contains(QStringLiteral("TEMP B-TREE")), qPrintable(orcamentos));
    }

    // Disposição: quatro cartões iguais com 20 entre eles; no meio o gráfico com 45 %, o filamento
    // acabando com 34 % e as ações no resto, na altura de 262; embaixo "A receber e a responder" (sem
    // MEI, a largura toda) e as listas dividindo o de baixo. Numa janela baixa a página rola.
    void disposicao_data() {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("alta") << QSize(1110, 900);
        QTest::newRow("baixa") << QSize(930, 560);
    }
    void disposicao() {
        QFETCH(QSize, tamanho);
        TLoja loja(QDate(2026, 3, 10));
        auto p = Pagina();
        p->resize(tamanho);
        QApplication::processEvents();
        // Os cards ficam na área que rola, dentro das margens do corpo.
        const QWidget* vista = p->FKpis[0].Card->parentWidget()->parentWidget();
        const int a = vista->width();
        QCOMPARE(vista->mapTo(p->Corpo(), QPoint(0, 0)).x(), 32);
        QVERIFY(a <= p->Corpo()->width() - 64);
        const int w = (a - 60) / 4;
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p->FKpis[size_t(i)].Card->geometry(), QRect(i * (w + 20), 0, w, 128));
        const int grafico = (a - 40) * 45 / 100;
        QCOMPARE(p->FCardGrafico->geometry(), QRect(0, 148, grafico, 262));
        QCOMPARE(p->FCardAcabando->geometry(), QRect(grafico + 20, 148, (a - 40) * 34 / 100, 262));
        QCOMPARE(p->FCardAcoes->x(), p->FCardAcabando->geometry().right() + 1 + 20);
        QCOMPARE(p->FCardAcoes->geometry().right(), a - 1);
        QCOMPARE(p->FCardCobrar->y(), 148 + 262 + 20);
        QCOMPARE(p->FCardCobrar->geometry().right(), a - 1);
        QCOMPARE(p->FCardEntregas->y(), p->FCardCobrar->geometry().bottom() + 1 + 20);
        QVERIFY(p->FCardEntregas->height() >= 272);
        QCOMPARE(p->FCardOrcamentos->geometry().right(), a - 1);
        // o que não cabe rola: o fim das listas é o fim do conteúdo
        QCOMPARE(p->FCardEntregas->parentWidget()->height(), p->FCardEntregas->geometry().bottom() + 1);
        // As ações rápidas cabem no card, uma embaixo da outra.
        for (TBotao* b : p->AcoesRapidas)
            QVERIFY(p->FCardAcoes->rect().contains(b->geometry()));
        QVERIFY(p->AcoesRapidas[1]->y() > p->AcoesRapidas[0]->y());
    }

    // A linha de detalhe que não cabe no card perde a segunda parte (o texto inteiro fica na dica);
    // a legenda comprida quebra em duas linhas, sem sair do card.
    void kpi_estreito() {
        TLoja loja(QDate(2026, 3, 10));
        auto p = Pagina();
        TPagDashboard::TKpi& k = p->FKpis[0];
        const QString detalhe = QStringLiteral("+12,5% vs mês anterior  \u00B7  lucro R$ 40.912,00");
        for (const int largura : {1400, 900}) {
            p->resize(largura, 800);
            QApplication::processEvents();
            TPagDashboard::DefinirDetalhe(k, detalhe);
            const bool cabe =
                QFontMetrics(k.Detalhe->font()).horizontalAdvance(detalhe) <= k.Card->width() - 40;
            QCOMPARE(k.Detalhe->text(), cabe ? detalhe : QStringLiteral("+12,5% vs mês anterior"));
            QCOMPARE(k.Detalhe->toolTip(), cabe ? QString() : detalhe);
            QCOMPARE(cabe, largura == 1400);
            for (const auto& kpi : p->FKpis)
                QVERIFY(kpi.Legenda->geometry().right() < kpi.Card->width());
        }
    }

    // "Calcular preço" pede a página da calculadora à janela.
    void acao_calcular() {
        TLoja loja(QDate(2026, 3, 10));
        auto p = Pagina();
        QString pedida;
        p->OnAbrirPagina = [&](const QString& k) { pedida = k; };
        QTest::mouseClick(p->AcoesRapidas[0], Qt::LeftButton);
        QCOMPARE(pedida, QStringLiteral("calculadora"));
    }

    // "Ver todos" de cada lista: na faixa de 56 do card, 10 abaixo do topo e 10 acima da grade,
    // 12 da borda direita; o clique pede a página da lista.
    // Duplo clique numa linha das listas abre aquele documento no editor; gravado, a página relê.
    void abrir_pelas_listas() {
        TLoja loja(QDate(2026, 3, 10));
        loja.Pedido(1, QStringLiteral("Aguardando"), QStringLiteral("2026-03-01"),
                    QStringLiteral("2026-03-12"), 50);
        loja.Pedido(2, QStringLiteral("Em produção"), QStringLiteral("2026-03-02"),
                    QStringLiteral("2026-03-20"), 80);
        (*loja.Banco)
            .Exec(QStringLiteral(
                      "INSERT INTO documento (tipo, numero, cliente_id, status, data_emissao, total) "
                      "VALUES ('O', 7, :c, 'Enviado', '2026-03-03', 30)"),
                  {loja.Cliente});
        const int orcamento = static_cast<int>(loja.Banco->UltimoId());
        (*loja.Banco)
            .Exec(QStringLiteral("INSERT INTO documento_item (documento_id, descricao, quantidade, "
                                 "preco_manual, preco_unit) VALUES (:d, 'Vaso', 1, 1, 30)"),
                  {orcamento});
        auto p = Pagina();
        const auto abrir = [&](TGrade* grade, int linha) {
            QString titulo;
            AoAbrirModal([&](QWidget* w) {
                auto* d = qobject_cast<TDlgDocumento*>(w);
                QVERIFY(d);
                titulo = d->windowTitle();
                d->reject();
            });
            const QRect celula = grade->RetCelula(linha + 1, 0);
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
            return titulo;
        };
        QCOMPARE(abrir(p->FGradeEntregas, 1), QStringLiteral("Pedido PED-0002"));
        QCOMPARE(abrir(p->FGradeEntregas, 0), QStringLiteral("Pedido PED-0001"));
        QCOMPARE(abrir(p->FGradeOrcamentos, 0), QStringLiteral("Orçamento ORC-0007"));

        // Salvo no editor (o status muda), a lista mostra o novo status.
        AoAbrirModal([](QWidget* w) {
            auto* d = qobject_cast<TDlgDocumento*>(w);
            QVERIFY(d);
            d->CbStatus->SelecionarTexto(QStringLiteral("Aprovado"));
            d->ExecutarSalvar();
        });
        QTest::mouseDClick(p->FGradeOrcamentos->viewport(), Qt::LeftButton, {},
                           p->FGradeOrcamentos->RetCelula(1, 0).center());
        QCOMPARE(p->FGradeOrcamentos->Valor(0, 2).Texto(), QStringLiteral("Aprovado"));
    }

    void ver_todos() {
        TLoja loja(QDate(2026, 3, 10));
        auto p = Pagina();
        QString pedida;
        p->OnAbrirPagina = [&](const QString& k) { pedida = k; };
        for (const auto& [card, chave] : {std::pair{p->FCardEntregas, QStringLiteral("pedidos")},
                                          std::pair{p->FCardOrcamentos, QStringLiteral("orcamentos")}}) {
            TBotao* bt = nullptr;
            for (TBotao* b : card->findChildren<TBotao*>())
                if (b->Caption() == QStringLiteral("Ver todos")) bt = b;
            QVERIFY2(bt, qPrintable(chave));
            const QRect r(bt->mapTo(card, QPoint(0, 0)), bt->size());
            QCOMPARE(r.top(), 1 + 10);
            QCOMPARE(r.bottom() + 1, 1 + 56 - 10);
            QCOMPARE(card->width() - 1 - (r.right() + 1), 12);
            QTest::mouseClick(bt, Qt::LeftButton);
            QCOMPARE(pedida, chave);
        }
    }
};

QTEST_MAIN(TestePagDashboard)
#include "teste_pag_dashboard.moc"
