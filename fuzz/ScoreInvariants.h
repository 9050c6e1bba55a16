#pragma once
// What every score a reader accepts must be: notes with a pitch or a rest,
// a positive length, in time order within their voice; a tempo and a time
// signature at the start.
#include "score/Score.h"

#include <cstdlib>

namespace velorin {

inline void checkScore(const Score &score)
{
    if (score.tempos.empty() || !score.tempos.front().at.isZero() || score.times.empty() ||
        !score.times.front().at.isZero())
        std::abort();
    for (const ScorePart &part : score.parts) {
        if (part.channel < 0 || part.channel > 15 || part.program < 0 || part.program > 127)
            std::abort();
        for (const ScoreVoice &voice : part.voices)
            for (std::size_t i = 0; i < voice.notes.size(); ++i) {
                const ScoreNote &note = voice.notes[i];
                if (note.pitch < -1 || note.pitch > 127 || note.duration <= Beats() || note.onset < Beats() ||
                    (i > 0 && note.onset < voice.notes[i - 1].onset))
                    std::abort();
            }
    }
    (void)score.barStarts();
    (void)score.unrolled();
}

}  // namespace velorin
