/*
 * Builds and refreshes the production page from a single snapshot of the queue, FFila, which
 * Atualizar rebuilds from the database and then turns into the two notes, the timeline and the
 * grid. Row ids in the grid are job indices in that snapshot plus one, so Escolhido can turn a
 * selection back into a job. Every action on a job first copies its document and item numbers,
 * then writes to the database, rebuilds the snapshot and selects the same job by those numbers,
 * because the rebuild invalidates the pointer Escolhido returned. Construir has to create the
 * widgets before Atualizar can run.
 */
#include "screens/producao/pag_producao.h"

#include "core/formatacao.h"
#include "core/producao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/producao/dlg_expediente.h"
#include "ui/encaixe.h"
#include "ui/fonte_memoria.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/icones.h"
#include "ui/linha_do_tempo.h"
#include "ui/rotulo.h"

#include <QMenu>

namespace {

// Quantos atrasados o topo nomeia; os outros viram "e mais N".
constexpr int kAtrasadosNomeados = 4;
// As faixas que a linha do tempo mostra sem rolar; as outras seguem na lista.
constexpr int kFaixasVisiveis = 6;

// A valid time takes 11 characters, such as "05/03 14:30"; a job with no valid start or end shows
// a dash instead.
QString Quando(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("dd/MM HH:mm")) : QStringLiteral("\u2014");
}

// A finished print hides every other remark. Otherwise the remarks add up in a fixed order, so a
// late job that is also split reads "Atrasado · Pausa no fim do dia". A null p just leaves out the
// late remark, and a job with nothing to report gives an empty text.
QString Situacao(const TTrabalhoFila& t, const TPedidoFila* p) {
    if (t.T.Concluido) return QStringLiteral("Impressão concluída");
    QStringList s;
    if (p && p->Atrasado) s << QStringLiteral("Atrasado");
    if (t.H.Dividido) s << QStringLiteral("Pausa no fim do dia");
    if (t.T.ImpressoraId == 0) s << QStringLiteral("Sem impressora");
    return s.join(QStringLiteral(" · "));
}

// A fila lida pela grade aos trechos, os trabalhos na ordem das faixas; o id é o índice do trabalho + 1.
// A página troca a fonte a cada Atualizar, com a fila nova.
class TFonteFila : public TFonteEmMemoria {
public:
    // Keeps a reference to the queue, not a copy: the queue must outlive this source, and the row
    // table built here holds good only while the lanes and jobs stay as they are now.
    explicit TFonteFila(const TFila& fila) : FFila(fila) {
        std::vector<int> ids;
        // ids and FLinhas grow together, so position k in both describes the same row. Lanes
        // holding jobs {2, 0} and {1} give the ids 3, 1, 2 and the rows (0,2), (0,0), (1,1).
        for (size_t f = 0; f < fila.Faixas.size(); ++f)
            for (int i : fila.Faixas[f].Trabalhos) {
                // The + 1 keeps 0 free to mean that no row is selected, which is how Escolhido
                // reads it.
                ids.push_back(i + 1);
                FLinhas.push_back({f, i});
                const TTrabalhoFila& t = fila.Trabalhos[static_cast<size_t>(i)];
                FMaiorNumero = std::max(FMaiorNumero, t.Numero);
                FMaioresHoras = std::max(FMaioresHoras, t.T.Horas);
                const QString s = Situacao(t, fila.Pedido(t.T.DocumentoId));
                if (s.size() > FSituacaoMaisLonga.size()) FSituacaoMaisLonga = s;
            }
        DefinirIds(std::move(ids));
    }
    // A largura das colunas que não se cortam vale para a fila inteira: o maior número e as maiores horas
    // (os horários têm todos a mesma largura).
    std::vector<TValor> Amostras(int coluna) override {
        // The column numbers follow the order of the AddColuna calls in Construir: 3 is Pedido, 6
        // is Horas and 7 is Situação. Moving a column there means changing these numbers and the
        // order of values in Escrever.
        if (coluna == 3) return {FormatarCodigo(TipoPedido, FMaiorNumero)};
        if (coluna == 6) return {FormatarHoras(FMaioresHoras)};
        if (coluna == 7) return {FSituacaoMaisLonga};
        return {};
    }

protected:
    // Formats one row when the grid asks for it, looking the job up through FLinhas. The eight
    // values must stay in the order of the eight columns, and the id passed must be the same i + 1
    // given to DefinirIds.
    void Escrever(int linha, TTrechoGrade& trecho) override {
        const auto [faixa, i] = FLinhas[static_cast<size_t>(linha)];
        const TTrabalhoFila& t = FFila.Trabalhos[static_cast<size_t>(i)];
        trecho.Adicionar(i + 1, {FFila.Faixas[faixa].Impressora.Nome, Quando(t.H.Inicio), Quando(t.H.Fim),
                                 FormatarCodigo(TipoPedido, t.Numero), t.Cliente, t.Descricao,
                                 FormatarHoras(t.T.Horas), Situacao(t, FFila.Pedido(t.T.DocumentoId))});
    }

private:
    const TFila& FFila;
    std::vector<std::pair<size_t, int>> FLinhas; // a faixa e o trabalho de cada linha
    int FMaiorNumero = 0;
    double FMaioresHoras = 0;
    QString FSituacaoMaisLonga;
};

} // namespace

TPagProducao::TPagProducao(QWidget* pai) : TPagina(pai) {}

void TPagProducao::Construir() {
    DefinirTitulo(QStringLiteral("Produção"), QStringLiteral("Fila das impressoras e datas de entrega"));
    AdicionarAcao(QStringLiteral("Expediente"), Glifo(0xE713), TEstiloBotao::ebSecundario, [this] {
        // New working hours move the start and end of jobs, so the whole queue is rebuilt, but
        // just when the dialog returns true.
        if (TDlgExpediente::Executar()) Atualizar();
    });
    BtSubir = AdicionarAcao(QStringLiteral("Subir"), Glifo(0xE74A), TEstiloBotao::ebSecundario,
                            [this] { Mover(-1); });
    BtDescer = AdicionarAcao(QStringLiteral("Descer"), Glifo(0xE74B), TEstiloBotao::ebSecundario,
                             [this] { Mover(+1); });
    BtTrocar = AdicionarAcao(QStringLiteral("Outra impressora"), Glifo(0xE749), TEstiloBotao::ebSecundario,
                             [this] { Trocar(); });
    BtConcluida = AdicionarAcao(QStringLiteral("Impressão concluída"), Glifo(0xE73E),
                                TEstiloBotao::ebPrimario, [this] { Concluir(); });

    // Both notes start without text; Atualizar fills them and hides the one that has nothing to
    // say.
    LbAtrasados = CriarNota(FCorpo, 0, 0, 600, 40, QString(), CorPerigo);
    Encaixar(LbAtrasados, TAlinhamento::alTopo);
    DefinirMargemExterna(LbAtrasados, 0, 0, 0, 8);
    LbAviso = CriarNota(FCorpo, 0, 0, 600, 36, QString(), CorAlerta);
    Encaixar(LbAviso, TAlinhamento::alTopo);
    DefinirMargemExterna(LbAviso, 0, 0, 0, 8);
    Linha = new TLinhaDoTempo(FCorpo);
    Encaixar(Linha, TAlinhamento::alTopo);
    DefinirMargemExterna(Linha, 0, 0, 0, 12);
    Grade = new TGrade(FCorpo);
    Grade->AddColuna(QStringLiteral("Impressora"), {}, TTipoColuna::tcForte, 16);
    Grade->AddColuna(QStringLiteral("Início"), {}, TTipoColuna::tcTexto, 11, Qt::AlignLeft,
                     TCorteColuna::ccInteira);
    Grade->AddColuna(QStringLiteral("Fim"), {}, TTipoColuna::tcTexto, 11, Qt::AlignLeft,
                     TCorteColuna::ccInteira);
    Grade->AddColuna(QStringLiteral("Pedido"), {}, TTipoColuna::tcForte, 10, Qt::AlignLeft,
                     TCorteColuna::ccInteira);
    Grade->AddColuna(QStringLiteral("Cliente"), {}, TTipoColuna::tcTexto, 18);
    Grade->AddColuna(QStringLiteral("Item"), {}, TTipoColuna::tcSuave, 18);
    Grade->AddColuna(QStringLiteral("Horas"), {}, TTipoColuna::tcTexto, 8, Qt::AlignRight,
                     TCorteColuna::ccInteira);
    // A situação diz o que importa (atrasado, pausa, sem impressora): não se corta, o cliente e o item cedem.
    Grade->AddColuna(QStringLiteral("Situação"), {}, TTipoColuna::tcSuave, 16, Qt::AlignLeft,
                     TCorteColuna::ccInteira);
    Grade->DefinirTextoVazio(QStringLiteral("Nenhum pedido aguardando ou em produção"));
    Encaixar(Grade, TAlinhamento::alCliente);
}

// The pointer goes into FFila.Trabalhos, so it dies at the next Atualizar. Callers that need the
// job after that must copy its numbers first. The test of Grade covers calls made before
// Construir.
const TTrabalhoFila* TPagProducao::Escolhido() const {
    const int id = Grade ? Grade->IdSelecionado() : 0;
    // With three jobs the valid ids are 1 to 3; 0 or 4 gives null instead of reading outside the
    // vector.
    if (id <= 0 || id > static_cast<int>(FFila.Trabalhos.size())) return nullptr;
    return &FFila.Trabalhos[static_cast<size_t>(id - 1)];
}

void TPagProducao::Atualizar() {
    // The selection is resolved before FFila is replaced, since its id is an index into the old
    // queue. The document and item numbers identify the job in the new one, and a docAntes of 0
    // means there is nothing to select again.
    const TTrabalhoFila* antes = Escolhido();
    const int docAntes = antes ? antes->T.DocumentoId : 0, itemAntes = antes ? antes->T.Item : 0;
    FFila = MontarFila(*Banco, Agora());

    QStringList atrasados;
    int quantos = 0;
    for (const TPedidoFila& p : FFila.Pedidos) {
        if (!p.Atrasado) continue;
        // All late orders are counted but the first four are named: with six, the note starts with
        // 6, names four and ends in "e mais 2".
        if (++quantos <= kAtrasadosNomeados)
            atrasados << QStringLiteral("%1 (%2): sai em %3, combinado %4")
                             .arg(FormatarCodigo(TipoPedido, p.Numero), p.Cliente,
                                  p.Possivel.toString(QStringLiteral("dd/MM")),
                                  p.Prometida.toString(QStringLiteral("dd/MM")));
    }
    if (quantos > kAtrasadosNomeados)
        atrasados << QStringLiteral("e mais %1").arg(quantos - kAtrasadosNomeados);
    // The joined text goes in last, so a customer name containing something like "%1" is not taken
    // for a place marker.
    LbAtrasados->setText(
        quantos == 0
            ? QString()
            : QStringLiteral("%1 atrasado(s) — %2").arg(quantos).arg(atrasados.join(QStringLiteral("; "))));
    LbAtrasados->setVisible(quantos > 0);

    int divididos = 0;
    for (const TTrabalhoFila& t : FFila.Trabalhos)
        divididos += t.H.Dividido ? 1 : 0;
    // A problem reported by the queue takes the place of the note about split jobs; the two are
    // never shown together.
    const QString aviso =
        !FFila.Problema.isEmpty() ? FFila.Problema
        : divididos > 0 ? QStringLiteral("%1 trabalho(s) não cabem no expediente: param no fim do dia e "
                                         "continuam na próxima janela (marque a impressora que imprime sem "
                                         "ninguém por perto em \"Expediente\").")
                              .arg(divididos)
                        : QString();
    LbAviso->setText(aviso);
    LbAviso->setVisible(!aviso.isEmpty());

    std::vector<TFaixaTempo> faixas;
    // The limit is a midnight and is exclusive. With kDias at 7 and now being 10/03 15:00, it
    // falls on 17/03 00:00, so today and the six days after it are covered.
    const QDateTime fimDaLinha(FFila.Agora.date().addDays(kDias), QTime(0, 0));
    for (const TFaixaFila& f : FFila.Faixas) {
        TFaixaTempo faixa;
        faixa.Nome = f.Impressora.Nome;
        for (int i : f.Trabalhos) {
            const TTrabalhoFila& t = FFila.Trabalhos[static_cast<size_t>(i)];
            // Só o que começa nos dias mostrados vira bloco; o dividido, um por trecho impresso.
            if (t.T.Concluido || !t.H.Inicio.isValid() || t.H.Inicio >= fimDaLinha) continue;
            const TPedidoFila* p = FFila.Pedido(t.T.DocumentoId);
            const QString codigo = FormatarCodigo(TipoPedido, t.Numero);
            // The order of the tests decides the colour: being late wins over having no printer,
            // and that wins over being in production. A late job without a printer therefore gets
            // CorPerigo.
            const TCor cor = p && p->Atrasado               ? CorPerigo
                             : t.T.ImpressoraId == 0        ? CorTextoFraco
                             : t.Status == StatusEmProducao ? CorInfo
                                                            : CorPrimaria;
            for (const auto& [de, ate] : TrechosImpressos(FFila.Expediente, t.H))
                faixa.Blocos.push_back({de, ate, codigo, cor});
        }
        // The lane is added even when it has no blocks, so an idle printer still appears in the
        // timeline.
        faixas.push_back(std::move(faixa));
    }
    // The old source's row table holds indices into the previous queue, so it is replaced in the
    // same refresh that rebuilt FFila.
    Grade->DefinirFonte(std::make_unique<TFonteFila>(FFila));
    Linha->Definir(std::move(faixas), FFila.Agora, kDias);
    // Asked after Definir, so the ideal height is that of the new lanes. It is capped at the
    // header plus six lanes, which leaves room for the grid.
    Linha->setFixedHeight(std::min(
        Linha->AlturaIdeal(),
        EscalaDpi(TLinhaDoTempo::kAlturaCabecalho + TLinhaDoTempo::kAlturaFaixa * kFaixasVisiveis + 2)));
    // Has to follow DefinirFonte, because the job may have a different id in the new source.
    if (docAntes) Escolher(docAntes, itemAntes);
    // The notes may have appeared or gone and the timeline may have changed height, so the body is
    // laid out again.
    Reencaixar(FCorpo);
}

// Finds the job by its document and item numbers, which stay the same when its index changes. If
// the job has left the queue, nothing is selected here.
void TPagProducao::Escolher(int documentoId, int item) {
    for (size_t i = 0; i < FFila.Trabalhos.size(); ++i)
        if (FFila.Trabalhos[i].T.DocumentoId == documentoId && FFila.Trabalhos[i].T.Item == item)
            Grade->SelecionarId(static_cast<int>(i) + 1);
}

void TPagProducao::Mover(int sentido) {
    const TTrabalhoFila* t = Escolhido();
    if (!t) return;
    // Copied because t points into FFila, which Atualizar replaces.
    const int doc = t->T.DocumentoId, item = t->T.Item;
    MoverTrabalho(*Banco, doc, item, sentido);
    Atualizar();
    Escolher(doc, item);
}

// Fills a menu with the printers that can take the job; the move itself happens in the chosen
// entry's action. Those actions capture plain numbers and not t, which would dangle once Atualizar
// runs.
void TPagProducao::Trocar() {
    const TTrabalhoFila* t = Escolhido();
    if (!t) return;
    const int doc = t->T.DocumentoId, item = t->T.Item;
    // As outras impressoras do mesmo modelo (do "Sem impressora", qualquer uma); o núcleo confere de novo.
    QString modelo;
    for (const TFaixaFila& f : FFila.Faixas)
        if (f.Impressora.Id == t->T.ImpressoraId) modelo = f.Impressora.Modelo;
    QMenu menu(this);
    for (const TFaixaFila& f : FFila.Faixas) {
        // Id 0 marks the lane of jobs without a printer, which is no destination, and the job's
        // current printer is left out too.
        if (f.Impressora.Id == 0 || f.Impressora.Id == t->T.ImpressoraId) continue;
        // Models are compared without regard to case, so "Modelo A" matches "modelo a". A job
        // without a printer skips this test.
        if (t->T.ImpressoraId != 0 && f.Impressora.Modelo.compare(modelo, Qt::CaseInsensitive) != 0) continue;
        const int id = f.Impressora.Id;
        menu.addAction(f.Impressora.Nome, [this, doc, item, id] {
            PassarTrabalhoParaImpressora(*Banco, doc, item, id);
            Atualizar();
            Escolher(doc, item);
        });
    }
    if (menu.isEmpty()) {
        MostrarAviso(QStringLiteral("Não há outra impressora do mesmo modelo para este trabalho."));
        return;
    }
    // exec blocks until an entry is chosen or the menu closes, which is why the menu can live on
    // the stack. It opens at the button's lower left corner.
    menu.exec(BtTrocar->mapToGlobal(QPoint(0, BtTrocar->height())));
}

void TPagProducao::Concluir() {
    const TTrabalhoFila* t = Escolhido();
    if (!t) return;
    const int doc = t->T.DocumentoId, item = t->T.Item;
    // Works as a toggle: using it on a finished job puts it back as not printed.
    MarcarTrabalhoImpresso(*Banco, doc, item, !t->T.Concluido);
    Atualizar();
    Escolher(doc, item);
}
