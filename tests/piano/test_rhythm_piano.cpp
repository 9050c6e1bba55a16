// One window's model against a capture device: chords, held keys, the
// two windows' key rules, the mouse, focus loss, load and unload order, and
// config.dat on the way in and out.

#include "piano/RhythmPiano.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::MidiEvent;
using velorin::test::noteOff;
using velorin::test::noteOn;
using Messages = std::vector<std::uint32_t>;

namespace {

Messages programChange(int program)
{
    return {0xB0u, 0xB0u + (0x20u << 8), 0xC0u + (std::uint32_t(program) << 8)};
}

struct Shown {
    int table;
    int index;
    bool pressed;
    bool operator==(const Shown &) const = default;
};

class Piano : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("config.dat"));
    CaptureMidi capture{{QStringLiteral("Synth"), QStringLiteral("Port")}};
    test::RecordingPrompts prompts;
    ManualStepTimer timer;
    std::vector<Shown> shown;
    std::vector<int> baseKeys;

    void TearDown() override { PianoMidi::setDeviceId(0); }

    std::unique_ptr<RhythmPiano> make(PianoLayout layout)
    {
        auto p = std::make_unique<RhythmPiano>(layout, capture, timer, prompts, config);
        p->setShowKey([this](int t, int i, bool down) { shown.push_back({t, i, down}); });
        p->setShowBaseKey([this](int k) { baseKeys.push_back(k); });
        p->load();
        capture.clear();
        shown.clear();
        return p;
    }
    void writeConfig(const QByteArray &text)
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray readConfig()
    {
        QFile f(config);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(Piano, AChordSoundsEachNoteUntilItsOwnKeyComesUp)
{
    for (PianoLayout layout : {PianoLayout::Scale, PianoLayout::Chromatic}) {
        auto p = make(layout);
        // Q, E, T: scale indices 12, 16, 19; chromatic 12, 14, 16.
        const bool scale = layout == PianoLayout::Scale;
        const int n[3] = {48, scale ? 52 : 50, scale ? 55 : 52};
        p->keyDown('Q');
        p->keyDown('E');
        p->keyDown('T');
        p->keyUp('E');
        EXPECT_EQ(capture.messages(), (Messages{noteOn(0, n[0], 127), noteOn(0, n[1], 127), noteOn(0, n[2], 127),
                                                 noteOff(0, n[1])}));
        capture.clear();
        p->keyUp('T');
        p->keyUp('Q');
        EXPECT_EQ(capture.messages(), (Messages{noteOff(0, n[2]), noteOff(0, n[0])}));
        EXPECT_EQ(p->keyboard().soundingCount(), 0);
        capture.clear();
    }
}

TEST_F(Piano, AHeldKeyRepeatsNoNote)
{
    auto p = make(PianoLayout::Chromatic);
    p->keyDown('A');
    p->keyDown('A');
    p->keyDown('A');
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 60, 127)}));
    // Even past LastKeyCode (another key between), CheckKeys finds no change.
    p->keyDown('S');
    p->keyDown('A');
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 60, 127), noteOn(0, 61, 127)}));
}

TEST_F(Piano, TwoCapsOfOneNoteStrikeItTwiceAndEitherReleaseStopsIt)
{
    auto p = make(PianoLayout::Scale);
    p->keyDown('Q');
    p->keyDown('8');
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 48, 127), noteOn(0, 48, 127)}));
    EXPECT_EQ(shown, (std::vector<Shown>{{PianoKeys::MainTable, 12, true}, {PianoKeys::NumberRowTable, 12, true}}));
    capture.clear();
    p->keyUp('8');
    EXPECT_EQ(capture.messages(), (Messages{noteOff(0, 48)}));
    EXPECT_TRUE(p->keyboard().keyNow('Q'));
}

TEST_F(Piano, FunctionKeysDifferBetweenTheWindows)
{
    writeConfig("0 5 6 7 8");
    auto scale = make(PianoLayout::Scale);
    scale->keyDown(PianoKeys::F1 + 2);  // F3: base key D
    EXPECT_EQ(scale->keyboard().baseKey(), 2);
    scale->keyDown('Q');
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 50, 127)}));
    scale->keyDown(PianoKeys::F1);      // F1 repeats its base key even when held
    scale->keyDown(PianoKeys::F1);
    EXPECT_EQ(baseKeys.back(), 0);
    scale->unload();
    capture.clear();

    auto piano = make(PianoLayout::Chromatic);
    piano->keyDown(PianoKeys::F1 + 1);  // F2: bank 2
    EXPECT_EQ(capture.messages(), programChange(6));
    EXPECT_EQ(piano->keyboard().baseKey(), 0);
    capture.clear();
    piano->keyDown(PianoKeys::F1 + 5);  // F6 while stopped: the fill at once
    EXPECT_EQ(piano->beat().section(), Fill);
    piano->keyDown(PianoKeys::F1 + 5);  // held: dropped
    EXPECT_EQ(piano->beat().pendingSection(), PendingNothing);
    EXPECT_TRUE(capture.messages().empty());
}

// A note held across a base-key change: its release stops the note its
// press started, while a key pressed after the change sounds the new pitch.
struct HeldAcrossBaseKey {
    const char *name;
    PianoLayout layout;
    bool mouse;         // held with the mouse, else with its computer key
    int code;           // the computer key, or the key index under the mouse
    int table;          // the mouse's table
    bool functionKey;   // the base key changes by F5, else by a click on its cap or name
    int started;        // the note the press sounds at base key C
};

class BaseKeyChange : public Piano, public ::testing::WithParamInterface<HeldAcrossBaseKey> {};

TEST_P(BaseKeyChange, TheReleaseStopsTheNoteThePressStarted)
{
    const HeldAcrossBaseKey &c = GetParam();
    auto p = make(c.layout);
    if (c.mouse)
        p->mousePress(Qt::LeftButton, c.table, c.code);
    else
        p->keyDown(c.code);
    if (c.functionKey)
        p->keyDown(PianoKeys::F1 + 4);  // F5: base key E
    else
        p->selectBaseKey(4);
    ASSERT_EQ(p->keyboard().baseKey(), 4);
    // A second key pressed after the change sounds at the new base key.
    p->keyDown('Q');
    if (c.mouse)
        p->mouseRelease(Qt::LeftButton);
    else
        p->keyUp(c.code);
    p->keyUp('Q');
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, c.started, 127), noteOn(0, 52, 127), noteOff(0, c.started),
                                            noteOff(0, 52)}));
    EXPECT_EQ(p->keyboard().soundingCount(), 0);
    capture.clear();
    p->focusLost();
    EXPECT_TRUE(capture.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothWindows, BaseKeyChange,
    ::testing::Values(
        HeldAcrossBaseKey{"ScaleKeyThenF5", PianoLayout::Scale, false, 'A', 0, true, 60},
        HeldAcrossBaseKey{"ScaleKeyThenCap", PianoLayout::Scale, false, 'Z', 0, false, 72},
        HeldAcrossBaseKey{"ScaleMouseThenF5", PianoLayout::Scale, true, 24, PianoKeys::KeypadTable, true, 60},
        HeldAcrossBaseKey{"ScaleMouseThenCap", PianoLayout::Scale, true, 26, PianoKeys::MainTable, false, 62},
        HeldAcrossBaseKey{"ChromaticKeyThenName", PianoLayout::Chromatic, false, 'Z', 0, false, 71},
        HeldAcrossBaseKey{"ChromaticMouseThenName", PianoLayout::Chromatic, true, 30, 0, false, 66}),
    [](const ::testing::TestParamInfo<HeldAcrossBaseKey> &info) { return std::string(info.param.name); });

TEST_F(Piano, MouseAndKeyOnOneCapEachSoundAndEachReleaseStopsIt)
{
    auto p = make(PianoLayout::Scale);
    p->mousePress(Qt::LeftButton, PianoKeys::KeypadTable, 24);  // keypad 1, index 24
    p->keyDown('A');                                            // index 24 too
    p->mouseRelease(Qt::LeftButton);
    p->keyUp('A');
    EXPECT_EQ(capture.messages(),
              (Messages{noteOn(0, 60, 127), noteOn(0, 60, 127), noteOff(0, 60), noteOff(0, 60)}));
    EXPECT_FALSE(p->keyboard().keyNow('A'));
    // A chord from the keyboard and the mouse together.
    capture.clear();
    p->keyDown('W');
    p->mousePress(Qt::RightButton, PianoKeys::MainTable, 16);
    p->mouseRelease(Qt::LeftButton);  // not held: nothing
    p->mouseRelease(Qt::RightButton);
    p->keyUp('W');
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 50, 127), noteOn(0, 52, 127), noteOff(0, 52), noteOff(0, 50)}));
}

TEST_F(Piano, FocusLossReleasesEveryHeldKeyAndMouseNote)
{
    auto p = make(PianoLayout::Chromatic);
    p->keyDown('Q');
    p->keyDown('W');
    p->mousePress(Qt::LeftButton, 0, 40);
    capture.clear();
    shown.clear();
    p->focusLost();
    EXPECT_EQ(capture.messages(), (Messages{noteOff(0, 48), noteOff(0, 49), noteOff(0, 76)}));
    EXPECT_EQ(shown.size(), 3u);
    for (int code : {'Q', 'W'}) {
        EXPECT_FALSE(p->keyboard().keyNow(code));
        EXPECT_FALSE(p->keyboard().keyDone(code));
    }
    EXPECT_EQ(p->keyboard().lastKeyCode(), 0);
    // The key comes down again after focus returns: it sounds.
    capture.clear();
    p->keyDown('Q');
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 48, 127)}));
}

TEST_F(Piano, GraveAccentSoundsWithoutAPicturedKey)
{
    auto p = make(PianoLayout::Chromatic);
    p->keyDown(192);
    EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 101, 127)}));
    EXPECT_EQ(shown, (std::vector<Shown>{{0, 65, true}}));
}

TEST_F(Piano, LoadReadsConfigOpensTheDeviceAndSelectsTheFirstProgram)
{
    writeConfig("1\r\n 40 41 42 43\r\n");
    auto piano = std::make_unique<RhythmPiano>(PianoLayout::Chromatic, capture, timer, prompts, config);
    piano->load();
    EXPECT_EQ(capture.events().front(), (MidiEvent{MidiEvent::Open, 1, 0}));
    EXPECT_EQ(capture.messages(), programChange(40));
    EXPECT_EQ(piano->beat().section(), -1);
    EXPECT_EQ(piano->keyboard().velocity(), 127);
    piano->unload();
    capture.clear();

    auto scale = std::make_unique<RhythmPiano>(PianoLayout::Scale, capture, timer, prompts, config);
    scale->load();
    EXPECT_EQ(capture.events().front(), (MidiEvent{MidiEvent::Open, 1, 0}));
    EXPECT_EQ(capture.messages(), programChange(0));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Piano, UnloadReleasesNotesThenClosesThenWritesTheFile)
{
    auto p = make(PianoLayout::Scale);
    p->keyDown('Q');
    p->mousePress(Qt::LeftButton, 0, 0);
    p->beat().startStyle(1);
    capture.clear();
    p->unload();
    const auto events = capture.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (MidiEvent{MidiEvent::Short, 0, noteOff(0, 48)}));
    EXPECT_EQ(events[1], (MidiEvent{MidiEvent::Short, 0, noteOff(0, 36)}));
    EXPECT_EQ(events[2].kind, MidiEvent::Close);
    EXPECT_EQ(timer.activeCount(), 0);
    EXPECT_EQ(readConfig(), QByteArray(" 0 \r\n 0  0  0  0 \r\n 0  0  0  0  0  0  0  0  0  0  0  0 \r\n"));
    p->unload();  // twice is harmless
    EXPECT_EQ(capture.events().size(), 3u);
}

TEST_F(Piano, MissingFileWritesEachWindowsStartingValues)
{
    make(PianoLayout::Chromatic)->unload();
    EXPECT_EQ(readConfig(),
              QByteArray(" 0 \r\n 0  0  0  0 \r\n 112  113  114  115  116  117  118  119  120  121  122  123 \r\n"));
    // A file holding only the device: that device opens, and the whole file
    // is written back.
    writeConfig("1");
    auto p = make(PianoLayout::Scale);
    p->unload();
    EXPECT_EQ(readConfig(), QByteArray(" 1 \r\n 0  0  0  0 \r\n 0  0  0  0  0  0  0  0  0  0  0  0 \r\n"));
    // A switch carries the file from window to window unchanged.
    writeConfig("0,9,8,7,6,1,2,3,4,5,6,7,8,9,10,11,12");
    make(PianoLayout::Scale)->unload();
    make(PianoLayout::Chromatic)->unload();
    EXPECT_EQ(readConfig(), QByteArray(" 0 \r\n 9  8  7  6 \r\n 1  2  3  4  5  6  7  8  9  10  11  12 \r\n"));
}

TEST_F(Piano, AnUnopenableDeviceIsReportedAndTheWindowGoesOn)
{
    capture.failingOpen = {1};
    writeConfig("1");
    auto p = make(PianoLayout::Chromatic);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, openFailedText());
    p->keyDown('Q');
    EXPECT_TRUE(capture.messages().empty());
    p->unload();  // nothing open: nothing to close, no second message
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(readConfig().startsWith(" 1 \r\n"));
}

// A config.dat that is no regular file (a named pipe would block the
// window's load; a link to a device would be replaced by the save): the
// window says so and plays on its starting values, and the file (and what a
// link names) is left as it is.
TEST_F(Piano, AConfigThatIsNoRegularFileIsReportedAndLeftAsItIs)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "a link to a pipe" : "a pipe");
        QFile::remove(config);
        if (viaLink)
            ASSERT_TRUE(QFile::link(pipe, config));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
        prompts.messages.clear();
        auto p = make(PianoLayout::Chromatic);
        EXPECT_EQ(p->settings(), PianoSettings::pianoDefaults(0));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("命名管道"))) << prompts.messages[0].text.toStdString();
        EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Warning);
        p->unload();
        EXPECT_EQ(prompts.messages.size(), 1u) << "said once";
        EXPECT_EQ(QFileInfo(config).isSymLink(), viaLink);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(config).constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
}

// Read fine, but by the time the window closes the name is something else:
// the save is refused with a message.
TEST_F(Piano, ASaveOverSomethingElseIsRefusedWithAMessage)
{
    auto p = make(PianoLayout::Scale);
    ASSERT_TRUE(QDir().mkdir(config));
    p->unload();
    EXPECT_TRUE(p->lastWriteFailed());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("文件夹"))) << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(QFileInfo(config).isDir());
}

TEST_F(Piano, AMidiKeyboardPlaysAtItsOwnVelocityAndNothingOutlivesFocusOrUnload)
{
    for (PianoLayout layout : {PianoLayout::Scale, PianoLayout::Chromatic}) {
        auto p = make(layout);
        p->inputNoteOn(61, 45);
        p->inputNoteOn(20, 127);  // below every key of the window: it sounds all the same
        p->inputNoteOff(61);
        p->inputNoteOff(61);  // a second release sends nothing
        EXPECT_EQ(capture.messages(), (Messages{noteOn(0, 61, 45), noteOn(0, 20, 127), noteOff(0, 61)}));
        capture.clear();
        p->focusLost();  // what the keyboard still holds ends with the focus
        EXPECT_EQ(capture.messages(), (Messages{noteOff(0, 20)}));
        p->inputNoteOn(64, 30);
        capture.clear();
        p->unload();
        const Messages sent = capture.messages();
        EXPECT_NE(std::find(sent.begin(), sent.end(), noteOff(0, 64)), sent.end());
        capture.clear();
        p->inputNoteOn(65, 30);  // closed: nothing is sent
        EXPECT_TRUE(capture.messages().empty());
    }
}

TEST_F(Piano, AMidiKeyboardsNotesLightTheKeysThatPlayThem)
{
    // Note 48 is index 12: three caps in the scale window (Q, 8 and one on
    // the keypad), one key in the chromatic one. A black key has no cap in
    // the scale window.
    auto scale = make(PianoLayout::Scale);
    scale->inputNoteOn(48, 90);
    scale->inputNoteOn(49, 90);
    EXPECT_EQ(shown, (std::vector<Shown>{{PianoKeys::MainTable, 12, true},
                                         {PianoKeys::NumberRowTable, 12, true},
                                         {PianoKeys::KeypadTable, 12, true}}));
    shown.clear();
    scale->inputNoteOff(48);
    EXPECT_EQ(shown, (std::vector<Shown>{{PianoKeys::MainTable, 12, false},
                                         {PianoKeys::NumberRowTable, 12, false},
                                         {PianoKeys::KeypadTable, 12, false}}));

    shown.clear();
    auto chromatic = make(PianoLayout::Chromatic);
    chromatic->inputNoteOn(48, 90);
    chromatic->keyboard().setBaseKey(2);  // the key that lit goes dark, wherever the base key moved
    chromatic->inputNoteOn(20, 90);       // below the keys: sounds, lights nothing
    chromatic->focusLost();
    EXPECT_EQ(shown, (std::vector<Shown>{{0, 12, true}, {0, 12, false}}));
}
