#include "update/versao.h"

#include <QStringList>
#include <QSysInfo>

namespace {

constexpr int kPartesComparadas = 4;

// Parte `i` da versão como inteiro; ausente ou não numérica vale 0.
int Parte(const QStringList& partes, int i) {
    if (i >= partes.size()) return 0;
    bool ok = false;
    const int n = partes.at(i).toInt(&ok);
    return ok ? n : 0;
}

QString NomeSistema() {
    const QString nucleo = QSysInfo::kernelType();
    if (nucleo == QLatin1String("winnt")) return QStringLiteral("Windows");
    if (nucleo == QLatin1String("linux")) return QStringLiteral("Linux");
    if (nucleo == QLatin1String("darwin")) return QStringLiteral("macOS");
    return QSysInfo::productType();
}

} // namespace

QString AgenteUsuario() {
    return QStringLiteral("Filavanto/") + VersaoAtual() + QStringLiteral(" (") + NomeSistema() +
           QLatin1Char(')');
}

QString FormatarVersaoArquivo(int maior, int menor, int revisao, int /*compilacao*/) {
    if (maior == 0 && menor == 0) return QString();
    QString v = QString::number(maior) + QLatin1Char('.') + QString::number(menor);
    if (revisao > 0) v += QLatin1Char('.') + QString::number(revisao);
    return v;
}

QString VersaoAtual() {
    // Os campos de versão do arquivo do programa são os do projeto, compilados aqui.
    const QString compilada = QStringLiteral(FILAVANTO_VERSAO);
    const QStringList partes = compilada.split(QLatin1Char('.'));
    const QString v =
        FormatarVersaoArquivo(Parte(partes, 0), Parte(partes, 1), Parte(partes, 2), Parte(partes, 3));
    return v.isEmpty() ? compilada : v;
}

int CompararVersoes(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < kPartesComparadas; ++i) {
        // Em 64 bits: a diferença de dois int não estoura.
        const qint64 d = qint64(Parte(pa, i)) - qint64(Parte(pb, i));
        if (d != 0) return d < 0 ? -1 : 1;
    }
    return 0;
}
