#pragma once

#include "ui/pagina.h"
#include "update/atualizacao.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class TAbaCanais;
class TAbaRecebimentos;
class TBlocoEndereco;
struct TConfig;
struct TDadosEmpresa;
class TCheckModerno;
class TComboModerno;
class TEditModerno;
class TRotulo;

// "Configurações": padrões de preço e de documento, dados da empresa com o logotipo, formas de
// recebimento com o Mercado Pago, e as ferramentas de dados (backup, pastas, atualização), em quatro
// abas. Cada visita relê tudo do banco, então o que não foi salvo some ao sair da página; "Salvar
// alterações" confere e grava as quatro abas de uma vez.
class TPagConfiguracoes : public TPagina {
    Q_OBJECT

public:
    explicit TPagConfiguracoes(QWidget* pai = nullptr);
    ~TPagConfiguracoes() override;

    void Atualizar() override;
    void AbrirAba(int aba); // 0 a 4 (4: canais de venda); outro valor não faz nada
    int AbaAtual() const { return FAbaAtual; }
    QScrollArea* Area(int aba) const { return FAreas.at(aba); }
    // Confere e grava as quatro abas; verdadeiro quando gravou.
    bool SalvarConfiguracoes(bool confirmar);
    // Abre a aba, avisa e põe o foco no controle (quando ele pode recebê-lo).
    void AvisarCampo(int aba, const QString& mensagem, QWidget* controle);

    void SelecionarLogo();
    void RemoverLogo();
    const QString& Logo() const { return FLogo; }
    void FazerBackupAgora();
    void VerificarAtualizacoes();

    // A verificação manual achou versão nova: a janela mostra o aviso de atualização.
    std::function<void(const TInfoVersao&)> OnAtualizacaoDisponivel;

    static constexpr int kQuantidadeAbas = 5;
    std::array<TBotao*, kQuantidadeAbas> FAbas{};

    // Precificação e documentos
    TEditModerno* EdKwh = nullptr;
    TEditModerno* EdMaoObra = nullptr;
    TEditModerno* EdMargem = nullptr;
    TEditModerno* EdFalha = nullptr;
    TBotao* BtTaxaMedida = nullptr; // "Usar a medida": a taxa de falha medida nos últimos 12 meses
    double FTaxaMedida = -1;
    TEditModerno* EdImpostos = nullptr;
    TEditModerno* EdEmbalagem = nullptr;
    TCheckModerno* CkArredondar = nullptr;
    TEditModerno* EdValidade = nullptr;
    TEditModerno* EdPrazo = nullptr;
    TComboModerno* CbPagamento = nullptr;
    TComboModerno* CbPrecoCompra = nullptr; // o preço do kg depois de uma entrada de filamento
    QPlainTextEdit* MmTermos = nullptr;
    TEditModerno* EdPrecoMinimo = nullptr;
    TEditModerno* EdTaxaPreparacao = nullptr;

    // Empresa
    TEditModerno* EdNome = nullptr;
    TEditModerno* EdRazao = nullptr;
    TEditModerno* EdCnpj = nullptr;
    TEditModerno* EdTelefone = nullptr;
    TEditModerno* EdWhats = nullptr;
    TEditModerno* EdEmail = nullptr;
    TEditModerno* EdInsta = nullptr;
    TEditModerno* EdSite = nullptr;
    TBlocoEndereco* Endereco() const { return FEndereco.get(); }
    QLabel* ImgLogo = nullptr;
    TRotulo* LbLogo = nullptr;

    // Recebimentos
    TAbaRecebimentos* FRecebimentos = nullptr;
    // Canais de venda
    TAbaCanais* FCanais = nullptr;

    // Dados e backup
    TRotulo* LbBanco = nullptr;
    TRotulo* LbVersao = nullptr;
    TBotao* BtAtualizacao = nullptr;
    TEditModerno* EdServicoCep = nullptr;

protected:
    void Construir() override;

private:
    QWidget* CriarArea(int aba, int alturaConteudo);
    void ConstruirPrecificacao(QWidget* area);
    void ConstruirEmpresa(QWidget* area);
    void ConstruirDados(QWidget* area);
    void CarregarConfig();
    void CarregarEmpresa();
    TDadosEmpresa EmpresaDosCampos() const;
    TConfig ConfigDosCampos() const;
    bool Validar();
    // O logotipo escolhido passa a ser o da loja (o arquivo); o caminho vai para o banco com o resto.
    void GuardarLogo();
    void AtualizarLogo();
    void ConcluirVerificacao(TResultadoVerificacao resultado, const TInfoVersao& info, const QString& erro);

    std::array<QScrollArea*, kQuantidadeAbas> FAreas{};
    std::unique_ptr<TBlocoEndereco> FEndereco;
    int FAbaAtual = 0;
    QString FLogo; // caminho do logotipo escolhido; vai para empresa.logo ao salvar
};
