/*
 * Turns text into a QR Code matrix at correction level M, using byte mode, and renders a matrix as
 * SVG. `GerarMatrizQR` hands UTF-8 bytes to `TGerador::Gerar`, which picks the version, draws the
 * fixed patterns, builds the codewords with their Reed-Solomon correction, places them in zigzag
 * and finishes with the mask and format bits. `FMod` holds the module colours and `FFunc` marks
 * the fixed modules, so the patterns must be drawn before codewords are placed or a mask is
 * applied. Mask selection works on bit-packed copies, where a whole row or column is scored with a
 * few word operations.
 */
#include "payments/qrcode.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>

namespace {

// Nível M, versões 1 a 40 (índice 0 sem uso): codewords de correção por bloco e número de blocos.
constexpr std::array<int, 41> kCorrecaoPorBloco = {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22,
                                                   24, 24, 28, 28, 26, 26, 26, 26, 28, 28, 28, 28, 28, 28,
                                                   28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28};
constexpr std::array<int, 41> kBlocos = {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,
                                         9,  10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25,
                                         26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49};

// Módulos que sobram para os codewords depois de todos os padrões fixos.
int ModulosDados(int v) {
    // Square of the side minus finders, separators, timing and format areas. Version 1 gives (16 +
    // 128) * 1 + 64 = 208 modules, that is 26 codewords.
    int r = (16 * v + 128) * v + 64;
    if (v >= 2) {
        const int a = v / 7 + 2;
        // Takes out the alignment patterns, allowing for the modules they share with the timing
        // lines. With a = 2 (version 2) this removes 25, leaving 359.
        r -= (25 * a - 10) * a - 55;
        // The two 18-module version blocks exist from version 7 on.
        if (v >= 7) r -= 36;
    }
    return r;
}

// The division drops leftover modules that cannot fill a byte: version 2 has 359 modules, so 44
// codewords and 7 spare modules.
int CodewordsBrutos(int v) {
    return ModulosDados(v) / 8;
}
// Data capacity once correction is paid for: version 1 has 26 - 10 * 1 = 16 codewords.
int CodewordsDados(int v) {
    return CodewordsBrutos(v) - kCorrecaoPorBloco[v] * kBlocos[v];
}

// GF(256) com o polinômio 0x11D: tabelas de potências de 2 (dobradas, para somar logaritmos sem
// reduzir) e de logaritmos.
struct TGalois {
    std::array<uint8_t, 512> Exp{};
    std::array<uint8_t, 256> Log{};
    constexpr TGalois() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            Exp[i] = static_cast<uint8_t>(x);
            // Second copy of the cycle: two logarithms add up to at most 254 + 254 = 508, which
            // still indexes `Exp` directly.
            Exp[i + 255] = static_cast<uint8_t>(x);
            Log[x] = static_cast<uint8_t>(i);
            x <<= 1;
            if (x & 0x100) x ^= 0x11D;
        }
    }
    constexpr uint8_t Mult(uint8_t a, uint8_t b) const {
        // Zero has no logarithm and `Log[0]` is just the initial 0, so zero factors must be
        // handled before the lookup.
        return (a == 0 || b == 0) ? 0 : Exp[Log[a] + Log[b]];
    }
};
constexpr TGalois kGF;

// Gerador de grau e: (x - α^0)(x - α^1)...(x - α^(e-1)), sem o coeficiente líder (que é 1).
std::vector<uint8_t> PolinomioGerador(int e) {
    std::vector<uint8_t> g(static_cast<size_t>(e), 0);
    // Coefficients run from the highest degree down to the constant, so this is the polynomial 1.
    // Each round multiplies it by (x - raiz); for e = 2 the array goes [0, 1], [1, 1], [3, 2],
    // meaning x² + 3x + 2.
    g[static_cast<size_t>(e) - 1] = 1;
    uint8_t raiz = 1;
    for (int i = 0; i < e; ++i) {
        for (int j = 0; j < e; ++j) {
            g[j] = kGF.Mult(g[j], raiz);
            // Reads `g[j + 1]` before this round changes it, which is why j must go upwards.
            // Subtraction in GF(256) is XOR.
            if (j + 1 < e) g[j] ^= g[j + 1];
        }
        raiz = kGF.Mult(raiz, 2);
    }
    return g;
}

// Resto da divisão de dados·x^e pelo gerador.
std::vector<uint8_t> RestoRS(const uint8_t* dados, int n, const std::vector<uint8_t>& gerador) {
    std::vector<uint8_t> resto(gerador.size(), 0);
    for (int i = 0; i < n; ++i) {
        // Long division as a shift register: the incoming byte plus the leading remainder byte
        // gives the quotient term, whose multiple of the generator is then XORed into the shifted
        // remainder.
        const uint8_t fator = dados[i] ^ resto[0];
        std::copy(resto.begin() + 1, resto.end(), resto.begin());
        resto.back() = 0;
        // A zero factor changes nothing, and its logarithm would be meaningless.
        if (fator != 0) {
            const int lf = kGF.Log[fator];
            for (size_t j = 0; j < resto.size(); ++j)
                if (gerador[j] != 0) resto[j] ^= kGF.Exp[kGF.Log[gerador[j]] + lf];
        }
    }
    return resto;
}

// Bit buffer filled from the most significant bit of each byte, the order in which the codewords
// are later read back. `FTam` counts bits, not bytes.
class TBits {
public:
    explicit TBits(size_t capacidadeBytes) { FBytes.reserve(capacidadeBytes); }
    void Anexar(uint32_t valor, int n) {
        for (int i = n - 1; i >= 0; --i) {
            // A new byte opens exactly when the previous one is full, so `back()` below is valid
            // from the first bit on.
            if (FTam % 8 == 0) FBytes.push_back(0);
            if ((valor >> i) & 1) FBytes.back() |= static_cast<uint8_t>(0x80 >> (FTam % 8));
            ++FTam;
        }
    }
    size_t Tam() const { return FTam; }
    std::vector<uint8_t>& Bytes() { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    size_t FTam = 0;
};

// The eight standard mask conditions, with x as the column and y as the row; true means the module
// is inverted. A mask number above 7 would fall into the formula for 7.
bool Mascarado(int mascara, int x, int y) {
    switch (mascara) {
    case 0:
        return (x + y) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (x + y) % 3 == 0;
    case 4:
        return (x / 3 + y / 2) % 2 == 0;
    case 5:
        return x * y % 2 + x * y % 3 == 0;
    case 6:
        return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
        return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// Penalidade com cada linha e cada coluna guardadas em bits (até 177 módulos = 3 palavras):
// as oito avaliações de máscara são a maior parte do tempo de um símbolo.
constexpr int kPalavras = 3;
using TLinhaBits = std::array<uint64_t, kPalavras>;

// Bits 0..m-1 ligados.
TLinhaBits Validos(int m) {
    TLinhaBits v{};
    for (int j = 0; j < kPalavras; ++j) {
        const int resto = m - 64 * j;
        // Handles full and empty words apart because shifting a 64-bit value by 64 is undefined.
        // It also makes a negative m yield an empty mask, so symbols too small for a window count
        // none.
        v[j] = resto <= 0 ? 0 : resto >= 64 ? ~uint64_t{0} : (uint64_t{1} << resto) - 1;
    }
    return v;
}

// Desloca a linha k posições para a esquerda do símbolo: o bit i passa a ser o módulo i + k.
TLinhaBits Adiante(const TLinhaBits& a, int k) {
    // Without this exit the carry from the next word would be shifted by 64, which is undefined.
    // For the same reason k must stay below 64.
    if (k == 0) return a;
    TLinhaBits r{};
    for (int j = 0; j < kPalavras; ++j)
        r[j] = (a[j] >> k) | (j + 1 < kPalavras ? a[j + 1] << (64 - k) : 0);
    return r;
}

// Módulos em bits: linha y em Linhas[y], coluna x em Colunas[x]; bit i = posição i.
struct TSimboloBits {
    int N = 0;
    std::vector<TLinhaBits> Linhas;
    std::vector<TLinhaBits> Colunas;

    explicit TSimboloBits(int n) : N(n), Linhas(n), Colunas(n) {}
    // Writes the module in both views. Rows and columns must agree, since the penalty reads runs
    // from both but counts dark modules and 2 x 2 blocks from the rows.
    void Definir(int x, int y, bool escuro) {
        const uint64_t bx = uint64_t{1} << (x & 63), by = uint64_t{1} << (y & 63);
        if (escuro) {
            Linhas[y][x >> 6] |= bx;
            Colunas[x][y >> 6] |= by;
        } else {
            Linhas[y][x >> 6] &= ~bx;
            Colunas[x][y >> 6] &= ~by;
        }
    }
};

// Expects a square matrix: the number of rows is also used as the width. More than 192 rows would
// overrun the three words, hence the exception.
TSimboloBits Empacotar(const TQRMatriz& m) {
    if (m.size() > 64 * kPalavras) throw EQRCode(QStringLiteral("Matriz grande demais para um QR Code."));
    TSimboloBits b(static_cast<int>(m.size()));
    for (int y = 0; y < b.N; ++y)
        for (int x = 0; x < b.N; ++x)
            if (m[y][x]) b.Definir(x, y, true);
    return b;
}

// Valid starting positions for windows of 2, 5 and 11 modules. They keep the zeros past the edge
// from counting as light modules; with n = 21, an 11-module window can start at positions 0 to 10.
struct TValidos {
    TLinhaBits V1, V4, V10;
    explicit TValidos(int n) : V1(Validos(n - 1)), V4(Validos(n - 4)), V10(Validos(n - 10)) {}
};

// Regras 1 (sequências) e 3 (parecido com o localizador) numa linha ou coluna.
int PenalidadeLinha(const TLinhaBits& a, const TValidos& v) {
    // `s[k]` holds at bit i the module i + k, so one bitwise expression tests the same window at
    // 64 starting positions at once.
    TLinhaBits s[11];
    for (int k = 0; k < 11; ++k)
        s[k] = Adiante(a, k);
    // q: janelas de 5 módulos iguais. Uma sequência de L >= 5 tem L - 4 janelas e um começo, e
    // vale 3 + (L - 5) = janelas + 2 x começos.
    TLinhaBits q{};
    int p = 0;
    for (int j = 0; j < kPalavras; ++j) {
        q[j] = ~((s[0][j] ^ s[1][j]) | (s[1][j] ^ s[2][j]) | (s[2][j] ^ s[3][j]) | (s[3][j] ^ s[4][j])) &
               v.V4[j];
        // `f1` finds 10111010000 and `f2` its mirror 00001011101, with 1 as dark. Each occurrence
        // costs 40 points.
        const uint64_t f1 = s[0][j] & ~s[1][j] & s[2][j] & s[3][j] & s[4][j] & ~s[5][j] & s[6][j] & ~s[7][j] &
                            ~s[8][j] & ~s[9][j] & ~s[10][j];
        const uint64_t f2 = ~s[0][j] & ~s[1][j] & ~s[2][j] & ~s[3][j] & s[4][j] & ~s[5][j] & s[6][j] &
                            s[7][j] & s[8][j] & ~s[9][j] & s[10][j];
        p += 40 * (std::popcount(f1 & v.V10[j]) + std::popcount(f2 & v.V10[j]));
    }
    for (int j = 0; j < kPalavras; ++j) {
        // Brings in the last bit of the previous word, so a run crossing a 64-module boundary is
        // not counted as starting twice. A run of 7 has 3 windows and 1 start: 3 + 2 = 5 points.
        const uint64_t anterior = (q[j] << 1) | (j > 0 ? q[j - 1] >> 63 : 0);
        p += std::popcount(q[j]) + 2 * std::popcount(q[j] & ~anterior);
    }
    return p;
}

// Adds the row and column rules, the 2 x 2 blocks (3 points each, overlaps included) and the
// dark/light balance.
int Penalidade(const TSimboloBits& b) {
    const TValidos v(b.N);
    int p = 0;
    int escuros = 0;
    for (int i = 0; i < b.N; ++i) {
        p += PenalidadeLinha(b.Linhas[i], v) + PenalidadeLinha(b.Colunas[i], v);
        for (int j = 0; j < kPalavras; ++j)
            escuros += std::popcount(b.Linhas[i][j]);
    }
    // blocos 2 x 2 de uma cor: iguais ao vizinho da direita nas duas linhas e iguais entre as linhas
    for (int y = 0; y + 1 < b.N; ++y) {
        const TLinhaBits& a = b.Linhas[y];
        const TLinhaBits& c = b.Linhas[y + 1];
        const TLinhaBits a1 = Adiante(a, 1), c1 = Adiante(c, 1);
        for (int j = 0; j < kPalavras; ++j)
            p += 3 * std::popcount(~((a[j] ^ a1[j]) | (c[j] ^ c1[j]) | (a[j] ^ c[j])) & v.V1[j]);
    }
    const int total = b.N * b.N;
    if (total > 0) {
        // Rounds the deviation from half dark up to steps of 5%, then subtracts one. With 265 dark
        // modules of 441, |5300 - 4410| = 890 rounds up to 3 steps, so k = 2 and 20 points.
        // Perfect balance gives -1, which the test below discards.
        const int k = (std::abs(20 * escuros - 10 * total) + total - 1) / total - 1;
        if (k > 0) p += 10 * k;
    }
    return p;
}

// Level M is encoded as 00, so the five data bits are simply the mask number. Ten BCH check bits
// follow, and the final XOR keeps mask 0 from producing an all-light strip.
int BitsFormato(int mascara) {
    int resto = mascara;
    for (int i = 0; i < 10; ++i)
        resto = (resto << 1) ^ ((resto >> 9) * 0x537);
    return ((mascara << 10) | resto) ^ 0x5412;
}

// Os 30 lugares dos bits de formato, como (x, y, número do bit).
template <typename F> void ParaCadaBitFormato(int n, F f) {
    for (int i = 0; i <= 5; ++i)
        f(8, i, i);
    // Row 6, and column 6 further down, belong to the timing pattern, so the first copy jumps over
    // them.
    f(8, 7, 6);
    f(8, 8, 7);
    f(7, 8, 8);
    for (int i = 9; i < 15; ++i)
        f(14 - i, 8, i);
    // Second copy, split between the top-right and bottom-left finders.
    for (int i = 0; i < 8; ++i)
        f(n - 1 - i, 8, i);
    for (int i = 8; i < 15; ++i)
        f(8, n - 15 + i, i);
}

} // namespace

// Scores a finished matrix with the same rules used to choose the mask.
int PenalidadeQR(const TQRMatriz& m) {
    return Penalidade(Empacotar(m));
}

// Builds the data stream: mode 0100, byte count, the bytes, terminator and padding. `FVersao` must
// already fit the data, otherwise `capacidade - b.Tam()` would wrap around.
std::vector<uint8_t> TGerador::Codewords(const QByteArray& dados) const {
    const int n = static_cast<int>(dados.size());
    const int bitsContagem = FVersao <= 9 ? 8 : 16;
    const size_t capacidade = static_cast<size_t>(CodewordsDados(FVersao)) * 8;
    TBits b(capacidade / 8);
    b.Anexar(0b0100, 4);
    b.Anexar(static_cast<uint32_t>(n), bitsContagem);
    for (const char c : dados)
        b.Anexar(static_cast<uint8_t>(c), 8);
    // Up to four zero bits end the data. Mode and count leave the stream 4 bits past a byte
    // boundary, so at least 4 bits remain and the terminator completes the byte.
    b.Anexar(0, static_cast<int>(std::min<size_t>(4, capacidade - b.Tam())));
    b.Anexar(0, static_cast<int>((8 - b.Tam() % 8) % 8));
    // Fills the remaining capacity with 0xEC and 0x11 in alternation; XOR with 0xFD switches from
    // one to the other.
    for (uint8_t enchimento = 0xEC; b.Tam() < capacidade; enchimento ^= 0xEC ^ 0x11)
        b.Anexar(enchimento, 8);
    return std::move(b.Bytes());
}

// Splits the data into blocks, short ones first, and interleaves them. Version 8: 242 codewords in
// 4 blocks leave remainder 2, so 2 blocks carry 60 - 22 = 38 data bytes and 2 carry 39, 154 in
// total.
std::vector<uint8_t> TGerador::CorrigirEIntercalar(const std::vector<uint8_t>& dados) const {
    const int blocos = kBlocos[FVersao];
    const int e = kCorrecaoPorBloco[FVersao];
    const int brutos = CodewordsBrutos(FVersao);
    const int curtos = blocos - brutos % blocos;
    const int dadosCurto = brutos / blocos - e;
    const std::vector<uint8_t> gerador = PolinomioGerador(e);

    std::vector<const uint8_t*> inicio(blocos);
    std::vector<int> tamanho(blocos);
    std::vector<std::vector<uint8_t>> correcao(blocos);
    int pos = 0;
    for (int i = 0; i < blocos; ++i) {
        tamanho[i] = dadosCurto + (i < curtos ? 0 : 1);
        // Points into `dados` instead of copying, so that vector must stay unchanged until the
        // interleaving below ends.
        inicio[i] = dados.data() + pos;
        correcao[i] = RestoRS(inicio[i], tamanho[i], gerador);
        pos += tamanho[i];
    }
    std::vector<uint8_t> saida;
    saida.reserve(static_cast<size_t>(brutos));
    // Os blocos curtos não têm a última posição de dados: ali só os longos contribuem.
    for (int j = 0; j <= dadosCurto; ++j)
        for (int i = 0; i < blocos; ++i)
            if (j < tamanho[i]) saida.push_back(inicio[i][j]);
    for (int j = 0; j < e; ++j)
        for (int i = 0; i < blocos; ++i)
            saida.push_back(correcao[i][j]);
    return saida;
}

// Marking the module in `FFunc` is what keeps codewords and masks off it.
void TGerador::Funcao(int x, int y, bool escuro) {
    FMod[y][x] = escuro ? 1 : 0;
    FFunc[y][x] = 1;
}

// Order matters, as later patterns overwrite earlier ones: the timing lines run the full side and
// the finders then cover their ends.
void TGerador::DesenharFuncoes() {
    for (int i = 0; i < FTam; ++i) {
        Funcao(6, i, i % 2 == 0);
        Funcao(i, 6, i % 2 == 0);
    }
    const int centros[3][2] = {{3, 3}, {FTam - 4, 3}, {3, FTam - 4}};
    for (const auto& c : centros) {
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = c[0] + dx;
                const int y = c[1] + dy;
                // The light separator ring reaches outside the symbol at the corners.
                if (x < 0 || x >= FTam || y < 0 || y >= FTam) continue;
                const int d = std::max(std::abs(dx), std::abs(dy));
                Funcao(x, y, d != 2 && d != 4);
            }
        }
    }
    if (FVersao > 1) {
        const int a = FVersao / 7 + 2;
        // Even spacing between alignment centres. Version 7 has a = 3 and (56 + 9 + 5) / 8 * 2 =
        // 16, giving centres 6, 22 and 38 on a side of 45.
        const int passo = (FVersao * 8 + a * 3 + 5) / (a * 4 - 4) * 2;
        std::vector<int> posicoes(a);
        posicoes[0] = 6;
        // Filled from the far edge backwards, so any uneven gap lands next to the fixed centre 6.
        for (int i = a - 1, p = FTam - 7; i >= 1; --i, p -= passo)
            posicoes[i] = p;
        for (int i = 0; i < a; ++i) {
            for (int j = 0; j < a; ++j) {
                // os três cantos com localizador
                if ((i == 0 && j == 0) || (i == 0 && j == a - 1) || (i == a - 1 && j == 0)) continue;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        Funcao(posicoes[i] + dx, posicoes[j] + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
            }
        }
    }
    DesenharFormato(0); // só reserva a área; os bits certos vêm depois da máscara
    DesenharVersao();
}

void TGerador::DesenharFormato(int mascara) {
    const int bits = BitsFormato(mascara);
    ParaCadaBitFormato(FTam, [this, bits](int x, int y, int i) { Funcao(x, y, ((bits >> i) & 1) != 0); });
    // Fixed dark module between the two parts of the second format copy; it belongs to neither.
    Funcao(8, FTam - 8, true);
}

// Six version bits plus twelve check bits, drawn twice with x and y swapped. They do not depend on
// the mask, so one drawing is enough.
void TGerador::DesenharVersao() {
    if (FVersao < 7) return;
    int resto = FVersao;
    for (int i = 0; i < 12; ++i)
        resto = (resto << 1) ^ ((resto >> 11) * 0x1F25);
    const int bits = (FVersao << 12) | resto;
    for (int i = 0; i < 18; ++i) {
        const bool escuro = ((bits >> i) & 1) != 0;
        const int a = FTam - 11 + i % 3;
        const int b = i / 3;
        Funcao(a, b, escuro);
        Funcao(b, a, escuro);
    }
}

void TGerador::PosicionarCodewords(const std::vector<uint8_t>& codewords) {
    const size_t totalBits = codewords.size() * 8;
    size_t i = 0;
    for (int direita = FTam - 1; direita >= 1; direita -= 2) {
        if (direita == 6) // a coluna do padrão de tempo não entra em nenhum par
            direita = 5;
        // The side is 4v + 17, so the first pair goes up and directions alternate from there. The
        // jump from 6 to 5 preserves this: pair 8 goes up, 5 down, 3 up.
        const bool subindo = ((direita + 1) & 2) == 0;
        for (int k = 0; k < FTam; ++k) {
            const int y = subindo ? FTam - 1 - k : k;
            for (int j = 0; j < 2; ++j) {
                const int x = direita - j;
                // Spare modules left after the last codeword, such as the 7 of version 2, stay
                // light here but are still masked.
                if (FFunc[y][x] || i >= totalBits) continue;
                FMod[y][x] = (codewords[i >> 3] >> (7 - (i & 7))) & 1;
                ++i;
            }
        }
    }
}

// The mask is an XOR, so applying it a second time would undo it.
void TGerador::AplicarMascara(int mascara) {
    for (int y = 0; y < FTam; ++y) {
        uint8_t* mod = FMod[y].data();
        const uint8_t* func = FFunc[y].data();
        for (int x = 0; x < FTam; ++x)
            mod[x] ^= static_cast<uint8_t>(!func[x] && Mascarado(mascara, x, y));
    }
}

// Para cada máscara, em ordem: aplica, escreve o formato dela e mede; o empate fica com a de
// número menor. As contas são feitas sobre cópias em bits, sem mexer em FMod.
int TGerador::EscolherMascara() const {
    const TSimboloBits base = Empacotar(FMod);
    const TSimboloBits func = Empacotar(FFunc);
    TSimboloBits s(FTam);
    int melhor = 0;
    int menorPenalidade = 0;
    for (int mascara = 0; mascara < 8; ++mascara) {
        // as máscaras se repetem a cada 12 linhas e a cada 12 colunas
        TLinhaBits padrao[2][12] = {};
        // `padrao[0]` holds row patterns and `padrao[1]` column patterns. Twelve entries suffice
        // because the mask periods of 2, 3, 4 and 6 divide 12.
        for (int c = 0; c < 12; ++c) {
            for (int i = 0; i < FTam; ++i) {
                if (Mascarado(mascara, i, c)) padrao[0][c][i >> 6] |= uint64_t{1} << (i & 63);
                if (Mascarado(mascara, c, i)) padrao[1][c][i >> 6] |= uint64_t{1} << (i & 63);
            }
        }
        for (int i = 0; i < FTam; ++i) {
            for (int j = 0; j < kPalavras; ++j) {
                // Starts again from `base` for each mask, so nothing from the previous candidate
                // remains, and leaves the fixed modules untouched.
                s.Linhas[i][j] = base.Linhas[i][j] ^ (padrao[0][i % 12][j] & ~func.Linhas[i][j]);
                s.Colunas[i][j] = base.Colunas[i][j] ^ (padrao[1][i % 12][j] & ~func.Colunas[i][j]);
            }
        }
        const int bits = BitsFormato(mascara);
        ParaCadaBitFormato(FTam,
                           [&s, bits](int x, int y, int i) { s.Definir(x, y, ((bits >> i) & 1) != 0); });
        const int p = Penalidade(s);
        // The first mask must set the reference, since no penalty is below the initial 0. The
        // strict comparison keeps the lower number on a tie.
        if (mascara == 0 || p < menorPenalidade) {
            melhor = mascara;
            menorPenalidade = p;
        }
    }
    return melhor;
}

// Picks the smallest version that fits: 14 bytes need 4 + 8 + 112 = 124 of the 128 bits of version
// 1, while 15 need 132 and move to version 2. The returned reference points to `FMod`, so it is
// replaced by the next call and ends with the generator.
const TQRMatriz& TGerador::Gerar(const QByteArray& dados) {
    const int64_t n = dados.size();
    FVersao = 0;
    for (int v = 1; v <= 40 && FVersao == 0; ++v) {
        const int bitsContagem = v <= 9 ? 8 : 16;
        if (4 + bitsContagem + 8 * n <= 8 * int64_t{CodewordsDados(v)}) FVersao = v;
    }
    if (FVersao == 0) throw EQRCode(QStringLiteral("Texto longo demais para gerar o QR Code."));
    FTam = 4 * FVersao + 17;
    FMod.assign(FTam, std::vector<uint8_t>(FTam, 0));
    FFunc.assign(FTam, std::vector<uint8_t>(FTam, 0));

    DesenharFuncoes();
    PosicionarCodewords(CorrigirEIntercalar(Codewords(dados)));

    // The mask is chosen while `FMod` is still unmasked; then it is applied, and the provisional
    // format bits are replaced with those of the chosen mask.
    const int melhor = EscolherMascara();
    AplicarMascara(melhor);
    DesenharFormato(melhor);
    return FMod;
}

// Returns a copy, because the generator holding the matrix ends here.
TQRMatriz GerarMatrizQR(const QString& texto) {
    TGerador g;
    return g.Gerar(texto.toUtf8());
}

// One SVG unit is one module, and the border is added on all four sides as a light margin. An
// empty matrix gives just the background.
QByteArray MatrizParaSvgUtf8(const TQRMatriz& m, int borda) {
    const int lado = static_cast<int>(m.size()) + 2 * borda;
    char num[16];
    auto anexar = [&num](QByteArray& s, int v) {
        // `to_chars` writes no terminating zero, so the length comes from the returned pointer.
        // Sixteen characters hold any 32-bit int with its sign.
        const auto fim = std::to_chars(num, num + sizeof num, v).ptr;
        s.append(num, fim - num);
    };
    QByteArray s;
    s.reserve(200 + static_cast<qsizetype>(m.size() * m.size()) * 8);
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
    anexar(s, lado);
    s += ' ';
    anexar(s, lado);
    s += "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path d=\"";
    for (size_t y = 0; y < m.size(); ++y) {
        for (size_t x = 0; x < m[y].size(); ++x) {
            if (!m[y][x]) continue;
            // Each dark module becomes a closed unit square: module (0, 0) with a border of 4
            // gives "M4,4h1v1h-1z".
            s += 'M';
            anexar(s, static_cast<int>(x) + borda);
            s += ',';
            anexar(s, static_cast<int>(y) + borda);
            s += "h1v1h-1z";
        }
    }
    s += "\" fill=\"#000\"/></svg>";
    return s;
}

// The SVG contains nothing but ASCII, so reading it as Latin-1 loses nothing.
QString MatrizParaSvg(const TQRMatriz& m, int borda) {
    return QString::fromLatin1(MatrizParaSvgUtf8(m, borda));
}
