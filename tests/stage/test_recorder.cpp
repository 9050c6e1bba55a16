#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "core/ManualTickSource.h"
#include "stage/PerformanceLibrary.h"
#include "stage/Recorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::noteOff;
using velorin::test::noteOn;
using Messages = std::vector<std::uint32_t>;

namespace {

constexpr int Base = 36;
constexpr int VK_Q = 81, VK_W = 87, VK_E = 69;

constexpr std::uint32_t on(int key) { return noteOn(0, Base + key, 127); }
bool isNoteOn(std::uint32_t m) { return (m & 0xf0) == 0x90; }
int keyOf(std::uint32_t m) { return int((m >> 8) & 0x7f) - Base; }

// Stands in for the window: mirrors RecoMid from the listener calls alone.
struct StageView : NotePlayerListener, RecorderListener {
    QString recoMid;
    int lamp = -1;
    RecorderControls controls;
    int recordingStarts = 0;

    void showLegendLit(int) override {}
    void showDancerFrame(int) override {}
    void showLastKey(int) override {}
    void appendLog(const QString &) override {}
    void moveLogCaretToEnd() override {}
    void moveRecordingCaretToEnd() override {}
    void focusStage() override {}

    void recordingReplaced(const QString &text) override { recoMid = text; }
    void recordingAppended(const QString &token) override { recoMid += token; }
    void showLamp(int n) override { lamp = n; }
    void showControls(const RecorderControls &c) override { controls = c; }
    void recordingStarted() override { ++recordingStarts; }
};

class RecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(out.OpenDevice(0));
        capture.clear();
    }
    // One period of the record tick, or of the play tick, passes.
    void recordTick() { ticks.advance(Recorder::RecordTickMs); }
    void playTick() { ticks.advance(Recorder::PlayTickMs); }
    bool recordTickRuns() const { return ticks.isActive(QString::fromLatin1(Recorder::RecordTickName)); }
    bool playTickRuns() const { return ticks.isActive(QString::fromLatin1(Recorder::PlayTickName)); }
    // Runs the play tick until playback ends; returns the keys sounded at
    // each tick (-1 where the tick sounded nothing) and so the tick count.
    std::vector<int> playToEnd(bool repeatTickBetween = false)
    {
        std::vector<int> perTick;
        for (int guard = 0; recorder.playTimerRunning() && guard < 1000; ++guard) {
            capture.clear();
            if (repeatTickBetween)
                player.onRepeatTick(false);
            playTick();
            int key = -1;
            for (std::uint32_t m : capture.messages())
                if (isNoteOn(m))
                    key = keyOf(m);
            perTick.push_back(key);
        }
        return perTick;
    }

    CaptureMidi capture;
    MidiOut out{&capture};
    StageView view;
    ManualTickSource ticks;
    NotePlayer player{out, &view};
    QTime clock{14, 5, 9};
    Recorder recorder{player, ticks, &view, [this] { return clock; }};
};

}  // namespace

TEST_F(RecorderTest, RecordingWritesKeysAsTheyArePlayedAndTimeAsXxPerTick)
{
    recorder.record();
    EXPECT_EQ(recorder.Label54(), "140509");
    EXPECT_EQ(view.recordingStarts, 1);
    player.keyDown(VK_Q);
    recordTick();
    recordTick();
    player.keyDown(VK_W);
    player.keyDown(VK_W);  // too soon to sound again, recorded all the same
    recordTick();
    player.keyDown(VK_E);
    EXPECT_EQ(recorder.text(), "12xxxx1313xx14");
    EXPECT_EQ(view.recoMid, recorder.text());

    recorder.stop();
    recordTick();                  // time after Stop adds nothing
    recorder.Recotimer();          // nor does a late tick
    player.keyDown(VK_Q);          // nor does a key
    EXPECT_EQ(recorder.text(), "12xxxx1313xx14");

    recorder.record();             // a new recording starts empty
    EXPECT_EQ(recorder.text(), "");
    EXPECT_EQ(view.recoMid, "");
}

// A tour through the buttons: mode, lamp, enabled controls and timers after
// each step, as the window must show them.
TEST_F(RecorderTest, ButtonsFollowTheStateTable)
{
    enum Action { Load, Record, Play, Pause, Stop };
    struct Step {
        Action action;
        int mode;
        RecorderControls controls;  // record, play, list
        bool recordTimer, playTimer;
    };
    const Step steps[] = {
        {Load, 4, {true, true, true}, false, false},
        {Record, 1, {true, false, false}, true, false},
        {Play, 1, {true, false, false}, true, false},    // play disabled: ignored
        {Pause, 3, {true, false, false}, false, false},  // nothing re-enabled
        {Play, 3, {true, false, false}, false, false},
        {Stop, 4, {true, true, true}, false, false},
        {Play, 2, {false, true, false}, false, true},
        {Record, 2, {false, true, false}, false, true},  // record disabled: ignored
        {Pause, 3, {false, true, false}, false, false},
        {Play, 2, {false, true, false}, false, true},    // from the start again
        {Stop, 4, {true, true, true}, false, false},
    };
    // Both ticks are precise, at their own periods.
    EXPECT_EQ(ticks.interval(QString::fromLatin1(Recorder::RecordTickName)), 200);
    EXPECT_EQ(ticks.interval(QString::fromLatin1(Recorder::PlayTickName)), 100);
    EXPECT_EQ(ticks.precision(QString::fromLatin1(Recorder::RecordTickName)), TickSource::Precision::Precise);
    EXPECT_EQ(ticks.precision(QString::fromLatin1(Recorder::PlayTickName)), TickSource::Precision::Precise);
    recorder.setText(QStringLiteral("1213"));
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "action " << s.action << " -> mode " << s.mode);
        switch (s.action) {
        case Load: view.lamp = recorder.lamp(); view.controls = recorder.controls(); break;
        case Record: recorder.record(); recorder.setText(QStringLiteral("1213")); break;
        case Play: recorder.play(); break;
        case Pause: recorder.pause(); break;
        case Stop: recorder.stop(); break;
        }
        EXPECT_EQ(recorder.RecorderMode(), s.mode);
        EXPECT_EQ(player.RecorderMode(), s.mode);  // what key presses look at
        EXPECT_EQ(recorder.lamp(), s.mode);
        EXPECT_EQ(view.lamp, s.mode);
        EXPECT_EQ(recorder.controls(), s.controls);
        EXPECT_EQ(view.controls, s.controls);
        EXPECT_EQ(recorder.recordTimerRunning(), s.recordTimer);
        EXPECT_EQ(recordTickRuns(), s.recordTimer);
        EXPECT_EQ(recorder.playTimerRunning(), s.playTimer);
        EXPECT_EQ(playTickRuns(), s.playTimer);
        if (s.action == Play && s.playTimer) {
            EXPECT_EQ(recorder.PlayPosition(), 1);
        }
    }
}

TEST_F(RecorderTest, ZTHyFillsOneLampOrNone)
{
    for (int n : {1, 2, 3, 4, 5}) {
        recorder.ZTHy(n);
        EXPECT_EQ(view.lamp, n);
    }
    recorder.ZTHy(6);
    EXPECT_EQ(view.lamp, 0);
    recorder.ZTHy(0);
    EXPECT_EQ(view.lamp, 0);
}

TEST_F(RecorderTest, PlaybackPlaysOneTokenPerTickThenSilencesAndFreesTheList)
{
    recorder.setText(QStringLiteral("12xxxx13"));
    recorder.play();
    capture.clear();
    playTick();
    EXPECT_EQ(capture.messages(), (Messages{noteOff(0, Base), on(12)}));  // key 0 released first
    EXPECT_EQ(recorder.PlayPosition(), 3);
    EXPECT_EQ(playToEnd(), (std::vector<int>{-1, -1, 13}));
    // The last tick played 13 and then released all 65 keys of channel 0.
    const Messages last = capture.messages();
    ASSERT_EQ(last.size(), 2u + 65u);
    EXPECT_EQ(last[1], on(13));
    EXPECT_EQ(last[2], noteOff(0, Base));
    EXPECT_EQ(last.back(), noteOff(0, Base + 64));
    EXPECT_FALSE(playTickRuns());
    EXPECT_EQ(recorder.PlayPosition(), 1);
    EXPECT_EQ(recorder.RecorderMode(), RecorderPlaying);  // until Stop
    EXPECT_EQ(recorder.controls(), (RecorderControls{false, true, true}));
    // Playback writes nothing into the recording.
    EXPECT_EQ(recorder.text(), "12xxxx13");
}

// Only "00".."64" sound and "xx" waits; anything else takes its tick and is
// skipped, so an empty text or the line break a loaded performance ends with
// never sounds a stray key 0.
TEST_F(RecorderTest, TokenStreams)
{
    struct Case {
        const char *text;
        std::vector<int> perTick;  // key sounded at each tick, -1 for none
    };
    const Case cases[] = {
        {"1213\r\n", {12, 13, -1}},              // loaded from the library
        {"", {-1}},                              // after key 13, so a stray key 0 would sound
        {"xx", {-1}},
        {"1213\r\n1415\r\n", {12, 13, -1, 14, 15, -1}},  // a file saved to twice
        {"12135", {12, 13, -1}},                 // odd length: the lone "5" is skipped
        {"64xx00", {64, -1, 0}},
        {"65997a a1-1+1", {-1, -1, -1, -1, -1, -1, -1}},  // hand-typed rubbish
        {"1212", {12, -1}},                      // same key again before a repeat tick
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        recorder.stop();
        player.setRepeatAllowed(false);
        recorder.setText(QString::fromLatin1(c.text));
        recorder.play();
        EXPECT_EQ(playToEnd(), c.perTick);
    }
}

TEST_F(RecorderTest, SameKeyTokensBothSoundWhenTheRepeatTickFallsBetween)
{
    recorder.setText(QStringLiteral("1212"));
    recorder.play();
    EXPECT_EQ(playToEnd(/*repeatTickBetween=*/true), (std::vector<int>{12, 12}));
}

TEST_F(RecorderTest, HandEditsDuringPlaybackChangeWhatPlays)
{
    recorder.setText(QStringLiteral("121314"));
    recorder.play();
    playTick();                                 // 12
    recorder.setText(QStringLiteral("1220"));   // typed into RecoMid while playing
    EXPECT_EQ(playToEnd(), (std::vector<int>{20}));
    recorder.stop();

    recorder.setText(QStringLiteral("12131415"));
    recorder.play();
    playTick();
    playTick();
    recorder.setText(QStringLiteral("12"));     // cut shorter than the position
    EXPECT_EQ(playToEnd(), (std::vector<int>{-1}));
    EXPECT_EQ(recorder.PlayPosition(), 1);
}

TEST_F(RecorderTest, SaveWhileRecordingKeepsAddingTimeButNoKeysUntilStop)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PerformanceLibrary library(dir.filePath("musica"));
    ASSERT_EQ(library.load(), "");

    recorder.record();
    player.keyDown(VK_Q);
    recordTick();

    // No name: nothing stored, nothing said, still recording.
    RecorderSaveResult r = recorder.save(library, QString());
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(recorder.RecorderMode(), RecorderRecording);

    clock = QTime(9, 8, 7);
    r = recorder.save(library, QStringLiteral("小星星"));
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(recorder.Label54(), "090807");
    EXPECT_EQ(recorder.RecorderMode(), RecorderSaved);
    EXPECT_EQ(view.lamp, 5);
    EXPECT_EQ(library.entries(), QStringList{"小星星090807"});
    QFile file(dir.filePath("musica/小星星090807.tnr"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("12xx\r\n"));

    recordTick();              // the record tick still runs
    player.keyDown(VK_W);      // but keys are no longer recorded
    recorder.pause();          // and Pause in mode 5 does not stop it
    EXPECT_TRUE(recorder.recordTimerRunning());
    recordTick();
    EXPECT_EQ(recorder.text(), "12xxxxxx");
    recorder.stop();
    EXPECT_FALSE(recordTickRuns());
}

TEST_F(RecorderTest, RejectedNameStaysInTheCurrentMode)
{
    QTemporaryDir dir;
    PerformanceLibrary library(dir.filePath("musica"));
    ASSERT_EQ(library.load(), "");
    recorder.setText(QStringLiteral("12"));
    const RecorderSaveResult r = recorder.save(library, QStringLiteral("../x"));
    EXPECT_FALSE(r.stored);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(recorder.RecorderMode(), RecorderStopped);
    EXPECT_EQ(view.lamp, -1);  // no lamp change asked for
}

TEST_F(RecorderTest, LoadedTextReplacesRecoMid)
{
    recorder.loadText(QStringLiteral("1213\r\n"));
    EXPECT_EQ(view.recoMid, "1213\r\n");
    EXPECT_EQ(recorder.text(), "1213\r\n");
}
