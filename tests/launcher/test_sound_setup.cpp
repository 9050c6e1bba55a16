// The sound settings model: what it stores, the latency it shows, the test
// note and the synth's state.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "NoAudioMidi.h"
#include "launcher/SoundSetup.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::MidiEvent;

namespace {

// Checks the sound settings model against a MIDI double that records its calls, with the settings
// kept under a temporary user. Where a test needs a model object, its body builds a SoundSetup on
// m_midi after SetUp has made the fresh user, then compares the model's answers with what a
// separate QSettings holds or with the recorded events. The tests without the fixture pass plain
// values to static functions and compare the texts or lists that come back. As m_midi belongs to
// the fixture, it outlives a SoundSetup built in a test body.
class SoundSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        velorin::test::useFreshUser(m_dir.path());
    }
    QTemporaryDir m_dir;
    test::CaptureMidi m_midi{{QStringLiteral("Synth"), QStringLiteral("Port A"), QStringLiteral("Port B")}};
};

}  // namespace

// The texts follow from size times periods frames at 44100 a second: 256 x 3 is 768 frames, or
// 17.41 ms, shown as 17.4. For 1024 x 4 the 4096 frames last 92.88 ms, which rounds up to 92.9.
TEST(SoundSetupLatency, IsTheBufferOverTheSampleRateToOneDecimal)
{
    const struct {
        int size, periods;
        const char *text;
    } cases[] = {
        {64, 2, "2.9 ms"}, {128, 2, "5.8 ms"}, {256, 3, "17.4 ms"}, {512, 3, "34.8 ms"}, {1024, 4, "92.9 ms"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SoundSetup::latencyText(c.size, c.periods), QString::fromLatin1(c.text)) << c.size << "x" << c.periods;
}

TEST_F(SoundSetupTest, StoresOnlyOfferedValuesAndReadsDefaultsWhenUnset)
{
    SoundSetup setup(m_midi);
    EXPECT_EQ(setup.periodSize(), SoundSetup::DefaultPeriodSize);
    EXPECT_EQ(setup.periods(), SoundSetup::DefaultPeriods);
    for (int refused : {0, 100, 2048})
        EXPECT_FALSE(setup.setPeriodSize(refused)) << refused;
    for (int refused : {1, 5})
        EXPECT_FALSE(setup.setPeriods(refused)) << refused;
    // The getters cannot show a refused value that was written all the same, because a value not
    // offered reads as the default. Only the missing key proves that the setters stored nothing.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Sound/PeriodSize")));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Sound/Periods")));
    EXPECT_TRUE(setup.setPeriodSize(1024));
    EXPECT_TRUE(setup.setPeriods(4));
    EXPECT_EQ(setup.periodSize(), 1024);
    EXPECT_EQ(setup.periods(), 4);

    // A hand-edited file with a value not offered reads as the default.
    QSettings().setValue(QStringLiteral("Sound/PeriodSize"), 300);
    QSettings().setValue(QStringLiteral("Sound/Periods"), 9);
    // The same object answered 1024 and 4 just before, so getting the defaults now also shows that
    // the getters look at the settings again instead of keeping the last value.
    EXPECT_EQ(setup.periodSize(), SoundSetup::DefaultPeriodSize);
    EXPECT_EQ(setup.periods(), SoundSetup::DefaultPeriods);
}

TEST_F(SoundSetupTest, DefaultOutputIsStoredByPortName)
{
    SoundSetup setup(m_midi);
    EXPECT_EQ(setup.outputs(), (QStringList{QStringLiteral("Synth"), QStringLiteral("Port A"), QStringLiteral("Port B")}));
    EXPECT_EQ(setup.defaultOutput(), 0);
    EXPECT_TRUE(setup.setDefaultOutput(1));
    // The port's name is stored, not its index 1, so the choice does not hang on the order in
    // which ports are listed.
    EXPECT_EQ(QSettings().value(QStringLiteral("Sound/DefaultPort")).toString(), QStringLiteral("Port A"));
    EXPECT_EQ(setup.defaultOutput(), 1);
    // With three outputs the valid indexes are 0 to 2, so 3 is the first one past the end. A
    // refused index leaves the earlier choice, 1, in place.
    EXPECT_FALSE(setup.setDefaultOutput(3));
    EXPECT_FALSE(setup.setDefaultOutput(-1));
    EXPECT_EQ(setup.defaultOutput(), 1);
    EXPECT_TRUE(setup.setDefaultOutput(0));
    // Choosing the built-in synth leaves no port name behind. The check passes for an empty value
    // and for a removed key alike, since both read as an empty string.
    EXPECT_EQ(QSettings().value(QStringLiteral("Sound/DefaultPort")).toString(), QString());

    // A port that is gone (unplugged) shows as the built-in synth, which is
    // where the default device then plays.
    QSettings().setValue(QStringLiteral("Sound/DefaultPort"), QStringLiteral("Unplugged Keyboard"));
    EXPECT_EQ(setup.defaultOutput(), 0);
}

TEST(SoundSetupInputs, NoneThenTheSourcesAndAChosenOneThatIsAwayStaysListed)
{
    using Choice = SoundSetup::InputChoice;
    const QStringList sources = {QStringLiteral("Keys:Keys MIDI 1 24:0"), QStringLiteral("TestKeyboard:keys")};
    struct Case {
        QString chosen;
        QList<Choice> expected;
    };
    // A choice pairs the text shown with the value stored. They are the same for a source that is
    // present, while "none" stores an empty value and an absent source gets a suffix in its text
    // only.
    const Choice none{QStringLiteral("无"), QString()};
    const Choice keys{sources[0], sources[0]};
    const Choice jack{sources[1], sources[1]};
    const std::vector<Case> cases = {
        {QString(), {none, keys, jack}},
        {sources[1], {none, keys, jack}},
        // The same keyboard under other sequencer numbers is there.
        {QStringLiteral("Keys:Keys MIDI 1 20:0"), {none, keys, jack}},
        {QStringLiteral("Gone:out 30:0"), {none, keys, jack, {QStringLiteral("Gone:out 30:0（未连接）"),
                                                             QStringLiteral("Gone:out 30:0")}}},
    };
    // A chosen source is matched without its trailing sequencer numbers: 20:0 finds the keyboard
    // now at 24:0, so no fourth row appears. "Gone:out 30:0" matches nothing and is added at the
    // end under its full stored name.
    for (const Case &c : cases)
        EXPECT_EQ(SoundSetup::inputChoices(sources, c.chosen), c.expected) << c.chosen.toStdString();
    EXPECT_EQ(SoundSetup::inputChoices({}, QString()), QList<Choice>{none});
}

TEST_F(SoundSetupTest, TestNoteOpensPlaysAndClosesItsOutput)
{
    {
        SoundSetup setup(m_midi);
        QString error;
        EXPECT_EQ(setup.startTestNote(2, &error), MidiOk);
        EXPECT_TRUE(setup.testNoteSounding());
        setup.stopTestNote();
        EXPECT_FALSE(setup.testNoteSounding());

        // Device 1 now refuses to open. The event list below holds nothing for it, so a failed
        // start must send neither a note nor a close.
        m_midi.failingOpen.insert(1);
        EXPECT_EQ(setup.startTestNote(1, &error), MidiErrBadDeviceId);
        EXPECT_EQ(error, m_midi.errorText(MidiErrBadDeviceId));
        EXPECT_FALSE(setup.testNoteSounding());

        EXPECT_EQ(setup.startTestNote(0, &error), MidiOk);
        // Going away while the note sounds ends it.
    }
    // A short message packs its bytes from the lowest up: 0x643C90 is status 0x90 (note on,
    // channel 1), note 0x3C = 60, velocity 0x64 = 100. 0x3C80 is the note off for the same key.
    // The last two events come from the destructor, as device 0 was never stopped by hand.
    const std::vector<MidiEvent> want = {
        {MidiEvent::Open, 2, 0}, {MidiEvent::Short, 2, 0x643C90}, {MidiEvent::Short, 2, 0x3C80}, {MidiEvent::Close, 2, 0},
        {MidiEvent::Open, 0, 0}, {MidiEvent::Short, 0, 0x643C90}, {MidiEvent::Short, 0, 0x3C80}, {MidiEvent::Close, 0, 0},
    };
    EXPECT_EQ(m_midi.events(), want);
}

TEST_F(SoundSetupTest, SynthStateFromOpeningTheBuiltinSynth)
{
    SoundSetup::SynthStatus ready = SoundSetup::probeSynth(m_midi);
    EXPECT_EQ(ready.state, SoundSetup::SynthState::Ready);
    EXPECT_EQ(SoundSetup::statusText(ready), QStringLiteral("就绪"));
    // The probe must leave device 0 closed again and play nothing on the way, so the list is
    // exactly one open and one close.
    const std::vector<MidiEvent> openedAndClosed = {{MidiEvent::Open, 0, 0}, {MidiEvent::Close, 0, 0}};
    EXPECT_EQ(m_midi.events(), openedAndClosed);

    test::NoAudioMidi silent;
    SoundSetup::SynthStatus none = SoundSetup::probeSynth(silent);
    EXPECT_EQ(none.state, SoundSetup::SynthState::NoOutput);
    EXPECT_EQ(none.code, MidiErrNoAudioOutput);
    EXPECT_EQ(SoundSetup::statusText(none), QStringLiteral("没有声音输出：") + test::NoAudioMidi::driverErrors());

    // An open refused for another reason than missing audio output gives Failed, not NoOutput, and
    // the reason stands at the end of the text.
    test::CaptureMidi refusing;
    refusing.failingOpen.insert(0);
    SoundSetup::SynthStatus failed = SoundSetup::probeSynth(refusing);
    EXPECT_EQ(failed.state, SoundSetup::SynthState::Failed);
    EXPECT_TRUE(SoundSetup::statusText(failed).endsWith(refusing.errorText(MidiErrBadDeviceId)));
    EXPECT_EQ(SoundSetup::statusText({}), QStringLiteral("正在加载音色库…"));
}

TEST(SoundSetupOutputNow, ShowsTheRunningOutputsLatencyAndUnderRuns)
{
    using Status = BuiltinSynth::OutputStatus;
    // Latency is rounded to one decimal (12.04 gives 12.0, 23.16 gives 23.2). An under-run count
    // of 0 is still shown, while -1 means unknown and drops that part. The final flag of the last
    // row replaces the latency line with the reconnecting message.
    const struct {
        std::optional<Status> status;
        const char *text;
    } cases[] = {
        {std::nullopt, "声音输出尚未启动"},
        {Status{QStringLiteral("PulseAudio"), 12.04, 0, true, 441, 40}, "PulseAudio（自动缓冲）\n当前延迟 12.0 ms · 本次欠载 0 次"},
        {Status{QStringLiteral("PulseAudio"), 23.16, 3, false, 1024, 40}, "PulseAudio\n当前延迟 23.2 ms · 本次欠载 3 次"},
        // A fallback driver cannot tell its under-runs.
        {Status{QStringLiteral("jack"), 48.4, -1, false, 2048, 48.4}, "jack\n当前延迟 48.4 ms"},
        {Status{QStringLiteral("PulseAudio"), 0, -1, false, 0, 60.0, true}, "PulseAudio 服务断开了，正在重新连接…"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SoundSetup::outputNowText(c.status), QString::fromUtf8(c.text));
}
