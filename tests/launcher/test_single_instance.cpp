// One program at a time: two instances in one process meet through the local
// socket the way two starts of the program do; a holder in a process of its
// own shows what a kill leaves behind.

#include "launcher/SingleInstance.h"

#include "core/NativeName.h"
#include "drummachine/DrumStartup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace velorin;
using Outcome = SingleInstance::Outcome;

namespace {

struct Received {
    QString folder;
    QStringList arguments;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_single_instance";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString base() const { return m_dir.path() + QStringLiteral("/velorin-test"); }

    // A later start, run beside the event loop (it blocks as the program's
    // second start does) while the running one answers.
    Outcome laterStart(const QString &folder, const QStringList &arguments, int waitMs = 5000)
    {
        Outcome outcome = Outcome::Running;
        bool done = false;
        std::thread later([&] {
            SingleInstance second(base());
            outcome = second.start(folder, arguments, waitMs);
            done = true;
        });
        QDeadlineTimer deadline(waitMs + 5000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        later.join();
        QCoreApplication::processEvents();
        return outcome;
    }

    QTemporaryDir m_dir;
};

// The environment of one program on its own data folder with its own
// private runtime folder, where the drum machine's lock is found too.
class LockFolders : public SingleInstanceTest {
protected:
    void SetUp() override
    {
        SingleInstanceTest::SetUp();
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedHome = qgetenv("VELORIN_HOME");
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        qputenv("VELORIN_HOME", (m_dir.path() + QStringLiteral("/home")).toUtf8());
        releaseInstanceLock();
    }
    void TearDown() override
    {
        releaseInstanceLock();
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        qputenv("VELORIN_HOME", m_savedHome);
    }

    QByteArray m_savedRuntime;
    QByteArray m_savedHome;
};

// Whether a start goes on, for each of the two locks.
enum class Lock { Program, Drum };

QString lockFile(Lock lock, const QString &programBase)
{
    return lock == Lock::Program ? programBase + QStringLiteral(".lock") : instanceLockPath();
}

bool startGoesOn(Lock lock, const QString &programBase)
{
    if (lock == Lock::Drum)
        return holdInstanceLock();
    SingleInstance start(programBase);
    return start.start(QStringLiteral("/"), {}, 300) == Outcome::Running;
}

// What an earlier lock file format held: the process id, that process's
// program name (so a reused id of another program did not count) and host.
QByteArray namingProcess(qint64 pid)
{
    QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    program = program.isEmpty() ? QStringLiteral("velorin") : QFileInfo(program).fileName();
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

qint64 endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST_F(SingleInstanceTest, LaterStartHandsItsArgumentsToTheRunningOne)
{
    SingleInstance first(base());
    ASSERT_EQ(first.start(QStringLiteral("/unused"), {}), Outcome::Running);
    std::vector<Received> received;
    QObject::connect(&first, &SingleInstance::handedOver,
                     [&](const QString &folder, const QStringList &args) { received.push_back({folder, args}); });

    const QStringList arguments{QStringLiteral("/open"), QStringLiteral("新的 鼓曲\n2.bcf"), QStringLiteral("")};
    EXPECT_EQ(laterStart(QStringLiteral("/home/me/歌"), arguments), Outcome::HandedOver);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].folder, QStringLiteral("/home/me/歌"));
    EXPECT_EQ(received[0].arguments, arguments);

    // And again: the running one keeps listening.
    EXPECT_EQ(laterStart(QStringLiteral("/tmp"), {QStringLiteral("x")}), Outcome::HandedOver);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].arguments, QStringList{QStringLiteral("x")});

    // A name that is no UTF-8 arrives as the same bytes (JSON escapes
    // the code units that stand for them).
    const QStringList raw{QStringLiteral("a.did"), nameFromNative("\xe9\xff.did")};
    EXPECT_EQ(laterStart(QStringLiteral("/tmp"), raw), Outcome::HandedOver);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].arguments, raw);

    // Only this user may connect.
    const QFileInfo socket(first.socketPath());
    ASSERT_TRUE(socket.exists());
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(SingleInstanceTest, WhenTheRunningOneEndsTheNextStartRuns)
{
    {
        SingleInstance first(base());
        ASSERT_EQ(first.start({}, {}), Outcome::Running);
    }
    EXPECT_FALSE(QFileInfo::exists(base() + QStringLiteral(".socket")));
    SingleInstance next(base());
    EXPECT_EQ(next.start({}, {}), Outcome::Running);
}

TEST_F(SingleInstanceTest, FilesLeftByAKilledProgramDoNotBlockTheNextStart)
{
    // A program that ends without any clean-up leaves its lock and socket.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto *killed = new SingleInstance(base());
        _exit(killed->start({}, {}) == Outcome::Running ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(base() + QStringLiteral(".lock")));
    ASSERT_TRUE(QFileInfo::exists(base() + QStringLiteral(".socket")));

    SingleInstance next(base());
    ASSERT_EQ(next.start({}, {}), Outcome::Running);
    QSignalSpy handed(&next, &SingleInstance::handedOver);
    EXPECT_EQ(laterStart(QStringLiteral("/"), {QStringLiteral("a")}), Outcome::HandedOver);
    EXPECT_EQ(handed.count(), 1);
}

TEST_F(SingleInstanceTest, BusyRunningOneIsNotAnsweredForAndStaysAlone)
{
    SingleInstance first(base());
    ASSERT_EQ(first.start({}, {}), Outcome::Running);
    QSignalSpy handed(&first, &SingleInstance::handedOver);
    // The running one's event loop does not turn while the later start waits.
    SingleInstance second(base());
    EXPECT_EQ(second.start({}, {QStringLiteral("a")}, 300), Outcome::NoAnswer);
    QDeadlineTimer deadline(2000);
    while (handed.count() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(handed.count(), 1) << "it still takes the arguments once it turns";
}

TEST_F(SingleInstanceTest, DamagedOrOversizedHandOversAreDroppedAndListeningGoesOn)
{
    SingleInstance first(base());
    ASSERT_EQ(first.start({}, {}), Outcome::Running);
    QSignalSpy handed(&first, &SingleInstance::handedOver);

    auto sendRaw = [&](const QByteArray &bytes) {
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        EXPECT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.flush();
        QDeadlineTimer deadline(2000);
        while (socket.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            socket.waitForDisconnected(10);
        }
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << "the running one hung up";
        return socket.readAll();
    };
    auto framed = [](const QByteArray &body) {
        QByteArray frame(4, '\0');
        qToBigEndian<quint32>(quint32(body.size()), frame.data());
        return frame + body;
    };
    const QByteArray tooLong(4, '\xff');
    EXPECT_TRUE(sendRaw(tooLong).isEmpty());
    EXPECT_TRUE(sendRaw(framed("not json")).isEmpty());
    EXPECT_TRUE(sendRaw(framed(R"({"version":1,"folder":"/","arguments":[1]})")).isEmpty());
    EXPECT_TRUE(sendRaw(framed(R"({"version":2,"folder":"/","arguments":[]})")).isEmpty());
    EXPECT_EQ(handed.count(), 0);

    EXPECT_EQ(laterStart(QStringLiteral("/"), {QStringLiteral("ok")}), Outcome::HandedOver);
    EXPECT_EQ(handed.count(), 1);
}

TEST_F(SingleInstanceTest, ProgramBaseIsInAFolderOnlyThisUserCanEnter)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedHome = qgetenv("VELORIN_HOME");
    qputenv("VELORIN_HOME", (runtime.path() + QStringLiteral("/home")).toUtf8());

    auto folderOf = [] { return QFileInfo(SingleInstance::programBase()).absolutePath(); };
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(folderOf(), runtime.path());

    // A runtime folder others may enter is not used.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::WriteOther);
    const QString fallback = folderOf();
    EXPECT_NE(fallback, runtime.path());
    const QFileInfo info(fallback);
    EXPECT_EQ(info.ownerId(), ::getuid());
    EXPECT_EQ(info.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ExeGroup),
              QFile::Permissions());

    // The running program can still take the drum machine's lock.
    {
        SingleInstance program(SingleInstance::programBase());
        ASSERT_EQ(program.start({}, {}), Outcome::Running);
        EXPECT_TRUE(holdInstanceLock());
        releaseInstanceLock();
    }

    // Each data folder has its own program.
    const QString one = SingleInstance::programBase();
    qputenv("VELORIN_HOME", (runtime.path() + QStringLiteral("/other")).toUtf8());
    EXPECT_NE(SingleInstance::programBase(), one);

    qputenv("XDG_RUNTIME_DIR", saved);
    qputenv("VELORIN_HOME", savedHome);
}

// Whatever a lock file left behind says, only a live holder keeps a start
// out: an empty file (a crash between creating and writing it), garbage, a
// process that ended, this very process or PID 1 (a start in a fresh PID
// namespace after a kill there is PID 1 again, and names itself), any other
// live process (another program on another data folder).
TEST_F(LockFolders, LeftLockFilesNeverKeepAStartOut)
{
    ASSERT_FALSE(instanceLockPath().isEmpty());
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty file", QByteArray()},
        {"garbage", QByteArray("\xff\xfe\x00garbage\n\n\n", 13)},
        {"an ended process", namingProcess(endedProcess())},
        {"this process", namingProcess(QCoreApplication::applicationPid())},
        {"PID 1", namingProcess(1)},
        {"a live other program", namingProcess(getppid())},
    };
    for (const Lock lock : {Lock::Program, Lock::Drum}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(lock == Lock::Program ? "program lock, " : "drum lock, ") + c.name);
            QFile left(lockFile(lock, base()));
            ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
            left.write(c.content);
            left.close();
            EXPECT_TRUE(startGoesOn(lock, base()));
            releaseInstanceLock();
        }
    }
}

// Something other than a regular file in the lock's place cannot be locked;
// the start goes on without it and leaves it as it is (a link is not
// written through).
TEST_F(LockFolders, SomethingElseInTheLocksPlaceIsLeftAloneAndTheStartGoesOn)
{
    const QString target = m_dir.path() + QStringLiteral("/precious");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    for (const Lock lock : {Lock::Program, Lock::Drum}) {
        const QString path = lockFile(lock, base());
        for (const bool asLink : {true, false}) {
            SCOPED_TRACE(std::string(lock == Lock::Program ? "program lock, " : "drum lock, ") +
                         (asLink ? "a link" : "a folder"));
            QFile::remove(path);
            QDir(path).removeRecursively();
            ASSERT_TRUE(asLink ? QFile::link(target, path) : QDir().mkdir(path));
            EXPECT_TRUE(startGoesOn(lock, base()));
            releaseInstanceLock();
            EXPECT_EQ(QFileInfo(path).isSymLink(), asLink);
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("keep me"));
        }
    }
}

// The real thing: a second process holds the lock (and, for the program,
// answers); killed outright, it leaves its files, and the next start runs.
TEST_F(LockFolders, AHolderInAnotherProcessKeepsStartsOutUntilItIsKilled)
{
    for (const Lock lock : {Lock::Program, Lock::Drum}) {
        SCOPED_TRACE(lock == Lock::Program ? "program lock" : "drum lock");
        QProcess holder;
        holder.start(QStringLiteral(INSTANCE_HOLDER), lock == Lock::Program
                                                         ? QStringList{QStringLiteral("program"), base()}
                                                         : QStringList{QStringLiteral("drum")});
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
        ASSERT_EQ(holder.readLine().trimmed(), QByteArray("holding"));

        if (lock == Lock::Program) {
            SingleInstance later(base());
            EXPECT_EQ(later.start(QStringLiteral("/"), {QStringLiteral("tune.did")}), Outcome::HandedOver);
            ASSERT_TRUE(holder.waitForReadyRead(5000));
            EXPECT_EQ(holder.readLine().trimmed(), QByteArray("tune.did"));
        } else {
            EXPECT_FALSE(holdInstanceLock());
        }

        ::kill(pid_t(holder.processId()), SIGKILL);
        ASSERT_TRUE(holder.waitForFinished(5000));
        ASSERT_TRUE(QFileInfo::exists(lockFile(lock, base())));
        EXPECT_TRUE(startGoesOn(lock, base()));
        releaseInstanceLock();
    }
}
