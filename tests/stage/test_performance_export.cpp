// A saved stage performance as a Standard MIDI File: its tokens as the
// recorder plays them (one every 100 ms, on channel 0 with the instrument),
// read back by midicsv.
#include "core/ManualTickSource.h"
#include "sound/MidiOut.h"
#include "stage/NotePlayer.h"
#include "stage/PerformanceExport.h"
#include "stage/Recorder.h"

#include "CaptureMidi.h"
#include "MidiFileTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;

TEST(PerformanceMidiExport, FileHoldsWhatThePlayButtonPlays)
{
    // Keys, rests ("xx"), the same key twice, a line break and stray text.
    const QString text = QStringLiteral("0012xx1212\r\n05zz64");
    const int program = 41;

    CaptureMidi capture;
    ManualTickSource ticks;
    MidiOut out(&capture);
    ASSERT_TRUE(out.OpenDevice(0));
    out.ProgramChange(0, 0, program);
    NotePlayer player(out);
    player.setBaseNote(48);
    Recorder recorder(player, ticks);
    recorder.loadText(text);
    recorder.play();
    std::vector<FileMessage> sent;
    for (const std::uint32_t m : capture.messages())
        sent.push_back({0, m});
    for (int tick = 1; recorder.playTimerRunning(); ++tick) {
        player.onRepeatTick(false);
        ticks.advance(Recorder::PlayTickMs);
        const std::vector<std::uint32_t> all = capture.messages();
        for (std::size_t i = sent.size(); i < all.size(); ++i)
            sent.push_back({double((tick - 1) * Recorder::PlayTickMs), all[i]});
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.mid"));
    QString why;
    ASSERT_TRUE(writeMidiFile(performanceTimeline(text, program, 48), path, &why)) << why.toStdString();
    const MidicsvFile file = readWithMidicsv(path);
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_TRUE(sameOnEveryChannel(sent, file.messages, double(file.tempos.at(0)) / file.division / 1000.0));
    // Program first; key 12 sounds at 100 ms and again at 300 ms; key 64 at 700 ms.
    EXPECT_EQ(file.messages.at(1).message, 0xC0u + (std::uint32_t(program) << 8));
    std::vector<double> ons;
    for (const FileMessage &m : file.messages)
        if ((m.message & 0xF0u) == 0x90u)
            ons.push_back(m.ms);
    EXPECT_EQ(ons, (std::vector<double>{0, 100, 300, 400, 600, 800}));
}
