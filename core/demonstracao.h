#pragma once

#include <cstdint>

class TBanco;

// Dados de demonstração: clientes, catálogo, produtos, orçamentos e pedidos realistas
// espalhados pelos últimos meses (12, ou quantos se pedir), feitos pelos mesmos serviços que as telas usam.
// Para capturas de tela, demonstrações e benchmarks. A mesma semente dá os mesmos dados
// (relativos à data de hoje).
struct TOpcoesDemonstracao {
    int Clientes = 200;
    int Documentos = 3000;
    int Meses = 12; // quanto tempo para trás vão as emissões
    uint64_t Semente = 20240601;
};

struct TResumoDemonstracao {
    int Clientes = 0;
    int Materiais = 0;
    int Impressoras = 0;
    int Produtos = 0;
    int Orcamentos = 0;
    int Pedidos = 0;
};

// Recusa (EFilavanto) um banco que já tenha documentos, sem mudar nada.
TResumoDemonstracao GerarDemonstracao(TBanco& banco, const TOpcoesDemonstracao& opcoes);
bool BancoTemDocumentos(TBanco& banco);
