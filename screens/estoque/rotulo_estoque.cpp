#include "screens/estoque/rotulo_estoque.h"

#include "data/banco.h"
#include "ui/tema.h"

TRotuloEstoque::TRotuloEstoque(QWidget* pai, int x, int y, int largura) : TRotulo(pai) {
    DefinirAutoTamanho(false);
    setGeometry(EscalaDpi(x), EscalaDpi(y), EscalaDpi(largura), EscalaDpi(18));
    AplicarFonte(this, 9, CorTextoSuave, false);
    hide();
}

void TRotuloEstoque::Mostrar(const TAvisoEstoque& aviso) {
    FNivel = aviso.Nivel;
    const bool falta = aviso.Nivel == TNivelAviso::naFalta;
    const TCor cor = falta ? CorAlerta : aviso.Nivel == TNivelAviso::naNegativo ? CorPerigo : CorTextoSuave;
    AplicarFonte(this, 9, cor, falta);
    // Cortado com reticências; o texto inteiro na dica.
    setText(fontMetrics().elidedText(aviso.Texto, Qt::ElideRight, width()));
    setToolTip(aviso.Texto);
    setVisible(aviso.Nivel != TNivelAviso::naNenhum);
}

void TRotuloEstoque::ConferirMaterial(int materialId, double gramas) {
    // Sem peso ainda, o estoque do material já aparece.
    if (materialId <= 0) {
        Mostrar({});
        return;
    }
    Mostrar(AvisoDoEstoque(ConferirNecessidades(*Banco, 0, {{materialId, gramas > 0 ? gramas : 0}})));
}

void TRotuloEstoque::ConferirDocumento(const TDocumento& doc) {
    Mostrar(AvisoDoEstoque(
        ConferirNecessidades(*Banco, doc.Id, NecessidadesDoDocumento(doc), DocumentoVaiSerProduzido(doc))));
}

void TRotuloEstoque::ConferirItem(const TDocumento& doc, int indice, const TItemDoc& item) {
    // O documento inteiro conta (outro item do mesmo material também gasta), mas só o material deste
    // item aparece.
    std::vector<TSituacaoNecessidade> s = ConferirNecessidades(
        *Banco, doc.Id, NecessidadesComItem(doc, indice, item), DocumentoVaiSerProduzido(doc));
    std::erase_if(s, [&item](const TSituacaoNecessidade& x) { return x.MaterialId != item.MaterialId; });
    Mostrar(AvisoDoEstoque(s));
}
