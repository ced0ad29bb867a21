#pragma once

#include "ui/pagina.h"

#include <QTimer>

class TCard;
class TEditModerno;
class TGrade;
class TGrupoBotoes;
class TRotulo;

// A tela de lista padrão (clientes, produtos, materiais, impressoras, orçamentos, pedidos): um card
// com busca e "Editar"/"Excluir", a grade, o contador de registros embaixo e o botão "Novo" no
// cabeçalho. A busca espera 250 ms depois da última tecla; duplo clique e Enter editam, Delete
// exclui. A página concreta só dá as colunas, a consulta e as ações de novo, editar e excluir.
class TPaginaLista : public TPagina {
    Q_OBJECT

public:
    explicit TPaginaLista(QWidget* pai = nullptr);

    // Guarda o id selecionado, carrega com a busca atual (sem espaços nas pontas) sob o cursor de
    // espera, volta a selecionar o mesmo registro e atualiza o contador.
    void Atualizar() override;

    TGrade* Grade() const { return FGrade; }
    TEditModerno* Busca() const { return FBusca; }
    TBotao* BotaoNovo() const { return FBtNovo; }
    QString TextoRodape() const;
    // O que muda sempre que algum dado mudou (a marca do banco): igual à da última carga, com a mesma
    // busca, o mesmo filtro e o mesmo dia, Atualizar não relê. Sem ela, sempre relê.
    void DefinirMarcaDeMudanca(std::function<QString()> marca) { FMarcaDeMudanca = std::move(marca); }
    // Botão no grupo da direita da barra: o último adicionado fica mais à esquerda.
    TBotao* AdicionarBotaoBarra(const QString& texto, const QString& icone, TEstiloBotao estilo,
                                std::function<void()> aoClicar);

protected:
    void Construir() override;
    virtual void DefinirColunas() = 0;
    virtual void Carregar(const QString& filtro) = 0;
    virtual void Novo() {}
    virtual void Editar(int id) { Q_UNUSED(id); }
    virtual void Excluir(int id) { Q_UNUSED(id); }
    virtual QString TextoNovo() const;
    virtual QString TextoContador(int quantidade) const;
    // O que, além do banco, da busca e do dia, muda o que Carregar mostra (o filtro próprio da página).
    virtual QString ChaveDaCarga() const { return {}; }

    TCard* FCard = nullptr;
    TPainel* FBarra = nullptr;
    TEditModerno* FBusca = nullptr;
    TGrupoBotoes* FBarraDireita = nullptr;
    TBotao* FBtEditar = nullptr;
    TBotao* FBtExcluir = nullptr;
    TBotao* FBtNovo = nullptr;
    TGrade* FGrade = nullptr;
    TRotulo* FRodape = nullptr;
    QTimer FTimerBusca;

private:
    QString FCargaFeita; // o que a grade mostra (banco, busca, filtro, dia); vazio: recarregar
    std::function<QString()> FMarcaDeMudanca;
    void AgirNoSelecionado(void (TPaginaLista::*acao)(int), bool avisar);
    void AoTeclarNaGrade(int tecla);
};
