// The busiest music every General MIDI program can be asked for, exported:
// eight tracks of loud chords on one instrument, sixteen programs to a FLAC
// file. Whatever the program, the file is written (FLAC's encoder refuses
// samples past full scale), no sample reaches full scale and none wraps
// round to the other side, and the music is still loud.
#include "sound/AudioExport.h"
#include "sound/BuiltinSynth.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace velorin;

namespace {

constexpr int ProgramsACase = 16;
constexpr int StepMs = 100;
constexpr int StepsAProgram = 3;
constexpr int ProgramMs = StepMs * StepsAProgram;

// For each program in turn, eight channels of three-note chords at full
// velocity, a new chord on each channel every 100 ms, each held over the
// next one: about fifty voices at once.
MidiTimeline busyPhrases(int firstProgram)
{
    MidiTimeline timeline;
    timeline.stepMs = StepMs;
    for (int p = 0; p < ProgramsACase; ++p) {
        const int start = p * ProgramMs;
        for (std::uint32_t channel = 0; channel < 8; ++channel)
            timeline.events.push_back({start, 0xC0u | channel | std::uint32_t(firstProgram + p) << 8});
        for (int step = 0; step < StepsAProgram; ++step) {
            const int at = start + step * StepMs;
            for (std::uint32_t channel = 0; channel < 8; ++channel) {
                const std::uint32_t root = 36 + channel * 6 + std::uint32_t(step * 5 % 12);
                for (std::uint32_t key : {root, root + 4, root + 7}) {
                    timeline.events.push_back({at, 0x90u | channel | key << 8 | 127u << 16});
                    timeline.events.push_back({at + 2 * StepMs, 0x80u | channel | key << 8});
                }
            }
        }
    }
    std::stable_sort(timeline.events.begin(), timeline.events.end(),
                     [](const MidiTimelineEvent &a, const MidiTimelineEvent &b) { return a.ms < b.ms; });
    timeline.endMs = ProgramsACase * ProgramMs;
    return timeline;
}

struct Decoded {
    bool ok = false;
    std::vector<short> samples;
};

Decoded decode(const QString &path)
{
    Decoded d;
    SF_INFO info{};
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!file)
        return d;
    d.samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
    d.ok = sf_read_short(file, d.samples.data(), sf_count_t(d.samples.size())) == sf_count_t(d.samples.size()) &&
           info.channels == 2;
    sf_close(file);
    return d;
}

class LoudRender : public ::testing::TestWithParam<int> {};

// Sixteen programs a case, one after the other in one export.
TEST_P(LoudRender, EveryProgramExportsCleanly)
{
    const int first = GetParam() * ProgramsACase;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("busy.flac"));
    const AudioExportResult result = renderAudioFile(busyPhrases(first), path);
    ASSERT_TRUE(result.ok) << result.why.toStdString();
    const Decoded d = decode(path);
    ASSERT_TRUE(d.ok);
    const std::size_t programSamples = std::size_t(ProgramMs) * BuiltinSynth::SampleRate / 1000 * 2;
    for (int p = 0; p < ProgramsACase; ++p) {
        int peak = 0, widestStep = 0;
        for (std::size_t i = p * programSamples; i < (p + 1) * programSamples && i < d.samples.size(); ++i) {
            peak = std::max(peak, std::abs(int(d.samples[i])));
            if (i >= 2)
                widestStep = std::max(widestStep, std::abs(int(d.samples[i]) - int(d.samples[i - 2])));
        }
        EXPECT_LT(peak, 32767) << "program " << first + p << " reached full scale";
        EXPECT_LT(widestStep, 40000) << "program " << first + p << " wrapped round";
        EXPECT_GT(peak, 3000) << "program " << first + p << " was all but silenced";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, LoudRender, ::testing::Range(0, 128 / ProgramsACase), [](const auto &info) {
    return "Programs" + std::to_string(info.param * ProgramsACase) + "To" +
           std::to_string(info.param * ProgramsACase + ProgramsACase - 1);
});

}  // namespace
