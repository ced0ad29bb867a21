#pragma once

#include "payments/recebimento.h"

#include <QObject>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QRadioButton;
class QWidget;
class TBotao;
class TCheckModerno;
class TComboModerno;
class TEditModerno;
class TRotulo;

// A aba "Recebimentos" da página de configurações: Pix, transferência, cartões, boleto, entrada,
// dinheiro e quem confirma os Pix, a loja ou o Mercado Pago (com o teste do token e o modo de teste). Carrega
// e salva junto com o resto da página, que ela conhece só pelas duas funções abaixo.
class TAbaRecebimentos : public QObject {
    Q_OBJECT

public:
    // avisar: a página abre esta aba, avisa e põe o foco no controle; salvar: a página confere e grava
    // tudo (verdadeiro quando gravou), antes do teste do QR Code.
    TAbaRecebimentos(QWidget* area, std::function<void(const QString& mensagem, QWidget* controle)> avisar,
                     std::function<bool()> salvar);

    void Carregar(const TRecebimento& r);
    // As regras desta aba, na ordem da página: chave Pix, recebedor, entrada, taxa, token testado e o
    // e-mail do usuário de teste (no modo de teste).
    // A primeira que falha avisa e devolve false.
    bool Validar();
    // Os campos no registro recém-lido do banco, prontos para SalvarRecebimento.
    void Preencher(TRecebimento& r) const;

    // Testa o token digitado no Mercado Pago; na falha avisa e mantém a última conta testada.
    bool TestarConexao(bool mostrarSucesso);
    void MostrarContaMP(const QString& texto, bool conectado);
    // Token, taxa e "Testar conexão" só valem com a confirmação automática.
    void AtualizarCamposMP();
    // "Salvar e testar QR Code": salva a página e abre o Pix de R$ 1,00 com a chave da loja.
    void TestarQRCode();

    TCheckModerno* CkPix = nullptr;
    TComboModerno* CbPixTipo = nullptr;
    TEditModerno* EdPixChave = nullptr;
    TEditModerno* EdPixNome = nullptr;
    TEditModerno* EdPixCidade = nullptr;
    TCheckModerno* CkPixQR = nullptr;
    TBotao* BtTestarQR = nullptr;

    TCheckModerno* CkTed = nullptr;
    TEditModerno* EdTedBanco = nullptr;
    TComboModerno* CbTedTipo = nullptr;
    TEditModerno* EdTedAgencia = nullptr;
    TEditModerno* EdTedConta = nullptr;
    TEditModerno* EdTedTitular = nullptr;
    TEditModerno* EdTedDoc = nullptr;

    QRadioButton* RbPixManual = nullptr;
    QRadioButton* RbPixAuto = nullptr;
    TEditModerno* EdMpToken = nullptr;
    TEditModerno* EdMpTaxa = nullptr;
    TBotao* BtMpTestar = nullptr;
    TRotulo* LbMpConta = nullptr;
    TCheckModerno* CkMpTeste = nullptr;
    TEditModerno* EdMpTesteEmail = nullptr;

    TCheckModerno* CkCredito = nullptr;
    TEditModerno* EdCredTaxa = nullptr;
    TEditModerno* EdCredParcelas = nullptr;
    TEditModerno* EdCredSemJuros = nullptr;
    TEditModerno* EdCredLink = nullptr;
    TCheckModerno* CkDebito = nullptr;
    TEditModerno* EdDebTaxa = nullptr;

    TCheckModerno* CkBoleto = nullptr;
    TComboModerno* CbBolProvedor = nullptr;
    TEditModerno* EdBolTaxa = nullptr;
    TEditModerno* EdBolVenc = nullptr;
    TEditModerno* EdBolMulta = nullptr;
    TEditModerno* EdBolJuros = nullptr;
    TEditModerno* EdBolLink = nullptr;
    QPlainTextEdit* MmBolInstrucoes = nullptr;

    TEditModerno* EdSinal = nullptr;
    TCheckModerno* CkDinheiro = nullptr;

    QString FMpConta;        // conta do último teste que deu certo (ou a guardada)
    QString FMpTokenTestado; // o token (aparado) que deu essa conta; vazio quando nenhum

private:
    void ConstruirPix(QWidget* area);
    void ConstruirTransferencia(QWidget* area);
    void ConstruirMercadoPago(QWidget* area);
    void ConstruirCartoes(QWidget* area);
    void ConstruirBoleto(QWidget* area);
    void ConstruirCondicoes(QWidget* area);
    void EscolherConfirmacao();
    bool Avisar(const QString& mensagem, QWidget* controle);

    std::function<void(const QString&, QWidget*)> FAvisar;
    std::function<bool()> FSalvar;
    bool FTokenIlegivel = false; // há um token guardado que não abre aqui, e o campo não foi mexido
};
