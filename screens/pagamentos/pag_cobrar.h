#pragma once

#include "core/cobrar.h"
#include "ui/pagina_lista.h"

#include <vector>

class TComboModerno;

// "A receber e a responder": os pedidos com saldo prontos, entregues ou atrasados e os orçamentos
// enviados sem resposta, a espera mais longa primeiro, com o saldo (ou o total), os dias de espera e o
// último lembrete. "Lembrar por WhatsApp" abre a conversa com a mensagem do modelo e registra o lembrete;
// "Não lembrar" (também a tecla Delete) tira o documento da lista, e o filtro dos pausados o traz de volta.
class TPagCobrar : public TPaginaLista {
    Q_OBJECT

public:
    explicit TPagCobrar(QWidget* pai = nullptr);

    TComboModerno* CbFiltro() const { return FCbFiltro; }
    TBotao* BtLembrar = nullptr;
    TBotao* BtPausa = nullptr; // "Não lembrar" ou, nos pausados, "Voltar a lembrar"
    const std::vector<TACobrar>& Itens() const { return FItens; }

    void Lembrar();
    void AlternarPausa();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void Construir() override;
    void DefinirColunas() override;
    void Carregar(const QString& filtro) override;
    QString ChaveDaCarga() const override;
    void Editar(int id) override;
    void Excluir(int id) override;
    QString TextoContador(int quantidade) const override;

private:
    const TACobrar* Selecionado() const;
    bool Pausados() const;
    // Numa janela estreita o "Lembrar por WhatsApp" vira "Lembrar" (o nome inteiro fica na dica).
    void AjustarBarra();

    TComboModerno* FCbFiltro = nullptr;
    std::vector<TACobrar> FItens; // o que a grade mostra, na mesma ordem
    std::vector<TACobrar> FTodos; // a lista lida do banco, antes da busca e do lado escolhido
    QString FTodosLida;           // de que banco, dia e configuração FTodos foi lida
};

// "5 dias", "1 dia", "hoje"; e o último lembrete, "02/01 14:30 (2 lembretes)" ou "nunca".
QString TextoEspera(int dias);
QString TextoUltimoLembrete(const TACobrar& a);
