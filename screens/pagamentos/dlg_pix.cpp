/*
 * Shows a Pix charge as a QR Code and as text to copy, and follows it until it is paid. Each
 * change of value ends in Gerar, which obtains the code, rebuilds the matrix and decides whether
 * the timer watches the charge or the user confirms by hand. Both ways to payment,
 * RegistrarRecebido and the answer to TimerConferirTimer, set FPago and refresh the status strip.
 * DlgPixAberto names the dialog on screen, and late answers are dropped when it is no longer this
 * one.
 */
#include "screens/pagamentos/dlg_pix.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "ui/botao.h"
#include "ui/card.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

// Set in showEvent and cleared in hideEvent and in the destructor, but only by the dialog it
// points to, so one that closes late does not erase another.
QPointer<TDlgPix> DlgPixAberto;

namespace {

const QString kSemPix = QStringLiteral(
    "Cadastre e ative sua chave Pix (ou conecte o Mercado Pago) em Configurações › Recebimentos para gerar "
    "o QR Code de cobrança.");
const QString kValorInformado = QStringLiteral("Valor informado");
const QString kSaldoAPagar = QStringLiteral("Saldo a pagar");

// Quadro branco onde a matriz é desenhada, módulo a módulo, em pixels inteiros do dispositivo.
class TQuadroQR : public QWidget {
public:
    // The matrix is held by reference, not copied: Gerar replaces the contents of the dialog's
    // FMatriz and just asks for a repaint. The referenced matrix must therefore outlive any
    // painting.
    TQuadroQR(QWidget* pai, const TQRMatriz& matriz) : QWidget(pai), FMatriz(matriz) {
        // Qt skips clearing the background, which is right only because paintEvent starts by
        // filling the whole area with white.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int n = static_cast<int>(FMatriz.size());
        if (n == 0) return;
        // Em pixels do dispositivo: a 1,5× um módulo de 1,5 px ficaria borrado e desigual.
        const qreal dpr = devicePixelRatioF();
        // Undoes Qt's scaling, so one unit is one device pixel; the size is multiplied by the same
        // factor below, and 280 at 1.5 becomes 420.
        p.scale(1 / dpr, 1 / dpr);
        const TGeometriaQR g = GeometriaQR(n, qFloor(width() * dpr + 0.5), qFloor(height() * dpr + 0.5));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (FMatriz[i][j])
                    p.fillRect(g.X0 + g.Modulo * j, g.Y0 + g.Modulo * i, g.Modulo, g.Modulo, Qt::black);
    }

private:
    const TQRMatriz& FMatriz;
};

TRotulo* RotuloFixo(QWidget* pai, int x, int y, int largura, int altura, double pontos, TCor cor) {
    TRotulo* r = CriarRotulo(pai, x, y, QString(), pontos, cor, false);
    r->DefinirAutoTamanho(false);
    r->resize(EscalaDpi(largura), EscalaDpi(altura));
    return r;
}

} // namespace

TGeometriaQR GeometriaQR(int n, int largura, int altura) {
    TGeometriaQR g;
    if (n <= 0) return g;
    // The 4 extra modules leave a margin of at least two on each side, and the integer division
    // keeps the modules whole. For n = 25 in 280 x 280, the module is 280 / 29 = 9, the code takes
    // 225, and both offsets are 55 / 2 = 27.
    g.Modulo = std::min(largura, altura) / (n + 4);
    g.X0 = (largura - n * g.Modulo) / 2;
    g.Y0 = (altura - n * g.Modulo) / 2;
    return g;
}

TDlgPix::TDlgPix(const TDocumento& doc, const TRecebimento& rec, double valor, int gerarMs, int conferirMs,
                 QWidget* pai)
    : TDlgBase(pai), FDoc(doc), FRec(rec) {
    QString descricao;
    // The suggested value also fills the description, which is used at the end when the caller
    // fixes no value.
    FValorSugerido = ValorSugeridoPix(FDoc, FRec, descricao);

    DefinirTamanho(760, 560);
    const QString resto = QStringLiteral("mostre o QR Code ou envie o código copia e cola");
    DefinirCabecalho(QStringLiteral("Cobrar com Pix"),
                     FDoc.Numero < 1 ? QStringLiteral("Mostre o QR Code ou envie o código copia e cola")
                                     : CodigoDocumento(FDoc) + QStringLiteral("  \u00B7  ") + resto,
                     Glifo(0xED14));
    FBtSalvar->DefinirCaption(QStringLiteral("Copiar código"));
    FBtSalvar->DefinirIcone(Glifo(0xE8C8));
    FBtSalvar->AjustarLargura();
    FBtCancelar->DefinirCaption(QStringLiteral("Fechar"));
    FBtCancelar->AjustarLargura();
    // A payment can be entered only for a document that already has an id. Otherwise BtRecebi
    // stays null, which is why Gerar tests it before use.
    if (FDoc.Id > 0) {
        BtRecebi = AdicionarBotao(
            QStringLiteral("Recebi este Pix"), Glifo(0xE8C7), TEstiloBotao::ebSuave,
            [this] { RegistrarRecebido(); }, true);
        BtRecebi->setToolTip(QStringLiteral("Lança o valor cobrado no pedido como um Pix de hoje"));
        BtRecebi->hide();
    }

    TCard* moldura = CriarCard(FCorpo, 28, 14, 300, 300);
    FQR = new TQuadroQR(moldura, FMatriz);
    FQR->setGeometry(EscalaDpi(10), EscalaDpi(10), EscalaDpi(280), EscalaDpi(280));

    EdValor =
        CriarEdit(FCorpo, 352, 14, 180, QStringLiteral("Valor a cobrar"), true, {}, QStringLiteral("R$"));
    EdValor->DefinirCasas(2);
    LbDescricao = RotuloFixo(FCorpo, 352, 86, 185, 36, 9, CorTextoSuave);
    LbDescricao->setWordWrap(true);
    LbDescricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const double saldo = Saldo();
    if (saldo > 0) {
        // The balance is worked out again on each click, because RegistrarRecebido changes the
        // paid value in FDoc.
        BtSaldo = CriarBotao(FCorpo, QStringLiteral("Saldo ") + FormatarMoeda(saldo), {},
                             TEstiloBotao::ebSuave, [this] { DefinirValor(Saldo(), kSaldoAPagar); });
        BtSaldo->setGeometry(EscalaDpi(548), EscalaDpi(38), BtSaldo->width(), EscalaDpi(38));
        // The second button appears only when the suggestion differs from the balance by more than
        // half a cent: for a balance of 100, a suggestion of 50 shows it and one of 100 does not.
        if (qAbs(FValorSugerido - saldo) > 0.005) {
            BtEntrada = CriarBotao(FCorpo, QStringLiteral("Entrada ") + FormatarMoeda(FValorSugerido), {},
                                   TEstiloBotao::ebSuave, [this] {
                                       QString d;
                                       const double v = ValorSugeridoPix(FDoc, FRec, d);
                                       DefinirValor(v, d);
                                   });
            BtEntrada->setGeometry(EscalaDpi(548), EscalaDpi(84), BtEntrada->width(), EscalaDpi(38));
        }
    }

    MmCodigo = CriarMemo(FCorpo, 352, 130, 380, 112, QStringLiteral("Pix copia e cola"));
    MmCodigo->setReadOnly(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(9);
    MmCodigo->setFont(mono);
    LbChave = RotuloFixo(FCorpo, 352, 270, 380, 18, 9, CorTextoSuave);
    LbAviso = CriarRotulo(FCorpo, 352, 290,
                          QStringLiteral("Confira o valor e o recebedor no app do banco antes de confirmar."),
                          9, CorTextoFraco, false);

    PnStatus = CriarCard(FCorpo, 28, 330, 704, 52);
    // No modo de teste do Mercado Pago, a faixa leva "TESTE" à direita: nenhum dinheiro de verdade.
    const bool teste = MercadoPagoAtivo(FRec) && FRec.MpTeste;
    // In test mode the text ends at 16 + 600 = 616, before the mark that starts at 624.
    LbStatus = RotuloFixo(PnStatus, 16, 0, teste ? 600 : 672, 52, 9, CorTexto);
    LbStatus->setWordWrap(true);
    LbStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LbTeste = CriarRotulo(PnStatus, 624, 0, QStringLiteral("TESTE"), 10, CorPerigo, true);
    LbTeste->DefinirAutoTamanho(false);
    LbTeste->resize(EscalaDpi(64), EscalaDpi(52));
    LbTeste->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbTeste->setToolTip(
        QStringLiteral("Modo de teste do Mercado Pago: as cobranças usam as credenciais de teste."));
    LbTeste->setVisible(teste);

    // Two timers with different roles: this one fires once, after typing stops, and the other
    // repeats to check a charge already issued.
    FTimerGerar = new QTimer(this);
    FTimerGerar->setSingleShot(true);
    FTimerGerar->setInterval(gerarMs);
    connect(FTimerGerar, &QTimer::timeout, this, &TDlgPix::Gerar);
    FConferirMs = conferirMs;
    FTimerConferir = new QTimer(this);
    FTimerConferir->setInterval(conferirMs);
    connect(FTimerConferir, &QTimer::timeout, this, &TDlgPix::TimerConferirTimer);
    connect(EdValor, &QLineEdit::textChanged, this, &TDlgPix::AoMudarValor);

    // O valor de partida gera uma vez só, logo abaixo, e não pelo tratador de mudança.
    if (valor >= 0)
        DefinirValor(valor, kValorInformado);
    else
        DefinirValor(FValorSugerido, descricao);
}

TDlgPix::~TDlgPix() {
    if (DlgPixAberto == this) DlgPixAberto = nullptr;
}

bool TDlgPix::Executar(const TDocumento& doc, double valor) {
    const TRecebimento rec = CarregarRecebimento(*Banco);
    // Checked before the dialog is built, so it opens only when there is some way to produce a
    // code.
    if (!PixDisponivel(rec)) {
        // Mercado Pago ligado, mas o token guardado não abre aqui: o aviso diz isso, não "cadastre".
        MostrarAviso(rec.PixAtivo && rec.MpAtivo && rec.MpTokenIlegivel ? MensagemTokenIlegivel() : kSemPix);
        return false;
    }
    TDlgPix d(doc, rec, valor);
    d.exec();
    // The answer comes from FPago and not from how the dialog closed, so a payment confirmed
    // before the user pressed the close button still counts.
    return d.FPago;
}

void TDlgPix::showEvent(QShowEvent* e) {
    DlgPixAberto = this;
    TDlgBase::showEvent(e);
}

void TDlgPix::hideEvent(QHideEvent* e) {
    if (DlgPixAberto == this) DlgPixAberto = nullptr;
    TDlgBase::hideEvent(e);
}

double TDlgPix::Saldo() const {
    // A document paid beyond its total has a balance of zero, not a negative one.
    return ArredondarCentavos(std::max(0.0, TotalDocumento(FDoc) - FDoc.ValorPago));
}

void TDlgPix::DefinirValor(double valor, const QString& descricao) {
    // Muda o texto sem o tratador e gera na hora: um valor escolhido não espera a digitação parar.
    {
        // The earlier state is restored instead of simply set to false, so a call made while the
        // flag is already on does not turn it off too soon.
        const bool antes = FCarregando;
        FCarregando = true;
        EdValor->DefinirValor(valor);
        FCarregando = antes;
    }
    LbDescricao->setText(descricao);
    Gerar();
}

void TDlgPix::AoMudarValor() {
    // Changes made by DefinirValor stop here, since it calls Gerar itself; without this test the
    // same value would be generated twice.
    if (FCarregando) return;
    // Only typing in the field relabels the value; a change made from elsewhere leaves the
    // description alone.
    if (EdValor->hasFocus()) LbDescricao->setText(kValorInformado);
    if (MercadoPagoAtivo(FRec) && FDoc.Id > 0) {
        // Uma cobrança só quando a digitação para, não uma por tecla.
        FTimerConferir->stop();
        // Starting a timer that is already running restarts its count: with 600 ms, keys at 0, 200
        // and 400 ms lead to a single charge at 1000 ms. The check on the previous charge is
        // stopped meanwhile.
        FTimerGerar->start();
    } else {
        Gerar(); // código estático não custa nada
    }
}

void TDlgPix::Gerar() {
    // A value picked by a button may arrive while a typed one is still waiting; stopping the timer
    // avoids a second charge for it.
    FTimerGerar->stop();
    {
        TCursorOcupado cursor;
        FPix = GerarPixDocumento(*Banco, FDoc, FRec, ArredondarCentavos(EdValor->Valor()));
    }
    // Without a code the matrix becomes empty and the frame paints plain white, so the previous QR
    // Code does not stay on screen.
    FMatriz = FPix.Codigo.isEmpty() ? TQRMatriz{} : GerarMatrizQR(FPix.Codigo);
    MmCodigo->setPlainText(FPix.Codigo);
    FQR->update();

    QString chave;
    if (FPix.Automatico) {
        chave = QStringLiteral("Recebedor: sua conta Mercado Pago");
        if (!FRec.MpConta.isEmpty()) chave += QStringLiteral(" \u00B7 ") + FRec.MpConta;
    } else if (PixValido(FRec)) {
        chave = QStringLiteral("Chave: ") + ChavePixNormalizada(FRec) + QStringLiteral("  \u00B7  ") +
                FRec.PixNome;
    }
    LbChave->setToolTip(chave);
    // The label has a fixed width, so the text is cut with an ellipsis at the end, and the tooltip
    // holds all of it.
    LbChave->setText(LbChave->fontMetrics().elidedText(chave, Qt::ElideRight, LbChave->width()));

    // Passing the interval again matters, because TimerConferirTimer may have stretched it for the
    // previous charge. Once paid, or with a code from the shop's own key, there is no charge to
    // watch.
    if (FPix.Automatico && !FPago)
        FTimerConferir->start(FConferirMs);
    else
        FTimerConferir->stop();
    // A confirmação do Pix automático é da conferência; o da chave, o usuário confirma aqui.
    if (BtRecebi) BtRecebi->setVisible(!FPix.Automatico && !FPix.Codigo.isEmpty() && !FPago);
    AtualizarStatus();
}

void TDlgPix::RegistrarRecebido() {
    const double valor = ArredondarCentavos(EdValor->Valor());
    if (!Perguntar(QStringLiteral("Lançar %1 recebido por Pix hoje no %2?")
                       .arg(FormatarMoeda(valor), CodigoDocumento(FDoc))))
        return;
    // If the ledger refuses the entry, the message is shown and nothing in the dialog changes, so
    // the user can correct the value and try again.
    try {
        LancarPagamento(*Banco, {FDoc.Id, valor, Hoje(), FormaPix});
    } catch (const EFilavanto& e) {
        MostrarAviso(e.Mensagem());
        return;
    }
    // The paid value is read back from the database instead of being added up here, so Saldo
    // follows what the ledger holds.
    FDoc.ValorPago = ValorPagoDoDocumento(*Banco, FDoc.Id);
    FPago = true;
    BtRecebi->hide();
    AtualizarStatus();
}

void TDlgPix::AtualizarStatus() {
    QString texto;
    TCoresStatus cores{CorNeutraSuave, CorTextoSuave};
    // As faixas usam as cores das pílulas de status: pago, em andamento, aguardando, cancelado.
    if (FPago) {
        texto = QStringLiteral("\u2713  Pagamento recebido! O valor já foi lançado no ") +
                (FDoc.Tipo == TipoPedido ? QStringLiteral("pedido.") : QStringLiteral("documento."));
        cores = CoresStatus(QStringLiteral("pago"));
    } else if (FPix.Automatico) {
        texto =
            QStringLiteral("Aguardando o pagamento...  Quando o cliente pagar, a baixa é feita sozinha (pode "
                           "deixar esta janela aberta ou fechar).");
        cores = CoresStatus(QStringLiteral("enviado"));
    } else if (!FPix.Falha.isEmpty()) {
        // A recusa e o pedido ainda sem código já dizem o que houve; o resto é indisponibilidade.
        texto = (FPix.Tipo == TFalhaPix::fpIndisponivel ? QStringLiteral("Mercado Pago indisponível: ")
                                                        : QString()) +
                FPix.Falha +
                QStringLiteral(" Este Pix é da sua chave: confira no banco e lance o valor recebido.");
        cores = CoresStatus(QStringLiteral("aguardando"));
    } else if (FPix.Codigo.isEmpty()) {
        texto = QStringLiteral("Não foi possível gerar o Pix. Confira Configurações › Recebimentos.");
        cores = CoresStatus(QStringLiteral("cancelado"));
    } else {
        texto = QStringLiteral("Baixa manual: quando o dinheiro cair no seu banco, clique em \"Recebi este "
                               "Pix\". Para baixa automática, conecte o Mercado Pago em Configurações › "
                               "Recebimentos.");
    }
    // Background and border take the same colour, so the strip shows no outline.
    PnStatus->DefinirCorFundo(cores.Fundo);
    PnStatus->DefinirCorBorda(cores.Fundo);
    LbStatus->setText(texto);
    QPalette p = LbStatus->palette();
    p.setColor(QPalette::WindowText, ParaQColor(cores.Texto));
    LbStatus->setPalette(p);
}

void TDlgPix::TimerConferirTimer() {
    const int id = FPix.CobrancaId;
    // With no charge registered there is nothing to ask about.
    if (id == 0) return;
    // Stopped until the answer comes, so a slow check does not overlap with the next; the answer
    // starts it again if the charge is still pending.
    FTimerConferir->stop();
    // The answer may outlive the dialog, so it holds a QPointer, which turns null on destruction,
    // and a copy of the id to compare with the current charge.
    QPointer<TDlgPix> eu(this);
    ConferirCobrancas(
        *Banco,
        [eu, id](const QList<TPagamentoRecebido>&) {
            // Pode chegar com a janela já fechada, ou depois de outra cobrança tomar o lugar desta.
            TDlgPix* d = eu.data();
            if (!d || DlgPixAberto != d || d->FPix.CobrancaId != id) return;
            const QString status = StatusCobranca(*Banco, id);
            // Paid leaves the timer stopped, and so does a status that is neither paid nor
            // pending. A pending charge waits for the longer of the two times: 5000 ms here and
            // 30000 ms asked by the service give 30000.
            if (status == CobrancaPaga) {
                d->FPago = true;
                d->AtualizarStatus();
            } else if (d->FPix.Automatico && status == CobrancaPendente) {
                // Com o Mercado Pago pedindo para esperar, a vigia espera junto.
                d->FTimerConferir->start(
                    static_cast<int>(std::max<qint64>(d->FConferirMs, EsperaMercadoPagoMs())));
            }
        },
        id);
}

void TDlgPix::Salvar() {
    // The main button of this dialog copies the code instead of storing anything, and with no code
    // it leaves the clipboard as it was.
    if (FPix.Codigo.isEmpty()) return;
    CopiarParaAreaTransferencia(FPix.Codigo);
    MostrarInfo(QStringLiteral("Código Pix copiado. Cole no WhatsApp ou envie ao cliente (Ctrl+V)."));
}
