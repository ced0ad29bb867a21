// Nada que importa cortado, do tamanho mínimo da janela ao padrão (e a 1,5× no segundo registro do
// teste): no painel, nas listas de documentos e nas de cadastro, sobre uma base de demonstração, nenhum
// código, data, valor ou situação aparece cortado — o que a grade desenha, não pixels — e nenhum card
// ou grade passa da janela.
#include "core/demonstracao.h"
#include "screens/frm_principal.h"
#include "screens/pag_dashboard.h"
#include "tests/suporte/ambiente.h"
#include "ui/card.h"
#include "ui/grade.h"
#include "ui/pagina.h"
#include "ui/rotulo.h"

#include <QScrollArea>
#include <QtTest>

class TesteSemCorte : public QObject {
    Q_OBJECT

private:
    // "pedidos › CLIENTE, linha 3: «PED-00…» em vez de «PED-0003»"
    static void ConferirGrade(const QString& onde, const TGrade& g, QStringList& faltas) {
        for (int c = 0; c < int(g.Colunas().size()); ++c) {
            const TColunaGrade& coluna = g.Colunas()[size_t(c)];
            if (coluna.Livre) continue;
            for (int linha = 0; linha < g.Quantidade(); ++linha) {
                const QString inteiro = TGrade::TextoCelula(coluna.Tipo, g.Valor(linha, c));
                const QString visto = g.TextoVisivel(linha, c);
                const bool ponto = coluna.Tipo == TTipoColuna::tcStatus && g.StatusComoPonto(c);
                if (ponto ? visto.isEmpty() : visto == inteiro) continue;
                faltas << QStringLiteral("%1 › %2, linha %3: «%4» em vez de «%5»")
                              .arg(onde, coluna.Titulo)
                              .arg(linha + 1)
                              .arg(visto, inteiro);
                break;
            }
        }
    }

    static void ConferirDentro(const QString& onde, const QWidget& janela, const QWidget* w,
                               QStringList& faltas) {
        const QRect r(w->mapTo(&janela, QPoint(0, 0)), w->size());
        // Numa área que rola, o que fica abaixo é alcançado rolando: basta estar dentro da largura da
        // janela e do conteúdo da área, e a área dentro da janela.
        const QScrollArea* area = nullptr;
        for (const QWidget* p = w->parentWidget(); p && !area; p = p->parentWidget())
            area = qobject_cast<const QScrollArea*>(p);
        if (area && area->widget()) {
            const QRect vista(area->viewport()->mapTo(&janela, QPoint(0, 0)), area->viewport()->size());
            const QRect noConteudo(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
            if (!janela.rect().contains(vista) || r.left() < vista.left() || r.right() > vista.right() ||
                noConteudo.bottom() >= area->widget()->height())
                faltas << QStringLiteral("%1 passa da área que rola: %2,%3 %4×%5")
                              .arg(onde)
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height());
            return;
        }
        if (!janela.rect().contains(r))
            faltas << QStringLiteral("%1 passa da janela: %2,%3 %4×%5")
                          .arg(onde)
                          .arg(r.x())
                          .arg(r.y())
                          .arg(r.width())
                          .arg(r.height());
    }

private slots:
    void initTestCase() {
        FBanco = std::make_unique<TBancoTeste>();
        TOpcoesDemonstracao opcoes;
        opcoes.Clientes = 60;
        opcoes.Documentos = 400;
        GerarDemonstracao(**FBanco, opcoes);
    }
    void cleanupTestCase() { FBanco.reset(); }

    void nada_cortado_data() {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("mínima") << QSize(kLarguraMinimaJanela, kAlturaMinimaJanela);
        QTest::newRow("notebook") << QSize(1366, 728);
        QTest::newRow("padrão") << QSize(1360, 860);
    }
    void nada_cortado() {
        QFETCH(QSize, tamanho);
        TFrmPrincipal w;
        w.resize(tamanho);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList faltas;
        for (const char* chave : {"dashboard", "pedidos", "orcamentos", "clientes", "producao", "produtos",
                                  "materiais", "impressoras"}) {
            const QString k = QString::fromLatin1(chave);
            w.AbrirPagina(k);
            QApplication::processEvents();
            int grades = 0;
            for (const TGrade* g : w.Pagina(k)->findChildren<TGrade*>()) {
                if (!g->isVisibleTo(&w)) continue;
                ++grades;
                QVERIFY2(g->Quantidade() > 0, chave); // a demonstração enche todas
                ConferirGrade(k, *g, faltas);
                ConferirDentro(k + QStringLiteral(" › grade"), w, g, faltas);
            }
            QVERIFY2(grades > 0, chave);
        }
        // Os cards do painel: legenda, valor e detalhe dentro do card.
        w.AbrirPagina(QStringLiteral("dashboard"));
        QApplication::processEvents();
        const auto* painel = static_cast<const TPagDashboard*>(w.Pagina(QStringLiteral("dashboard")));
        for (const TPagDashboard::TKpi& kpi : painel->FKpis) {
            ConferirDentro(QStringLiteral("painel › card"), w, kpi.Card, faltas);
            for (const TRotulo* r : {kpi.Legenda, kpi.Valor, kpi.Detalhe}) {
                // Quem quebra linha precisa de cada palavra inteira e da altura das linhas.
                int largura = 0;
                for (const QString& parte :
                     r->wordWrap() ? r->text().split(QLatin1Char(' ')) : QStringList{r->text()})
                    largura = std::max(largura, r->fontMetrics().horizontalAdvance(parte));
                const bool altura = !r->wordWrap() || r->height() >= r->heightForWidth(r->width());
                if (r->geometry().right() >= kpi.Card->width() || largura > r->width() || !altura)
                    faltas << QStringLiteral("painel › «%1» sai do card").arg(r->text());
            }
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

private:
    std::unique_ptr<TBancoTeste> FBanco;
};

QTEST_MAIN(TesteSemCorte)
#include "teste_sem_corte.moc"
