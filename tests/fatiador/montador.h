/*
 * Assembles two binary formats in memory, field by field, with the two little-endian writers and
 * zlib. MontarZip writes each member as a header plus data while collecting the central directory
 * on the side, then appends that directory and the closing record that locates it. MontarBgcode
 * writes a short file header followed by blocks, each closed by its own checksum.
 */
#pragma once

// Monta à mão os arquivos que os fatiadores gravam (ZIP/3MF e G-code binário) a partir dos
// pedaços de texto das fixtures, para os testes e o benchmark.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <zlib.h>

struct TMembroZip {
    QString Nome;
    QByteArray Dados;
    bool Comprimir = true;
    qint64 TamanhoDeclarado = -1; // outro valor: o cabeçalho mente sobre o tamanho original
};

// Low byte first, whatever the machine: 0x0102 is written as 02 01.
inline void EscreverU16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

inline void EscreverU32(QByteArray& b, quint32 v) {
    EscreverU16(b, quint16(v & 0xFFFF));
    EscreverU16(b, quint16(v >> 16));
}

// Deflate cru (sem cabeçalho zlib), como no ZIP; `gerar` entrega os dados em pedaços.
inline QByteArray DeflateCru(const std::function<bool(QByteArray&)>& gerar) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray saida;
    QByteArray pedaco;
    char buf[64 * 1024];
    bool mais = true;
    while (mais) {
        pedaco.clear();
        // false marks the last piece, which may still carry data, so it goes through deflate
        // before the loop ends.
        mais = gerar(pedaco);
        z.next_in = reinterpret_cast<Bytef*>(pedaco.data());
        z.avail_in = uInt(pedaco.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            // Z_FINISH goes only with the last piece. A full output buffer may mean more is
            // waiting, so the inner loop repeats until deflate leaves room in it.
            deflate(&z, mais ? Z_NO_FLUSH : Z_FINISH);
            saida.append(buf, qsizetype(sizeof buf - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return saida;
}

inline QByteArray DeflateCru(const QByteArray& dados) {
    return DeflateCru([&](QByteArray& p) {
        p = dados;
        return false;
    });
}

inline QByteArray MontarZip(const QList<TMembroZip>& membros) {
    QByteArray zip;
    QByteArray central;
    for (const TMembroZip& m : membros) {
        const QByteArray nome = m.Nome.toUtf8();
        const QByteArray dados = m.Comprimir ? DeflateCru(m.Dados) : m.Dados;
        // ZIP defines the checksum over the original bytes, so it uses m.Dados and not the
        // compressed copy.
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(m.Dados.constData()), uInt(m.Dados.size())));
        const quint32 original = quint32(m.TamanhoDeclarado >= 0 ? m.TamanhoDeclarado : m.Dados.size());
        // Taken before the local header is written, since the central directory must point at
        // where that header starts.
        const quint32 deslocamento = quint32(zip.size());
        // These fields have the same order in the local and central headers; the central one only
        // puts an extra version field before them.
        auto comum = [&](QByteArray& b) {
            EscreverU16(b, 20);
            EscreverU16(b, 0);
            EscreverU16(b, m.Comprimir ? 8 : 0);
            EscreverU32(b, 0); // hora e data
            EscreverU32(b, crc);
            EscreverU32(b, quint32(dados.size()));
            EscreverU32(b, original);
            EscreverU16(b, quint16(nome.size()));
            EscreverU16(b, 0);
        };
        EscreverU32(zip, 0x04034b50);
        comum(zip);
        zip += nome + dados;
        EscreverU32(central, 0x02014b50);
        EscreverU16(central, 20);
        comum(central);
        EscreverU16(central, 0); // comentário
        EscreverU16(central, 0); // disco
        EscreverU16(central, 0);
        EscreverU32(central, 0);
        EscreverU32(central, deslocamento);
        central += nome;
    }
    const quint32 posCentral = quint32(zip.size());
    zip += central;
    EscreverU32(zip, 0x06054b50);
    EscreverU32(zip, 0);
    EscreverU16(zip, quint16(membros.size()));
    EscreverU16(zip, quint16(membros.size()));
    EscreverU32(zip, quint32(central.size()));
    EscreverU32(zip, posCentral);
    EscreverU16(zip, 0);
    return zip;
}

struct TBlocoBgcode {
    quint16 Tipo; // 0 arquivo, 1 G-code, 2 fatiador, 3 impressora, 4 impressão, 5 imagem
    QByteArray Dados;
};

// G-code binário versão 1; metadados com Deflate (formato zlib) ou sem compressão, com CRC32.
inline QByteArray MontarBgcode(const QList<TBlocoBgcode>& blocos, bool comprimir) {
    QByteArray b("GCDE");
    EscreverU32(b, 1);
    EscreverU16(b, 1);
    for (const TBlocoBgcode& bloco : blocos) {
        QByteArray dados = bloco.Dados;
        // Image blocks (type 5) stay uncompressed even when compression is requested.
        const bool deflate = comprimir && bloco.Tipo != 5;
        if (deflate) {
            uLongf tam = compressBound(uLong(dados.size()));
            QByteArray c(qsizetype(tam), Qt::Uninitialized);
            // tam goes in as the buffer's capacity and comes out as the compressed length, which
            // truncate then applies.
            compress(reinterpret_cast<Bytef*>(c.data()), &tam,
                     reinterpret_cast<const Bytef*>(dados.constData()), uLong(dados.size()));
            c.truncate(qsizetype(tam));
            dados = c;
        }
        QByteArray cab;
        EscreverU16(cab, bloco.Tipo);
        EscreverU16(cab, deflate ? 1 : 0);
        EscreverU32(cab, quint32(bloco.Dados.size()));
        // The compressed size exists in the header only when the block is compressed; writing it
        // otherwise would shift what follows.
        if (deflate) EscreverU32(cab, quint32(dados.size()));
        // Images carry three 16-bit parameters, other blocks a single one, so the data starts at a
        // different offset.
        if (bloco.Tipo == 5) {
            EscreverU16(cab, 0);
            EscreverU16(cab, 16);
            EscreverU16(cab, 16);
        } else {
            EscreverU16(cab, 0);
        }
        cab += dados;
        b += cab;
        // The checksum covers header, parameters and stored data, but not itself.
        EscreverU32(b, quint32(crc32(0, reinterpret_cast<const Bytef*>(cab.constData()), uInt(cab.size()))));
    }
    return b;
}
