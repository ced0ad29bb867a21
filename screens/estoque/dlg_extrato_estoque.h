#pragma once

#include "ui/dlg_base.h"

class TGrade;

// O extrato do estoque de um material: cada linha do livro (data, movimento, de onde veio, gramas e o
// saldo depois dela), das mais novas às mais antigas, até as últimas 500.
class TDlgExtratoEstoque : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgExtratoEstoque(int materialId, QWidget* pai = nullptr);
    static void Executar(int materialId);

    static constexpr int Limite = 500;
    TGrade* FGrade;
};
