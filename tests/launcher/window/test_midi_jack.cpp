// MIDI through a real JACK server (its dummy driver needs no sound card),
// started by the test under a name of its own. Another client plays a
// keyboard into the input chosen in the sound settings window, and each
// activity sounds its notes: the MIDI trace shows them and the built-in
// synth's WAV file holds the sound. Another client also listens on the
// program's own port "Velorin". Skipped, saying why, where jackd cannot start.
// ctest runs these tests one at a time (their RESOURCE_LOCK): two servers
// starting at once in JACK's one shared registry have kept a client out.

#include "FreshUser.h"
#include "LauncherNames.h"
#include "RecordingPrompts.h"
#include "launcher/window/SoundSettings.h"
#include "noteeditor/window/mu1.h"
#include "piano/window/frmPiano.h"
#include "sound/ExternalPorts.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiInput.h"
#include "sound/MidiOut.h"
#include "stage/window/Form1.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSettings>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>

using namespace velorin;

namespace {

QString g_skipReason;

// The test's own JACK server: "jackd -d dummy" (no sound card), its log in a
// file so that a failure can show what the server said.
class TestJackServer {
public:
    // Empty when a server runs and accepts clients, else why not.
    QString start();
    void stop();
    // The server's log so far (the last `chars` of it).
    QString log(int chars = 4000) const;

private:
    enum class Outcome { Accepting, NameTaken, RegistryFull, Failed };
    Outcome launch(const QString &name, QString *why);
    bool accepting(const QString &name);

    QTemporaryDir m_dir;
    QProcess *m_process = nullptr;
};

TestJackServer g_jack;

// JACK 2 keeps one registry of servers for every user in shared memory, with
// room for eight. A server that ended without cleaning up (killed, or a
// desktop's that crashed) keeps its place there for good; only a new server
// of the same name takes it back. So the test's server always has the same
// name, and a registry full of dead servers of other names is replaced, which
// is safe only when none of them is alive.
constexpr char ServerName[] = "velorin-test";
constexpr char RegistryPath[] = "/dev/shm/jack-shm-registry";

// The process ids the registry holds; none when there is no registry, and
// nothing when its layout is not JACK 2's: a header of 24 bytes whose fifth
// word is its whole length, then eight places of a process id and a name
// "jack-<uid>:<server>:".
std::optional<std::vector<pid_t>> registeredServers()
{
    constexpr int Places = 8, HeaderBytes = 24;
    QFile file(QString::fromLatin1(RegistryPath));
    if (!file.exists())
        return std::vector<pid_t>{};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(HeaderBytes);
    std::uint32_t length = 0;
    if (bytes.size() < HeaderBytes || !bytes.startsWith("KCAJ"))
        return std::nullopt;
    std::memcpy(&length, bytes.constData() + 16, 4);
    const int placeBytes = (int(length) - HeaderBytes) / Places;
    if (length > 65536 || placeBytes < 4 + 8 || HeaderBytes + Places * placeBytes != int(length))
        return std::nullopt;
    bytes += file.read(length - HeaderBytes);
    if (bytes.size() != int(length))
        return std::nullopt;
    std::vector<pid_t> pids;
    for (int i = 0; i < Places; ++i) {
        const char *place = bytes.constData() + HeaderBytes + i * placeBytes;
        std::int32_t pid;
        std::memcpy(&pid, place, 4);
        if (pid == 0)
            continue;
        if (std::strncmp(place + 4, "jack-", 5) != 0)
            return std::nullopt;
        pids.push_back(pid);
    }
    return pids;
}

bool alive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// The probe's own failures are expected while the server starts; anyone
// else's go to the test's output.
std::atomic<bool> g_probing{false};
void jackMessage(const char *text)
{
    if (!g_probing)
        std::fprintf(stderr, "JACK: %s\n", text);
}

QString TestJackServer::start()
{
    const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
    if (jackd.isEmpty())
        return QStringLiteral("jackd is not installed (Debian package jackd2)");
    if (!m_dir.isValid())
        return QStringLiteral("no folder for the server's log");
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    jack_set_error_function(jackMessage);
    jack_set_info_function(jackMessage);

    QString why;
    QString name = QString::fromLatin1(ServerName);
    Outcome outcome = launch(name, &why);
    if (outcome == Outcome::NameTaken) {
        // Another run of these tests has the name: this one gets its own.
        name += QStringLiteral("-%1").arg(QCoreApplication::applicationPid());
        outcome = launch(name, &why);
    }
    if (outcome == Outcome::RegistryFull) {
        const auto pids = registeredServers();
        if (!pids)
            return why + QStringLiteral(" (and JACK's registry is not in a form this test knows)");
        const auto living = std::count_if(pids->begin(), pids->end(), alive);
        if (living > 0)
            return why + QStringLiteral(" (%1 of the JACK servers in its registry are running)").arg(living);
        // Nothing alive uses it: a new server makes a new one. (jackd's own
        // --replace-registry ends jackd 1.9.21 as an unknown option.)
        if (!QFile::remove(QString::fromLatin1(RegistryPath)))
            return why + QStringLiteral(" (its registry holds only dead servers but cannot be removed)");
        outcome = launch(name, &why);
    }
    if (outcome != Outcome::Accepting)
        return why;
    qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
    return {};
}

TestJackServer::Outcome TestJackServer::launch(const QString &name, QString *why)
{
    stop();
    m_process = new QProcess;
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("jackd.log")));
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->start(QStandardPaths::findExecutable(QStringLiteral("jackd")),
                     {QStringLiteral("--no-realtime"), QStringLiteral("--name"), name,
                      QStringLiteral("-d"), QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("44100"),
                      QStringLiteral("-p"), QStringLiteral("256")});
    if (!m_process->waitForStarted(5000)) {
        *why = QStringLiteral("jackd did not start: ") + m_process->errorString();
        return Outcome::Failed;
    }
    // Running is not enough: the program's client must find the server
    // ready to take it, so wait until a client of our own gets in.
    QElapsedTimer waited;
    waited.start();
    while (m_process->state() == QProcess::Running && waited.elapsed() < 15000) {
        if (accepting(name))
            return Outcome::Accepting;
        QTest::qWait(50);
    }
    if (m_process->state() == QProcess::Running)
        *why = QStringLiteral("jackd ran for 15 s without accepting a client; its log:\n") + log();
    else
        *why = QStringLiteral("jackd could not run a server; its log:\n") + log();
    const QString said = log();
    stop();
    if (said.contains(QStringLiteral("Too many servers already active")))
        return Outcome::RegistryFull;
    if (said.contains(QStringLiteral("already active")))
        return Outcome::NameTaken;
    return Outcome::Failed;
}

bool TestJackServer::accepting(const QString &name)
{
    g_probing = true;
    jack_status_t status{};
    jack_client_t *probe = jack_client_open("velorin-probe", jack_options_t(JackNoStartServer | JackServerName),
                                            &status, name.toUtf8().constData());
    g_probing = false;
    if (!probe)
        return false;
    jack_client_close(probe);
    return true;
}

void TestJackServer::stop()
{
    if (!m_process)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    delete m_process;
    m_process = nullptr;
}

QString TestJackServer::log(int chars) const
{
    QFile file(m_dir.filePath(QStringLiteral("jackd.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    return QString::fromLocal8Bit(file.readAll()).trimmed().right(chars);
}

// The peak of a 16-bit WAV file's samples; -1 when it cannot be read.
int peakOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    if (data < 0)
        return -1;
    int peak = 0;
    for (qsizetype at = data + 8; at + 1 < bytes.size(); at += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.constData() + at, 2);
        peak = std::max(peak, std::abs(int(sample)));
    }
    return peak;
}

// A listener on the program's own port: what it received, status first.
struct Received {
    std::mutex mutex;
    std::vector<std::vector<unsigned char>> messages;
    static void take(double, std::vector<unsigned char> *message, void *self)
    {
        auto *r = static_cast<Received *>(self);
        std::lock_guard lock(r->mutex);
        r->messages.push_back(*message);
    }
    bool has(std::vector<unsigned char> wanted)
    {
        std::lock_guard lock(mutex);
        return std::find(messages.begin(), messages.end(), wanted) != messages.end();
    }
};

class MidiThroughJack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_skipReason = g_jack.start(); }
    static void TearDownTestSuite()
    {
        shutdownMidiInput();
        g_jack.stop();
    }

    void SetUp() override
    {
        if (!g_skipReason.isEmpty())
            GTEST_SKIP() << "no JACK server for the test: " << g_skipReason.toStdString();
        ASSERT_TRUE(dir.isValid());
        test::useFreshUser(dir.path());
        tracePath = dir.filePath(QStringLiteral("trace.txt"));
        wavPath = dir.filePath(QStringLiteral("sound.wav"));
        SoundOptions options;
        options.audioFile = wavPath;
        midi = wrapWithTrace(createRealMidiSystem(options), tracePath);
        setMidiSystem(midi.get());
        setStepTimer(&steps);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        midiInput().choose(QString());
        setStepTimer(nullptr);
        setMidiSystem(nullptr);
        midi.reset();
        // What the server saw explains a client that could not get in.
        if (HasFailure())
            std::cerr << "The JACK server's log:\n" << g_jack.log().toStdString() << "\n";
    }

    QString trace()
    {
        QFile file(tracePath);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // Waits until the trace holds a line ending in message (8 hex digits).
    bool traced(std::uint32_t message)
    {
        const QString ending = QStringLiteral(" 0x%1\n").arg(message, 8, 16, QLatin1Char('0'));
        return QTest::qWaitFor([&] { return trace().contains(ending); }, 3000);
    }
    void play(RtMidiOut &keyboard, std::vector<unsigned char> message) { keyboard.sendMessage(&message); }

    QTemporaryDir dir;
    QString tracePath;
    QString wavPath;
    std::unique_ptr<MidiSystem> midi;
    ManualStepTimer steps;
    test::RecordingPrompts prompts;
};

TEST_F(MidiThroughJack, AKeyboardChosenInTheSettingsPlaysEveryActivity)
{
    RtMidiOut keyboard(RtMidi::UNIX_JACK, "TestKeyboard");
    keyboard.openVirtualPort("keys");
    const QString source = QStringLiteral("TestKeyboard:keys");

    // Chosen as a user does it: the settings window lists the keyboard.
    auto *settings = new SoundSettings(prompts, *midi);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    settings->show();
    auto *inputs = settings->findChild<QComboBox *>(QStringLiteral("DefaultInput"));
    ASSERT_NE(inputs, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputs->findText(source) >= 0; }, 5000))
        << "the keyboard is not listed";
    const int at = inputs->findText(source);
    inputs->setCurrentIndex(at);
    emit inputs->activated(at);
    ASSERT_TRUE(midiInput().isConnected()) << midiInput().lastError().toStdString();
    EXPECT_EQ(QSettings().value(QStringLiteral("Sound/DefaultInput")).toString(), source);
    settings->close();

    // The stage: middle C is its key 24 (lowest key C2), at the velocity
    // played (the stage's volume 高 keeps it).
    auto *stage = new Form1(prompts, sharedMidiOut());
    stage->show();
    stage->player().setRepeatAllowed(true);
    // As for any new JACK connection, the first note is sent until it arrives.
    const QString firstNote = QStringLiteral(" 0x00323c90\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            play(keyboard, {0x90, 60, 50});
            return QTest::qWaitFor([&] { return trace().contains(firstNote); }, 100);
        },
        3000))
        << trace().toStdString();
    EXPECT_EQ(stage->player().LastKey(PlayPath::Keyboard), 24);
    play(keyboard, {0x80, 60, 0});
    EXPECT_TRUE(traced(0x00003c80));
    play(keyboard, {0x90, 62, 50});  // held when the stage closes: it must end
    EXPECT_TRUE(traced(0x00323e90));
    stage->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    play(keyboard, {0x80, 62, 0});

    // The chromatic piano: the keyboard's velocity is kept.
    auto *piano = new frmPiano(PianoWindow::Devices{prompts, *midi, steps, dir.filePath("config.dat")});
    piano->show();
    play(keyboard, {0x90, 64, 45});
    EXPECT_TRUE(traced(0x002d4090));
    play(keyboard, {0x80, 64, 0});
    EXPECT_TRUE(traced(0x00004080));
    piano->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The note editor: the current track (channel 0), velocity kept.
    auto *editor = new mu1(*midi, steps, prompts);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    play(keyboard, {0x90, 67, 70});
    EXPECT_TRUE(traced(0x00464390)) << trace().toStdString();
    play(keyboard, {0x80, 67, 0});
    EXPECT_TRUE(traced(0x00004380));
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The stage's held note ended with the stage (on its device, -1).
    EXPECT_TRUE(trace().contains(QStringLiteral(" -1 0x00003e80\n"))) << trace().toStdString();

    // Rendered: the synth's file holds sound, and only these notes were played.
    QTest::qWait(300);
    setMidiSystem(nullptr);
    midi.reset();
    EXPECT_GT(peakOf(wavPath), 1000);
}

TEST_F(MidiThroughJack, AnotherProgramHearsTheSuiteOnItsVelorinPort)
{
    // Offered among the outputs and chosen as the default there.
    auto *settings = new SoundSettings(prompts, *midi);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    auto *outputs = settings->findChild<QComboBox *>(QStringLiteral("DefaultOutput"));
    ASSERT_NE(outputs, nullptr);
    const int at = outputs->findText(QStringLiteral("Velorin"));
    ASSERT_GE(at, 1) << "the program's own port is not offered";
    outputs->setCurrentIndex(at);
    settings->close();

    // The port is there from the choice on, before anything plays.
    RtMidiIn listener(RtMidi::UNIX_JACK, "TestListener");
    Received received;
    listener.setCallback(&Received::take, &received);
    unsigned port = listener.getPortCount();
    for (unsigned i = 0; i < listener.getPortCount(); ++i) {
        const std::string name = listener.getPortName(i);
        if (name.rfind("Velorin", 0) == 0 && name.size() > 8 && name.compare(name.size() - 8, 8, ":Velorin") == 0)
            port = i;
    }
    ASSERT_LT(port, listener.getPortCount()) << "no port named Velorin in the JACK graph";
    listener.openPort(port, "in");

    MidiHandle handle = 0;
    ASSERT_EQ(midi->open(MidiDefaultDevice, &handle), MidiOk) << midi->errorText(MidiErrPortFailed).toStdString();

    // JACK makes a new connection in a later cycle, and what is sent before
    // that reaches nobody: the first note is sent until it arrives.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return midi->sendShort(handle, 0x00643C90) == MidiOk && received.has({0x90, 60, 100}); }, 3000));
    // A second handle on the same port (another activity) reaches it too, and
    // closing a handle ends only its own notes; the port stays.
    MidiHandle second = 0;
    ASSERT_EQ(midi->open(MidiDefaultDevice, &second), MidiOk);
    EXPECT_EQ(midi->sendShort(second, 0x00503E90), MidiOk);
    EXPECT_EQ(midi->close(handle), MidiOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.has({0x80, 60, 0}); }, 3000));
    EXPECT_EQ(midi->sendShort(second, 0x00003E80), MidiOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.has({0x80, 62, 0}); }, 3000));
    EXPECT_EQ(midi->close(second), MidiOk);
    listener.closePort();
}

}  // namespace
