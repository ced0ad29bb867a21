#pragma once

#include "ui/edit_moderno.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class TListaSugestoes;

// Um registro achado pela procura: o texto do campo e, à direita, o detalhe que o distingue (o
// CPF/CNPJ ou o telefone de um cliente).
struct TSugestao {
    int Id = 0;
    QString Texto;
    QString Detalhe;
};

// Campo de escolha de um registro entre milhares, pela digitação: cada tecla procura (a procura da
// tela devolve os primeiros achados) e a lista aparece embaixo do campo. Setas andam na lista, Enter
// escolhe, Esc fecha a lista (com ela fechada, segue para o diálogo); o clique também escolhe.
// Digitar não desfaz a escolha: ao sair sem escolher, o texto volta ao do registro escolhido; com o
// campo apagado, fica sem nenhum.
class TCampoBusca : public TEditModerno {
    Q_OBJECT

public:
    using TProcura = std::function<std::vector<TSugestao>(const QString& texto)>;

    explicit TCampoBusca(QWidget* pai = nullptr);
    ~TCampoBusca() override;

    // A procura devolve até limite + 1 achados (o de sobra diz que há mais); `vazio` é a nota da
    // lista quando nada é achado.
    void DefinirProcura(TProcura procura, int limite, const QString& vazio) {
        FProcura = std::move(procura);
        FLimite = limite;
        FTextoVazio = vazio;
    }
    int IdSelecionado() const { return FId; }
    // Mostra o registro como escolhido (o texto é o que a tela dá, sem procurar); id 0 limpa.
    void Selecionar(int id, const QString& texto);
    // A lista de sugestões aberta agora, ou nula.
    TListaSugestoes* Lista() const;
    bool ListaAberta() const;
    void Procurar(); // procura o texto atual e abre a lista

signals:
    void IdMudou();

protected:
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void Escolher(int indice);
    void FecharLista();
    void PosicionarLista();
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    TProcura FProcura;
    int FLimite = 50;
    int FId = 0;
    QString FTextoEscolhido;
    QString FTextoVazio;
    QPointer<TListaSugestoes> FLista;
};

// A lista embaixo do campo: até oito linhas à vista (a roda rola), a marcada em destaque e, quando a
// procura chegou ao limite, a nota de que há mais.
class TListaSugestoes : public QWidget {
    Q_OBJECT

public:
    explicit TListaSugestoes(QWidget* pai);

    void Definir(std::vector<TSugestao> itens, bool haMais, const QString& vazio);
    const std::vector<TSugestao>& Itens() const { return FItens; }
    int Marcada() const { return FMarcada; }
    void Marcar(int indice); // rola até ela
    int Topo() const { return FTopo; }
    bool HaMais() const { return FHaMais; }
    int AlturaPedida() const;
    static constexpr int kLinhasVisiveis = 8;

signals:
    void Clicada(int indice);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int LinhaEm(int y) const;
    int AlturaLinha() const;
    int LinhasVisiveis() const;
    std::vector<TSugestao> FItens;
    bool FHaMais = false;
    QString FTextoVazio;
    int FMarcada = -1;
    int FHover = -1;
    int FTopo = 0;
};
