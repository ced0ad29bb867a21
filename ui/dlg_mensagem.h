#pragma once

#include "platform/sistema.h"
#include "ui/dlg_base.h"

#include <QList>

class TTextoMensagem;

enum class TTipoCaixaMensagem { cmInformacao, cmAviso, cmErro, cmPergunta };

// Caixa de mensagem com a moldura dos diálogos: cabeçalho com o ladrilho colorido pelo tipo, o texto
// (quebrado nas linhas, sempre texto simples) e os botões do rodapé, o padrão em ebPrimario e os
// outros em ebSecundario. Informação, aviso e erro têm só "OK"; a pergunta tem "Sim" e "Não", com
// "Não" como padrão.
// Teclas: Enter é o botão padrão, Esc é "Não" (ou fecha), e a letra sublinhada de cada botão, sozinha
// ou com Alt, é o botão. Aceita (Accepted) quer dizer "Sim" ou "OK".
class TDlgMensagem : public TDlgBase {
    Q_OBJECT

public:
    TDlgMensagem(TTipoCaixaMensagem tipo, const QString& texto, QWidget* pai = nullptr);

    TTipoCaixaMensagem Tipo() const { return FTipo; }
    QString Texto() const; // como aparece: quebras de linha do Windows viram uma só
    TIconeCirculo* Icone() const { return FIcone; }
    TRotulo* Titulo() const { return FTitulo; }
    const QList<TBotao*>& Botoes() const { return FBotoes; } // da esquerda para a direita
    TBotao* BotaoPadrao() const { return FPadrao; }

    static QString TituloDoTipo(TTipoCaixaMensagem tipo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TBotao* NovoBotao(const QString& texto, bool padrao, bool aceita);

    TTipoCaixaMensagem FTipo;
    TTextoMensagem* FTexto;
    QList<TBotao*> FBotoes;
    TBotao* FPadrao = nullptr;
};

// As caixas do programa: o que a interface de widgets mostra por MostrarInfo, MostrarAviso,
// MostrarErro e Perguntar (platform/sistema.h), sobre a janela ativa.
void MostrarCaixaMensagem(TTipoMensagem tipo, const QString& texto);
bool PerguntarNaCaixa(const QString& texto); // verdadeiro só com "Sim"
