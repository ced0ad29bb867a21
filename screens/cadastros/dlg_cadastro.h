#pragma once

#include "core/validacao.h"
#include "ui/dlg_base.h"

#include <QHash>

// A base dos diálogos de cadastro (cliente, material, impressora, produto): o mesmo caminho de
// carregar, conferir e gravar pelo dono da tabela, o cabeçalho de novo e de edição (com o nome do
// registro) e, quando o dono recusa, o aviso com o foco no campo do problema.
class TDlgCadastro : public TDlgBase {
    Q_OBJECT

public:
    // id > 0 carrega o registro; senão, um novo. Depois, o que a tela precisar (AoPreparar).
    void Preparar(int id);
    int Id() const { return FId; }

protected:
    TDlgCadastro(QWidget* pai, const QString& tituloNovo, const QString& tituloEdicao,
                 const QString& subtitulo, char16_t glifo);

    // Preenche os campos com o registro; falso quando ele não existe mais.
    virtual bool CarregarRegistro(int id) = 0;
    // Os campos de um registro novo.
    virtual void PrepararNovo() {}
    // Depois de carregar ou de preparar um novo.
    virtual void AoPreparar() {}
    // O que o dono da tabela diz do registro nos campos.
    virtual TProblemaCadastro ConferirRegistro() const = 0;
    // Grava pelo dono e devolve o id.
    virtual int GravarRegistro() = 0;
    // O nome do registro carregado, para o cabeçalho de edição.
    virtual QString NomeDoRegistro() const = 0;

    // O campo que recebe o foco quando o problema é desta coluna.
    void LigarCampo(const QString& coluna, QWidget* campo);
    // Confere e grava sem fechar (uma ação que precisa do registro já gravado), com o cabeçalho de
    // edição; falso, com o aviso ou a falha mostrados, quando não gravou.
    bool GravarSemFechar();

    int FId = 0;

private:
    bool Validar() final;
    void Salvar() final;

    QString FTituloEdicao;
    char16_t FGlifo;
    QHash<QString, QWidget*> FCampos;
};

// Cria, prepara, mostra e devolve o id gravado; 0 quando cancelado.
template <class TDlg> int ExecutarCadastro(int id) {
    TDlg d;
    d.Preparar(id);
    return d.exec() == QDialog::Accepted ? d.Id() : 0;
}
