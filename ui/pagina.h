#pragma once

#include "ui/botao.h"
#include "ui/painel.h"

#include <QWidget>

#include <functional>
#include <utility>

class TGrupoBotoes;
class TRotulo;

// Moldura comum de toda página da área de conteúdo: fundo cinza-claro, cabeçalho com título
// grande, subtítulo e a fileira de ações à direita, e o corpo com margens fixas.
//
// Construir roda uma vez, logo depois do construtor (em C++ o construtor da base não alcança as
// sobrescritas): crie as páginas com TPagina::Criar<TPagClientes>(pai), que constrói e devolve a
// página pronta.
class TPagina : public QWidget {
    Q_OBJECT

public:
    explicit TPagina(QWidget* pai = nullptr);

    template <class TPag, class... TArgs> static TPag* Criar(QWidget* pai, TArgs&&... args) {
        TPag* p = new TPag(pai, std::forward<TArgs>(args)...);
        static_cast<TPagina*>(p)->ConstruirUmaVez();
        return p;
    }
    // Para quem criou a página com new: constrói se ainda não foi construída.
    void ConstruirUmaVez();
    bool Construida() const { return FConstruida; }

    // Recarrega os dados; a janela chama a cada vez que a página aparece.
    virtual void Atualizar() {}

    void DefinirTitulo(const QString& titulo, const QString& subtitulo);
    QString Titulo() const;
    QString Subtitulo() const;
    // Botão na fileira do cabeçalho, na ordem em que foi adicionado, da esquerda para a direita.
    TBotao* AdicionarAcao(const QString& texto, const QString& icone, TEstiloBotao estilo,
                          std::function<void()> aoClicar);

    QWidget* Corpo() const;

protected:
    virtual void Construir() {}

    TPainel* FCabecalho;
    TRotulo* FTitulo;
    TRotulo* FSubtitulo;
    TGrupoBotoes* FAcoes;
    TPainel* FCorpo;

private:
    bool FConstruida = false;
};
