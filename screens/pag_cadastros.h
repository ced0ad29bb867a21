#pragma once

#include "ui/pagina_lista.h"

// Os quatro cadastros do menu: clientes, produtos, materiais e impressoras. Novo e editar abrem o
// diálogo do cadastro; excluir pergunta e segue a regra da tabela.

class TPagClientes : public TPaginaLista {
    Q_OBJECT

public:
    using TPaginaLista::TPaginaLista;

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Novo() override;
    void Editar(int id) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
    QString TextoContador(int quantidade) const override;
};

// Cada produto com o preço recalculado com os custos de hoje a cada recarga; "Orçar" abre um
// orçamento novo com o produto selecionado como primeiro item.
class TPagProdutos : public TPaginaLista {
    Q_OBJECT

public:
    using TPaginaLista::TPaginaLista;
    void Orcar();
    TBotao* BtOrcar = nullptr;

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Novo() override;
    void Editar(int id) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
    QString TextoContador(int quantidade) const override;
};

class TPagMateriais : public TPaginaLista {
    Q_OBJECT

public:
    using TPaginaLista::TPaginaLista;

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Novo() override;
    void Editar(int id) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
};

class TPagImpressoras : public TPaginaLista {
    Q_OBJECT

public:
    using TPaginaLista::TPaginaLista;

protected:
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    void Novo() override;
    void Editar(int id) override;
    void Excluir(int id) override;
    QString TextoNovo() const override;
};
