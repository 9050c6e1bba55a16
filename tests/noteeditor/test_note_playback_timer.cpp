// Playback on the real step timer, seen through the MIDI trace a user would
// read: a drawn note sounds on its track's channel, and its release comes
// its length later, both in the trace and in the due times.

#include "noteeditor/NotePlayback.h"
#include "noteeditor/NoteSong.h"
#include "sound/StepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace velorin;
using namespace velorin::test;

TEST(PlaybackOnTheStepTimer, NoteOnItsChannelAtItsTimeInTheTrace)
{
    QTemporaryDir dir;
    const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
    auto capture = std::make_unique<CaptureMidi>();
    CaptureMidi *inner = capture.get();
    {
        std::unique_ptr<MidiSystem> midi = wrapWithTrace(std::move(capture), tracePath);
        RealStepTimer timer;
        NoteSong song;
        song.drawNote(3, 67, 0, 1, 0);  // track 4, note 60, two columns
        NotePlayback playback(*midi, timer, song);
        ASSERT_EQ(playback.openDevice(MidiDefaultDevice), MidiOk);
        playback.setTempo(300);  // 50 ms a column
        ASSERT_TRUE(playback.play(0));
        for (int i = 0; i < 300 && playback.isPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(playback.isPlaying());

        const auto timed = inner->timedMessages();
        ASSERT_EQ(timed.size(), 5u);
        EXPECT_EQ(timed[2].message, 0xC3u) << "program 0 on channel 3";
        EXPECT_EQ(timed[3].message, noteOn(3, 60, 127));
        EXPECT_EQ(timed[4].message, noteOff(3, 60));
        // Columns 0 and 1 sound; the release is due when column 2 would.
        EXPECT_EQ(timed[4].due - timed[3].due, std::chrono::milliseconds(100));
    }  // the trace is written out as the system goes

    QFile trace(tracePath);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    long long on = -1, off = -1;
    for (const QByteArray &line : trace.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3)
            continue;
        if (parts[2] == "0x007f3c93")
            on = parts[0].toLongLong();
        if (parts[2] == "0x00003c83")
            off = parts[0].toLongLong();
        if (parts[2].startsWith("0x")) {
            EXPECT_EQ(parts[1], "-1") << "sent to the default device";
        }
    }
    ASSERT_GE(on, 0);
    ASSERT_GE(off, 0);
    // Stamped when sent; generous bounds for a loaded machine.
    EXPECT_GE(off - on, 60000);
    EXPECT_LE(off - on, 400000);
}

TEST(PlaybackOnTheStepTimer, TempoChangeRetimesTheRunningTimerOnItsGrid)
{
    CaptureMidi midi;
    RealStepTimer timer;
    NoteSong song;
    for (int column = 0; column < 12; ++column)
        song.drawNote(0, 60 + column % 2, column, column, 0);  // a new note every column
    NotePlayback playback(midi, timer, song);
    ASSERT_EQ(playback.openDevice(MidiDefaultDevice), MidiOk);
    playback.setTempo(300);
    const auto fast = std::chrono::milliseconds(NoteSong::columnMs(300));
    const auto slow = std::chrono::milliseconds(NoteSong::columnMs(200));
    ASSERT_NE(fast, slow);
    ASSERT_TRUE(playback.play(0));
    std::this_thread::sleep_for(fast * 2);
    playback.setTempo(200);
    for (int i = 0; i < 300 && playback.isPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(timer.threadsStarted(), 1);

    std::vector<MidiClock::time_point> starts;
    for (const auto &t : midi.timedMessages())
        if ((t.message & 0xF0) == 0x90 && t.dueGiven)
            starts.push_back(t.due);
    ASSERT_EQ(starts.size(), 12u);
    int fastGaps = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const auto gap = starts[i] - starts[i - 1];
        if (gap == fast) {
            EXPECT_EQ(fastGaps, int(i) - 1) << "no fast column after the change";
            ++fastGaps;
        } else {
            EXPECT_EQ(gap, slow) << i;
        }
    }
    EXPECT_GE(fastGaps, 1);
    EXPECT_LT(fastGaps, 11);
}
