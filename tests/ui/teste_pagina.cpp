#include "ui/botao.h"
#include "ui/desenho.h"
#include "ui/encaixe.h"
#include "ui/icones.h"
#include "ui/pagina.h"
#include "ui/painel.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Página que conta quantas vezes foi construída e põe um painel no corpo.
class TPagContada : public TPagina {
public:
    using TPagina::TPagina;
    int Construcoes = 0;
    QWidget* Conteudo = nullptr;

protected:
    void Construir() override {
        ++Construcoes;
        DefinirTitulo(QStringLiteral("Clientes"), QStringLiteral("Cadastro de clientes"));
        Conteudo = new QWidget(FCorpo);
        Encaixar(Conteudo, TAlinhamento::alCliente);
    }
};

TCor Cor(const QImage& img, QPoint p) {
    return DeQColor(img.pixelColor(p));
}

} // namespace

class TestePagina : public QObject {
    Q_OBJECT

private slots:
    // Criar constrói uma vez só; o cabeçalho mostra os textos e o corpo guarda as margens.
    void moldura() {
        QWidget area;
        area.resize(1000, 700);
        TPagContada* p = TPagina::Criar<TPagContada>(&area);
        p->ConstruirUmaVez();
        QCOMPARE(p->Construcoes, 1);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(p->geometry(), QRect(0, 0, 1000, 700)); // preenche o pai
        QCOMPARE(p->Titulo(), QStringLiteral("Clientes"));
        QCOMPARE(p->Subtitulo(), QStringLiteral("Cadastro de clientes"));
        const auto rotulos = p->findChildren<TRotulo*>();
        QCOMPARE(rotulos.size(), 2);
        QCOMPARE(rotulos[0]->pos(), QPoint(EscalaDpi(32), EscalaDpi(26)));
        QCOMPARE(rotulos[1]->pos(), QPoint(EscalaDpi(33), EscalaDpi(60)));
        QVERIFY(rotulos[0]->font().bold());
        QCOMPARE(rotulos[0]->font().pointSizeF(), 18.0);
        QVERIFY(rotulos[0]->isVisible());
        // Corpo: 96 abaixo do topo, margens 32 dos lados e 28 embaixo, nenhuma em cima.
        const QRect corpo(p->Conteudo->mapTo(p, QPoint(0, 0)), p->Conteudo->size());
        QCOMPARE(corpo, Ret(EscalaDpi(32), EscalaDpi(96), 1000 - EscalaDpi(32), 700 - EscalaDpi(28)));
        const QImage img = p->grab().toImage();
        QCOMPARE(Cor(img, QPoint(5, 5)), CorFundoApp);
        QCOMPARE(Cor(img, QPoint(5, 690)), CorFundoApp);
        // O título aparece: há pixels escuros na área do rótulo.
        bool escuro = false;
        const QRect r = rotulos[0]->geometry();
        for (int y = r.top(); y <= r.bottom() && !escuro; ++y)
            for (int x = r.left(); x <= r.right() && !escuro; ++x)
                escuro = Cor(img, QPoint(x, y)) == CorTexto;
        QVERIFY(escuro);
    }

    // Ações na ordem em que foram adicionadas, a 30 do topo, cada uma seguida de 10; a fileira
    // encosta na margem direita de 32.
    void acoes() {
        TPagina p;
        p.resize(1000, 600);
        p.DefinirTitulo(QStringLiteral("Página"), QString());
        int cliques = 0;
        TBotao* a = p.AdicionarAcao(QStringLiteral("Exportar"), QString(), TEstiloBotao::ebSecundario, {});
        TBotao* b = p.AdicionarAcao(QStringLiteral("Novo cliente"), Glifo(0xE710), TEstiloBotao::ebPrimario,
                                    [&] { ++cliques; });
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(a->Caption(), QStringLiteral("Exportar"));
        QCOMPARE(b->Estilo(), TEstiloBotao::ebPrimario);
        QCOMPARE(a->width(), LarguraTexto(a->font(), QStringLiteral("Exportar")) + EscalaDpi(32)); // ajustado
        const QRect ra(a->mapTo(&p, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(&p, QPoint(0, 0)), b->size());
        QCOMPARE(ra.top(), EscalaDpi(30));
        QCOMPARE(rb.top(), EscalaDpi(30));
        QCOMPARE(rb.left(), Direita(ra) + EscalaDpi(10));
        QCOMPARE(Direita(rb), 1000 - EscalaDpi(32) - EscalaDpi(10));
        QCOMPARE(a->parentWidget()->width(), a->width() + b->width() + 2 * EscalaDpi(10));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(cliques, 1);
        // Mudar a largura de um botão refaz a fileira.
        b->DefinirCaption(QString());
        b->AjustarLargura();
        const QRect rb2(b->mapTo(&p, QPoint(0, 0)), b->size());
        QCOMPARE(Direita(rb2), 1000 - EscalaDpi(32) - EscalaDpi(10));
        QCOMPARE(rb2.left(), a->mapTo(&p, QPoint(0, 0)).x() + a->width() + EscalaDpi(10));
    }
};

QTEST_MAIN(TestePagina)
#include "teste_pagina.moc"
