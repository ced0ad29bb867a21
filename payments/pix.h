#pragma once

#include "platform/erro.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// O código Pix "copia e cola" (BR Code estático) e as regras das chaves Pix por tipo.
// Funções puras: nada de banco nem de rede.

// Código que não cabe no formato (campo com mais de 99 caracteres).
class EPix : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};

// "CPF/CNPJ", "Celular", "E-mail", "Chave aleatória"; o primeiro é o tipo padrão.
const QStringList& TiposChavePix();

// A chave vai inteira no campo 26, que tem 22 caracteres fixos e no máximo 99 ao todo.
constexpr int TamanhoMaximoChavePix = 77;

// Tira os acentos do português e descarta tudo o que não for ASCII imprimível.
QString RemoverAcentos(const QString& texto);

QString NormalizarChavePix(const QString& tipo, const QString& chave);

// Verdadeiro quando a chave serve para o tipo; senão `erro` diz por quê (primeira regra que falha).
bool ValidarChavePix(const QString& tipo, const QString& chave, QString& erro);

// Um campo EMV: id, tamanho com dois algarismos e valor. Valor com mais de 99 caracteres: EPix.
QString CampoEMV(const QString& id, const QString& valor);

// CRC-16/CCITT-FALSE sobre os bytes UTF-8 do texto.
uint16_t CRC16Pix(const QString& texto);

// O código completo. A chave já vem normalizada. Valor <= 0: sem o campo do valor.
// Chave longa demais para o campo 26: EPix (a validação já recusa essas chaves).
QString GerarPayloadPix(const QString& chave, const QString& nome, const QString& cidade,
                        const QString& identificador, double valor);
