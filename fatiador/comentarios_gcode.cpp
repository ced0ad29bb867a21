#include "fatiador/comentarios_gcode.h"

#include <QList>

#include <charconv>
#include <cmath>

namespace {

QByteArrayView Aparar(QByteArrayView v) {
    return v.trimmed();
}

QList<QByteArrayView> Partes(QByteArrayView v, char separador) {
    QList<QByteArrayView> r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= v.size(); ++i)
        if (i == v.size() || v[i] == separador) {
            r << v.sliced(inicio, i - inicio);
            inicio = i + 1;
        }
    return r;
}

// Número no começo do texto ("16.94 g (0.04 lb)", "1.234m"), com ponto decimal em qualquer idioma.
std::optional<double> NumeroInicial(QByteArrayView v) {
    v = Aparar(v);
    double n = 0;
    const auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (erro != std::errc() || fim == v.data() || !std::isfinite(n)) return std::nullopt;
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

// Só estas chaves interessam; o resto do bloco de configuração é descartado sem alocar.
bool ChaveUtil(QByteArrayView c) {
    static const char* const kChaves[] = {
        "filament used [g]",
        "total filament used [g]",
        "filament used [mm]",
        "estimated printing time (normal mode)",
        "filament_type",
        "filament_colour",
        "filament_density",
        "filament_diameter",
        "total filament weight [g]",
        "total filament length [mm]",
        "total estimated time",
        "TIME",
        "Filament used",
        "Build time",
        "Filament length",
        "Plastic weight",
        "Print Time",
        "Producer",
    };
    for (const char* k : kChaves)
        if (c == QByteArrayView(k)) return true;
    return c.startsWith("Material#") && c.endsWith(" Used");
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
    for (const QByteArrayView linha : Partes(texto, '\n'))
        AdicionarLinha(Aparar(linha));
}

void TComentariosGcode::AdicionarLinha(QByteArrayView linha) {
    if (linha.isEmpty()) return;
    if (FFatiador.isEmpty()) ReconhecerFatiador(linha);
    const qsizetype igual = linha.indexOf('=');
    if (igual > 0) {
        Guardar(linha.first(igual), linha.sliced(igual + 1));
        return;
    }
    // "chave: valor", e a linha dupla "model printing time: 1h; total estimated time: 2h".
    for (const QByteArrayView parte : Partes(linha, ';')) {
        const qsizetype doisPontos = parte.indexOf(':');
        if (doisPontos > 0) Guardar(parte.first(doisPontos), parte.sliced(doisPontos + 1));
    }
}

void TComentariosGcode::Guardar(QByteArrayView chave, QByteArrayView valor) {
    chave = Aparar(chave);
    if (!ChaveUtil(chave)) return;
    const QByteArray c = chave.toByteArray();
    if (!FPares.contains(c)) FPares.insert(c, Aparar(valor).toByteArray());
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
    for (const TAssinatura& a : kAssinaturas) {
        if (!linha.startsWith(a.Prefixo)) continue;
        QList<QByteArrayView> palavras = Partes(linha.sliced(qstrlen(a.Prefixo)), ' ');
        palavras.removeAll(QByteArrayView());
        if (!a.Nome) {
            if (palavras.isEmpty()) return;
            FFatiador = QString::fromUtf8(palavras.takeFirst());
        } else {
            FFatiador = QString::fromUtf8(a.Nome);
        }
        if (!palavras.isEmpty()) {
            QByteArrayView v = palavras.first();
            if (v.endsWith(',')) v.chop(1);
            FVersao = QString::fromUtf8(v);
        }
        return;
    }
}

const QByteArray* TComentariosGcode::Valor(QByteArrayView chave) const {
    const auto it = FPares.constFind(chave.toByteArray());
    return it == FPares.constEnd() ? nullptr : &it.value();
}

std::optional<TPlacaFatiada> TComentariosGcode::Placa(const TOpcoesFatiador& opcoes) const {
    TPlacaFatiada p;

    // Tempo: família PrusaSlicer, Bambu Studio, Cura e ideaMaker (segundos), Simplify3D.
    std::optional<double> horas;
    for (const char* c : {"estimated printing time (normal mode)", "total estimated time", "Build time"})
        if (!horas && Valor(c)) horas = HorasDeTexto(*Valor(c));
    for (const char* c : {"TIME", "Print Time"})
        if (!horas && Valor(c))
            if (const auto s = NumeroInicial(*Valor(c))) horas = *s / 3600;
    p.Horas = horas.value_or(0);

    // Por filamento: gramas e milímetros (PrusaSlicer e família, Bambu Studio).
    QList<double> gramas = ListaNumeros(Valor("filament used [g]"));
    if (gramas.isEmpty()) gramas = ListaNumeros(Valor("total filament weight [g]"));
    if (gramas.isEmpty() && Valor("Plastic weight"))
        gramas << NumeroInicial(*Valor("Plastic weight")).value_or(0);
    QList<double> mm = ListaNumeros(Valor("filament used [mm]"));
    if (mm.isEmpty()) mm = ListaNumeros(Valor("total filament length [mm]"));
    // Cura: metros por extrusora; ideaMaker: milímetros por material; Simplify3D: um total em mm.
    if (mm.isEmpty() && Valor("Filament used"))
        for (const double m : ListaNumeros(Valor("Filament used")))
            mm << m * 1000;
    for (int i = 1; mm.size() == i - 1 && i <= 16; ++i)
        if (const QByteArray* v =
                Valor(QByteArray(QByteArrayLiteral("Material#") + QByteArray::number(i) + " Used")))
            mm << NumeroInicial(*v).value_or(0);
    if (mm.isEmpty() && Valor("Filament length")) mm << NumeroInicial(*Valor("Filament length")).value_or(0);

    const QList<QString> tipos = ListaTextos(Valor("filament_type"), ';');
    const QList<QString> cores = ListaTextos(Valor("filament_colour"), ';');
    const QList<double> densidades = ListaNumeros(Valor("filament_density"));
    const QList<double> diametros = ListaNumeros(Valor("filament_diameter"));

    const qsizetype n = std::max(gramas.size(), mm.size());
    for (qsizetype i = 0; i < n; ++i) {
        TFilamentoFatiado f;
        f.Metros = i < mm.size() ? mm.at(i) / 1000 : 0;
        f.Gramas = i < gramas.size() ? gramas.at(i) : 0;
        if (f.Gramas <= 0 && f.Metros > 0) {
            // Sem peso escrito: do comprimento, com a densidade do arquivo quando houver.
            const double dens =
                i < densidades.size() && densidades.at(i) > 0 ? densidades.at(i) : opcoes.DensidadeGCm3;
            const double diam =
                i < diametros.size() && diametros.at(i) > 0 ? diametros.at(i) : opcoes.DiametroMm;
            f.Gramas = GramasDoComprimento(f.Metros, diam, dens);
            p.PesoEstimado = true;
        }
        if (f.Gramas <= 0 && f.Metros <= 0) continue; // extrusora sem uso
        f.Tipo = i < tipos.size() ? tipos.at(i) : QString();
        f.Cor = i < cores.size() ? cores.at(i) : QString();
        p.Gramas += f.Gramas;
        p.Metros += f.Metros;
        p.Filamentos.push_back(f);
    }
    // O total escrito pelo fatiador inclui a torre de limpeza; vale mais que a soma.
    if (const QByteArray* t = Valor("total filament used [g]"); t && !p.PesoEstimado)
        if (const auto g = NumeroInicial(*t); g && *g > 0) p.Gramas = *g;
    if (p.Filamentos.empty() && p.Gramas > 0) p.Filamentos.push_back({p.Gramas, p.Metros, {}, {}});

    if (!(p.Gramas > 0) || !(p.Horas > 0)) return std::nullopt;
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
