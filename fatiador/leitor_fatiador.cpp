#include "fatiador/leitor_fatiador.h"

#include "fatiador/comentarios_gcode.h"
#include "fatiador/gcode_binario.h"
#include "fatiador/tres_mf.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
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

bool Medida(double v, double maximo) {
    return std::isfinite(v) && v >= 0 && v <= maximo;
}

// Números que nenhuma peça tem (infinito, 1e308 g, anos de impressão) são de um arquivo estragado
// ou forjado: recusados aqui, antes de chegarem a um campo que os cortaria calado.
void ConferirPlaca(const TPlacaFatiada& p) {
    bool ok = Medida(p.Gramas, kMaxGramas) && Medida(p.Horas, kMaxHoras) && Medida(p.Metros, HUGE_VAL);
    for (const TFilamentoFatiado& f : p.Filamentos)
        ok = ok && Medida(f.Gramas, kMaxGramas) && Medida(f.Metros, HUGE_VAL);
    if (!ok) throw EArquivoFatiador();
}

} // namespace

TLeituraFatiador LerArquivoFatiador(const QString& caminho, const TOpcoesFatiador& opcoes) {
    const QFileInfo info(caminho);
    if (!info.exists()) throw EFilavanto(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho));
    // Abrir uma fila espera por quem escreva nela, talvez para sempre; um dispositivo não tem fim.
    if (!info.isFile()) throw EArquivoFatiador();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFilavanto(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho));
    if (arquivo.isSequential()) throw EArquivoFatiador();
    // A assinatura decide o formato, não a extensão.
    const QByteArray assinatura = arquivo.peek(4);
    TLeituraFatiador r;
    if (assinatura == QByteArrayLiteral("GCDE"))
        r = LerGcodeBinario(arquivo, opcoes);
    else if (assinatura == QByteArrayLiteral("PK\x03\x04") || assinatura == QByteArrayLiteral("PK\x05\x06"))
        r = Ler3mf(arquivo, opcoes);
    else
        r = LerGcodeTexto(arquivo, opcoes);
    // Cada placa e o arquivo todo somado (o que a janela e a linha de comando oferecem).
    for (const TPlacaFatiada& p : r.Placas)
        ConferirPlaca(p);
    const TPlacaFatiada soma = SomarPlacas(r.Placas);
    if (!Medida(soma.Gramas, kMaxGramas) || !Medida(soma.Horas, kMaxHoras)) throw EArquivoFatiador();
    return r;
}
