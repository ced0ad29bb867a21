#pragma once

#include "fatiador/leitor_fatiador.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <optional>

// Os números que os fatiadores deixam em comentários ("; chave = valor", ";CHAVE:valor") ou, no
// G-code binário, em linhas INI ("chave=valor"). Junta o que achar e monta uma placa.
class TComentariosGcode {
public:
    // Linhas de comentário de um trecho de G-code; as partidas nas pontas do trecho são ignoradas.
    void AdicionarGcode(QByteArrayView trecho, bool cortarInicio, bool cortarFim);
    void AdicionarIni(QByteArrayView texto);

    // A placa descrita, ou nada quando faltam peso ou tempo.
    std::optional<TPlacaFatiada> Placa(const TOpcoesFatiador& opcoes) const;
    // Arquivo de uma placa só (G-code em texto ou binário); sem peso e tempo, EArquivoFatiador.
    TLeituraFatiador LeituraDeUmaPlaca(TFormatoFatiado formato, const TOpcoesFatiador& opcoes) const;
    const QString& Fatiador() const { return FFatiador; }
    const QString& Versao() const { return FVersao; }

private:
    void AdicionarLinha(QByteArrayView linha);
    void Guardar(QByteArrayView chave, QByteArrayView valor);
    void ReconhecerFatiador(QByteArrayView linha);
    const QByteArray* Valor(QByteArrayView chave) const;

    QHash<QByteArray, QByteArray> FPares; // a primeira ocorrência vale
    QString FFatiador;
    QString FVersao;
};

// "1d 2h 3m 4s", "20m 45s", "1 hours 23 minutes" -> horas; nada sem número com unidade.
std::optional<double> HorasDeTexto(QByteArrayView texto);
