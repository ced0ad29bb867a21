#pragma once

#include "data/consulta.h"
#include "data/valor.h"

#include <QAbstractScrollArea>
#include <QString>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

// Como os valores de uma coluna são escritos e com que letra.
enum class TTipoColuna {
    tcTexto,
    tcForte,
    tcSuave,
    tcMoeda,
    tcMoedaForte,
    tcData,
    tcNumero,
    tcInteiro,
    tcStatus,
    tcPercent
};

struct TColunaGrade {
    QString Titulo;
    QString Campo; // coluna da consulta que preenche esta (CarregarDataSet)
    TTipoColuna Tipo = TTipoColuna::tcTexto;
    int Peso = 1;                                  // largura relativa
    Qt::AlignmentFlag Alinhamento = Qt::AlignLeft; // esquerda, direita ou centro
};

// A tabela do programa: linhas só de leitura, cada uma com o id do registro que mostra, uma linha
// selecionada, destaque sob o mouse, cabeçalho em maiúsculas, larguras por peso e mensagem de
// lista vazia. As telas trabalham com ids, nunca com posições de linha próprias.
//
// Linhas da grade: 0 é o cabeçalho; a linha de dados i (a partir de 0) é a linha i + 1. Sem dados
// a grade tem o cabeçalho e uma linha em branco, escondida pela mensagem de vazio.
class TGrade : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TGrade(QWidget* pai = nullptr);

    void AddColuna(const QString& titulo, const QString& campo, TTipoColuna tipo, int peso,
                   Qt::AlignmentFlag alinhamento = Qt::AlignLeft);
    const std::vector<TColunaGrade>& Colunas() const { return FColunas; }
    // Quem desenha as células de uma coluna no lugar da grade (uma barra, um número com cor própria):
    // recebe o retângulo do texto e a linha de dados (a partir de 0), com o fundo já pintado.
    using TPintorCelula = std::function<void(QPainter& p, const QRect& r, int linha)>;
    void DefinirPintor(int coluna, TPintorCelula pintor);

    // Limpar e AddLinha não repintam; Finalizar ajusta a grade aos dados.
    void Limpar();
    // Valores na ordem das colunas; datas vão como texto "aaaa-mm-dd" (DataISO).
    void AddLinha(int id, std::initializer_list<TValor> valores);
    // Troca as linhas por todos os registros da consulta e chama Finalizar.
    void CarregarDataSet(TConsulta ds);
    void Finalizar();

    int Quantidade() const { return int(FIds.size()); }
    int LinhaSelecionada() const; // −1 quando a seleção não está numa linha de dados
    int IdSelecionado() const;    // 0 sem seleção
    void SelecionarId(int id);    // id que nenhuma linha tem: nada muda
    void SelecionarLinha(int indice);
    TValor Valor(int linha, int coluna) const; // nulo fora dos limites
    int IdDaLinha(int linha) const;            // 0 fora dos limites
    // Rola três linhas por chamada, para cima com delta positivo; a seleção não muda.
    void Rolar(int delta);

    QString TextoVazio() const { return FTextoVazio; }
    void DefinirTextoVazio(const QString& texto);
    // Altura das linhas de dados em unidades de 96 DPI (44 por padrão); o cabeçalho fica em 38.
    void DefinirAlturaLinha(int altura);

    // Estado da grade visível, em linhas da grade (cabeçalho = 0).
    int TotalLinhas() const { return FTotalLinhas; }
    int LinhaAtual() const { return FLinhaAtual; }
    int LinhaTopo() const;
    int LinhasVisiveis() const;
    int Hover() const { return FHover; }
    int LarguraColuna(int coluna) const;
    int AlturaCabecalho() const;
    int AlturaLinha() const;
    int LinhaEm(const QPoint& ponto) const; // na área visível; −1 no cabeçalho ou fora das linhas
    QRect RetCelula(int linhaGrade, int coluna) const;

    // Texto de uma célula pelo tipo da coluna; nulo é sempre texto vazio.
    static QString TextoCelula(TTipoColuna tipo, const TValor& valor);

signals:
    void DuploClique();
    // Antes do tratamento da própria grade; a tecla segue adiante (Enter e Delete não são engolidos).
    void TeclaPressionada(int tecla);
    void SelecaoMudou();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool viewportEvent(QEvent*) override;
    bool event(QEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void FecharLinha(int id, size_t inicio); // completa a linha começada em `inicio` e guarda o id
    void CalcularLarguras();
    void AtualizarRolagem();
    void DefinirTopo(int linha);
    void MoverPara(int linhaGrade); // seleciona e rola até ela
    void MudarHover(int linha);
    void PintarCabecalho(QPainter& p, const QRect& r, const TColunaGrade& c);
    void PintarCelula(QPainter& p, const QRect& r, int linhaGrade, int coluna);
    void PintarVazio(QPainter& p);

    std::vector<TColunaGrade> FColunas;
    std::vector<TPintorCelula> FPintores; // por coluna; vazio: o texto pelo tipo
    std::vector<int> FLarguras;
    // As células de todas as linhas num vetor só, linha após linha, uma por coluna: uma lista de
    // cem mil linhas não vira cem mil alocações, e a memória fica para a próxima carga.
    std::vector<TValor> FCelulas;
    std::vector<int> FIds;
    size_t Largura() const { return std::max<size_t>(FColunas.size(), 1); }
    int FTotalLinhas = 2; // cabeçalho + pelo menos uma linha
    int FLinhaAtual = 1;
    int FHover = -1;
    int FAlturaLinha = 44;
    int FRodaAcumulada = 0;
    QString FTextoVazio;
};
