/*
 * Drives the note player with key codes, drags and repeat ticks, and compares the exact MIDI
 * messages it sends with what it shows, logs and records. A key sounds as its index plus the base
 * note, 36 at the start, after a release of the last key on the same play path. Each path
 * remembers its own last key, beginning with key 0, and pressing that key again stays silent until
 * a repeat tick with the button up allows it. CaptureMidi collects the messages, while a listener
 * and a recorder made for the tests collect the rest.
 */
#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "stage/KeyMap.h"
#include "stage/NotePlayer.h"

#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using Messages = std::vector<std::uint32_t>;

namespace {

// Channel 0, where the stage's keys play.
constexpr std::uint32_t on(int note, int velocity = 127) { return velorin::test::noteOn(0, note, velocity); }
constexpr std::uint32_t off(int note) { return velorin::test::noteOff(0, note); }
// One note-off for each of the 65 keys, rising from the base: with 36 that is notes 36 to 100. The
// order counts, since the messages are compared as a sequence.
Messages silenceAt(int base)
{
    Messages m;
    for (int i = 0; i < 65; ++i)
        m.push_back(off(base + i));
    return m;
}

// Q, W and 1 are key indexes 12, 13 and 0. The grave code has no index; the player takes it as the
// order to silence all keys.
constexpr int VK_Q = 81, VK_W = 87, VK_1 = 49, VK_GRAVE = 192;

// Records what the window would be asked to show.
struct ShownView : NotePlayerListener {
    // Lists keep the index of every call, so a test can check order and repeats, while plain
    // counters do for calls that carry no value.
    std::vector<int> lit, frames, lastKeys;
    QStringList log;
    int logCarets = 0, recordingCarets = 0, focusRequests = 0;
    void showLegendLit(int i) override { lit.push_back(i); }
    void showDancerFrame(int i) override { frames.push_back(i); }
    void showLastKey(int i) override { lastKeys.push_back(i); }
    void appendLog(const QString &line) override { log << line; }
    void moveLogCaretToEnd() override { ++logCarets; }
    void moveRecordingCaretToEnd() override { ++recordingCarets; }
    void focusStage() override { ++focusRequests; }
};

// Stands in for the recorder: a mode set by the test, the codes it is handed.
struct FakeRecorder : KeyRecorder {
    std::int16_t mode = RecorderStopped;
    QStringList recording;
    std::int16_t RecorderMode() const override { return mode; }
    void appendCode(const QString &code) override { recording << code; }
};

// The player refers to out, and out to capture, so they are declared in that order and destroyed
// in reverse.
class NotePlay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(out.OpenDevice(0));
        // Drops anything sent while the device was opened, so each test starts from an empty list
        // of messages.
        capture.clear();
        player.setRecorder(&recorder);
    }
    CaptureMidi capture;
    MidiOut out{&capture};
    ShownView view;
    FakeRecorder recorder;
    NotePlayer player{out, &view};
};

}  // namespace

TEST_F(NotePlay, FirstPressReleasesKeyZeroThenSoundsTheKey)
{
    player.keyDown(VK_Q);
    // A message packs status, note and velocity from the lowest byte up. 0x00002480 is note-off
    // for 0x24 = 36, key 0; 0x007f3090 is note-on for 0x30 = 48, which is 36 + 12, at velocity
    // 127.
    EXPECT_EQ(capture.messages(), (Messages{0x00002480, 0x007f3090}));
    EXPECT_EQ(view.lit, std::vector<int>{12});
    EXPECT_EQ(view.frames, std::vector<int>{12});
    EXPECT_EQ(view.lastKeys, std::vector<int>{12});
    EXPECT_EQ(view.log, QStringList{"Q-C-1"});
    EXPECT_EQ(view.logCarets, 1);
    EXPECT_EQ(view.focusRequests, 1);
    EXPECT_TRUE(recorder.recording.isEmpty());  // not recording
}

TEST_F(NotePlay, SameKeyWaitsForTheRepeatTickButIsAlwaysLoggedAndRecorded)
{
    recorder.mode = RecorderRecording;
    player.keyDown(VK_Q);
    player.keyDown(VK_Q);            // too soon: silent
    player.onRepeatTick(true);       // left button held: still not allowed
    player.keyDown(VK_Q);
    player.onRepeatTick(false);
    player.keyDown(VK_Q);            // sounds again, releasing itself first
    player.keyDown(VK_Q);            // and the permission is used up
    // Only the first and fourth presses sound, and the fourth releases 48 before playing it again.
    // All five are still logged, and recorded as index 12.
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(48), off(48), on(48)}));
    EXPECT_EQ(view.log, QStringList(5, "Q-C-1"));
    EXPECT_EQ(recorder.recording, QStringList(5, "12"));
    EXPECT_EQ(view.recordingCarets, 5);  // recording: the recording text scrolls, not the log
    EXPECT_EQ(view.logCarets, 0);
    EXPECT_EQ(view.lit.size(), 2u);
}

TEST_F(NotePlay, CaretFollowsTheRecorderMode)
{
    const struct { std::int16_t mode; int logCarets, recordingCarets; } cases[] = {
        {RecorderStopped, 1, 0}, {RecorderPaused, 1, 0}, {RecorderRecording, 0, 1},
        {RecorderPlaying, 0, 0}, {RecorderSaved, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        // Assigning in place clears the records but keeps the object the player points to.
        view = ShownView();
        recorder.mode = c.mode;
        player.gsngA(QStringLiteral("x"));
        EXPECT_EQ(view.logCarets, c.logCarets);
        EXPECT_EQ(view.recordingCarets, c.recordingCarets);
        EXPECT_EQ(view.focusRequests, 1);
        EXPECT_EQ(view.log, QStringList{"x"});
    }
}

TEST_F(NotePlay, EachPlayPathReleasesOnlyItsOwnLastKey)
{
    player.keyDown(VK_Q);                      // keyboard: key 12
    player.dragOver(PlayPath::Keys, 24);       // keys path starts from key 0
    player.dragOver(PlayPath::Keys, 26);
    player.dragOver(PlayPath::Grid, 5);        // grid path starts from key 0 too
    player.keyDown(VK_W);                      // keyboard releases its own 12
    // Traced by path: the keyboard plays 48, Keys plays 60 and then 62, Grid plays 41. The final W
    // releases 48, the keyboard's own note, and leaves 62 and 41 sounding.
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(48), off(36), on(60), off(60), on(62), off(36), on(41),
                                            off(48), on(49)}));
    EXPECT_EQ(player.LastKey(PlayPath::Keyboard), 13);
    EXPECT_EQ(player.LastKey(PlayPath::Keys), 26);
    EXPECT_EQ(player.LastKey(PlayPath::Grid), 5);
    EXPECT_EQ(view.log, (QStringList{"Q-C-1", "A-C-1", "D-D-2", "6-F-4", "W-C#-1#"}));
}

TEST_F(NotePlay, DraggingWithinOneKeySoundsOnceButLogsEveryReport)
{
    recorder.mode = RecorderRecording;
    player.dragOver(PlayPath::Grid, 7);
    player.dragOver(PlayPath::Grid, 7);
    player.dragOver(PlayPath::Grid, 7);
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(43)}));
    EXPECT_EQ(view.log, QStringList(3, "8-G-5"));
    // This differs from the keyboard, where a repeated press is recorded even when it is silent.
    EXPECT_EQ(recorder.recording, QStringList{"07"});  // a drag records only what sounds
    player.onRepeatTick(false);
    player.dragOver(PlayPath::Grid, 7);            // a tick with the button up lets it sound again
    EXPECT_EQ(capture.messages().size(), 4u);
}

TEST_F(NotePlay, BaseNoteChangeMovesReleasesAndSilencing)
{
    player.keyDown(VK_Q);        // note 48 under the C key
    player.setBaseNote(40);
    player.keyDown(VK_W);        // releases 12 + 40, so 48 keeps sounding
    capture.clear();
    // The sweep starts at the current base, so it covers notes 40 to 104 and with them the 48 left
    // over from before the change.
    player.keyDown(VK_GRAVE);
    EXPECT_EQ(capture.messages(), silenceAt(40));
    capture.clear();
    player.setBaseNote(33);
    player.silence();
    EXPECT_EQ(capture.messages(), silenceAt(33));
}

TEST_F(NotePlay, KeyAfterBaseNoteChangeReleasesAtTheNewPitch)
{
    player.keyDown(VK_Q);
    player.setBaseNote(40);
    player.keyDown(VK_W);
    // Only the key index is remembered, not the pitch: key 12 is released as 12 + 40 = 52,
    // although it was played as 48.
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(48), off(52), on(53)}));
}

TEST_F(NotePlay, VelocityZeroIsSentAsNoteOn)
{
    player.setVelocity(0);
    player.keyDown(VK_W);
    player.onRepeatTick(false);
    player.setVelocity(30);
    player.keyDown(VK_W);
    // 0x00003190 keeps the note-on status 0x90 with velocity 0, which MIDI receivers treat as a
    // release. The player does not turn it into a note-off message itself. The tick lets the same
    // key play twice.
    EXPECT_EQ(capture.messages(), (Messages{off(36), 0x00003190, off(49), on(49, 30)}));
}

TEST_F(NotePlay, GraveSilencesWithoutLoggingOrRecording)
{
    recorder.mode = RecorderRecording;
    player.keyDown(VK_GRAVE);
    EXPECT_EQ(capture.messages(), silenceAt(36));
    EXPECT_TRUE(view.log.isEmpty());
    EXPECT_TRUE(recorder.recording.isEmpty());
    EXPECT_TRUE(view.lit.empty());
    EXPECT_EQ(view.focusRequests, 0);
}

TEST_F(NotePlay, KeyZeroRightAfterLoadWaitsForTheFirstTick)
{
    // key 0 is every path's last key at load, so it needs the repeat permission
    player.keyDown(VK_1);
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_EQ(view.log, QStringList{"1-C-1"});
    player.onRepeatTick(false);
    player.keyDown(VK_1);
    // Once allowed, key 0 releases and plays the same note, 36.
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(36)}));
}

TEST_F(NotePlay, UnmappedCodesAndOutOfRangeKeysDoNothing)
{
    recorder.mode = RecorderRecording;
    for (int code : {0, 32, 46, 220, 112})
        player.keyDown(code);
    // Valid indexes run from 0 to 64, so 65 and -1 test both edges. A refused key must not become
    // the last key either.
    player.ksvi(65);
    player.ksvi(-1);
    player.ksvi(99);   // a hand-edited recording could ask for this
    player.dragOver(PlayPath::Keys, 65);
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_TRUE(view.log.isEmpty());
    EXPECT_TRUE(recorder.recording.isEmpty());
    EXPECT_EQ(player.LastKey(PlayPath::Keyboard), 0);
}

TEST_F(NotePlay, KsviAloneNeitherLogsNorRecords)
{
    recorder.mode = RecorderRecording;
    player.ksvi(64);
    // The highest key sounds at 36 + 64 = 100. Logging and recording belong to the callers, such
    // as keyDown.
    EXPECT_EQ(capture.messages(), (Messages{off(36), on(100)}));
    EXPECT_TRUE(view.log.isEmpty());
    EXPECT_TRUE(recorder.recording.isEmpty());
    EXPECT_EQ(view.lastKeys, std::vector<int>{64});
}

TEST(NotePlayWithoutDevice, KeysStillShowAndLog)
{
    CaptureMidi capture;
    // The device is never opened here. Sending then fails, but the display and the log must not
    // depend on it.
    MidiOut out(&capture);
    QStringList errors;
    out.setErrorSink([&](const QString &t) { errors << t; });
    ShownView view;
    NotePlayer player(out, &view);
    player.keyDown(VK_Q);
    player.keyDown(VK_W);
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_EQ(view.log, (QStringList{"Q-C-1", "W-C#-1#"}));
    EXPECT_EQ(view.lit, (std::vector<int>{12, 13}));
    EXPECT_EQ(errors.size(), 1);  // the layer says it once and then stays quiet
}
