// Realtime requests for the timer and audio threads: what a thread is told it
// got is what it runs at, a missing D-Bus or RealtimeKit costs nothing but a
// log line, and each role is logged once.

#include "sound/RealtimePriority.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace velorin;
using Clock = std::chrono::steady_clock;

namespace {

struct Outcome {
    RealtimeResult result;
    int policy = -1;
    int priority = -1;
    double seconds = 0;
    long tid = 0;
};

// Asks on a fresh thread (so the test's own thread keeps its priority) and
// reads back what the thread really runs at.
Outcome askOnThread(const char *role, int priority, const RealtimeOptions &options)
{
    Outcome out;
    std::thread thread([&] {
        const auto start = Clock::now();
        out.tid = long(syscall(SYS_gettid));
        out.result = makeThreadRealtime(role, priority, options);
        out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &out.policy, &param);
        out.priority = param.sched_priority;
    });
    thread.join();
    return out;
}

// A private bus for the test's lifetime; empty when dbus-daemon is missing.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_process.waitForReadyRead(5000))
            address = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString address;

private:
    QProcess m_process;
};

}  // namespace

// Stands in for the desktop's RealtimeKit: its two limits, and a grant that
// does what the real one does (SCHED_RR for the thread named) where this
// process may, recording the request either way.
class FakeRealtimeKit : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ maxRealtimePriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ rtTimeUSecMax)
public:
    int maxRealtimePriority() const { return 20; }
    qlonglong rtTimeUSecMax() const { return 200000; }
    std::atomic<qulonglong> thread{0};
    std::atomic<uint> priority{0};

public Q_SLOTS:
    void MakeThreadRealtime(qulonglong tid, uint wanted)
    {
        sched_param param{};
        param.sched_priority = int(wanted);
        (void)sched_setscheduler(pid_t(tid), SCHED_RR, &param);
        priority = wanted;
        thread = tid;
    }
};

namespace {

std::mutex g_logMutex;
QStringList g_log;

void keepLog(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtInfoMsg)
        return;
    std::lock_guard lock(g_logMutex);
    g_log << text;
}

TEST(RealtimePriority, WhatTheThreadIsToldIsWhatItRunsAt)
{
    const Outcome out = askOnThread("Test direct", 10, {});
    if (out.result.kind == RealtimeResult::Fifo) {
        EXPECT_EQ(out.policy, SCHED_FIFO);
        EXPECT_EQ(out.priority, 10);
        EXPECT_EQ(out.result.detail, QStringLiteral("SCHED_FIFO priority 10"));
    } else if (out.result.kind == RealtimeResult::RealtimeKit) {
        EXPECT_EQ(out.policy, SCHED_RR);
        EXPECT_EQ(out.priority, out.result.priority);
    } else {
        EXPECT_EQ(out.policy, SCHED_OTHER);
        EXPECT_TRUE(out.result.detail.startsWith(QStringLiteral("normal priority"))) << qPrintable(out.result.detail);
    }
}

// Without the privilege and without a bus, or with a bus that has no
// RealtimeKit on it, the thread stays as it was, promptly, with the reason.
TEST(RealtimePriority, NoBusOrNoRealtimeKitLeavesTheThreadNormal)
{
    qInstallMessageHandler(keepLog);
    RealtimeOptions noBus;
    noBus.tryFifo = false;
    noBus.busAddress = QStringLiteral("unix:path=/nonexistent/velorin-test-bus");
    Outcome out = askOnThread("Test no bus", 10, noBus);
    EXPECT_EQ(out.result.kind, RealtimeResult::Normal);
    EXPECT_EQ(out.policy, SCHED_OTHER);
    EXPECT_LT(out.seconds, 3.0);
    EXPECT_TRUE(out.result.detail.contains(QStringLiteral("no D-Bus"))) << qPrintable(out.result.detail);
    // Logged once per role, however many threads of it start.
    askOnThread("Test no bus", 10, noBus);
    {
        std::lock_guard lock(g_logMutex);
        EXPECT_EQ(g_log.filter(QStringLiteral("Test no bus thread: normal priority")).size(), 1) << qPrintable(g_log.join('\n'));
    }
    qInstallMessageHandler(nullptr);

    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a bus without RealtimeKit";
    RealtimeOptions emptyBus;
    emptyBus.tryFifo = false;
    emptyBus.busAddress = bus.address;
    out = askOnThread("Test empty bus", 10, emptyBus);
    EXPECT_EQ(out.result.kind, RealtimeResult::Normal);
    EXPECT_EQ(out.policy, SCHED_OTHER);
    EXPECT_LT(out.seconds, 3.0);
    EXPECT_TRUE(out.result.detail.contains(QStringLiteral("RealtimeKit not available"))) << qPrintable(out.result.detail);
}

// Where SCHED_FIFO is refused: the limits are read, RLIMIT_RTTIME is brought
// within RealtimeKit's, and the thread is named by its kernel id with a
// priority no higher than RealtimeKit allows.
TEST(RealtimePriority, AsksRealtimeKitTheWayItExpects)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a RealtimeKit on";
    static int argc = 1;
    static char name[] = "test_realtime_priority";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;

    QThread service;
    service.start();
    FakeRealtimeKit fake;
    fake.moveToThread(&service);
    {
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address, QStringLiteral("fake-rtkit"));
        ASSERT_TRUE(connection.isConnected());
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.RealtimeKit1")));
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/RealtimeKit1"), &fake,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));

        RealtimeOptions options;
        options.tryFifo = false;
        options.busAddress = bus.address;
        const Outcome out = askOnThread("Test realtime kit", 50, options);
        EXPECT_EQ(out.result.kind, RealtimeResult::RealtimeKit) << qPrintable(out.result.detail);
        EXPECT_EQ(out.result.priority, 20);
        EXPECT_EQ(fake.thread.load(), qulonglong(out.tid));
        EXPECT_EQ(fake.priority.load(), 20u);
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &limit), 0);
        EXPECT_LE(limit.rlim_max, rlim_t(200000));
        EXPECT_LE(limit.rlim_cur, limit.rlim_max);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-rtkit"));
    service.quit();
    service.wait();
}

}  // namespace

#include "test_realtime_priority.moc"
