#include "fatiador/comentarios_gcode.h"

#include <QList>
#include <QSet>

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Material das impressoras de cabeçalho Griffin (Ultimaker): filamento de 2,85 mm.
constexpr double kDiametroGriffinMm = 2.85;
// "Material#N Used" (ideaMaker) e "EXTRUDER_TRAIN.N..." (Griffin): nenhuma impressora tem mais.
constexpr int kMaxExtrusoras = 16;

QByteArrayView Aparar(QByteArrayView v) {
    return v.trimmed();
}

// Chama `f` com cada parte de `v` entre separadores, sem montar lista.
template <typename F> void ParaCadaParte(QByteArrayView v, char separador, F&& f) {
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype fim = v.indexOf(separador, inicio);
        if (fim < 0) {
            f(v.sliced(inicio));
            return;
        }
        f(v.sliced(inicio, fim - inicio));
        inicio = fim + 1;
    }
}

// As partes de uma lista de filamentos; mais que o limite é um arquivo forjado.
QList<QByteArrayView> Partes(QByteArrayView v, char separador) {
    QList<QByteArrayView> r;
    ParaCadaParte(v, separador, [&](QByteArrayView parte) {
        if (r.size() == kMaxFilamentos) throw EArquivoFatiador();
        r << parte;
    });
    return r;
}

// Número no começo do texto ("16.94 g (0.04 lb)", "1.234m"), com ponto decimal em qualquer idioma.
// Nada quando não começa por número; infinito ou além do double, o arquivo é recusado.
std::optional<double> NumeroInicial(QByteArrayView v) {
    v = Aparar(v);
    double n = 0;
    const auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (erro == std::errc::result_out_of_range || (erro == std::errc() && !std::isfinite(n)))
        throw EArquivoFatiador();
    if (erro != std::errc() || fim == v.data()) return std::nullopt;
    return n;
}

// "1.23, 4.56" ou "1.23,4.56": um número por filamento.
QList<double> ListaNumeros(const QByteArray* v) {
    QList<double> r;
    if (!v) return r;
    for (const QByteArrayView parte : Partes(*v, ','))
        r << NumeroInicial(parte).value_or(0);
    return r;
}

QList<QString> ListaTextos(const QByteArray* v, char separador) {
    QList<QString> r;
    if (!v) return r;
    for (const QByteArrayView parte : Partes(*v, separador))
        r << QString::fromUtf8(Aparar(parte)).remove(QLatin1Char('"'));
    return r;
}

// O Cura anterior ao 2.x escreve as gramas depois dos metros: "2.584m 20.0g".
double GramasDoCuraAntigo(QByteArrayView v) {
    const qsizetype m = v.indexOf('m');
    if (m < 0) return 0;
    const QByteArrayView resto = Aparar(v.sliced(m + 1));
    if (!resto.endsWith('g')) return 0;
    return NumeroInicial(resto).value_or(0);
}

// "EXTRUDER_TRAIN.0.MATERIAL.VOLUME_USED" e "Material#1 Used": o número da extrusora no meio.
bool ChavePorExtrusora(QByteArrayView c, QByteArrayView prefixo, QByteArrayView sufixo) {
    if (!c.startsWith(prefixo) || !c.endsWith(sufixo) || c.size() <= prefixo.size() + sufixo.size())
        return false;
    const QByteArrayView n = c.sliced(prefixo.size(), c.size() - prefixo.size() - sufixo.size());
    int i = 0;
    const auto [fim, erro] = std::from_chars(n.data(), n.data() + n.size(), i);
    return erro == std::errc() && fim == n.data() + n.size() && i >= 0 && i <= kMaxExtrusoras;
}

QByteArray ChaveExtrusora(const char* prefixo, int i, const char* sufixo) {
    return QByteArray(prefixo) + QByteArray::number(i) + sufixo;
}

// Só estas chaves interessam; o resto do bloco de configuração é descartado sem alocar.
bool ChaveUtil(QByteArrayView c) {
    static const QSet<QByteArray> kChaves = {
        "filament used [g]",
        "total filament used [g]",
        "filament used [mm]",
        "estimated printing time (normal mode)",
        "filament_type",
        "filament_colour",
        "filament_density",
        "filament_diameter",
        "filament", // Bambu Studio: os números dos filamentos usados
        "total filament weight [g]",
        "total filament length [mm]",
        "total estimated time",
        "TIME",
        "PRINT.TIME",
        "Filament used",
        "Build time",
        "Filament length",
        "Plastic weight",
        "Print Time", // ideaMaker, em segundos
        "Print time", // Cura antigo, "1 hour 9 minutes"
        "Producer",
    };
    // Pelo tamanho sai quase tudo, sem calcular o hash.
    static const QList<bool> kTamanhos = [] {
        QList<bool> t(64, false);
        for (const QByteArray& k : kChaves)
            t[k.size()] = true;
        return t;
    }();
    if (c.size() < kTamanhos.size() && kTamanhos[c.size()] &&
        kChaves.contains(QByteArray::fromRawData(c.data(), c.size())))
        return true;
    return ChavePorExtrusora(c, "Material#", " Used") ||
           ChavePorExtrusora(c, "EXTRUDER_TRAIN.", ".MATERIAL.VOLUME_USED");
}

} // namespace

std::optional<double> HorasDeTexto(QByteArrayView texto) {
    double segundos = 0;
    bool achou = false;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto[i] < '0' || texto[i] > '9') {
            ++i;
            continue;
        }
        double n = 0;
        const auto [fim, erro] = std::from_chars(texto.data() + i, texto.data() + texto.size(), n);
        if (erro == std::errc::result_out_of_range) throw EArquivoFatiador();
        if (erro != std::errc()) return std::nullopt;
        i = fim - texto.data();
        while (i < texto.size() && texto[i] == ' ')
            ++i;
        if (i >= texto.size()) break;
        switch (texto[i]) {
        case 'd':
            segundos += n * 86400;
            break;
        case 'h':
            segundos += n * 3600;
            break;
        case 'm':
            segundos += n * 60;
            break;
        case 's':
            segundos += n;
            break;
        default:
            continue;
        }
        achou = true;
    }
    if (!achou) return std::nullopt;
    if (!std::isfinite(segundos)) throw EArquivoFatiador();
    return segundos / 3600;
}

void TComentariosGcode::AdicionarGcode(QByteArrayView trecho, bool cortarInicio, bool cortarFim) {
    if (cortarInicio) {
        const qsizetype n = trecho.indexOf('\n');
        trecho = n < 0 ? QByteArrayView() : trecho.sliced(n + 1);
    }
    if (cortarFim) {
        const qsizetype n = trecho.lastIndexOf('\n');
        trecho = n < 0 ? QByteArrayView() : trecho.first(n);
    }
    qsizetype inicio = 0;
    while (inicio < trecho.size()) {
        qsizetype fim = trecho.indexOf('\n', inicio);
        if (fim < 0) fim = trecho.size();
        // Só linhas de comentário: as de movimento são a maior parte e são puladas sem cópia.
        if (trecho[inicio] == ';') AdicionarLinha(Aparar(trecho.sliced(inicio + 1, fim - inicio - 1)));
        inicio = fim + 1;
    }
}

void TComentariosGcode::AdicionarIni(QByteArrayView texto) {
    ParaCadaParte(texto, '\n', [this](QByteArrayView linha) { AdicionarLinha(Aparar(linha)); });
}

void TComentariosGcode::AdicionarLinha(QByteArrayView linha) {
    if (linha.isEmpty()) return;
    // O nome do fatiador vem no cabeçalho, nas primeiras linhas de comentário.
    if (FFatiador.isEmpty() && FLinhas < kLinhasCabecalho) ReconhecerFatiador(linha);
    ++FLinhas;
    const qsizetype igual = linha.indexOf('=');
    if (igual > 0) {
        Guardar(linha.first(igual), linha.sliced(igual + 1));
        return;
    }
    // "chave: valor", e a linha dupla "model printing time: 1h; total estimated time: 2h".
    ParaCadaParte(linha, ';', [this](QByteArrayView parte) {
        const qsizetype doisPontos = parte.indexOf(':');
        if (doisPontos > 0) Guardar(parte.first(doisPontos), parte.sliced(doisPontos + 1));
    });
}

void TComentariosGcode::Guardar(QByteArrayView chave, QByteArrayView valor) {
    chave = Aparar(chave);
    if (!ChaveUtil(chave)) return;
    // A primeira vale; as repetidas não alocam nada.
    if (FPares.contains(QByteArray::fromRawData(chave.data(), chave.size()))) return;
    FPares.insert(chave.toByteArray(), Aparar(valor).toByteArray());
}

void TComentariosGcode::ReconhecerFatiador(QByteArrayView linha) {
    struct TAssinatura {
        const char* Prefixo;
        const char* Nome; // nulo: o nome é a palavra que segue o prefixo
    };
    static const TAssinatura kAssinaturas[] = {
        {"generated by ", nullptr},
        {"BambuStudio ", "Bambu Studio"},
        {"Generated with Cura_SteamEngine ", "Cura"},
        {"G-Code generated by Simplify3D(R) Version ", "Simplify3D"},
        {"Sliced by ideaMaker ", "ideaMaker"},
        {"Producer=", nullptr},
    };
    // A próxima palavra de `resto`, que avança até depois dela.
    const auto palavra = [](QByteArrayView& resto) {
        resto = Aparar(resto);
        const qsizetype espaco = resto.indexOf(' ');
        const QByteArrayView p = espaco < 0 ? resto : resto.first(espaco);
        resto = resto.sliced(p.size());
        return p;
    };
    for (const TAssinatura& a : kAssinaturas) {
        if (!linha.startsWith(a.Prefixo)) continue;
        QByteArrayView resto = linha.sliced(qstrlen(a.Prefixo));
        if (!a.Nome) {
            const QByteArrayView nome = palavra(resto);
            if (nome.isEmpty()) return;
            FFatiador = QString::fromUtf8(nome);
        } else {
            FFatiador = QString::fromUtf8(a.Nome);
        }
        QByteArrayView v = palavra(resto);
        if (v.endsWith(',')) v.chop(1);
        FVersao = QString::fromUtf8(v);
        return;
    }
}

const QByteArray* TComentariosGcode::Valor(QByteArrayView chave) const {
    const auto it = FPares.constFind(chave.toByteArray());
    return it == FPares.constEnd() ? nullptr : &it.value();
}

std::optional<double> TComentariosGcode::Horas() const {
    // Família PrusaSlicer, Bambu Studio (o total, não só o do modelo), Simplify3D e Cura antigo.
    for (const char* c :
         {"estimated printing time (normal mode)", "total estimated time", "Build time", "Print time"})
        if (const QByteArray* v = Valor(c))
            if (const auto h = HorasDeTexto(*v)) return h;
    // Em segundos: Cura, Cura Griffin e ideaMaker.
    for (const char* c : {"TIME", "PRINT.TIME", "Print Time"})
        if (const QByteArray* v = Valor(c))
            if (const auto s = NumeroInicial(*v)) return *s / 3600;
    return std::nullopt;
}

std::optional<TPlacaFatiada> TComentariosGcode::Placa(const TOpcoesFatiador& opcoes) const {
    TPlacaFatiada p;
    const double horas = Horas().value_or(0);
    p.Horas = horas;

    // Por filamento: gramas e milímetros (PrusaSlicer e família, Bambu Studio).
    QList<double> gramas = ListaNumeros(Valor("filament used [g]"));
    if (gramas.isEmpty()) gramas = ListaNumeros(Valor("total filament weight [g]"));
    if (gramas.isEmpty() && Valor("Plastic weight"))
        gramas << NumeroInicial(*Valor("Plastic weight")).value_or(0);
    QList<double> mm = ListaNumeros(Valor("filament used [mm]"));
    if (mm.isEmpty()) mm = ListaNumeros(Valor("total filament length [mm]"));
    // Cura: metros por extrusora (o antigo, também as gramas); ideaMaker: milímetros por material;
    // Simplify3D: um total em mm.
    if (mm.isEmpty() && Valor("Filament used")) {
        QList<double> gramasCura;
        for (const QByteArrayView parte : Partes(*Valor("Filament used"), ',')) {
            mm << NumeroInicial(parte).value_or(0) * 1000;
            gramasCura << GramasDoCuraAntigo(parte);
        }
        if (gramas.isEmpty() &&
            std::any_of(gramasCura.begin(), gramasCura.end(), [](double g) { return g > 0; }))
            gramas = gramasCura;
    }
    for (int i = 1; mm.size() == i - 1 && i <= kMaxExtrusoras; ++i)
        if (const QByteArray* v = Valor(ChaveExtrusora("Material#", i, " Used")))
            mm << NumeroInicial(*v).value_or(0);
    if (mm.isEmpty() && Valor("Filament length")) mm << NumeroInicial(*Valor("Filament length")).value_or(0);
    // Cura Griffin: o volume em mm³ de cada extrusora, nada de comprimento nem peso.
    QList<double> volumes;
    for (int i = 0; volumes.size() == i && i < kMaxExtrusoras; ++i)
        if (const QByteArray* v = Valor(ChaveExtrusora("EXTRUDER_TRAIN.", i, ".MATERIAL.VOLUME_USED")))
            volumes << NumeroInicial(*v).value_or(0);
    if (!gramas.isEmpty() || !mm.isEmpty()) volumes.clear();

    const QList<QString> tipos = ListaTextos(Valor("filament_type"), ';');
    const QList<QString> cores = ListaTextos(Valor("filament_colour"), ';');
    const QList<double> densidades = ListaNumeros(Valor("filament_density"));
    const QList<double> diametros = ListaNumeros(Valor("filament_diameter"));

    const qsizetype n = std::max({gramas.size(), mm.size(), volumes.size()});
    // Bambu Studio: "; filament: 1,4" diz que os usados são o 1º e o 4º da configuração; tipo,
    // cor, densidade e diâmetro vêm desse número, não da ordem entre os usados.
    QList<qsizetype> posicao;
    for (const double numero : ListaNumeros(Valor("filament")))
        if (numero >= 1 && numero <= kMaxFilamentos && std::trunc(numero) == numero)
            posicao << qsizetype(numero) - 1;
    if (posicao.size() != n) {
        posicao.clear();
        for (qsizetype i = 0; i < n; ++i)
            posicao << i;
    }

    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype k = posicao.at(i);
        TFilamentoFatiado f;
        f.Metros = i < mm.size() ? mm.at(i) / 1000 : 0;
        f.Gramas = i < gramas.size() ? gramas.at(i) : 0;
        const double dens =
            k < densidades.size() && densidades.at(k) > 0 ? densidades.at(k) : opcoes.DensidadeGCm3;
        if (i < volumes.size() && volumes.at(i) > 0) {
            // mm³ -> cm³ vezes a densidade; o comprimento pela seção do filamento de 2,85 mm.
            const double raio = kDiametroGriffinMm / 2;
            f.Gramas = volumes.at(i) / 1000 * dens;
            f.Metros = volumes.at(i) / (std::numbers::pi * raio * raio) / 1000;
            p.PesoEstimado = true;
        } else if (f.Gramas <= 0 && f.Metros > 0) {
            // Sem peso escrito: do comprimento, com a densidade do arquivo quando houver.
            const double diam =
                k < diametros.size() && diametros.at(k) > 0 ? diametros.at(k) : opcoes.DiametroMm;
            f.Gramas = GramasDoComprimento(f.Metros, diam, dens);
            p.PesoEstimado = true;
        }
        if (f.Gramas <= 0 && f.Metros <= 0) continue; // extrusora sem uso
        f.Tipo = k < tipos.size() ? tipos.at(k) : QString();
        f.Cor = k < cores.size() ? cores.at(k) : QString();
        p.Gramas += f.Gramas;
        p.Metros += f.Metros;
        p.Filamentos.push_back(f);
    }
    // O total escrito pelo fatiador inclui a torre de limpeza; vale mais que a soma.
    if (const QByteArray* t = Valor("total filament used [g]"); t && !p.PesoEstimado)
        if (const auto g = NumeroInicial(*t); g && *g > 0) p.Gramas = *g;
    if (p.Filamentos.empty() && p.Gramas > 0) p.Filamentos.push_back({p.Gramas, p.Metros, {}, {}});

    if (!(p.Horas > 0)) return std::nullopt;
    if (!(p.Gramas > 0)) {
        // Só o tempo (Bambu Studio 1.7 em alguns perfis): vale o que há, e quem usa sabe do peso.
        p = TPlacaFatiada{};
        p.Horas = horas;
        p.SemPeso = true;
    }
    return p;
}

TLeituraFatiador TComentariosGcode::LeituraDeUmaPlaca(TFormatoFatiado formato,
                                                      const TOpcoesFatiador& opcoes) const {
    const auto placa = Placa(opcoes);
    if (!placa) throw EArquivoFatiador();
    TLeituraFatiador r;
    r.Formato = formato;
    r.Fatiador = Fatiador();
    r.Versao = Versao();
    r.Placas.push_back(*placa);
    return r;
}
