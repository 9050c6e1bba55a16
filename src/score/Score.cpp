#include "score/Score.h"

#include <algorithm>
#include <cstdlib>

namespace velorin {

int ScorePart::noteCount() const
{
    int count = 0;
    for (const ScoreVoice &voice : voices)
        count +=
            int(std::count_if(voice.notes.begin(), voice.notes.end(), [](const ScoreNote &n) { return !n.isRest(); }));
    return count;
}

int ScoreKey::majorTonic() const
{
    return ((fifths * 7) % 12 + 12) % 12;
}

int ScoreKey::fifthsOfMajor(int tonic, int spelling)
{
    int best = 99;
    for (int f = -7; f <= 7; ++f) {
        if (((f * 7) % 12 + 12) % 12 != ((tonic % 12) + 12) % 12)
            continue;
        const bool fits = spelling > 0 ? f > 0 : spelling < 0 ? f < 0 : false;
        if (best == 99 || fits || (!spelling && (std::abs(f) < std::abs(best) || (std::abs(f) == std::abs(best) && f > 0))))
            best = f;
    }
    return best == 99 ? 0 : best;
}

int ScoreKey::tonic() const
{
    return minor ? (majorTonic() + 9) % 12 : majorTonic();
}

Beats Score::end() const
{
    Beats last;
    for (const ScorePart &part : parts)
        for (const ScoreVoice &voice : part.voices)
            for (const ScoreNote &note : voice.notes)
                last = std::max(last, note.end());
    return last;
}

int Score::noteCount() const
{
    int count = 0;
    for (const ScorePart &part : parts)
        count += part.noteCount();
    return count;
}

double Score::msAt(Beats at) const
{
    double ms = 0;
    Beats from;
    double bpm = tempos.empty() ? 120 : tempos.front().bpm;
    for (const ScoreTempo &tempo : tempos) {
        if (tempo.at >= at)
            break;
        ms += (tempo.at - from).toDouble() * 60000.0 / bpm;
        from = tempo.at;
        bpm = tempo.bpm;
    }
    return ms + (at - from).toDouble() * 60000.0 / bpm;
}

double Score::beatsAtMs(double ms) const
{
    double beats = 0;
    double msFrom = 0;
    double bpm = tempos.empty() ? 120 : tempos.front().bpm;
    for (const ScoreTempo &tempo : tempos) {
        const double tempoMs = msFrom + (tempo.at.toDouble() - beats) * 60000.0 / bpm;
        if (tempoMs >= ms)
            break;
        beats = tempo.at.toDouble();
        msFrom = tempoMs;
        bpm = tempo.bpm;
    }
    return beats + (ms - msFrom) * bpm / 60000.0;
}

const ScoreTime &Score::timeAt(Beats at) const
{
    static const ScoreTime common;
    const ScoreTime *found = times.empty() ? &common : &times.front();
    for (const ScoreTime &time : times)
        if (time.at <= at)
            found = &time;
    return *found;
}

const ScoreKey *Score::keyAt(Beats at) const
{
    if (keys.empty())
        return nullptr;
    const ScoreKey *found = &keys.front();
    for (const ScoreKey &key : keys)
        if (key.at <= at)
            found = &key;
    return found;
}

std::vector<Beats> Score::barStarts() const
{
    if (!measures.empty())
        return measures;
    std::vector<Beats> starts;
    const Beats last = end();
    Beats at;
    if (pickup > Beats())
        starts.push_back(at), at = pickup;
    while ((at < last && at < Beats(ScoreLongestBeats)) || starts.empty()) {
        starts.push_back(at);
        Beats next = at + std::max(timeAt(at).barLength(), Beats(1, 4));
        // A new signature begins a new bar, even inside a bar of the old one.
        for (const ScoreTime &time : times)
            if (time.at > at && time.at < next)
                next = time.at;
        at = next;
    }
    return starts;
}

Score Score::unrolled() const
{
    if (playOrder.empty())
        return *this;
    Score played = *this;
    played.playOrder.clear();
    played.endings.clear();
    played.measures.clear();
    played.tempos.clear();
    played.times.clear();
    played.keys.clear();
    for (ScorePart &part : played.parts) {
        for (ScoreVoice &voice : part.voices)
            voice.notes.clear();
        part.programChanges.clear();
        part.pedals.clear();
    }
    played.pickup = !playOrder.empty() && playOrder.front().from.isZero() ? pickup : Beats();

    // What is in force at a span's start goes with it, then what changes inside.
    auto copyMarks = [](const auto &marks, auto &into, const ScoreSpan &span, Beats offset) {
        std::ptrdiff_t inForce = -1;
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i].at <= span.from)
                inForce = std::ptrdiff_t(i);
        if (inForce >= 0) {
            into.push_back(marks[std::size_t(inForce)]);
            into.back().at = offset;
        }
        for (const auto &mark : marks)
            if (mark.at > span.from && mark.at < span.to) {
                into.push_back(mark);
                into.back().at = mark.at - span.from + offset;
            }
    };
    Beats offset;
    for (const ScoreSpan &span : playOrder) {
        if (span.to <= span.from)
            continue;
        copyMarks(tempos, played.tempos, span, offset);
        copyMarks(times, played.times, span, offset);
        copyMarks(keys, played.keys, span, offset);
        for (const Beats &bar : measures)
            if (bar >= span.from && bar < span.to)
                played.measures.push_back(bar - span.from + offset);
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const ScorePart &part = parts[p];
            ScorePart &into = played.parts[p];
            for (std::size_t v = 0; v < part.voices.size(); ++v)
                for (const ScoreNote &note : part.voices[v].notes) {
                    if (note.onset < span.from || note.onset >= span.to)
                        continue;
                    ScoreNote moved = note;
                    moved.onset = note.onset - span.from + offset;
                    if (note.end() > span.to) {
                        moved.duration = span.to - note.onset;
                        moved.tieToNext = false;
                    }
                    into.voices[v].notes.push_back(moved);
                }
            for (const ScoreProgramChange &change : part.programChanges)
                if (change.at >= span.from && change.at < span.to)
                    into.programChanges.push_back({change.at - span.from + offset, change.program});
            for (const ScorePedal &pedal : part.pedals)
                if (pedal.down >= span.from && pedal.down < span.to)
                    into.pedals.push_back(
                        {pedal.down - span.from + offset, std::min(pedal.up, span.to) - span.from + offset});
        }
        offset += span.to - span.from;
    }
    played.normalise();
    return played;
}

void Score::normalise()
{
    auto byTime = [](auto &list) {
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.at < b.at; });
    };
    byTime(tempos);
    byTime(times);
    byTime(keys);
    if (tempos.empty() || tempos.front().at > Beats())
        tempos.insert(tempos.begin(), ScoreTempo{Beats(), tempos.empty() ? 120.0 : tempos.front().bpm});
    if (times.empty() || times.front().at > Beats())
        times.insert(times.begin(), times.empty()
                                        ? ScoreTime{}
                                        : ScoreTime{Beats(), times.front().numerator, times.front().denominator});
    // Of several marks at one moment the last one read holds.
    auto lastWins = [](auto &list) {
        for (std::size_t i = 0; i + 1 < list.size();)
            if (list[i].at == list[i + 1].at)
                list.erase(list.begin() + std::ptrdiff_t(i));
            else
                ++i;
    };
    lastWins(tempos);
    lastWins(times);
    lastWins(keys);
    for (ScorePart &part : parts) {
        for (ScoreVoice &voice : part.voices)
            std::stable_sort(voice.notes.begin(), voice.notes.end(), [](const ScoreNote &a, const ScoreNote &b) {
                return a.onset != b.onset ? a.onset < b.onset : a.pitch > b.pitch;
            });
        byTime(part.programChanges);
        std::stable_sort(part.pedals.begin(), part.pedals.end(),
                         [](const ScorePedal &a, const ScorePedal &b) { return a.down < b.down; });
    }
}

}  // namespace velorin
