/*
 * Exercises the page frame and the list page through subclasses that keep their data in memory and
 * log what the page asks of them. TListaTeste shows a page, performs the first load and clears the
 * load log, so each test counts only what it causes itself. The tests then type, click or reload,
 * and compare the logs, the grid, the footer, the geometry and a few pixels. Most distances go
 * through EscalaDpi, so the expected positions follow the screen scale; the card's border offsets
 * are plain pixels.
 */
#include "platform/erro.h"
#include "tests/suporte/gravador.h"
#include "ui/botao.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/desenho.h"
#include "ui/edit_moderno.h"
#include "ui/encaixe.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/icones.h"
#include "ui/pagina.h"
#include "ui/pagina_lista.h"
#include "ui/painel.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QApplication>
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
    // Runs when Criar creates the page, and FCorpo must already exist by then. Conteudo fills the
    // body, so its rectangle stands for the body's in moldura().
    void Construir() override {
        ++Construcoes;
        DefinirTitulo(QStringLiteral("Clientes"), QStringLiteral("Cadastro de clientes"));
        Conteudo = new QWidget(FCorpo);
        Encaixar(Conteudo, TAlinhamento::alCliente);
    }
};

// Lista de clientes em memória: registra cada carga e cada ação pedida.
class TPagTeste : public TPaginaLista {
public:
    using TPaginaLista::TPaginaLista;
    struct TRegistro {
        int Id;
        QString Nome;
    };
    // Rows enter the grid in this order, so with an empty filter the list index is also the row
    // index.
    QList<TRegistro> Registros;
    QStringList Cargas;
    QStringList Acoes;
    // When not empty, every load throws with this text until it is cleared.
    QString Falha;

    TBotao* BtEditar() const { return FBtEditar; }
    TBotao* BtExcluir() const { return FBtExcluir; }
    TBotao* BtNovo() const { return FBtNovo; }
    TCard* Card() const { return FCard; }
    TPainel* Barra() const { return FBarra; }
    TRotulo* Rodape() const { return FRodape; }
    QString Contador(int n) const { return TextoContador(n); }

protected:
    void DefinirColunas() override {
        FGrade->AddColuna(QStringLiteral("Nome"), QStringLiteral("nome"), TTipoColuna::tcForte, 1);
    }
    // Stands in for a query: a case-insensitive match anywhere in the name, where an empty filter
    // accepts every record.
    void Carregar(const QString& filtro) override {
        // Logged before the possible failure, so a load that throws is counted too.
        Cargas << filtro;
        // Thrown before Limpar, so a failed load leaves the previous rows in the grid.
        if (!Falha.isEmpty()) throw EFilavanto(Falha);
        FGrade->Limpar();
        for (const TRegistro& r : Registros)
            if (r.Nome.contains(filtro, Qt::CaseInsensitive)) FGrade->AddLinha(r.Id, {r.Nome});
        FGrade->Finalizar();
    }
    // The three actions only write to the log, with the id they received, so a test can tell which
    // record the page passed on.
    void Novo() override { Acoes << QStringLiteral("novo"); }
    void Editar(int id) override { Acoes << QStringLiteral("editar %1").arg(id); }
    void Excluir(int id) override { Acoes << QStringLiteral("excluir %1").arg(id); }
    QString TextoNovo() const override { return QStringLiteral("Novo cliente"); }
};

// Ids go in tens (10, 20, 30...) so that an id can never be mistaken for a row index: row 1 holds
// id 20.
QList<TPagTeste::TRegistro> Clientes(int n) {
    QList<TPagTeste::TRegistro> r;
    for (int i = 1; i <= n; ++i)
        r.append({i * 10, QStringLiteral("Cliente %1").arg(i)});
    return r;
}

// Página de lista mostrada, com n clientes carregados.
struct TListaTeste {
    // Parent of the page, which Qt destroys along with it; Pagina must not be deleted separately.
    QWidget Area;
    TPagTeste* Pagina;
    explicit TListaTeste(int n) {
        Area.resize(1100, 700);
        Pagina = TPagina::Criar<TPagTeste>(&Area);
        Pagina->Registros = Clientes(n);
        Area.show();
        QApplication::setActiveWindow(&Area);
        QVERIFY(QTest::qWaitForWindowExposed(&Area));
        Pagina->Atualizar();
        // Drops the loads made while setting up, so Cargas starts empty for the test.
        Pagina->Cargas.clear();
    }
    TGrade* Grade() const { return Pagina->Grade(); }
};

// Rectangle of w in the coordinates of ref, which must be an ancestor of w because mapTo requires
// it.
QRect Em(QWidget* w, QWidget* ref) {
    return QRect(w->mapTo(ref, QPoint(0, 0)), w->size());
}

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
        // findChildren follows the order of the object tree, so the indexes below rely on the
        // title coming before the subtitle. The count also fails if the frame gains another label.
        const auto rotulos = p->findChildren<TRotulo*>();
        QCOMPARE(rotulos.size(), 2);
        QCOMPARE(rotulos[0]->pos(), QPoint(EscalaDpi(32), EscalaDpi(26)));
        QCOMPARE(rotulos[1]->pos(), QPoint(EscalaDpi(33), EscalaDpi(60)));
        QVERIFY(rotulos[0]->font().bold());
        QCOMPARE(rotulos[0]->font().pointSizeF(), 18.0);
        QVERIFY(rotulos[0]->isVisible());
        // Corpo: 96 abaixo do topo, margens 32 dos lados e 28 embaixo, nenhuma em cima.
        const QRect corpo(p->Conteudo->mapTo(p, QPoint(0, 0)), p->Conteudo->size());
        // Ret takes left, top, right and bottom, not width and height. At scale 1 this is 32, 96,
        // 968, 672, a body of 936 by 576.
        QCOMPARE(corpo, Ret(EscalaDpi(32), EscalaDpi(96), 1000 - EscalaDpi(32), 700 - EscalaDpi(28)));
        const QImage img = p->grab().toImage();
        QCOMPARE(Cor(img, QPoint(5, 5)), CorFundoApp);
        QCOMPARE(Cor(img, QPoint(5, 690)), CorFundoApp);
        // O título aparece: há pixels escuros na área do rótulo.
        bool escuro = false;
        // Scans only the title's own rectangle and stops at the first pixel of the exact text
        // colour. Softened glyph edges do not match, so at least one pixel must be fully covered.
        const QRect r = rotulos[0]->geometry();
        for (int y = r.top(); y <= r.bottom() && !escuro; ++y)
            for (int x = r.left(); x <= r.right() && !escuro; ++x)
                escuro = Cor(img, QPoint(x, y)) == CorTexto;
        QVERIFY(escuro);
    }

    void textoContador_data() {
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nenhum") << 0 << QStringLiteral("0 registros");
        QTest::newRow("um") << 1 << QStringLiteral("1 registro");
        QTest::newRow("dois") << 2 << QStringLiteral("2 registros");
        // No thousands separator is used in the counter.
        QTest::newRow("muitos") << 1234 << QStringLiteral("1234 registros");
    }
    void textoContador() {
        QFETCH(int, quantidade);
        QFETCH(QString, texto);
        // Loads that many records, so the same text is checked both from the function and in the
        // footer after a real load.
        TListaTeste t(quantidade);
        QCOMPARE(t.Pagina->Contador(quantidade), texto);
        QCOMPARE(t.Pagina->TextoRodape(), texto);
        QCOMPARE(t.Grade()->Quantidade(), quantidade);
    }

    // Três letras digitadas depressa: uma só carga, com as três, 250 ms depois da última.
    void buscaEsperaAUltimaTecla() {
        TListaTeste t(12);
        TEditModerno* busca = t.Pagina->Busca();
        QCOMPARE(busca->placeholderText(), QStringLiteral("Pesquisar..."));
        busca->setFocus();
        // Started before the first key, so the elapsed time includes the typing as well as the
        // wait.
        QElapsedTimer relogio;
        relogio.start();
        QTest::keyClicks(busca, QStringLiteral("e 1"));
        // The keys only restart the wait; a load here would mean that one of them had searched at
        // once.
        QVERIFY(t.Pagina->Cargas.isEmpty());
        QTRY_COMPARE(t.Pagina->Cargas.size(), 1);
        QVERIFY(relogio.elapsed() >= 250);
        QCOMPARE(t.Pagina->Cargas.first(), QStringLiteral("e 1"));
        // The filter spans the end of "Cliente", the space and the digit, so it finds numbers
        // beginning with 1 and skips 2 to 9.
        QCOMPARE(t.Grade()->Quantidade(), 4); // 1, 10, 11, 12
        QCOMPARE(t.Pagina->TextoRodape(), QStringLiteral("4 registros"));
        // Longer than the 250 ms wait, so a second load left over from an earlier key would have
        // appeared by now.
        QTest::qWait(400);
        QCOMPARE(t.Pagina->Cargas.size(), 1);
        // Só espaços: a carga vai sem filtro.
        busca->setText(QStringLiteral("   "));
        // setText starts the delayed search just as typing does.
        QTRY_COMPARE(t.Pagina->Cargas.size(), 2);
        QCOMPARE(t.Pagina->Cargas.last(), QString());
        QCOMPARE(t.Grade()->Quantidade(), 12);
    }

    // Depois de editar, a lista recarregada volta ao mesmo registro, mesmo que ele tenha mudado de
    // lugar; se ele sumiu, fica a posição que a grade escolheu.
    void recarregaESelecionaOMesmoId() {
        TListaTeste t(6);
        t.Grade()->SelecionarLinha(4);
        QCOMPARE(t.Grade()->IdSelecionado(), 50);
        // The order becomes 50, 10, 20, 30, 40, 60. Keeping the row instead of the id would leave
        // the selection on 40.
        t.Pagina->Registros.move(4, 0); // renomeado: agora vem primeiro
        t.Pagina->Atualizar();
        QCOMPARE(t.Grade()->LinhaSelecionada(), 0);
        QCOMPARE(t.Grade()->IdSelecionado(), 50);
        // Row 3 now holds id 30. Once it is removed the order is 50, 10, 20, 40, 60, and the
        // selection stays on row 3, now id 40.
        t.Grade()->SelecionarLinha(3);
        const int id = t.Grade()->IdSelecionado();
        t.Pagina->Registros.removeIf([&](const TPagTeste::TRegistro& r) { return r.Id == id; });
        t.Pagina->Atualizar();
        QCOMPARE(t.Grade()->LinhaSelecionada(), 3);
        QCOMPARE(t.Pagina->TextoRodape(), QStringLiteral("5 registros"));
    }

    // Carga que falha: o cursor de espera volta e a falha segue para quem chamou.
    void cargaFalha() {
        // Declared before the page, so it is in place for every call the page makes and is
        // destroyed after it.
        TGravadorSistema gravador;
        TListaTeste t(3);
        t.Pagina->Falha = QStringLiteral("banco fechado");
        QVERIFY_THROWS_EXCEPTION(EFilavanto, t.Pagina->Atualizar());
        // Zero means that each request for the wait cursor was undone, even though the exception
        // cut the load short.
        QCOMPARE(gravador.CursorNivel, 0);
        // The page shows no message of its own; telling the user is left to the caller.
        QVERIFY(gravador.Mensagens.isEmpty());
    }

    // Gatilhos de editar e excluir, com e sem linhas.
    void gatilhos_data() {
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mensagem");
        // Expected only from the buttons on an empty list. Double click, Enter and Delete do
        // nothing there, and "Novo" needs no selection.
        const QString selecione = QStringLiteral("Selecione um registro na lista.");
        QTest::newRow("duplo clique") << "duplo" << 3 << "editar 20" << QString();
        QTest::newRow("Enter") << "enter" << 3 << "editar 20" << QString();
        QTest::newRow("Delete") << "delete" << 3 << "excluir 20" << QString();
        QTest::newRow("botão Editar") << "editar" << 3 << "editar 20" << QString();
        QTest::newRow("botão Excluir") << "excluir" << 3 << "excluir 20" << QString();
        QTest::newRow("botão Novo") << "novo" << 3 << "novo" << QString();
        QTest::newRow("duplo clique vazio") << "duplo" << 0 << QString() << QString();
        QTest::newRow("Enter vazio") << "enter" << 0 << QString() << QString();
        QTest::newRow("Delete vazio") << "delete" << 0 << QString() << QString();
        QTest::newRow("botão Editar vazio") << "editar" << 0 << QString() << selecione;
        QTest::newRow("botão Excluir vazio") << "excluir" << 0 << QString() << selecione;
        QTest::newRow("botão Novo vazio") << "novo" << 0 << "novo" << QString();
    }
    void gatilhos() {
        QFETCH(QString, gatilho);
        QFETCH(int, linhas);
        QFETCH(QString, acao);
        QFETCH(QString, mensagem);
        TGravadorSistema gravador;
        TListaTeste t(linhas);
        TGrade* g = t.Grade();
        // Row 1 is id 20, the id expected by every edit and delete case that has rows.
        if (linhas > 0) g->SelecionarLinha(1);
        g->setFocus();
        // Worked out in every case but used only when there are rows; the empty grid is clicked at
        // a fixed point instead.
        const QPoint linha2 = g->RetCelula(2, 0).center();
        if (gatilho == QLatin1String("duplo"))
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, linhas > 0 ? linha2 : QPoint(20, 60));
        else if (gatilho == QLatin1String("enter"))
            QTest::keyClick(g, Qt::Key_Return);
        else if (gatilho == QLatin1String("delete"))
            QTest::keyClick(g, Qt::Key_Delete);
        else if (gatilho == QLatin1String("editar"))
            QTest::mouseClick(t.Pagina->BtEditar(), Qt::LeftButton);
        else if (gatilho == QLatin1String("excluir"))
            QTest::mouseClick(t.Pagina->BtExcluir(), Qt::LeftButton);
        else
            QTest::mouseClick(t.Pagina->BtNovo(), Qt::LeftButton);
        // Compares the whole log, so an action fired twice by one gesture fails as well as a
        // missing or wrong one.
        QCOMPARE(t.Pagina->Acoes, acao.isEmpty() ? QStringList() : QStringList{acao});
        QCOMPARE(gravador.Mensagens.size(), mensagem.isEmpty() ? 0 : 1);
        if (!mensagem.isEmpty()) {
            QCOMPARE(gravador.Mensagens[0].Tipo, TTipoMensagem::tmInfo);
            QCOMPARE(gravador.Mensagens[0].Texto, mensagem);
        }
    }

    // Cabeçalho com o botão "Novo"; barra com a busca em (18, 16) e os botões em ordem inversa
    // ("Editar", "Excluir"), a linha fina embaixo da barra e a grade logo abaixo dela.
    void arranjo() {
        TListaTeste t(3);
        TPagTeste* p = t.Pagina;
        QCOMPARE(p->BtNovo()->Caption(), QStringLiteral("Novo cliente"));
        QCOMPARE(p->BtNovo()->Estilo(), TEstiloBotao::ebPrimario);
        QCOMPARE(p->BtNovo()->Icone(), Glifo(0xE710));
        QCOMPARE(p->BtEditar()->Estilo(), TEstiloBotao::ebSecundario);
        QCOMPARE(p->BtExcluir()->Estilo(), TEstiloBotao::ebPerigo);
        // Added after the two standard buttons, it must land to the left of them: each new button
        // goes before the earlier ones.
        TBotao* orcar =
            p->AdicionarBotaoBarra(QStringLiteral("Orçar"), Glifo(0xE8A5), TEstiloBotao::ebSuave, {});

        const QRect card = Em(p->Card(), p);
        QCOMPARE(card, Ret(EscalaDpi(32), EscalaDpi(96), 1100 - EscalaDpi(32), 700 - EscalaDpi(28)));
        const QRect barra = Em(p->Barra(), p);
        // The bar sits inside the card's border, which stays 1 pixel at any scale. At scale 1 the
        // card is 32, 96, 1068, 672 and the bar 33, 97, 1067, 169. Direita and Base give the edge
        // just past the last pixel, unlike QRect::right() and bottom().
        QCOMPARE(barra,
                 Ret(card.left() + 1, card.top() + 1, Direita(card) - 1, card.top() + 1 + EscalaDpi(72)));
        TCaixa* caixa = p->Busca()->Caixa();
        QVERIFY(caixa);
        QCOMPARE(Em(caixa, p), QRect(barra.left() + EscalaDpi(18), barra.top() + EscalaDpi(16),
                                     EscalaDpi(340), EscalaDpi(40)));
        const QRect ed = Em(p->BtEditar(), p), ex = Em(p->BtExcluir(), p), oc = Em(orcar, p);
        // The gap of 8 follows each button, the last one included, so it adds to the margin of 18:
        // at scale 1, 1067 - 18 - 8 = 1041.
        QCOMPARE(Direita(ex), Direita(barra) - EscalaDpi(18) - EscalaDpi(8));
        QCOMPARE(ex.left(), Direita(ed) + EscalaDpi(8));
        QCOMPARE(ed.left(), Direita(oc) + EscalaDpi(8));
        QCOMPARE(ed.top(), barra.top() + EscalaDpi(17));
        const QRect grade = Em(t.Grade(), p);
        // One pixel of border plus one more on each side, so the grid is 1 pixel narrower than the
        // bar at both ends.
        QCOMPARE(grade.left(), card.left() + 2);
        QCOMPARE(Direita(grade), Direita(card) - 2);
        QCOMPARE(grade.top(), Base(barra));
        const QRect rodape = Em(p->Rodape(), p);
        QCOMPARE(rodape.left(), card.left() + 1 + EscalaDpi(18));
        // The footer is held from both sides, 8 below the grid and 10 above the card's bottom, so
        // the grid takes whatever height remains.
        QCOMPARE(rodape.top(), Base(grade) + EscalaDpi(8));
        QCOMPARE(Base(rodape), Base(card) - EscalaDpi(10));

        const QImage img = p->grab().toImage();
        const int x = grade.center().x();
        // The line is the bar's own last row. At scale 1 the bar ends at 169: row 168 is the line,
        // 167 is still surface and 169 is already the grid's header.
        QCOMPARE(Cor(img, QPoint(x, Base(barra) - 1)), CorLinha);
        QCOMPARE(Cor(img, QPoint(x, Base(barra) - 2)), CorSuperficie);
        QCOMPARE(Cor(img, QPoint(x, grade.top())), CorCabecalho);
        // A barra não cobre o canto arredondado do card: ali aparece o fundo da página.
        QCOMPARE(Cor(img, card.topLeft() + QPoint(1, 1)), CorFundoApp);
    }

    // Ações na ordem em que foram adicionadas, a 30 do topo, cada uma seguida de 10; a fileira
    // encosta na margem direita de 32.
    void acoes() {
        // Created directly rather than through Criar, since the header and its actions work
        // without a body; with no parent, the page is itself the window.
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
        // The 10 after the last button counts too, so at scale 1 the row ends at 1000 - 32 - 10 =
        // 958.
        QCOMPARE(Direita(rb), 1000 - EscalaDpi(32) - EscalaDpi(10));
        // The parent is the strip that holds the buttons, exactly as wide as the two of them plus
        // one gap after each.
        QCOMPARE(a->parentWidget()->width(), a->width() + b->width() + 2 * EscalaDpi(10));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(cliques, 1);
        // Mudar a largura de um botão refaz a fileira.
        b->DefinirCaption(QString());
        // With only the icon left, the button shrinks here, and the strip has to be laid out again
        // without any further call from the page's user.
        b->AjustarLargura();
        const QRect rb2(b->mapTo(&p, QPoint(0, 0)), b->size());
        QCOMPARE(Direita(rb2), 1000 - EscalaDpi(32) - EscalaDpi(10));
        // The position of a is read again because the row stays against the right margin: when b
        // shrinks, a moves right and ra is out of date.
        QCOMPARE(rb2.left(), a->mapTo(&p, QPoint(0, 0)).x() + a->width() + EscalaDpi(10));
    }
};

// Creates the QApplication that widgets need and runs each private slot as a test. The .moc is
// included afterwards because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestePagina)
#include "teste_pagina.moc"
