#pragma once

#include "core/endereco.h"

#include <array>

class QWidget;
class TComboModerno;
class TEditModerno;

// Os campos de um endereço em duas linhas (CEP, rua e número; bairro, cidade e UF), do cliente e
// da loja: criados, preenchidos e lidos de um jeito só.
class TBlocoEndereco {
public:
    // Em (x, y) de `pai`, unidades de 96 DPI; `larguras` na ordem dos campos, `espaco` entre eles e
    // 74 entre as linhas. `rotuloRua`: o do cliente diz "Rua / Logradouro".
    TBlocoEndereco(QWidget* pai, int x, int y, const std::array<int, 6>& larguras, int espaco,
                   const QString& rotuloRua);

    void Exibir(const TEndereco& e);
    TEndereco Ler() const;

    TEditModerno* EdCep;
    TEditModerno* EdRua;
    TEditModerno* EdNumero;
    TEditModerno* EdBairro;
    TEditModerno* EdCidade;
    TComboModerno* CbUf;
};
