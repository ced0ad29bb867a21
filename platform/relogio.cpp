#include "platform/relogio.h"

#include <QElapsedTimer>
#include <QMutex>

#include <cstdlib> // define __GLIBC__ quando é o glibc
#include <ctime>
#include <memory>

namespace {

QMutex& Trava() {
    static QMutex trava;
    return trava;
}

#ifdef FILAVANTO_TESTES
// Só nos builds de teste: o teste que roda o filavanto-cli passa a ele a hora que fixou
// (FILAVANTO_AGORA, ISO 8601), e o relógio do processo filho anda a partir dela.
std::function<QDateTime()> FonteDoAmbiente() {
    const QByteArray texto = qgetenv("FILAVANTO_AGORA");
    if (texto.isEmpty()) return {};
    const QDateTime inicio = QDateTime::fromString(QString::fromLatin1(texto), Qt::ISODateWithMs);
    if (!inicio.isValid()) return {};
    auto decorrido = std::make_shared<QElapsedTimer>();
    decorrido->start();
    return [inicio, decorrido] { return inicio.addMSecs(decorrido->elapsed()).toLocalTime(); };
}
#else
std::function<QDateTime()> FonteDoAmbiente() {
    return {};
}
#endif

std::function<QDateTime()>& Fonte() {
    static std::function<QDateTime()> fonte = FonteDoAmbiente();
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

bool RelogioFixado() {
    QMutexLocker bloqueio(&Trava());
    return static_cast<bool>(Fonte());
}

void FixarFusoDoProcesso() {
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
#endif
}
