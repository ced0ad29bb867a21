#pragma once

#include "core/estoque.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/cadastros/dlg_impressora.h"
#include "screens/cadastros/dlg_material.h"
#include "screens/cadastros/dlg_produto.h"
#include "ui/grade.h"
#include "ui/pagina_lista.h"

// Os quatro cadastros do menu: clientes, produtos, materiais e impressoras. Novo e editar abrem o
// diálogo do cadastro; excluir pergunta e segue a regra da tabela.

// Novo e editar, iguais nos quatro, com o diálogo do cadastro (Executar(id) devolve o id gravado,
// 0 quando cancelado): depois de gravar, recarrega; o novo registro fica selecionado.
template <class TDlg> class TPaginaCadastro : public TPaginaLista {
public:
    using TPaginaLista::TPaginaLista;

protected:
    void Novo() override {
        const int id = TDlg::Executar(0);
        if (id <= 0) return;
        Atualizar();
        FGrade->SelecionarId(id);
    }
    void Editar(int id) override {
        if (TDlg::Executar(id) > 0) Atualizar();
    }
};

class TPagClientes : public TPaginaCadastro<TDlgCliente> {
    Q_OBJECT

public:
    using TPaginaCadastro::TPaginaCadastro;

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
    QString TextoContador(int quantidade) const override;
};

// Cada produto com o preço recalculado com os custos de hoje a cada recarga; "Orçar" abre um
// orçamento novo com o produto selecionado como primeiro item.
class TPagProdutos : public TPaginaCadastro<TDlgProduto> {
    Q_OBJECT

public:
    using TPaginaCadastro::TPaginaCadastro;
    void Orcar();
    TBotao* BtOrcar = nullptr;

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
    QString TextoContador(int quantidade) const override;
};

// Cada material com o estoque (em vermelho quando negativo), o mínimo e a barra do nível.
class TPagMateriais : public TPaginaCadastro<TDlgMaterial> {
    Q_OBJECT

public:
    using TPaginaCadastro::TPaginaCadastro;
    // O que a grade mostra, na ordem das linhas (as barras e os números do estoque são pintados daqui).
    const std::vector<TEstoqueMaterial>& Linhas() const { return FLinhas; }

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;

private:
    std::vector<TEstoqueMaterial> FLinhas;
};

// Cada impressora com as horas de impressão, a parte da vida útil já usada e a manutenção (a pior
// situação das tarefas dela); "Manutenção" abre o plano e "Horas" o ajuste do contador.
class TPagImpressoras : public TPaginaCadastro<TDlgImpressora> {
    Q_OBJECT

public:
    using TPaginaCadastro::TPaginaCadastro;
    TBotao* BtManutencao = nullptr;
    TBotao* BtHoras = nullptr;
    void AbrirManutencao();
    void AjustarHoras();

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
};
