/*
 * Gathers Pix payments and refunds in one corner card and summarises them. Adicionar puts the new
 * items in FItens and calls Escrever, which separates refunds from payments, picks the wording and
 * colours, and ends in Acomodar, which fits the card to the text. The button runs Abrir, which
 * passes the DocumentoId of the last item to FAoAbrir. Adicionar does not place the card:
 * Reposicionar has to be called after it, because the height may have changed.
 */
#include "screens/avisos/aviso_pagamento.h"

#include "core/formatacao.h"
#include "ui/botao.h"
#include "ui/formulario.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <algorithm>

namespace {

constexpr int kLargura = 380;
constexpr int kAltura = 140;
constexpr int kMargem = 24;       // do canto do conteúdo
constexpr int kAcimaDoOutro = 12; // acima do aviso de atualização
constexpr int kCodigosListados = 4;
// The card height and the button top above and below are meant for this text height; Acomodar adds
// the same extra to all three.
constexpr int kAlturaTexto = 38;
constexpr int kTopoBotao = 88;

} // namespace

TAvisoPagamento::TAvisoPagamento(QWidget* pai) : TCard(pai) {
    resize(EscalaDpi(kLargura), EscalaDpi(kAltura));
    DefinirCorBorda(CorSucesso);
    FIcone = new TIconeCirculo(this);
    FIcone->setGeometry(EscalaDpi(18), EscalaDpi(18), EscalaDpi(40), EscalaDpi(40));
    FIcone->Glifo = Glifo(0xE8C7);
    FIcone->CorIcone = CorSucesso;
    FIcone->CorFundo = CorSucessoSuave;
    FTitulo = CriarRotulo(this, 72, 18, QString(), 10, CorTexto, true);
    FTexto = CriarRotulo(this, 72, 42, QString(), 9, CorTextoSuave, false);
    FTexto->DefinirAutoTamanho(false);
    FTexto->setWordWrap(true);
    FTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTexto->setGeometry(EscalaDpi(72), EscalaDpi(42), EscalaDpi(284), EscalaDpi(kAlturaTexto));
    FBtAbrir =
        CriarBotao(this, QStringLiteral("Abrir"), Glifo(0xE8A5), TEstiloBotao::ebSuave, [this] { Abrir(); });
    FBtAbrir->setGeometry(EscalaDpi(72), EscalaDpi(kTopoBotao), FBtAbrir->width(), EscalaDpi(36));
    FBtAbrir->AjustarLargura();
    FBtFechar = CriarBotao(this, QString(), Glifo(0xE711), TEstiloBotao::ebFantasma, [this] { hide(); });
    FBtFechar->setToolTip(QStringLiteral("Fechar"));
    FBtFechar->resize(EscalaDpi(30), EscalaDpi(30));
    FBtFechar->move(width() - FBtFechar->width() - EscalaDpi(10), EscalaDpi(10));
    // Starts explicitly hidden, so showing the parent does not bring up an empty card and the
    // first Adicionar begins with a clean list.
    hide();
}

void TAvisoPagamento::Adicionar(const QList<TPagamentoRecebido>& pagamentos) {
    // isHidden() is true only when the card itself was hidden. If just the parent is out of sight,
    // the items stay and the new ones join them; testing isVisible() would drop payments the user
    // had not seen yet.
    if (isHidden()) FItens.clear();
    FItens += pagamentos;
    Escrever();
    show();
}

namespace {

// "PED-0001, PED-0002 (R$ 150,00)": os primeiros códigos e a soma.
QString Lista(const QList<TPagamentoRecebido>& itens, double& soma) {
    // Reset here so Escrever can use the same variable for refunds and then for payments. The sum
    // covers all items even though the codes stop at four: five items of 30 give four codes, "..."
    // and 150.
    soma = 0;
    QStringList codigos;
    for (const TPagamentoRecebido& p : itens) {
        soma += p.Valor;
        if (codigos.size() < kCodigosListados) codigos << p.Codigo;
    }
    QString lista = codigos.join(QStringLiteral(", "));
    if (itens.size() > kCodigosListados) lista += QStringLiteral("...");
    return lista;
}

} // namespace

void TAvisoPagamento::Escrever() {
    QList<TPagamentoRecebido> pagos, estornos;
    for (const TPagamentoRecebido& p : std::as_const(FItens))
        (p.Estorno ? estornos : pagos).append(p);
    double soma = 0;
    if (estornos.isEmpty() && pagos.size() == 1) {
        const TPagamentoRecebido& p = pagos.front();
        FTitulo->setText(QStringLiteral("Pagamento recebido"));
        FTexto->setText(QStringLiteral("%1  \u00B7  %2 via Pix. O valor já foi lançado.")
                            .arg(p.Codigo, FormatarMoeda(p.Valor)));
        FBtAbrir->DefinirCaption(QStringLiteral("Abrir ") + p.Codigo);
    } else if (estornos.isEmpty()) {
        // Lista fills soma, so it runs in its own statement. Inside the arg call below,
        // FormatarMoeda(soma) could be evaluated before it.
        const QString lista = Lista(pagos, soma);
        FTitulo->setText(QStringLiteral("%1 pagamentos recebidos").arg(pagos.size()));
        FTexto->setText(
            QStringLiteral("%1 via Pix (%2). Os valores já foram lançados.").arg(FormatarMoeda(soma), lista));
        FBtAbrir->DefinirCaption(QStringLiteral("Abrir o último"));
    } else if (pagos.isEmpty() && estornos.size() == 1) {
        // O valor recebido do pedido não é mexido sozinho: o dono confere e ajusta.
        const TPagamentoRecebido& e = estornos.front();
        FTitulo->setText(QStringLiteral("Pix estornado"));
        FTexto->setText(QStringLiteral("Pix estornado: %1, %2. O valor recebido não mudou: confira o pedido.")
                            .arg(e.Codigo, FormatarMoeda(e.Valor)));
        FBtAbrir->DefinirCaption(QStringLiteral("Abrir ") + e.Codigo);
    } else {
        // Reached with two or more refunds alone, or with refunds and payments mixed. Refunds come
        // first in the text, and their sum is formatted before the second call to Lista overwrites
        // soma.
        const QString listaEstornos = Lista(estornos, soma);
        QString texto = QStringLiteral("Pix estornados: %1 (%2).").arg(listaEstornos, FormatarMoeda(soma));
        if (!pagos.isEmpty()) {
            const QString listaPagos = Lista(pagos, soma);
            texto += QStringLiteral(" Recebidos: %1 (%2).").arg(listaPagos, FormatarMoeda(soma));
        }
        const auto contar = [](qsizetype n, const QString& um, const QString& varios) -> QString {
            return QString::number(n) + QLatin1Char(' ') + (n == 1 ? um : varios);
        };
        // Two payments and one refund give "2 recebidos, 1 estornado"; refunds alone give a title
        // such as "3 Pix estornados".
        FTitulo->setText(
            pagos.isEmpty()
                ? QStringLiteral("%1 Pix estornados").arg(estornos.size())
                : contar(pagos.size(), QStringLiteral("recebido"), QStringLiteral("recebidos")) +
                      QStringLiteral(", ") +
                      contar(estornos.size(), QStringLiteral("estornado"), QStringLiteral("estornados")));
        FTexto->setText(texto);
        FBtAbrir->DefinirCaption(QStringLiteral("Abrir o último"));
    }
    // Um estorno no meio pinta o cartão de alerta: é dinheiro que saiu.
    const bool alerta = !estornos.isEmpty();
    // Colours and icon are set in both cases because the card is reused: after a refund, a later
    // list with payments only must return to the success look.
    DefinirCorBorda(alerta ? CorAlerta : CorSucesso);
    FIcone->Glifo = Glifo(alerta ? 0xE946 : 0xE8C7);
    FIcone->CorIcone = alerta ? CorAlerta : CorSucesso;
    FIcone->CorFundo = alerta ? CorDestaqueSuave : CorSucessoSuave;
    FIcone->update();
    FBtAbrir->AjustarLargura();
    Acomodar();
}

// O texto tem duas linhas; a lista de vários códigos pode pedir mais: o cartão cresce para baixo e o
// botão desce junto, em vez de cortar o fim do texto.
void TAvisoPagamento::Acomodar() {
    // At scale 1, a text that needs 57 gives extra = 57 - 38 = 19: label 57, button at 107, card
    // 159. A short text gives extra 0 and brings the card back to 140. Starting from the
    // constants, not the current geometry, keeps repeated calls from adding up.
    const int minimo = EscalaDpi(kAlturaTexto);
    const int precisa = FTexto->fontMetrics()
                            .boundingRect(QRect(0, 0, FTexto->width(), 0), Qt::TextWordWrap, FTexto->text())
                            .height();
    const int extra = std::max(precisa, minimo) - minimo;
    FTexto->resize(FTexto->width(), minimo + extra);
    FBtAbrir->move(FBtAbrir->x(), EscalaDpi(kTopoBotao) + extra);
    resize(width(), EscalaDpi(kAltura) + extra);
}

void TAvisoPagamento::Abrir() {
    if (FItens.isEmpty()) return;
    // Hidden before the callback, so payments added from then on start a new list. FItens is not
    // cleared by hiding, so back() is still valid below.
    hide();
    if (FAoAbrir) FAoAbrir(FItens.back().DocumentoId);
}

void TAvisoPagamento::Reposicionar(const QWidget* outro) {
    const QWidget* pai = parentWidget();
    if (!pai) return;
    int base = pai->height() - EscalaDpi(kMargem);
    // base is the bottom edge, so a taller card grows upwards. With the other card at y = 520 and
    // scale 1, base is 508 and a card of 140 starts at 368. The other card must share the same
    // parent, since y() is relative to it, and must already be in its final place.
    if (outro && outro->isVisible()) base = outro->y() - EscalaDpi(kAcimaDoOutro);
    move(pai->width() - width() - EscalaDpi(kMargem), base - height());
    raise();
}

void TAvisoPagamento::resizeEvent(QResizeEvent* evento) {
    TCard::resizeEvent(evento);
    if (FBtFechar) FBtFechar->move(width() - FBtFechar->width() - EscalaDpi(10), EscalaDpi(10));
}
