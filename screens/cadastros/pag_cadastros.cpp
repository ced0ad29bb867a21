/*
 * Provides the four catalogue list pages: clients, products, materials and printers. Each one
 * extends TPaginaLista in the same way: Construir sets titles and extra buttons, DefinirColunas
 * describes the grid, Carregar fills it for a filter, and Excluir asks, deletes and refreshes.
 * Clients are read through a paged source, while the other three add their rows one by one. In
 * those three, the values of a row are matched to the columns by position, so DefinirColunas and
 * Carregar have to change together.
 */
#include "screens/cadastros/pag_cadastros.h"

#include "core/catalogo.h"
#include "core/clientes.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "core/horas.h"
#include "core/manutencao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/estoque/pintura_estoque.h"
#include "screens/manutencao/dlg_ajuste_horas.h"
#include "screens/manutencao/dlg_manutencao.h"
#include "ui/edit_moderno.h"
#include "ui/fonte_paginas.h"
#include "ui/icones.h"

namespace {

// Gives the text for the status columns of products, materials and printers.
QString Situacao(bool ativo) {
    return ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
}

} // namespace

// ---- Clientes

void TPagClientes::Construir() {
    // The base builds the page first; the rest of the method adjusts it.
    TPaginaLista::Construir();
    // Sem mudança no banco (nem na busca, no filtro e no dia), a volta à página não relê.
    DefinirMarcaDeMudanca([] { return Banco->MarcaDeMudanca(); });
    DefinirTitulo(QStringLiteral("Clientes"),
                  QStringLiteral("Cadastro de clientes com histórico de compras"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar por nome, telefone, documento ou cidade..."));
}

// These columns are also handed to the paged source in Carregar, so they have to be defined before
// the first load.
void TPagClientes::DefinirColunas() {
    FGrade->AddColuna(QStringLiteral("Nome"), QStringLiteral("nome"), TTipoColuna::tcForte, 26);
    FGrade->AddColuna(QStringLiteral("Telefone"), QStringLiteral("telefone"), TTipoColuna::tcTexto, 14,
                      Qt::AlignLeft, TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("E-mail"), QStringLiteral("email"), TTipoColuna::tcSuave, 18);
    FGrade->AddColuna(QStringLiteral("Cidade"), QStringLiteral("cidade_uf"), TTipoColuna::tcSuave, 14);
    FGrade->AddColuna(QStringLiteral("Pedidos"), QStringLiteral("pedidos"), TTipoColuna::tcInteiro, 8,
                      Qt::AlignHCenter);
    FGrade->AddColuna(QStringLiteral("Total comprado"), QStringLiteral("total"), TTipoColuna::tcMoedaForte,
                      13, Qt::AlignRight);
}

// Each call creates a new source for the filter and moves its ownership to the grid, so no rows
// are added here and there is no Limpar or Finalizar as on the other pages.
void TPagClientes::Carregar(const QString& filtro) {
    // Vinte mil clientes: a grade lê só os que aparecem.
    FGrade->DefinirFonte(
        std::make_unique<TFontePaginas>(*Banco, ListaPaginadaClientes(filtro), FGrade->Colunas()));
}

// The reason against deletion is checked before the question, so the user isn't asked to confirm
// something that will be refused. An empty text means that nothing prevents it.
void TPagClientes::Excluir(int id) {
    if (const QString motivo = MotivoParaNaoExcluirCliente(*Banco, id); !motivo.isEmpty()) {
        MostrarAviso(motivo);
        return;
    }
    if (!Perguntar(QStringLiteral("Excluir o cliente selecionado?"))) return;
    ExcluirCliente(*Banco, id);
    Atualizar();
}

QString TPagClientes::TextoNovo() const {
    return QStringLiteral("Novo cliente");
}

QString TPagClientes::TextoContador(int quantidade) const {
    return QStringLiteral("%1 cliente(s)").arg(quantidade);
}

// ---- Produtos

void TPagProdutos::Construir() {
    TPaginaLista::Construir();
    // Sem mudança no banco (nem na busca, no filtro e no dia), a volta à página não relê.
    DefinirMarcaDeMudanca([] { return Banco->MarcaDeMudanca(); });
    DefinirTitulo(QStringLiteral("Produtos"),
                  QStringLiteral("Catálogo de peças com preço sugerido sempre atualizado"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar produto..."));
    // The lambda captures this, so the button works on whatever row is selected at the time of the
    // click.
    BtOrcar = AdicionarBotaoBarra(QStringLiteral("Orçar"), Glifo(0xE8A5), TEstiloBotao::ebSuave,
                                  [this] { Orcar(); });
}

// Weight and time arrive in Carregar as finished text, hence tcTexto, while cost and price arrive
// as numbers for the currency columns.
void TPagProdutos::DefinirColunas() {
    FGrade->AddColuna(QStringLiteral("Produto"), QStringLiteral("nome"), TTipoColuna::tcForte, 26);
    FGrade->AddColuna(QStringLiteral("Material"), QStringLiteral("material"), TTipoColuna::tcSuave, 16);
    FGrade->AddColuna(QStringLiteral("Peso"), QStringLiteral("peso"), TTipoColuna::tcTexto, 9, Qt::AlignRight,
                      TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Tempo"), QStringLiteral("tempo"), TTipoColuna::tcTexto, 9,
                      Qt::AlignRight, TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Custo"), QStringLiteral("custo"), TTipoColuna::tcMoeda, 11,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Preço sugerido"), QStringLiteral("preco"), TTipoColuna::tcMoedaForte,
                      13, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Situação"), QStringLiteral("situacao"), TTipoColuna::tcStatus, 10);
}

// The price is not read from the product but calculated for each row, so the time to load grows
// with the number of products found.
void TPagProdutos::Carregar(const QString& filtro) {
    // Clearing first keeps a second load from adding its rows after the old ones.
    FGrade->Limpar();
    for (const TProdutoDaLista& linha : BuscarProdutos(*Banco, filtro)) {
        const TProdutoInfo& p = linha.Produto;
        // Preço de hoje: material, impressora (ou a primeira ativa) e configuração atuais.
        const TResultadoCusto r = CalcularProduto(*Banco, p);
        FGrade->AddLinha(p.Id, {p.Nome, linha.Material, FormatarPeso(p.PesoG), FormatarHoras(p.TempoH),
                                r.CustoUnit, r.PrecoUnit, Situacao(p.Ativo)});
    }
    FGrade->Finalizar();
}

// The list is refreshed only after a confirmed deletion; answering no leaves the database and the
// grid as they are.
void TPagProdutos::Excluir(int id) {
    if (!Perguntar(
            QStringLiteral("Excluir o produto selecionado?\nOrçamentos e pedidos já emitidos não serão "
                           "alterados.")))
        return;
    ExcluirProduto(*Banco, id);
    Atualizar();
}

QString TPagProdutos::TextoNovo() const {
    return QStringLiteral("Novo produto");
}

QString TPagProdutos::TextoContador(int quantidade) const {
    return QStringLiteral(
               "%1 produto(s)  \u00B7  preços recalculados com os custos atuais de material, máquina e "
               "configuração")
        .arg(quantidade);
}

// Starts a quote with the selected product as its first item. It reads the product from the
// database again rather than from the grid, whose rows hold mostly formatted text.
void TPagProdutos::Orcar() {
    TProdutoInfo prod;
    const int id = FGrade->IdSelecionado();
    // The id is tested first, so no query runs without a selection. A product that can no longer
    // be found gets the same message as no selection at all.
    if (id <= 0 || !BuscarProduto(*Banco, id, prod)) {
        MostrarInfo(QStringLiteral("Selecione um produto."));
        return;
    }
    TItemDoc item;
    // The item takes copies of the product's name, ids and revenue type, so changing the item
    // doesn't change the product.
    item.ProdutoId = prod.Id;
    item.Descricao = prod.Nome;
    item.MaterialId = prod.MaterialId;
    item.ImpressoraId = prod.ImpressoraId;
    item.TipoReceita = prod.TipoReceita;
    // Padrões da loja com os números do produto, o preço de hoje do material e a impressora do
    // produto, ativa ou não; sem impressora, o item fica sem custos de máquina.
    item.P = ParamsDoProduto(*Banco, prod);
    // Without a material there is no name to look up, and MaterialNome keeps its initial value.
    if (prod.MaterialId > 0) item.MaterialNome = NomeDoMaterial(*Banco, prod.MaterialId);
    // The item is a local variable, so the pointer is valid only while Executar runs.
    TDlgDocumento::Executar(0, TipoOrcamento, &item);
}

// ---- Materiais

void TPagMateriais::Construir() {
    TPaginaLista::Construir();
    // Sem mudança no banco (nem na busca, no filtro e no dia), a volta à página não relê.
    DefinirMarcaDeMudanca([] { return Banco->MarcaDeMudanca(); });
    DefinirTitulo(QStringLiteral("Materiais"),
                  QStringLiteral("Filamentos e resinas com preço por kg e estoque"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar por nome, tipo, marca ou cor..."));
}

// The painters below are attached by column number, counted from zero: Material is 0, Estoque is 6
// and Nível is 8. A column inserted before them shifts those numbers.
void TPagMateriais::DefinirColunas() {
    // Na janela mínima (1180×720) os preços e os números do estoque cabem inteiros; o que encurta são
    // a marca, a cor e o nome.
    FGrade->AddColuna(QStringLiteral("Material"), QStringLiteral("nome"), TTipoColuna::tcForte, 16);
    FGrade->AddColuna(QStringLiteral("Tipo"), QStringLiteral("tipo"), TTipoColuna::tcTexto, 8, Qt::AlignLeft,
                      TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Marca"), QStringLiteral("marca"), TTipoColuna::tcSuave, 9);
    FGrade->AddColuna(QStringLiteral("Cor"), QStringLiteral("cor"), TTipoColuna::tcSuave, 8);
    FGrade->AddColuna(QStringLiteral("Preço/kg"), QStringLiteral("preco_kg"), TTipoColuna::tcMoedaForte, 12,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Custo/g"), QStringLiteral("custo_g"), TTipoColuna::tcTexto, 10,
                      Qt::AlignRight, TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Estoque"), QStringLiteral("estoque"), TTipoColuna::tcTexto, 10,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Mínimo"), QStringLiteral("minimo"), TTipoColuna::tcSuave, 9,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Nível"), QStringLiteral("nivel"), TTipoColuna::tcPercent, 8);
    FGrade->AddColuna(QStringLiteral("Situação"), QStringLiteral("situacao"), TTipoColuna::tcStatus, 10);
    // The painter draws from FLinhas, not from the cell's text. The test covers painting while
    // FLinhas has fewer rows than the grid asks for; a negative row also fails it, since
    // converting to size_t makes it a huge number.
    FGrade->DefinirPintor(6, [this](QPainter& p, const QRect& r, int linha) {
        if (size_t(linha) < FLinhas.size()) PintarNumeroEstoque(p, r, FLinhas[size_t(linha)], Qt::AlignRight);
    });
    // Same lookup by row as above, here to draw the level as a bar.
    FGrade->DefinirPintor(8, [this](QPainter& p, const QRect& r, int linha) {
        if (size_t(linha) < FLinhas.size()) PintarBarraEstoque(p, r, FLinhas[size_t(linha)]);
    });
}

// FLinhas stays in the page after loading because the two painters need the complete stock data of
// each row, not just the cell values.
void TPagMateriais::Carregar(const QString& filtro) {
    // O estoque é o número mantido pelo livro, e a reserva e o uso saem de uma consulta cada: nada de
    // somar o livro de cada material.
    FLinhas = SituacaoDoEstoque(*Banco, BuscarMateriais(*Banco, filtro), Hoje());
    FGrade->Limpar();
    // Rows are added in the order of FLinhas, and none may be skipped: the painters take row n of
    // the grid to be FLinhas[n], so a filter placed here would draw another material's stock.
    for (const TEstoqueMaterial& e : FLinhas) {
        const TMaterialInfo& m = e.Material;
        // The price per kg is divided by 1000 to give the cost per gram, so 120 becomes 0.12. A
        // minimum of zero shows as a dash, and the level is multiplied by 100 for the percentage
        // column: 0.5 becomes 50.
        FGrade->AddLinha(m.Id,
                         {m.Nome, m.Tipo, m.Marca, m.Cor, m.PrecoKg,
                          QString(QStringLiteral("R$ ") + FormatarMascara(m.PrecoKg / 1000, 3, 3, true)),
                          FormatarPeso(m.EstoqueG),
                          m.EstoqueMinimoG > 0 ? FormatarPeso(m.EstoqueMinimoG) : QStringLiteral("\u2014"),
                          NivelDoEstoque(m.EstoqueG, m.EstoqueMinimoG) * 100, Situacao(m.Ativo)});
    }
    FGrade->Finalizar();
}

// Unlike clients, materials have no check that blocks deletion; the question warns about the
// products that use them instead.
void TPagMateriais::Excluir(int id) {
    if (!Perguntar(
            QStringLiteral("Excluir o material selecionado?\nProdutos que o utilizam ficarão sem material "
                           "definido.")))
        return;
    ExcluirMaterial(*Banco, id);
    Atualizar();
}

QString TPagMateriais::TextoNovo() const {
    return QStringLiteral("Novo material");
}

// ---- Impressoras

void TPagImpressoras::Construir() {
    TPaginaLista::Construir();
    // Sem mudança no banco (nem na busca, no filtro e no dia), a volta à página não relê.
    DefinirMarcaDeMudanca([] { return Banco->MarcaDeMudanca(); });
    DefinirTitulo(QStringLiteral("Impressoras"),
                  QStringLiteral("Máquinas usadas no cálculo de energia, depreciação e manutenção"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar impressora..."));
    // Both extra buttons act on the selected printer, and the methods they call deal with an empty
    // selection.
    BtHoras = AdicionarBotaoBarra(QStringLiteral("Horas"), Glifo(0xE916), TEstiloBotao::ebSecundario,
                                  [this] { AjustarHoras(); });
    BtHoras->setToolTip(QStringLiteral("As horas que a impressora já tinha, ou um ajuste do contador"));
    BtManutencao = AdicionarBotaoBarra(QStringLiteral("Manutenção"), Glifo(0xE90F), TEstiloBotao::ebSuave,
                                       [this] { AbrirManutencao(); });
}

// The two status columns say different things: Manutenção shows the state of the maintenance
// tasks, and Situação whether the printer is active.
void TPagImpressoras::DefinirColunas() {
    // Na janela mínima os números cabem inteiros; o que encurta são o nome e o modelo.
    FGrade->AddColuna(QStringLiteral("Impressora"), QStringLiteral("nome"), TTipoColuna::tcForte, 17);
    FGrade->AddColuna(QStringLiteral("Modelo"), QStringLiteral("modelo"), TTipoColuna::tcSuave, 10);
    FGrade->AddColuna(QStringLiteral("Potência"), QStringLiteral("potencia"), TTipoColuna::tcTexto, 8,
                      Qt::AlignRight, TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Valor"), QStringLiteral("valor"), TTipoColuna::tcMoeda, 10,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Horas"), QStringLiteral("horas"), TTipoColuna::tcTexto, 9,
                      Qt::AlignRight, TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Vida útil"), QStringLiteral("vida"), TTipoColuna::tcTexto, 9,
                      Qt::AlignRight, TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Usada"), QStringLiteral("usada"), TTipoColuna::tcPercent, 7,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Custo/hora"), QStringLiteral("custo_h"), TTipoColuna::tcMoedaForte, 10,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Manutenção"), QStringLiteral("manutencao"), TTipoColuna::tcStatus, 10);
    FGrade->AddColuna(QStringLiteral("Situação"), QStringLiteral("situacao"), TTipoColuna::tcStatus, 8);
}

// The kWh price and the maintenance states are fetched once before the loop and reused for every
// printer, instead of being asked for again on each row.
void TPagImpressoras::Carregar(const QString& filtro) {
    const double custoKwh = Banco->Config().CustoKwh;
    const std::map<int, TSituacaoTarefa> situacoes = PiorSituacaoPorImpressora(*Banco);
    FGrade->Limpar();
    for (const TImpressoraInfo& i : BuscarImpressoras(*Banco, filtro)) {
        // A printer missing from the map counts as up to date. The comparison with end() has to
        // come before s->second, which can't be read for a missing entry.
        const auto s = situacoes.find(i.Id);
        const TSituacaoTarefa pior = s == situacoes.end() ? TSituacaoTarefa::stEmDia : s->second;
        // Ten values for ten columns, in the same order. QString(...) turns each concatenation
        // into a real string even where Qt's + yields a QStringBuilder. The hourly cost uses the
        // current kWh price, so a change in the configuration shows at the next load.
        FGrade->AddLinha(i.Id,
                         {i.Nome, i.Modelo, QString(FormatarNumero(i.PotenciaW, 0) + QStringLiteral(" W")),
                          i.Valor, QString(FormatarNumero(i.Horas, 0) + QStringLiteral(" h")),
                          QString(FormatarNumero(i.VidaUtilH, 0) + QStringLiteral(" h")),
                          VidaUsadaPct(i.Horas, i.VidaUtilH),
                          CustoHoraImpressora(i.PotenciaW, custoKwh, i.Valor, i.VidaUtilH, i.ManutencaoH),
                          NomeDaSituacao(pior), Situacao(i.Ativo)});
    }
    FGrade->Finalizar();
}

// The list is reloaded only when the dialog returns true, since maintenance state is one of the
// columns shown.
void TPagImpressoras::AbrirManutencao() {
    const int id = FGrade->IdSelecionado();
    if (id <= 0) {
        MostrarInfo(QStringLiteral("Selecione uma impressora."));
        return;
    }
    if (TDlgManutencao::Executar(id)) Atualizar();
}

// Follows the same steps as AbrirManutencao; here a reload brings the hours and the share of life
// used up to date.
void TPagImpressoras::AjustarHoras() {
    const int id = FGrade->IdSelecionado();
    if (id <= 0) {
        MostrarInfo(QStringLiteral("Selecione uma impressora."));
        return;
    }
    if (TDlgAjusteHoras::Executar(id)) Atualizar();
}

// The id comes from the caller, so unlike the two methods above it doesn't look at the grid's
// selection.
void TPagImpressoras::Excluir(int id) {
    if (!Perguntar(QStringLiteral("Excluir a impressora selecionada?"))) return;
    ExcluirImpressora(*Banco, id);
    Atualizar();
}

QString TPagImpressoras::TextoNovo() const {
    return QStringLiteral("Nova impressora");
}
