#pragma once

#include "core/endereco.h"
#include "core/validacao.h"

#include <QString>

class TBanco;

// Dono da tabela "empresa" (uma linha só, id 1): os dados da loja que saem nos documentos.

struct TDadosEmpresa {
    QString NomeFantasia, RazaoSocial, Cnpj, Telefone, Whatsapp, Email, Instagram, Site;
    TEndereco Endereco;
    QString Logo;     // caminho do arquivo na pasta de dados; vazio sem logotipo
    QString ChavePix; // a chave da loja, repetida aqui pelos recebimentos

    friend bool operator==(const TDadosEmpresa&, const TDadosEmpresa&) = default;
};

TDadosEmpresa CarregarDadosEmpresa(TBanco& banco);
// O primeiro problema (nome fantasia vazio, CNPJ/CPF inválido), com a coluna do campo.
TProblemaCadastro ValidarDadosEmpresa(const TDadosEmpresa& e);
// Confere, normaliza (CNPJ/CPF e telefones com a máscara, textos aparados) e grava; a chave Pix não
// muda por aqui (é dos recebimentos). Lança EFilavanto com a mensagem da regra que falhou.
void SalvarDadosEmpresa(TBanco& banco, TDadosEmpresa& e);
// Só o nome fantasia (o rodapé do menu, a descrição da cobrança).
QString NomeFantasiaEmpresa(TBanco& banco);
QString CidadeEmpresa(TBanco& banco);
// A cópia da chave Pix que a empresa guarda, escrita junto com os recebimentos.
void DefinirChavePixEmpresa(TBanco& banco, const QString& chave);
