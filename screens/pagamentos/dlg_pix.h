#pragma once

#include "core/documento.h"
#include "payments/cobranca.h"
#include "payments/qrcode.h"
#include "payments/recebimento.h"
#include "ui/dlg_base.h"

#include <QPointer>

class QPlainTextEdit;
class QTimer;
class TBotao;
class TCard;
class TEditModerno;
class TRotulo;

// "Cobrar com Pix": propõe o valor (saldo ou entrada), mostra o QR e o "copia e cola", copia o
// código e, numa cobrança do Mercado Pago, confere o pagamento a cada 5 s (mais devagar quando o
// Mercado Pago pede para esperar) e fica verde quando ele é lançado. "Copiar código" é o Salvar do diálogo,
// então Ctrl+S faz o mesmo.
class TDlgPix : public TDlgBase {
    Q_OBJECT

public:
    // valor < 0: o valor sugerido; 0 ou mais: esse valor ("Valor informado"). Os intervalos dos
    // dois timers são do produto; os testes encurtam.
    TDlgPix(const TDocumento& doc, const TRecebimento& rec, double valor, int gerarMs = 900,
            int conferirMs = 5000, QWidget* pai = nullptr);
    ~TDlgPix() override;

    // Sem Pix nem Mercado Pago: avisa e não abre. Devolve se o pagamento foi lançado com a janela aberta.
    static bool Executar(const TDocumento& doc, double valor);

    bool Pago() const { return FPago; }
    const TPixGerado& Pix() const { return FPix; }
    const TQRMatriz& Matriz() const { return FMatriz; }
    QTimer* TimerGerar() const { return FTimerGerar; }
    QTimer* TimerConferir() const { return FTimerConferir; }
    void TimerConferirTimer();

    QWidget* FQR;
    TEditModerno* EdValor;
    QPlainTextEdit* MmCodigo;
    TRotulo* LbDescricao;
    TRotulo* LbChave;
    TRotulo* LbAviso;
    TRotulo* LbStatus;
    TRotulo* LbTeste; // "TESTE" na faixa, no modo de teste do Mercado Pago
    TCard* PnStatus;
    TBotao* BtSaldo = nullptr;
    TBotao* BtEntrada = nullptr;
    // Pix da chave da loja (baixa manual): lança no livro o valor cobrado como Pix de hoje.
    TBotao* BtRecebi = nullptr;
    void RegistrarRecebido();

protected:
    void Salvar() override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    double Saldo() const;
    void AoMudarValor();
    void Gerar();
    void AtualizarStatus();
    void DefinirValor(double valor, const QString& descricao);

    TDocumento FDoc;
    TRecebimento FRec;
    TQRMatriz FMatriz;
    TPixGerado FPix;
    double FValorSugerido = 0;
    bool FPago = false;
    bool FCarregando = false;
    int FConferirMs = 5000;
    QTimer* FTimerGerar;
    QTimer* FTimerConferir;
};

// O diálogo Pix aberto agora, ou nenhum; uma conferência que termina depois de ele fechar vê isso.
extern QPointer<TDlgPix> DlgPixAberto;

// Lado do módulo e margens para desenhar uma matriz de lado n num quadro l × a (em pixels do
// dispositivo): módulo inteiro, com pelo menos dois módulos de branco de cada lado.
struct TGeometriaQR {
    int Modulo = 0;
    int X0 = 0;
    int Y0 = 0;
};
TGeometriaQR GeometriaQR(int n, int largura, int altura);
