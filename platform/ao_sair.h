#pragma once

#include <utility>

// Executa uma ação ao sair do escopo, por retorno normal ou por exceção: restaurar um estado não
// depende de lembrar de cada caminho de saída. Cancelar() dispensa a ação (caminho de sucesso).
template <typename F> class TAoSair {
public:
    explicit TAoSair(F acao) : FAcao(std::move(acao)) {}
    TAoSair(const TAoSair&) = delete;
    TAoSair& operator=(const TAoSair&) = delete;
    ~TAoSair() {
        if (FAtivo) FAcao();
    }
    void Cancelar() { FAtivo = false; }

private:
    F FAcao;
    bool FAtivo = true;
};
