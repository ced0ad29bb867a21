#include "screens/cadastros/pag_cadastros.h"

#include "core/catalogo.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/sistema.h"
#include "screens/documentos/dlg_documento.h"
#include "ui/edit_moderno.h"
#include "ui/icones.h"

namespace {

// O padrão da busca: o texto do usuário entre "%" ("%" e "_" digitados valem como curingas).
QString PadraoBusca(const QString& filtro) {
    return QLatin1Char('%') + filtro + QLatin1Char('%');
}

QString Situacao(const TConsulta& q) {
    return q.Inteiro(QStringLiteral("ativo")) == 1 ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
}

} // namespace

// ---- Clientes

void TPagClientes::Construir() {
    TPaginaLista::Construir();
    DefinirTitulo(QStringLiteral("Clientes"),
                  QStringLiteral("Cadastro de clientes com histórico de compras"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar por nome, telefone, documento ou cidade..."));
}

void TPagClientes::DefinirColunas() {
    FGrade->AddColuna(QStringLiteral("Nome"), QStringLiteral("nome"), TTipoColuna::tcForte, 26);
    FGrade->AddColuna(QStringLiteral("Telefone"), QStringLiteral("telefone"), TTipoColuna::tcTexto, 14);
    FGrade->AddColuna(QStringLiteral("E-mail"), QStringLiteral("email"), TTipoColuna::tcSuave, 18);
    FGrade->AddColuna(QStringLiteral("Cidade"), QStringLiteral("cidade_uf"), TTipoColuna::tcSuave, 14);
    FGrade->AddColuna(QStringLiteral("Pedidos"), QStringLiteral("pedidos"), TTipoColuna::tcInteiro, 8,
                      Qt::AlignHCenter);
    FGrade->AddColuna(QStringLiteral("Total comprado"), QStringLiteral("total"), TTipoColuna::tcMoedaForte,
                      13, Qt::AlignRight);
}

void TPagClientes::Carregar(const QString& filtro) {
    FGrade->CarregarDataSet(ListarClientes(filtro));
}

void TPagClientes::Excluir(int id) {
    const int64_t n = DocumentosDoCliente(id);
    if (n > 0) {
        MostrarAviso(
            QStringLiteral("Este cliente possui %1 orçamento(s)/pedido(s) e não pode ser excluído.").arg(n));
        return;
    }
    if (!Perguntar(QStringLiteral("Excluir o cliente selecionado?"))) return;
    ExcluirCliente(id);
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
    DefinirTitulo(QStringLiteral("Produtos"),
                  QStringLiteral("Catálogo de peças com preço sugerido sempre atualizado"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar produto..."));
    BtOrcar = AdicionarBotaoBarra(QStringLiteral("Orçar"), Glifo(0xE8A5), TEstiloBotao::ebSuave,
                                  [this] { Orcar(); });
}

void TPagProdutos::DefinirColunas() {
    FGrade->AddColuna(QStringLiteral("Produto"), QStringLiteral("nome"), TTipoColuna::tcForte, 26);
    FGrade->AddColuna(QStringLiteral("Material"), QStringLiteral("material"), TTipoColuna::tcSuave, 16);
    FGrade->AddColuna(QStringLiteral("Peso"), QStringLiteral("peso"), TTipoColuna::tcTexto, 9,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Tempo"), QStringLiteral("tempo"), TTipoColuna::tcTexto, 9,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Custo"), QStringLiteral("custo"), TTipoColuna::tcMoeda, 11,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Preço sugerido"), QStringLiteral("preco"), TTipoColuna::tcMoedaForte,
                      13, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Situação"), QStringLiteral("situacao"), TTipoColuna::tcStatus, 10);
}

void TPagProdutos::Carregar(const QString& filtro) {
    TConsulta q =
        Banco->Abrir(QStringLiteral("SELECT p.*, m.nome AS material FROM produto p LEFT JOIN material m ON "
                                    "m.id = p.material_id WHERE p.nome LIKE :b OR p.descricao LIKE :b "
                                    "ORDER BY p.ativo DESC, p.nome COLLATE NOCASE"),
                     {PadraoBusca(filtro)});
    FGrade->Limpar();
    for (; !q.Fim(); q.Proximo()) {
        const TProdutoInfo p = LerProduto(q);
        // Preço de hoje: material, impressora (ou a primeira ativa) e configuração atuais.
        const TResultadoCusto r = CalcularProduto(p);
        FGrade->AddLinha(p.Id, {p.Nome, q.Texto(QStringLiteral("material")), FormatarPeso(p.PesoG),
                                FormatarHoras(p.TempoH), r.CustoUnit, r.PrecoUnit, Situacao(q)});
    }
    FGrade->Finalizar();
}

void TPagProdutos::Excluir(int id) {
    if (!Perguntar(
            QStringLiteral("Excluir o produto selecionado?\nOrçamentos e pedidos já emitidos não serão "
                           "alterados.")))
        return;
    Banco->Exec(QStringLiteral("DELETE FROM produto WHERE id = :id"), {id});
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

void TPagProdutos::Orcar() {
    TProdutoInfo prod;
    const int id = FGrade->IdSelecionado();
    if (id <= 0 || !BuscarProduto(id, prod)) {
        MostrarInfo(QStringLiteral("Selecione um produto."));
        return;
    }
    TItemDoc item;
    item.ProdutoId = prod.Id;
    item.Descricao = prod.Nome;
    item.MaterialId = prod.MaterialId;
    item.ImpressoraId = prod.ImpressoraId;
    // Padrões da loja com os números do produto, o preço de hoje do material e a impressora do
    // produto, ativa ou não; sem impressora, o item fica sem custos de máquina.
    item.P = ParamsDoProduto(prod);
    if (prod.MaterialId > 0)
        item.MaterialNome = ValorParaTexto(
            Banco->Escalar(QStringLiteral("SELECT nome FROM material WHERE id = :id"), {prod.MaterialId}));
    TDlgDocumento::Executar(0, TipoOrcamento, &item);
}

// ---- Materiais

void TPagMateriais::Construir() {
    TPaginaLista::Construir();
    DefinirTitulo(QStringLiteral("Materiais"),
                  QStringLiteral("Filamentos e resinas com preço por kg e estoque"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar por nome, tipo, marca ou cor..."));
}

void TPagMateriais::DefinirColunas() {
    FGrade->AddColuna(QStringLiteral("Material"), QStringLiteral("nome"), TTipoColuna::tcForte, 24);
    FGrade->AddColuna(QStringLiteral("Tipo"), QStringLiteral("tipo"), TTipoColuna::tcTexto, 9);
    FGrade->AddColuna(QStringLiteral("Marca"), QStringLiteral("marca"), TTipoColuna::tcSuave, 13);
    FGrade->AddColuna(QStringLiteral("Cor"), QStringLiteral("cor"), TTipoColuna::tcSuave, 11);
    FGrade->AddColuna(QStringLiteral("Preço/kg"), QStringLiteral("preco_kg"), TTipoColuna::tcMoedaForte, 11,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Custo/g"), QStringLiteral("custo_g"), TTipoColuna::tcTexto, 10,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Estoque"), QStringLiteral("estoque"), TTipoColuna::tcTexto, 10,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Situação"), QStringLiteral("situacao"), TTipoColuna::tcStatus, 10);
}

void TPagMateriais::Carregar(const QString& filtro) {
    TConsulta q =
        Banco->Abrir(QStringLiteral("SELECT * FROM material WHERE nome LIKE :b OR tipo LIKE :b OR marca "
                                    "LIKE :b OR cor LIKE :b ORDER BY ativo DESC, nome COLLATE NOCASE"),
                     {PadraoBusca(filtro)});
    FGrade->Limpar();
    for (; !q.Fim(); q.Proximo()) {
        const double precoKg = q.Numero(QStringLiteral("preco_kg"));
        FGrade->AddLinha(static_cast<int>(q.Inteiro(QStringLiteral("id"))),
                         {q.Texto(QStringLiteral("nome")), q.Texto(QStringLiteral("tipo")),
                          q.Texto(QStringLiteral("marca")), q.Texto(QStringLiteral("cor")), precoKg,
                          QString(QStringLiteral("R$ ") + FormatarMascara(precoKg / 1000, 3, 3, true)),
                          FormatarPeso(q.Numero(QStringLiteral("estoque_g"))), Situacao(q)});
    }
    FGrade->Finalizar();
}

void TPagMateriais::Excluir(int id) {
    if (!Perguntar(
            QStringLiteral("Excluir o material selecionado?\nProdutos que o utilizam ficarão sem material "
                           "definido.")))
        return;
    ExcluirMaterial(id);
    Atualizar();
}

QString TPagMateriais::TextoNovo() const {
    return QStringLiteral("Novo material");
}

// ---- Impressoras

void TPagImpressoras::Construir() {
    TPaginaLista::Construir();
    DefinirTitulo(QStringLiteral("Impressoras"),
                  QStringLiteral("Máquinas usadas no cálculo de energia, depreciação e manutenção"));
    FBusca->setPlaceholderText(QStringLiteral("Pesquisar impressora..."));
}

void TPagImpressoras::DefinirColunas() {
    FGrade->AddColuna(QStringLiteral("Impressora"), QStringLiteral("nome"), TTipoColuna::tcForte, 22);
    FGrade->AddColuna(QStringLiteral("Modelo"), QStringLiteral("modelo"), TTipoColuna::tcSuave, 15);
    FGrade->AddColuna(QStringLiteral("Potência"), QStringLiteral("potencia"), TTipoColuna::tcTexto, 10,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Valor"), QStringLiteral("valor"), TTipoColuna::tcMoeda, 12,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Vida útil"), QStringLiteral("vida"), TTipoColuna::tcTexto, 10,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Custo/hora"), QStringLiteral("custo_h"), TTipoColuna::tcMoedaForte, 12,
                      Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Situação"), QStringLiteral("situacao"), TTipoColuna::tcStatus, 10);
}

void TPagImpressoras::Carregar(const QString& filtro) {
    const double custoKwh = Banco->Config().CustoKwh;
    TConsulta q =
        Banco->Abrir(QStringLiteral("SELECT * FROM impressora WHERE nome LIKE :b OR modelo LIKE :b ORDER "
                                    "BY ativo DESC, nome COLLATE NOCASE"),
                     {PadraoBusca(filtro)});
    FGrade->Limpar();
    for (; !q.Fim(); q.Proximo()) {
        const double potencia = q.Numero(QStringLiteral("potencia_w"));
        const double valor = q.Numero(QStringLiteral("valor"));
        const double vida = q.Numero(QStringLiteral("vida_util_h"));
        FGrade->AddLinha(
            static_cast<int>(q.Inteiro(QStringLiteral("id"))),
            {q.Texto(QStringLiteral("nome")), q.Texto(QStringLiteral("modelo")),
             QString(FormatarNumero(potencia, 0) + QStringLiteral(" W")), valor,
             QString(FormatarNumero(vida, 0) + QStringLiteral(" h")),
             CustoHoraImpressora(potencia, custoKwh, valor, vida, q.Numero(QStringLiteral("manutencao_h"))),
             Situacao(q)});
    }
    FGrade->Finalizar();
}

void TPagImpressoras::Excluir(int id) {
    if (!Perguntar(QStringLiteral("Excluir a impressora selecionada?"))) return;
    ExcluirImpressora(id);
    Atualizar();
}

QString TPagImpressoras::TextoNovo() const {
    return QStringLiteral("Nova impressora");
}
