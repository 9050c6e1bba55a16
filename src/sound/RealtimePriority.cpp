#include "sound/RealtimePriority.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <QHash>
#include <QtGlobal>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace velorin {

namespace {

const QString RtkitService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString RtkitPath = QStringLiteral("/org/freedesktop/RealtimeKit1");
constexpr int CallTimeoutMs = 2000;

// Set once the system bus or RealtimeKit on it turned out to be missing, so
// later threads do not wait for it again.
std::atomic<bool> g_systemRtkitMissing{false};

// Where there is no system bus at all (containers, build machines), say so
// without starting Qt's D-Bus thread.
bool systemBusMayExist()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
        return true;
    return access("/run/dbus/system_bus_socket", F_OK) == 0 || access("/var/run/dbus/system_bus_socket", F_OK) == 0;
}

bool getProperty(QDBusConnection &bus, const char *name, QVariant *value, QString *error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(RtkitService, RtkitPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << RtkitService << QString::fromLatin1(name);
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }
    *value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return true;
}

// RealtimeKit's protocol: it only grants a process whose RLIMIT_RTTIME is at
// most its RTTimeUSecMax (so a runaway thread is stopped), and a priority at
// most its MaxRealtimePriority; the thread is named by its kernel id.
RealtimeResult askRealtimeKit(int priority, const RealtimeOptions &options, bool *missing)
{
    RealtimeResult result;
    if (options.busAddress.isEmpty() && !systemBusMayExist()) {
        *missing = true;
        result.detail = QStringLiteral("no D-Bus system bus");
        return result;
    }
    // A connection per request: requests come from thread starts, rarely.
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("velorin-rtkit-%1").arg(serial.fetch_add(1));
    struct Closer {
        QString name;
        ~Closer() { QDBusConnection::disconnectFromBus(name); }
    } closer{name};
    QDBusConnection bus = options.busAddress.isEmpty()
                              ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                              : QDBusConnection::connectToBus(options.busAddress, name);
    if (!bus.isConnected()) {
        *missing = true;
        result.detail = QStringLiteral("no D-Bus system bus (%1)").arg(bus.lastError().message());
        return result;
    }
    QVariant maxPriority, maxRtTime;
    QString error;
    if (!getProperty(bus, "MaxRealtimePriority", &maxPriority, &error)
        || !getProperty(bus, "RTTimeUSecMax", &maxRtTime, &error)) {
        *missing = true;
        result.detail = QStringLiteral("RealtimeKit not available (%1)").arg(error);
        return result;
    }
    const int granted = std::clamp(priority, 1, std::max(1, maxPriority.toInt()));
    const auto rtTime = static_cast<rlim_t>(std::max<qlonglong>(1, maxRtTime.toLongLong()));
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) == 0 && (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > rtTime)) {
        limit.rlim_cur = limit.rlim_max = rtTime;
        if (setrlimit(RLIMIT_RTTIME, &limit) != 0) {
            result.detail = QStringLiteral("RLIMIT_RTTIME could not be set (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return result;
        }
    }
    QDBusMessage call = QDBusMessage::createMethodCall(RtkitService, RtkitPath, RtkitService,
                                                       QStringLiteral("MakeThreadRealtime"));
    call << QVariant::fromValue(quint64(syscall(SYS_gettid))) << QVariant::fromValue(quint32(granted));
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        result.detail = QStringLiteral("RealtimeKit refused (%1)").arg(reply.errorMessage());
        return result;
    }
    result.kind = RealtimeResult::RealtimeKit;
    result.priority = granted;
    result.detail = QStringLiteral("RealtimeKit granted realtime priority %1").arg(granted);
    return result;
}

QMutex g_loggedMutex;
QHash<QString, RealtimeResult> g_logged;  // the first result of each role

void logOnce(const char *role, const RealtimeResult &result)
{
    const QString key = QString::fromLatin1(role);
    {
        QMutexLocker lock(&g_loggedMutex);
        if (g_logged.contains(key))
            return;
        g_logged.insert(key, result);
    }
    qInfo("%s thread: %s", role, qPrintable(result.detail));
}

}  // namespace

RealtimeResult makeThreadRealtime(const char *role, int priority, const RealtimeOptions &options)
{
    RealtimeResult result;
    int policy = SCHED_OTHER;
    sched_param current{};
    // A thread its library made realtime already (fluidsynth's audio thread,
    // where allowed) keeps what it has.
    if (pthread_getschedparam(pthread_self(), &policy, &current) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR)) {
        result.kind = RealtimeResult::Fifo;
        result.priority = current.sched_priority;
        result.detail = QStringLiteral("%1 priority %2").arg(policy == SCHED_FIFO ? QStringLiteral("SCHED_FIFO")
                                                                                : QStringLiteral("SCHED_RR"))
                            .arg(current.sched_priority);
        logOnce(role, result);
        return result;
    }
    QString fifoRefused;
    if (options.tryFifo) {
        sched_param param{};
        param.sched_priority = std::clamp(priority, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
        const int rc = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        if (rc == 0) {
            result.kind = RealtimeResult::Fifo;
            result.priority = param.sched_priority;
            result.detail = QStringLiteral("SCHED_FIFO priority %1").arg(param.sched_priority);
            logOnce(role, result);
            return result;
        }
        fifoRefused = QString::fromLocal8Bit(std::strerror(rc));
    } else {
        fifoRefused = QStringLiteral("not tried");
    }

    const bool systemBus = options.busAddress.isEmpty();
    if (systemBus && g_systemRtkitMissing.load()) {
        result.detail = QStringLiteral("RealtimeKit not available");
    } else {
        bool missing = false;
        result = askRealtimeKit(priority, options, &missing);
        if (missing && systemBus)
            g_systemRtkitMissing.store(true);
    }
    if (result.kind == RealtimeResult::Normal)
        result.detail = QStringLiteral("normal priority (SCHED_FIFO: %1; %2)").arg(fifoRefused, result.detail);
    logOnce(role, result);
    return result;
}

std::optional<RealtimeResult> realtimeResultOf(const char *role)
{
    QMutexLocker lock(&g_loggedMutex);
    const auto it = g_logged.constFind(QString::fromLatin1(role));
    if (it == g_logged.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace velorin
