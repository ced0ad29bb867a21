#include "fatiador/tres_mf.h"

#include "fatiador/arquivo_zip.h"
#include "fatiador/comentarios_gcode.h"

#include <QXmlStreamReader>

#include <map>

namespace {

const QString kInfoFatiamento = QStringLiteral("Metadata/slice_info.config");
constexpr qint64 kMaxInfo = 16 * 1024 * 1024;
// O cabeçalho do G-code de cada placa fica nos primeiros KB.
constexpr qint64 kCabecalhoPlaca = 256 * 1024;
constexpr int kMaxPlacas = 256;

QString NomePlaca(int n) {
    return QStringLiteral("Metadata/plate_%1.gcode").arg(n);
}

double Numero(const QStringView v) {
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok && n > 0 ? n : 0;
}

struct TInfo {
    QString Fatiador;
    QString Versao;
    std::map<int, TPlacaFatiada> Placas;
};

TInfo LerInfo(const QByteArray& xml) {
    TInfo r;
    QXmlStreamReader x(xml);
    TPlacaFatiada* placa = nullptr;
    int ordem = 0;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) {
            if (x.isEndElement() && x.name() == QLatin1String("plate")) placa = nullptr;
            continue;
        }
        const QXmlStreamAttributes a = x.attributes();
        const QStringView nome = x.name();
        if (nome == QLatin1String("header_item")) {
            const QStringView chave = a.value(QLatin1String("key"));
            if (chave == QLatin1String("X-BBL-Client-Version") && r.Fatiador.isEmpty()) {
                r.Fatiador = QStringLiteral("Bambu Studio");
                r.Versao = a.value(QLatin1String("value")).toString();
            } else if (chave.startsWith(QLatin1String("OrcaSlicer"))) {
                r.Fatiador = QStringLiteral("OrcaSlicer");
                r.Versao = a.value(QLatin1String("value")).toString();
            }
        } else if (nome == QLatin1String("plate")) {
            placa = &r.Placas[1000 + ++ordem]; // renumerada pelo "index", se vier
            placa->Numero = ordem;
        } else if (placa && nome == QLatin1String("metadata")) {
            const QStringView chave = a.value(QLatin1String("key"));
            const QStringView valor = a.value(QLatin1String("value"));
            if (chave == QLatin1String("index"))
                placa->Numero = int(Numero(valor));
            else if (chave == QLatin1String("prediction"))
                placa->Horas = Numero(valor) / 3600;
            else if (chave == QLatin1String("weight"))
                placa->Gramas = Numero(valor);
        } else if (placa && nome == QLatin1String("filament")) {
            TFilamentoFatiado f;
            f.Gramas = Numero(a.value(QLatin1String("used_g")));
            f.Metros = Numero(a.value(QLatin1String("used_m")));
            f.Tipo = a.value(QLatin1String("type")).toString();
            f.Cor = a.value(QLatin1String("color")).toString();
            placa->Metros += f.Metros;
            placa->Filamentos.push_back(f);
        }
    }
    if (x.hasError()) throw EArquivoFatiador();
    // Chave pelo número da placa, agora que o "index" de cada uma é conhecido.
    std::map<int, TPlacaFatiada> porNumero;
    for (auto& [_, p] : r.Placas)
        if (p.Numero > 0) porNumero[p.Numero] = std::move(p);
    r.Placas = std::move(porNumero);
    return r;
}

bool Completa(const TPlacaFatiada& p) {
    return p.Gramas > 0 && p.Horas > 0;
}

} // namespace

TLeituraFatiador Ler3mf(QFile& arquivo, const TOpcoesFatiador& opcoes) {
    const TArquivoZip zip(arquivo);
    TInfo info;
    if (zip.Contem(kInfoFatiamento)) info = LerInfo(zip.Ler(kInfoFatiamento, kMaxInfo));

    TLeituraFatiador r;
    r.Formato = ff3mf;
    r.Fatiador = info.Fatiador;
    r.Versao = info.Versao;
    for (int n = 1; n <= kMaxPlacas; ++n) {
        const auto it = info.Placas.find(n);
        if (it != info.Placas.end() && Completa(it->second)) {
            r.Placas.push_back(it->second);
            continue;
        }
        // Placa sem números no slice_info (ou sem slice_info): o cabeçalho do seu G-code.
        if (!zip.Contem(NomePlaca(n))) continue;
        TComentariosGcode c;
        c.AdicionarGcode(zip.LerInicio(NomePlaca(n), kCabecalhoPlaca), false, true);
        auto placa = c.Placa(opcoes);
        if (!placa) continue;
        placa->Numero = n;
        if (it != info.Placas.end() && placa->Filamentos.size() == it->second.Filamentos.size())
            for (size_t i = 0; i < placa->Filamentos.size(); ++i) {
                placa->Filamentos[i].Tipo = it->second.Filamentos[i].Tipo;
                placa->Filamentos[i].Cor = it->second.Filamentos[i].Cor;
            }
        if (r.Fatiador.isEmpty()) {
            r.Fatiador = c.Fatiador();
            r.Versao = c.Versao();
        }
        r.Placas.push_back(*placa);
    }
    if (r.Placas.empty()) throw EArquivoFatiador();
    return r;
}
