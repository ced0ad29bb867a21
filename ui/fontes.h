#pragma once

#include <memory>

// As fontes que o processo enxerga: a configuração do sistema mais uma regra que deixa de fora as
// fontes web (WOFF e WOFF2). A Material Icons vem instalada em TTF e em WOFF2; sem a regra, o Qt podia
// escolher a WOFF2 e descomprimi-la (brotli) a cada partida, uns 7 ms. Nada muda nas fontes do sistema:
// a regra vale só para este processo. Sem efeito fora do Linux.
//
// Ler a configuração do sistema leva uns 6 ms: a leitura começa no construtor, numa linha de execução
// à parte (enquanto o QApplication é criado), e Aplicar() espera por ela e a torna a do processo, antes
// da primeira fonte pedida. Sem Aplicar, o destrutor espera a leitura e a descarta.
class TFontesDoProcesso {
public:
    TFontesDoProcesso();
    ~TFontesDoProcesso();
    TFontesDoProcesso(const TFontesDoProcesso&) = delete;
    TFontesDoProcesso& operator=(const TFontesDoProcesso&) = delete;
    void Aplicar();

private:
    struct TLeitura;
    std::unique_ptr<TLeitura> FLeitura;
};
