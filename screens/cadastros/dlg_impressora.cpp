#include "screens/cadastros/dlg_impressora.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

namespace {

constexpr char16_t kGlifo = 0xE749;

TEditModerno* CampoNumerico(QWidget* pai, int x, int y, int largura, const QString& rotulo, int casas,
                            const QString& sufixo, const QString& prefixo = {}) {
    TEditModerno* e = CriarEdit(pai, x, y, largura, rotulo, true, sufixo, prefixo);
    e->DefinirCasas(casas);
    return e;
}

} // namespace

TPreviaImpressora CalcularPreviaImpressora(double potenciaW, double valor, double vidaH, double manutH,
                                           double custoKwh) {
    const double energia = custoKwh * (potenciaW / 1000);
    // Vida útil 0: sem depreciação, em vez de dividir por zero.
    const double depreciacao = vidaH > 0 ? valor / vidaH : 0;
    TPreviaImpressora r;
    r.CustoHora = QStringLiteral("Custo da máquina: ") + FormatarMoeda(manutH + (energia + depreciacao)) +
                  QStringLiteral(" por hora");
    r.Detalhe = QStringLiteral("Energia %1  \u00B7  Depreciação %2  \u00B7  Manutenção %3   (kWh a %4)")
                    .arg(FormatarMoeda(energia), FormatarMoeda(depreciacao), FormatarMoeda(manutH),
                         FormatarMoeda(custoKwh));
    return r;
}

TDlgImpressora::TDlgImpressora(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(620, 520);
    DefinirCabecalho(QStringLiteral("Nova impressora"),
                     QStringLiteral("Usada para calcular energia, depreciação e manutenção"), Glifo(kGlifo));
    EdNome = CriarEdit(FCorpo, 28, 20, 360, QStringLiteral("Nome / apelido *"));
    EdModelo = CriarEdit(FCorpo, 405, 20, 187, QStringLiteral("Modelo"));
    EdPotencia = CampoNumerico(FCorpo, 28, 94, 170, QStringLiteral("Potência média"), 0, QStringLiteral("W"));
    EdValor = CampoNumerico(FCorpo, 215, 94, 180, QStringLiteral("Valor pago"), 2, {}, QStringLiteral("R$"));
    EdVida =
        CampoNumerico(FCorpo, 412, 94, 180, QStringLiteral("Vida útil estimada"), 0, QStringLiteral("h"));
    EdManut = CampoNumerico(FCorpo, 28, 168, 170, QStringLiteral("Manutenção por hora"), 2,
                            QStringLiteral("/h"), QStringLiteral("R$"));
    const QString dica =
        QStringLiteral("Bicos, correias, PEI, lubrificação... divididos pelas horas de uso.");
    EdManut->setToolTip(dica);
    EdManut->Caixa()->setToolTip(dica);
    CkAtivo = CriarCheck(FCorpo, 215, 200, 180, QStringLiteral("Impressora ativa"));
    CkAtivo->setChecked(true);

    TCard* previa = CriarCard(FCorpo, 28, 246, 564, 86);
    previa->DefinirCorFundo(CorPrimariaSuave);
    previa->DefinirCorBorda(CorNenhuma);
    LbCustoHora = CriarRotulo(previa, 18, 14, QString(), 12, CorPrimaria, true);
    LbDetalhe = CriarRotulo(previa, 18, 46, QString(), 9, CorTextoSuave, false);

    for (TEditModerno* e : {EdPotencia, EdValor, EdVida, EdManut})
        connect(e, &QLineEdit::textChanged, this, &TDlgImpressora::AtualizarPrevia);
    AtualizarPrevia();
}

int TDlgImpressora::Executar(int id) {
    TDlgImpressora d;
    d.Preparar(id);
    return d.exec() == QDialog::Accepted ? d.FId : 0;
}

void TDlgImpressora::Preparar(int id) {
    FId = id > 0 ? id : 0;
    if (FId > 0) Carregar();
}

void TDlgImpressora::Carregar() {
    const TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM impressora WHERE id = :id"), {FId});
    if (q.Fim()) return;
    EdNome->setText(q.Texto(QStringLiteral("nome")));
    EdModelo->setText(q.Texto(QStringLiteral("modelo")));
    EdPotencia->DefinirValor(ValorParaNumero(q.Valor(QStringLiteral("potencia_w"))));
    EdValor->DefinirValor(ValorParaNumero(q.Valor(QStringLiteral("valor"))));
    EdVida->DefinirValor(ValorParaNumero(q.Valor(QStringLiteral("vida_util_h"))));
    EdManut->DefinirValor(ValorParaNumero(q.Valor(QStringLiteral("manutencao_h"))));
    CkAtivo->setChecked(ValorParaInteiro(q.Valor(QStringLiteral("ativo"))) == 1);
    // Texto longo carregado mostra o começo, não o fim.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setCursorPosition(0);
    DefinirCabecalho(QStringLiteral("Editar impressora"), EdNome->text(), Glifo(kGlifo));
}

void TDlgImpressora::AtualizarPrevia() {
    const TPreviaImpressora p = CalcularPreviaImpressora(
        EdPotencia->Valor(), EdValor->Valor(), EdVida->Valor(), EdManut->Valor(), Banco->Config().CustoKwh);
    LbCustoHora->setText(p.CustoHora);
    LbDetalhe->setText(p.Detalhe);
}

bool TDlgImpressora::Validar() {
    return Exigir(!EdNome->text().trimmed().isEmpty(), QStringLiteral("Informe o nome da impressora."),
                  EdNome) &&
           Exigir(EdPotencia->Valor() > 0,
                  QStringLiteral("Informe a potência média (W). Ex.: 150 para FDM de mesa."), EdPotencia);
}

void TDlgImpressora::Salvar() {
    TParametros p = {
        EdNome->text().trimmed(), EdModelo->text().trimmed(), EdPotencia->Valor(),         EdValor->Valor(),
        EdVida->Valor(),          EdManut->Valor(),           CkAtivo->isChecked() ? 1 : 0};
    if (FId == 0) {
        Banco->Exec(QStringLiteral("INSERT INTO impressora (nome, modelo, potencia_w, valor, vida_util_h, "
                                   "manutencao_h, ativo) VALUES (:a, :b, :c, :d, :e, :f, :g)"),
                    p);
        FId = static_cast<int>(Banco->UltimoId());
    } else {
        p.push_back(FId);
        Banco->Exec(
            QStringLiteral("UPDATE impressora SET nome = :a, modelo = :b, potencia_w = :c, valor = :d, "
                           "vida_util_h = :e, manutencao_h = :f, ativo = :g WHERE id = :id"),
            p);
    }
}
