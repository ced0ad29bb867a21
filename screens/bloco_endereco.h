#pragma once

#include "core/endereco.h"

#include <QString>

#include <array>

class QWidget;
class TComboModerno;
class TEditModerno;
class TRotulo;
struct TRespostaCep;

// Os campos de um endereço em duas linhas (CEP, rua e número; bairro, cidade e UF), do cliente e
// da loja: criados, preenchidos e lidos de um jeito só. O CEP aparece como 00000-000 enquanto é
// digitado; completo, é consultado no serviço de CEP em segundo plano e preenche rua, bairro,
// cidade e UF onde ainda estão vazios ("CEP não encontrado" embaixo do campo quando não existe; sem
// rede ou sem resposta em 3 s, nada acontece).
class TBlocoEndereco {
public:
    // Em (x, y) de `pai`, unidades de 96 DPI; `larguras` na ordem dos campos, `espaco` entre eles e
    // 74 entre as linhas. `rotuloRua`: o do cliente diz "Rua / Logradouro".
    TBlocoEndereco(QWidget* pai, int x, int y, const std::array<int, 6>& larguras, int espaco,
                   const QString& rotuloRua);

    void Exibir(const TEndereco& e);
    TEndereco Ler() const;
    // A resposta de uma consulta (chamada quando ela chega; os testes chamam direto).
    void ReceberCep(const TRespostaCep& resposta);

    TEditModerno* EdCep;
    TEditModerno* EdRua;
    TEditModerno* EdNumero;
    TEditModerno* EdBairro;
    TEditModerno* EdCidade;
    TComboModerno* CbUf;
    TRotulo* LbAvisoCep;

private:
    void AoDigitarCep(const QString& texto);
    QString FConsultado; // o CEP (oito algarismos) da última consulta pedida
};
