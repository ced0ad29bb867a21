/*
 * Adds up the target per item and resource, subtracts what is already posted, and returns the
 * corrections, including reversals for posted pairs that left the target.
 */
#include "core/acerto.h"

#include "core/custo.h"

std::vector<TLinhaDoAcerto> DiferencasDoAcerto(const TLancadoPorItem& lancado,
                                               const std::vector<TLinhaDoAcerto>& alvo,
                                               const std::set<int>& recursos, const QString& origem) {
    std::map<std::pair<int, int>, std::pair<double, QString>> desejado;
    for (const TLinhaDoAcerto& l : alvo) {
        if (!(l.Quantidade > 0) || !recursos.count(l.RecursoId)) continue;
        auto& d = desejado[{l.ItemId, l.RecursoId}];
        // Lines with the same pair are summed, but the last Observacao stays.
        d.first += l.Quantidade;
        d.second = l.Observacao;
    }
    std::vector<TLinhaDoAcerto> diferencas;
    for (const auto& [chave, d] : desejado) {
        const auto l = lancado.find(chave);
        // A target of 50 with 30 posted gives 20; a pair never posted counts as 0.
        const double diferenca = ArredondarCentavos(d.first - (l == lancado.end() ? 0 : l->second));
        if (diferenca != 0) diferencas.push_back({chave.first, chave.second, diferenca, d.second});
    }
    for (const auto& [chave, quantidade] : lancado)
        if (!desejado.count(chave)) diferencas.push_back({chave.first, chave.second, -quantidade, origem});
    return diferencas;
}
