#pragma once
// The repeat signs a score's play order is written with: |: and :| at bar
// lines, with the score's endings as first and second time brackets. Both
// the jianpu text and the MusicXML writer sign repeats this way, and fall
// back to writing a score out as played when its order is more than that.

#include "score/Score.h"

#include <optional>
#include <vector>

namespace velorin {

struct RepeatMarks {
    std::vector<Beats> starts;  // |: (a repeat from the start has one at 0)
    std::vector<Beats> ends;    // :|
};

// The marks that, walked as a player walks them, give back the score's
// playOrder and endings; none when the order is more than they can say
// (a jump other than to a later ending, a span played three times, a mark
// inside a bar). A score without a play order or endings has no marks.
std::optional<RepeatMarks> repeatMarksOf(const Score &score);

// A last ending (none follows it) ends here.
bool closesLastEnding(const Score &score, Beats at);

}  // namespace velorin
