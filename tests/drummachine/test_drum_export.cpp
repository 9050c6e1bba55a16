// The drum machine's music as a Standard MIDI File: what the sequencer
// sends when it plays and what midicsv finds in the exported file agree.
#include "drummachine/DrumExport.h"
#include "drummachine/DrumSequencer.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "MidiFileTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace velorin;
using namespace velorin::test;

namespace {

// Pattern 1: a kick on every quarter; pattern 3: a snare backbeat, softer,
// and a hat on every step.
std::unique_ptr<DrumSong> groove(int tempo)
{
    auto song = std::make_unique<DrumSong>();
    song->setTempo(tempo);
    song->setTrackInst(0, 0, 36);
    for (int step = 0; step < 16; step += 4)
        song->toggle(0, step, 0);
    const int third = 2 * DrumStepsPerPattern;
    song->setTrackInst(third, 1, 38);
    song->setTrackVol(third, 1, 70);
    song->toggle(third, 4, 1);
    song->toggle(third, 12, 1);
    song->setTrackInst(third, 2, 42);
    for (int step = 0; step < 16; ++step)
        song->toggle(third, step, 2);
    return song;
}

// What the sequencer sends for `steps` steps of song or pattern playback,
// times from the first step; the kit's program change is sent before.
std::vector<FileMessage> played(DrumSong &song, bool songMode, int pattern, int steps)
{
    CaptureMidi capture;
    ManualStepTimer timer;
    DrumSequencer sequencer(capture, timer, song);
    EXPECT_TRUE(sequencer.startDevice().ok());
    const int period = song.wantedPeriod();
    if (songMode) {
        EXPECT_TRUE(sequencer.playSong());
    } else {
        sequencer.selectPattern(pattern);
        EXPECT_TRUE(sequencer.playPattern());
    }
    timer.advance(std::int64_t(steps) * period);
    std::vector<FileMessage> messages;
    for (const TimedMessage &m : capture.timedMessages()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(m.due.time_since_epoch()).count();
        messages.push_back({m.dueGiven ? double(ms - period) : 0.0, m.message});
    }
    return messages;
}

MidicsvFile exported(DrumSong &song, int pattern, const QString &path)
{
    QString why;
    EXPECT_TRUE(writeMidiFile(drumTimeline(song, pattern), path, &why)) << why.toStdString();
    return readWithMidicsv(path);
}

}  // namespace

TEST(DrumMidiExport, SongListEachPartOnceAsPlaybackSendsIt)
{
    QTemporaryDir folder;
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        auto song = groove(100);
        song->setSongEntry(0, 1);
        song->setSongEntry(1, 3);
        song->setSongEntry(2, 1);
        song->setLoop(loop);
        ASSERT_EQ(drumSongParts(*song), 3);
        const MidicsvFile file = exported(*song, 5, folder.filePath(QStringLiteral("song.mid")));
        ASSERT_TRUE(file.ok) << file.error.toStdString();
        const std::vector<FileMessage> sent = played(*song, true, 0, 3 * DrumStepsPerPattern);
        EXPECT_TRUE(sameOnEveryChannel(sent, file.messages, double(file.tempos.at(0)) / file.division / 1000.0));
        // One step a sixteenth: a quarter is four steps of the song's period.
        EXPECT_EQ(file.tempos.at(0), 4000 * song->wantedPeriod());
        // 4 + 18 + 4 hits, each a hit and its release, after the kit's program.
        EXPECT_EQ(file.messages.size(), 1u + 2u * 26u);
        EXPECT_EQ(file.messages[0].message, 0xC9u);
    }
}

TEST(DrumMidiExport, EmptySongListGivesThePatternOnce)
{
    QTemporaryDir folder;
    auto song = groove(133);
    const MidicsvFile file = exported(*song, 3, folder.filePath(QStringLiteral("pattern.mid")));
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_TRUE(sameOnEveryChannel(played(*song, false, 3, DrumStepsPerPattern), file.messages,
                                   double(file.tempos.at(0)) / file.division / 1000.0));
    // The softer snare keeps its volume as the velocity; all on channel 10.
    int snares = 0;
    for (const FileMessage &m : file.messages) {
        EXPECT_EQ(m.message & 0x0Fu, 9u);
        if ((m.message & 0xFFFFu) == 0x2699u) {
            EXPECT_EQ(m.message >> 16, 70u);
            ++snares;
        }
    }
    EXPECT_EQ(snares, 2);
}
