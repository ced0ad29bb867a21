/*
 * Fills the grid of documents to collect or chase, and runs the actions on the selected row.
 * Carregar goes in two stages: the database list goes into FTodos, and the rows that pass the
 * chosen filter and the search go into FItens. TFonteACobrar hands those rows to the grid by
 * reference, so the grid must drop its source before FItens changes. The grid's row number is also
 * the index into FItens, which is how Selecionado finds the document for the actions. Opening,
 * reminding and pausing end in Atualizar, after which a pointer from Selecionado must not be used.
 */
#include "screens/pagamentos/pag_cobrar.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "output/lembrete.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/pagamentos/dlg_config_lembrete.h"
#include "ui/caixa.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/fonte_memoria.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/icones.h"
#include "ui/painel.h"

#include <QEvent>

#include <algorithm>

namespace {

// Na ordem do filtro.
enum { kTudo, kSaldos, kOrcamentos, kPausados };

} // namespace

// Zero and negative counts both read "hoje"; 1 gives "1 dia" and 5 gives "5 dias".
QString TextoEspera(int dias) {
    if (dias <= 0) return QStringLiteral("hoje");
    return dias == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(dias);
}

// An invalid date means no reminder yet and gives "nunca". The count is added from the second
// reminder on: one gives "02/01 14:30", three give "02/01 14:30 · 3×".
QString TextoUltimoLembrete(const TACobrar& a) {
    if (!a.UltimoLembrete.isValid()) return QStringLiteral("nunca");
    const QString quando = a.UltimoLembrete.toString(QStringLiteral("dd/MM HH:mm"));
    return a.Lembretes > 1 ? QStringLiteral("%1 \u00B7 %2\u00D7").arg(quando).arg(a.Lembretes) : quando;
}

namespace {

// A lista lida pela grade aos trechos; a página troca a fonte a cada Carregar.
class TFonteACobrar : public TFonteEmMemoria {
public:
    // The ids are copied in list order, so id number n belongs to FItens[n], the row Escrever will
    // be asked for.
    explicit TFonteACobrar(const std::vector<TACobrar>& itens) : FItens(itens) {
        std::vector<int> ids;
        for (const TACobrar& a : itens)
            ids.push_back(a.DocumentoId);
        DefinirIds(std::move(ids));
    }
    // A largura das colunas que não se cortam vale para a lista inteira: as situações, o menor e o maior
    // valor (as datas têm todas a mesma largura).
    std::vector<TValor> Amostras(int coluna) override {
        // The column numbers follow the order in DefinirColunas: 2 is the status, 3 is the amount.
        // Other columns return no samples.
        std::vector<TValor> v;
        if (coluna == 2) {
            QStringList vistas;
            for (const TACobrar& a : FItens)
                if (!vistas.contains(a.Status)) vistas << a.Status;
            for (const QString& s : vistas)
                v.push_back(s);
        } else if (coluna == 3 && !FItens.empty()) {
            // The empty list is ruled out above, because both iterators are dereferenced below.
            // Amounts 80, 1200 and 45 give the samples 45 and 1200.
            const auto [menor, maior] =
                std::minmax_element(FItens.begin(), FItens.end(),
                                    [](const TACobrar& x, const TACobrar& y) { return x.Valor < y.Valor; });
            v = {menor->Valor, maior->Valor};
        }
        return v;
    }

protected:
    void Escrever(int linha, TTrechoGrade& trecho) override {
        const TACobrar& a = FItens[static_cast<size_t>(linha)];
        // The seven cells must stay in the order of the columns added in DefinirColunas.
        trecho.Adicionar(a.DocumentoId, {a.Cliente, a.Codigo, a.Status, a.Valor, DataISO(a.Vencimento),
                                         TextoEspera(a.Dias), TextoUltimoLembrete(a)});
    }

private:
    // A reference, not a copy: the page's vector must outlive this source and stay unchanged while
    // the grid reads from it.
    const std::vector<TACobrar>& FItens;
};

} // namespace

TPagCobrar::TPagCobrar(QWidget* pai) : TPaginaLista(pai) {}

void TPagCobrar::Construir() {
    TPaginaLista::Construir();
    DefinirTitulo(
        QStringLiteral("A receber e a responder"),
        QStringLiteral("Saldos de pedidos prontos, entregues ou atrasados e orçamentos sem resposta"));
    DefinirMarcaDeMudanca([] { return Banco->MarcaDeMudanca(); });
    FBtNovo->hide();
    AdicionarAcao(QStringLiteral("Lembretes"), Glifo(0xE713), TEstiloBotao::ebSecundario, [this] {
        if (TDlgConfigLembrete::Executar()) Atualizar();
    });
    FBusca->setPlaceholderText(QStringLiteral("Cliente ou número..."));
    TCaixa* caixa = FBusca->Caixa();
    caixa->resize(EscalaDpi(250), caixa->height());
    caixa->Posicionar();
    FCbFiltro = CriarCombo(FBarra, 280, 14, 200, QString());
    FCbFiltro->move(EscalaDpi(280), EscalaDpi(18));
    // The texts must follow the order of the enum at the top. They all carry id 0, so the choice
    // is read through currentIndex, never through the id.
    for (const QString& f :
         {QStringLiteral("Tudo"), QStringLiteral("Pedidos com saldo"),
          QStringLiteral("Orçamentos sem resposta"), QStringLiteral("Marcados para não lembrar")})
        FCbFiltro->AdicionarId(f, 0);
    // Chosen before the connect below, so this first selection does not call Atualizar.
    FCbFiltro->setCurrentIndex(kTudo);
    connect(FCbFiltro, &QComboBox::currentIndexChanged, this, [this] { Atualizar(); });

    // O "Excluir" da lista é o "Não lembrar" (a tecla Delete também); o "Editar" abre o documento.
    BtPausa = FBtExcluir;
    BtPausa->DefinirCaption(QStringLiteral("Não lembrar"));
    BtPausa->DefinirIcone(Glifo(0xE7ED));
    BtPausa->DefinirEstilo(TEstiloBotao::ebSecundario);
    BtPausa->AjustarLargura();
    FBtEditar->DefinirCaption(QStringLiteral("Abrir"));
    FBtEditar->AjustarLargura();
    BtLembrar = AdicionarBotaoBarra(QStringLiteral("Lembrar por WhatsApp"), Glifo(0xE8BD),
                                    TEstiloBotao::ebPrimario, [this] { Lembrar(); });
    // Installed once BtLembrar exists, since a resize of the bar leads to AjustarBarra, which uses
    // that button without checking it.
    FBarra->installEventFilter(this);
    AjustarBarra();
}

bool TPagCobrar::eventFilter(QObject* objeto, QEvent* evento) {
    // The event is not consumed here; the base class still decides what happens to it.
    if (objeto == FBarra && evento->type() == QEvent::Resize) AjustarBarra();
    return TPaginaLista::eventFilter(objeto, evento);
}

void TPagCobrar::AjustarBarra() {
    const QString inteiro = QStringLiteral("Lembrar por WhatsApp");
    // The full caption goes back first, so the measurement does not depend on the caption now
    // showing. Measuring the short one could make the button switch back and forth at the same
    // window width.
    BtLembrar->DefinirCaption(inteiro);
    BtLembrar->AjustarLargura();
    int fileira = 0;
    for (const TBotao* b : FBarraDireita->Botoes())
        fileira += b->width() + EscalaDpi(8);
    // Compares the left edge of the button row with the right edge of the filter plus a gap. At
    // scale 1, with the filter ending at 479 and buttons taking 480, a bar of 1000 leaves 502
    // against 491 and keeps the full caption; a bar of 980 leaves 482 and shortens it.
    const bool aperta =
        FBarra->width() - EscalaDpi(18) - fileira < FCbFiltro->geometry().right() + EscalaDpi(12);
    BtLembrar->DefinirCaption(aperta ? QStringLiteral("Lembrar") : inteiro);
    BtLembrar->setToolTip(aperta ? inteiro : QString());
    BtLembrar->AjustarLargura();
    FBarraDireita->Reorganizar();
}

void TPagCobrar::DefinirColunas() {
    FGrade->DefinirTextoVazio(QStringLiteral("Nada a cobrar nem a responder"));
    FGrade->AddColuna(QStringLiteral("Cliente"), {}, TTipoColuna::tcTexto, 17);
    FGrade->AddColuna(QStringLiteral("Documento"), {}, TTipoColuna::tcForte, 11);
    FGrade->AddColuna(QStringLiteral("Status"), {}, TTipoColuna::tcStatus, 16);
    FGrade->AddColuna(QStringLiteral("A receber"), {}, TTipoColuna::tcMoedaForte, 11, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Vencimento"), {}, TTipoColuna::tcData, 12);
    FGrade->AddColuna(QStringLiteral("Esperando"), {}, TTipoColuna::tcTexto, 11);
    FGrade->AddColuna(QStringLiteral("Último lembrete"), {}, TTipoColuna::tcSuave, 13);
}

bool TPagCobrar::Pausados() const {
    // FCbFiltro is null until Construir creates it, and until then the answer is false.
    return FCbFiltro && FCbFiltro->currentIndex() == kPausados;
}

QString TPagCobrar::ChaveDaCarga() const {
    return FCbFiltro ? QString::number(FCbFiltro->currentIndex()) : QString();
}

void TPagCobrar::Carregar(const QString& filtro) {
    const int lado = FCbFiltro->currentIndex();
    const TConfigLembrete config = CarregarConfigLembrete(*Banco);
    FGrade->Limpar(); // a fonte de antes lê FItens: sai antes de a lista mudar
    FItens.clear();
    // A lista do banco é relida só quando ele mudou (ou o dia, os dias do orçamento, os pausados): uma
    // tecla na busca ou a troca entre pedidos e orçamentos filtram a lista já lida (dezenas de milhares
    // de linhas num banco de anos).
    const QString lida = Banco->MarcaDeMudanca() + QChar(0x1f) + DataISO(Hoje()) + QChar(0x1f) +
                         QString::number(config.DiasOrcamento) + QChar(0x1f) +
                         (lado == kPausados ? QStringLiteral("pausados") : QString());
    // The first three filters build the same key, so moving between them reuses FTodos; entering
    // or leaving the paused ones changes the key and reads again. The key always contains
    // separators, so it never equals the empty FTodosLida.
    if (lida != FTodosLida) {
        // A de antes sai primeiro: uma leitura que falha não a deixa valendo pela nova, e a memória dela
        // volta para a lista nova (liberada só depois, picotada entre as linhas novas, custava mais que o
        // resto da recarga).
        FTodosLida.clear();
        FTodos = {};
        FTodos = ListarACobrar(*Banco, Hoje(), config.DiasOrcamento, 0, lado == kPausados);
        // Stored only after the read returns. If the read throws, the key stays empty and the next
        // load tries again.
        FTodosLida = lida;
    }
    for (const TACobrar& a : FTodos) {
        // "Tudo" and the paused filter let both kinds of document through; the other two drop the
        // opposite kind.
        if ((lado == kSaldos && a.EhOrcamento()) || (lado == kOrcamentos && !a.EhOrcamento())) continue;
        // The search text may be in the client or in the number, ignoring case. An empty search
        // keeps the row.
        if (!filtro.isEmpty() && !a.Cliente.contains(filtro, Qt::CaseInsensitive) &&
            !a.Codigo.contains(filtro, Qt::CaseInsensitive))
            continue;
        FItens.push_back(a);
    }
    // Created after FItens is complete, because the constructor takes the ids from it at once.
    FGrade->DefinirFonte(std::make_unique<TFonteACobrar>(FItens));
    BtPausa->DefinirCaption(Pausados() ? QStringLiteral("Voltar a lembrar") : QStringLiteral("Não lembrar"));
    BtPausa->AjustarLargura();
}

QString TPagCobrar::TextoContador(int) const {
    // Adds up FItens, so the totals follow the filter and the search; the quantity passed in is
    // not used.
    const TTotaisACobrar t = SomarACobrar(FItens);
    return QStringLiteral("%1 pedido(s) com saldo: %2  \u00B7  %3 orçamento(s) sem resposta: %4")
        .arg(t.Pedidos)
        .arg(FormatarMoeda(t.Saldo))
        .arg(t.Orcamentos)
        .arg(FormatarMoeda(t.ValorOrcamentos));
}

// Returns null when no row is selected or the row is outside the list. The pointer goes into
// FItens and lasts until the next Carregar.
const TACobrar* TPagCobrar::Selecionado() const {
    const int linha = FGrade->LinhaSelecionada();
    return linha >= 0 && linha < static_cast<int>(FItens.size()) ? &FItens[static_cast<size_t>(linha)]
                                                                 : nullptr;
}

void TPagCobrar::Editar(int id) {
    const TACobrar* a = Selecionado();
    // The type comes from the selected row, so the id must be that row's; otherwise nothing opens.
    if (!a || a->DocumentoId != id) return;
    TDlgDocumento::Executar(id, a->Tipo, nullptr);
    Atualizar();
}

void TPagCobrar::Excluir(int) {
    AlternarPausa();
}

void TPagCobrar::Lembrar() {
    const TACobrar* a = Selecionado();
    if (!a) {
        MostrarInfo(QStringLiteral("Selecione um documento na lista."));
        return;
    }
    LembrarPorWhatsApp(*Banco, *a);
    Atualizar();
}

void TPagCobrar::AlternarPausa() {
    const TACobrar* a = Selecionado();
    if (!a) {
        MostrarInfo(QStringLiteral("Selecione um documento na lista."));
        return;
    }
    // The same button works both ways: in the paused view it passes false and the document is
    // reminded again, in the other views it passes true.
    DefinirNaoLembrar(*Banco, a->DocumentoId, !Pausados(), Agora());
    Atualizar();
}
