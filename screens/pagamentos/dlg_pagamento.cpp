/*
 * Records a payment or a refund for a stored document, with the same dialog serving both. Preparar
 * must run before the dialog is shown, since it reads the totals and creates the fields; the
 * constructor only sets the size. LerCampos gathers the fields into one entry, which Validar
 * checks against the totals read by Preparar and Salvar sends to the ledger. FEstorno carries the
 * chosen mode through all of these steps.
 */
#include "screens/pagamentos/dlg_pagamento.h"

#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

TDlgPagamento::TDlgPagamento(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(520, 318);
}

bool TDlgPagamento::Executar(int documentoId, bool estorno, const TSugestao& sugestao) {
    TDlgPagamento d;
    d.Preparar(documentoId, estorno, sugestao);
    return d.exec() == QDialog::Accepted;
}

void TDlgPagamento::Preparar(int documentoId, bool estorno, const TSugestao& sugestao) {
    FEstorno = estorno;
    // The refund needs more height for the reason field, which also pushes the note below it from
    // 100 to 166.
    if (estorno) DefinirTamanho(520, 372);
    // LerCampos takes the document id from FPagamento, so it has to be set before anything reads
    // the fields.
    FPagamento.DocumentoId = documentoId;
    FTotal = TotalDoDocumento(*Banco, documentoId);
    FRecebido = ValorPagoDoDocumento(*Banco, documentoId);
    const QString codigo = CodigoDoDocumento(*Banco, documentoId);
    // The balance never goes below zero: a total of 100 with 120 received gives 0, not -20.
    const double saldo = std::max(0.0, ArredondarCentavos(FTotal - FRecebido));
    if (estorno)
        DefinirCabecalho(QStringLiteral("Estornar pagamento"),
                         QStringLiteral("%1  \u00B7  recebido %2").arg(codigo, FormatarMoeda(FRecebido)),
                         Glifo(0xE7A7));
    else
        DefinirCabecalho(QStringLiteral("Registrar pagamento"),
                         QStringLiteral("%1  \u00B7  saldo %2").arg(codigo, FormatarMoeda(saldo)),
                         Glifo(0xE8C7));

    EdValor =
        CriarEdit(FCorpo, 28, 18, 150, estorno ? QStringLiteral("Valor devolvido") : QStringLiteral("Valor"),
                  true, {}, QStringLiteral("R$"));
    EdValor->DefinirCasas(2);
    // A positive suggestion wins. Without one, a refund proposes all that was received and a
    // payment proposes the balance: with a total of 150 and 50 received, that is 50 for the refund
    // and 100 for the payment.
    EdValor->DefinirValor(sugestao.Valor > 0 ? sugestao.Valor : estorno ? FRecebido : saldo);
    DtData = CriarData(FCorpo, 194, 18, 140, QStringLiteral("Data"));
    DtData->setDate(Hoje());
    DtData->setMaximumDate(Hoje());
    CbForma = CriarCombo(FCorpo, 350, 18, 142, QStringLiteral("Forma"));
    // Every entry gets the id 0, so the form is chosen and read back by its text, not by an id.
    for (const QString& f : FormasDoLivro())
        CbForma->AdicionarId(f, 0);
    CbForma->SelecionarTexto(sugestao.Forma.isEmpty() ? FormaPix : sugestao.Forma);
    if (estorno) {
        EdMotivo = CriarEdit(FCorpo, 28, 92, 464, QStringLiteral("Motivo do estorno *"));
        EdMotivo->setPlaceholderText(QStringLiteral("Ex.: peça com defeito, pedido cancelado"));
    }
    LbResumo =
        CriarNota(FCorpo, 28, estorno ? 166 : 100, 464, 40,
                  estorno ? QStringLiteral("O estorno entra no livro como um valor negativo, com o motivo, "
                                           "e o valor recebido do documento diminui.")
                          : QStringLiteral("Total %1  \u00B7  já recebido %2. O pagamento entra no livro "
                                           "com a data escolhida (o relatório do MEI conta por ela).")
                                .arg(FormatarMoeda(FTotal), FormatarMoeda(FRecebido)),
                  CorTextoSuave);
    BotaoSalvar()->DefinirCaption(estorno ? QStringLiteral("Estornar") : QStringLiteral("Registrar"));
}

TNovoPagamento TDlgPagamento::LerCampos() const {
    TNovoPagamento p;
    p.DocumentoId = FPagamento.DocumentoId;
    p.Valor = EdValor->Valor();
    p.Data = DtData->date();
    p.Forma = CbForma->currentText();
    p.Estorno = FEstorno;
    // EdMotivo exists only for a refund, so an ordinary payment leaves the reason empty.
    if (EdMotivo) p.Motivo = EdMotivo->text();
    return p;
}

bool TDlgPagamento::Validar() {
    // The amount is checked against the totals read when the dialog was prepared, not against a
    // new reading of the database.
    const TProblemaCadastro p = ValidarPagamento(LerCampos(), FTotal, FRecebido, Hoje());
    QWidget* campo = p.Campo == QLatin1String("data")     ? static_cast<QWidget*>(DtData)
                     : p.Campo == QLatin1String("forma")  ? static_cast<QWidget*>(CbForma)
                     : p.Campo == QLatin1String("motivo") ? static_cast<QWidget*>(EdMotivo)
                                                          : static_cast<QWidget*>(EdValor);
    return Exigir(p.Ok(), p.Mensagem, campo);
}

void TDlgPagamento::Salvar() {
    // The entry is kept before it is written, so Pagamento() gives the caller what was sent to the
    // ledger.
    FPagamento = LerCampos();
    LancarPagamento(*Banco, FPagamento);
}
