#include "payments/qrcode.h"

#include <array>
#include <cstdlib>

namespace {

// Nível M, versões 1 a 40 (índice 0 sem uso): codewords de correção por bloco e número de blocos.
constexpr std::array<int, 41> kCorrecaoPorBloco = {
    0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
    26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28};
constexpr std::array<int, 41> kBlocos = {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,
                                         9,  10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25,
                                         26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49};

// Módulos que sobram para os codewords depois de todos os padrões fixos.
int ModulosDados(int v) {
    int r = (16 * v + 128) * v + 64;
    if (v >= 2) {
        const int a = v / 7 + 2;
        r -= (25 * a - 10) * a - 55;
        if (v >= 7)
            r -= 36;
    }
    return r;
}

int CodewordsBrutos(int v) { return ModulosDados(v) / 8; }
int CodewordsDados(int v) { return CodewordsBrutos(v) - kCorrecaoPorBloco[v] * kBlocos[v]; }

// GF(256) com o polinômio 0x11D: tabelas de potências de 2 (dobradas, para somar logaritmos sem
// reduzir) e de logaritmos.
struct TGalois {
    std::array<uint8_t, 512> Exp{};
    std::array<uint8_t, 256> Log{};
    constexpr TGalois() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            Exp[i] = static_cast<uint8_t>(x);
            Exp[i + 255] = static_cast<uint8_t>(x);
            Log[x] = static_cast<uint8_t>(i);
            x <<= 1;
            if (x & 0x100)
                x ^= 0x11D;
        }
    }
    constexpr uint8_t Mult(uint8_t a, uint8_t b) const {
        return (a == 0 || b == 0) ? 0 : Exp[Log[a] + Log[b]];
    }
};
constexpr TGalois kGF;

// Gerador de grau e: (x - α^0)(x - α^1)...(x - α^(e-1)), sem o coeficiente líder (que é 1).
std::vector<uint8_t> PolinomioGerador(int e) {
    std::vector<uint8_t> g(static_cast<size_t>(e), 0);
    g[static_cast<size_t>(e) - 1] = 1;
    uint8_t raiz = 1;
    for (int i = 0; i < e; ++i) {
        for (int j = 0; j < e; ++j) {
            g[j] = kGF.Mult(g[j], raiz);
            if (j + 1 < e)
                g[j] ^= g[j + 1];
        }
        raiz = kGF.Mult(raiz, 2);
    }
    return g;
}

// Resto da divisão de dados·x^e pelo gerador.
std::vector<uint8_t> RestoRS(const uint8_t* dados, int n, const std::vector<uint8_t>& gerador) {
    std::vector<uint8_t> resto(gerador.size(), 0);
    for (int i = 0; i < n; ++i) {
        const uint8_t fator = dados[i] ^ resto[0];
        std::copy(resto.begin() + 1, resto.end(), resto.begin());
        resto.back() = 0;
        if (fator != 0) {
            const int lf = kGF.Log[fator];
            for (size_t j = 0; j < resto.size(); ++j)
                if (gerador[j] != 0)
                    resto[j] ^= kGF.Exp[kGF.Log[gerador[j]] + lf];
        }
    }
    return resto;
}

class TBits {
public:
    explicit TBits(size_t capacidadeBytes) { FBytes.reserve(capacidadeBytes); }
    void Anexar(uint32_t valor, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (FTam % 8 == 0)
                FBytes.push_back(0);
            if ((valor >> i) & 1)
                FBytes.back() |= static_cast<uint8_t>(0x80 >> (FTam % 8));
            ++FTam;
        }
    }
    size_t Tam() const { return FTam; }
    std::vector<uint8_t>& Bytes() { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    size_t FTam = 0;
};

bool Mascarado(int mascara, int x, int y) {
    switch (mascara) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// Regras 1 (sequências) e 3 (parecido com o localizador) numa linha ou coluna.
template <typename FModulo>
int PenalidadeLinha(int n, FModulo modulo) {
    constexpr uint32_t kLocalizador = 0b10111010000;
    constexpr uint32_t kLocalizadorInverso = 0b00001011101;
    int p = 0;
    int corrida = 0;
    uint8_t anterior = 2;
    uint32_t janela = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t m = modulo(i);
        if (m == anterior) {
            ++corrida;
        } else {
            if (corrida >= 5)
                p += corrida - 2;
            corrida = 1;
            anterior = m;
        }
        janela = ((janela << 1) | m) & 0x7FF;
        if (i >= 10 && (janela == kLocalizador || janela == kLocalizadorInverso))
            p += 40;
    }
    if (corrida >= 5)
        p += corrida - 2;
    return p;
}

} // namespace

int PenalidadeQR(const TQRMatriz& m) {
    const int n = static_cast<int>(m.size());
    int p = 0;
    int escuros = 0;
    for (int y = 0; y < n; ++y) {
        const uint8_t* linha = m[y].data();
        p += PenalidadeLinha(n, [linha](int i) { return linha[i]; });
        for (int x = 0; x < n; ++x)
            escuros += linha[x];
        if (y + 1 < n) {
            const uint8_t* abaixo = m[y + 1].data();
            for (int x = 0; x + 1 < n; ++x) {
                const int s = linha[x] + linha[x + 1] + abaixo[x] + abaixo[x + 1];
                if (s == 0 || s == 4)
                    p += 3;
            }
        }
    }
    for (int x = 0; x < n; ++x)
        p += PenalidadeLinha(n, [&m, x](int i) { return m[i][x]; });
    const int total = n * n;
    if (total > 0) {
        const int k = (std::abs(20 * escuros - 10 * total) + total - 1) / total - 1;
        if (k > 0)
            p += 10 * k;
    }
    return p;
}

std::vector<uint8_t> TGerador::Codewords(const QByteArray& dados) const {
    const int n = static_cast<int>(dados.size());
    const int bitsContagem = FVersao <= 9 ? 8 : 16;
    const size_t capacidade = static_cast<size_t>(CodewordsDados(FVersao)) * 8;
    TBits b(capacidade / 8);
    b.Anexar(0b0100, 4);
    b.Anexar(static_cast<uint32_t>(n), bitsContagem);
    for (const char c : dados)
        b.Anexar(static_cast<uint8_t>(c), 8);
    b.Anexar(0, static_cast<int>(std::min<size_t>(4, capacidade - b.Tam())));
    b.Anexar(0, static_cast<int>((8 - b.Tam() % 8) % 8));
    for (uint8_t enchimento = 0xEC; b.Tam() < capacidade; enchimento ^= 0xEC ^ 0x11)
        b.Anexar(enchimento, 8);
    return std::move(b.Bytes());
}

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
        inicio[i] = dados.data() + pos;
        correcao[i] = RestoRS(inicio[i], tamanho[i], gerador);
        pos += tamanho[i];
    }
    std::vector<uint8_t> saida;
    saida.reserve(static_cast<size_t>(brutos));
    // Os blocos curtos não têm a última posição de dados: ali só os longos contribuem.
    for (int j = 0; j <= dadosCurto; ++j)
        for (int i = 0; i < blocos; ++i)
            if (j < tamanho[i])
                saida.push_back(inicio[i][j]);
    for (int j = 0; j < e; ++j)
        for (int i = 0; i < blocos; ++i)
            saida.push_back(correcao[i][j]);
    return saida;
}

void TGerador::Funcao(int x, int y, bool escuro) {
    FMod[y][x] = escuro ? 1 : 0;
    FFunc[y][x] = 1;
}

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
                if (x < 0 || x >= FTam || y < 0 || y >= FTam)
                    continue;
                const int d = std::max(std::abs(dx), std::abs(dy));
                Funcao(x, y, d != 2 && d != 4);
            }
        }
    }
    if (FVersao > 1) {
        const int a = FVersao / 7 + 2;
        const int passo = (FVersao * 8 + a * 3 + 5) / (a * 4 - 4) * 2;
        std::vector<int> posicoes(a);
        posicoes[0] = 6;
        for (int i = a - 1, p = FTam - 7; i >= 1; --i, p -= passo)
            posicoes[i] = p;
        for (int i = 0; i < a; ++i) {
            for (int j = 0; j < a; ++j) {
                // os três cantos com localizador
                if ((i == 0 && j == 0) || (i == 0 && j == a - 1) || (i == a - 1 && j == 0))
                    continue;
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
    int resto = mascara;
    for (int i = 0; i < 10; ++i)
        resto = (resto << 1) ^ ((resto >> 9) * 0x537);
    const int bits = ((mascara << 10) | resto) ^ 0x5412;
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i)
        Funcao(8, i, bit(i));
    Funcao(8, 7, bit(6));
    Funcao(8, 8, bit(7));
    Funcao(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        Funcao(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        Funcao(FTam - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        Funcao(8, FTam - 15 + i, bit(i));
    Funcao(8, FTam - 8, true);
}

void TGerador::DesenharVersao() {
    if (FVersao < 7)
        return;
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
        const bool subindo = ((direita + 1) & 2) == 0;
        for (int k = 0; k < FTam; ++k) {
            const int y = subindo ? FTam - 1 - k : k;
            for (int j = 0; j < 2; ++j) {
                const int x = direita - j;
                if (FFunc[y][x] || i >= totalBits)
                    continue;
                FMod[y][x] = (codewords[i >> 3] >> (7 - (i & 7))) & 1;
                ++i;
            }
        }
    }
}

void TGerador::AplicarMascara(int mascara) {
    for (int y = 0; y < FTam; ++y) {
        uint8_t* mod = FMod[y].data();
        const uint8_t* func = FFunc[y].data();
        for (int x = 0; x < FTam; ++x)
            mod[x] ^= static_cast<uint8_t>(!func[x] && Mascarado(mascara, x, y));
    }
}

const TQRMatriz& TGerador::Gerar(const QByteArray& dados) {
    const int64_t n = dados.size();
    FVersao = 0;
    for (int v = 1; v <= 40 && FVersao == 0; ++v) {
        const int bitsContagem = v <= 9 ? 8 : 16;
        if (4 + bitsContagem + 8 * n <= 8 * int64_t{CodewordsDados(v)})
            FVersao = v;
    }
    if (FVersao == 0)
        throw EQRCode(QStringLiteral("Texto longo demais para gerar o QR Code."));
    FTam = 4 * FVersao + 17;
    FMod.assign(FTam, std::vector<uint8_t>(FTam, 0));
    FFunc.assign(FTam, std::vector<uint8_t>(FTam, 0));

    DesenharFuncoes();
    PosicionarCodewords(CorrigirEIntercalar(Codewords(dados)));

    int melhor = 0;
    int menorPenalidade = 0;
    for (int mascara = 0; mascara < 8; ++mascara) {
        AplicarMascara(mascara);
        DesenharFormato(mascara);
        const int p = PenalidadeQR(FMod);
        // empate fica com a máscara de número menor
        if (mascara == 0 || p < menorPenalidade) {
            melhor = mascara;
            menorPenalidade = p;
        }
        AplicarMascara(mascara);
    }
    AplicarMascara(melhor);
    DesenharFormato(melhor);
    return FMod;
}

TQRMatriz GerarMatrizQR(const QString& texto) {
    TGerador g;
    return g.Gerar(texto.toUtf8());
}

QString MatrizParaSvg(const TQRMatriz& m, int borda) {
    const int lado = static_cast<int>(m.size()) + 2 * borda;
    const QString l = QString::number(lado);
    QString s;
    s.reserve(200 + static_cast<qsizetype>(m.size() * m.size()) * 10);
    s += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ") + l + QLatin1Char(' ') + l +
         QStringLiteral("\" shape-rendering=\"crispEdges\">") +
         QStringLiteral("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path d=\"");
    for (size_t y = 0; y < m.size(); ++y) {
        for (size_t x = 0; x < m[y].size(); ++x) {
            if (!m[y][x])
                continue;
            s += QLatin1Char('M') + QString::number(static_cast<int>(x) + borda) + QLatin1Char(',') +
                 QString::number(static_cast<int>(y) + borda) + QStringLiteral("h1v1h-1z");
        }
    }
    s += QStringLiteral("\" fill=\"#000\"/></svg>");
    return s;
}
