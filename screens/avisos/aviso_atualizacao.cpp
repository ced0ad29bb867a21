/*
 * Shows a corner card that offers a new version, downloads it and starts its installer after a
 * confirmation. DefinirEstado turns a TEstadoAviso into title, text, icon, buttons and visibility,
 * and the rest of the class moves between states through it. A click goes to AoPrincipal, which
 * starts a download or installs, depending on FEstado. The download reports back through
 * ReceberProgresso, which updates text and bar, and ConcluirDownload, which picks the next state.
 * FProgresso is the link to the bar, which asks the card for its filled width each time it paints.
 */
#include "screens/avisos/aviso_atualizacao.h"

#include "core/formatacao.h"
#include "platform/sistema.h"
#include "ui/botao.h"
#include "ui/desenho.h"
#include "ui/formulario.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "ui/tema.h"
#include "update/atualizacao.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

// Sizes in unscaled units: they go through EscalaDpi where they are used, so never mix them
// directly with width() or height().
constexpr int kLargura = 380;
constexpr int kAltura = 156;
constexpr int kMargem = 24;
const QString kPaginaDownload = QStringLiteral("https://filavanto.com.br/download");

// Ícone e botão principal de cada estado, na ordem de TEstadoAviso; sem ícone, ficam os de antes.
struct TAparenciaEstado {
    char16_t Icone;
    TCor Fundo;
    TCor Cor;
    const char16_t* Botao;
    char16_t GlifoBotao;
    TEstiloBotao Estilo;
};
// Indexed by the numeric value of TEstadoAviso, so a new state needs its row at the same position;
// otherwise DefinirEstado reads the wrong row or runs past the end.
const TAparenciaEstado kAparencia[] = {
    {0xE896, CorPrimariaSuave, CorPrimaria, u"Atualizar agora", 0xE896, TEstiloBotao::ebPrimario},
    {0, CorNenhuma, CorNenhuma, u"", 0, TEstiloBotao::ebPrimario},
    {0xE73E, CorSucessoSuave, CorSucesso, u"Instalar agora", 0xE73E, TEstiloBotao::ebSucesso},
    {0xE946, CorPerigoSuave, CorPerigo, u"Tentar de novo", 0xE72C, TEstiloBotao::ebSecundario},
};

// A barra de progresso: trilho claro inteiro e o preenchimento por cima, quando ele é pelo menos
// tão largo quanto a barra é alta (uma lasca mais estreita não se desenha).
class TBarraProgresso : public QWidget {
public:
    explicit TBarraProgresso(TAvisoAtualizacao* aviso) : QWidget(aviso), FAviso(aviso) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The rounded track does not cover the corners of the rectangle, so the whole area gets
        // its background first.
        p.fillRect(rect(), ParaQColor(CorBranco));
        const int raio = height() / 2;
        DesenharRetArredondado(p, rect(), raio, CorPrimariaSuave, CorPrimariaSuave);
        if (const int w = FAviso->LarguraPreenchida(); w > 0)
            DesenharRetArredondado(p, QRect(0, 0, w, height()), raio, CorPrimaria, CorPrimaria);
    }

private:
    // Not owned. The card is also the Qt parent of the bar and deletes it, so the pointer stays
    // valid as long as the bar exists.
    TAvisoAtualizacao* FAviso;
};

} // namespace

QString FormatarMB(qint64 bytes) {
    // The conversion to double comes before the divisions to keep the fraction: 1572864 bytes give
    // 1.5, where integer division would give 1.
    return FormatarMascara(static_cast<double>(bytes) / 1024 / 1024, 1, 1, false) + QStringLiteral(" MB");
}

TAvisoAtualizacao* TAvisoAtualizacao::Mostrar(QWidget* pai, const TInfoVersao& info) {
    auto* aviso = new TAvisoAtualizacao(pai, info);
    aviso->show();
    aviso->Reposicionar();
    return aviso;
}

TAvisoAtualizacao::TAvisoAtualizacao(QWidget* pai, const TInfoVersao& info) : TCard(pai), FInfo(info) {
    resize(EscalaDpi(kLargura), EscalaDpi(kAltura));
    DefinirCorBorda(CorPrimariaClara);
    FIcone = new TIconeCirculo(this);
    FIcone->setGeometry(EscalaDpi(18), EscalaDpi(18), EscalaDpi(40), EscalaDpi(40));
    FTitulo = CriarRotulo(this, 72, 18, QString(), 10, CorTexto, true);
    FTexto = CriarRotulo(this, 72, 42, QString(), 9, CorTextoSuave, false);
    // The text area keeps the fixed size set below, 284 x 52 before scaling. TextoNovidades
    // measures its lines against that width and height.
    FTexto->DefinirAutoTamanho(false);
    FTexto->setWordWrap(true);
    FTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTexto->setGeometry(EscalaDpi(72), EscalaDpi(42), EscalaDpi(284), EscalaDpi(52));
    FBarra = new TBarraProgresso(this);
    // The bar overlaps the area of the main button on purpose; DefinirEstado shows one or the
    // other, not both.
    FBarra->setGeometry(EscalaDpi(72), EscalaDpi(104), EscalaDpi(284), EscalaDpi(8));
    FBtPrincipal = CriarBotao(this, QStringLiteral("Atualizar agora"), Glifo(0xE896),
                              TEstiloBotao::ebPrimario, [this] { AoPrincipal(); });
    FBtPrincipal->setGeometry(EscalaDpi(72), EscalaDpi(102), FBtPrincipal->width(), EscalaDpi(36));
    FBtSecundario =
        CriarBotao(this, QStringLiteral("Depois"), QString(), TEstiloBotao::ebFantasma, [this] { hide(); });
    // The x of 0 is provisional: DefinirEstado moves this button next to the main one once its
    // width is known.
    FBtSecundario->setGeometry(0, EscalaDpi(102), FBtSecundario->width(), EscalaDpi(36));
    FBtSecundario->AjustarLargura();
    FBtFechar = CriarBotao(this, QString(), Glifo(0xE711), TEstiloBotao::ebFantasma, [this] { hide(); });
    FBtFechar->setToolTip(QStringLiteral("Fechar"));
    FBtFechar->setGeometry(width() - EscalaDpi(40), EscalaDpi(10), EscalaDpi(30), EscalaDpi(30));
    // Has to come after the widgets are created, because it writes to the icon, labels, bar and
    // buttons without checking for null.
    DefinirEstado(TEstadoAviso::eaDisponivel);
}

// The parameter texto is used only by eaErro; the other states build their own text from FInfo.
void TAvisoAtualizacao::DefinirEstado(TEstadoAviso estado, const QString& texto) {
    FEstado = estado;
    const TAparenciaEstado& a = kAparencia[static_cast<size_t>(estado)];
    if (a.Icone) { // baixando: o ícone fica, o botão principal some
        FIcone->Glifo = Glifo(a.Icone);
        FIcone->CorFundo = a.Fundo;
        FIcone->CorIcone = a.Cor;
        FBtPrincipal->DefinirCaption(QString::fromUtf16(a.Botao));
        FBtPrincipal->DefinirIcone(Glifo(a.GlifoBotao));
        FBtPrincipal->DefinirEstilo(a.Estilo);
    }
    const QString& versao = FInfo.Versao;
    switch (estado) {
    case TEstadoAviso::eaDisponivel:
        FTitulo->setText(QStringLiteral("Nova versão %1 disponível").arg(versao));
        FTexto->setText(TextoNovidades());
        break;
    case TEstadoAviso::eaBaixando:
        FTitulo->setText(QStringLiteral("Baixando a versão %1...").arg(versao));
        FTexto->setText(QStringLiteral("Você pode continuar usando o sistema normalmente."));
        break;
    case TEstadoAviso::eaPronto:
        FTitulo->setText(QStringLiteral("Atualização pronta para instalar"));
        FTexto->setText(
            QStringLiteral("O Filavanto vai fechar, instalar a versão %1 e abrir sozinho em seguida. "
                           "Leva poucos segundos.")
                .arg(versao));
        break;
    case TEstadoAviso::eaErro:
        FTitulo->setText(QStringLiteral("Não foi possível baixar a atualização"));
        FTexto->setText(texto);
        break;
    }
    const bool baixando = estado == TEstadoAviso::eaBaixando;
    FBarra->setVisible(baixando);
    FBtPrincipal->setVisible(!baixando);
    FBtSecundario->setVisible(estado == TEstadoAviso::eaDisponivel || estado == TEstadoAviso::eaErro);
    FBtFechar->setVisible(!baixando);
    FBtPrincipal->AjustarLargura();
    // Placed after AjustarLargura, since the caption may have changed the width. QRect::right() is
    // left + width - 1, hence the + 1: a button at 72 with width 150 has right() 221, so this one
    // starts at 222 + 8 = 230 at scale 1.
    FBtSecundario->move(FBtPrincipal->geometry().right() + 1 + EscalaDpi(8), FBtPrincipal->y());
    FIcone->update();
    update();
}

// A primeira novidade sempre; as seguintes enquanto elas e a linha "e mais" couberem no texto.
QString TAvisoAtualizacao::TextoNovidades() const {
    const QStringList& notas = FInfo.Novidades;
    const QFontMetrics fm(FTexto->font());
    const auto altura = [&fm, this](const QString& t) {
        // The height of 0 is not a limit: with word wrap, boundingRect returns the full height the
        // text needs at the label's width.
        return fm.boundingRect(QRect(0, 0, FTexto->width(), 0), Qt::TextWordWrap, t).height();
    };
    QString aceito;
    for (qsizetype i = 0; i < notas.size(); ++i) {
        const QString candidato = aceito + (aceito.isEmpty() ? QString() : QStringLiteral("\n")) +
                                  QStringLiteral("• ") + notas.at(i);
        // Each candidate is measured together with the tail it would need if it were the last one
        // accepted. With five notes and i = 2, the candidate holds three and the tail says 2 more;
        // the last note needs no tail.
        const QString cauda =
            i + 1 < notas.size() ? QStringLiteral("\n• e mais %1").arg(notas.size() - 1 - i) : QString();
        if (!aceito.isEmpty() && altura(candidato + cauda) > FTexto->height()) {
            // Note i did not fit, so it counts among the remaining ones: with five notes and i =
            // 2, two are shown and the line says 3 more.
            aceito += QStringLiteral("\n• e mais %1").arg(notas.size() - i);
            break;
        }
        aceito = candidato;
    }
    // Without release notes, the text tells the user which version is running now.
    if (aceito.isEmpty()) aceito = QStringLiteral("Você está usando a versão %1.").arg(VersaoAtual());
    return aceito;
}

void TAvisoAtualizacao::Reposicionar() {
    const QWidget* pai = parentWidget();
    if (!pai) return;
    // With a parent of 1000 x 700 at scale 1, the card goes to x = 1000 - 380 - 24 = 596 and y =
    // 700 - 156 - 24 = 520. The position is computed once, so call this again after the parent
    // changes size.
    move(pai->width() - width() - EscalaDpi(kMargem), pai->height() - height() - EscalaDpi(kMargem));
    raise();
}

int TAvisoAtualizacao::LarguraPreenchida() const {
    // The clamp keeps the fill inside the track when more bytes arrive than the announced total.
    // At scale 1 the bar is 284 x 8: progress 0.5 paints 142, while 0.02 rounds to 6, less than
    // the height, and gives 0.
    const int w = static_cast<int>(std::lround(FBarra->width() * std::clamp(FProgresso, 0.0, 1.0)));
    return w >= FBarra->height() ? w : 0;
}

void TAvisoAtualizacao::IniciarDownload() {
    // Reset before the bar becomes visible, so a retry does not start with the fraction of the
    // failed attempt.
    FProgresso = 0;
    DefinirEstado(TEstadoAviso::eaBaixando);
    FBarra->update();
    // O cartão vive enquanto a janela; se ela já fechou quando a resposta chega, nada acontece.
    QPointer<TAvisoAtualizacao> eu(this);
    // Both callbacks change widgets, so they must be delivered on the interface thread.
    BaixarAtualizacao(
        FInfo,
        [eu](qint64 recebidos, qint64 total) {
            if (eu) eu->ReceberProgresso(recebidos, total);
        },
        [eu](bool ok, const QString& destino, const QString& erro) {
            if (eu) eu->ConcluirDownload(ok, destino, erro);
        });
}

void TAvisoAtualizacao::ReceberProgresso(qint64 recebidos, qint64 total) {
    // When the download does not report a total, the size from the version info takes its place.
    // If that is not positive either, only the received amount is shown and FProgresso keeps its
    // value.
    if (total <= 0) total = FInfo.Tamanho;
    QString progresso;
    if (total > 0) {
        FProgresso = static_cast<double>(recebidos) / static_cast<double>(total);
        // arredondamento ao par, como o resto do programa arredonda percentuais
        const auto pct = static_cast<long long>(std::nearbyint(FProgresso * 100));
        // With the default rounding mode, 1 of 8 parts is 12.5 and shows 12, while 3 of 8 is 37.5
        // and shows 38.
        progresso =
            QStringLiteral("%1%  \u00B7  %2 de %3").arg(pct).arg(FormatarMB(recebidos), FormatarMB(total));
    } else {
        progresso = FormatarMB(recebidos) + QStringLiteral(" baixados");
    }
    FTexto->setText(QStringLiteral("Você pode continuar usando o sistema normalmente.\n") + progresso);
    FBarra->update();
}

void TAvisoAtualizacao::ConcluirDownload(bool ok, const QString& destino, const QString& erro) {
    if (ok) {
        // Stored before the ready state is shown, because from then on the main button leads to
        // Instalar, which uses this path.
        FArquivo = destino;
        DefinirEstado(TEstadoAviso::eaPronto);
    } else {
        DefinirEstado(TEstadoAviso::eaErro,
                      QStringLiteral("Verifique sua internet e tente de novo.\n") + erro);
    }
    show();
    Reposicionar();
}

// The available and error states both start a download from the beginning. A click while one is
// running is ignored, so the button cannot start a second one.
void TAvisoAtualizacao::AoPrincipal() {
    if (FEstado == TEstadoAviso::eaPronto)
        Instalar();
    else if (FEstado != TEstadoAviso::eaBaixando)
        IniciarDownload();
}

void TAvisoAtualizacao::Instalar() {
    if (!Perguntar(
            QStringLiteral("O Filavanto vai fechar agora para instalar a versão %1 e abrirá novamente "
                           "quando terminar.\r\n\r\nSeus dados (clientes, pedidos e configurações) são "
                           "mantidos.\r\n\r\nDeseja instalar agora?")
                .arg(FInfo.Versao)))
        return;
    // The window closes only if the installer started. On refusal or failure the state stays
    // eaPronto, so the user can press the button again without a new download.
    if (IniciarInstalador(FArquivo, FInfo)) {
        // window() returns the card itself when it has no parent window; the comparison avoids
        // closing the card in that case.
        if (QWidget* janela = window(); janela && janela != this) janela->close();
        return;
    }
    MostrarErro(QStringLiteral("Não foi possível iniciar o instalador.\r\nBaixe a nova versão em ") +
                kPaginaDownload);
}

void TAvisoAtualizacao::resizeEvent(QResizeEvent* evento) {
    TCard::resizeEvent(evento);
    // FBtFechar starts as null, so a resize that arrives before the constructor creates it is
    // skipped.
    if (FBtFechar) FBtFechar->move(width() - FBtFechar->width() - EscalaDpi(10), EscalaDpi(10));
}
