#pragma once

#include "data/consulta.h"
#include "data/valor.h"

#include <QAbstractScrollArea>

class QHelpEvent;
#include <QString>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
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

// O que a coluna faz quando falta lugar. Texto livre (nomes, descrições) cede largura e termina em
// "…"; o resto (códigos, datas, dinheiro, números, situações) nunca é cortado: a coluna ganha a
// largura do seu valor mais largo, tirada das colunas livres. Pelo tipo: texto é livre, o resto inteiro.
enum class TCorteColuna { ccPeloTipo, ccLivre, ccInteira };

struct TColunaGrade {
    QString Titulo;
    QString Campo; // coluna da consulta que preenche esta (CarregarDataSet)
    TTipoColuna Tipo = TTipoColuna::tcTexto;
    int Peso = 1;                                  // largura relativa
    Qt::AlignmentFlag Alinhamento = Qt::AlignLeft; // esquerda, direita ou centro
    bool Livre = true;                             // pode terminar em "…"
};

// As linhas de um trecho, como a fonte as entrega à grade.
class TTrechoGrade {
public:
    explicit TTrechoGrade(size_t largura) : FLargura(std::max<size_t>(largura, 1)) {}
    // Valores na ordem das colunas, como AddLinha.
    void Adicionar(int id, std::initializer_list<TValor> valores);
    // Uma linha já na ordem das colunas, lida de `linha` pelas posições de `campos` (−1: nulo).
    void Adicionar(int id, const TConsulta& linha, const std::vector<int>& campos);
    size_t Quantidade() const { return FIds.size(); }

private:
    friend class TGrade;
    size_t FLargura;
    std::vector<TValor> FCelulas;
    std::vector<int> FIds;
};

// De onde a grade lê quando não guarda todas as linhas (uma lista de anos de documentos): quantas
// são, o trecho que aparece na tela, a posição de um registro. A grade guarda só os trechos vistos
// por último; quando a fonte diz que os dados mudaram, ela relê e continua no mesmo registro.
class TFonteGrade {
public:
    virtual ~TFonteGrade() = default;
    // As linhas da lista desde a última Reler.
    virtual int Quantidade() = 0;
    // As linhas [inicio, inicio + quantidade) na ordem, em `trecho`; menos no fim da lista.
    virtual void Ler(int inicio, int quantidade, TTrechoGrade& trecho) = 0;
    // A posição do registro na lista, ou −1 quando não está nela.
    virtual int Posicao(int id) = 0;
    // Os dados mudaram desde a última Reler?
    virtual bool Mudou() = 0;
    virtual void Reler() = 0;
    // Valores que a coluna pode ter além dos já lidos (o maior e o menor total, todas as situações),
    // para a largura valer para a lista inteira e não só para os trechos vistos.
    virtual std::vector<TValor> Amostras(int coluna) {
        Q_UNUSED(coluna);
        return {};
    }
};

// A tabela do programa: linhas só de leitura, cada uma com o id do registro que mostra, uma linha
// selecionada, destaque sob o mouse, cabeçalho em maiúsculas, larguras por peso e mensagem de
// lista vazia. As telas trabalham com ids, nunca com posições de linha próprias.
//
// Larguras: os pesos valem enquanto cabem os valores. Uma coluna inteira que não cabe no seu peso
// ganha a largura do seu valor mais largo (medido na letra em que é desenhado) e as livres cedem, até
// um mínimo; se nem assim cabe, as situações viram um ponto colorido (o texto fica na dica) antes que
// qualquer valor seja cortado.
//
// Linhas da grade: 0 é o cabeçalho; a linha de dados i (a partir de 0) é a linha i + 1. Sem dados
// a grade tem o cabeçalho e uma linha em branco, escondida pela mensagem de vazio.
class TGrade : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TGrade(QWidget* pai = nullptr);

    void AddColuna(const QString& titulo, const QString& campo, TTipoColuna tipo, int peso,
                   Qt::AlignmentFlag alinhamento = Qt::AlignLeft,
                   TCorteColuna corte = TCorteColuna::ccPeloTipo);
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
    // A grade passa a ler da fonte, aos trechos, só o que aparece; Limpar volta às linhas guardadas.
    void DefinirFonte(std::unique_ptr<TFonteGrade> fonte);
    TFonteGrade* Fonte() const { return FFonte.get(); }
    // Com fonte: se os dados mudaram, relê e volta ao registro do topo e ao selecionado.
    void ConferirFonte();
    // Trechos da fonte guardados agora (os mais antigos saem quando passam de kTrechosGuardados).
    int TrechosGuardados() const { return int(FTrechos.size()); }
    static constexpr int kLinhasTrecho = 64;
    static constexpr int kTrechosGuardados = 48;

    int Quantidade() const { return FFonte ? FQuantidadeFonte : int(FIds.size()); }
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
    // O texto como a grade o desenha na largura atual: cortado com "…" quando não cabe; vazio numa
    // situação mostrada como ponto. A dica sobre a célula mostra o texto inteiro nesses dois casos.
    QString TextoVisivel(int linha, int coluna) const;
    // A situação da coluna aparece só como ponto colorido (não coube nem com as livres no mínimo).
    bool StatusComoPonto(int coluna) const;

signals:
    void DuploClique();
    // A fonte releu (outro processo gravou): quantidade e rodapé podem ter mudado.
    void FonteRelida();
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
    // As células da linha de dados (nulo fora da lista); com fonte, lê o trecho que falta.
    const TValor* CelulasDaLinha(int linha) const;
    struct TTrechoLido {
        std::vector<TValor> Celulas;
        std::vector<int> Ids;
        unsigned Uso = 0;
    };
    const TTrechoLido& TrechoDaLinha(int linha) const;
    void Reancorar();
    void LerVisiveis();
    void MedirColunas(); // a largura que cada coluna inteira pede pelos valores que tem
    int LarguraDoValorMaisLargo(size_t coluna) const;
    void CalcularLarguras();
    bool CabePilula(int coluna, const QString& texto, int largura) const;
    int ColunaEm(int x) const; // −1 fora das colunas
    bool MostrarDica(QHelpEvent* e);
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
    std::vector<int> FPedidas; // por coluna: a largura do valor mais largo (0 nas livres)
    std::vector<char> FPontos; // por coluna: situação só como ponto
    // As células de todas as linhas num vetor só, linha após linha, uma por coluna: uma lista de
    // cem mil linhas não vira cem mil alocações, e a memória fica para a próxima carga.
    std::vector<TValor> FCelulas;
    std::vector<int> FIds;
    std::unique_ptr<TFonteGrade> FFonte;
    int FQuantidadeFonte = 0;
    // Trechos lidos da fonte, pelo índice (linha / kLinhasTrecho); o uso diz qual sai primeiro.
    mutable std::map<int, TTrechoLido> FTrechos;
    mutable unsigned FUsoTrechos = 0;
    mutable bool FMedirDeNovo = false; // um trecho novo pode pedir coluna mais larga
    size_t Largura() const { return std::max<size_t>(FColunas.size(), 1); }
    int FTotalLinhas = 2; // cabeçalho + pelo menos uma linha
    int FLinhaAtual = 1;
    int FHover = -1;
    int FAlturaLinha = 44;
    int FRodaAcumulada = 0;
    QString FTextoVazio;
};
