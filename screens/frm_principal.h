#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;
class TAvisoAtualizacao;
class TAvisoPagamento;
class TRotulo;
class TItemMenu;
class TPagina;
struct TContadoresMenu;
struct TDadosIniciais;
struct TInfoVersao;
struct TPagamentoRecebido;

// Quando rodam as verificações de fundo da janela (ms): a de versão nova uma vez, a de cobranças
// na primeira vez e depois a cada intervalo. Num lugar só, para os testes encurtarem.
struct TIntervalosFundo {
    int Atualizacao = 4000;
    int PrimeiraCobranca = 6000;
    int Cobrancas = 60000;
};
TIntervalosFundo& IntervalosFundo();

// O menor tamanho da janela principal (unidades de 96 DPI): a tela de um notebook de 1366 × 768
// maximizada, com a barra do sistema.
constexpr int kLarguraMinimaJanela = 1180;
constexpr int kAlturaMinimaJanela = 720;
// O menu lateral: com os nomes, a partir desta largura de janela (a página de configurações, a mais
// larga, ainda cabe inteira ao lado); abaixo dela, só os ícones.
constexpr int kLarguraMenu = 250;
constexpr int kLarguraMenuEstreito = 72;
constexpr int kLarguraJanelaMenuLargo = 1340;

// A única janela do programa: menu lateral escuro com o logo, as seções, os contadores e o rodapé
// com o nome da loja, e a área de conteúdo que mostra uma página por vez. As páginas nascem na
// primeira visita e ficam até o fim.
class TFrmPrincipal : public QWidget {
public:
    // `paginaInicial`: a página que abre primeiro (vazia ou desconhecida: o painel); as outras, e o
    // painel, só são montadas e lidas quando abertas.
    explicit TFrmPrincipal(const QString& paginaInicial = {}, QWidget* pai = nullptr);
    // Em duas etapas, para a partida: a janela montada sem ler o banco (que pode estar abrindo em
    // outra linha de execução), e depois aberta com o que foi lido (CarregarDadosIniciais).
    struct TSemBanco {};
    TFrmPrincipal(const QString& paginaInicial, TSemBanco, QWidget* pai = nullptr);
    void Abrir(const TDadosIniciais& dados);
    // A chave é de uma página do menu.
    static bool EhPagina(const QString& chave);
    // A página em que a janela abre, pedida `pedida` (vazia ou desconhecida: o painel).
    static QString ChaveInicial(const QString& pedida);
    static const QString kChavePainel;
    ~TFrmPrincipal() override;

    void AbrirPagina(const QString& chave);
    void AtualizarContadores();

    const QString& Atual() const { return FAtual; }
    TPagina* Pagina(const QString& chave) const { return FPaginas.value(chave); }
    TItemMenu* Menu(const QString& chave) const { return FMenus.value(chave); }
    QWidget* Conteudo() const { return FConteudo; }
    bool MenuEstreito() const;

    // Traz a janela para a frente (outra cópia do programa pediu).
    void Ativar();

    // O aviso de versão nova: criado na primeira vez, reaparece com o primeiro arquivo de versão.
    void MostrarAvisoAtualizacao(const TInfoVersao& info);
    // Os pagamentos que a conferência lançou: aviso, som, página e contadores atualizados.
    void ReceberPagamentos(const QList<TPagamentoRecebido>& pagamentos);
    TAvisoAtualizacao* AvisoAtualizacao() const { return FAviso; }
    TAvisoPagamento* AvisoPagamento() const { return FAvisoPagamento; }
    QTimer* TimerAtualizacao() const { return FTimerAtualizacao; }
    QTimer* TimerCobrancas() const { return FTimerCobrancas; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void ConstruirMenu();
    // A página na área de conteúdo, criada se preciso, e o item do menu marcado; não lê nada.
    void MostrarPagina(const QString& chave);
    void ExibirContadores(const TContadoresMenu& contadores);
    void AjustarMenu();
    void AjustarRodape();     // o que o rodapé do menu mostra, pela altura e pela largura do menu
    QString FMarcaContadores; // o banco e o dia da última contagem do menu
    TPagina* CriarPagina(const QString& chave);
    bool RolarComRoda(QWheelEvent* evento);
    void IniciarVerificacoes();
    void VerificarAtualizacao();
    void ConferirCobrancas();
    void NovoDocumento(const QString& tipo);
    void AvisosPorCima();

    QWidget* FSidebar = nullptr;
    QWidget* FConteudo = nullptr;
    QWidget* FLogo = nullptr;
    QWidget* FRodape = nullptr;
    TRotulo* FRodapeEmpresa = nullptr;
    TRotulo* FRodapeAtalhos = nullptr;
    TRotulo* FRodapeVersao = nullptr;
    struct TSecaoMenu {
        TRotulo* Rotulo;
        QWidget* Traco;
    };
    std::vector<TSecaoMenu> FSecoes;
    QMap<QString, TItemMenu*> FMenus;
    QMap<QString, TPagina*> FPaginas;
    QString FAtual;
    QString FInicial; // a página em que a janela abre
    int FProximoTopo = 0;
    TAvisoAtualizacao* FAviso = nullptr;
    QTimer* FTimerAtualizacao = nullptr;
    TAvisoPagamento* FAvisoPagamento = nullptr;
    QTimer* FTimerCobrancas = nullptr;
    bool FAvisouTokenIlegivel = false;
};
