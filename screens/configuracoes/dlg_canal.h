#pragma once

#include "screens/cadastros/dlg_cadastro.h"

class QPlainTextEdit;
class TCheckModerno;
class TEditModerno;
struct TCanal;

// Um canal de venda: nome, se está ativo (nas listas da calculadora e dos documentos) e a nota que
// aparece com as tarifas dele.
class TDlgCanal : public TDlgCadastro {
    Q_OBJECT

public:
    explicit TDlgCanal(QWidget* pai = nullptr);
    static int Executar(int id);

    TEditModerno* EdNome;
    TCheckModerno* CkAtivo;
    QPlainTextEdit* MmObs;

protected:
    bool CarregarRegistro(int id) override;
    TProblemaCadastro ConferirRegistro() const override;
    int GravarRegistro() override;
    QString NomeDoRegistro() const override;

private:
    TCanal Registro() const;
};
