#include "screens/bloco_endereco.h"

#include "core/catalogo.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"

TBlocoEndereco::TBlocoEndereco(QWidget* pai, int x, int y, const std::array<int, 6>& l, int espaco,
                               const QString& rotuloRua) {
    int cx = x;
    const auto proximo = [&cx, espaco](int largura) {
        const int atual = cx;
        cx += largura + espaco;
        return atual;
    };
    EdCep = CriarEdit(pai, proximo(l[0]), y, l[0], QStringLiteral("CEP"));
    EdRua = CriarEdit(pai, proximo(l[1]), y, l[1], rotuloRua);
    EdNumero = CriarEdit(pai, proximo(l[2]), y, l[2], QStringLiteral("Número"));
    cx = x;
    EdBairro = CriarEdit(pai, proximo(l[3]), y + 74, l[3], QStringLiteral("Bairro"));
    EdCidade = CriarEdit(pai, proximo(l[4]), y + 74, l[4], QStringLiteral("Cidade"));
    CbUf = CriarCombo(pai, proximo(l[5]), y + 74, l[5], QStringLiteral("UF"));
    CbUf->AdicionarId(QString(), 0);
    for (const QString& uf : UFs())
        CbUf->AdicionarId(uf, 0);
    CbUf->setCurrentIndex(0);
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
}

TEndereco TBlocoEndereco::Ler() const {
    return {EdCep->text(),    EdRua->text(),    EdNumero->text(),
            EdBairro->text(), EdCidade->text(), CbUf->currentText()};
}
