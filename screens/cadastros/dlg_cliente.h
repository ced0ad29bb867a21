#pragma once

#include "ui/dlg_base.h"

class QPlainTextEdit;
class TComboModerno;
class TEditModerno;

// Cadastro de um cliente: contato e endereço para orçamentos e entregas.
class TDlgCliente : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgCliente(QWidget* pai = nullptr);

    // Abre, mostra e devolve o id gravado; 0 quando cancelado.
    static int Executar(int id);
    // Cabeçalho de novo cliente (id ≤ 0) ou o registro carregado.
    void Preparar(int id);
    int Id() const { return FId; }

    TEditModerno* EdNome;
    TEditModerno* EdDocumento;
    TEditModerno* EdTelefone;
    TEditModerno* EdEmail;
    TEditModerno* EdCep;
    TEditModerno* EdRua;
    TEditModerno* EdNumero;
    TEditModerno* EdBairro;
    TEditModerno* EdCidade;
    TComboModerno* CbUf;
    QPlainTextEdit* MmObs;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    void Carregar();

    int FId = 0;
};
