// Partida, janela principal, atalhos, contadores e o tratador de erros da aplicação.
#include "core/documento.h"
#include "core/painel.h"
#include "platform/relogio.h"
#include "screens/frm_principal.h"
#include "screens/partida.h"
#include "screens/splash.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/aplicacao.h"
#include "ui/botao.h"
#include "ui/grade.h"
#include "ui/item_menu.h"
#include "ui/pagina.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

namespace {

// Saves a document with the given type, status and customer into the global Banco, which must
// already be open.
void NovoDocumentoCom(const QString& tipo, const QString& status, int cliente) {
    TDocumento d = NovoDocumento(*Banco, tipo);
    d.ClienteId = cliente;
    d.Status = status;
    SalvarDocumento(*Banco, d);
}

} // namespace

// The class has no fields: each test makes the database, environment or message recorder it needs
// as locals, so the tests do not depend on their order. Following Qt Test, a slot ending in _data
// supplies the rows for the slot with the same name without the ending.
class TesteJanela : public QObject {
    Q_OBJECT

private slots:
    void contadores_e_paginas() {
        TBancoTeste b;
        b->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        const int c = static_cast<int>(b->UltimoId());
        for (const char16_t* s :
             {u"Aguardando", u"Em produção", u"Pós-processamento", u"Pronto", u"Entregue", u"Cancelado"})
            NovoDocumentoCom(TipoPedido, QString::fromUtf16(s), c);
        for (const char16_t* s :
             {u"Rascunho", u"Enviado", u"Aprovado", u"Recusado", u"Expirado", u"Convertido"})
            NovoDocumentoCom(TipoOrcamento, QString::fromUtf16(s), c);
        // There are now seven quotes, two of them drafts. The counter is expected to show 4, so
        // three of the seven must be left out.
        NovoDocumentoCom(TipoOrcamento, QStringLiteral("Rascunho"), c);
        b->Exec(QStringLiteral("UPDATE empresa SET nome_fantasia = 'Oficina da Ana'"));

        TFrmPrincipal w;
        QCOMPARE(w.Atual(), QStringLiteral("dashboard"));
        // Six orders were saved, one in each status, and 4 are expected: two of the statuses do
        // not count as open.
        QCOMPARE(w.Menu(QStringLiteral("pedidos"))->Contador(), 4);
        QCOMPARE(w.Menu(QStringLiteral("orcamentos"))->Contador(), 4);
        QVERIFY(w.Menu(QStringLiteral("dashboard"))->Ativo());

        // chave desconhecida: volta ao painel
        w.AbrirPagina(QStringLiteral("clientes"));
        QVERIFY(w.Menu(QStringLiteral("clientes"))->Ativo());
        QVERIFY(!w.Menu(QStringLiteral("dashboard"))->Ativo());
        w.AbrirPagina(QStringLiteral("nao-existe"));
        QCOMPARE(w.Atual(), QStringLiteral("dashboard"));
        QVERIFY(w.Menu(QStringLiteral("dashboard"))->Ativo());
        QVERIFY(!w.Menu(QStringLiteral("clientes"))->Ativo());
        // páginas nascem uma vez e ficam; a de cada chave mostra seu título
        TPagina* clientes = w.Pagina(QStringLiteral("clientes"));
        w.AbrirPagina(QStringLiteral("clientes"));
        // The pointers are compared, not just the titles, so a page created again on the second
        // visit would fail here.
        QCOMPARE(w.Pagina(QStringLiteral("clientes")), clientes);
        QCOMPARE(clientes->Titulo(), QStringLiteral("Clientes"));
        // isVisibleTo asks whether the page would show if the window did. The window is never
        // shown in this test, so isVisible would be false for every page.
        QVERIFY(clientes->isVisibleTo(&w));
        QVERIFY(!w.Pagina(QStringLiteral("dashboard"))->isVisibleTo(&w));

        // um pedido a mais aparece na próxima troca de página
        NovoDocumentoCom(TipoPedido, QStringLiteral("Pronto"), c);
        // Saving does not refresh the counters; changing the page does. The new order is "Pronto",
        // so going from 4 to 5 also shows that this status counts.
        w.AbrirPagina(QStringLiteral("produtos"));
        QCOMPARE(w.Menu(QStringLiteral("pedidos"))->Contador(), 5);
    }

    // Na partida a janela é montada enquanto o banco abre noutra linha de execução: montada sem
    // banco nenhum, não lê nada; aberta depois com o que foi lido, fica como a janela montada de uma
    // vez (página, item do menu, contadores e nome da loja).
    void montada_antes_do_banco() {
        TBancoTeste b;
        b->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        const int c = static_cast<int>(b->UltimoId());
        NovoDocumentoCom(TipoPedido, QStringLiteral("Aguardando"), c);
        NovoDocumentoCom(TipoOrcamento, QStringLiteral("Enviado"), c);
        b->Exec(QStringLiteral("UPDATE empresa SET nome_fantasia = 'Oficina da Ana'"));
        // The three cases are no page requested, a page with a counter in the menu, and a page
        // without one checked here.
        for (const QString& pedida :
             {QString(), QStringLiteral("pedidos"), QStringLiteral("configuracoes")}) {
            // The pointer is put back right after the constructor, because everything below reads
            // the database again.
            TBanco* aberto = Banco;
            Banco = nullptr; // qualquer leitura na montagem cairia aqui
            TFrmPrincipal w(pedida, TFrmPrincipal::TSemBanco{});
            Banco = aberto;
            const QString chave = TFrmPrincipal::ChaveInicial(pedida);
            // Before the data arrives only the dashboard page may exist; a page with another key
            // has to wait for Abrir.
            QCOMPARE(w.Pagina(chave) != nullptr, chave == TFrmPrincipal::kChavePainel);
            // The second argument is true just when the dashboard is the page that opens.
            w.Abrir(CarregarDadosIniciais(*Banco, chave == TFrmPrincipal::kChavePainel, Hoje(), Agora()));
            // The reference window, built the ordinary way with the same request; the window built
            // in two steps must match it.
            TFrmPrincipal inteira(pedida);
            QCOMPARE(w.Atual(), chave);
            QCOMPARE(w.Atual(), inteira.Atual());
            QVERIFY(w.Menu(chave)->Ativo());
            QVERIFY(w.Pagina(chave)->isVisibleTo(&w));
            for (const QString& k :
                 {QStringLiteral("pedidos"), QStringLiteral("orcamentos"), QStringLiteral("cobrar")})
                QCOMPARE(w.Menu(k)->Contador(), inteira.Menu(k)->Contador());
            // Fixed numbers as well, since the comparison above would also pass if both windows
            // showed 0.
            QCOMPARE(w.Menu(QStringLiteral("pedidos"))->Contador(), 1);
            QCOMPARE(w.Menu(QStringLiteral("orcamentos"))->Contador(), 1);
        }
    }

    // Abaixo de 1340 de largura o menu vira uma coluna de ícones com o nome na dica, e as páginas
    // mais largas (calculadora, configurações) cabem sem rolar para o lado; voltando, tudo volta.
    void menu_estreito_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("estreito");
        QTest::newRow("mínima") << kLarguraMinimaJanela << true;
        // This row and the next sit on either side of the limit: one pixel below is narrow, the
        // limit itself is already wide.
        QTest::newRow("logo abaixo") << kLarguraJanelaMenuLargo - 1 << true;
        QTest::newRow("no limite") << kLarguraJanelaMenuLargo << false;
        QTest::newRow("padrão") << 1360 << false;
    }
    void menu_estreito() {
        QFETCH(int, largura);
        QFETCH(bool, estreito);
        TBancoTeste b;
        TFrmPrincipal w;
        // Starts wide, so a narrow menu can come only from the resize below and not from how the
        // window was built.
        w.resize(1600, 860);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.MenuEstreito());
        w.resize(largura, kAlturaMinimaJanela);
        // Lets the pending resize and layout events run before anything is measured.
        QApplication::processEvents();
        QCOMPARE(w.MenuEstreito(), estreito);
        // The content must begin exactly where the menu ends, with neither a gap nor an overlap.
        QCOMPARE(w.Conteudo()->x(), estreito ? kLarguraMenuEstreito : kLarguraMenu);
        TItemMenu* pedidos = w.Menu(QStringLiteral("pedidos"));
        QCOMPARE(pedidos->Compacto(), estreito);
        QCOMPARE(pedidos->width(), w.Conteudo()->x());
        // In the wide menu the name is already written on the item, so the hint must be empty.
        QCOMPARE(pedidos->toolTip(), estreito ? QStringLiteral("Pedidos") : QString());
        for (const char* chave : {"calculadora", "configuracoes"}) {
            w.AbrirPagina(QString::fromLatin1(chave));
            QApplication::processEvents();
            // Scroll areas that are not on view are skipped. The others pass if the horizontal bar
            // is hidden or has nowhere to go, and a failure names the page.
            for (const QScrollArea* area : w.Pagina(QString::fromLatin1(chave))->findChildren<QScrollArea*>())
                if (area->isVisibleTo(&w))
                    QVERIFY2(!area->horizontalScrollBar()->isVisible() ||
                                 area->horizontalScrollBar()->maximum() == 0,
                             chave);
        }
        // Widening again must undo the compact form on the same item object, not just in a new
        // window.
        w.resize(1600, 860);
        QApplication::processEvents();
        QVERIFY(!w.MenuEstreito());
        QVERIFY(!pedidos->Compacto());
        QCOMPARE(w.Conteudo()->x(), kLarguraMenu);
    }

    void atalhos_so_com_a_janela_ativa() {
        TBancoTeste b;
        TFrmPrincipal w;
        w.show();
        QApplication::setActiveWindow(&w);
        // Activation may arrive through the event loop, so the test waits for it before sending
        // keys.
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QTest::keyClick(&w, Qt::Key_F4);
        QCOMPARE(w.Atual(), QStringLiteral("calculadora"));
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(w.Atual(), QStringLiteral("producao"));

        // Starts from a page other than the one F4 opens; otherwise a shortcut that got through
        // would go unnoticed.
        w.AbrirPagina(QStringLiteral("dashboard"));
        // The dialog is a child of the main window and has the focus, so F4 sent to it must not
        // reach the window's shortcuts.
        QDialog dialogo(&w);
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        QTRY_COMPARE(QApplication::activeWindow(), &dialogo);
        QTest::keyClick(&dialogo, Qt::Key_F4);
        QCOMPARE(w.Atual(), QStringLiteral("dashboard"));
    }

    // A roda rola a grade ou a área de rolagem debaixo do mouse, nunca uma lista suspensa.
    void roda_do_mouse() {
        TBancoTeste b;
        TFrmPrincipal w;
        w.resize(1360, 860);
        QWidget* corpo = w.Pagina(QStringLiteral("dashboard"))->Corpo();
        auto* layout = new QHBoxLayout(corpo);
        auto* grade = new TGrade(corpo);
        grade->AddColuna(QStringLiteral("Nome"), QStringLiteral("nome"), TTipoColuna::tcTexto, 1);
        // A hundred rows, and below a widget 5000 px tall, make sure both sides have something to
        // scroll in an 860 px window.
        for (int i = 1; i <= 100; ++i)
            grade->AddLinha(i, {TValor(QStringLiteral("linha %1").arg(i))});
        grade->Finalizar();
        auto* area = new QScrollArea(corpo);
        auto* alto = new QWidget;
        alto->setMinimumSize(200, 5000);
        area->setWidget(alto);
        layout->addWidget(grade);
        layout->addWidget(area);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Sends one wheel event to the centre of the target. sendEvent delivers it before
        // returning, so the scroll position can be read at once, and the event can live on the
        // stack. A delta of -120 is one notch down.
        auto girar = [](QWidget* alvo, int delta) {
            const QPoint local = alvo->rect().center();
            QWheelEvent ev(local, alvo->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(alvo, &ev);
        };
        const int topo = grade->LinhaTopo();
        girar(grade->viewport(), -120);
        QVERIFY(grade->LinhaTopo() > topo);
        girar(area->viewport(), -120);
        QCOMPARE(area->verticalScrollBar()->value(), 60); // um passo da roda = 60 pixels
    }

    // Uma exceção num clique vira a caixa de erro inesperado, e o programa continua; qualquer
    // que seja o tipo lançado (uma que escapasse do tratador encerraria o programa).
    void erro_num_clique_data() {
        // A column cannot carry an exception, so a number stands for the type to throw: 0 is
        // EFilavanto, 1 is std::out_of_range and 2 is a plain int, which has no message to show.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("do programa") << 0 << QStringLiteral("Ocorreu um erro inesperado:\n\ndisco cheio");
        QTest::newRow("std::exception") << 1 << QStringLiteral("Ocorreu um erro inesperado:\n\nvector::at");
        QTest::newRow("outro tipo") << 2
                                    << QStringLiteral(
                                           "Ocorreu um erro inesperado:\n\nFalha de tipo desconhecido.");
    }

    void erro_num_clique() {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        TGravadorSistema gravador;
        TBotao botao;
        botao.resize(120, 36);
        int cliques = 0;
        // The count goes up before the throw, so the failed click is counted too. Just the first
        // click throws; the second one shows that the button still works afterwards.
        QObject::connect(&botao, &TBotao::Clicado, [&] {
            if (++cliques > 1) return;
            if (tipo == 0) throw EFilavanto(QStringLiteral("disco cheio"));
            if (tipo == 1) throw std::out_of_range("vector::at");
            throw 42;
        });
        botao.show();
        QTest::mouseClick(&botao, Qt::LeftButton);
        QCOMPARE(gravador.Mensagens.size(), 1);
        QCOMPARE(gravador.Mensagens.first().Tipo, TTipoMensagem::tmErro);
        QCOMPARE(gravador.Mensagens.first().Texto, texto);
        QTest::mouseClick(&botao, Qt::LeftButton);
        QCOMPARE(cliques, 2);
        // Still one message: the second click must not bring up another.
        QCOMPARE(gravador.Mensagens.size(), 1);
    }

    // Trilho de 464 px a 96 DPI: sem preenchimento em 0 %, 162 px em 35 %, cheio em 100 %.
    void abertura() {
        TFrmSplash s;
        QCOMPARE(s.size(), QSize(560, 320));
        QCOMPARE(s.Situacao(), QStringLiteral("Iniciando..."));
        const QColor indigo(0x4F, 0x46, 0xE5);
        // Row 267 runs through the middle of the track, which spans 264 to 270. grab paints the
        // window into an image even though it was never shown.
        auto cor = [&s](int x) { return s.grab().toImage().pixelColor(x, 267); };
        // x = 60 lies inside the track, so with no progress it must show the empty colour.
        QVERIFY(cor(60) != indigo);
        s.Status(QStringLiteral("Abrindo banco de dados..."), 35);
        // At 35 % the fill covers x from 48 to 209. The points 148 and 206 fall inside it, the
        // latter clear of the rounded end, and 218 falls beyond it.
        QCOMPARE(cor(48 + 100), indigo);
        QCOMPARE(cor(48 + 161 - 3), indigo);
        QVERIFY(cor(48 + 170) != indigo);
        // The images are saved just when the variable is set, and it names the folder they go to.
        if (!qEnvironmentVariableIsEmpty("FILAVANTO_CAPTURAS"))
            s.grab().save(qEnvironmentVariable("FILAVANTO_CAPTURAS") + QStringLiteral("/abertura-35.png"));
        s.Status(QStringLiteral("Pronto!"), 100);
        // x = 508 is close to the end of the track at 512, so the bar has to be practically full.
        QCOMPARE(cor(48 + 460), indigo);
        if (!qEnvironmentVariableIsEmpty("FILAVANTO_CAPTURAS"))
            s.grab().save(qEnvironmentVariable("FILAVANTO_CAPTURAS") + QStringLiteral("/abertura-100.png"));
    }

    // Cada passo redesenha só a linha de situação e a barra: o que fica na tela depois dos passos é a
    // abertura pintada inteira de uma vez no último deles (sem restos do texto de antes).
    void abertura_por_partes() {
        // Reads what is on the screen. grab would paint the whole window again and hide any
        // leftovers from the partial repaints.
        const auto naTela = [](QWidget& w) { return w.screen()->grabWindow(w.winId()).toImage(); };
        TFrmSplash passos;
        passos.show();
        QVERIFY(QTest::qWaitForWindowExposed(&passos));
        // The long text comes first on purpose: if the strip were not cleared, its tail would
        // still show beside "Pronto!".
        passos.Status(QStringLiteral("Abrindo banco de dados e conferindo o arquivo..."), 35);
        passos.Status(QStringLiteral("Pronto!"), 100);
        TFrmSplash inteira;
        // The state is set before the window is shown, so its first full paint already has the
        // final text and bar.
        inteira.Status(QStringLiteral("Pronto!"), 100);
        inteira.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inteira));
        QCoreApplication::processEvents();
        QCOMPARE(naTela(passos), naTela(inteira));
    }

    void banco_que_nao_abre() {
        TAmbienteTeste amb;
        QVERIFY(QDir().mkpath(
            amb.Caminho(QStringLiteral("DBFilavanto/banco.db")))); // uma pasta no lugar do arquivo
        TGravadorSistema gravador;
        {
            // The inner block ends the life of partida before the messages are checked. A failed
            // start must return false and leave neither a window nor a global database behind.
            TPartida partida;
            QVERIFY(!partida.Montar());
            QVERIFY(!partida.Janela);
            QVERIFY(!Banco);
        }
        QCOMPARE(gravador.Mensagens.size(), 1);
        QCOMPARE(gravador.Mensagens.first().Tipo, TTipoMensagem::tmErro);
        QVERIFY2(gravador.Mensagens.first().Texto.startsWith(
                     QStringLiteral("Não foi possível abrir o banco de dados.\r\n\r\n")),
                 qPrintable(gravador.Mensagens.first().Texto));
        // The fixed opening is 44 characters long, so a text longer than 45 must also carry a
        // cause after it.
        QVERIFY(gravador.Mensagens.first().Texto.size() > 45);
    }

    // The counterpart of the failed start: the database opens at the expected path inside the test
    // folder, the dashboard comes up and no message is shown.
    void partida_completa() {
        TAmbienteTeste amb;
        TGravadorSistema gravador;
        TPartida partida;
        QVERIFY(partida.Montar());
        QVERIFY(Banco);
        QCOMPARE(Banco->Caminho(), amb.Caminho(QStringLiteral("DBFilavanto/banco.db")));
        QCOMPARE(partida.Janela->Atual(), QStringLiteral("dashboard"));
        QVERIFY(gravador.Mensagens.isEmpty());
    }

    // Duas cópias de verdade: a segunda avisa a primeira e sai com 0 sem tocar no banco.
    void copia_unica_entre_processos() {
        TAmbienteTeste amb;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both copies get the same runtime folder, where the channel lives, so they can find each
        // other. LOCALAPPDATA differs for each one, which makes it visible which copy wrote its
        // data.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), amb.Pasta());
        // The offscreen platform lets the real program run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LOCALAPPDATA"), amb.Caminho(QStringLiteral("primeira")));
        QProcess primeira;
        primeira.setProcessEnvironment(env);
        primeira.start(QStringLiteral(FILAVANTO_APP), {});
        QVERIFY(primeira.waitForStarted());
        // espera a primeira escutar (o canal aparece na pasta de execução)
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(amb.Pasta())
                 .entryList({QStringLiteral("Filavanto.Instancia-*")}, QDir::System | QDir::Files)
                 .isEmpty(),
            20000);
        // The channel appearing is not enough: the test also waits for the first copy's database
        // file before starting the second.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(amb.Caminho(QStringLiteral("primeira/DBFilavanto/banco.db"))),
                                 20000);

        env.insert(QStringLiteral("LOCALAPPDATA"), amb.Caminho(QStringLiteral("segunda")));
        QProcess segunda;
        segunda.setProcessEnvironment(env);
        segunda.start(QStringLiteral(FILAVANTO_APP), {});
        QVERIFY(segunda.waitForFinished(20000));
        QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda.exitCode(), 0);
        // The second copy's data folder must not even exist, which shows that it left before
        // getting to the database.
        QVERIFY(!QDir(amb.Caminho(QStringLiteral("segunda"))).exists());
        // Being asked to activate must not end the first copy.
        QCOMPARE(primeira.state(), QProcess::Running);
        // Asks it to close and, if it has not left within 10 s, kills it, so no process outlives
        // the test.
        primeira.terminate();
        if (!primeira.waitForFinished(10000)) {
            primeira.kill();
            primeira.waitForFinished();
        }
    }
};

// Written by hand instead of using QTEST_MAIN, because the tests need TAplicacao: a plain
// QApplication has no handler that turns an exception thrown in a click into a message.
int main(int argc, char** argv) {
    TAplicacao app(argc, argv);
    TesteJanela t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "teste_janela.moc"
