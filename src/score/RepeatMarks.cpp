#include "score/RepeatMarks.h"

#include "score/JianpuRepeats.h"

#include <algorithm>

namespace velorin {

std::optional<RepeatMarks> repeatMarksOf(const Score &score)
{
    const std::vector<ScoreSpan> &order = score.playOrder;
    if (order.empty())
        return score.endings.empty() ? std::optional<RepeatMarks>(RepeatMarks{}) : std::nullopt;
    if (!order.front().from.isZero())
        return std::nullopt;
    auto endingAt = [&](Beats at) {
        for (const ScoreEnding &e : score.endings)
            if (e.from == at)
                return e.number;
        return 0;
    };
    RepeatMarks marks;
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (order[i].from < order[i - 1].to) {
            marks.ends.push_back(order[i - 1].to);
            marks.starts.push_back(order[i].from);
        } else if (endingAt(order[i].from) < 2) {
            return std::nullopt;  // a jump forward is only the way to a later ending
        }
    }
    // Walked the way a reader walks the marks, they must give the same order.
    const Beats end = std::max(score.end(), order.back().to);
    std::vector<Beats> places = marks.starts;
    places.insert(places.end(), marks.ends.begin(), marks.ends.end());
    for (const ScoreEnding &e : score.endings) {
        if (e.from.isZero())
            return std::nullopt;  // no bar line stands before the music to open it
        places.push_back(e.from);
        places.push_back(e.to);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    jianpu::RepeatWalk walk;
    for (const Beats &at : places) {
        if (at > end)
            break;  // a :| or an ending's close at the end of the music still counts
        const bool isEnd = std::find(marks.ends.begin(), marks.ends.end(), at) != marks.ends.end();
        const bool isStart = std::find(marks.starts.begin(), marks.starts.end(), at) != marks.starts.end();
        const int ending = endingAt(at);
        const bool closes = closesLastEnding(score, at);
        if (walk.check(isEnd, isStart, ending) != jianpu::RepeatWalk::Problem::None ||
            walk.firstEndingLeftOpen(isStart, closes))
            return std::nullopt;
        walk.barLine(at, isEnd, isStart, closes, ending);
    }
    if (walk.openEnding() == 1)
        return std::nullopt;
    walk.finish(end);
    if (walk.playOrder() != order || walk.endings() != score.endings)
        return std::nullopt;
    const std::vector<Beats> bars = score.barStarts();
    auto atBar = [&](Beats at) { return at == end || std::find(bars.begin(), bars.end(), at) != bars.end(); };
    if (!std::all_of(places.begin(), places.end(), atBar))
        return std::nullopt;
    return marks;
}

bool closesLastEnding(const Score &score, Beats at)
{
    for (const ScoreEnding &e : score.endings)
        if (e.to == at && std::none_of(score.endings.begin(), score.endings.end(), [&](const ScoreEnding &next) {
                return next.from == at && next.number == e.number + 1;
            }))
            return true;
    return false;
}

}  // namespace velorin
