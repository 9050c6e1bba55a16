// Realtime requests for the timer and audio threads: what a thread is told it
// got is what it runs at, a missing D-Bus or RealtimeKit costs nothing but a
// log line, and each role is logged once.

#include "sound/RealtimePriority.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>

#include <pthread.h>
#include <sched.h>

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
};

// Asks on a fresh thread (so the test's own thread keeps its priority) and
// reads back what the thread really runs at.
Outcome askOnThread(const char *role, int priority, const RealtimeOptions &options)
{
    Outcome out;
    std::thread thread([&] {
        const auto start = Clock::now();
        out.result = makeThreadRealtime(role, priority, options);
        out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &out.policy, &param);
        out.priority = param.sched_priority;
    });
    thread.join();
    return out;
}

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

    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a bus without RealtimeKit";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    RealtimeOptions emptyBus;
    emptyBus.tryFifo = false;
    emptyBus.busAddress = QString::fromLocal8Bit(bus.readLine()).trimmed();
    out = askOnThread("Test empty bus", 10, emptyBus);
    bus.kill();
    bus.waitForFinished();
    EXPECT_EQ(out.result.kind, RealtimeResult::Normal);
    EXPECT_EQ(out.policy, SCHED_OTHER);
    EXPECT_LT(out.seconds, 3.0);
    EXPECT_TRUE(out.result.detail.contains(QStringLiteral("RealtimeKit not available"))) << qPrintable(out.result.detail);
}

}  // namespace
