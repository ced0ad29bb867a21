/*
 * Wires the parameter form to the price summary: a Mudou from the form runs Recalcular, which
 * shows the result of FCalcular or, without one, of Calcular.
 */
#include "screens/precificacao/paineis_custo.h"

#include "screens/precificacao/importar_fatiador.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "ui/desenho.h"

TPaineisCusto::TPaineisCusto(QWidget* tela, QWidget* paiParametros, int x, int y, QWidget* paiResumo,
                             const QRect& resumo)
    : Params(new TPainelParametros(tela)), Resumo(new TPainelResumo(paiResumo)) {
    Params->Construir(paiParametros, x, y);
    // The lambda keeps this, so the struct must stay at one address while the form can emit.
    QObject::connect(Params, &TPainelParametros::Mudou, tela, [this] { Recalcular(); });
    Resumo->setGeometry(EscalaDpi(resumo.x()), EscalaDpi(resumo.y()), EscalaDpi(resumo.width()),
                        EscalaDpi(resumo.height()));
    Resumo->Construir();
    // Runs silently, so the summary waits for the first Recalcular.
    Params->CarregarListas();
}

TImportadorFatiador* TPaineisCusto::LigarFatiador(QWidget* tela, QLineEdit* nome) {
    Importador = new TImportadorFatiador(tela, Params, nome);
    return Importador;
}

void TPaineisCusto::DefinirCalculo(std::function<TResultadoCusto()> calcular) {
    FCalcular = std::move(calcular);
}

void TPaineisCusto::Recalcular() {
    Resumo->Exibir(FCalcular ? FCalcular() : Calcular(Params->Params()));
}
