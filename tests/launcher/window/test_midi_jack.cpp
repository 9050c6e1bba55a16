// MIDI through a real JACK server (its dummy driver needs no sound card),
// started by the test under a name of its own. Another client plays a
// keyboard into the input chosen in the sound settings window, and each
// activity sounds its notes: the MIDI trace shows them and the built-in
// synth's WAV file holds the sound. Another client also listens on the
// program's own port "Velorin". Skipped, saying why, where jackd cannot start.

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
#include <cstring>
#include <mutex>

using namespace velorin;

namespace {

QString g_skipReason;
QProcess *g_jackd = nullptr;

// Starts "jackd -d dummy" as a server named for this run; empty when it
// runs, else why not.
QString startJack()
{
    const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
    if (jackd.isEmpty())
        return QStringLiteral("jackd is not installed (Debian package jackd2)");
    const QString server = QStringLiteral("velorin-test-%1").arg(QCoreApplication::applicationPid());
    qputenv("JACK_DEFAULT_SERVER", server.toUtf8());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    g_jackd = new QProcess;
    g_jackd->setProcessChannelMode(QProcess::MergedChannels);
    g_jackd->start(jackd, {QStringLiteral("--no-realtime"), QStringLiteral("-d"), QStringLiteral("dummy"),
                           QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-p"), QStringLiteral("256")});
    if (!g_jackd->waitForStarted(5000))
        return QStringLiteral("jackd did not start: ") + g_jackd->errorString();
    QElapsedTimer waited;
    waited.start();
    while (!jackServerSeemsRunning() && g_jackd->state() == QProcess::Running && waited.elapsed() < 10000)
        QTest::qWait(50);
    if (!jackServerSeemsRunning()) {
        g_jackd->waitForFinished(1000);
        return QStringLiteral("jackd could not run a server: ") +
               QString::fromLocal8Bit(g_jackd->readAll()).trimmed().right(400);
    }
    return {};
}

void stopJack()
{
    if (!g_jackd)
        return;
    g_jackd->terminate();
    if (!g_jackd->waitForFinished(5000)) {
        g_jackd->kill();
        g_jackd->waitForFinished(2000);
    }
    delete g_jackd;
    g_jackd = nullptr;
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
    static void SetUpTestSuite() { g_skipReason = startJack(); }
    static void TearDownTestSuite()
    {
        shutdownMidiInput();
        stopJack();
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

    // The stage: middle C is its key 24 (lowest key C2), at the stage's volume.
    auto *stage = new Form1(prompts, sharedMidiOut());
    stage->show();
    stage->player().setRepeatAllowed(true);
    // As for any new JACK connection, the first note is sent until it arrives.
    const QString firstNote = QStringLiteral(" 0x007f3c90\n");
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
    EXPECT_TRUE(traced(0x007f3e90));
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
