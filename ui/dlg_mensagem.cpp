#include "ui/dlg_mensagem.h"

#include "ui/encaixe.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Medidas em unidades de 96 DPI.
constexpr int kLargura = 460;
constexpr int kMargem = 28;      // lados do texto, como os campos dos diálogos
constexpr int kTopoTexto = 20;   // do corpo ao texto
constexpr int kBaseTexto = 24;   // do texto ao rodapé
constexpr int kCorpoMinimo = 64; // uma linha de texto ainda deixa o corpo com este tamanho
constexpr int kCabecalho = 84;   // os mesmos do TDlgBase
constexpr int kRodape = 72;
constexpr int kBotaoMinimo = 96; // "OK" sozinho não vira um botão miúdo

struct TVisual {
    char16_t Glifo;
    TCor Fundo;
    TCor Icone;
};

TVisual VisualDoTipo(TTipoCaixaMensagem tipo) {
    switch (tipo) {
    case TTipoCaixaMensagem::cmAviso:
        return {0xE7BA, CorAlertaSuave, CorAlerta};
    case TTipoCaixaMensagem::cmErro:
        return {0xE783, CorPerigoSuave, CorPerigo};
    case TTipoCaixaMensagem::cmPergunta:
        return {0xE897, CorPrimariaSuave, CorPrimaria};
    case TTipoCaixaMensagem::cmInformacao:
    default:
        return {0xF167, CorInfoSuave, CorInfo};
    }
}

// "\r\n" (as mensagens que vieram do Windows) e "\r" soltos viram uma quebra só.
QString Normalizar(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

} // namespace

// O texto da mensagem, quebrado na largura: nas palavras e, numa palavra maior que a linha (um
// caminho, um endereço), em qualquer ponto. Sempre texto simples, nunca HTML nem "&" de atalho.
class TTextoMensagem : public QWidget {
public:
    TTextoMensagem(QWidget* pai, const QString& texto, int largura) : QWidget(pai), FTexto(texto) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(CriarFonte(10, false));
        QString linhas = texto;
        linhas.replace(QLatin1Char('\n'), QChar::LineSeparator);
        FLayout.setText(linhas);
        FLayout.setFont(font());
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        FLayout.setTextOption(opcao);
        FLayout.beginLayout();
        qreal y = 0;
        for (QTextLine l = FLayout.createLine(); l.isValid(); l = FLayout.createLine()) {
            l.setLineWidth(largura);
            l.setPosition(QPointF(0, y));
            y += l.height();
        }
        FLayout.endLayout();
        resize(largura, int(std::ceil(y)));
    }
    QString Texto() const { return FTexto; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(ParaQColor(CorTexto));
        FLayout.draw(&p, QPointF(0, 0));
    }

private:
    QString FTexto;
    QTextLayout FLayout;
};

QString TDlgMensagem::TituloDoTipo(TTipoCaixaMensagem tipo) {
    switch (tipo) {
    case TTipoCaixaMensagem::cmAviso:
        return QStringLiteral("Atenção");
    case TTipoCaixaMensagem::cmErro:
        return QStringLiteral("Erro");
    case TTipoCaixaMensagem::cmPergunta:
        return QStringLiteral("Confirmação");
    case TTipoCaixaMensagem::cmInformacao:
    default:
        return QStringLiteral("Informação");
    }
}

TDlgMensagem::TDlgMensagem(TTipoCaixaMensagem tipo, const QString& texto, QWidget* pai)
    : TDlgBase(pai), FTipo(tipo) {
    const TVisual v = VisualDoTipo(tipo);
    DefinirCabecalho(TituloDoTipo(tipo), QString(), Glifo(v.Glifo));
    setWindowTitle(QString::fromLatin1(TituloAplicacao));
    FIcone->CorFundo = v.Fundo;
    FIcone->CorIcone = v.Icone;
    // Sem subtítulo, o título fica na altura do meio do ladrilho.
    FSubtitulo->hide();
    FTitulo->move(FTitulo->x(), FIcone->y() + (FIcone->height() - FTitulo->height()) / 2);

    // O rodapé da moldura traz "Salvar" e "Cancelar"; aqui os botões são os da mensagem.
    FBtSalvar->hide();
    FBtCancelar->hide();
    if (tipo == TTipoCaixaMensagem::cmPergunta) {
        // No grupo da direita o primeiro fica na ponta: "Sim", "Não".
        NovoBotao(QStringLiteral("&Não"), true, false);
        NovoBotao(QStringLiteral("&Sim"), false, true);
    } else {
        NovoBotao(QStringLiteral("&OK"), true, true);
    }

    FTexto = new TTextoMensagem(FCorpo, Normalizar(texto), EscalaDpi(kLargura - 2 * kMargem));
    FTexto->move(EscalaDpi(kMargem), EscalaDpi(kTopoTexto));
    const int corpo =
        std::max(EscalaDpi(kCorpoMinimo), FTexto->height() + EscalaDpi(kTopoTexto + kBaseTexto));
    setFixedSize(EscalaDpi(kLargura), EscalaDpi(kCabecalho + kRodape) + corpo);
    Reencaixar(this);
}

QString TDlgMensagem::Texto() const {
    return FTexto->Texto();
}

TBotao* TDlgMensagem::NovoBotao(const QString& texto, bool padrao, bool aceita) {
    TBotao* b = AdicionarBotao(
        texto, QString(), padrao ? TEstiloBotao::ebPrimario : TEstiloBotao::ebSecundario,
        [this, aceita] { aceita ? accept() : reject(); }, false);
    b->resize(std::max(b->width(), EscalaDpi(kBotaoMinimo)), b->height());
    FBotoes.prepend(b); // o grupo da direita é invertido: cada novo fica à esquerda do anterior
    if (padrao) FPadrao = b;
    return b;
}

bool TDlgMensagem::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType() ||
        static_cast<QWidget*>(objeto)->window() != this)
        return TDlgBase::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    // Uma tecla segurada desde a janela de baixo não responde à pergunta sozinha.
    if (k->isAutoRepeat()) return true;
    const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        emit FPadrao->Clicado();
        return true;
    }
    if (mods == Qt::NoModifier || mods == Qt::AltModifier)
        for (TBotao* b : std::as_const(FBotoes))
            if (!b->Atalho().isEmpty() && b->Atalho()[0].key() == k->key()) {
                emit b->Clicado();
                return true;
            }
    // Esc e o resto seguem pela moldura (Esc fecha como "Não").
    return TDlgBase::eventFilter(objeto, evento);
}

namespace {

TTipoCaixaMensagem TipoDaCaixa(TTipoMensagem tipo) {
    switch (tipo) {
    case TTipoMensagem::tmErro:
        return TTipoCaixaMensagem::cmErro;
    case TTipoMensagem::tmAviso:
        return TTipoCaixaMensagem::cmAviso;
    case TTipoMensagem::tmInfo:
    default:
        return TTipoCaixaMensagem::cmInformacao;
    }
}

} // namespace

void MostrarCaixaMensagem(TTipoMensagem tipo, const QString& texto) {
    TDlgMensagem caixa(TipoDaCaixa(tipo), texto, QApplication::activeWindow());
    caixa.exec();
}

bool PerguntarNaCaixa(const QString& texto) {
    TDlgMensagem caixa(TTipoCaixaMensagem::cmPergunta, texto, QApplication::activeWindow());
    return caixa.exec() == QDialog::Accepted;
}
