// The drum song model: defaults, track controls, pattern choice, the Edit
// commands, the song list editor and the recent-file keys.

#include "drummachine/DrumMachine.h"
#include "drummachine/ModRecentFiles.h"
#include "drummachine/SongListEditor.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <memory>
#include <set>

using namespace velorin;
using velorin::test::CaptureMidi;

namespace {

// Most tests here drive a whole DrumMachine, with captured MIDI and a hand-driven timer, by
// choosing a pattern, editing it and reading the cells back. The song is one run of 1600 steps by
// 16 tracks: pattern n, counted from 1, starts at step (n - 1) * 16. Edits take a step within the
// shown pattern, while cell() takes a step of the whole song, hence the shownFirst() offsets. The
// song list tests edit the same song through a SongListEditor, and the recent-file test stands
// apart, working on a settings file in a temporary folder.
class Model : public ::testing::Test {
protected:
    // Declared before m because members are initialised in this order and m's initialiser uses
    // both. They also outlive it on destruction.
    CaptureMidi midi;
    ManualStepTimer timer;
    std::unique_ptr<DrumMachine> m = std::make_unique<DrumMachine>(midi, timer);

    // Hits on the shown pattern, as one 16-bit mask per track (step 0 = bit 15).
    void setHits(int track, unsigned mask)
    {
        // The machine only offers a toggle, so a cell is flipped just where it differs from the
        // mask. Setting the same mask twice changes nothing the second time.
        for (int s = 0; s < 16; ++s) {
            const bool want = (mask >> (15 - s)) & 1;
            if ((m->cell(m->shownFirst() + s, track).Active != 0) != want)
                m->toggleCell(s, track);
        }
    }
    unsigned hits(int track) const
    {
        // The inverse of setHits, so the two can be compared directly: hits on steps 0, 4, 8 and
        // 12 read back as 0x8888.
        unsigned mask = 0;
        for (int s = 0; s < 16; ++s)
            if (m->cell(m->shownFirst() + s, track).Active)
                mask |= 1u << (15 - s);
        return mask;
    }
    // Every cell of every pattern obeys the message rule, and a track's 16
    // steps in a pattern share instrument and volume.
    void expectInvariants() const
    {
        // Here p counts from 0, unlike the argument of selectPattern, so p * 16 is the pattern's
        // first step.
        for (int p = 0; p < 100; ++p)
            for (int t = 0; t < 16; ++t) {
                const StepCell first = m->cell(p * 16, t);
                for (int s = 0; s < 16; ++s) {
                    const StepCell c = m->cell(p * 16 + s, t);
                    // The expected message is built from the cell's own instrument and volume, so
                    // an edit that changes either without rebuilding NoteOnMsg fails here.
                    ASSERT_EQ(std::uint32_t(c.NoteOnMsg), test::drumHit(c.Inst, c.Vol)) << p << " " << t << " " << s;
                    ASSERT_EQ(c.Inst, first.Inst);
                    ASSERT_EQ(c.Vol, first.Vol);
                }
            }
    }
};

}  // namespace

TEST_F(Model, NewSongDefaults)
{
    // Moves tempo, pattern, a cell, a volume, the loop and the song list off their defaults first,
    // so the checks below prove that newSong resets them.
    m->song().setTempo(90);
    m->selectPattern(9);
    m->toggleCell(3, 3);
    m->setTrackVol(2, 20);
    m->song().setLoop(true);
    m->song().setSongEntry(0, 4);
    m->newSong();

    // Written out here, one instrument per track, so the expectation does not lean on
    // DrumDefaultKit.
    const std::array<int, 16> kit = {35, 37, 38, 39, 40, 42, 44, 46, 45, 47, 48, 50, 49, 51, 54, 56};
    for (int step = 0; step < 1600; ++step)
        for (int t = 0; t < 16; ++t)
            ASSERT_EQ(m->cell(step, t), StepCell::make(false, kit[t], 127)) << step << " " << t;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(m->song().songEntry(i), 0);
    EXPECT_FALSE(m->song().loops());
    EXPECT_EQ(m->song().tempo(), 120);
    // 60000 / 120 is 500 ms a beat, and four steps to the beat make 125. The sequencer's timer
    // must have taken the new period as well.
    EXPECT_EQ(m->song().wantedPeriod(), 125);
    EXPECT_EQ(m->sequencer().timerPeriod(), 125);
    EXPECT_EQ(m->sequencer().currentFirst(), 0);
    EXPECT_EQ(m->sequencer().currentLast(), 15);
    EXPECT_EQ(m->shownFirst(), 0);
    EXPECT_FALSE(m->song().isDirty());
    EXPECT_FALSE(m->sequencer().isPatternQueued());
}

TEST_F(Model, TrackControlsChangeOnlyTheShownPatternOfThatTrack)
{
    // Pattern 7 starts at (7 - 1) * 16 = 96 and ends at 111. The loop below checks that the steps
    // on both sides of it keep instrument 38.
    m->selectPattern(7);
    EXPECT_EQ(m->shownFirst(), 96);
    EXPECT_FALSE(m->song().isDirty()) << "choosing a pattern is not a change";
    m->setTrackInst(2, 49);
    EXPECT_TRUE(m->song().isDirty());
    for (int step = 0; step < 1600; ++step) {
        const bool inPattern7 = step >= 96 && step <= 111;
        EXPECT_EQ(m->cell(step, 2).Inst, inPattern7 ? 49 : 38) << step;
        EXPECT_EQ(std::uint32_t(m->cell(step, 2).NoteOnMsg), test::drumHit(inPattern7 ? 49 : 38, 127));
        EXPECT_EQ(m->cell(step, 3).Inst, 39);
    }
    m->setTrackVol(2, 0);  // velocity 0 is a valid volume
    // Step 100 lies inside pattern 7, and the message must carry the new volume with the
    // instrument set earlier.
    EXPECT_EQ(std::uint32_t(m->cell(100, 2).NoteOnMsg), test::drumHit(49, 0));
    EXPECT_EQ(m->trackInst(2), 49);
    EXPECT_EQ(m->trackVol(2), 0);
    // Step 0 belongs to pattern 1, which the volume change must not reach.
    EXPECT_EQ(m->cell(0, 2).Vol, 127);

    m->selectPattern(100);
    EXPECT_EQ(m->sequencer().currentFirst(), 1584);
    EXPECT_EQ(m->sequencer().currentLast(), 1599);
    m->selectPattern(0);  // out of range clamps
    EXPECT_EQ(m->sequencer().currentFirst(), 0);
    expectInvariants();
}

TEST_F(Model, ToggleMarksChangedAndEditsTheShownPattern)
{
    m->selectPattern(3);
    // toggleCell returns the new state: true when the hit is now on, false when it is off.
    EXPECT_TRUE(m->toggleCell(5, 15));
    // Pattern 3 starts at step 32. An active cell holds -1, not 1, so code that reads Active
    // should test for nonzero.
    EXPECT_EQ(m->cell(32 + 5, 15).Active, -1);
    EXPECT_TRUE(m->song().isDirty());
    EXPECT_FALSE(m->toggleCell(5, 15));
    EXPECT_EQ(m->cell(32 + 5, 15).Active, 0);
}

// ------------------------------------------------------------------ Edit commands

struct ShiftCase {
    // Hit masks in the form setHits takes and hits returns.
    unsigned before;
    bool left;
    unsigned after;
};

class Shift : public Model, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(Shift, RotatesHitsOnly)
{
    const ShiftCase c = GetParam();
    m->selectPattern(4);
    setHits(6, c.before);
    m->setTrackVol(6, 77);
    // The setup above marks the song changed, so the flag is cleared to let the check below see
    // the shift alone.
    m->song().setDirty(false);
    c.left ? m->edit(&PatternEdits::shiftLeft) : m->edit(&PatternEdits::shiftRight);
    // The hit pushed off one end comes back at the other: 0x8400 shifted left loses bit 15, which
    // returns as bit 0 and gives 0x0801.
    EXPECT_EQ(hits(6), c.after);
    EXPECT_EQ(m->trackVol(6), 77);
    EXPECT_EQ(m->trackInst(6), 44);
    // Expected for the masks 0xFFFF and 0 too, where the rotation leaves every hit as it was.
    EXPECT_TRUE(m->song().isDirty());
    expectInvariants();
}

// Step s is bit 15 - s: steps 0 and 5 = 0x8400.
INSTANTIATE_TEST_SUITE_P(Cases, Shift,
                         ::testing::Values(ShiftCase{0x8400, true, 0x0801},   // steps 0,5 -> 4,15
                                           ShiftCase{0x8400, false, 0x4200},  // steps 0,5 -> 1,6
                                           ShiftCase{0x0001, false, 0x8000},  // step 15 -> 0
                                           ShiftCase{0xFFFF, true, 0xFFFF}, ShiftCase{0, true, 0}));

TEST_F(Model, CopyCutPasteDelete)
{
    EXPECT_FALSE(m->edit(&PatternEdits::paste)) << "paste before any copy is unavailable";
    EXPECT_FALSE(m->song().isDirty());

    m->selectPattern(2);
    // Two tracks, one with its own instrument and volume, show that the clip takes the whole
    // pattern and not just one track or the hits.
    setHits(0, 0x8888);
    setHits(9, 0x0101);
    m->setTrackInst(9, 60);
    m->setTrackVol(9, 33);
    m->song().setDirty(false);
    m->edit(&PatternEdits::copy);
    EXPECT_TRUE(m->edits().hasClip());
    EXPECT_FALSE(m->song().isDirty()) << "copy is not a change";

    // Pattern 50 still has its defaults, so whatever is found there after the paste came from the
    // clip.
    m->selectPattern(50);
    EXPECT_TRUE(m->edit(&PatternEdits::paste));
    EXPECT_TRUE(m->song().isDirty());
    EXPECT_EQ(hits(0), 0x8888u);
    EXPECT_EQ(hits(9), 0x0101u);
    EXPECT_EQ(m->trackInst(9), 60);
    EXPECT_EQ(m->trackVol(9), 33);

    m->edit(&PatternEdits::remove);
    EXPECT_EQ(hits(0), 0u);
    EXPECT_EQ(hits(9), 0u);
    EXPECT_EQ(m->trackInst(9), 60) << "delete keeps instruments and volumes";
    EXPECT_EQ(m->trackVol(9), 33);

    // Pattern 2 kept its hits through the copy. Cut stores them again and clears them here.
    m->selectPattern(2);
    m->edit(&PatternEdits::cut);
    EXPECT_EQ(hits(0), 0u);
    m->newSong();  // the clipboard survives a new song
    EXPECT_TRUE(m->edits().hasClip());
    // The new song is all defaults, with instrument 47 on track 9, so the 60 found after the paste
    // can only come from the clip.
    m->selectPattern(1);
    EXPECT_TRUE(m->edit(&PatternEdits::paste));
    EXPECT_EQ(hits(0), 0x8888u);
    EXPECT_EQ(m->trackInst(9), 60);
    expectInvariants();
}

TEST_F(Model, RandomizeKeepsCountsAndInvariants)
{
    // Six tracks play, from a single hit to all sixteen steps; the rest are silent. The set sizes
    // expected below depend on that six.
    const std::array<unsigned, 16> masks = {0x8888, 0x0F00, 0, 0xFFFF, 0x0001, 0, 0, 0x1234,
                                            0, 0, 0, 0, 0, 0, 0xAAAA, 0};
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        m->newSong();
        // A fixed seed makes each round repeatable, so a failure can be run again.
        m->edits().seedRandom(seed);
        m->selectPattern(12);
        for (int t = 0; t < 16; ++t)
            setHits(t, masks[t]);
        m->setTrackVol(4, 127);
        m->edit(&PatternEdits::randomizePattern);
        m->edit(&PatternEdits::randomizeKit);
        m->edit(&PatternEdits::randomizeVolumes);
        std::set<int> insts, vols;
        for (int t = 0; t < 16; ++t) {
            // Hits may move to other steps, but their number on each track must stay the same.
            EXPECT_EQ(std::popcount(hits(t)), std::popcount(masks[t])) << "track " << t;
            if (masks[t]) {
                // Instruments are drawn from 35 to 81, which is 47 values, and volumes from 63 up.
                EXPECT_GE(m->trackInst(t), 35);
                EXPECT_LE(m->trackInst(t), 81);
                EXPECT_GE(m->trackVol(t), 63);
                insts.insert(m->trackInst(t));
                vols.insert(m->trackVol(t));
            } else {
                EXPECT_EQ(hits(t), 0u) << "a silent track stays silent";
                EXPECT_EQ(m->trackInst(t), DrumDefaultKit[t]) << "a silent track keeps its instrument";
                EXPECT_EQ(m->trackVol(t), 127);
            }
        }
        // A set drops duplicates, so six entries from six playing tracks means that no two share a
        // value.
        EXPECT_EQ(insts.size(), 6u) << "playing tracks get different instruments";
        EXPECT_EQ(vols.size(), 6u) << "and different volumes";
        EXPECT_TRUE(m->song().isDirty());
        expectInvariants();
    }
}

TEST_F(Model, RandomDrawsFollowTheGenerator)
{
    // Tracks 1 and 2 play; the generator repeats a value, which is drawn again.
    std::deque<double> values = {0.0, 0.0, 0.5, 0.99};
    // The queue is captured by reference, so refilling values later feeds this same source. It
    // must hold enough values for the draws made, since front() needs a nonempty queue.
    m->edits().setRandomSource([&values] {
        const double v = values.front();
        values.pop_front();
        return v;
    });
    setHits(0, 0x8000);
    setHits(1, 0x8000);
    m->edit(&PatternEdits::randomizeKit);
    // The first 0.0 gives 35 to track 0. The second gives 35 again, which is taken, so track 1
    // draws 0.5 and gets 35 + 23 = 58.
    EXPECT_EQ(m->trackInst(0), 35);
    EXPECT_EQ(m->trackInst(1), 35 + 23);  // 0.0 again is taken, 0.5 * 47 = 23
    EXPECT_EQ(m->trackInst(2), 38);
    // Three of the four values were used: one per playing track and one redraw. The silent tracks
    // drew none.
    EXPECT_EQ(values.size(), 1u);

    values = {0.0, 0.999};
    m->edit(&PatternEdits::randomizeVolumes);
    // The two ends of the volume range: 0.0 gives the lowest, 63, and a draw just under 1 reaches
    // 127.
    EXPECT_EQ(m->trackVol(0), 63);
    EXPECT_EQ(m->trackVol(1), 127);

    // A generator stuck on one value still ends: four hits on four steps.
    m->edits().setRandomSource([] { return 0.3; });
    // With a constant draw, redrawing until a free step turns up would never finish. All four hits
    // must still be placed, not merged into one.
    setHits(5, 0xF000);
    m->edit(&PatternEdits::randomizePattern);
    EXPECT_EQ(std::popcount(hits(5)), 4);
}

struct OptimizeCase {
    std::vector<std::pair<int, int>> playing;  // track, volume
    // Expected both as the return value of edit and as the song's dirty flag.
    bool changes;
    // Volumes expected afterwards, matched to playing by index, so both lists need the same
    // length.
    std::vector<int> after;
};

class Optimize : public Model, public ::testing::WithParamInterface<OptimizeCase> {};

TEST_P(Optimize, RaisesLoudestTo127KeepingDifferences)
{
    const OptimizeCase c = GetParam();
    m->selectPattern(5);
    for (auto [track, vol] : c.playing) {
        // The hits make the track count as playing; only playing tracks take part in the raise.
        setHits(track, 0x8080);
        m->setTrackVol(track, vol);
    }
    m->setTrackVol(10, 40);  // silent track: never raised
    m->song().setDirty(false);
    EXPECT_EQ(m->edit(&PatternEdits::optimize), c.changes);
    EXPECT_EQ(m->song().isDirty(), c.changes);
    for (std::size_t i = 0; i < c.playing.size(); ++i)
        EXPECT_EQ(m->trackVol(c.playing[i].first), c.after[i]);
    EXPECT_EQ(m->trackVol(10), 40);
    expectInvariants();
}

// In the first case the loudest is 100, so 127 - 100 = 27 is added to each: 80 becomes 107 and 60
// becomes 87. In the second the loudest is already 127, so nothing changes and edit returns false.
// A playing track at volume 0 is raised all the way to 127.
INSTANTIATE_TEST_SUITE_P(Cases, Optimize,
                         ::testing::Values(OptimizeCase{{{0, 100}, {3, 80}, {7, 60}}, true, {127, 107, 87}},
                                           OptimizeCase{{{0, 127}, {3, 80}, {7, 60}}, false, {127, 80, 60}},
                                           OptimizeCase{{{2, 0}}, true, {127}},
                                           OptimizeCase{{}, true, {}}));  // no hits: still a change

// ------------------------------------------------------------------ song list

TEST_F(Model, SongListTextsAddReplaceDelete)
{
    SongListEditor empty(m->song());
    EXPECT_TRUE(empty.entries().isEmpty());
    EXPECT_TRUE(empty.add(7));
    EXPECT_EQ(empty.entries(), QStringList{"Part Number: 001 ---> Pattern Number: 007"});
    // The song's slots count from 0 and the part numbers shown from 1. A slot holding 0 is empty.
    EXPECT_EQ(m->song().songEntry(0), 7);
    EXPECT_EQ(m->song().songEntry(1), 0);
    EXPECT_TRUE(m->song().isDirty());

    m->newSong();
    SongListEditor list(m->song());
    for (int p : {4, 9, 2})
        list.add(p);
    // Rows count from 0, so with three entries both -1 and 3 are out of range and must be refused.
    EXPECT_FALSE(list.replace(-1, 5)) << "nothing selected: beep, no change";
    EXPECT_FALSE(list.remove(3));
    // Takes 9 out of the middle of 4, 9, 2. The 2 moves up to part 002.
    EXPECT_TRUE(list.remove(1));
    EXPECT_EQ(list.entries(), (QStringList{"Part Number: 001 ---> Pattern Number: 004",
                                           "Part Number: 002 ---> Pattern Number: 002"}));
    EXPECT_TRUE(list.replace(1, 100));
    EXPECT_EQ(list.entries()[1], "Part Number: 002 ---> Pattern Number: 100");
    EXPECT_EQ(m->song().songEntry(0), 4);
    EXPECT_EQ(m->song().songEntry(1), 100);
    // The slot freed by the removal is cleared, so the old last pattern does not play twice.
    EXPECT_EQ(m->song().songEntry(2), 0);
}

TEST_F(Model, SongListFromAFileWithAGapKeepsPartNumbers)
{
    // Slot 1 stays 0, which makes the gap. The editor skips it but labels pattern 7 by its slot,
    // as part 003.
    m->song().setSongEntry(0, 5);
    m->song().setSongEntry(2, 7);
    SongListEditor list(m->song());
    EXPECT_EQ(list.entries(), (QStringList{"Part Number: 001 ---> Pattern Number: 005",
                                           "Part Number: 003 ---> Pattern Number: 007"}));
    EXPECT_FALSE(m->song().isDirty());
    list.add(1);  // the count plus one: a second part 003
    EXPECT_EQ(list.entries()[2], "Part Number: 003 ---> Pattern Number: 001");
    // After the add the song follows the rows, not the labels: pattern 7 moves from slot 2 to slot
    // 1, though its label still says 003, and the new entry takes slot 2.
    EXPECT_EQ(m->song().songEntry(0), 5);
    EXPECT_EQ(m->song().songEntry(1), 7);
    EXPECT_EQ(m->song().songEntry(2), 1);
    list.remove(0);  // part numbers stay, patterns move up
    EXPECT_EQ(list.entries(), (QStringList{"Part Number: 001 ---> Pattern Number: 007",
                                           "Part Number: 003 ---> Pattern Number: 001"}));
}

TEST_F(Model, SongListHoldsAtMost100AndTheLoopBoxMarksChanged)
{
    SongListEditor list(m->song());
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(list.add(i % 100 + 1));
    EXPECT_FALSE(list.add(3));
    EXPECT_EQ(list.entries().size(), 100);
    EXPECT_EQ(list.entries()[99], "Part Number: 100 ---> Pattern Number: 100");
    EXPECT_EQ(m->song().songEntry(99), 100);
    EXPECT_EQ(SongListEditor::fullText(), "Sorry, A maximum of 100 entries has been reached.");

    m->song().setDirty(false);
    list.setLoop(true);
    EXPECT_TRUE(m->song().loops());
    EXPECT_TRUE(m->song().isDirty());
}

// ------------------------------------------------------------------ recent files

TEST(RecentFiles, ConsumedOnOpeningAndNeverCreated)
{
    QTemporaryDir home;
    const QString ini = home.filePath("settings.ini");
    QTemporaryDir app, songs;
    // ConsumeLastDir changes the current folder of the whole process, so the old one is kept and
    // put back at the end.
    const QString before = QDir::currentPath();
    {
        // Each block opens its own QSettings on the same file, so the values pass through the file
        // instead of staying in one object.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("Software/Zentrix/BeatCell/Recent Files/1.", "/a/x.bcf");
        // Number 2 is left out on purpose: the key after the gap must be removed as well, while
        // the key that is not a number stays.
        s.setValue("Software/Zentrix/BeatCell/Recent Files/3.", "/a/y.bcf");
        s.setValue("Software/Zentrix/BeatCell/Recent Files/other", "kept");
        s.setValue("Software/Zentrix/BeatCell/LastDir/LWD", songs.path());
    }
    {
        QSettings s(ini, QSettings::IniFormat);
        ConsumeRecentFiles(s);
        // Compared as canonical paths, since the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(ConsumeLastDir(s, app.path()), QDir(songs.path()).canonicalPath());
        EXPECT_EQ(QDir::currentPath(), QDir(songs.path()).canonicalPath());
    }
    {
        QSettings s(ini, QSettings::IniFormat);
        EXPECT_FALSE(s.contains("Software/Zentrix/BeatCell/Recent Files/1."));
        EXPECT_FALSE(s.contains("Software/Zentrix/BeatCell/Recent Files/3."));
        EXPECT_TRUE(s.contains("Software/Zentrix/BeatCell/Recent Files/other"));
        EXPECT_FALSE(s.contains("Software/Zentrix/BeatCell/LastDir/LWD"));
        // Opened again: the application's folder.
        EXPECT_EQ(ConsumeLastDir(s, app.path()), QDir(app.path()).canonicalPath());
        // A folder that is gone leaves the application's folder; the value still goes.
        s.setValue("Software/Zentrix/BeatCell/LastDir/LWD", songs.filePath("gone"));
        EXPECT_EQ(ConsumeLastDir(s, app.path()), QDir(app.path()).canonicalPath());
        EXPECT_FALSE(s.contains("Software/Zentrix/BeatCell/LastDir/LWD"));
        // Nothing stored: nothing created.
        ConsumeRecentFiles(s);
        // Removes the whole group, leaving the file without keys. The two calls after it must not
        // write any back.
        s.remove("Software");
        ConsumeRecentFiles(s);
        ConsumeLastDir(s, app.path());
        EXPECT_TRUE(s.allKeys().isEmpty());
    }
    QDir::setCurrent(before);
}
