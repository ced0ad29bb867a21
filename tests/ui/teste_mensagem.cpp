// Caixa de mensagem do programa: a cara de cada tipo, o botão padrão, Enter, Esc e as letras dos
// botões, o texto quebrado na largura, a interface de widgets que a mostra e o gravador dos testes,
// que continua recebendo toda mensagem sem abrir janela.
#include "tests/suporte/gravador.h"
#include "ui/botao.h"
#include "ui/dlg_mensagem.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "ui/sistema_widgets.h"
#include "ui/tema.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(TTipoCaixaMensagem)

namespace {

bool Mostrar(QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    return QTest::qWaitForWindowActive(&d);
}

TCor Cor(const QImage& img, int x, int y) {
    return DeQColor(img.pixelColor(x, y));
}

// Responde à caixa que a interface de widgets abrir (exec), de dentro do laço dela. Se a janela
// aberta não for uma TDlgMensagem, ela é fechada sem a ação (o teste vê que a ação não rodou).
void AoAbrirCaixa(std::function<void(TDlgMensagem&)> acao) {
    QTimer::singleShot(0, qApp, [acao] {
        QWidget* aberta = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<TDlgMensagem*>(aberta)) acao(*d);
        if (auto* d = qobject_cast<QDialog*>(aberta); d && d->isVisible()) d->reject();
    });
}

} // namespace

class TesteMensagem : public QObject {
    Q_OBJECT

private slots:
    // Cada tipo com seu título, ícone e ladrilho; os botões da esquerda para a direita, o padrão em
    // primário e os outros em secundário; a janela se chama Filavanto.
    void tipos_data() {
        QTest::addColumn<TTipoCaixaMensagem>("tipo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("glifo");
        QTest::addColumn<TCor>("fundo");
        QTest::addColumn<TCor>("icone");
        QTest::addColumn<QStringList>("botoes");
        QTest::addColumn<QString>("padrao");
        const QStringList ok = {QStringLiteral("&OK")};
        QTest::newRow("informação") << TTipoCaixaMensagem::cmInformacao << QStringLiteral("Informação")
                                    << 0xF167 << CorInfoSuave << CorInfo << ok << QStringLiteral("&OK");
        QTest::newRow("aviso") << TTipoCaixaMensagem::cmAviso << QStringLiteral("Atenção") << 0xE7BA
                               << CorAlertaSuave << CorAlerta << ok << QStringLiteral("&OK");
        QTest::newRow("erro") << TTipoCaixaMensagem::cmErro << QStringLiteral("Erro") << 0xE783
                              << CorPerigoSuave << CorPerigo << ok << QStringLiteral("&OK");
        QTest::newRow("pergunta") << TTipoCaixaMensagem::cmPergunta << QStringLiteral("Confirmação") << 0xE897
                                  << CorPrimariaSuave << CorPrimaria
                                  << QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}
                                  << QStringLiteral("&Não");
    }
    void tipos() {
        QFETCH(TTipoCaixaMensagem, tipo);
        QFETCH(QString, titulo);
        QFETCH(int, glifo);
        QFETCH(TCor, fundo);
        QFETCH(TCor, icone);
        QFETCH(QStringList, botoes);
        QFETCH(QString, padrao);
        TDlgMensagem d(tipo, QStringLiteral("Texto da mensagem."));
        QVERIFY(Mostrar(d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Filavanto"));
        QCOMPARE(d.Titulo()->text(), titulo);
        QCOMPARE(d.Icone()->Glifo, Glifo(char16_t(glifo)));
        QCOMPARE(d.Icone()->CorFundo, fundo);
        QCOMPARE(d.Icone()->CorIcone, icone);
        // Os botões da moldura (Salvar, Cancelar) não aparecem; os da mensagem, em ordem na tela.
        QVERIFY(!d.BotaoSalvar()->isVisible() && !d.BotaoCancelar()->isVisible());
        QStringList vistos;
        int x = -1;
        for (TBotao* b : d.Botoes()) {
            QVERIFY(b->isVisible());
            QVERIFY(b->x() > x);
            x = b->x();
            vistos << b->Caption();
            QCOMPARE(b->Estilo(),
                     b == d.BotaoPadrao() ? TEstiloBotao::ebPrimario : TEstiloBotao::ebSecundario);
        }
        QCOMPARE(vistos, botoes);
        QCOMPARE(d.BotaoPadrao()->Caption(), padrao);
        // Na tela: o ladrilho na cor do tipo e o padrão pintado de primário.
        const QImage img = d.grab().toImage();
        const QRect ladrilho(d.Icone()->mapTo(&d, QPoint(0, 0)), d.Icone()->size());
        QCOMPARE(Cor(img, ladrilho.center().x(), ladrilho.top() + 3), fundo);
        const QPoint noPadrao = d.BotaoPadrao()->mapTo(&d, QPoint(6, d.BotaoPadrao()->height() / 2));
        QCOMPARE(Cor(img, noPadrao.x(), noPadrao.y()), CorPrimaria);
    }

    // Enter é o padrão (na pergunta, "Não"), Esc é "Não" ou fecha, a letra sublinhada sozinha ou com
    // Alt é o botão; outra letra, ou Ctrl com a letra, não faz nada.
    void teclas_data() {
        QTest::addColumn<TTipoCaixaMensagem>("tipo");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("aceita");
        const auto p = TTipoCaixaMensagem::cmPergunta;
        const auto i = TTipoCaixaMensagem::cmInformacao;
        const int sem = Qt::NoModifier, alt = Qt::AltModifier;
        QTest::newRow("pergunta: Enter é Não") << p << int(Qt::Key_Return) << sem << true << false;
        QTest::newRow("pergunta: Enter do teclado numérico")
            << p << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << false;
        QTest::newRow("pergunta: Esc é Não") << p << int(Qt::Key_Escape) << sem << true << false;
        QTest::newRow("pergunta: S") << p << int(Qt::Key_S) << sem << true << true;
        QTest::newRow("pergunta: Alt+S") << p << int(Qt::Key_S) << alt << true << true;
        QTest::newRow("pergunta: Shift+S") << p << int(Qt::Key_S) << int(Qt::ShiftModifier) << true << true;
        QTest::newRow("pergunta: N") << p << int(Qt::Key_N) << sem << true << false;
        QTest::newRow("pergunta: Alt+N") << p << int(Qt::Key_N) << alt << true << false;
        QTest::newRow("pergunta: outra letra") << p << int(Qt::Key_X) << sem << false << false;
        QTest::newRow("pergunta: Ctrl+S não é Sim")
            << p << int(Qt::Key_S) << int(Qt::ControlModifier) << false << false;
        QTest::newRow("informação: Enter") << i << int(Qt::Key_Return) << sem << true << true;
        QTest::newRow("informação: O") << i << int(Qt::Key_O) << sem << true << true;
        QTest::newRow("informação: Alt+O") << i << int(Qt::Key_O) << alt << true << true;
        QTest::newRow("informação: Esc fecha") << i << int(Qt::Key_Escape) << sem << true << false;
        QTest::newRow("aviso: S não é botão")
            << TTipoCaixaMensagem::cmAviso << int(Qt::Key_S) << sem << false << false;
    }
    void teclas() {
        QFETCH(TTipoCaixaMensagem, tipo);
        QFETCH(int, tecla);
        QFETCH(int, mods);
        QFETCH(bool, fecha);
        QFETCH(bool, aceita);
        TDlgMensagem d(tipo, QStringLiteral("Gerar um pedido a partir deste orçamento?"));
        QVERIFY(Mostrar(d));
        QTest::keyClick(&d, Qt::Key(tecla), Qt::KeyboardModifiers(mods));
        QCOMPARE(!d.isVisible(), fecha);
        if (fecha) QCOMPARE(d.result() == QDialog::Accepted, aceita);
    }

    // Um Enter segurado desde a janela de baixo chega repetido: não responde à pergunta.
    void teclaSeguradaNaoResponde() {
        TDlgMensagem d(TTipoCaixaMensagem::cmPergunta, QStringLiteral("Excluir?"));
        QVERIFY(Mostrar(d));
        QKeyEvent repetido(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(&d, &repetido);
        QVERIFY(d.isVisible());
    }

    // Com o mouse: "Sim" aceita, "Não" recusa.
    void cliques() {
        for (bool sim : {true, false}) {
            TDlgMensagem d(TTipoCaixaMensagem::cmPergunta, QStringLiteral("Excluir?"));
            QVERIFY(Mostrar(d));
            TBotao* b = d.Botoes().at(sim ? 0 : 1);
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result() == QDialog::Accepted, sim);
        }
    }

    // O texto: quebras do Windows viram uma só, o texto longo aumenta a caixa, e uma palavra maior que a
    // linha (um caminho) quebra dentro da margem em vez de sair da caixa.
    void texto() {
        TDlgMensagem curta(TTipoCaixaMensagem::cmInformacao, QStringLiteral("Salvo."));
        TDlgMensagem windows(TTipoCaixaMensagem::cmErro, QStringLiteral("Linha 1\r\n\r\nLinha 3"));
        TDlgMensagem unix(TTipoCaixaMensagem::cmErro, QStringLiteral("Linha 1\n\nLinha 3"));
        QCOMPARE(windows.Texto(), unix.Texto());
        QCOMPARE(windows.height(), unix.height());
        QVERIFY(unix.height() > curta.height());
        QCOMPARE(curta.size(), QSize(EscalaDpi(460), EscalaDpi(84 + 64 + 72)));

        TDlgMensagem caminho(TTipoCaixaMensagem::cmErro, QStringLiteral("Não foi possível gravar /home/") +
                                                             QString(160, QLatin1Char('x')));
        QVERIFY(Mostrar(caminho));
        QVERIFY(caminho.height() >= curta.height() + 2 * QFontMetrics(CriarFonte(10, false)).height());
        const QImage img = caminho.grab().toImage();
        const int margem = caminho.width() - EscalaDpi(28);
        bool dentro = true;
        bool escrito = false;
        for (int y = EscalaDpi(84) + 1; y < caminho.height() - EscalaDpi(72) - 1; ++y) {
            for (int x = margem; x < caminho.width(); ++x)
                dentro &= Cor(img, x, y) == CorSuperficie;
            for (int x = margem - EscalaDpi(12); x < margem; ++x)
                escrito |= Cor(img, x, y) != CorSuperficie;
        }
        QVERIFY(dentro);
        QVERIFY(escrito); // a linha vai até perto da margem: quebrou por falta de lugar
    }

    // A interface de widgets (a da janela) mostra a caixa do tipo certo e devolve a resposta.
    void interfaceDeWidgets() {
        TInterfaceWidgets interface;
        for (auto [tipo, caixa] : {std::pair{TTipoMensagem::tmInfo, TTipoCaixaMensagem::cmInformacao},
                                   std::pair{TTipoMensagem::tmAviso, TTipoCaixaMensagem::cmAviso},
                                   std::pair{TTipoMensagem::tmErro, TTipoCaixaMensagem::cmErro}}) {
            bool vista = false;
            AoAbrirCaixa([&](TDlgMensagem& d) {
                vista = d.Tipo() == caixa && d.Texto() == QStringLiteral("Linha 1\nLinha 2");
                QTest::keyClick(&d, Qt::Key_Return);
            });
            interface.Mensagem(tipo, QStringLiteral("Linha 1\r\nLinha 2"));
            QVERIFY(vista);
        }
        bool pergunta = false;
        AoAbrirCaixa([&](TDlgMensagem& d) {
            pergunta = d.Tipo() == TTipoCaixaMensagem::cmPergunta;
            QTest::keyClick(&d, Qt::Key_S);
        });
        QVERIFY(interface.Perguntar(QStringLiteral("Excluir o cliente?")));
        QVERIFY(pergunta);
        pergunta = false;
        AoAbrirCaixa([&](TDlgMensagem& d) {
            pergunta = true;
            QTest::keyClick(&d, Qt::Key_Return);
        });
        QVERIFY(!interface.Perguntar(QStringLiteral("Excluir o cliente?")));
        QVERIFY(pergunta);
    }

    // Nos testes, o gravador continua com toda mensagem e pergunta (também a do Exigir de um diálogo), e
    // nenhuma caixa abre.
    void gravadorRecebeTudo() {
        TGravadorSistema g;
        g.Respostas = {true};
        MostrarInfo(QStringLiteral("info"));
        MostrarAviso(QStringLiteral("aviso"));
        MostrarErro(QStringLiteral("erro"));
        QVERIFY(Perguntar(QStringLiteral("primeira?")));
        QVERIFY(!Perguntar(QStringLiteral("segunda?")));
        TDlgBase d;
        QVERIFY(!d.Exigir(false, QStringLiteral("Informe o nome."), nullptr));
        QCOMPARE(g.Mensagens.size(), 4);
        const QList<std::pair<TTipoMensagem, QString>> esperadas = {
            {TTipoMensagem::tmInfo, QStringLiteral("info")},
            {TTipoMensagem::tmAviso, QStringLiteral("aviso")},
            {TTipoMensagem::tmErro, QStringLiteral("erro")},
            {TTipoMensagem::tmAviso, QStringLiteral("Informe o nome.")}};
        for (qsizetype i = 0; i < esperadas.size(); ++i) {
            QCOMPARE(g.Mensagens[i].Tipo, esperadas[i].first);
            QCOMPARE(g.Mensagens[i].Texto, esperadas[i].second);
        }
        QCOMPARE(g.Perguntas, (QStringList{QStringLiteral("primeira?"), QStringLiteral("segunda?")}));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TDlgMensagem*>(w));
    }
};

QTEST_MAIN(TesteMensagem)
#include "teste_mensagem.moc"
