#include "core/custo.h"
#include "core/formatacao.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "tests/suporte/ambiente.h"
#include "ui/barra_composicao.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/rotulo.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Os dois painéis como a calculadora os monta: parâmetros num card, resumo ao lado.
// Cada teste cria o seu, sobre um banco novo (TBancoTeste) já instalado.
struct TTela {
    QWidget Janela;
    TCard* Card;
    TPainelParametros* Params;
    TPainelResumo* Resumo;

    TTela() {
        Janela.resize(EscalaDpi(1000), EscalaDpi(620));
        Card = new TCard(&Janela);
        Card->setGeometry(0, 0, EscalaDpi(552), EscalaDpi(600));
        Params = new TPainelParametros(Card);
        Params->Construir(Card, 24, 150);
        Resumo = new TPainelResumo(&Janela);
        Resumo->setGeometry(EscalaDpi(590), 0, EscalaDpi(400), EscalaDpi(520));
        Resumo->Construir();
        Janela.show();
    }
    void Recalcular() { Resumo->Exibir(Calcular(Params->Params())); }
};

// O que o usuário faria: apagar o campo e digitar.
void Digitar(TEditModerno* e, const QString& texto) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

TCor CorDoTexto(const QWidget* w) {
    return DeQColor(w->palette().color(QPalette::WindowText));
}

// Quantos pixels de um widget pintado estão perto da cor (o texto tem bordas suavizadas).
int PixelsDaCor(QWidget* w, TCor cor) {
    const QImage img = w->grab().toImage();
    const QColor c = ParaQColor(cor);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += qAbs(p.red() - c.red()) < 24 && qAbs(p.green() - c.green()) < 24 &&
                 qAbs(p.blue() - c.blue()) < 24;
        }
    return n;
}

// A peça de exemplo do motor de custo, digitada sobre os padrões da loja semeada
// (energia R$ 0,95, mão de obra R$ 25/h, 10% de falhas, 100% de margem, arredondamento ligado).
void DigitarExemplo(TPainelParametros* p) {
    Digitar(p->EdPrecoKg, QStringLiteral("110"));
    Digitar(p->EdPeso, QStringLiteral("50"));
    Digitar(p->EdHoras, QStringLiteral("3"));
    Digitar(p->EdMinutos, QStringLiteral("0"));
    Digitar(p->EdMaoObra, QStringLiteral("15"));
    Digitar(p->EdExtras, QStringLiteral("2"));
}

} // namespace

class TestePaineisCusto : public QObject {
    Q_OBJECT

private slots:
    // Padrões da loja semeada: primeiro material por nome, primeira impressora, custo da máquina
    // da impressora; depois a peça de exemplo digitada chega aos textos do resumo.
    void padroesEExemploNoResumo() {
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        QCOMPARE(t.Params->MaterialNome(), QStringLiteral("PETG Transparente"));
        QCOMPARE(t.Params->CbMaterial->currentText(), QStringLiteral("PETG Transparente  ·  R$ 130,00/kg"));
        QCOMPARE(t.Params->CbImpressora->currentText(), QStringLiteral("Impressora 1"));
        QCOMPARE(t.Params->EdPrecoKg->text(), QStringLiteral("130,00"));
        QCOMPARE(t.Params->EdCustoHora->text(), QStringLiteral("1,13")); // 1,125833... R$/h
        QCOMPARE(t.Params->EdQtd->text(), QStringLiteral("1"));
        QCOMPARE(t.Params->EdMargem->text(), QStringLiteral("100"));
        QCOMPARE(t.Params->EdFalha->text(), QStringLiteral("10"));
        QCOMPARE(t.Params->EdPeso->text(), QStringLiteral("0"));
        t.Recalcular();
        QCOMPARE(t.Resumo->Preco()->text(), QStringLiteral("R$ 0,00")); // custo zero não vira R$ 0,50

        DigitarExemplo(t.Params);
        const TParamsCusto p = t.Params->Params();
        QCOMPARE(p.TempoH, 3.0);
        QCOMPARE(p.CustoKwh, 0.95);
        QCOMPARE(p.ValorHoraMaoObra, 25.0);
        QVERIFY(p.Arredondar);
        t.Recalcular();
        const char16_t* valores[] = {u"R$ 5,50", u"R$ 0,43",  u"R$ 2,95",  u"R$ 0,89", u"R$ 6,25",
                                     u"R$ 2,00", u"R$ 18,02", u"R$ 18,48", u"R$ 0,00"};
        for (int i = 0; i < TPainelResumo::kLinhas; ++i)
            QCOMPARE(t.Resumo->Valor(i)->text(), QString::fromUtf16(valores[i]));
        QCOMPARE(t.Resumo->Preco()->text(), QStringLiteral("R$ 36,50"));
        QCOMPARE(t.Resumo->RotTotal()->text(), QStringLiteral("Total (1 un.)"));
        QCOMPARE(t.Resumo->Total()->text(), QStringLiteral("R$ 36,50"));
        QCOMPARE(t.Resumo->Margem()->text(),
                 QStringLiteral("Margem real de 50,6% sobre o preço  ·  lucro total R$ 18,48"));
        QCOMPARE(CorDoTexto(t.Resumo->Valor(7)), CorSucesso);
        QCOMPARE(CorDoTexto(t.Resumo->Margem()), CorSucesso);

        // A barra: oito partes na ordem e nas cores da composição, o lucro inteiro.
        const std::vector<TSegmento>& s = t.Resumo->Barra()->Segmentos();
        QCOMPARE(s.size(), size_t(8));
        for (size_t i = 0; i < 8; ++i)
            QCOMPARE(s[i].Cor, CoresComposicao[i]);
        QCOMPARE(s[0].Valor, 5.5);
        QCOMPARE(s[2].Valor, 2.95);
        QVERIFY(qAbs(s[6].Valor - 18.48475) < 1e-9);

        // Dez peças: total arredondado uma vez e a quantidade no rótulo.
        Digitar(t.Params->EdQtd, QStringLiteral("10"));
        t.Recalcular();
        QCOMPARE(t.Resumo->RotTotal()->text(), QStringLiteral("Total (10 un.)"));
        QCOMPARE(t.Resumo->Total()->text(), QStringLiteral("R$ 365,00"));
    }

    void tempoDigitado_data() {
        QTest::addColumn<QString>("horas");
        QTest::addColumn<QString>("minutos");
        QTest::addColumn<double>("esperado");
        QTest::newRow("2 h e 90 min") << QStringLiteral("2") << QStringLiteral("90") << 3.5;
        QTest::newRow("só minutos") << QString() << QStringLiteral("45") << 0.75;
        QTest::newRow("horas com vírgula") << QStringLiteral("1,5") << QString() << 1.5;
        QTest::newRow("vazios") << QString() << QString() << 0.0;
    }
    void tempoDigitado() {
        QFETCH(QString, horas);
        QFETCH(QString, minutos);
        QFETCH(double, esperado);
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        Digitar(t.Params->EdHoras, horas);
        Digitar(t.Params->EdMinutos, minutos);
        QCOMPARE(t.Params->Params().TempoH, esperado);
    }

    // O tempo vai para minutos inteiros (meio para o par) antes de se separar em h e min.
    void tempoMostrado_data() {
        QTest::addColumn<double>("tempoH");
        QTest::addColumn<QString>("horas");
        QTest::addColumn<QString>("minutos");
        QTest::newRow("1,999 h") << 1.999 << QStringLiteral("2") << QStringLiteral("0");
        QTest::newRow("3,5 h") << 3.5 << QStringLiteral("3") << QStringLiteral("30");
        QTest::newRow("meio minuto desce ao par") << 0.5 / 60 << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("1,5 min sobe ao par") << 1.5 / 60 << QStringLiteral("0") << QStringLiteral("2");
        QTest::newRow("25 h") << 25.0 << QStringLiteral("25") << QStringLiteral("0");
    }
    void tempoMostrado() {
        QFETCH(double, tempoH);
        QFETCH(QString, horas);
        QFETCH(QString, minutos);
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        TParamsCusto p = NovoParams();
        p.TempoH = tempoH;
        t.Params->DefinirParams(p, 0, 0);
        QCOMPARE(t.Params->EdHoras->text(), horas);
        QCOMPARE(t.Params->EdMinutos->text(), minutos);
    }

    void quantidade_data() {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<bool>("mostrar");
        QTest::addColumn<double>("esperada");
        QTest::newRow("vazia") << QString() << true << 1.0;
        QTest::newRow("zero") << QStringLiteral("0") << true << 1.0;
        QTest::newRow("negativa") << QStringLiteral("-3") << true << 1.0;
        QTest::newRow("meia peça") << QStringLiteral("0,5") << true << 1.0;
        QTest::newRow("três") << QStringLiteral("3") << true << 3.0;
        QTest::newRow("oculta não conta") << QStringLiteral("3") << false << 1.0;
    }
    void quantidade() {
        QFETCH(QString, digitada);
        QFETCH(bool, mostrar);
        QFETCH(double, esperada);
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        t.Params->DefinirMostrarQuantidade(mostrar);
        QCOMPARE(t.Params->MostrarQuantidade(), mostrar);
        QCOMPARE(t.Params->EdQtd->Caixa()->isVisible(), mostrar);
        Digitar(t.Params->EdQtd, digitada);
        QCOMPARE(t.Params->Params().Quantidade, esperada);
        t.Recalcular();
        QCOMPARE(t.Resumo->RotTotal()->text(), QStringLiteral("Total (%1 un.)").arg(esperada));
    }

    // Quantidade guardada de 0 ou menos aparece como 1.
    void definirParamsComQuantidadeZero() {
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        TParamsCusto p = NovoParams();
        p.Quantidade = 0;
        t.Params->DefinirParams(p, 0, 0);
        QCOMPARE(t.Params->EdQtd->text(), QStringLiteral("1"));
    }

    // "— Nenhuma —" zera energia, depreciação e manutenção já no próximo cálculo; voltar à
    // impressora traz os números dela. O preço da energia da loja continua na base.
    void semImpressora() {
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        DigitarExemplo(t.Params);
        const TResultadoCusto antes = Calcular(t.Params->Params());
        QVERIFY(antes.Energia > 0 && antes.Depreciacao > 0 && antes.Manutencao > 0);

        QSignalSpy mudou(t.Params, &TPainelParametros::Mudou);
        t.Params->CbImpressora->setCurrentIndex(0);
        QCOMPARE(t.Params->CbImpressora->currentText(), QStringLiteral("— Nenhuma —"));
        QCOMPARE(mudou.count(), 1);
        QCOMPARE(t.Params->ImpressoraId(), 0);
        QCOMPARE(t.Params->EdCustoHora->text(), QStringLiteral("0,00"));
        const TParamsCusto p = t.Params->Params();
        QCOMPARE(p.CustoKwh, 0.95);
        const TResultadoCusto r = Calcular(p);
        QCOMPARE(r.Energia, 0.0);
        QCOMPARE(r.Depreciacao, 0.0);
        QCOMPARE(r.Manutencao, 0.0);
        QCOMPARE(r.Material, antes.Material);

        t.Params->CbImpressora->setCurrentIndex(1);
        QCOMPARE(mudou.count(), 2);
        QCOMPARE(t.Params->EdCustoHora->text(), QStringLiteral("1,13"));
        QCOMPARE(Calcular(t.Params->Params()), antes);
    }

    // O preço da energia mudado nas configurações só chega ao painel aberto com AplicarPadroes.
    void energiaDaLojaSoComPadroes() {
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        TConfig c = Banco->Config();
        c.CustoKwh = 2;
        Banco->SalvarConfig(c);
        Digitar(t.Params->EdPeso, QStringLiteral("10"));
        t.Params->CarregarListas();
        QCOMPARE(t.Params->Params().CustoKwh, 0.95);
        QCOMPARE(t.Params->EdCustoHora->text(), QStringLiteral("1,13"));
        t.Params->AplicarPadroes();
        QCOMPARE(t.Params->Params().CustoKwh, 2.0);
        QCOMPARE(t.Params->EdCustoHora->text(), QStringLiteral("1,28")); // 0,3 + 0,40 + 0,5833...
    }

    // Escolher um material traz o preço dele; "— Sem material cadastrado —" deixa o preço.
    void escolhaDeMaterial() {
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        QSignalSpy mudou(t.Params, &TPainelParametros::Mudou);
        const int tpu = int(ValorParaInteiro(Banco->Escalar(
            QStringLiteral("SELECT id FROM material WHERE nome = :n"), {QStringLiteral("TPU Flexível")})));
        t.Params->CbMaterial->SelecionarId(tpu);
        QCOMPARE(t.Params->EdPrecoKg->text(), QStringLiteral("180,00"));
        QCOMPARE(t.Params->MaterialNome(), QStringLiteral("TPU Flexível"));
        QCOMPARE(mudou.count(), 1); // um aviso só, não um pelo preço e outro pela escolha
        t.Params->CbMaterial->setCurrentIndex(0);
        QCOMPARE(t.Params->EdPrecoKg->text(), QStringLiteral("180,00"));
        QCOMPARE(t.Params->MaterialId(), 0);
        QCOMPARE(t.Params->MaterialNome(), QString());
        QCOMPARE(mudou.count(), 2);
    }

    // Catálogo sem nada ativo: só as entradas "nenhum", preço do kg 0 e máquina 0,00.
    void catalogoVazio() {
        TBancoTeste banco;
        Banco->Exec(QStringLiteral("UPDATE material SET ativo = 0"));
        Banco->Exec(QStringLiteral("UPDATE impressora SET ativo = 0"));
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        QCOMPARE(t.Params->CbMaterial->count(), 1);
        QCOMPARE(t.Params->CbMaterial->currentText(), QStringLiteral("— Sem material cadastrado —"));
        QCOMPARE(t.Params->CbImpressora->count(), 1);
        QCOMPARE(t.Params->CbImpressora->currentText(), QStringLiteral("— Nenhuma —"));
        QCOMPARE(t.Params->MaterialId(), 0);
        QCOMPARE(t.Params->ImpressoraId(), 0);
        QCOMPARE(t.Params->MaterialNome(), QString());
        QCOMPARE(t.Params->EdPrecoKg->Valor(), 0.0);
        QCOMPARE(t.Params->EdCustoHora->text(), QStringLiteral("0,00"));
        const TParamsCusto p = t.Params->Params();
        QCOMPARE(p.PrecoKg, 0.0);
        QCOMPARE(p.PotenciaW, 0.0);
        QCOMPARE(p.CustoKwh, 0.95); // os padrões da loja valem mesmo sem catálogo
    }

    // CarregarListas mantém as escolhas pelo id; uma que saiu do catálogo fica sem seleção.
    void recarregarListas() {
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        const int material = t.Params->MaterialId();
        const int impressora = t.Params->ImpressoraId();
        QVERIFY(material > 0 && impressora > 0);
        Banco->Exec(QStringLiteral("INSERT INTO material (nome, tipo, preco_kg) VALUES (:n, 'ABS', 95)"),
                    {QStringLiteral("ABS Cinza")});
        Banco->Exec(QStringLiteral("UPDATE impressora SET ativo = 0 WHERE id = :id"), {impressora});
        QSignalSpy mudou(t.Params, &TPainelParametros::Mudou);
        t.Params->CarregarListas();
        QCOMPARE(t.Params->CbMaterial->count(), 6); // "nenhum", ABS Cinza e os quatro semeados
        QCOMPARE(t.Params->CbMaterial->itemText(1), QStringLiteral("ABS Cinza  ·  R$ 95,00/kg"));
        QCOMPARE(t.Params->MaterialId(), material);
        QCOMPARE(t.Params->CbImpressora->currentIndex(), -1);
        QCOMPARE(t.Params->ImpressoraId(), 0);
        QCOMPARE(t.Params->EdPrecoKg->text(), QStringLiteral("130,00"));
        QCOMPARE(mudou.count(), 0);

        // DefinirParams com um id que não está na lista escolhe a entrada "nenhuma".
        t.Params->DefinirParams(t.Params->Params(), material, impressora);
        QCOMPARE(t.Params->CbImpressora->currentIndex(), 0);
        QCOMPARE(mudou.count(), 0);
    }

    // O aviso sai a cada mudança do usuário, nunca enquanto o painel se preenche.
    void avisoDeMudanca() {
        TBancoTeste banco;
        TTela t;
        QSignalSpy mudou(t.Params, &TPainelParametros::Mudou);
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        TParamsCusto p = t.Params->Params();
        p.PesoG = 12;
        p.TempoH = 1.25;
        t.Params->DefinirParams(p, t.Params->MaterialId(), 0);
        t.Params->CarregarListas();
        QCOMPARE(mudou.count(), 0);

        for (TEditModerno* e : {t.Params->EdPrecoKg, t.Params->EdPeso, t.Params->EdHoras, t.Params->EdMinutos,
                                t.Params->EdQtd, t.Params->EdMaoObra, t.Params->EdExtras, t.Params->EdMargem,
                                t.Params->EdFalha, t.Params->EdImpostos}) {
            // A troca de foco reformata o campo anterior; conta só a tecla.
            e->setFocus();
            e->end(false);
            mudou.clear();
            QTest::keyClick(e, Qt::Key_5);
            QVERIFY2(mudou.count() == 1, qPrintable(e->text()));
        }
        // Cada tecla recalcula: o resumo acompanha a digitação.
        int recalculos = 0;
        connect(t.Params, &TPainelParametros::Mudou, this, [&] {
            ++recalculos;
            t.Recalcular();
        });
        Digitar(t.Params->EdPeso, QStringLiteral("123"));
        QCOMPARE(
            t.Resumo->Valor(0)->text(),
            QStringLiteral("R$ %1").arg(QString::number(123 * t.Params->EdPrecoKg->Valor() / 1000, 'f', 2)
                                            .replace(QLatin1Char('.'), QLatin1Char(','))));
        QVERIFY(recalculos >= 3);
    }

    // Prejuízo: o valor do lucro e a linha da margem em vermelho, sem parte de lucro na barra;
    // um resultado com lucro volta ao verde.
    void prejuizoEmVermelho() {
        TBancoTeste banco;
        TTela t;
        t.Params->CarregarListas();
        t.Params->AplicarPadroes();
        DigitarExemplo(t.Params);
        const TResultadoCusto r = Calcular(t.Params->Params());
        const TResultadoCusto manual = AplicarPrecoManual(r, 12, 0);
        QVERIFY(manual.Lucro < 0);
        t.Resumo->Exibir(manual);
        QApplication::processEvents();
        QCOMPARE(t.Resumo->Valor(7)->text(), QStringLiteral("R$ -6,02"));
        QCOMPARE(CorDoTexto(t.Resumo->Valor(7)), CorPerigo);
        QCOMPARE(CorDoTexto(t.Resumo->Margem()), CorPerigo);
        QVERIFY(PixelsDaCor(t.Resumo->Valor(7), CorPerigo) > 10);
        QCOMPARE(PixelsDaCor(t.Resumo->Valor(7), CorSucesso), 0);
        QVERIFY(PixelsDaCor(t.Resumo->Margem(), CorPerigo) > 10);
        const std::vector<TSegmento>& s = t.Resumo->Barra()->Segmentos();
        QCOMPARE(s.size(), size_t(8));
        QCOMPARE(s[6].Valor, 0.0);
        // Na barra pintada não aparece o verde do lucro.
        QCOMPARE(PixelsDaCor(t.Resumo->Barra(), CoresComposicao[6]), 0);

        t.Resumo->Exibir(r);
        QCOMPARE(CorDoTexto(t.Resumo->Valor(7)), CorSucesso);
        QCOMPARE(CorDoTexto(t.Resumo->Margem()), CorSucesso);
        QVERIFY(PixelsDaCor(t.Resumo->Barra(), CoresComposicao[6]) > 0);
    }

    // Linhas do resumo pela altura do card: o da calculadora (520) nas posições plenas, o dos
    // diálogos de item e produto (490) nas compactas; nos dois um prejuízo grande, com a linha da
    // margem em duas linhas, cabe inteiro dentro do card.
    void disposicaoDoResumo_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("altura");
        QTest::addColumn<QList<int>>("ys"); // Material, Custo unitário, preço, total, margem
        QTest::newRow("calculadora") << 400 << 520 << QList<int>{84, 268, 394, 446, 478};
        QTest::newRow("dialogos") << 372 << 490 << QList<int>{80, 248, 360, 410, 440};
    }
    void disposicaoDoResumo() {
        QFETCH(int, largura);
        QFETCH(int, altura);
        QFETCH(QList<int>, ys);
        QWidget janela;
        janela.resize(EscalaDpi(largura + 20), EscalaDpi(altura + 20));
        auto* resumo = new TPainelResumo(&janela);
        resumo->setGeometry(0, 0, EscalaDpi(largura), EscalaDpi(altura));
        resumo->Construir();
        janela.show();
        TResultadoCusto r;
        r.Material = 48000;
        r.CustoUnit = 72000.55;
        r.Lucro = -7247.64;
        r.Impostos = 1200;
        r.PrecoUnit = 65952.91;
        r.Quantidade = 1000;
        resumo->Exibir(r);
        QApplication::processEvents();
        QCOMPARE(resumo->Valor(0)->y(), EscalaDpi(ys[0]));
        QCOMPARE(resumo->Valor(6)->y(), EscalaDpi(ys[1]));
        QCOMPARE(resumo->Preco()->y(), EscalaDpi(ys[2]));
        QCOMPARE(resumo->Total()->y(), EscalaDpi(ys[3]));
        QCOMPARE(resumo->Margem()->y(), EscalaDpi(ys[4]));
        QVERIFY2(resumo->Margem()->text().contains(QLatin1Char('\n')), qPrintable(resumo->Margem()->text()));
        QVERIFY(resumo->Margem()->geometry().bottom() < resumo->height());
    }

    // Posições e tamanhos das caixas e listas (a 96 DPI, relativas ao painel de 500 × 372).
    void disposicao() {
        TBancoTeste banco;
        TTela t;
        TPainelParametros* p = t.Params;
        QCOMPARE(p->geometry(), QRect(EscalaDpi(24), EscalaDpi(150), EscalaDpi(500), EscalaDpi(372)));
        auto r = [](int x, int y, int w, int h) {
            return QRect(EscalaDpi(x), EscalaDpi(y), EscalaDpi(w), EscalaDpi(h));
        };
        QCOMPARE(p->CbMaterial->geometry(), r(0, 24, 330, 36));
        QCOMPARE(p->CbImpressora->geometry(), r(0, 98, 330, 36));
        const std::pair<TEditModerno*, QRect> caixas[] = {
            {p->EdPrecoKg, r(345, 22, 155, 40)},  {p->EdCustoHora, r(345, 96, 155, 40)},
            {p->EdPeso, r(0, 170, 115, 40)},      {p->EdHoras, r(130, 170, 115, 40)},
            {p->EdMinutos, r(255, 170, 115, 40)}, {p->EdQtd, r(385, 170, 115, 40)},
            {p->EdMaoObra, r(0, 244, 170, 40)},   {p->EdExtras, r(255, 244, 245, 40)},
            {p->EdMargem, r(0, 318, 155, 40)},    {p->EdFalha, r(172, 318, 155, 40)},
            {p->EdImpostos, r(345, 318, 155, 40)}};
        for (const auto& [e, ret] : caixas)
            QCOMPARE(e->Caixa()->geometry(), ret);
        QVERIFY(p->EdCustoHora->isReadOnly());
        QVERIFY(!p->EdMaoObra->toolTip().isEmpty());
        // O painel toma a cor do card em que está, não o branco de antes de ser colocado.
        TCard* cinza = CriarCard(&t.Janela, 0, 0, 520, 400);
        cinza->DefinirCorFundo(CorCabecalho);
        TPainelParametros* noCinza = new TPainelParametros(cinza);
        QCOMPARE(DeQColor(noCinza->palette().color(QPalette::Window)), CorSuperficie);
        noCinza->Construir(cinza, 10, 10);
        QCOMPARE(DeQColor(noCinza->palette().color(QPalette::Window)), CorCabecalho);
        // Sem quantidade somem a caixa e o rótulo dela.
        TRotulo* rotQuantidade = nullptr;
        for (TRotulo* rot : p->findChildren<TRotulo*>())
            if (rot->text() == QStringLiteral("Quantidade")) rotQuantidade = rot;
        QVERIFY2(rotQuantidade, "o rótulo \"Quantidade\" não existe");
        QVERIFY(rotQuantidade->isVisible());
        p->DefinirMostrarQuantidade(false);
        QVERIFY(!rotQuantidade->isVisible());
    }
};

QTEST_MAIN(TestePaineisCusto)
#include "teste_paineis_custo.moc"
