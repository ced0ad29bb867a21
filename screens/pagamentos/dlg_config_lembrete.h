#pragma once

#include "core/cobrar.h"
#include "ui/dlg_base.h"

class QPlainTextEdit;
class TEditModerno;

// Os lembretes de "A receber e a responder": em quantos dias sem mudança um orçamento enviado entra na
// lista e os dois modelos da mensagem, com os campos {cliente}, {documento}, {valor}, {vencimento} e
// {pix}. Um modelo apagado volta ao texto padrão.
class TDlgConfigLembrete : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgConfigLembrete(QWidget* pai = nullptr);
    static bool Executar();

    TEditModerno* EdDias = nullptr;
    QPlainTextEdit* MmSaldo = nullptr;
    QPlainTextEdit* MmOrcamento = nullptr;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TConfigLembrete Ler() const;
};
