// The MIDI input's router (which activity hears which note, and what is
// released when) and the input service over a port list the test controls:
// the choice is kept, a source that comes later or comes back connects by
// itself, and messages from the library's thread reach the window thread.

#include "FreshUser.h"
#include "sound/MidiInput.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace velorin;

namespace {

// What a target was told, as text: "+60/100" for a note-on, "-60" for a note-off.
struct HeardTarget : MidiInputTarget {
    QStringList heard;
    void inputNoteOn(int note, int velocity) override { heard << QStringLiteral("+%1/%2").arg(note).arg(velocity); }
    void inputNoteOff(int note) override { heard << QStringLiteral("-%1").arg(note); }
};

void send(MidiInputRouter &router, std::initializer_list<std::uint8_t> bytes)
{
    const std::vector<std::uint8_t> message(bytes);
    router.receive(message.data(), message.size());
}

TEST(MidiInputRouter, NotesGoToTheLastActivatedTargetAndEveryPressGetsOneRelease)
{
    struct Case {
        const char *what;
        std::vector<std::vector<std::uint8_t>> messages;
        QStringList heard;
    };
    const std::vector<Case> cases = {
        {"on and off on any channel", {{0x90, 60, 100}, {0x83, 60, 0}}, {"+60/100", "-60"}},
        {"note-on at velocity 0 is a release", {{0x95, 62, 90}, {0x95, 62, 0}}, {"+62/90", "-62"}},
        {"a release nobody pressed is dropped", {{0x80, 64, 0}}, {}},
        {"one note on two channels sounds until the last release",
         {{0x90, 67, 80}, {0x91, 67, 70}, {0x80, 67, 0}, {0x81, 67, 0}},
         {"+67/80", "+67/70", "-67"}},
        {"all notes off releases what is held", {{0x90, 48, 1}, {0x90, 52, 2}, {0xB0, 123, 0}, {0x80, 48, 0}},
         {"+48/1", "+52/2", "-48", "-52"}},
        {"all sound off too", {{0x90, 50, 5}, {0xB4, 120, 0}}, {"+50/5", "-50"}},
        {"the pedal holds a released note until it comes up",
         {{0x90, 60, 100}, {0xB0, 64, 127}, {0x80, 60, 0}, {0x90, 62, 90}, {0xB0, 64, 0}, {0x80, 62, 0}},
         {"+60/100", "+62/90", "-60", "-62"}},
        {"a note struck again under the pedal ends before it sounds again",
         {{0xB0, 64, 100}, {0x90, 60, 100}, {0x80, 60, 0}, {0x90, 60, 80}, {0xB0, 64, 0}, {0x80, 60, 0}},
         {"+60/100", "-60", "+60/80", "-60"}},
        {"all notes off releases what the pedal sustains", {{0xB0, 64, 127}, {0x90, 48, 1}, {0x80, 48, 0}, {0xB0, 123, 0}},
         {"+48/1", "-48"}},
        {"other messages and short ones are ignored", {{0xC0, 5, 0}, {0xE0, 0, 64}, {0x90, 60}, {0xB0, 7, 100}}, {}},
    };
    for (const Case &c : cases) {
        MidiInputRouter router;
        HeardTarget target;
        router.activate(&target);
        for (const auto &m : c.messages)
            router.receive(m.data(), m.size());
        EXPECT_EQ(target.heard, c.heard) << c.what;
        EXPECT_EQ(router.heldCount(), 0) << c.what;
    }
}

TEST(MidiInputRouter, SwitchingClosingAndFocusLossReleaseExactlyWhatTheInputHeld)
{
    MidiInputRouter router;
    HeardTarget stage, piano;
    send(router, {0x90, 60, 100});  // no target yet: nothing sounds, nothing is held
    EXPECT_EQ(router.heldCount(), 0);

    router.activate(&stage);
    send(router, {0x90, 60, 100});
    send(router, {0x90, 64, 90});
    router.activate(&piano);  // the stage lets go before the piano plays
    EXPECT_EQ(stage.heard, (QStringList{"+60/100", "+64/90", "-60", "-64"}));
    send(router, {0x80, 60, 0});  // its press went to the stage, which already let go
    send(router, {0x90, 67, 70});
    router.releaseHeld();  // the piano's window lost the focus
    send(router, {0x80, 67, 0});
    send(router, {0x90, 69, 60});  // later notes still play
    EXPECT_EQ(piano.heard, (QStringList{"+67/70", "-67", "+69/60"}));

    router.remove(&piano);  // the piano closes: its note ends, the stage plays again
    EXPECT_EQ(piano.heard.last(), QStringLiteral("-69"));
    EXPECT_EQ(router.current(), &stage);
    send(router, {0x90, 72, 50});
    router.remove(&piano);  // twice is harmless
    router.remove(&stage);
    EXPECT_EQ(stage.heard.mid(4), (QStringList{"+72/50", "-72"}));
    EXPECT_EQ(router.current(), nullptr);
}

// Ports the test plugs in and out; a connection delivers what the test sends.
class FakePorts : public PortBackend {
public:
    std::vector<PortId> list() override { return {}; }
    std::unique_ptr<PortConnection> open(const PortId &, QString *error) override
    {
        *error = QStringLiteral("none");
        return nullptr;
    }
    std::vector<PortId> listInputs() override
    {
        std::lock_guard lock(mutex);
        std::vector<PortId> ports;
        for (const std::string &name : present)
            ports.push_back({1, name});
        return ports;
    }
    std::unique_ptr<InputConnection> openInput(const PortId &port, InputReceiver receiver, QString *error) override
    {
        std::lock_guard lock(mutex);
        if (refuse) {
            *error = QStringLiteral("refused");
            return nullptr;
        }
        connected = port.name;
        this->receiver = std::move(receiver);
        ++opens;
        return std::make_unique<Connection>(*this);
    }
    // Sends from a thread of its own, as the MIDI library does.
    void play(std::vector<std::uint8_t> message)
    {
        std::thread([this, message] {
            std::lock_guard lock(mutex);
            if (receiver)
                receiver(message.data(), message.size());
        }).join();
    }

    struct Connection : InputConnection {
        explicit Connection(FakePorts &ports) : ports(ports) {}
        ~Connection() override
        {
            std::lock_guard lock(ports.mutex);
            ports.receiver = nullptr;
            ports.connected.clear();
        }
        FakePorts &ports;
    };

    std::mutex mutex;
    std::vector<std::string> present;
    std::string connected;
    InputReceiver receiver;
    bool refuse = false;
    int opens = 0;
};

class MidiInputService : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_midi_input";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::useFreshUser(dir.path());
        auto owned = std::make_unique<FakePorts>();
        ports = owned.get();
        input = std::make_unique<MidiInput>(std::move(owned));
        input->router().activate(&target);
    }
    void plug(const std::string &name)
    {
        std::lock_guard lock(ports->mutex);
        ports->present.push_back(name);
    }
    void unplug()
    {
        std::lock_guard lock(ports->mutex);
        ports->present.clear();
    }
    // The poll, as its timer would run it.
    void waitOnePoll() { QTest::qWait(MidiInput::PollMs + 300); }

    QTemporaryDir dir;
    FakePorts *ports = nullptr;
    std::unique_ptr<MidiInput> input;
    HeardTarget target;
};

TEST_F(MidiInputService, TheChoiceIsKeptAndPlaysFromAnotherThread)
{
    plug("Keys:out 20:0");
    plug("Other:out 21:0");
    EXPECT_EQ(input->sources(), (QStringList{"Keys:out 20:0", "Other:out 21:0"}));
    input->choose(QStringLiteral("Keys:out 20:0"));
    EXPECT_TRUE(input->isConnected());
    EXPECT_EQ(QSettings().value("Sound/DefaultInput").toString(), QStringLiteral("Keys:out 20:0"));

    ports->play({0x90, 60, 99});
    ports->play({0x80, 60, 0});
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.heard.size() == 2; }, 2000));
    EXPECT_EQ(target.heard, (QStringList{"+60/99", "-60"}));

    input->choose(QString());  // none: the input closes
    EXPECT_FALSE(input->isConnected());
    EXPECT_TRUE(ports->connected.empty());
    EXPECT_TRUE(QSettings().value("Sound/DefaultInput").toString().isEmpty());
}

TEST_F(MidiInputService, ASourcePluggedInLaterConnectsAndOneUnpluggedLetsGoOfItsNotes)
{
    QSettings().setValue("Sound/DefaultInput", QStringLiteral("Keys:out 20:0"));
    plug("Other:out 21:0");
    input->start();  // chosen but not there: waits
    EXPECT_FALSE(input->isConnected());

    plug("Keys:out 20:0");
    waitOnePoll();
    ASSERT_TRUE(input->isConnected());
    ports->play({0x90, 64, 80});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !target.heard.isEmpty(); }, 2000));

    unplug();  // pulled out with the key down: the note must not hang
    waitOnePoll();
    EXPECT_FALSE(input->isConnected());
    EXPECT_EQ(target.heard, (QStringList{"+64/80", "-64"}));

    plug("Keys:out 28:0");  // back again, with the numbers the sequencer gave it this time
    waitOnePoll();
    EXPECT_TRUE(input->isConnected());
    EXPECT_EQ(ports->connected, "Keys:out 28:0");
    EXPECT_EQ(ports->opens, 2);
}

TEST_F(MidiInputService, ASourceThatRefusesIsSaidAndTriedAgain)
{
    plug("Keys:out 20:0");
    ports->refuse = true;
    input->choose(QStringLiteral("Keys:out 20:0"));
    EXPECT_FALSE(input->isConnected());
    EXPECT_EQ(input->lastError(), QStringLiteral("refused"));
    ports->refuse = false;
    waitOnePoll();
    EXPECT_TRUE(input->isConnected());
    EXPECT_TRUE(input->lastError().isEmpty());
}

}  // namespace
