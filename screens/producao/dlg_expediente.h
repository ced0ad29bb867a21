#pragma once

#include "core/agenda.h"
#include "ui/dlg_base.h"

#include <array>
#include <vector>

class QPlainTextEdit;
class TCheckModerno;
class TEditModerno;

// O expediente da fila de produção: o horário de cada dia da semana (vazio: fechado), os dias de
// pós-processamento, os feriados (uma data por linha) e as impressoras que imprimem sem ninguém por perto.
class TDlgExpediente : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgExpediente(QWidget* pai = nullptr);
    static bool Executar();

    std::array<TEditModerno*, 7> EdInicio{};
    std::array<TEditModerno*, 7> EdFim{};
    TEditModerno* EdPos = nullptr;
    QPlainTextEdit* MmFeriados = nullptr;
    std::vector<std::pair<int, TCheckModerno*>> CkSozinha; // id da impressora e a marca

protected:
    bool Validar() override;
    void Salvar() override;

private:
    // O expediente da tela; `erro` e `campo` dizem o primeiro campo que não se lê.
    TExpediente Ler(QString* erro, QWidget** campo) const;
};
