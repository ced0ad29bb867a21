#pragma once

#include "core/pagamentos.h"
#include "ui/dlg_base.h"

class TComboModerno;
class TDataModerna;
class TEditModerno;
class TRotulo;

// "Registrar pagamento" e "Estornar" de um orçamento ou pedido gravado: o valor (o saldo, ou no estorno
// o pagamento escolhido), o dia (hoje) e a forma; o estorno pede o motivo. Grava uma linha no livro do
// documento (LancarPagamento), e as regras do livro dizem o que é recusado, com o foco no campo.
class TDlgPagamento : public TDlgBase {
    Q_OBJECT

public:
    // Sugestão: valor e forma propostos (no estorno, os do pagamento escolhido na lista).
    struct TSugestao {
        double Valor = 0;
        QString Forma;
    };
    explicit TDlgPagamento(QWidget* pai = nullptr);

    // Verdadeiro quando gravou.
    static bool Executar(int documentoId, bool estorno, const TSugestao& sugestao);
    void Preparar(int documentoId, bool estorno, const TSugestao& sugestao);
    const TNovoPagamento& Pagamento() const { return FPagamento; }

    TEditModerno* EdValor = nullptr;
    TDataModerna* DtData = nullptr;
    TComboModerno* CbForma = nullptr;
    TEditModerno* EdMotivo = nullptr; // só no estorno
    TRotulo* LbResumo = nullptr;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TNovoPagamento LerCampos() const;

    TNovoPagamento FPagamento;
    bool FEstorno = false;
    double FTotal = 0;
    double FRecebido = 0;
};
