#include "score/TimelineScore.h"

#include "score/Voices.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <map>

namespace velorin {

Score scoreFromTimeline(const MidiTimeline &timeline)
{
    Score score;
    const std::int64_t stepMs = std::max(1, timeline.stepMs);
    score.tempos.push_back({Beats(), 15000.0 / double(stepMs)});
    auto beatsOf = [stepMs](std::int64_t ms) { return Beats(ms, 4 * stepMs).roundedTo(4 * 3); };

    std::array<std::vector<ScoreNote>, 16> notes;
    std::array<int, 16> programs{};
    std::array<int, 16> firstPrograms{};
    std::array<std::vector<ScoreProgramChange>, 16> changes;
    std::map<std::pair<int, int>, std::size_t> sounding;  // channel, key -> note
    for (const MidiTimelineEvent &e : timeline.events) {
        const int channel = int(e.message & 0x0F);
        const int kind = int(e.message & 0xF0);
        const int key = int((e.message >> 8) & 0x7F);
        const int velocity = int((e.message >> 16) & 0x7F);
        std::vector<ScoreNote> &list = notes[std::size_t(channel)];
        if (kind == 0xC0) {
            if (list.empty())
                firstPrograms[std::size_t(channel)] = key;
            else if (key != programs[std::size_t(channel)])
                changes[std::size_t(channel)].push_back({beatsOf(e.ms), key});
            programs[std::size_t(channel)] = key;
        } else if (kind == 0x80 || kind == 0x90) {
            if (auto it = sounding.find({channel, key}); it != sounding.end()) {
                ScoreNote &note = list[it->second];
                note.duration = std::max(beatsOf(e.ms) - note.onset, Beats(1, 4));
                sounding.erase(it);
            }
            if (kind == 0x90 && velocity > 0) {
                sounding[{channel, key}] = list.size();
                ScoreNote note;
                note.onset = beatsOf(e.ms);
                note.duration = Beats(1, 4);
                note.pitch = key;
                note.velocity = velocity;
                list.push_back(note);
            }
        }
    }
    for (const auto &[sound, index] : sounding) {
        ScoreNote &note = notes[std::size_t(sound.first)][index];
        note.duration = std::max(beatsOf(std::max(timeline.endMs, std::int64_t(0))) - note.onset, Beats(1, 4));
    }
    for (std::size_t channel = 0; channel < 16; ++channel) {
        if (notes[channel].empty())
            continue;
        ScorePart part;
        part.channel = int(channel);
        part.drums = channel == 9;
        part.program = firstPrograms[channel];
        part.name = part.drums ? QCoreApplication::translate("Score", "鼓")
                               : QCoreApplication::translate("Score", "声部 %1").arg(score.parts.size() + 1);
        part.programChanges = std::move(changes[channel]);
        part.voices = splitVoices(std::move(notes[channel]));
        score.parts.push_back(std::move(part));
    }
    score.normalise();
    return score;
}

}  // namespace velorin
