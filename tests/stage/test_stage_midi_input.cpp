// A MIDI keyboard on the stage: notes a stage key plays act as that key
// (sound at the velocity played under the stage's volume, light, dancer,
// log, recording); the others sound on channel 0 with the stage's
// instrument; each release ends its note.

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "stage/StageMidiInput.h"

#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::noteOff;
using velorin::test::noteOn;
using Messages = std::vector<std::uint32_t>;

namespace {

struct ShownView : NotePlayerListener {
    std::vector<int> lit, frames;
    QStringList log;
    void showLegendLit(int i) override { lit.push_back(i); }
    void showDancerFrame(int i) override { frames.push_back(i); }
    void showLastKey(int) override {}
    void appendLog(const QString &line) override { log << line; }
    void moveLogCaretToEnd() override {}
    void moveRecordingCaretToEnd() override {}
    void focusStage() override {}
};

struct RecordingRecorder : KeyRecorder {
    QStringList codes;
    std::int16_t RecorderMode() const override { return RecorderRecording; }
    void appendCode(const QString &code) override { codes << code; }
};

constexpr int Base = 36;
constexpr int StageVelocity = 90;   // the stage's volume
constexpr int Played = 64;          // the keyboard's touch
constexpr int Sounding = 45;        // 64 under a volume of 90 out of 127

struct Case {
    const char *what;
    int note;
    int key;   // the stage key it acts as, -1 for none
    Messages press;
    Messages release;
};

class StageInput : public ::testing::TestWithParam<Case> {};

TEST_P(StageInput, PlaysAsTheStageWould)
{
    const Case &c = GetParam();
    CaptureMidi capture;
    MidiOut out{&capture};
    ASSERT_TRUE(out.OpenDevice(0));
    ShownView view;
    RecordingRecorder recorder;
    NotePlayer player{out, &view};
    player.setRecorder(&recorder);
    player.setBaseNote(Base);
    player.setVelocity(StageVelocity);
    StageMidiInput input{player, out};
    player.onRepeatTick(false);  // the stage has been open a moment
    capture.clear();

    input.inputNoteOn(c.note, Played);
    EXPECT_EQ(capture.messages(), c.press);
    if (c.key >= 0) {
        EXPECT_EQ(view.lit, std::vector<int>{c.key});
        EXPECT_EQ(view.frames, std::vector<int>{c.key});
        EXPECT_EQ(view.log.size(), 1);
        EXPECT_EQ(recorder.codes.size(), 1);
        EXPECT_EQ(player.LastKey(PlayPath::Keyboard), c.key);
    } else {
        EXPECT_TRUE(view.lit.empty());
        EXPECT_TRUE(view.log.isEmpty());
        EXPECT_TRUE(recorder.codes.isEmpty());
    }
    capture.clear();
    player.setBaseNote(Base + 12);  // a key change while held: the release still ends what sounds
    input.inputNoteOff(c.note);
    EXPECT_EQ(capture.messages(), c.release);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, StageInput,
    ::testing::Values(
        // A key press first releases the keyboard's last key (0 at the start).
        Case{"lowest key", Base, 0, {noteOff(0, Base), noteOn(0, Base, Sounding)}, {noteOff(0, Base)}},
        Case{"middle C", 60, 24, {noteOff(0, Base), noteOn(0, 60, Sounding)}, {noteOff(0, 60)}},
        Case{"highest key", Base + 64, 64, {noteOff(0, Base), noteOn(0, Base + 64, Sounding)},
             {noteOff(0, Base + 64)}},
        Case{"below the keys", Base - 1, -1, {noteOn(0, Base - 1, Sounding)}, {noteOff(0, Base - 1)}},
        Case{"above the keys", Base + 65, -1, {noteOn(0, Base + 65, Sounding)}, {noteOff(0, Base + 65)}},
        Case{"lowest MIDI note", 0, -1, {noteOn(0, 0, Sounding)}, {noteOff(0, 0)}}),
    [](const ::testing::TestParamInfo<Case> &info) {
        std::string name = info.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(StageInputChord, AKeyTakenOverByALaterOneIsNotReleasedTwice)
{
    CaptureMidi capture;
    MidiOut out{&capture};
    ASSERT_TRUE(out.OpenDevice(0));
    NotePlayer player{out};
    player.setBaseNote(Base);
    player.setVelocity(StageVelocity);
    StageMidiInput input{player, out};
    input.inputNoteOn(60, 100);
    input.inputNoteOn(64, 100);  // the stage plays one key at a time: 60 ends here
    capture.clear();
    input.inputNoteOff(60);
    EXPECT_TRUE(capture.messages().empty());
    input.inputNoteOff(64);
    EXPECT_EQ(capture.messages(), (Messages{noteOff(0, 64)}));
}

struct VelocityCase {
    int played;
    int volume;
    int sent;
};

class StageInputVelocity : public ::testing::TestWithParam<VelocityCase> {};

TEST_P(StageInputVelocity, ThePlayedVelocityUnderTheStagesVolume)
{
    const VelocityCase &c = GetParam();
    CaptureMidi capture;
    MidiOut out{&capture};
    ASSERT_TRUE(out.OpenDevice(0));
    NotePlayer player{out};
    player.setBaseNote(Base);
    player.setVelocity(std::int16_t(c.volume));
    StageMidiInput input{player, out};
    input.inputNoteOn(60, c.played);        // a stage key
    input.inputNoteOn(Base - 5, c.played);  // below the keys
    EXPECT_EQ(capture.messages(),
              (Messages{noteOff(0, Base), noteOn(0, 60, c.sent), noteOn(0, Base - 5, c.sent)}));
}

INSTANTIATE_TEST_SUITE_P(Volumes, StageInputVelocity,
                         ::testing::Values(VelocityCase{127, 127, 127},  // 高 keeps the touch
                                           VelocityCase{40, 127, 40},
                                           VelocityCase{100, 70, 55},    // 中
                                           VelocityCase{127, 30, 30},    // 低
                                           VelocityCase{1, 30, 1},       // soft and low still sounds
                                           VelocityCase{100, 0, 0}));    // 无 is silent

}  // namespace
