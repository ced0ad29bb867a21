#pragma once

#include "ui/botao.h"
#include "ui/encaixe.h"

#include <QWidget>

#include <functional>
#include <vector>

// Fileira de botões encaixada numa borda do pai: cada botão seguido de um espaço, todos na mesma
// altura, e o grupo tão largo quanto a soma de (largura + espaço). Invertido, o último botão
// adicionado fica mais à esquerda (o primeiro, encostado na borda direita). O grupo refaz a
// fileira sozinho quando um botão muda de largura, aparece ou some; botões ocultos não ocupam lugar.
// Transparente: os botões mostram nos cantos a cor de quem está atrás.
class TGrupoBotoes : public QWidget {
    Q_OBJECT

public:
    // espaco e topo em unidades de 96 DPI.
    TGrupoBotoes(QWidget* pai, TAlinhamento alinhamento, int espaco, int topo, bool invertido);

    TBotao* Adicionar(const QString& texto, const QString& icone, TEstiloBotao estilo,
                      std::function<void()> aoClicar);
    const std::vector<TBotao*>& Botoes() const { return FBotoes; }
    void Reorganizar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::vector<TBotao*> FBotoes;
    int FEspaco;
    int FTopo;
    bool FInvertido;
    bool FOrganizando = false;
};
