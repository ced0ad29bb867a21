/*
 * Supplies the current time from a replaceable source, or from the system clock when none is set,
 * with a mutex guarding the source.
 */
#include "platform/relogio.h"

#include <QMutex>

namespace {

QMutex& Trava() {
    static QMutex trava;
    return trava;
}

std::function<QDateTime()>& Fonte() {
    static std::function<QDateTime()> fonte;
    return fonte;
}

} // namespace

QDateTime Agora() {
    std::function<QDateTime()> fonte;
    {
        // Copied under the lock but called outside it, so a source that itself calls Agora or
        // DefinirRelogio does not deadlock.
        QMutexLocker bloqueio(&Trava());
        fonte = Fonte();
    }
    return fonte ? fonte() : QDateTime::currentDateTime();
}

QDate Hoje() {
    return Agora().date();
}

void DefinirRelogio(std::function<QDateTime()> fonte) {
    QMutexLocker bloqueio(&Trava());
    Fonte() = std::move(fonte);
}
