/*
 * Works out how much filament a quote or order needs of each material, compares that with the
 * stock and turns the result into one line of text. The needs come from the items, optionally with
 * one being edited; ConferirNecessidades adds stock, reservations and withdrawals from the
 * database, and AvisoDoEstoque only formats what it is given. Nothing is written on the way.
 */
#include "core/estoque_documento.h"

#include "core/catalogo.h"
#include "core/custo.h"
#include "core/estoque.h"
#include "core/formatacao.h"

#include <algorithm>

namespace {

void Somar(std::vector<TNecessidade>& lista, const TItemDoc& item) {
    if (item.MaterialId <= 0) return;
    const double g = GramasDoItem(item.P.PesoG, item.P.Quantidade, item.P.TaxaFalhaPct);
    // Written as a negated comparison so that a NaN weight is dropped along with zero.
    if (!(g > 0)) return;
    const auto n = std::find_if(lista.begin(), lista.end(),
                                [&item](const TNecessidade& x) { return x.MaterialId == item.MaterialId; });
    if (n == lista.end())
        lista.push_back({item.MaterialId, g});
    else
        n->Gramas = ArredondarCentavos(n->Gramas + g);
}

// Os itens do documento, com `item` (quando há) no lugar do de `indice`, ou acrescentado (−1).
std::vector<TNecessidade> Juntar(const TDocumento& doc, int indice, const TItemDoc* item) {
    std::vector<TNecessidade> lista;
    for (size_t k = 0; k < doc.Itens.size(); ++k)
        Somar(lista, item && static_cast<int>(k) == indice ? *item : doc.Itens[k]);
    // An index outside the list appends: with three items, 1 replaces the second, while −1 or 3
    // adds a fourth.
    if (item && (indice < 0 || indice >= static_cast<int>(doc.Itens.size()))) Somar(lista, *item);
    return lista;
}

} // namespace

bool DocumentoVaiSerProduzido(const TDocumento& doc) {
    // Whatever is not an order is judged by the quote statuses.
    if (doc.Tipo == TipoPedido) return StatusPedidoEmAndamento().contains(doc.Status);
    return StatusOrcamentoEmAberto().contains(doc.Status);
}

std::vector<TNecessidade> NecessidadesDoDocumento(const TDocumento& doc) {
    return Juntar(doc, -1, nullptr);
}

std::vector<TNecessidade> NecessidadesComItem(const TDocumento& doc, int indice, const TItemDoc& item) {
    return Juntar(doc, indice, &item);
}

std::vector<TSituacaoNecessidade> ConferirNecessidades(TBanco& banco, int documentoId,
                                                       const std::vector<TNecessidade>& necessidades,
                                                       bool podeFaltar) {
    std::vector<TSituacaoNecessidade> lista;
    if (necessidades.empty()) return lista;
    const std::map<int, double> reservas = ReservasPorMaterial(banco, documentoId);
    const std::map<int, double> tirado =
        documentoId > 0 ? RetiradoPeloDocumento(banco, documentoId) : std::map<int, double>{};
    for (const TNecessidade& n : necessidades) {
        TMaterialInfo m;
        // The result can therefore be shorter than the list of needs, so match by MaterialId and
        // not by position.
        if (!CarregarMaterial(banco, n.MaterialId, m)) continue;
        TSituacaoNecessidade s;
        s.MaterialId = m.Id;
        s.Material = m.Nome;
        s.Precisa = n.Gramas;
        s.Estoque = m.EstoqueG;
        if (const auto r = reservas.find(m.Id); r != reservas.end()) s.Reservado = r->second;
        if (const auto t = tirado.find(m.Id); t != tirado.end()) s.JaTirado = t->second;
        // O que o documento ainda vai tirar contra o que sobra depois das reservas dos outros.
        const double aTirar = s.Precisa - s.JaTirado;
        // Clamped at zero so that negative or over-reserved stock cannot push the shortage above
        // what is still to be withdrawn. Needing 300 g with 100 already taken leaves 200; stock of
        // 250 with 170 reserved leaves 80, so 120 is missing. With stock at −50 the shortage is
        // 200, not 250.
        const double sobra = std::max(0.0, s.Estoque - s.Reservado);
        s.Falta = podeFaltar && aTirar > 0 ? std::max(0.0, ArredondarCentavos(aTirar - sobra)) : 0;
        lista.push_back(std::move(s));
    }
    return lista;
}

TAvisoEstoque AvisoDoEstoque(const std::vector<TSituacaoNecessidade>& situacao) {
    TAvisoEstoque a;
    if (situacao.empty()) return a;
    QStringList faltas, estoques;
    bool negativo = false;
    for (const TSituacaoNecessidade& s : situacao) {
        if (s.Falta > 0) faltas << TextoFalta(s.Falta, s.Material);
        negativo = negativo || s.Estoque < 0;
        QString e = QStringLiteral("%1: %2 em estoque").arg(s.Material, FormatarPeso(s.Estoque));
        if (s.Reservado > 0) e += QStringLiteral(", %1 reservado").arg(FormatarPeso(s.Reservado));
        estoques << e;
    }
    const QString separador = QStringLiteral("  \u00B7  ");
    // A shortage wins over negative stock, and the text then names just the materials that are
    // short.
    if (!faltas.isEmpty()) {
        a.Nivel = TNivelAviso::naFalta;
        a.Texto = faltas.join(separador);
        // Um material só: o porquê cabe na mesma linha.
        if (situacao.size() == 1) a.Texto += separador + estoques.first();
        return a;
    }
    a.Nivel = negativo ? TNivelAviso::naNegativo : TNivelAviso::naEstoque;
    a.Texto = estoques.join(separador);
    return a;
}
