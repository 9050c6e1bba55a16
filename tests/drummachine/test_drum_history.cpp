// The drum machine's edit history: every kind of edit undone and redone
// byte for byte in the saved file, strokes and held controls as one step,
// the unsaved mark following the history, a fresh history for New and Open.

#include "drummachine/DrumMachine.h"
#include "drummachine/ModFileIO.h"
#include "drummachine/SongListEditor.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velorin;
using velorin::test::CaptureMidi;

namespace {

class History : public ::testing::Test {
protected:
    CaptureMidi midi;
    ManualStepTimer timer;
    std::unique_ptr<DrumMachine> m = std::make_unique<DrumMachine>(midi, timer);

    QByteArray fileBytes() const { return FormatSong(m->song().snapshot()); }

    // A groove on patterns 1 and 3 with an own kit and volumes, a song list
    // with a gap and looping on: loaded as from a file, so nothing to undo.
    void loadGroove()
    {
        SongData song;
        song.tempo = 96;
        song.loop = true;
        for (int p : {0, 2})
            for (int t = 0; t < DrumTrackCount; ++t)
                for (int s = 0; s < DrumStepsPerPattern; ++s) {
                    const bool hit = t < 6 && (s * (t + 3) + p) % 5 == 0;
                    song.cells[p * 16 + s][t] = StepCell::make(hit, DrumDefaultKit[(t + p) % 16], 40 + t * 5);
                }
        song.songList = {5, 0, 7, 3};
        m->loadSong(song);
        m->selectPattern(3);
    }
};

struct Edit {
    const char *name;
    std::function<void(DrumMachine &, SongListEditor &)> run;
};

}  // namespace

TEST_F(History, EveryEditUndoesAndRedoesByteForByte)
{
    const Edit edits[] = {
        {"cut", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::cut); }},
        {"paste", [](DrumMachine &m, SongListEditor &) { m.edits().copy(32); m.selectPattern(1); m.edit(&PatternEdits::paste); }},
        {"delete", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::remove); }},
        {"shift left", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::shiftLeft); }},
        {"shift right", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::shiftRight); }},
        {"randomize pattern", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::randomizePattern); }},
        {"randomize kit", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::randomizeKit); }},
        {"randomize volumes", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::randomizeVolumes); }},
        {"optimize", [](DrumMachine &m, SongListEditor &) { m.edit(&PatternEdits::optimize); }},
        {"instrument", [](DrumMachine &m, SongListEditor &) { m.setTrackInst(2, 76); }},
        {"volume held", [](DrumMachine &m, SongListEditor &) { for (int v = 60; v > 50; --v) m.setTrackVol(4, v); }},
        {"stroke",
         [](DrumMachine &m, SongListEditor &) {
             const int stroke = m.newStroke();
             for (int s = 0; s < 16; s += 3)
                 m.toggleCell(s, 9, stroke);
         }},
        {"song add", [](DrumMachine &, SongListEditor &list) { list.add(42); }},
        {"song replace", [](DrumMachine &, SongListEditor &list) { list.replace(1, 11); }},
        {"song delete", [](DrumMachine &, SongListEditor &list) { list.remove(0); }},
        {"song loop", [](DrumMachine &, SongListEditor &list) { list.setLoop(false); }},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        loadGroove();
        SongListEditor list(m->song(), &m->history());
        const QStringList entriesBefore = list.entries();
        const QByteArray before = fileBytes();
        edit.run(*m, list);
        const QByteArray after = fileBytes();
        const QStringList entriesAfter = list.entries();
        EXPECT_NE(after, before) << "the edit changed the song";
        ASSERT_EQ(m->history().count(), 1) << "one step";
        EXPECT_TRUE(m->song().isDirty());

        ASSERT_TRUE(list.undo());
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(list.entries(), entriesBefore);
        EXPECT_FALSE(m->song().isDirty()) << "back at the loaded song";

        ASSERT_TRUE(list.redo());
        EXPECT_EQ(fileBytes(), after);
        EXPECT_EQ(list.entries(), entriesAfter);
        EXPECT_TRUE(m->song().isDirty());

        // The drum window's undo shows the pattern the step changed.
        m->selectPattern(50);
        ASSERT_TRUE(m->undo());
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(m->shownPattern() == 50, QByteArray(edit.name).startsWith("song"));
    }
}

TEST_F(History, CopyAndRefusedCommandsAreNoSteps)
{
    loadGroove();
    m->setTrackVol(0, 127);  // one playing track at full volume: Optimize refuses
    m->history().clear();
    m->markSaved();
    m->toggleCell(0, 0);
    m->history().undo();
    EXPECT_FALSE(m->edit(&PatternEdits::optimize));
    m->edit(&PatternEdits::copy);
    EXPECT_EQ(m->history().index(), 0);
    EXPECT_FALSE(m->song().isDirty());

    // A pattern without hits: nothing moves, but it counts as a change.
    m->selectPattern(60);
    m->edit(&PatternEdits::optimize);
    EXPECT_TRUE(m->song().isDirty());
    m->undo();
    EXPECT_FALSE(m->song().isDirty());
}

TEST_F(History, StrokesAndHeldArrowsAreOneStepUntilTheyEnd)
{
    const int stroke = m->newStroke();
    m->toggleCell(1, 0, stroke);
    EXPECT_EQ(m->history().count(), 1);
    m->toggleCell(2, 0, stroke);
    m->toggleCell(2, 1, stroke);
    m->toggleCell(5, 0, m->newStroke());  // the next stroke
    m->toggleCell(6, 0);                  // a click of its own
    EXPECT_EQ(m->history().count(), 3);

    // A stroke that ends where it began leaves no step at all.
    const int back = m->newStroke();
    m->toggleCell(9, 3, back);
    m->toggleCell(9, 3, back);
    EXPECT_EQ(m->history().count(), 3);

    m->setTrackVol(3, 100);
    m->setTrackVol(3, 90);
    m->setTrackInst(3, 60);  // another control ends the run
    m->setTrackVol(3, 80);
    EXPECT_EQ(m->history().count(), 6);
    while (m->undo()) {
    }
    const DrumMachine fresh(midi, timer);
    EXPECT_EQ(FormatSong(m->song().snapshot()), FormatSong(fresh.song().snapshot()));
}

TEST_F(History, TheUnsavedMarkFollowsTheHistoryAndTheTempo)
{
    m->toggleCell(0, 0);
    m->toggleCell(4, 0);
    m->markSaved();  // saved with two hits
    m->toggleCell(8, 0);
    EXPECT_TRUE(m->song().isDirty());
    m->undo();
    EXPECT_FALSE(m->song().isDirty()) << "back at the saved point";
    m->undo();
    EXPECT_TRUE(m->song().isDirty()) << "before the saved point";
    m->redo();
    EXPECT_FALSE(m->song().isDirty());

    // The tempo is no step of the history, but the song differs from its file.
    m->song().setTempo(140);
    m->toggleCell(8, 0);
    m->undo();
    EXPECT_TRUE(m->song().isDirty());
    m->song().setTempo(120);
    m->toggleCell(8, 0);
    m->undo();
    EXPECT_FALSE(m->song().isDirty());
}

TEST_F(History, NewAndLoadStartAFreshHistory)
{
    m->toggleCell(0, 0);
    m->newSong();
    EXPECT_FALSE(m->history().canUndo());
    m->toggleCell(0, 0);
    loadGroove();
    EXPECT_FALSE(m->history().canUndo());
    EXPECT_FALSE(m->song().isDirty());
}
