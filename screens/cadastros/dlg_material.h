#pragma once

#include "screens/cadastros/dlg_cadastro.h"

class TBotao;
class TCheckModerno;
class TComboModerno;
class TEditModerno;
class TRotulo;
struct TMaterialInfo;

// Cadastro de um material (filamento ou resina), com o custo por grama calculado enquanto se digita, o
// estoque mínimo e o estoque, que não se digita: só muda pelas ações (entrada de bobina, pesagem,
// ajuste), cada uma uma linha do livro, gravada na hora. Num material novo, a ação grava o material
// antes.
class TDlgMaterial : public TDlgCadastro {
    Q_OBJECT

public:
    explicit TDlgMaterial(QWidget* pai = nullptr);

    // O id gravado: com OK, ou quando uma ação mexeu no estoque (a lista tem o que atualizar); 0 quando
    // nada foi gravado.
    static int Executar(int id);

    TEditModerno* EdNome;
    TComboModerno* CbTipo;
    TEditModerno* EdMarca;
    TEditModerno* EdCor;
    TEditModerno* EdPreco;
    TEditModerno* EdMinimo;
    TCheckModerno* CkAtivo;
    TRotulo* LbCustoGrama;
    TRotulo* LbEstoque;
    TRotulo* LbDetalheEstoque;
    TBotao* BtEntrada;
    TBotao* BtPesar;
    TBotao* BtAjustar;
    TBotao* BtExtrato;

    // As ações do card do estoque (os botões chamam estas). Devolvem se o estoque mudou.
    bool AcaoEntrada();
    bool AcaoPesar();
    bool AcaoAjustar();
    void AcaoExtrato();
    bool MexeuNoEstoque() const { return FMexeu; }

protected:
    void PrepararNovo() override; // o primeiro tipo
    bool CarregarRegistro(int id) override;
    void AoPreparar() override;
    TProblemaCadastro ConferirRegistro() const override;
    int GravarRegistro() override;
    QString NomeDoRegistro() const override;

private:
    TMaterialInfo Registro() const;
    void AtualizarPrevia();
    void AtualizarEstoque();
    // A ação precisa do material gravado: o novo é conferido e gravado antes; depois, o estoque e o
    // preço do kg (que a compra pode ter mudado) voltam do banco.
    bool Agir(bool (*acao)(int materialId));

    bool FMexeu = false;
};

// "Custo por grama: R$ 0,1100   ·   Peça de 100 g: R$ 11,00" para um preço por kg.
QString TextoCustoGrama(double precoKg);
