/*
 * Indexes a ZIP's central directory once, at construction, then extracts single members by name
 * straight from the file. The two public reads look the member up, cap the request by the
 * remaining extraction budget and hand over to one extractor, which finds the data through the
 * local header and copies or inflates it. That budget is shared by the reads on the same object
 * and shrinks with each successful one, so a read can fail because of earlier reads.
 */
#include "fatiador/arquivo_zip.h"

#include "fatiador/leitura_fatiada.h"

#include <algorithm>
#include <zlib.h>

namespace {

constexpr quint32 kFimDiretorio = 0x06054b50;
constexpr quint32 kEntradaCentral = 0x02014b50;
constexpr quint32 kCabecalhoLocal = 0x04034b50;
constexpr qint64 kMaxDiretorio = 2 * 1024 * 1024; // dezenas de milhares de membros cabem folgados
constexpr qint64 kBloco = 64 * 1024;

// ZIP integers are little-endian, so the low byte comes first. The caller must ensure that i + 1
// is inside the array.
quint16 U16(const QByteArray& b, qsizetype i) {
    return quint16(uchar(b[i])) | quint16(uchar(b[i + 1])) << 8;
}

quint32 U32(const QByteArray& b, qsizetype i) {
    return quint32(U16(b, i)) | quint32(U16(b, i + 2)) << 16;
}

} // namespace

TArquivoZip::TArquivoZip(QFile& arquivo) : FArquivo(arquivo), FRestante(kMaxDescomprimido) {
    // O fim do diretório central fica nos últimos 22 bytes mais o comentário (até 64 KB).
    const qint64 tam = FArquivo.size();
    const qint64 cauda = std::min<qint64>(tam, 22 + 0xFFFF);
    const QByteArray fim = LerTrecho(tam - cauda, cauda);
    qsizetype i = fim.size() - 22;
    // Searching backwards picks the last signature in the file. Starting 22 bytes from the end
    // keeps the fixed fields read below in bounds; a file shorter than that starts negative and is
    // refused.
    while (i >= 0 && U32(fim, i) != kFimDiretorio)
        --i;
    if (i < 0) throw EArquivoFatiador();
    const quint16 total = U16(fim, i + 10);
    const quint32 tamDir = U32(fim, i + 12);
    const quint32 posDir = U32(fim, i + 16);
    // ZIP64 (0xFFFFFFFF) e diretório fora do arquivo: não é um 3MF que saibamos ler.
    if (tamDir > kMaxDiretorio || qint64(posDir) + tamDir > tam) throw EArquivoFatiador();

    const QByteArray dir = LerTrecho(posDir, tamDir);
    qsizetype p = 0;
    for (quint16 n = 0; n < total; ++n) {
        if (p + 46 > dir.size() || U32(dir, p) != kEntradaCentral) throw EArquivoFatiador();
        TMembro m;
        m.Metodo = U16(dir, p + 10);
        m.TamComprimido = U32(dir, p + 20);
        m.TamOriginal = U32(dir, p + 24);
        const quint16 tamNome = U16(dir, p + 28);
        const quint16 tamExtra = U16(dir, p + 30);
        const quint16 tamComentario = U16(dir, p + 32);
        m.Deslocamento = U32(dir, p + 42);
        if (p + 46 + tamNome > dir.size()) throw EArquivoFatiador();
        // A repeated name replaces the earlier entry, so the last one in the directory wins.
        FMembros.insert(QString::fromUtf8(dir.sliced(p + 46, tamNome)), m);
        // A record is 46 fixed bytes plus three variable parts: a 10-byte name with no extra field
        // or comment advances 56. An overshoot from the last two lengths is caught by the bounds
        // check of the next record.
        p += 46 + tamNome + tamExtra + tamComentario;
    }
}

// Returns exactly the bytes asked for or throws, so callers can index the result without checking
// its size.
QByteArray TArquivoZip::LerTrecho(qint64 posicao, qint64 tamanho) const {
    if (posicao < 0 || tamanho < 0 || posicao + tamanho > FArquivo.size() || !FArquivo.seek(posicao))
        throw EArquivoFatiador();
    QByteArray b = FArquivo.read(tamanho);
    if (b.size() != tamanho) throw EArquivoFatiador();
    return b;
}

QByteArray TArquivoZip::Ler(const QString& nome, qint64 limite) const {
    const auto it = FMembros.constFind(nome);
    limite = std::min(limite, FRestante);
    if (it == FMembros.constEnd() || it->TamOriginal > limite) throw EArquivoFatiador();
    return Extrair(*it, limite, true);
}

QByteArray TArquivoZip::LerInicio(const QString& nome, qint64 bytes) const {
    const auto it = FMembros.constFind(nome);
    if (it == FMembros.constEnd() || FRestante == 0) throw EArquivoFatiador();
    // Capping by the declared size keeps the output buffer no larger than the member claims to be.
    return Extrair(*it, std::min({bytes, FRestante, qint64(it->TamOriginal)}), false);
}

QByteArray TArquivoZip::Extrair(const TMembro& m, qint64 limite, bool inteiro) const {
    const QByteArray local = LerTrecho(m.Deslocamento, 30);
    if (U32(local, 0) != kCabecalhoLocal) throw EArquivoFatiador();
    // The name and extra lengths are taken from the local header because its extra field may
    // differ in length from the central one.
    const qint64 inicio = qint64(m.Deslocamento) + 30 + U16(local, 26) + U16(local, 28);
    // Arquivo truncado: os dados comprimidos precisam caber inteiros no que existe.
    if (inicio + m.TamComprimido > FArquivo.size()) throw EArquivoFatiador();

    if (m.Metodo == 0) {
        if (inteiro && m.TamComprimido != m.TamOriginal) throw EArquivoFatiador();
        QByteArray dados = LerTrecho(inicio, std::min<qint64>(m.TamComprimido, limite));
        FRestante -= dados.size();
        return dados;
    }
    if (m.Metodo != 8) throw EArquivoFatiador();

    // Deflate cru, em blocos, parando no limite: uma bomba de zip não passa daqui.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw EArquivoFatiador();
    // Um byte além do declarado: se for preenchido, o membro mente sobre o tamanho.
    QByteArray saida(inteiro ? qint64(m.TamOriginal) + 1 : limite, Qt::Uninitialized);
    qint64 lido = 0;
    int r = Z_OK;
    while (r != Z_STREAM_END && lido < m.TamComprimido) {
        const QByteArray entrada = LerTrecho(inicio + lido, std::min<qint64>(kBloco, m.TamComprimido - lido));
        lido += entrada.size();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.constData()));
        z.avail_in = uInt(entrada.size());
        // One input block may need several inflate calls. Stopping on a full buffer avoids calling
        // inflate with no output space.
        while (z.avail_in > 0 && r != Z_STREAM_END) {
            const qint64 feito = qint64(z.total_out);
            if (feito >= saida.size()) break;
            z.next_out = reinterpret_cast<Bytef*>(saida.data() + feito);
            z.avail_out = uInt(saida.size() - feito);
            r = inflate(&z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END) break;
        }
        if ((r != Z_OK && r != Z_STREAM_END) || qint64(z.total_out) >= saida.size()) break;
    }
    const qint64 produzido = qint64(z.total_out);
    // Ainda havia o que descomprimir com a saída cheia: maior que o declarado ou que o limite.
    const bool sobrou = r == Z_OK && z.avail_in > 0;
    inflateEnd(&z);
    if (r != Z_OK && r != Z_STREAM_END) throw EArquivoFatiador();
    // With 100 bytes declared the buffer holds 101: a 150-byte member stops at 101 without
    // reaching the stream end, and a 101-byte one ends with the wrong count; both are refused. A
    // prefix read skips this test, since stopping midway is its normal result.
    if (inteiro && (r != Z_STREAM_END || sobrou || produzido != m.TamOriginal)) throw EArquivoFatiador();
    // Charged only after the checks pass, so a refused member does not use up budget.
    FRestante -= produzido;
    saida.truncate(produzido);
    return saida;
}
