#pragma once

#include "core/documento.h"
#include "payments/recebimento.h"
#include "ui/dlg_base.h"

class QPlainTextEdit;
class TBotao;
class TCampoBusca;
class TCard;
class TCheckModerno;
class TComboModerno;
class TDataModerna;
class TEditModerno;
class TGrade;
class TRotulo;
class TRotuloEstoque;

// O editor de um orçamento ou pedido: cliente, datas, status, forma de pagamento, itens,
// desconto, frete, embalagem, observações e, no pedido, o valor recebido, com os totais e o
// lucro estimado ao vivo. Dele o documento é impresso, enviado pelo WhatsApp, cobrado por Pix e
// (orçamento) convertido em pedido; cada uma dessas ações grava antes o que mudou, para agir
// sempre sobre o documento gravado. O diálogo trabalha numa cópia do documento.
class TDlgDocumento : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgDocumento(QWidget* pai = nullptr);

    // Abre o documento id, ou (id ≤ 0) um novo do tipo dado, com uma cópia de itemInicial quando
    // houver. Verdadeiro quando fechou com OK ou quando o documento foi gravado em algum momento.
    // Depois de uma conversão abre o pedido novo. Um documento novo é do canal dado (senão, da venda
    // direta), com o item inicial já com o preço dele.
    static bool Executar(int id, const QString& tipo, PItemDoc itemInicial, int canalId = 0);
    // Carrega, monta e preenche, sem mostrar (Executar, testes e capturas).
    void Preparar(int id, const QString& tipo, const TItemDoc* itemInicial, int canalId = 0);

    const TDocumento& Documento() const { return FDoc; }
    bool Modificado() const { return FModificado; }
    int AbrirId() const { return FAbrirId; }
    bool EhPedido() const { return FDoc.Tipo == TipoPedido; }

    // Ações do rodapé e da lista de itens (os botões chamam estas).
    void AcaoPdf();
    void AcaoWhatsApp();
    void AcaoPix();
    void AcaoConverter();
    // O livro do pedido: um pagamento novo (o saldo, hoje) e o estorno, com o motivo, do pagamento
    // escolhido na lista (ou de todo o recebido). Gravam antes o que mudou.
    void RegistrarPagamento();
    void Estornar();
    // A impressão de um item que falhou (o item escolhido na lista); grava antes o que mudou.
    void RegistrarFalha();
    void AdicionarItem();
    void EditarItem();
    void DuplicarItem();
    void RemoverItem();
    void NovoCliente();
    // As tarifas e os preços de todos os itens e da taxa de preparação refeitos pelas regras de hoje
    // do canal do documento (as gravadas ficam como estavam até aqui).
    void RecalcularTarifas();
    // Valida e grava o que mudou (ou o documento novo) sem fechar; falso quando não gravou.
    bool SalvarSeNecessario();

    TCampoBusca* EdCliente = nullptr;
    static constexpr int kClientesAchados = 50;
    TBotao* BtNovoCliente = nullptr;
    TDataModerna* DtEmissao = nullptr;
    TDataModerna* DtPrazo = nullptr;
    TRotulo* LbPrazo = nullptr;
    TRotulo* LbEntregaPossivel = nullptr; // pela fila de produção, como se o documento entrasse agora
    TComboModerno* CbStatus = nullptr;
    TComboModerno* CbPagamento = nullptr;
    TComboModerno* CbCanal = nullptr;
    TEditModerno* EdPrecoMinimo = nullptr;
    TCard* CardItens = nullptr;
    TGrade* FGrade = nullptr;
    QPlainTextEdit* MmObs = nullptr;
    TEditModerno* EdDesconto = nullptr;
    TEditModerno* EdFrete = nullptr;
    TEditModerno* EdEmbalagem = nullptr;
    TEditModerno* EdPreparacao = nullptr;
    TEditModerno* EdRecebido = nullptr;    // só no pedido
    TCheckModerno* CkNotaFiscal = nullptr; // só no pedido
    TCard* CardPagamentos = nullptr;       // só no pedido: o livro de pagamentos
    TGrade* FGradePagamentos = nullptr;
    TBotao* BtRegistrarPagamento = nullptr;
    TBotao* BtEstornar = nullptr;
    TRotulo* LbSubtotal = nullptr;
    TRotulo* LbTarifas = nullptr;
    TRotulo* LbRecebe = nullptr;
    TRotulo* LbLucro = nullptr;
    TRotulo* LbTotal = nullptr;
    TRotulo* LbRecebido = nullptr;       // só no pedido
    TRotulo* LbSaldo = nullptr;          // só no pedido
    TRotuloEstoque* LbEstoque = nullptr; // o filamento do documento contra o estoque e as reservas
    TBotao* BtAdicionar = nullptr;
    TBotao* BtEditarItem = nullptr;
    TBotao* BtDuplicarItem = nullptr;
    TBotao* BtRemover = nullptr;
    TBotao* BtPdf = nullptr;
    TBotao* BtWhats = nullptr;
    TBotao* BtPix = nullptr;
    TBotao* BtConverter = nullptr; // só no orçamento
    TBotao* BtFalha = nullptr;     // só no pedido
    TBotao* BtRecalcular = nullptr;
    const TTabelaCanal& TabelaCanal() const { return FTabela; }

    // Esc, "Cancelar" e o botão de fechar: com alterações, só fecha se o usuário descartar.
    void reject() override;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    void Construir();
    void ConstruirCabecalho();  // cliente, datas, status e pagamento
    void ConstruirItens();      // o card dos itens
    void ConstruirTotais();     // observações, valor recebido, pagamentos e o card dos totais
    void ConstruirPagamentos(); // o card do livro de pagamentos do pedido
    void ConstruirAcoes();      // os botões do rodapé e as teclas
    void LigarAlteracoes();
    void ExibirDocumento();
    void LerCampos();
    void AtualizarItens();
    void AtualizarEntregaPossivel();
    void AtualizarTotais();
    void AtualizarPagamentos();
    // O valor recebido relido do banco (depois do Pix ou de um lançamento), sem marcar alteração.
    void ReleRecebido();
    void CampoAlterado();
    // Depois de acrescentar, editar ou remover um item: marca a alteração e refaz a grade.
    void ItensMudaram(bool selecionarUltimo);
    void AoTeclarNaGrade(int tecla);
    void CarregarCanais();
    // O canal, o preço mínimo ou a taxa de preparação mudaram: refaz os preços pelo canal.
    void CanalAlterado();

    TDocumento FDoc;
    TRecebimento FRec;
    TTabelaCanal FTabela; // as regras de hoje do canal do documento, para os itens novos ou editados
    bool FCarregando = false;
    bool FModificado = false;
    bool FPrazoTocado = false; // o pedido novo segue a data possível até o usuário escolher outra
    int FAbrirId = 0;
    // O valor recebido que o banco tinha quando o documento foi mostrado (ou salvo): o que outro
    // processo lançar enquanto o diálogo está aberto soma-se ao que o usuário mudou, não some.
    double FPagoLido = 0;
};
