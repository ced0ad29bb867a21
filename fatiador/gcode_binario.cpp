#include "fatiador/gcode_binario.h"

#include "fatiador/comentarios_gcode.h"

#include <zlib.h>

namespace {

// Tipos de bloco: 0 arquivo, 2 fatiador, 3 impressora e 4 impressão são INI; 1 G-code; 5 imagem.
enum TTipoBloco : quint16 { tbGcode = 1, tbImagem = 5 };
enum TCompressao : quint16 { cpNenhuma = 0, cpDeflate = 1 };

// Metadados são tabelas INI de alguns KB (a configuração inteira, umas dezenas); somados, acima
// disto o arquivo não é o que diz ser.
constexpr qint64 kMaxMetadados = 1024 * 1024;
constexpr int kMaxBlocos = 1000;

quint16 U16(const QByteArray& b, qsizetype i) {
    return quint16(uchar(b[i])) | quint16(uchar(b[i + 1])) << 8;
}

quint32 U32(const QByteArray& b, qsizetype i) {
    return quint32(U16(b, i)) | quint32(U16(b, i + 2)) << 16;
}

QByteArray LerExato(QFile& f, qint64 n) {
    QByteArray b = f.read(n);
    if (b.size() != n) throw EArquivoFatiador();
    return b;
}

quint32 Crc32(quint32 crc, const QByteArray& b) {
    return quint32(crc32(crc, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
}

QByteArray Descomprimir(const QByteArray& dados, quint32 tamanho) {
    QByteArray saida(qsizetype(tamanho), Qt::Uninitialized);
    uLongf tam = tamanho;
    if (uncompress(reinterpret_cast<Bytef*>(saida.data()), &tam,
                   reinterpret_cast<const Bytef*>(dados.constData()), uLong(dados.size())) != Z_OK ||
        tam != tamanho)
        throw EArquivoFatiador();
    return saida;
}

} // namespace

TLeituraFatiador LerGcodeBinario(QFile& arquivo, const TOpcoesFatiador& opcoes) {
    // Cabeçalho: "GCDE", versão (1), tipo de verificação (0 nenhuma, 1 CRC32).
    const QByteArray cab = LerExato(arquivo, 10);
    if (!cab.startsWith("GCDE") || U32(cab, 4) != 1) throw EArquivoFatiador();
    const quint16 verificacao = U16(cab, 8);
    if (verificacao > 1) throw EArquivoFatiador();
    const qint64 tamVerificacao = verificacao == 1 ? 4 : 0;

    TComentariosGcode comentarios;
    qint64 restante = kMaxMetadados;
    for (int n = 0; n < kMaxBlocos && !arquivo.atEnd(); ++n) {
        QByteArray cabecalho = LerExato(arquivo, 8);
        const quint16 tipo = U16(cabecalho, 0);
        const quint16 compressao = U16(cabecalho, 2);
        const quint32 original = U32(cabecalho, 4);
        if (compressao != cpNenhuma) cabecalho += LerExato(arquivo, 4);
        const quint32 tamDados = compressao == cpNenhuma ? original : U32(cabecalho, 8);
        if (tipo == tbGcode) break; // os metadados vêm antes do G-code
        if (tipo > tbImagem) throw EArquivoFatiador();
        const qint64 tamParametros = tipo == tbImagem ? 6 : 2;
        const qint64 pulo = tamParametros + tamDados + tamVerificacao;
        if (arquivo.pos() + pulo > arquivo.size()) throw EArquivoFatiador();
        if (tipo == tbImagem) {
            arquivo.seek(arquivo.pos() + pulo);
            continue;
        }
        // Conta o que se lê e o que se descomprime: mil blocos de um formato ignorado também pesam.
        if (tamDados > restante) throw EArquivoFatiador();
        restante -= tamDados;
        const QByteArray parametros = LerExato(arquivo, tamParametros); // codificação: INI
        QByteArray dados = LerExato(arquivo, tamDados);
        // O CRC cobre cabeçalho, parâmetros e dados do bloco: um byte trocado não vira um número.
        if (verificacao == 1 &&
            U32(LerExato(arquivo, 4), 0) != Crc32(Crc32(Crc32(0, cabecalho), parametros), dados))
            throw EArquivoFatiador();
        if (compressao == cpDeflate) {
            if (original > restante) throw EArquivoFatiador();
            restante -= original;
            dados = Descomprimir(dados, original);
        } else if (compressao != cpNenhuma) {
            continue; // Heatshrink: só o G-code o usa na prática
        }
        comentarios.AdicionarIni(dados);
    }
    return comentarios.LeituraDeUmaPlaca(ffGcodeBinario, opcoes);
}
