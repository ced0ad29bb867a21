#pragma once

#include "core/estoque.h"
#include "ui/card.h"

#include <functional>
#include <vector>

class TGrade;

// "Filamento acabando" no painel: os materiais abaixo do mínimo (e os negativos), com o estoque, o
// mínimo e quantos dias duram no ritmo dos últimos 30 dias; duplo clique abre o material e "Ver todos"
// a página de materiais.
class TCardAcabando : public TCard {
    Q_OBJECT

public:
    explicit TCardAcabando(QWidget* pai = nullptr);

    void Atualizar();
    void Exibir(std::vector<TEstoqueMaterial> linhas);
    std::function<void()> OnVerTodos;
    // Depois de editar um material pelo card (o painel relê tudo).
    std::function<void()> OnMudou;

    TGrade* FGrade;
    const std::vector<TEstoqueMaterial>& Linhas() const { return FLinhas; }

private:
    std::vector<TEstoqueMaterial> FLinhas;
};

// "mín. 1,00 kg  ·  dura 5 dias" (ou "sem uso em 30 dias").
QString DetalheAcabando(const TEstoqueMaterial& e);
