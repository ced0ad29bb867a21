#pragma once

#include "core/endereco.h"
#include "net/troca_http.h"

#include <QString>
#include <QUrl>

#include <functional>

// O CEP: a forma 00000-000 enquanto o dono digita e a consulta ao serviço público de CEP, que
// devolve rua, bairro, cidade e UF. O serviço é um endereço com "{cep}" no lugar dos oito
// algarismos; o padrão é o do ViaCEP (sem chave).
inline const QString kServicoCepPadrao = QStringLiteral("https://viacep.com.br/ws/{cep}/json/");

// Só os algarismos, no máximo oito.
QString DigitosCep(const QString& texto);
// "01310100" → "01310-100"; enquanto incompleto, o hífen entra depois do quinto algarismo.
QString FormatarCepDigitado(const QString& texto);

// O endereço da consulta de um CEP de oito algarismos; vazio quando o CEP não está completo ou o
// serviço não é um endereço http(s) com "{cep}" (vazio: o padrão).
QUrl UrlDoCep(const QString& servico, const QString& cep);

// Vazio (o padrão) ou um endereço http(s) com "{cep}".
bool ServicoCepValido(const QString& servico);

enum class TSituacaoCep {
    scEncontrado,
    scNaoEncontrado, // o serviço respondeu que o CEP não existe
    scSemResposta    // fora do ar, lento, resposta que não se entende: a tela não diz nada
};

struct TRespostaCep {
    TSituacaoCep Situacao = TSituacaoCep::scSemResposta;
    QString Cep;        // os oito algarismos consultados
    TEndereco Endereco; // Rua, Bairro, Cidade e Uf, quando encontrado
};

// Lê a resposta do serviço (JSON do ViaCEP: logradouro, bairro, localidade, uf; "erro": true
// quando não existe).
TRespostaCep LerRespostaCep(const QString& cep, const TRetornoHttp& retorno);

// A troca de uma consulta: 3 s no total, resposta pequena, sem cabeçalho de autorização.
TChamadaHttp ChamadaCep(const QUrl& url);

// Consulta em segundo plano e volta na hora; `aoTerminar` roda depois, na linha da interface (não
// roda quando o CEP ou o serviço não servem).
void ConsultarCep(const QString& servico, const QString& cep,
                  std::function<void(const TRespostaCep&)> aoTerminar);

// O endereço que chegou do serviço, só nas partes que ainda estão vazias em `atual` (o que o dono
// digitou nunca é trocado).
TEndereco CompletarEndereco(const TEndereco& atual, const TEndereco& doServico);
