// Held keys through a real X server: a private Xvfb with the server's key
// auto-repeat on, keys held with xdotool (XTEST, which the server repeats as
// it repeats a real keyboard), each window on Qt's xcb platform playing into
// a capture device. Events made inside Qt cannot show this: only the X path
// sends the repeats, as release + press pairs or (detectable auto-repeat) as
// presses alone.
//
// Qt marks a pair as a repeat only when the press is already in its queue as
// it reads the release, so on a busy machine some pairs pass as real
// releases and presses. The windows talk to the server through a relay that
// holds back whatever follows a key release for a moment, as a busy machine
// does now and then: every pair then reaches the window apart.
//
// Every test skips when no X server can start here; a missing xdotool or
// xset fails, since the setup script installs them with the server.

#include "noteeditor/window/mu1.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "practice/window/PracticeWindow.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "stage/window/Form1.h"
#include "stage/window/StageWidgets.h"
#include "ui/KeyRepeat.h"

#include "CaptureMidi.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace velorin;
using velorin::test::CaptureMidi;

namespace {

constexpr int HoldMs = 1500;

// A private Xvfb on a display it chooses itself (-displayfd), so parallel
// runs never meet.
class PrivateXServer {
public:
    bool start()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return fail("no pipe");
        const std::string fd = std::to_string(ends[1]);
        // -terminate: the server ends with its last client, so a test killed
        // midway leaves no server behind.
        const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp", "-terminate", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (rc != 0) {
            close(ends[0]);
            m_pid = -1;
            return fail("Xvfb cannot be started (is it installed?)");
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd wait{ends[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 15000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (number.empty()) {
            stop();
            return fail("Xvfb did not start");
        }
        m_display = ":" + number;
        return true;
    }
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    const std::string &display() const { return m_display; }
    const std::string &whyNot() const { return m_whyNot; }

private:
    bool fail(const char *why)
    {
        m_whyNot = why;
        return false;
    }
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_whyNot;
};

// Relays X connections from a display of its own to the server, passing
// every byte unchanged, but pausing after each key release event it passes
// to a client, so the press the server sent with it arrives later.
class SlowReleaseRelay {
public:
    ~SlowReleaseRelay() { stop(); }

    bool start(const std::string &serverDisplay)
    {
        m_serverSocket = "/tmp/.X11-unix/X" + serverDisplay.substr(1);
        // An abstract socket on a free display number, as the X library
        // looks for one first: no file to leave behind.
        m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int n = 200; n < 400 && m_display.empty(); ++n) {
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
            sockaddr_un at{};
            at.sun_family = AF_UNIX;
            std::memcpy(at.sun_path + 1, name.data(), name.size());
            // An abstract name is its exact length, as the X library asks for it.
            const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(m_listen, reinterpret_cast<const sockaddr *>(&at), length) == 0)
                m_display = ":" + std::to_string(n);
        }
        if (m_display.empty() || listen(m_listen, 8) != 0 || pipe2(m_wake, O_CLOEXEC) != 0)
            return false;
        m_accepting = std::thread([this] { accept(); });
        return true;
    }
    void stop()
    {
        if (m_wake[1] >= 0) {
            const char c = 0;
            [[maybe_unused]] const ssize_t n = write(m_wake[1], &c, 1);
        }
        if (m_accepting.joinable())
            m_accepting.join();
        for (std::thread &t : m_connections)
            t.join();
        m_connections.clear();
        for (int *fd : {&m_listen, &m_wake[0], &m_wake[1]})
            if (*fd >= 0)
                close(std::exchange(*fd, -1));
    }
    const std::string &display() const { return m_display; }

private:
    void accept()
    {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        while (poll(fds, 2, -1) > 0 && !(fds[1].revents & POLLIN)) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un at{};
            at.sun_family = AF_UNIX;
            std::strncpy(at.sun_path, m_serverSocket.c_str(), sizeof at.sun_path - 1);
            if (connect(server, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0) {
                close(client);
                close(server);
                continue;
            }
            m_connections.emplace_back([this, client, server] { pump(client, server); });
        }
    }
    // One connection until either end closes it or the relay stops.
    void pump(int client, int server)
    {
        std::vector<unsigned char> fromServer;
        bool bigEndian = false;
        bool setUp = false;  // the server's first message, its setup reply, has passed
        unsigned char buffer[65536];
        pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        bool firstByte = true;
        while (poll(fds, 3, -1) > 0 && !(fds[2].revents & POLLIN)) {
            if (fds[0].revents) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0 || !writeAll(server, buffer, std::size_t(n)))
                    break;
                if (firstByte)
                    bigEndian = buffer[0] == 'B';
                firstByte = false;
            }
            if (fds[1].revents) {
                const ssize_t n = read(server, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                fromServer.insert(fromServer.end(), buffer, buffer + n);
                std::size_t done = 0;
                while (true) {
                    const std::size_t size = messageSize(fromServer, done, setUp, bigEndian);
                    if (size == 0 || fromServer.size() - done < size)
                        break;
                    if (!writeAll(client, fromServer.data() + done, size))
                        break;
                    const bool keyRelease = setUp && (fromServer[done] & 0x7F) == 3;
                    setUp = true;
                    done += size;
                    if (keyRelease) {
                        // What follows waits in this relay, not in the client.
                        std::this_thread::sleep_for(std::chrono::milliseconds(15));
                        const ssize_t more = recv(server, buffer, sizeof buffer, MSG_DONTWAIT);
                        if (more > 0)
                            fromServer.insert(fromServer.end(), buffer, buffer + more);
                    }
                }
                fromServer.erase(fromServer.begin(), fromServer.begin() + long(done));
            }
        }
        close(client);
        close(server);
    }
    // The length of the message starting at `at`, 0 while too little of it
    // is here to tell.
    static std::size_t messageSize(const std::vector<unsigned char> &b, std::size_t at, bool setUp, bool bigEndian)
    {
        auto word = [&](std::size_t i, int bytes) {
            std::uint32_t v = 0;
            for (int k = 0; k < bytes; ++k)
                v |= std::uint32_t(b[at + i + std::size_t(bigEndian ? bytes - 1 - k : k)]) << (8 * k);
            return v;
        };
        if (!setUp)
            return b.size() - at < 8 ? 0 : 8 + 4 * std::size_t(word(6, 2));
        if (b.size() - at < 32)
            return 0;
        const unsigned type = b[at] & 0x7F;
        // Replies (1) and generic events (35) carry a length; the rest are 32 bytes.
        return type == 1 || type == 35 ? 32 + 4 * std::size_t(word(4, 4)) : 32;
    }
    static bool writeAll(int fd, const unsigned char *data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = write(fd, data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }

    std::string m_serverSocket;
    std::string m_display;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_accepting;
    std::vector<std::thread> m_connections;
};

PrivateXServer xServer;
SlowReleaseRelay relay;
bool xRunning = false;

// Runs an X tool against the private server; its output when it fails.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xServer.display()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + u' ' + args.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) +
               p.errorString();
    return {};
}

// Counts the presses of each native key that reach any window from the
// server: proof that the server really repeated the held keys.
class PressCounter : public QObject {
public:
    std::map<quint32, int> presses;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous() && watched->isWindowType())
            ++presses[static_cast<QKeyEvent *>(event)->nativeScanCode()];
        return false;
    }
};

struct NoteCount {
    int on = 0;
    int off = 0;
};

// Channel-0 note messages per note, and the notes in the order they first
// sounded.
struct Notes {
    std::vector<int> order;
    std::map<int, NoteCount> count;
};

Notes notesOf(const std::vector<std::uint32_t> &messages)
{
    Notes notes;
    for (std::uint32_t m : messages) {
        const std::uint32_t status = m & 0xFF;
        if (status != 0x90 && status != 0x80)
            continue;
        const int note = int((m >> 8) & 0x7F);
        const bool on = status == 0x90 && ((m >> 16) & 0x7F) != 0;
        if (on && std::find(notes.order.begin(), notes.order.end(), note) == notes.order.end())
            notes.order.push_back(note);
        (on ? notes.count[note].on : notes.count[note].off) += 1;
    }
    return notes;
}

// What each window is given and keeps for the length of one test.
struct Rig {
    QTemporaryDir dir;
    CaptureMidi capture;
    test::RecordingPrompts prompts;
    ManualStepTimer steps;
    PianoWindow::Devices devices{prompts, capture, steps, dir.filePath(QStringLiteral("config.dat"))};
};

struct WindowCase {
    const char *name;
    std::function<QWidget *(Rig &)> open;
    // Checks the notes of a chord A S D held for heldMs and released, D
    // being the key the server repeats.
    std::function<void(const Notes &, int heldMs)> check;
};

void expectEachOnce(const Notes &notes, std::vector<int> expected)
{
    EXPECT_EQ(notes.order, expected);
    EXPECT_EQ(notes.count.size(), expected.size());
    for (int n : expected) {
        EXPECT_EQ(notes.count.at(n).on, 1) << "note-ons of " << n;
        EXPECT_EQ(notes.count.at(n).off, 1) << "note-offs of " << n;
    }
}

const WindowCase Cases[] = {
    {"ScalePiano", [](Rig &r) -> QWidget * { return new quanynFRM(r.devices); },
     [](const Notes &n, int) { expectEachOnce(n, {60, 62, 64}); }},
    {"ChromaticPiano", [](Rig &r) -> QWidget * { return new frmPiano(r.devices); },
     [](const Notes &n, int) { expectEachOnce(n, {60, 61, 62}); }},
    {"Stage",
     [](Rig &r) -> QWidget * {
         qputenv("VELORIN_HOME", r.dir.path().toUtf8());
         setStepTimer(&r.steps);
         setMidiSystem(&r.capture);
         return new Form1(r.prompts, sharedMidiOut());
     },
     // Each key releases the one before (the first an unstarted one); a held
     // key sounds again at most once per tick of the stage's 100 ms repeat
     // permission.
     [](const Notes &n, int heldMs) {
         ASSERT_EQ(n.order.size(), 3u);
         for (int i = 0; i < 2; ++i) {
             EXPECT_EQ(n.count.at(n.order[i]).on, 1);
             EXPECT_EQ(n.count.at(n.order[i]).off, 1);
         }
         const NoteCount held = n.count.at(n.order[2]);
         EXPECT_GE(held.on, 2) << "the held key never sounded again";
         EXPECT_LE(held.on, heldMs / 100 + 2);
         EXPECT_EQ(held.on - held.off, 1);  // the last note sounds until the next key
     }},
    // The note editor has no playing keys: a held chord sounds nothing.
    {"NoteEditor", [](Rig &r) -> QWidget * { return new mu1(r.capture, r.steps, r.prompts); },
     [](const Notes &n, int) { EXPECT_TRUE(n.count.empty()); }},
};

void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeldChord : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override
    {
        if (!xRunning)
            GTEST_SKIP() << "no X server: " << xServer.whyNot();
        for (const char *tool : {"xdotool", "xset"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                << tool << " is missing (tools/setup.sh installs it)";
        // The server's own repeat, at the rate of the reports: 25 a second.
        ASSERT_EQ(runTool(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}), QString());
        ASSERT_EQ(runTool(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("250"),
                                                   QStringLiteral("25")}),
                  QString());
    }
    void TearDown() override
    {
        if (window)
            window->close();
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setMidiSystem(nullptr);
        setStepTimer(nullptr);
        PianoMidi::setDeviceId(0);
    }

    Rig rig;
    QPointer<QWidget> window;
};

TEST_P(HeldChord, EachHeldKeyActsAsTheWindowsRuleSaysWhateverTheServerRepeats)
{
    window = GetParam().open(rig);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    QTest::qWait(200);
    rig.capture.clear();

    PressCounter counter;
    qApp->installEventFilter(&counter);
    const QStringList chord = {QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("d")};
    QElapsedTimer held;
    held.start();
    ASSERT_EQ(runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("keydown")} + chord), QString());
    QTest::qWait(HoldMs);
    ASSERT_EQ(runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("keyup")} + chord), QString());
    const int heldMs = int(held.elapsed());
    QTest::qWait(300);
    qApp->removeEventFilter(&counter);

    int mostPresses = 0;
    for (const auto &[key, presses] : counter.presses)
        mostPresses = std::max(mostPresses, presses);
    ASSERT_GE(mostPresses, 10) << "the server did not repeat the held key";
    GetParam().check(notesOf(rig.capture.messages()), heldMs);
}

INSTANTIATE_TEST_SUITE_P(Windows, HeldChord, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<WindowCase> &info) {
                             return std::string(info.param.name);
                         });

// A song practised on the stage in wait mode, its keys typed through the X
// server after Start: the lit key is the expected one, a wrong key moves
// nothing, the right one moves the song on, and the bass waits meanwhile.
TEST(StagePracticeX11, TheLitKeyMovesTheSongAndAWrongOneDoesNot)
{
    if (!xRunning)
        GTEST_SKIP() << "no X server: " << xServer.whyNot();
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
    Rig rig;
    qputenv("VELORIN_HOME", rig.dir.path().toUtf8());
    setStepTimer(&rig.steps);
    setMidiSystem(&rig.capture);
    QPointer<Form1> form = new Form1(rig.prompts, sharedMidiOut());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));

    Score score;
    score.tempos = {{Beats(), 120}};
    score.keys = {{Beats(), 0, false}};
    ScorePart melody, bass;
    ScoreVoice tune, low;
    for (int i = 0; i < 3; ++i)
        tune.notes.push_back({Beats(i), Beats(1), 60 + 2 * i});  // C D E: keys A D G
    low.notes.push_back({Beats(0), Beats(4), 48});
    melody.voices = {tune};
    bass.voices = {low};
    bass.program = 32;
    score.parts = {melody, bass};
    score.normalise();

    PracticeWindow *practice = form->openPractice();
    practice->setKeyClock([&] { return MidiClock::time_point(std::chrono::milliseconds(rig.steps.nowMs())); });
    ASSERT_TRUE(practice->openScore(score));
    practice->setMode(PracticeMode::Wait);
    practice->startStop();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000)) << "the keys must go to the stage after Start";
    auto step = [&] {
        rig.steps.advance(PracticePlayer::TickMs);
        practice->frame();
    };
    auto lit = [&](int key) {
        return form->findChild<KeyCap *>(QStringLiteral("Picture1_%1").arg(key))->practiceLight();
    };
    auto type = [&](const char *key) {
        EXPECT_EQ(runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}), QString());
        // The event arrives, and the stage's 100 ms repeat tick passes so a
        // key may sound again.
        QTest::qWait(270);
        step();
    };
    auto bassEnded = [&] {
        for (std::uint32_t m : rig.capture.messages())
            if ((m & 0x0Fu) >= 3 && (m >> 8 & 0x7Fu) == 48
                && ((m & 0xF0u) == 0x80u || ((m & 0xF0u) == 0x90u && (m >> 16 & 0x7Fu) == 0)))
                return true;
        return false;
    };
    step();
    EXPECT_EQ(lit(24), KeyLight::Next);  // C on A
    EXPECT_EQ(lit(26), KeyLight::After);

    type("s");  // C#
    EXPECT_EQ(practice->currentStep(), 0);
    type("a");
    EXPECT_EQ(practice->currentStep(), 1);
    rig.steps.advance(3000);
    practice->frame();
    EXPECT_EQ(lit(26), KeyLight::Next);
    EXPECT_FALSE(bassEnded()) << "the bass went on while the song waited";

    type("d");
    type("g");
    rig.steps.advance(3000);
    practice->frame();
    EXPECT_FALSE(practice->isRunning());
    EXPECT_TRUE(bassEnded());

    form->close();
    delete form.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMidiSystem(nullptr);
    setStepTimer(nullptr);
}

// The server stops sending releases while a key is held, for us only.
TEST(XServerRepeat, TheServerSendsNoReleaseWhileAKeyIsHeld)
{
    if (!xRunning)
        GTEST_SKIP() << "no X server: " << xServer.whyNot();
    KeyRepeat::install();
    EXPECT_TRUE(KeyRepeat::serverRepeatsPressesOnly());
}

}  // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no server.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    xRunning = xServer.start() && relay.start(xServer.display());
    std::unique_ptr<QApplication> app;
    if (xRunning) {
        qputenv("DISPLAY", QByteArray::fromStdString(relay.display()));
        // Shared-memory pictures hand the server a file descriptor, which a
        // byte relay cannot carry.
        qputenv("QT_XCB_NO_MITSHM", "1");
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QApplication>(argc, argv);
        KeyRepeat::install();  // as the program does when it starts
    }
    const int rc = RUN_ALL_TESTS();
    app.reset();
    relay.stop();
    xServer.stop();
    return rc;
}
