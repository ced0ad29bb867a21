/*
 * Edits the weekly hours, post-processing days, holidays and unattended printers kept in the
 * database. The constructor loads them into the widgets, and Ler turns the widgets back into a
 * TExpediente. Validar and Salvar both call Ler: the first to report the first unreadable field,
 * the second to write the result. Salvar ignores Ler's error, so it relies on Validar having
 * passed. The printer marks bypass Ler and are written by id straight from CkSozinha.
 */
#include "screens/producao/dlg_expediente.h"

#include "core/catalogo.h"
#include "core/fila.h"
#include "data/banco.h"
#include "ui/area_rolavel.h"
#include "ui/check_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

#include <QPlainTextEdit>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

const QString kHora = QStringLiteral("HH:mm");
const QString kData = QStringLiteral("dd/MM/yyyy");

QString Maiuscula(QString s) {
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

// "8", "8:00" e "08:00" valem 08:00; vazio é sem horário.
QTime LerHora(const QString& texto, bool* ok) {
    const QString t = texto.trimmed();
    *ok = true;
    // Blank text is a success with an invalid QTime, so callers must test ok and isValid()
    // separately: "" gives ok and no time, "25" gives not ok.
    if (t.isEmpty()) return {};
    QTime h = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!h.isValid()) h = QTime::fromString(t, QStringLiteral("H"));
    *ok = h.isValid();
    return h;
}

} // namespace

TDlgExpediente::TDlgExpediente(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(760, 600);
    DefinirCabecalho(QStringLiteral("Expediente da produção"),
                     QStringLiteral("Quando a loja cuida das impressoras, feriados e pós-processamento"),
                     Glifo(0xE90F));
    const TExpediente e = CarregarExpediente(*Banco);
    for (int d = 0; d < 7; ++d) {
        const int y = 18 + d * 62;
        CriarRotulo(FCorpo, 28, y + 32, Maiuscula(NomeDiaSemana(d)), 10, CorTexto, true);
        EdInicio[d] = CriarEdit(FCorpo, 160, y, 100, QStringLiteral("Início"));
        EdFim[d] = CriarEdit(FCorpo, 276, y, 100, QStringLiteral("Fim"));
        const TJanelaDia& j = e.Dias[static_cast<size_t>(d)];
        // A closed day keeps both fields blank, the form Ler reads back as a day without hours.
        if (j.Aberto()) {
            EdInicio[d]->setText(j.Inicio.toString(kHora));
            EdFim[d]->setText(j.Fim.toString(kHora));
        }
    }
    CriarNota(FCorpo, 28, 18 + 7 * 62, 348, 40,
              QStringLiteral("Deixe o início e o fim vazios num dia sem expediente."), CorTextoSuave);

    EdPos =
        CriarEdit(FCorpo, 420, 18, 150, QStringLiteral("Pós-processamento"), true, QStringLiteral("dias"));
    EdPos->DefinirCasas(0);
    EdPos->DefinirValor(e.DiasPosProcessamento);
    MmFeriados = CriarMemo(FCorpo, 420, 96, 300, 150, QStringLiteral("Feriados (um por linha, DD/MM/AAAA)"));
    QStringList feriados;
    for (const QDate& f : e.Feriados)
        feriados << f.toString(kData);
    MmFeriados->setPlainText(feriados.join(QLatin1Char('\n')));

    CriarRotulo(FCorpo, 420, 290, QStringLiteral("Imprime sem ninguém por perto"), 10, CorTexto, true);
    CriarNota(FCorpo, 420, 312, 300, 40,
              QStringLiteral("O trabalho começa no expediente e pode passar do fim dele; nas outras ele "
                             "para no fim do expediente e continua no dia seguinte."),
              CorTextoSuave);
    // Todas as impressoras ativas, numa lista que rola quando passam do que cabe.
    const std::vector<TImpressoraInfo> impressoras = ListarImpressoras(*Banco, true);
    QWidget* caixa = CriarPainel(FCorpo, TAlinhamento::alNenhum, CorSuperficie, 0);
    caixa->setGeometry(EscalaDpi(420), EscalaDpi(356), EscalaDpi(300), EscalaDpi(196));
    QScrollArea* area = nullptr;
    // Each printer takes 32 units, so six (192) fit the 196-high box and a seventh makes it
    // scroll. The minimum of 1 keeps the content from having zero height when there are no
    // printers.
    QWidget* lista = CriarAreaRolavel(caixa, 280, std::max<int>(1, int(impressoras.size())) * 32, &area);
    QPalette branca = area->palette();
    branca.setColor(QPalette::Window, ParaQColor(CorSuperficie));
    for (QWidget* w : {static_cast<QWidget*>(area), area->viewport(), lista})
        w->setPalette(branca);
    int y = 0;
    for (const TImpressoraInfo& i : impressoras) {
        TCheckModerno* c = CriarCheck(lista, 0, y, 280, i.Nome);
        c->setChecked(ImprimeSozinha(*Banco, i.Id));
        CkSozinha.emplace_back(i.Id, c);
        y += 32;
    }
}

bool TDlgExpediente::Executar() {
    TDlgExpediente d;
    return d.exec() == QDialog::Accepted;
}

// Both pointers must be non-null and erro must start empty: its being empty is what lets the day
// loop run and marks an error as the first.
TExpediente TDlgExpediente::Ler(QString* erro, QWidget** campo) const {
    TExpediente e;
    for (int d = 0; d < 7 && erro->isEmpty(); ++d) {
        bool okI = false, okF = false;
        const QTime i = LerHora(EdInicio[d]->text(), &okI), f = LerHora(EdFim[d]->text(), &okF);
        // Fails when a text is unreadable or just one of the two is filled. With "8" and a blank
        // end, campo is the end field; with a blank start and "18", the start field. Whether the
        // end comes after the start is not checked here.
        if (!okI || !okF || i.isValid() != f.isValid()) {
            *erro = QStringLiteral("Escreva o início e o fim de %1 como 08:00 (ou deixe os dois vazios).")
                        .arg(NomeDiaSemana(d));
            *campo = !okI || !i.isValid() ? EdInicio[d] : EdFim[d];
            break;
        }
        e.Dias[static_cast<size_t>(d)] = {i, f};
    }
    e.DiasPosProcessamento = static_cast<int>(std::lround(EdPos->Valor()));
    const QStringList linhas = MmFeriados->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& l : linhas) {
        // Impossible dates such as 31/02/2025 come back invalid, as misspelt ones do. Later bad
        // lines do not replace the first message, and valid lines are still collected.
        const QDate d = QDate::fromString(l.trimmed(), kData);
        if (!d.isValid() && erro->isEmpty()) {
            *erro = QStringLiteral("O feriado \"%1\" não é uma data DD/MM/AAAA.").arg(l.trimmed());
            *campo = MmFeriados;
        }
        if (d.isValid()) e.Feriados.push_back(d);
    }
    std::sort(e.Feriados.begin(), e.Feriados.end());
    return e;
}

bool TDlgExpediente::Validar() {
    QString erro;
    QWidget* campo = nullptr;
    const TExpediente e = Ler(&erro, &campo);
    if (!Exigir(erro.isEmpty(), erro, campo)) return false;
    // Reached once every field was readable, since Ler may return a partly filled schedule after
    // an error.
    const QString problema = ValidarExpediente(e);
    return Exigir(problema.isEmpty(), problema, EdInicio[0]);
}

void TDlgExpediente::Salvar() {
    QString erro;
    QWidget* campo = nullptr;
    // One transaction spans the schedule and the printer marks, so both are confirmed together at
    // the end.
    TTransacao t(*Banco);
    SalvarExpediente(*Banco, Ler(&erro, &campo));
    for (const auto& [id, c] : CkSozinha)
        DefinirImprimeSozinha(*Banco, id, c->isChecked());
    t.Confirmar();
}
