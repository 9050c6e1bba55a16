#include "score/MusicXmlWriter.h"

#include "core/PlainFile.h"
#include "score/RepeatMarks.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace velorin {

namespace {

// Finer than any file needs; what does not fit it is rounded to it.
constexpr std::int64_t kMostDivisions = 960;

struct Written {
    const char *type;
    int dots;
};

// The note value that writes `value` beats (a whole is 4), with dots.
bool writtenAs(Beats value, Written *out)
{
    static const std::array<std::pair<Beats, const char *>, 9> types = {{{Beats(8), "breve"},
                                                                          {Beats(4), "whole"},
                                                                          {Beats(2), "half"},
                                                                          {Beats(1), "quarter"},
                                                                          {Beats(1, 2), "eighth"},
                                                                          {Beats(1, 4), "16th"},
                                                                          {Beats(1, 8), "32nd"},
                                                                          {Beats(1, 16), "64th"},
                                                                          {Beats(1, 32), "128th"}}};
    for (const auto &[base, name] : types)
        for (int dots = 0; dots <= 2; ++dots) {
            const Beats length = dots == 0 ? base : dots == 1 ? base * Beats(3, 2) : base * Beats(7, 4);
            if (length == value) {
                *out = {name, dots};
                return true;
            }
        }
    return false;
}

// The longest length at most `left` that one note writes (ratio applied).
Beats longestWritten(Beats left, Beats ratio, Beats grain)
{
    Beats best;
    for (Beats base(8); base >= Beats(1, 32); base = base / Beats(2))
        for (const Beats dotted : {base * Beats(7, 4), base * Beats(3, 2), base}) {
            const Beats sounding = dotted / ratio;
            if (sounding <= left && sounding > best && (sounding / grain).den() == 1)
                best = sounding;
        }
    return best.isZero() ? left : best;
}

struct Pitch {
    char step;
    int alter;
    int octave;
};

Pitch pitchOf(int midi, bool flats)
{
    static const std::array<std::pair<char, int>, 12> sharp = {
        {{'C', 0}, {'C', 1}, {'D', 0}, {'D', 1}, {'E', 0}, {'F', 0}, {'F', 1}, {'G', 0}, {'G', 1}, {'A', 0}, {'A', 1}, {'B', 0}}};
    static const std::array<std::pair<char, int>, 12> flat = {
        {{'C', 0}, {'D', -1}, {'D', 0}, {'E', -1}, {'E', 0}, {'F', 0}, {'G', -1}, {'G', 0}, {'A', -1}, {'A', 0}, {'B', -1}, {'B', 0}}};
    const auto &[step, alter] = (flats ? flat : sharp)[std::size_t(midi % 12)];
    return {step, alter, midi / 12 - 1};
}

QString number(std::int64_t n)
{
    return QString::number(n);
}

// One written piece of a note or rest inside a bar.
struct Piece {
    Beats at;
    Beats length;
    std::vector<int> pitches;  // empty: a rest
    bool tieFromPrevious = false;
    bool tieToNext = false;
    int actual = 1, normal = 1;
    bool tupletStart = false, tupletStop = false;
    const std::vector<ScoreLyric> *lyrics = nullptr;
};

// Where each written bar begins, then where the last ends: the score's
// bars, and whole bars on to the end of its music.
std::vector<Beats> writtenBars(const Score &score)
{
    std::vector<Beats> bars = score.barStarts();
    const Beats end = score.end();
    if (bars.empty())
        bars.push_back(Beats());
    Beats last = bars.back() + score.timeAt(bars.back()).barLength();
    while (last < end)  // a score whose written bars end before its music
        bars.push_back(last), last += score.timeAt(last).barLength();
    bars.push_back(last);
    return bars;
}

class Writer {
public:
    // With marks, the score is written as it stands with its repeats signed.
    Writer(const Score &score, const RepeatMarks *marks) : m_score(score), m_marks(marks) { }
    QByteArray write();

private:
    void partList();
    void barline(bool left, Beats at);
    void part(std::size_t index);
    void voiceInBar(const ScorePart &part, std::size_t partIndex, int voice, Beats from, Beats to, bool wholeRest);
    void piece(const ScorePart &part, std::size_t partIndex, int voice, const Piece &piece);
    std::int64_t units(Beats b) const { return (b * Beats(m_divisions)).roundedTo(1).num(); }

    const Score &m_score;
    const RepeatMarks *m_marks;
    QByteArray m_out;
    QXmlStreamWriter m_xml{&m_out};
    std::int64_t m_divisions = 1;
    Beats m_grain = Beats(1);
    std::vector<Beats> m_bars;  // starts, then the end
};

QByteArray Writer::write()
{
    // Divisions: what every onset and length needs, within reason.
    std::int64_t divisions = 1;
    auto need = [&divisions](Beats b) {
        const std::int64_t l = std::lcm(divisions, b.den());
        if (l <= kMostDivisions)
            divisions = l;
    };
    for (const ScorePart &part : m_score.parts)
        for (const ScoreVoice &voice : part.voices)
            for (const ScoreNote &n : voice.notes) {
                need(n.onset);
                need(n.duration);
            }
    for (const Beats &b : m_score.barStarts())
        need(b);
    m_divisions = divisions;
    m_grain = Beats(1, divisions);

    m_bars = writtenBars(m_score);

    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
    m_xml.writeStartDocument();
    m_xml.writeDTD(QStringLiteral("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                                  "\"http://www.musicxml.org/dtds/partwise.dtd\">"));
    m_xml.writeStartElement(QStringLiteral("score-partwise"));
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    if (!m_score.title.isEmpty()) {
        m_xml.writeStartElement(QStringLiteral("work"));
        m_xml.writeTextElement(QStringLiteral("work-title"), m_score.title);
        m_xml.writeEndElement();
    }
    m_xml.writeStartElement(QStringLiteral("identification"));
    m_xml.writeStartElement(QStringLiteral("encoding"));
    m_xml.writeTextElement(QStringLiteral("software"), QStringLiteral("Velorin"));
    m_xml.writeEndElement();
    m_xml.writeEndElement();
    partList();
    for (std::size_t p = 0; p < m_score.parts.size(); ++p)
        part(p);
    m_xml.writeEndElement();
    m_xml.writeEndDocument();
    return m_out;
}

std::set<int> kitOf(const ScorePart &part)
{
    std::set<int> kit;
    for (const ScoreVoice &voice : part.voices)
        for (const ScoreNote &n : voice.notes)
            if (!n.isRest())
                kit.insert(n.pitch);
    return kit;
}

QString partId(std::size_t p)
{
    return QStringLiteral("P%1").arg(p + 1);
}

void Writer::partList()
{
    m_xml.writeStartElement(QStringLiteral("part-list"));
    for (std::size_t p = 0; p < m_score.parts.size(); ++p) {
        const ScorePart &part = m_score.parts[p];
        m_xml.writeStartElement(QStringLiteral("score-part"));
        m_xml.writeAttribute(QStringLiteral("id"), partId(p));
        m_xml.writeTextElement(QStringLiteral("part-name"), part.name.isEmpty() ? partId(p) : part.name);
        // A drum part names each sound of its kit; a pitched part one instrument.
        std::vector<int> instruments;
        if (part.drums)
            for (int pitch : kitOf(part))
                instruments.push_back(pitch);
        else
            instruments.push_back(-1);
        for (int pitch : instruments) {
            const QString id = pitch < 0 ? partId(p) + QStringLiteral("-I1") : partId(p) + QStringLiteral("-I%1").arg(pitch + 1);
            m_xml.writeStartElement(QStringLiteral("score-instrument"));
            m_xml.writeAttribute(QStringLiteral("id"), id);
            m_xml.writeTextElement(QStringLiteral("instrument-name"), pitch < 0 ? part.name : QStringLiteral("Drum %1").arg(pitch));
            m_xml.writeEndElement();
        }
        for (int pitch : instruments) {
            const QString id = pitch < 0 ? partId(p) + QStringLiteral("-I1") : partId(p) + QStringLiteral("-I%1").arg(pitch + 1);
            m_xml.writeStartElement(QStringLiteral("midi-instrument"));
            m_xml.writeAttribute(QStringLiteral("id"), id);
            m_xml.writeTextElement(QStringLiteral("midi-channel"), number((part.drums ? 9 : std::clamp(part.channel, 0, 15)) + 1));
            m_xml.writeTextElement(QStringLiteral("midi-program"), number(std::clamp(part.program, 0, 127) + 1));
            if (pitch >= 0)
                m_xml.writeTextElement(QStringLiteral("midi-unpitched"), number(pitch + 1));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void Writer::part(std::size_t p)
{
    const ScorePart &part = m_score.parts[p];
    int lowest = 127, highest = 0;
    long sum = 0, count = 0;
    for (const ScoreVoice &voice : part.voices)
        for (const ScoreNote &n : voice.notes)
            if (!n.isRest())
                lowest = std::min(lowest, n.pitch), highest = std::max(highest, n.pitch), sum += n.pitch, ++count;
    const bool bass = count > 0 && sum / count < 55;
    m_xml.writeStartElement(QStringLiteral("part"));
    m_xml.writeAttribute(QStringLiteral("id"), partId(p));
    const ScoreTime *shownTime = nullptr;
    const ScoreKey *shownKey = nullptr;
    std::size_t tempo = 0;
    for (std::size_t b = 0; b + 1 < m_bars.size(); ++b) {
        const Beats from = m_bars[b], to = m_bars[b + 1];
        m_xml.writeStartElement(QStringLiteral("measure"));
        const bool pickupBar = b == 0 && m_score.pickup > Beats() && to - from < m_score.timeAt(from).barLength();
        m_xml.writeAttribute(QStringLiteral("number"), number(pickupBar ? 0 : std::int64_t(b) + (m_score.pickup > Beats() ? 0 : 1)));
        if (pickupBar)
            m_xml.writeAttribute(QStringLiteral("implicit"), QStringLiteral("yes"));
        const ScoreTime &time = m_score.timeAt(from);
        const ScoreKey *key = m_score.keyAt(from);
        const bool newTime = !shownTime || !(shownTime->numerator == time.numerator && shownTime->denominator == time.denominator);
        const bool newKey = key && (!shownKey || shownKey->fifths != key->fifths || shownKey->minor != key->minor);
        if (b == 0 || newTime || newKey) {
            m_xml.writeStartElement(QStringLiteral("attributes"));
            if (b == 0)
                m_xml.writeTextElement(QStringLiteral("divisions"), number(m_divisions));
            if (newKey || (b == 0 && !key)) {
                m_xml.writeStartElement(QStringLiteral("key"));
                m_xml.writeTextElement(QStringLiteral("fifths"), number(key ? std::clamp(key->fifths, -7, 7) : 0));
                m_xml.writeTextElement(QStringLiteral("mode"), key && key->minor ? QStringLiteral("minor") : QStringLiteral("major"));
                m_xml.writeEndElement();
            }
            if (newTime) {
                m_xml.writeStartElement(QStringLiteral("time"));
                m_xml.writeTextElement(QStringLiteral("beats"), number(time.numerator));
                m_xml.writeTextElement(QStringLiteral("beat-type"), number(time.denominator));
                m_xml.writeEndElement();
            }
            if (b == 0) {
                m_xml.writeStartElement(QStringLiteral("clef"));
                m_xml.writeTextElement(QStringLiteral("sign"), part.drums ? QStringLiteral("percussion") : bass ? QStringLiteral("F") : QStringLiteral("G"));
                if (!part.drums)
                    m_xml.writeTextElement(QStringLiteral("line"), bass ? QStringLiteral("4") : QStringLiteral("2"));
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
            shownTime = &time;
            if (key)
                shownKey = key;
        }
        barline(true, from);
        // Tempo marks in the first part, where they fall in the bar.
        Beats written = from;
        while (p == 0 && tempo < m_score.tempos.size() && m_score.tempos[tempo].at < to) {
            const ScoreTempo &t = m_score.tempos[tempo++];
            const Beats at = std::max(t.at, from);
            if (at > written) {
                m_xml.writeStartElement(QStringLiteral("forward"));
                m_xml.writeTextElement(QStringLiteral("duration"), number(units(at - written)));
                m_xml.writeEndElement();
                written = at;
            }
            m_xml.writeStartElement(QStringLiteral("direction"));
            m_xml.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
            m_xml.writeStartElement(QStringLiteral("direction-type"));
            m_xml.writeStartElement(QStringLiteral("metronome"));
            m_xml.writeTextElement(QStringLiteral("beat-unit"), QStringLiteral("quarter"));
            m_xml.writeTextElement(QStringLiteral("per-minute"), QString::number(t.bpm, 'g', 6));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
            m_xml.writeStartElement(QStringLiteral("sound"));
            m_xml.writeAttribute(QStringLiteral("tempo"), QString::number(t.bpm, 'g', 6));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        if (written > from) {
            m_xml.writeStartElement(QStringLiteral("backup"));
            m_xml.writeTextElement(QStringLiteral("duration"), number(units(written - from)));
            m_xml.writeEndElement();
        }
        const int voices = std::max<int>(1, int(part.voices.size()));
        for (int v = 0; v < voices; ++v) {
            if (v > 0) {
                m_xml.writeStartElement(QStringLiteral("backup"));
                m_xml.writeTextElement(QStringLiteral("duration"), number(units(to - from)));
                m_xml.writeEndElement();
            }
            voiceInBar(part, p, v, from, to, v == 0);
        }
        barline(false, to);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

// The repeat signs and ending brackets at the left or right of a bar, in
// the order MusicXML wants them: bar-style, ending, repeat.
void Writer::barline(bool left, Beats at)
{
    if (!m_marks)
        return;
    auto has = [at](const std::vector<Beats> &places) { return std::find(places.begin(), places.end(), at) != places.end(); };
    const bool repeat = left ? has(m_marks->starts) : has(m_marks->ends);
    const ScoreEnding *ending = nullptr;
    for (const ScoreEnding &e : m_score.endings)
        if ((left ? e.from : e.to) == at)
            ending = &e;
    if (!repeat && !ending)
        return;
    m_xml.writeStartElement(QStringLiteral("barline"));
    m_xml.writeAttribute(QStringLiteral("location"), left ? QStringLiteral("left") : QStringLiteral("right"));
    if (!left && repeat)
        m_xml.writeTextElement(QStringLiteral("bar-style"), QStringLiteral("light-heavy"));
    if (ending) {
        m_xml.writeStartElement(QStringLiteral("ending"));
        m_xml.writeAttribute(QStringLiteral("number"), number(ending->number));
        // An ending that goes back is closed; the last one is left open.
        const bool open = !left && !repeat && closesLastEnding(m_score, at);
        m_xml.writeAttribute(QStringLiteral("type"), left ? QStringLiteral("start") : open ? QStringLiteral("discontinue") : QStringLiteral("stop"));
        m_xml.writeEndElement();
    }
    if (repeat) {
        m_xml.writeStartElement(QStringLiteral("repeat"));
        m_xml.writeAttribute(QStringLiteral("direction"), left ? QStringLiteral("forward") : QStringLiteral("backward"));
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void Writer::voiceInBar(const ScorePart &part, std::size_t partIndex, int v, Beats from, Beats to, bool wholeRest)
{
    std::vector<Piece> pieces;
    Beats at = from;
    auto rest = [&](Beats until) {
        while (at < until) {
            Piece r;
            r.at = at;
            r.length = longestWritten(until - at, Beats(1), m_grain);
            at += r.length;
            pieces.push_back(r);
        }
    };
    if (v < int(part.voices.size())) {
        const std::vector<ScoreNote> &notes = part.voices[std::size_t(v)].notes;
        Beats tupletGroupLeft;
        for (std::size_t i = 0; i < notes.size();) {
            const ScoreNote &first = notes[i];
            std::size_t j = i;
            while (j < notes.size() && notes[j].onset == first.onset)
                ++j;
            const Beats start = first.onset.roundedTo(m_divisions), stop = first.end().roundedTo(m_divisions);
            // A note from an earlier bar goes on here; one that overlaps its
            // voice's previous note inside the bar has no place.
            if (stop <= from || start >= to || (start >= from && start < at)) {
                i = j;
                continue;
            }
            rest(start);
            std::vector<int> pitches;
            bool tieToNext = false, tiedFromPrevious = false;
            for (std::size_t k = i; k < j; ++k)
                if (!notes[k].isRest()) {
                    pitches.push_back(notes[k].pitch);
                    tieToNext = tieToNext || notes[k].tieToNext;
                    tiedFromPrevious = tiedFromPrevious || notes[k].tiedFromPrevious;
                }
            std::sort(pitches.begin(), pitches.end());
            pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
            Beats ratio(first.tupletNormal, first.tupletActual);
            int actual = first.tupletActual, normal = first.tupletNormal;
            Written w;
            if (ratio != Beats(1) && !writtenAs((stop - start) / ratio, &w))
                ratio = Beats(1), actual = normal = 1;  // a tuplet note of no written value: as plain notes
            // A length no plain notes add up to (a quintuplet read from a
            // MIDI file) is written as the tuplet it is.
            if (ratio == Beats(1) && stop <= to && start >= from &&
                !writtenAs(longestWritten(stop - start, Beats(1), m_grain), &w))
                for (const auto &[a, n] : {std::pair{3, 2}, std::pair{5, 4}, std::pair{6, 4}, std::pair{7, 4},
                                           std::pair{7, 8}, std::pair{9, 8}, std::pair{5, 2}, std::pair{5, 8}})
                    if (writtenAs((stop - start) * Beats(a, n), &w)) {
                        ratio = Beats(n, a), actual = a, normal = n;
                        break;
                    }
            const Beats end = std::min(stop, to);
            bool firstPiece = start >= from;
            at = std::max(start, from);
            while (at < end) {
                Piece n;
                n.at = at;
                n.pitches = pitches;
                n.length = ratio != Beats(1) ? end - at : longestWritten(end - at, Beats(1), m_grain);
                n.actual = actual;
                n.normal = normal;
                n.tieFromPrevious = !pitches.empty() && (!firstPiece || tiedFromPrevious);
                at += n.length;
                n.tieToNext = !pitches.empty() && (at < stop || tieToNext);
                if (firstPiece && !first.lyrics.empty())
                    n.lyrics = &first.lyrics;
                // A group of a tuplet lasts its normal count of the written value.
                if (n.actual != 1) {
                    if (tupletGroupLeft > Beats() && !pieces.empty() &&
                        (pieces.back().actual != n.actual || pieces.back().normal != n.normal)) {
                        pieces.back().tupletStop = true;  // another ratio begins a group of its own
                        tupletGroupLeft = Beats();
                    }
                    if (tupletGroupLeft <= Beats()) {
                        writtenAs(n.length / ratio, &w);
                        n.tupletStart = true;
                        tupletGroupLeft = n.length / ratio * Beats(n.normal);
                    }
                    tupletGroupLeft -= n.length;
                    n.tupletStop = tupletGroupLeft <= Beats();
                } else if (tupletGroupLeft > Beats()) {
                    if (!pieces.empty())
                        pieces.back().tupletStop = true;
                    tupletGroupLeft = Beats();
                }
                pieces.push_back(n);
                firstPiece = false;
            }
            i = j;
        }
        if (tupletGroupLeft > Beats() && !pieces.empty())
            pieces.back().tupletStop = true;
    }
    if (pieces.empty() && wholeRest) {
        // A bar of silence: one measure rest.
        m_xml.writeStartElement(QStringLiteral("note"));
        m_xml.writeStartElement(QStringLiteral("rest"));
        m_xml.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
        m_xml.writeEndElement();
        m_xml.writeTextElement(QStringLiteral("duration"), number(units(to - from)));
        m_xml.writeTextElement(QStringLiteral("voice"), number(v + 1));
        m_xml.writeEndElement();
        return;
    }
    if (pieces.empty())
        return;
    rest(to);
    for (const Piece &n : pieces)
        piece(part, partIndex, v, n);
}

void Writer::piece(const ScorePart &part, std::size_t partIndex, int v, const Piece &n)
{
    const ScoreKey *key = m_score.keyAt(n.at);
    const bool flats = key && key->fifths < 0;
    const Beats ratio(n.normal, n.actual);
    Written w{nullptr, 0};
    const bool typed = writtenAs(n.length / ratio, &w);
    const std::size_t count = std::max<std::size_t>(1, n.pitches.size());
    for (std::size_t k = 0; k < count; ++k) {
        m_xml.writeStartElement(QStringLiteral("note"));
        if (k > 0)
            m_xml.writeEmptyElement(QStringLiteral("chord"));
        if (n.pitches.empty()) {
            m_xml.writeEmptyElement(QStringLiteral("rest"));
        } else if (part.drums) {
            const Pitch shown = pitchOf(n.pitches[k], false);
            m_xml.writeStartElement(QStringLiteral("unpitched"));
            m_xml.writeTextElement(QStringLiteral("display-step"), QString(QLatin1Char(shown.step)));
            m_xml.writeTextElement(QStringLiteral("display-octave"), number(shown.octave));
            m_xml.writeEndElement();
        } else {
            const Pitch pitch = pitchOf(n.pitches[k], flats);
            m_xml.writeStartElement(QStringLiteral("pitch"));
            m_xml.writeTextElement(QStringLiteral("step"), QString(QLatin1Char(pitch.step)));
            if (pitch.alter != 0)
                m_xml.writeTextElement(QStringLiteral("alter"), number(pitch.alter));
            m_xml.writeTextElement(QStringLiteral("octave"), number(pitch.octave));
            m_xml.writeEndElement();
        }
        m_xml.writeTextElement(QStringLiteral("duration"), number(units(n.length)));
        if (n.tieFromPrevious) {
            m_xml.writeStartElement(QStringLiteral("tie"));
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
            m_xml.writeEndElement();
        }
        if (n.tieToNext) {
            m_xml.writeStartElement(QStringLiteral("tie"));
            m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
            m_xml.writeEndElement();
        }
        if (part.drums && !n.pitches.empty()) {
            m_xml.writeStartElement(QStringLiteral("instrument"));
            m_xml.writeAttribute(QStringLiteral("id"), partId(partIndex) + QStringLiteral("-I%1").arg(n.pitches[k] + 1));
            m_xml.writeEndElement();
        }
        m_xml.writeTextElement(QStringLiteral("voice"), number(v + 1));
        if (typed) {
            m_xml.writeTextElement(QStringLiteral("type"), QLatin1String(w.type));
            for (int d = 0; d < w.dots; ++d)
                m_xml.writeEmptyElement(QStringLiteral("dot"));
        }
        if (n.actual != 1) {
            m_xml.writeStartElement(QStringLiteral("time-modification"));
            m_xml.writeTextElement(QStringLiteral("actual-notes"), number(n.actual));
            m_xml.writeTextElement(QStringLiteral("normal-notes"), number(n.normal));
            m_xml.writeEndElement();
        }
        const bool tupletMarks = k == 0 && (n.tupletStart || n.tupletStop);
        if (n.tieFromPrevious || n.tieToNext || tupletMarks) {
            m_xml.writeStartElement(QStringLiteral("notations"));
            if (n.tieFromPrevious) {
                m_xml.writeStartElement(QStringLiteral("tied"));
                m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
                m_xml.writeEndElement();
            }
            if (n.tieToNext) {
                m_xml.writeStartElement(QStringLiteral("tied"));
                m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
                m_xml.writeEndElement();
            }
            if (k == 0 && n.tupletStart) {
                m_xml.writeStartElement(QStringLiteral("tuplet"));
                m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
                m_xml.writeEndElement();
            }
            if (k == 0 && n.tupletStop) {
                m_xml.writeStartElement(QStringLiteral("tuplet"));
                m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement();
        }
        if (k == 0 && n.lyrics)
            for (const ScoreLyric &lyric : *n.lyrics) {
                static const std::array<const char *, 4> syllabic = {"single", "begin", "middle", "end"};
                m_xml.writeStartElement(QStringLiteral("lyric"));
                m_xml.writeAttribute(QStringLiteral("number"), number(lyric.verse));
                m_xml.writeTextElement(QStringLiteral("syllabic"), QLatin1String(syllabic[std::size_t(lyric.syllabic)]));
                m_xml.writeTextElement(QStringLiteral("text"), lyric.text);
                m_xml.writeEndElement();
            }
        m_xml.writeEndElement();
    }
}

}  // namespace

QByteArray musicXmlBytes(const Score &score)
{
    // Plain repeats are signed where they stand; an order they cannot say
    // is written out as it is played, or its repeated bars would sound once.
    if (const std::optional<RepeatMarks> marks = repeatMarksOf(score)) {
        const std::vector<Beats> bars = writtenBars(score);
        auto atBar = [&bars](Beats at) { return std::binary_search(bars.begin(), bars.end(), at); };
        bool signable = std::all_of(marks->starts.begin(), marks->starts.end(), atBar) &&
                        std::all_of(marks->ends.begin(), marks->ends.end(), atBar);
        for (const ScoreEnding &e : score.endings)
            signable = signable && atBar(e.from) && atBar(e.to);
        if (signable)
            return Writer(score, &*marks).write();
    }
    Score played = score.unrolled();
    played.endings.clear();  // also where there was no order to unroll
    return Writer(played, nullptr).write();
}

bool writeMusicXmlFile(const Score &score, const QString &path, QString *why)
{
    return PlainFile::save(path, musicXmlBytes(score), why);
}

}  // namespace velorin
