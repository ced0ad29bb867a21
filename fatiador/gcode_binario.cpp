#include "fatiador/gcode_binario.h"

#include "fatiador/comentarios_gcode.h"

#include <zlib.h>

namespace {

// Tipos de bloco: 0 arquivo, 2 fatiador, 3 impressora e 4 impressão são INI; 1 G-code; 5 imagem.
enum TTipoBloco : quint16 { tbGcode = 1, tbImagem = 5 };
enum TCompressao : quint16 { cpNenhuma = 0, cpDeflate = 1 };

// Metadados são tabelas INI de alguns KB; acima disto o arquivo não é o que diz ser.
constexpr quint32 kMaxMetadados = 16 * 1024 * 1024;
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
    for (int n = 0; n < kMaxBlocos && !arquivo.atEnd(); ++n) {
        QByteArray bloco = LerExato(arquivo, 8);
        const quint16 tipo = U16(bloco, 0);
        const quint16 compressao = U16(bloco, 2);
        const quint32 original = U32(bloco, 4);
        const quint32 tamDados = compressao == cpNenhuma ? original : U32(LerExato(arquivo, 4), 0);
        if (tipo == tbGcode) break; // os metadados vêm antes do G-code
        if (tipo > tbImagem) throw EArquivoFatiador();
        const qint64 tamParametros = tipo == tbImagem ? 6 : 2;
        const qint64 pulo = tamParametros + tamDados + tamVerificacao;
        if (arquivo.pos() + pulo > arquivo.size()) throw EArquivoFatiador();
        if (tipo == tbImagem) {
            arquivo.seek(arquivo.pos() + pulo);
            continue;
        }
        if (original > kMaxMetadados || tamDados > kMaxMetadados) throw EArquivoFatiador();
        LerExato(arquivo, tamParametros); // codificação: INI
        QByteArray dados = LerExato(arquivo, tamDados);
        arquivo.seek(arquivo.pos() + tamVerificacao);
        if (compressao == cpDeflate)
            dados = Descomprimir(dados, original);
        else if (compressao != cpNenhuma)
            continue; // Heatshrink: só o G-code o usa na prática
        comentarios.AdicionarIni(dados);
    }
    return comentarios.LeituraDeUmaPlaca(ffGcodeBinario, opcoes);
}
