// TBanco: a linha única de "configuracao" (os padrões de preço e de documento).
#include "data/banco.h"
#include "data/conversao.h"

// Loads and stores the shop's defaults as one whole record, the row with id 1, which schema
// preparation inserts and which must exist before a save can have effect. Reading passes each
// column through the tolerant converters, so a null becomes 0, false or empty text, while a column
// absent from the table raises EFilavanto. Writing sends all the fields in a single UPDATE.
TConfig TBanco::Config() {
    TConfig c;
    const TConsulta q = Abrir(QStringLiteral("SELECT * FROM configuracao WHERE id = 1"));
    // Without the row, the caller gets the zeros and empty texts of TConfig, not the defaults
    // declared in the table.
    if (q.Fim()) return c;
    c.CustoKwh = ValorParaNumero(q.Valor(QStringLiteral("custo_kwh")));
    c.ValorHoraMaoObra = ValorParaNumero(q.Valor(QStringLiteral("valor_hora_mao_obra")));
    c.MargemPadrao = ValorParaNumero(q.Valor(QStringLiteral("margem_padrao")));
    c.TaxaFalha = ValorParaNumero(q.Valor(QStringLiteral("taxa_falha")));
    c.Impostos = ValorParaNumero(q.Valor(QStringLiteral("impostos_taxas")));
    c.CustoEmbalagem = ValorParaNumero(q.Valor(QStringLiteral("custo_embalagem")));
    c.ValidadeDias = static_cast<int>(ValorParaInteiro(q.Valor(QStringLiteral("validade_dias"))));
    c.PrazoDias = static_cast<int>(ValorParaInteiro(q.Valor(QStringLiteral("prazo_dias"))));
    c.FormaPagamento = ValorParaTexto(q.Valor(QStringLiteral("forma_pagamento")));
    c.Termos = ValorParaTexto(q.Valor(QStringLiteral("termos")));
    c.Arredondar = ValorParaInteiro(q.Valor(QStringLiteral("arredondar"))) == 1;
    c.PrecoMinimo = ValorParaNumero(q.Valor(QStringLiteral("preco_minimo")));
    c.TaxaPreparacao = ValorParaNumero(q.Valor(QStringLiteral("taxa_preparacao")));
    c.ServicoCep = ValorParaTexto(q.Valor(QStringLiteral("servico_cep")));
    c.PrecoMedioEstoque = ValorParaInteiro(q.Valor(QStringLiteral("preco_media_estoque"))) == 1;
    return c;
}

void TBanco::SalvarConfig(const TConfig& c) {
    // Values bind by the order in which the names first appear, so the list below must follow the
    // SET order exactly: swapping two numbers would store them in each other's column without an
    // error.
    Exec(QStringLiteral(
             "UPDATE configuracao SET custo_kwh = :a, valor_hora_mao_obra = :b, margem_padrao = :c, "
             "taxa_falha = :d, impostos_taxas = :e, custo_embalagem = :f, validade_dias = :g, "
             "prazo_dias = :h, forma_pagamento = :i, termos = :j, arredondar = :k, preco_minimo = :l, "
             "taxa_preparacao = :m, servico_cep = :n, preco_media_estoque = :o WHERE id = 1"),
         {c.CustoKwh, c.ValorHoraMaoObra, c.MargemPadrao, c.TaxaFalha, c.Impostos, c.CustoEmbalagem,
          c.ValidadeDias, c.PrazoDias, c.FormaPagamento, c.Termos, c.Arredondar ? 1 : 0, c.PrecoMinimo,
          c.TaxaPreparacao, c.ServicoCep.trimmed(), c.PrecoMedioEstoque ? 1 : 0});
}
