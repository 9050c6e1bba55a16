#pragma once
// Small songs and a recording output for the practice tests.

#include "practice/PracticeRun.h"
#include "score/Score.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace velorin::test {

// A part of notes, each {onset beats, length beats, pitch}; notes of one
// onset form a chord.
struct N {
    int onset;
    int length;
    int pitch;
};

inline ScorePart partOf(const char *name, int program, std::vector<N> notes, bool drums = false)
{
    ScorePart part;
    part.name = QString::fromUtf8(name);
    part.program = program;
    part.drums = drums;
    part.channel = drums ? 9 : 0;
    ScoreVoice voice;
    for (const N &n : notes)
        voice.notes.push_back({Beats(n.onset), Beats(n.length), n.pitch});
    part.voices.push_back(voice);
    return part;
}

// Two bars of 4/4 at 120 bpm (a beat is 500 ms): the melody C D E F G A B C
// in quarters, and a bass of whole notes under it.
inline Score scale()
{
    Score score;
    score.title = QStringLiteral("音阶");
    score.tempos = {{Beats(), 120}};
    score.parts.push_back(partOf("旋律", 0, {{0, 1, 60}, {1, 1, 62}, {2, 1, 64}, {3, 1, 65},
                                              {4, 1, 67}, {5, 1, 69}, {6, 1, 71}, {7, 1, 72}}));
    score.parts.push_back(partOf("低音", 32, {{0, 4, 48}, {4, 4, 43}}));
    score.normalise();
    return score;
}

struct Sent {
    std::uint32_t message;
    double due;
    bool operator==(const Sent &) const = default;
};

class RecordingOutput : public PracticeOutput {
public:
    std::vector<Sent> sent;
    std::vector<NoteResult> results;
    std::vector<int> steps;
    std::vector<RunSummary> passes;
    int endings = 0;

    void send(std::uint32_t message, double dueMs) override { sent.push_back({message, dueMs}); }
    void judged(const NoteResult &r) override { results.push_back(r); }
    void stepChanged(int step) override { steps.push_back(step); }
    void passEnded(const RunSummary &s) override { passes.push_back(s); }
    void ended() override { ++endings; }

    // The note-ons sent, with their due times.
    std::vector<Sent> noteOns() const
    {
        std::vector<Sent> out;
        for (const Sent &s : sent)
            if ((s.message & 0xF0u) == 0x90u && (s.message >> 16 & 0x7Fu) > 0)
                out.push_back(s);
        return out;
    }
};

}  // namespace velorin::test
