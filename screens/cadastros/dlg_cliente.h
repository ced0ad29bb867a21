#pragma once

#include "screens/cadastros/dlg_cadastro.h"

#include <memory>

class QPlainTextEdit;
class TBlocoEndereco;
class TEditModerno;
struct TCliente;

// Cadastro de um cliente: contato e endereço para orçamentos e entregas.
class TDlgCliente : public TDlgCadastro {
    Q_OBJECT

public:
    explicit TDlgCliente(QWidget* pai = nullptr);
    ~TDlgCliente() override;

    // Abre, mostra e devolve o id gravado; 0 quando cancelado.
    static int Executar(int id);

    TEditModerno* EdNome;
    TEditModerno* EdDocumento;
    TEditModerno* EdTelefone;
    TEditModerno* EdEmail;
    QPlainTextEdit* MmObs;
    TBlocoEndereco* Endereco() const { return FEndereco.get(); }

protected:
    bool CarregarRegistro(int id) override;
    TProblemaCadastro ConferirRegistro() const override;
    int GravarRegistro() override;
    QString NomeDoRegistro() const override;

private:
    TCliente Registro() const;

    std::unique_ptr<TBlocoEndereco> FEndereco;
};
