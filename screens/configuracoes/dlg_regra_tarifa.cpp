/*
 * Edits one line of a channel's tariff table, but checks and saves the table as a whole. The
 * constructor takes a copy of the lines and fills the fields; RegraDosCampos turns the fields back
 * into a line and TabelaComALinha puts it in its place in the copy. Validar and Salvar both go
 * through that path, so ranges that clash with other lines can be found before the table is
 * written.
 */
#include "screens/configuracoes/dlg_regra_tarifa.h"

#include "core/canais.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

namespace {

TEditModerno* Numero(QWidget* pai, int x, int y, int largura, const QString& rotulo, int casas,
                     const QString& sufixo = {}, const QString& prefixo = {}) {
    TEditModerno* e = CriarEdit(pai, x, y, largura, rotulo, true, sufixo, prefixo);
    e->DefinirCasas(casas);
    return e;
}

// Campo vazio é "não se aplica".
std::optional<double> Opcional(const TEditModerno* e) {
    // Spaces alone also count as empty. A typed 0 does not: it goes on as a value, different from
    // an absent one.
    if (e->text().trimmed().isEmpty()) return std::nullopt;
    return e->Valor();
}

// The reverse of Opcional: an absent value clears the field and doesn't show 0, so loading a line
// and reading it back keeps it absent.
void Exibir(TEditModerno* e, const std::optional<double>& v) {
    if (v)
        e->DefinirValor(*v);
    else
        e->clear();
}

} // namespace

// An index outside the table becomes -1, which the class reads as a new line: with three lines, 2
// edits the last and 3 adds one. The test uses FLinhas because the parameter has already been
// moved from, so FLinhas must stay declared before FIndice in the header.
TDlgRegraTarifa::TDlgRegraTarifa(int canalId, const QDate& vigencia, std::vector<TRegraTarifa> linhas,
                                 int indice, QWidget* pai)
    : TDlgBase(pai), FCanalId(canalId), FVigencia(vigencia), FLinhas(std::move(linhas)),
      FIndice(indice >= 0 && indice < static_cast<int>(FLinhas.size()) ? indice : -1) {
    DefinirTamanho(640, 470);
    DefinirCabecalho(FIndice < 0 ? QStringLiteral("Nova linha da tabela")
                                 : QStringLiteral("Editar linha da tabela"),
                     QStringLiteral("Tabela que vale a partir de ") + FormatarData(FVigencia), Glifo(0xE8EF));
    const QString real = QStringLiteral("R$");
    EdComponente =
        CriarEdit(FCorpo, 28, 20, 584, QStringLiteral("Componente * (comissão, frete, tarifa por item...)"));
    EdPrecoDe = Numero(FCorpo, 28, 94, 180, QStringLiteral("Preço de"), 2, {}, real);
    EdPrecoAte = Numero(FCorpo, 224, 94, 180, QStringLiteral("até (vazio: sem limite)"), 2, {}, real);
    EdPesoAte =
        Numero(FCorpo, 420, 94, 192, QStringLiteral("Peso até (vazio: qualquer)"), 0, QStringLiteral("g"));
    EdPercentual = Numero(FCorpo, 28, 168, 180, QStringLiteral("Percentual"), -1, QStringLiteral("%"));
    EdFixo = Numero(FCorpo, 224, 168, 180, QStringLiteral("Valor fixo"), 2, {}, real);
    EdTeto = Numero(FCorpo, 420, 168, 192, QStringLiteral("Teto do percentual"), 2, {}, real);
    EdMinimo = Numero(FCorpo, 28, 242, 180, QStringLiteral("Tarifa mínima"), 2, {}, real);
    EdMetade = Numero(FCorpo, 224, 242, 388, QStringLiteral("Fixo no máximo metade do preço abaixo de"), 2,
                      {}, real);
    CriarNota(FCorpo, 28, 320, 584, 60,
              QStringLiteral(
                  "Tarifa = o menor entre percentual × preço e o teto, mais o fixo; no mínimo a tarifa "
                  "mínima. Campos vazios não se aplicam. A tabela vale para os documentos feitos a partir "
                  "da data dela; os já gravados guardam as tarifas com que foram feitos."),
              CorTextoSuave);
    if (FIndice >= 0) {
        const TRegraTarifa& r = FLinhas[static_cast<size_t>(FIndice)];
        EdComponente->setText(r.Componente);
        EdPrecoDe->DefinirValor(r.PrecoDe);
        Exibir(EdPrecoAte, r.PrecoAte);
        Exibir(EdPesoAte, r.PesoAteG);
        EdPercentual->DefinirValor(r.Percentual);
        EdFixo->DefinirValor(r.Fixo);
        Exibir(EdTeto, r.TetoPercentual);
        Exibir(EdMinimo, r.Minimo);
        Exibir(EdMetade, r.MetadeAbaixoDe);
    } else {
        // Uma linha nova continua o componente da última (a faixa seguinte, quase sempre).
        if (!FLinhas.empty()) EdComponente->setText(FLinhas.back().Componente);
        // These three fields are read without Opcional, so a new line gives them a number from the
        // start; the optional ones stay empty.
        EdPrecoDe->DefinirValor(0);
        EdPercentual->DefinirValor(0);
        EdFixo->DefinirValor(0);
    }
}

bool TDlgRegraTarifa::Executar(int canalId, const QDate& vigencia, const std::vector<TRegraTarifa>& linhas,
                               int indice) {
    // The dialog works on its own copy, so the caller's vector still holds the old lines after a
    // save.
    TDlgRegraTarifa d(canalId, vigencia, linhas, indice);
    return d.exec() == QDialog::Accepted;
}

TRegraTarifa TDlgRegraTarifa::RegraDosCampos() const {
    TRegraTarifa r;
    r.CanalId = FCanalId;
    r.Vigencia = FVigencia;
    r.Componente = EdComponente->text().trimmed();
    r.PrecoDe = EdPrecoDe->Valor();
    r.PrecoAte = Opcional(EdPrecoAte);
    r.PesoAteG = Opcional(EdPesoAte);
    r.Percentual = EdPercentual->Valor();
    r.Fixo = EdFixo->Valor();
    r.TetoPercentual = Opcional(EdTeto);
    r.Minimo = Opcional(EdMinimo);
    r.MetadeAbaixoDe = Opcional(EdMetade);
    return r;
}

int TDlgRegraTarifa::IndiceDaLinha() const {
    // Counts from 0. With four lines already there, a new one gets 4, the position push_back gives
    // it in TabelaComALinha.
    return FIndice >= 0 ? FIndice : static_cast<int>(FLinhas.size());
}

std::vector<TRegraTarifa> TDlgRegraTarifa::TabelaComALinha() const {
    std::vector<TRegraTarifa> t = FLinhas;
    if (FIndice >= 0)
        t[static_cast<size_t>(FIndice)] = RegraDosCampos();
    else
        t.push_back(RegraDosCampos());
    return t;
}

bool TDlgRegraTarifa::Validar() {
    const TProblemaRegras p = ValidarRegras(TabelaComALinha());
    if (p.Ok()) return true;
    // O campo só recebe o foco quando o problema é desta linha (uma faixa que cruza a de outra também é).
    QWidget* campo = nullptr;
    // Linha counts from 1 and the index from 0, so a problem in the line edited at index 2 arrives
    // as Linha 3.
    if (p.Linha == IndiceDaLinha() + 1) {
        const std::pair<const char*, TEditModerno*> campos[] = {
            {"componente", EdComponente}, {"preco_de", EdPrecoDe},      {"preco_ate", EdPrecoAte},
            {"peso_ate_g", EdPesoAte},    {"percentual", EdPercentual}, {"fixo", EdFixo},
            {"teto_percentual", EdTeto},  {"minimo", EdMinimo},         {"metade_abaixo_de", EdMetade}};
        for (const auto& [coluna, e] : campos)
            if (p.Problema.Campo == QLatin1String(coluna)) campo = e;
    }
    // The failure is already known, hence the fixed false. The field stays null when the problem
    // is in another line or names a column that isn't in the list above.
    return Exigir(false, p.Problema.Mensagem, campo);
}

void TDlgRegraTarifa::Salvar() {
    // Passes the complete table for this channel and date, not just the edited line, so the
    // untouched lines must go along.
    SalvarTabela(*Banco, FCanalId, FVigencia, TabelaComALinha());
}
