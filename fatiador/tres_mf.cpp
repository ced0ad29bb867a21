#include "fatiador/tres_mf.h"

#include "fatiador/arquivo_zip.h"
#include "fatiador/comentarios_gcode.h"

#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace {

const QString kInfoFatiamento = QStringLiteral("Metadata/slice_info.config");
// Uns KB por placa; o de um projeto de dezenas de placas não passa de algumas centenas de KB.
constexpr qint64 kMaxInfo = 1024 * 1024;
// O cabeçalho do G-code de cada placa (tempo, peso e, na configuração em ordem alfabética,
// filament_type e filament_colour) fica nos primeiros 20 KB.
constexpr qint64 kCabecalhoPlaca = 64 * 1024;

QString NomePlaca(int n) {
    return QStringLiteral("Metadata/plate_%1.gcode").arg(n);
}

// Atributo numérico; ausente ou ilegível vale 0, infinito recusa o arquivo.
double Numero(const QStringView v) {
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (std::isinf(n) || std::isnan(n)) throw EArquivoFatiador();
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
        const QStringView nome = x.name();
        if (nome == QLatin1String("plate")) {
            if (ordem == kMaxPlacas) throw EArquivoFatiador();
            placa = &r.Placas[1000 + ++ordem]; // renumerada pelo "index", se vier
            placa->Numero = ordem;
            continue;
        }
        // Os atributos só dos elementos que interessam: o resto (objetos, avisos) passa direto.
        const bool util = nome == QLatin1String("header_item") ||
                          (placa && (nome == QLatin1String("metadata") || nome == QLatin1String("filament")));
        if (!util) continue;
        const QXmlStreamAttributes a = x.attributes();
        if (nome == QLatin1String("header_item")) {
            const QStringView chave = a.value(QLatin1String("key"));
            if (chave == QLatin1String("X-BBL-Client-Version") && r.Fatiador.isEmpty()) {
                r.Fatiador = QStringLiteral("Bambu Studio");
                r.Versao = a.value(QLatin1String("value")).toString();
            } else if (chave.startsWith(QLatin1String("OrcaSlicer"))) {
                r.Fatiador = QStringLiteral("OrcaSlicer");
                r.Versao = a.value(QLatin1String("value")).toString();
            }
        } else if (nome == QLatin1String("metadata")) {
            const QStringView chave = a.value(QLatin1String("key"));
            const QStringView valor = a.value(QLatin1String("value"));
            if (chave == QLatin1String("index")) {
                const double i = Numero(valor);
                placa->Numero = i <= kMaxPlacas ? int(i) : 0; // além disso a placa nunca seria lida
            } else if (chave == QLatin1String("prediction")) {
                placa->Horas = Numero(valor) / 3600;
            } else if (chave == QLatin1String("weight")) {
                placa->Gramas = Numero(valor);
            }
        } else {
            if (placa->Filamentos.size() == size_t(kMaxFilamentos)) throw EArquivoFatiador();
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
        const TPlacaFatiada* doInfo = it != info.Placas.end() ? &it->second : nullptr;
        if (doInfo && Completa(*doInfo)) {
            r.Placas.push_back(*doInfo);
            continue;
        }
        // Placa sem números no slice_info (ou sem slice_info): o cabeçalho do seu G-code.
        std::optional<TPlacaFatiada> placa;
        if (zip.Contem(NomePlaca(n))) {
            TComentariosGcode c;
            c.AdicionarGcode(zip.LerInicio(NomePlaca(n), kCabecalhoPlaca), false, true);
            placa = c.Placa(opcoes);
            if (placa && r.Fatiador.isEmpty()) {
                r.Fatiador = c.Fatiador();
                r.Versao = c.Versao();
            }
        }
        // O peso só no slice_info e o tempo só no G-code: um de cada.
        if (placa && placa->SemPeso && doInfo && doInfo->Gramas > 0) {
            const double horas = placa->Horas;
            placa = *doInfo;
            placa->Horas = horas;
        }
        // Nenhum dos dois com o peso: vale o tempo que um deles tiver.
        if (!placa && doInfo && doInfo->Horas > 0) {
            placa = TPlacaFatiada{};
            placa->Horas = doInfo->Horas;
            placa->SemPeso = true;
        }
        if (!placa) continue;
        placa->Numero = n;
        if (doInfo && placa->Filamentos.size() == doInfo->Filamentos.size())
            for (size_t i = 0; i < placa->Filamentos.size(); ++i) {
                placa->Filamentos[i].Tipo = doInfo->Filamentos[i].Tipo;
                placa->Filamentos[i].Cor = doInfo->Filamentos[i].Cor;
            }
        r.Placas.push_back(*placa);
    }
    if (r.Placas.empty()) throw EArquivoFatiador();
    return r;
}
