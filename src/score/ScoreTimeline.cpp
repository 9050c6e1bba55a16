#include "score/ScoreTimeline.h"

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

std::uint32_t message(int status, int data1, int data2 = 0)
{
    return std::uint32_t(status & 0xFF) | (std::uint32_t(data1 & 0x7F) << 8) | (std::uint32_t(data2 & 0x7F) << 16);
}

struct Timed {
    std::int64_t ms;
    int order;  // program changes, then note-offs, then note-ons at one instant
    std::uint32_t message;
};

}  // namespace

MidiTimeline scoreTimeline(const Score &written)
{
    const Score score = written.unrolled();
    MidiTimeline timeline;
    const double bpm = score.tempos.empty() ? 120.0 : score.tempos.front().bpm;
    timeline.stepMs = std::clamp(int(std::lround(15000.0 / std::max(bpm, 1.0))), 1, 8191);
    auto msOf = [&score](Beats at) { return std::int64_t(std::llround(score.msAt(at))); };

    std::vector<Timed> events;
    for (const ScorePart &part : score.parts) {
        const int channel = std::clamp(part.channel, 0, 15);
        if (!part.drums)
            events.push_back({0, 0, message(0xC0 | channel, part.program)});
        for (const ScoreProgramChange &change : part.programChanges)
            events.push_back({msOf(change.at), 0, message(0xC0 | channel, change.program)});
        for (const ScoreVoice &voice : part.voices) {
            const std::vector<ScoreNote> &notes = voice.notes;
            for (std::size_t i = 0; i < notes.size(); ++i) {
                const ScoreNote &note = notes[i];
                if (note.isRest() || note.tiedFromPrevious)
                    continue;
                // A tie holds the note on through every note it is tied to.
                Beats end = note.end();
                for (std::size_t j = i; notes[j].tieToNext;) {
                    auto next = std::find_if(notes.begin() + std::ptrdiff_t(j) + 1, notes.end(), [&](const ScoreNote &n) {
                        return n.pitch == notes[j].pitch && n.onset >= notes[j].end();
                    });
                    if (next == notes.end() || next->onset != notes[j].end())
                        break;
                    j = std::size_t(next - notes.begin());
                    end = notes[j].end();
                }
                const int velocity = std::clamp(note.velocity, 1, 127);
                events.push_back({msOf(note.onset), 2, message(0x90 | channel, note.pitch, velocity)});
                events.push_back({msOf(end), 1, message(0x80 | channel, note.pitch)});
            }
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Timed &a, const Timed &b) { return a.ms != b.ms ? a.ms < b.ms : a.order < b.order; });
    timeline.events.reserve(events.size());
    for (const Timed &e : events)
        timeline.events.push_back({e.ms, e.message});
    timeline.endMs = std::max(msOf(score.end()), events.empty() ? std::int64_t(0) : events.back().ms);
    return timeline;
}

}  // namespace velorin
