/*
 * Builds the address fields in a given parent and completes them from a CEP lookup. Typing runs
 * AoDigitarCep, which formats the text and, at eight digits, calls ConsultarCep; the answer enters
 * ReceberCep, which fills the other fields. FConsultado remembers the last CEP requested, so an
 * edit that leaves the digits unchanged does not repeat the request. The block is not a widget and
 * its callbacks capture this, so it must live as long as EdCep.
 */
#include "screens/bloco_endereco.h"

#include "core/catalogo.h"
#include "core/cep.h"
#include "data/banco.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/rotulo.h"

#include <QPointer>

namespace {

// Quantos algarismos há antes da posição `pos` de `texto`.
int AlgarismosAntes(const QString& texto, int pos) {
    int n = 0;
    for (int i = 0; i < pos && i < texto.size(); ++i)
        if (texto.at(i).isDigit()) ++n;
    return n;
}

// A posição logo depois do n-ésimo algarismo de `texto`.
int DepoisDoAlgarismo(const QString& texto, int n) {
    // Zero digits before the cursor means the start of the text. If the text has fewer than n
    // digits, the result is its end.
    if (n <= 0) return 0;
    for (int i = 0; i < texto.size(); ++i)
        if (texto.at(i).isDigit() && --n == 0) return i + 1;
    return int(texto.size());
}

} // namespace

TBlocoEndereco::TBlocoEndereco(QWidget* pai, int x, int y, const std::array<int, 6>& l, int espaco,
                               const QString& rotuloRua) {
    int cx = x;
    // Returns the current x and advances past the field: from x = 10, width 100 and gap 12, the
    // next one starts at 122. Call it once per field, in screen order.
    const auto proximo = [&cx, espaco](int largura) {
        const int atual = cx;
        cx += largura + espaco;
        return atual;
    };
    EdCep = CriarEdit(pai, proximo(l[0]), y, l[0], QStringLiteral("CEP"));
    EdCep->setPlaceholderText(QStringLiteral("00000-000"));
    EdRua = CriarEdit(pai, proximo(l[1]), y, l[1], rotuloRua);
    EdNumero = CriarEdit(pai, proximo(l[2]), y, l[2], QStringLiteral("Número"));
    // Embaixo da caixa do CEP, antes do rótulo da linha de baixo.
    LbAvisoCep = CriarRotulo(pai, x + 2, y + 63, QString(), 8, CorPerigo, false);
    LbAvisoCep->hide();
    cx = x;
    EdBairro = CriarEdit(pai, proximo(l[3]), y + 74, l[3], QStringLiteral("Bairro"));
    EdCidade = CriarEdit(pai, proximo(l[4]), y + 74, l[4], QStringLiteral("Cidade"));
    CbUf = CriarCombo(pai, proximo(l[5]), y + 74, l[5], QStringLiteral("UF"));
    // The empty entry must stay at index 0, where Exibir falls back when no UF is selected.
    CbUf->AdicionarId(QString(), 0);
    for (const QString& uf : UFs())
        CbUf->AdicionarId(uf, 0);
    CbUf->setCurrentIndex(0);
    // Só o que o dono digita: o CEP mostrado por Exibir não é consultado.
    QObject::connect(EdCep, &QLineEdit::textEdited, EdCep, [this](const QString& t) { AoDigitarCep(t); });
}

void TBlocoEndereco::AoDigitarCep(const QString& texto) {
    const QString formatado = FormatarCepDigitado(texto);
    if (formatado != texto) {
        // O cursor fica depois do mesmo algarismo em que estava.
        const int algarismos = AlgarismosAntes(texto, EdCep->cursorPosition());
        // setText moves the cursor, so the digits were counted before it. For 1234567 with the
        // cursor after the 6, the text 12345-67 puts it at position 7, past the hyphen. setText
        // does not emit textEdited, so this does not call the method again.
        EdCep->setText(formatado);
        EdCep->setCursorPosition(DepoisDoAlgarismo(formatado, algarismos));
    }
    LbAvisoCep->hide();
    const QString cep = DigitosCep(formatado);
    if (cep.size() != 8) {
        // An incomplete CEP forgets the last request, so completing the same one again asks once
        // more.
        FConsultado.clear();
        return;
    }
    if (cep == FConsultado) return;
    FConsultado = cep;
    // This class is not a QObject, so the field stands in for its lifetime: if EdCep is gone when
    // the answer arrives, the block is not touched.
    QPointer<TEditModerno> campo = EdCep;
    ConsultarCep(Banco ? Banco->Config().ServicoCep : QString(), cep, [this, campo](const TRespostaCep& r) {
        if (campo) ReceberCep(r);
    });
}

void TBlocoEndereco::ReceberCep(const TRespostaCep& r) {
    // O dono já trocou o CEP: a resposta é de outro.
    if (DigitosCep(EdCep->text()) != r.Cep) return;
    if (r.Situacao == TSituacaoCep::scNaoEncontrado) {
        LbAvisoCep->setText(QStringLiteral("CEP não encontrado"));
        LbAvisoCep->show();
        return;
    }
    // Any other outcome stays silent and leaves the fields as they are.
    if (r.Situacao != TSituacaoCep::scEncontrado) return;
    const TEndereco atual = Ler();
    // Merged with what the fields hold now, not at the time of the request, so text typed
    // meanwhile is taken into account. The number is not changed.
    const TEndereco novo = CompletarEndereco(atual, r.Endereco);
    if (novo.Rua != atual.Rua) EdRua->setText(novo.Rua);
    if (novo.Bairro != atual.Bairro) EdBairro->setText(novo.Bairro);
    if (novo.Cidade != atual.Cidade) EdCidade->setText(novo.Cidade);
    if (novo.Uf != atual.Uf) CbUf->SelecionarTexto(novo.Uf);
    for (TEditModerno* campo : {EdRua, EdBairro, EdCidade})
        campo->setCursorPosition(0);
}

void TBlocoEndereco::Exibir(const TEndereco& e) {
    EdCep->setText(e.Cep);
    EdRua->setText(e.Rua);
    EdNumero->setText(e.Numero);
    EdBairro->setText(e.Bairro);
    EdCidade->setText(e.Cidade);
    for (TEditModerno* campo : {EdCep, EdRua, EdNumero, EdBairro, EdCidade})
        campo->setCursorPosition(0); // texto longo mostra o começo
    CbUf->SelecionarTexto(e.Uf);
    if (CbUf->currentIndex() < 0) CbUf->setCurrentIndex(0);
    LbAvisoCep->hide();
    // Forgotten so that editing the CEP of the displayed address can trigger a lookup even if it
    // was the last one requested.
    FConsultado.clear();
}

TEndereco TBlocoEndereco::Ler() const {
    return {EdCep->text(),    EdRua->text(),    EdNumero->text(),
            EdBairro->text(), EdCidade->text(), CbUf->currentText()};
}
