#include "ui/tema.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdlib>

QColor ParaQColor(TCor cor) {
    if (EhNenhuma(cor)) return QColor(Qt::transparent);
    return QColor::fromRgb((cor >> 16) & 0xFF, (cor >> 8) & 0xFF, cor & 0xFF);
}

TCor DeQColor(const QColor& cor) {
    return (TCor(cor.red()) << 16) | (TCor(cor.green()) << 8) | TCor(cor.blue());
}

std::uint32_t CorArgb(TCor cor, int alfa) {
    return (std::uint32_t(alfa & 0xFF) << 24) | (cor & 0xFFFFFFu);
}

TCor MisturarCor(TCor a, TCor b, double t) {
    if (EhNenhuma(a) || EhNenhuma(b)) return a;
    auto canal = [&](int deslocamento) {
        const double ca = (a >> deslocamento) & 0xFF;
        const double cb = (b >> deslocamento) & 0xFF;
        // nearbyint no modo padrão arredonda o meio para o par
        const long v = std::lround(std::nearbyint(ca * (1.0 - t) + cb * t));
        return TCor(v & 0xFF) << deslocamento;
    };
    return canal(16) | canal(8) | canal(0);
}

int DpiTela() {
    // Com a escala de alta densidade do Qt o DPI lógico fica perto de 96 e a razão de pixels
    // do dispositivo faz o resto; aqui só entra o que a tela principal declara a mais.
    const QScreen* tela = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
    if (!tela) return 96;
    const int dpi = int(std::lround(tela->logicalDotsPerInch()));
    return dpi > 0 ? dpi : 96;
}

int EscalaDpi(int n, int dpi) {
    // Produto em 64 bits; divisão inteira com o resto decidindo o meio para longe do zero.
    const std::int64_t p = std::int64_t(n) * dpi;
    std::int64_t q = p / 96;
    const std::int64_t r = p % 96;
    if (2 * std::llabs(r) >= 96) q += p < 0 ? -1 : 1;
    return int(q);
}

int EscalaDpi(int n) {
    return EscalaDpi(n, DpiTela());
}

QString FonteTexto() {
    return QStringLiteral("Inter");
}

QString FonteIcones() {
    // Escolhida uma vez e guardada até o fim do programa.
    static const QString nome = QStringLiteral("Material Icons");
    return nome;
}

void AplicarFonte(QFont& fonte, double pontos, bool negrito) {
    fonte.setFamilies({FonteTexto()});
    fonte.setPointSizeF(pontos);
    fonte.setWeight(negrito ? QFont::Bold : QFont::Normal);
    fonte.setItalic(false);
}

QFont CriarFonte(double pontos, bool negrito) {
    QFont f;
    AplicarFonte(f, pontos, negrito);
    return f;
}

void AplicarFonte(QPainter& canvas, double pontos, TCor cor, bool negrito) {
    QFont f = canvas.font();
    AplicarFonte(f, pontos, negrito);
    canvas.setFont(f);
    canvas.setPen(ParaQColor(cor));
}

void AplicarFonte(QWidget* controle, double pontos, TCor cor, bool negrito) {
    if (!controle) return;
    QFont f = controle->font();
    AplicarFonte(f, pontos, negrito);
    controle->setFont(f);
    QPalette p = controle->palette();
    p.setColor(QPalette::WindowText, ParaQColor(cor));
    p.setColor(QPalette::Text, ParaQColor(cor));
    p.setColor(QPalette::ButtonText, ParaQColor(cor));
    controle->setPalette(p);
}

int LarguraTexto(const QFont& fonte, const QString& texto) {
    // QFontMetrics mede sem janela nem bitmap, na resolução lógica da tela.
    return QFontMetrics(fonte).horizontalAdvance(texto);
}

void AplicarCoresDesligado(QPalette& paleta) {
    const QColor texto = ParaQColor(CorTextoDesabilitado);
    for (QPalette::ColorRole papel :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::PlaceholderText})
        paleta.setColor(QPalette::Disabled, papel, texto);
    paleta.setColor(QPalette::Disabled, QPalette::Base, ParaQColor(CorFundoDesabilitado));
}

TCoresStatus CoresStatus(const QString& status) {
    struct TGrupo {
        std::initializer_list<const char16_t*> Palavras;
        TCoresStatus Cores;
    };
    // Testados em ordem; o primeiro que casar vence. Só palavra inteira, sem casar pedaços.
    static const TGrupo grupos[] = {
        {{u"enviado", u"em produção", u"em producao"}, {CorInfoSuave, CorInfo}},
        {{u"aprovado", u"entregue", u"pago", u"ativo", u"em dia"}, {CorSucessoSuave, CorSucesso}},
        {{u"pronto"}, {0xF0FDFA, 0x0D8D88}},
        {{u"recusado", u"cancelado", u"atrasado", u"vencida"}, {CorPerigoSuave, CorPerigo}},
        {{u"expirado", u"aguardando", u"parcial", u"vence hoje", u"vencendo"}, {CorAlertaSuave, CorAlerta}},
        {{u"convertido", u"pós-processamento"}, {0xF4F3FF, 0x6B41D9}},
    };
    const QString s = status.toLower();
    for (const TGrupo& g : grupos)
        for (const char16_t* p : g.Palavras)
            if (s == QStringView(p)) return g.Cores;
    return {0xF2F4F7, 0x4F5B68};
}
