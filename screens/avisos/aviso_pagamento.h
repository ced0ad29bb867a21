#pragma once

#include "payments/cobranca.h"
#include "ui/card.h"

#include <QList>

#include <functional>

class TBotao;
class TIconeCirculo;
class TRotulo;

// Cartão no canto de baixo, à direita, do conteúdo: quais documentos foram pagos por Pix e quanto (e
// os Pix pagos que foram estornados, em alerta), com o botão que abre o (último) documento. Pagamentos que
// chegam com ele à vista se somam a ele; depois de fechado, o próximo aviso começa do zero. Nunca bloqueia o
// usuário.
class TAvisoPagamento : public TCard {
    Q_OBJECT

public:
    using TAoAbrirDocumento = std::function<void(int documentoId)>;

    explicit TAvisoPagamento(QWidget* pai);

    // Escondido, esquece os anteriores; junta os novos, reescreve os textos e aparece.
    void Adicionar(const QList<TPagamentoRecebido>& pagamentos);
    // No canto de baixo à direita do pai, ou 12 acima de `outro` quando ele está à vista.
    void Reposicionar(const QWidget* outro);

    const QList<TPagamentoRecebido>& Itens() const { return FItens; }
    TAoAbrirDocumento FAoAbrir;

    TRotulo* FTitulo = nullptr;
    TRotulo* FTexto = nullptr;
    TBotao* FBtAbrir = nullptr;
    TBotao* FBtFechar = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Escrever();
    void Acomodar();
    void Abrir();

    QList<TPagamentoRecebido> FItens;
    TIconeCirculo* FIcone = nullptr;
};
