#include "platform/erro.h"
#include "tests/suporte/gravador.h"
#include "ui/botao.h"
#include "ui/desenho.h"
#include "ui/dlg_base.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QApplication>
#include <QtTest>

#include <stdexcept>

namespace {

// Diálogo com um campo numérico: exige valor positivo e pode falhar ao salvar.
class TDlgTeste : public TDlgBase {
public:
    TDlgTeste() {
        DefinirTamanho(620, 470);
        DefinirCabecalho(QStringLiteral("Novo material"), QStringLiteral("Filamento ou resina"),
                         Glifo(0xE790));
        EdValor = CriarEdit(FCorpo, 28, 20, 200, QStringLiteral("Preço/kg"), true);
        EdNome = CriarEdit(FCorpo, 28, 94, 200, QStringLiteral("Nome"));
    }
    TEditModerno* EdValor;
    TEditModerno* EdNome;
    QString Falha;            // mensagem da falha de Salvar; vazia: salva
    bool FalhaPadrao = false; // falha com std::exception em vez de EFilavanto
    QStringList TextoNaValidacao;
    int Salvamentos = 0;

protected:
    bool Validar() override {
        TextoNaValidacao << EdValor->text();
        return Exigir(EdValor->Valor() > 0, QStringLiteral("Informe o preço por kg."), EdValor) &&
               Exigir(!EdNome->text().trimmed().isEmpty(), QStringLiteral("Informe o nome."), EdNome);
    }
    void Salvar() override {
        ++Salvamentos;
        if (Falha.isEmpty()) return;
        if (FalhaPadrao) throw std::runtime_error(Falha.toStdString());
        throw EFilavanto(Falha);
    }
};

void Mostrar(QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

void CtrlS(QWidget* w) {
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
}

QRect Em(QWidget* w, QWidget* ref) {
    return QRect(w->mapTo(ref, QPoint(0, 0)), w->size());
}

TCor Cor(const QImage& img, int x, int y) {
    return DeQColor(img.pixelColor(x, y));
}

} // namespace

class TesteDialogo : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+S com um número sendo digitado: o campo é reformatado como se tivesse sido deixado,
    // valida com o valor novo, salva e fecha com OK, sem tirar o foco do campo antes disso.
    void ctrlSReformataAntesDeValidar() {
        TGravadorSistema gravador;
        TDlgTeste d;
        Mostrar(d);
        d.EdNome->setText(QStringLiteral("PLA"));
        d.EdValor->setFocus();
        d.EdValor->setText(QStringLiteral("1.234,5")); // colado: sem o filtro de teclas
        QWidget* focoAntes = d.focusWidget();
        CtrlS(d.EdValor);
        QCOMPARE(d.TextoNaValidacao, QStringList{QStringLiteral("1234,5")});
        QCOMPARE(focoAntes, d.EdValor);
        QCOMPARE(d.Salvamentos, 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QVERIFY(gravador.Mensagens.isEmpty());
    }

    // Validação que falha: aviso, foco no campo, diálogo aberto; um segundo Ctrl+S valida de novo.
    void validacaoFalha() {
        TGravadorSistema gravador;
        TDlgTeste d;
        Mostrar(d);
        d.EdValor->setText(QStringLiteral("12"));
        d.EdNome->setFocus();
        CtrlS(d.EdNome);
        QVERIFY(d.isVisible());
        QCOMPARE(d.Salvamentos, 0);
        QCOMPARE(gravador.Mensagens.size(), 1);
        QCOMPARE(gravador.Mensagens[0].Tipo, TTipoMensagem::tmAviso);
        QCOMPARE(gravador.Mensagens[0].Texto, QStringLiteral("Informe o nome."));
        QCOMPARE(d.focusWidget(), d.EdNome);
        // Só a primeira regra que falha aparece, e o foco vai para o campo dela.
        d.EdValor->clear();
        CtrlS(d.EdNome);
        QCOMPARE(d.TextoNaValidacao.size(), 2);
        QCOMPARE(gravador.Mensagens.size(), 2);
        QCOMPARE(gravador.Mensagens[1].Texto, QStringLiteral("Informe o preço por kg."));
        QCOMPARE(d.focusWidget(), d.EdValor);
        QVERIFY(d.isVisible());
        // Campo vazio continua vazio ao sair (não vira 0).
        QCOMPARE(d.EdValor->text(), QString());
    }

    // Salvar que falha: uma caixa de erro com a linha fixa, uma linha em branco e a mensagem;
    // o diálogo fica aberto com o que foi digitado.
    void salvarFalha_data() {
        QTest::addColumn<bool>("padrao");
        QTest::newRow("erro do programa") << false;
        QTest::newRow("outra exceção") << true;
    }
    void salvarFalha() {
        QFETCH(bool, padrao);
        TGravadorSistema gravador;
        TDlgTeste d;
        Mostrar(d);
        d.Falha = QStringLiteral("UNIQUE constraint failed: material.nome");
        d.FalhaPadrao = padrao;
        d.EdValor->setText(QStringLiteral("110"));
        d.EdNome->setText(QStringLiteral("PLA Preto"));
        QTest::mouseClick(d.BotaoSalvar(), Qt::LeftButton);
        QCOMPARE(d.Salvamentos, 1);
        QVERIFY(d.isVisible());
        QCOMPARE(gravador.Mensagens.size(), 1);
        QCOMPARE(gravador.Mensagens[0].Tipo, TTipoMensagem::tmErro);
        QCOMPARE(gravador.Mensagens[0].Texto,
                 QStringLiteral("Não foi possível salvar.\n\nUNIQUE constraint failed: material.nome"));
        QCOMPARE(d.EdNome->text(), QStringLiteral("PLA Preto"));
        // Corrigido, a nova tentativa fecha com OK.
        d.Falha.clear();
        CtrlS(d.EdNome);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Esc cancela sem validar; sem o botão "Salvar" (só leitura), Ctrl+S não faz nada.
    void teclas() {
        TGravadorSistema gravador;
        {
            TDlgTeste d;
            Mostrar(d);
            d.EdValor->setFocus();
            QTest::keyClick(d.EdValor, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QVERIFY(d.TextoNaValidacao.isEmpty());
        }
        {
            TDlgTeste d;
            d.BotaoSalvar()->hide();
            Mostrar(d);
            d.EdValor->setFocus();
            d.EdValor->setText(QStringLiteral("5"));
            CtrlS(d.EdValor);
            QVERIFY(d.isVisible());
            QVERIFY(d.TextoNaValidacao.isEmpty());
            // Enter não é tecla do diálogo: anda para o próximo campo.
            QTest::keyClick(d.EdValor, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget(), d.EdNome);
            QTest::keyClick(d.EdNome, Qt::Key_Escape);
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        {
            TDlgTeste d;
            Mostrar(d);
            QTest::mouseClick(d.BotaoCancelar(), Qt::LeftButton);
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(d.Salvamentos, 0);
        }
        QVERIFY(gravador.Mensagens.isEmpty());
    }

    // Cabeçalho com e sem glifo; título da janela.
    void cabecalho() {
        TDlgBase d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Filavanto"));
        TIconeCirculo* icone = d.findChild<TIconeCirculo*>();
        const auto rotulos = d.findChildren<TRotulo*>();
        QCOMPARE(rotulos.size(), 2);
        d.DefinirCabecalho(QStringLiteral("Cliente"), QStringLiteral("Dados de contato"), QString());
        QCOMPARE(d.windowTitle(), QStringLiteral("Cliente"));
        QCOMPARE(rotulos[0]->text(), QStringLiteral("Cliente"));
        QCOMPARE(rotulos[0]->pos(), QPoint(EscalaDpi(28), EscalaDpi(18)));
        QCOMPARE(rotulos[1]->pos(), QPoint(EscalaDpi(29), EscalaDpi(50)));
        QVERIFY(!icone->isVisibleTo(&d));
        d.DefinirCabecalho(QStringLiteral("Editar cliente"), QStringLiteral("Ana"), Glifo(0xE77B));
        QCOMPARE(rotulos[0]->pos(), QPoint(EscalaDpi(86), EscalaDpi(18)));
        QCOMPARE(rotulos[1]->pos(), QPoint(EscalaDpi(87), EscalaDpi(50)));
        QVERIFY(icone->isVisibleTo(&d));
        QCOMPARE(icone->geometry(), QRect(EscalaDpi(28), EscalaDpi(20), EscalaDpi(44), EscalaDpi(44)));
        QCOMPARE(icone->Glifo, Glifo(0xE77B));
    }

    // Faixas, linhas divisórias e os dois grupos de botões do rodapé.
    void moldura() {
        TDlgTeste d;
        TBotao* pdf = d.AdicionarBotao(QStringLiteral("Imprimir / PDF"), Glifo(0xE749),
                                       TEstiloBotao::ebSecundario, {}, true);
        TBotao* zap =
            d.AdicionarBotao(QStringLiteral("WhatsApp"), Glifo(0xE8BD), TEstiloBotao::ebSecundario, {}, true);
        TBotao* extra =
            d.AdicionarBotao(QStringLiteral("Extra"), QString(), TEstiloBotao::ebSuave, {}, false);
        Mostrar(d);
        const int w = EscalaDpi(620), h = EscalaDpi(470);
        QCOMPARE(d.size(), QSize(w, h));
        const QRect salvar = Em(d.BotaoSalvar(), &d), cancelar = Em(d.BotaoCancelar(), &d);
        // Direita: "Extra", "Cancelar", "Salvar"; o último a 10 da borda do grupo, que fica a 28 da janela.
        QCOMPARE(Direita(salvar), w - EscalaDpi(28) - EscalaDpi(10));
        QCOMPARE(salvar.left(), Direita(cancelar) + EscalaDpi(10));
        QCOMPARE(cancelar.left(), Direita(Em(extra, &d)) + EscalaDpi(10));
        // Esquerda: na ordem em que foram adicionados, a partir da margem de 28.
        QCOMPARE(Em(pdf, &d).left(), EscalaDpi(28));
        QCOMPARE(Em(zap, &d).left(), Direita(Em(pdf, &d)) + EscalaDpi(10));
        for (TBotao* b : {d.BotaoSalvar(), d.BotaoCancelar(), pdf, zap, extra})
            QCOMPARE(Em(b, &d).top(), h - EscalaDpi(72) + EscalaDpi(17));
        QCOMPARE(d.BotaoSalvar()->Estilo(), TEstiloBotao::ebPrimario);
        QCOMPARE(d.BotaoSalvar()->Icone(), Glifo(0xE73E));
        QVERIFY(d.BotaoCancelar()->Icone().isEmpty());

        const QImage img = d.grab().toImage();
        const int x = w - 5;
        const int cab = EscalaDpi(84), rod = h - EscalaDpi(72);
        QCOMPARE(Cor(img, x, cab - 2), CorSuperficie);
        QCOMPARE(Cor(img, x, cab - 1), CorLinha);
        QCOMPARE(Cor(img, x, cab), CorSuperficie);
        QCOMPARE(Cor(img, x, rod - 1), CorSuperficie);
        QCOMPARE(Cor(img, x, rod), CorLinha);
        QCOMPARE(Cor(img, x, rod + 1), CorCabecalho);
        QCOMPARE(Cor(img, x, h - 1), CorCabecalho);
        // Os cantos dos botões do rodapé mostram o cinza do rodapé, não o branco.
        QCOMPARE(Cor(img, salvar.left(), salvar.top()), CorCabecalho);
    }
};

QTEST_MAIN(TesteDialogo)
#include "teste_dialogo.moc"
