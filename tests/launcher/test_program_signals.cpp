// The real program, started from a terminal on a machine with no sound
// output: Ctrl+C (SIGINT) and kill (SIGTERM) end it once the sound probe has
// run, and the run writing --audio-file leaves a playable file even when it
// is killed outright.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <csignal>
#include <functional>

namespace {

QStringList threadNames(qint64 pid)
{
    QStringList names;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return names;
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Velorin with its own data folder, no sound server, no JACK server, and
// Ctrl+C delivered as a terminal would (a test runner may have it ignored).
class Program {
public:
    explicit Program(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELORIN_HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_home.filePath(QStringLiteral("none")));
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("velorin-test-no-such-server"));
        env.remove(QStringLiteral("VELORIN_AUDIO_FILE"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_home.path());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
        });
        m_process.start(QStringLiteral(VELORIN_PROGRAM), arguments);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QProcess &process() { return m_process; }
    QString path(const QString &name) const { return m_home.filePath(name); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

class EndsOnSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndsOnSignal, WithNoSoundOutput)
{
    Program program({});
    QProcess &p = program.process();
    ASSERT_TRUE(p.waitForStarted(5000));
    // The probe runs on a thread of its own once the launcher is up; it
    // tries every driver and finds none. A quick one may be over before it
    // is seen.
    const auto probing = [&] { return threadNames(p.processId()).contains(QStringLiteral("QThread")); };
    if (waitFor(probing, 5000)) {
        EXPECT_TRUE(waitFor([&] { return !probing(); }, 15000)) << "the sound probe did not end";
    }
    const QStringList threads = threadNames(p.processId());
    EXPECT_FALSE(threads.filter(QStringLiteral("SDL")).size()) << threads.join(QLatin1Char(' ')).toStdString();

    ::kill(pid_t(p.processId()), GetParam());
    ASSERT_TRUE(p.waitForFinished(10000)) << "still running after signal " << GetParam();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndsOnSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto &info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

struct FileRead {
    bool ok = false;
    sf_count_t frames = 0;
};

FileRead readBack(const QString &path)
{
    FileRead r;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return r;
    std::vector<short> samples(std::size_t(info.frames) * 2);
    r.ok = info.channels == 2 && info.samplerate == 44100 &&
           sf_readf_short(file, samples.data(), info.frames) == info.frames;
    r.frames = info.frames;
    sf_close(file);
    return r;
}

TEST(AudioFileRun, KilledOrEndedLeavesAPlayableFile)
{
    for (int signal : {SIGKILL, SIGTERM}) {
        Program program({QStringLiteral("--audio-file"), QStringLiteral("take.wav")});
        QProcess &p = program.process();
        ASSERT_TRUE(p.waitForStarted(5000));
        const QString path = program.path(QStringLiteral("take.wav"));
        // Written in real time, its header kept up to date as it grows.
        EXPECT_TRUE(waitFor([&] { return readBack(path).frames >= 44100; }, 20000)) << "signal " << signal;
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(10000));
        const FileRead after = readBack(path);
        EXPECT_TRUE(after.ok) << "signal " << signal;
        EXPECT_GE(after.frames, 44100) << "signal " << signal;
        if (signal == SIGTERM) {
            // Ended cleanly: the header counts every frame in the file.
            EXPECT_EQ(QFileInfo(path).size(), 44 + after.frames * 4);
        }
    }
}

}  // namespace
