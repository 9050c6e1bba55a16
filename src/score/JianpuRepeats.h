#pragma once
// How the jianpu text's repeat marks are played. Walking its bar lines in
// order gives the play order and the endings' brackets; the reader walks
// the marks it reads, the writer the marks it means to write, to check
// they say the score's order before writing them.
//
//   |: A |1. B :|2. C ||     plays A B A C: ending 1, then back to |: (or
//                            the start), A again and on to ending 2.
// A non-last ending ends at the :|N. that opens the next; the last runs to
// the next ||, |: or the end of the music.

#include "score/Score.h"

#include <vector>

namespace velorin::jianpu {

class RepeatWalk {
public:
    enum class Problem {
        None,
        EndingNeedsRepeat,  // |2. : ending 2 and later open with :|
        EndingOutOfOrder,   // :|3. after ending 1, or |1. while an ending is open
        RepeatNeedsEnding,  // a plain :| inside endings: the next ending is missing
    };

    // The bar line at `at`: its :| and |: , whether it is a || (or |]), and
    // the ending it opens (0 none). A mark with a problem changes nothing;
    // the caller decides what is left of it.
    Problem check(bool repeatEnd, bool repeatStart, int ending) const
    {
        if (ending >= 2 && !repeatEnd)
            return Problem::EndingNeedsRepeat;
        if (ending >= 1 && (repeatStart || ending != m_open + 1 || (ending == 1 && repeatEnd)))
            return Problem::EndingOutOfOrder;
        if (repeatEnd && m_open > 0 && ending == 0)
            return Problem::RepeatNeedsEnding;
        return Problem::None;
    }

    // Ending 1 is open and this bar line would close the endings: ending 1
    // never came back to the repeat. The caller reports it and drops it.
    bool firstEndingLeftOpen(bool repeatStart, bool doubleBar) const
    {
        return m_open == 1 && (repeatStart || doubleBar);
    }
    int openEnding() const { return m_open; }  // 0 outside endings
    void dropOpenEnding()
    {
        if (m_open > 0 && !m_endings.empty())
            m_endings.pop_back();
        m_open = 0;
    }

    // A bar line that passed check().
    void barLine(Beats at, bool repeatEnd, bool repeatStart, bool doubleBar, int ending)
    {
        if (repeatEnd) {
            m_spans.push_back({m_playedUpTo, at});
            if (m_open > 0) {
                // Back to the repeat's start, through the common bars only.
                m_spans.push_back({m_repeatFrom, m_commonEnd});
                m_endings.back().to = at;
                m_playedUpTo = at;
            } else {
                m_spans.push_back({m_repeatFrom, at});
                m_playedUpTo = m_repeatFrom = at;
            }
        } else if (m_open >= 2 && (doubleBar || repeatStart)) {
            closeLast(at);
        }
        if (ending == 1)
            m_commonEnd = at;
        if (ending >= 1) {
            m_endings.push_back({at, at, ending});
            m_open = ending;
        }
        if (repeatStart)
            m_repeatFrom = at;
    }

    // The end of the music: the last ending closes here.
    void finish(Beats end)
    {
        if (m_open >= 2)
            closeLast(end);
        if (m_spans.empty())
            return;
        if (end > m_playedUpTo)
            m_spans.push_back({m_playedUpTo, end});
        for (const ScoreSpan &span : m_spans) {
            if (span.to <= span.from)
                continue;
            if (!m_order.empty() && m_order.back().to == span.from)
                m_order.back().to = span.to;
            else
                m_order.push_back(span);
        }
    }

    const std::vector<ScoreSpan> &playOrder() const { return m_order; }  // after finish()
    std::vector<ScoreEnding> endings() const
    {
        std::vector<ScoreEnding> kept;
        for (const ScoreEnding &e : m_endings)
            if (e.to > e.from)
                kept.push_back(e);
        return kept;
    }

private:
    void closeLast(Beats at)
    {
        m_endings.back().to = at;
        m_open = 0;
        m_repeatFrom = at;  // a later :| repeats from after the endings
    }

    std::vector<ScoreSpan> m_spans;
    std::vector<ScoreSpan> m_order;
    std::vector<ScoreEnding> m_endings;
    Beats m_repeatFrom;
    Beats m_playedUpTo;
    Beats m_commonEnd;
    int m_open = 0;  // the number of the ending being read, 0 outside endings
};

}  // namespace velorin::jianpu
