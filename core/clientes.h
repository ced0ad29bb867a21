#pragma once

#include "core/endereco.h"
#include "core/paginas.h"
#include "core/validacao.h"
#include "data/consulta.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TBanco;

// Dono da tabela "cliente": o registro, as regras do cadastro e todo comando que lê ou grava nela.

struct TCliente {
    int Id = 0; // 0 = ainda não gravado
    QString Nome;
    QString Documento; // CPF ou CNPJ, gravado com a máscara
    QString Telefone;
    QString Email;
    TEndereco Endereco;
    QString Observacao;

    friend bool operator==(const TCliente&, const TCliente&) = default;
};

// O primeiro problema do cadastro (nome vazio, CPF/CNPJ ou e-mail inválidos), com a coluna do campo.
TProblemaCadastro ValidarCliente(const TCliente& c);

// Falso (e o registro vazio) quando o cliente não existe.
bool CarregarCliente(TBanco& banco, int id, TCliente& c);
// Confere, normaliza (nome e e-mail aparados, CPF/CNPJ e telefone com a máscara) e grava; um cliente
// novo ganha o Id. Lança EFilavanto com a mensagem da regra que falhou.
void SalvarCliente(TBanco& banco, TCliente& c);

struct TNomeCliente {
    int Id = 0;
    QString Nome;
};
// Todos os clientes, em ordem de nome.
std::vector<TNomeCliente> ListarNomesClientes(TBanco& banco);

// A escolha do cliente num documento: os primeiros `limite` clientes, em ordem de nome, cujo nome
// contém o texto ou cujo CPF/CNPJ ou (texto sem letras) telefone, sem a pontuação, contém os dígitos dele
// ("%" e "_" valem como curingas, como na lista de clientes). Texto vazio: os primeiros pelo nome.
struct TClienteAchado {
    int Id = 0;
    QString Nome;
    QString Documento;
    QString Telefone;
};
std::vector<TClienteAchado> ProcurarClientes(TBanco& banco, const QString& texto, int limite);
// O nome do cliente; vazio quando não existe.
QString NomeDoCliente(TBanco& banco, int id);
// O nome e o telefone dos clientes de `ids` (repetidos ou não, em qualquer ordem), numa consulta só: as
// listas de milhares de documentos, sem uma busca na tabela por linha. Um id sem cliente fica de fora.
struct TContatoCliente {
    QString Nome;
    QString Telefone;
};
std::unordered_map<int, TContatoCliente> ContatosDosClientes(TBanco& banco, const std::vector<int>& ids);

// A lista de clientes com os pedidos (não cancelados) e o total comprado, em ordem de nome. `filtro`
// procura no nome, telefone, documento e cidade ("%" e "_" digitados valem como curingas); o CPF/CNPJ
// também por qualquer trecho sem a pontuação ("ABC345" acha 12.ABC.345/01DE-35).
TConsulta ListarClientes(TBanco& banco, const QString& filtro);
// A mesma lista para ler aos trechos (TPaginas), pela ordem do nome.
TListaPaginada ListaPaginadaClientes(const QString& filtro);

// Quantos orçamentos e pedidos (de qualquer situação) o cliente tem.
int64_t DocumentosDoCliente(TBanco& banco, int id);
// Por que o cliente não pode ser excluído (ele tem documentos); vazio quando pode.
QString MotivoParaNaoExcluirCliente(TBanco& banco, int id);
// Exclui; com documentos, lança EFilavanto com o motivo e nada muda.
void ExcluirCliente(TBanco& banco, int id);

// Só o que a cobrança e a mensagem precisam, sem ler o registro inteiro; vazio sem o cliente.
QString TelefoneDoCliente(TBanco& banco, int id);
QString EmailDoCliente(TBanco& banco, int id);
