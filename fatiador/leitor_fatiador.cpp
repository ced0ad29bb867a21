#include "fatiador/leitor_fatiador.h"

#include "fatiador/comentarios_gcode.h"
#include "fatiador/gcode_binario.h"
#include "fatiador/tres_mf.h"

#include <QFile>

#include <numbers>

namespace {

// Os fatiadores escrevem os números no começo e no fim; o meio é só movimento.
constexpr qint64 kJanela = 512 * 1024;

TLeituraFatiador LerGcodeTexto(QFile& arquivo, const TOpcoesFatiador& opcoes) {
    const qint64 tam = arquivo.size();
    const bool inteiro = tam <= 2 * kJanela;
    const QByteArray cabeca = arquivo.read(inteiro ? tam : kJanela);
    // Texto de G-code nunca tem byte nulo: é um binário com outro nome.
    if (cabeca.size() != (inteiro ? tam : kJanela) || cabeca.contains('\0')) throw EArquivoFatiador();

    TComentariosGcode comentarios;
    comentarios.AdicionarGcode(cabeca, false, !inteiro);
    if (!inteiro) {
        if (!arquivo.seek(tam - kJanela)) throw EArquivoFatiador();
        const QByteArray cauda = arquivo.read(kJanela);
        if (cauda.size() != kJanela || cauda.contains('\0')) throw EArquivoFatiador();
        comentarios.AdicionarGcode(cauda, true, false);
    }
    return comentarios.LeituraDeUmaPlaca(ffGcode, opcoes);
}

} // namespace

EArquivoFatiador::EArquivoFatiador()
    : EFilavanto(
          QStringLiteral("Este arquivo não traz peso nem tempo de impressão: fatie e exporte de novo.")) {}

double GramasDoComprimento(double metros, double diametroMm, double densidadeGCm3) {
    const double raio = diametroMm / 2;
    const double mm3 = metros * 1000 * std::numbers::pi * raio * raio;
    return mm3 / 1000 * densidadeGCm3;
}

const TPlacaFatiada* ProcurarPlaca(const TLeituraFatiador& leitura, int numero) {
    for (const TPlacaFatiada& p : leitura.Placas)
        if (p.Numero == numero) return &p;
    return nullptr;
}

TPlacaFatiada SomarPlacas(const std::vector<TPlacaFatiada>& placas) {
    TPlacaFatiada soma;
    soma.Numero = 0; // não é uma placa do arquivo
    for (const TPlacaFatiada& p : placas) {
        soma.Gramas += p.Gramas;
        soma.Horas += p.Horas;
        soma.Metros += p.Metros;
        soma.PesoEstimado = soma.PesoEstimado || p.PesoEstimado;
        soma.Filamentos.insert(soma.Filamentos.end(), p.Filamentos.begin(), p.Filamentos.end());
    }
    return soma;
}

QString NomeFormato(TFormatoFatiado f) {
    switch (f) {
    case ffGcode:
        return QStringLiteral("gcode");
    case ffGcodeBinario:
        return QStringLiteral("bgcode");
    case ff3mf:
        return QStringLiteral("3mf");
    }
    return {};
}

TLeituraFatiador LerArquivoFatiador(const QString& caminho, const TOpcoesFatiador& opcoes) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFilavanto(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho));
    // A assinatura decide o formato, não a extensão.
    const QByteArray assinatura = arquivo.peek(4);
    if (assinatura == QByteArrayLiteral("GCDE")) return LerGcodeBinario(arquivo, opcoes);
    if (assinatura == QByteArrayLiteral("PK\x03\x04") || assinatura == QByteArrayLiteral("PK\x05\x06"))
        return Ler3mf(arquivo, opcoes);
    return LerGcodeTexto(arquivo, opcoes);
}
