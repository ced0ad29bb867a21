/*
 * Measures this process's memory by reading and writing its own entries under /proc/self.
 */
#include "tests/suporte/memoria_processo.h"

#include <QByteArray>
#include <QFile>

namespace {

qint64 CampoStatusKb(QByteArrayView campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(campo) && linha.size() > campo.size() && linha[campo.size()] == ':')
            return linha.mid(campo.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

bool ZerarPicoMemoria() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

qint64 PicoMemoriaKb() {
    return CampoStatusKb("VmHWM");
}

qint64 MemoriaAtualKb() {
    return CampoStatusKb("VmRSS");
}
