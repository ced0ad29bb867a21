/*
 * Edits when a quote without an answer becomes due for a reminder and the two message texts. The
 * constructor loads the stored settings into the fields, and Ler turns the fields back into
 * settings. Validar and Salvar both go through Ler, so what is checked and what is stored are
 * built by the same rules.
 */
#include "screens/pagamentos/dlg_config_lembrete.h"

#include "data/banco.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

#include <QPlainTextEdit>

TDlgConfigLembrete::TDlgConfigLembrete(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(620, 610);
    DefinirCabecalho(QStringLiteral("Lembretes"), QStringLiteral("Quando lembrar e o que a mensagem diz"),
                     Glifo(0xEA8F));
    const TConfigLembrete c = CarregarConfigLembrete(*Banco);
    EdDias = CriarEdit(FCorpo, 28, 18, 220, QStringLiteral("Orçamento sem resposta há"), true,
                       QStringLiteral("dias"));
    // No decimals, because Ler turns the value into a whole number of days.
    EdDias->DefinirCasas(0);
    EdDias->DefinirValor(c.DiasOrcamento);
    MmSaldo = CriarMemo(FCorpo, 28, 92, 564, 126, QStringLiteral("Pedido com saldo"));
    MmSaldo->setPlainText(c.ModeloSaldo);
    MmOrcamento = CriarMemo(FCorpo, 28, 252, 564, 126, QStringLiteral("Orçamento sem resposta"));
    MmOrcamento->setPlainText(c.ModeloOrcamento);
    CriarNota(
        FCorpo, 28, 412, 564, 40,
        QStringLiteral("Campos: {cliente} (o primeiro nome), {documento}, {valor}, {vencimento} e {pix} "
                       "(o copia e cola do valor, com a chave Pix da loja). Uma linha com um campo vazio "
                       "sai da mensagem."),
        CorTextoSuave);
}

bool TDlgConfigLembrete::Executar() {
    TDlgConfigLembrete d;
    return d.exec() == QDialog::Accepted;
}

TConfigLembrete TDlgConfigLembrete::Ler() const {
    TConfigLembrete c;
    c.DiasOrcamento = static_cast<int>(EdDias->Valor());
    // Apagado volta ao padrão, como o dono carrega.
    c.ModeloSaldo = MmSaldo->toPlainText().trimmed().isEmpty() ? ModeloSaldoPadrao() : MmSaldo->toPlainText();
    // Trimming serves only to detect a text of nothing but spaces or line breaks; any other text
    // is kept as typed, with its outer spaces and blank lines.
    c.ModeloOrcamento =
        MmOrcamento->toPlainText().trimmed().isEmpty() ? ModeloOrcamentoPadrao() : MmOrcamento->toPlainText();
    return c;
}

bool TDlgConfigLembrete::Validar() {
    const TProblemaCadastro p = ValidarConfigLembrete(Ler());
    // A problem that names neither template falls to the days field, so Exigir receives a field in
    // every case.
    QWidget* campo = p.Campo == QLatin1String("modelo_saldo")       ? static_cast<QWidget*>(MmSaldo)
                     : p.Campo == QLatin1String("modelo_orcamento") ? static_cast<QWidget*>(MmOrcamento)
                                                                    : static_cast<QWidget*>(EdDias);
    return Exigir(p.Ok(), p.Mensagem, campo);
}

void TDlgConfigLembrete::Salvar() {
    SalvarConfigLembrete(*Banco, Ler());
}
