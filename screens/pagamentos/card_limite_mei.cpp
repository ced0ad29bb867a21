/*
 * Shows how much of a yearly limit has been used, as amounts, a percentage, a painted bar and a
 * short explanation. Exibir takes a computed year, asks it for its band and derives from that band
 * both the colour of the percentage and the colour of the bar. The bar keeps only its percentage
 * and colour, so new values must be followed by update() to reach the screen.
 */
#include "screens/pagamentos/card_limite_mei.h"

#include "core/formatacao.h"
#include "ui/botao.h"
#include "ui/formulario.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QPainter>
#include <QPainterPath>

// A barra vai de 0 a 120 % do limite: o traço marca os 100 % e o trecho depois dele é a tolerância.
class TMedidorLimite : public QWidget {
public:
    explicit TMedidorLimite(QWidget* pai) : QWidget(pai) {}
    double Percentual = 0;
    TCor Cor = CorSucesso;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF trilho(0, 0, width(), height());
        const double raio = height() / 2.0;
        // The full width stands for 120 %, so a bar 240 wide puts the limit at 240 * 100 / 120 =
        // 200, and the last 40 are the tolerance.
        const double limite = trilho.width() * 100.0 / 120.0;
        QPainterPath forma;
        forma.addRoundedRect(trilho, raio, raio);
        // The clip gives every fill below the rounded ends, so each of them can stay a plain
        // rectangle.
        p.setClipPath(forma);
        p.fillRect(trilho, ParaQColor(CorNeutraSuave));
        p.fillRect(QRectF(limite, 0, trilho.width() - limite, trilho.height()), ParaQColor(CorPerigoSuave));
        // The clamp keeps the fill inside the bar: with a width of 240, 60 % fills 120, while 150
        // % counts as 120 % and fills all 240.
        const double cheio = trilho.width() * std::clamp(Percentual, 0.0, 120.0) / 120.0;
        p.fillRect(QRectF(0, 0, cheio, trilho.height()), ParaQColor(Cor));
        // The mark is drawn last and without the clip, so the fill never hides it once the limit
        // is passed.
        p.setClipping(false);
        p.setPen(QPen(ParaQColor(CorTexto), std::max(1, EscalaDpi(2))));
        p.drawLine(QPointF(limite, 0), QPointF(limite, trilho.height()));
    }
};

TCor CorDaFaixa(TFaixaLimite faixa) {
    switch (faixa) {
    case TFaixaLimite::flFolga:
        return CorSucesso;
    case TFaixaLimite::flAtencao:
        return CorAlerta;
    case TFaixaLimite::flExcedido:
    case TFaixaLimite::flAlemDaTolerancia:
        return CorPerigo;
    }
    // Reached only by a value outside the listed bands; having no default in the switch lets the
    // compiler warn when a new band is added.
    return CorSucesso;
}

TCardLimiteMei::TCardLimiteMei(QWidget* pai) : TCard(pai) {
    LbTitulo = CriarRotulo(this, 20, 18, QStringLiteral("Limite do MEI"), 11, CorTexto, true);
    LbValor = CriarRotulo(this, 20, 44, QString(), 9, CorTextoSuave, false);
    LbPercentual = CriarRotulo(this, 20, 64, QString(), 16, CorTexto, true);
    Medidor = new TMedidorLimite(this);
    LbExplicacao = CriarNota(this, 20, 122, 200, 48, QString(), CorTextoSuave);
    BtAbrir = CriarBotao(this, QStringLiteral("Relatório"), QString(), TEstiloBotao::ebFantasma, [this] {
        if (OnAbrir) OnAbrir();
    });
}

void TCardLimiteMei::Exibir(const TAnoMei& a) {
    const TFaixaLimite faixa = a.Faixa();
    LbTitulo->setText(QStringLiteral("Limite do MEI %1").arg(a.Ano));
    // The number of months appears only in the opening year, when the limit is proportional;
    // otherwise the third part is empty.
    LbValor->setText(QStringLiteral("%1 de %2%3")
                         .arg(FormatarMoeda(a.Receitas.Total()), FormatarMoeda(a.Limite),
                              a.AnoDeAbertura ? QStringLiteral(" (%1 meses)").arg(a.Meses) : QString()));
    LbPercentual->setText(FormatarPercentual(a.Percentual()));
    AplicarFonte(LbPercentual, 16, CorDaFaixa(faixa), true);
    Medidor->Percentual = a.Percentual();
    Medidor->Cor = CorDaFaixa(faixa);
    Medidor->update();
    const QString explicacao = ExplicarFaixa(faixa, a.Receitas.Total(), a.Limite, a.AnoDeAbertura);
    // No card, o resumo; a explicação inteira na dica e na página do MEI.
    const bool passou = faixa == TFaixaLimite::flExcedido || faixa == TFaixaLimite::flAlemDaTolerancia;
    // Past the limit, only the first sentence of the explanation fits the card: the cut at ". "
    // drops the full stop, which is put back. Below it, a limit of 1000 with 900 received gives
    // 100 left and a tolerance up to 1200.
    LbExplicacao->setText(passou ? explicacao.section(QStringLiteral(". "), 0, 0) + QStringLiteral(".")
                                 : QStringLiteral("Faltam %1; a tolerância de 20 % vai até %2.")
                                       .arg(FormatarMoeda(std::max(0.0, a.Limite - a.Receitas.Total())),
                                            FormatarMoeda(a.Limite * 1.2)));
    setToolTip(explicacao);
}

void TCardLimiteMei::resizeEvent(QResizeEvent* evento) {
    TCard::resizeEvent(evento);
    const int margem = EscalaDpi(20);
    BtAbrir->move(width() - BtAbrir->width() - EscalaDpi(12), EscalaDpi(10));
    Medidor->setGeometry(margem, EscalaDpi(100), std::max(0, width() - 2 * margem), EscalaDpi(10));
    LbExplicacao->setGeometry(margem, EscalaDpi(120), std::max(0, width() - 2 * margem),
                              std::max(0, height() - EscalaDpi(126)));
}
