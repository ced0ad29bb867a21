#pragma once

#include "fatiador/leitura_fatiada.h"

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

    // A placa descrita (sem peso, SemPeso, quando só o tempo está escrito), ou nada sem o tempo.
    // Listas além dos limites e números infinitos: EArquivoFatiador.
    std::optional<TPlacaFatiada> Placa(const TOpcoesFatiador& opcoes) const;
    // Arquivo de uma placa só (G-code em texto ou binário); sem o tempo, EArquivoFatiador.
    TLeituraFatiador LeituraDeUmaPlaca(TFormatoFatiado formato, const TOpcoesFatiador& opcoes) const;
    const QString& Fatiador() const { return FFatiador; }
    const QString& Versao() const { return FVersao; }

private:
    void AdicionarLinha(QByteArrayView linha);
    void Guardar(QByteArrayView chave, QByteArrayView valor);
    void ReconhecerFatiador(QByteArrayView linha);
    const QByteArray* Valor(QByteArrayView chave) const;
    std::optional<double> Horas() const;

    static constexpr int kLinhasCabecalho = 64;
    int FLinhas = 0;
    QHash<QByteArray, QByteArray> FPares; // a primeira ocorrência vale
    QString FFatiador;
    QString FVersao;
};

// "1d 2h 3m 4s", "20m 45s", "1 hour 9 minutes" -> horas; nada sem número com unidade; infinito,
// EArquivoFatiador.
std::optional<double> HorasDeTexto(QByteArrayView texto);
