// Writing a score as jianpu text: the counterpart of the reader in
// JianpuText.cpp, in the same words.
#include "score/JianpuDegrees.h"
#include "score/JianpuText.h"
#include "score/RepeatMarks.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <array>
#include <cmath>
#include <optional>

namespace velorin {

using namespace jianpu;

namespace {

constexpr int kBarsPerLine = 4;
constexpr std::size_t kMostBlocks = 15;  // parts the reader takes

QString majorKeyName(int fifths)
{
    static const char *names[] = {"bC", "bG", "bD", "bA", "bE", "bB", "F", "C", "G", "D", "A", "E", "B", "#F", "#C"};
    return QString::fromLatin1(names[std::clamp(fifths, -7, 7) + 7]);
}

QString minorKeyName(int fifths)
{
    static const char *names[] = {"bA", "bE", "bB", "F", "C", "G", "D", "A", "E", "B", "#F", "#C", "#G", "#D", "#A"};
    return QString::fromLatin1(names[std::clamp(fifths, -7, 7) + 7]);
}

QString keyWord(const ScoreKey &key)
{
    return key.minor ? QStringLiteral("6=") + minorKeyName(key.fifths) : QStringLiteral("1=") + majorKeyName(key.fifths);
}

// For a score that names no key: the signature whose scale holds the most
// of its notes, the fewer sharps or flats on a tie.
ScoreKey bestKey(const Score &score)
{
    std::array<int, 12> counts{};
    for (const ScorePart &part : score.parts)
        if (!part.drums)
            for (const ScoreVoice &voice : part.voices)
                for (const ScoreNote &note : voice.notes)
                    if (!note.isRest())
                        ++counts[std::size_t(note.pitch % 12)];
    ScoreKey best;
    int bestOff = -1;
    for (int f : {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6}) {
        const int tonic = mod12(f * 7);
        int off = 0;
        for (int pc = 0; pc < 12; ++pc)
            if (std::find(kScale.begin(), kScale.end(), mod12(pc - tonic)) == kScale.end())
                off += counts[std::size_t(pc)];
        if (bestOff < 0 || off < bestOff) {
            bestOff = off;
            best.fifths = f;
        }
    }
    return best;
}

// A pitch as a degree word in the major scale of this tonic: "#4", "b7",
// "1'", "5,".
QString degreeWord(int pitch, int tonic)
{
    static constexpr std::array<int, 12> degree = {1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7};
    static constexpr std::array<int, 12> accidental = {0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0};
    const int fromTonic = pitch - tonicMidi(tonic);
    const int step = mod12(fromTonic);
    const int octave = (fromTonic - step) / 12;
    QString word;
    if (accidental[std::size_t(step)] > 0)
        word += QLatin1Char('#');
    else if (accidental[std::size_t(step)] < 0)
        word += QLatin1Char('b');
    word += QChar(u'0' + degree[std::size_t(step)]);
    word += QString(std::abs(octave), octave > 0 ? QLatin1Char('\'') : QLatin1Char(','));
    return word;
}

// Whole beats a minute, within what the reader takes.
int tempoWord(double bpm)
{
    return std::clamp(int(std::lround(bpm)), 10, 1000);
}

// A meter as the text says it; one it cannot say (a numerator above 32, a
// denominator that is no power of two) is written as 4/4.
QString timeWord(const ScoreTime &time)
{
    const int d = time.denominator;
    if (time.numerator < 1 || time.numerator > 32 || d < 1 || d > 64 || (d & (d - 1)) != 0)
        return QStringLiteral("4/4");
    return QStringLiteral("%1/%2").arg(time.numerator).arg(d);
}

// One written length: the prefix, the dots and the dashes that make it.
struct Written {
    Beats length;
    const char *prefix;
    int dots;
    int dashes;
};

// The longest written length not above `left`, or none below a sixty-fourth.
std::optional<Written> longestWritten(Beats left)
{
    if (left == Beats(3, 2) || left == Beats(7, 4))
        return Written{left, "", left == Beats(3, 2) ? 1 : 2, 0};
    if (left >= Beats(1)) {
        const std::int64_t whole = left.floor();
        if (whole == 1 && left > Beats(3, 2))
            return Written{Beats(3, 2), "", 1, 0};
        return Written{Beats(whole), "", 0, int(whole - 1)};
    }
    static const Written shorter[] = {{Beats(3, 4), "q", 1, 0},  {Beats(1, 2), "q", 0, 0},  {Beats(3, 8), "s", 1, 0},
                                      {Beats(1, 4), "s", 0, 0},  {Beats(3, 16), "d", 1, 0}, {Beats(1, 8), "d", 0, 0},
                                      {Beats(3, 32), "h", 1, 0}, {Beats(1, 16), "h", 0, 0}};
    for (const Written &w : shorter)
        if (w.length <= left)
            return w;
    return std::nullopt;
}

// One note, chord or rest of a block as it will be written.
struct Event {
    Beats onset;
    Beats end;
    const ScoreNote *note = nullptr;  // nullptr for a rest that fills a gap; a chord's top note
    int pitch = -1;
    int tupletActual = 1;
    int tupletNormal = 1;
    std::vector<const ScoreNote *> lower = {};  // a chord's other notes, from the top down
    bool holds(int p) const
    {
        return p >= 0 && (p == pitch || std::any_of(lower.begin(), lower.end(), [p](const ScoreNote *n) { return n->pitch == p; }));
    }
    // Whether a tie goes on from here into `next`: a tied pitch of this one sounds there.
    bool tiesInto(const Event &next) const
    {
        if (note && note->tieToNext && pitch >= 0 && next.holds(pitch))
            return true;
        return std::any_of(lower.begin(), lower.end(), [&](const ScoreNote *n) { return n->tieToNext && next.holds(n->pitch); });
    }
};

// A note or chord as one word's degrees, lowest first: "1", "#46", "5,13".
QString pitchesWord(const Event &e, int tonic)
{
    if (e.pitch < 0)
        return QStringLiteral("0");
    if (e.lower.empty())
        return degreeWord(e.pitch, tonic);
    QString word;
    for (auto it = e.lower.rbegin(); it != e.lower.rend(); ++it)
        word += degreeWord((*it)->pitch, tonic);
    return word + degreeWord(e.pitch, tonic);
}

// Whether the text writes a length exactly outside a tuplet: a sum of sixty-fourths.
bool onGrid(Beats length)
{
    return length.roundedTo(16) == length;
}

// The rests of a gap from a to b. A gap beside a tuplet that is off the
// sixty-fourth grid (a triplet that opens or closes with a rest) gets that
// piece as a rest of the tuplet, so the text keeps time with the score
// after it; the rest of the gap is plain rests.
// A tuplet is its (actual, normal); (1, 1) for none.
using Tuplet = std::pair<int, int>;

void addGapRests(std::vector<Event> &out, Beats a, Beats b, Tuplet before, Tuplet after)
{
    auto fits = [](Tuplet t, Beats length) {
        return t.first != 1 && onGrid(length * Beats(t.first, t.second));
    };
    Beats head = a, tail = b;
    if (!onGrid(a))  // the nearest point after a, coarsest first, that the tuplet before reaches exactly
        for (std::int64_t den : {1, 2, 4, 8, 16}) {
            const Beats c((a * Beats(den)).floor() + 1, den);
            if (c <= b && fits(before, c - a)) {
                head = c;
                break;
            }
        }
    if (!onGrid(b))  // the same before b, for the tuplet after
        for (std::int64_t den : {1, 2, 4, 8, 16}) {
            const Beats c((b * Beats(den)).floor(), den);
            if (c >= head && fits(after, b - c)) {
                tail = c;
                break;
            }
        }
    if (head > a)
        out.push_back({a, head, nullptr, -1, before.first, before.second});
    if (tail > head)
        out.push_back({head, tail});
    if (b > tail)
        out.push_back({tail, b, nullptr, -1, after.first, after.second});
}

std::vector<Event> eventsOf(const ScoreVoice &voice)
{
    std::vector<Event> events;
    events.reserve(voice.notes.size());
    for (const ScoreNote &note : voice.notes) {
        if (!events.empty() && events.back().note && events.back().note->onset == note.onset) {
            // A chord's lower notes (notes of one onset come top first); one
            // of another length is no part of the chord and is left out.
            Event &top = events.back();
            if (!note.isRest() && top.pitch >= 0 && note.duration == top.note->duration && !top.holds(note.pitch)) {
                top.lower.push_back(&note);
            }
            continue;
        }
        const bool tuplet = note.tupletActual >= 2 && note.tupletActual <= 9 && tupletNormal(note.tupletActual) == note.tupletNormal;
        Event e{note.onset, note.end(), &note, note.pitch, tuplet ? note.tupletActual : 1, tuplet ? note.tupletNormal : 1};
        if (!tuplet) {
            e.onset = note.onset.roundedTo(16);
            e.end = note.end().roundedTo(16);
        }
        if (!events.empty() && events.back().end > e.onset)
            events.back().end = e.onset;
        if (!events.empty() && events.back().end <= events.back().onset)
            events.pop_back();
        if (e.end > e.onset)
            events.push_back(std::move(e));
    }
    return events;
}

class Writer {
public:
    explicit Writer(const Score &score) : m_score(score) {}

    QString run()
    {
        if (!m_score.title.isEmpty())
            m_out += QStringLiteral("title=") + QString(m_score.title).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
        m_key = m_score.keys.empty() ? bestKey(m_score) : m_score.keys.front();
        const ScoreTime &time = m_score.timeAt(Beats());
        m_out += QStringLiteral("%1 %2 4=%3\n")
                     .arg(keyWord(m_key), timeWord(time))
                     .arg(tempoWord(m_score.tempos.empty() ? 120.0 : m_score.tempos.front().bpm));
        m_bars = m_score.barStarts();
        struct Block {
            const ScorePart *part;
            std::vector<Event> events;
        };
        std::vector<Block> blocks;
        for (const ScorePart &part : m_score.parts) {
            if (part.drums)
                continue;
            for (const ScoreVoice &voice : part.voices) {
                std::vector<Event> events = eventsOf(voice);
                if (events.empty())
                    continue;
                if (blocks.size() == kMostBlocks)
                    break;  // the text's limit; the first parts' voices are kept
                m_end = std::max(m_end, events.back().end);  // on the grid the notes were put on
                blocks.push_back({&part, std::move(events)});
            }
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i > 0)
                m_out += QStringLiteral("\nNextPart\n");
            if (blocks[i].part->program != 0)
                m_out += QStringLiteral("program=%1\n").arg(blocks[i].part->program);
            block(std::move(blocks[i].events), i == 0);
        }
        return m_out;
    }

    std::vector<Beats> repeatStarts, repeatEnds;

private:
    // Where a bar line stands after `at` (the end of the music counts).
    QString barWord(Beats at) const
    {
        const bool start = std::find(repeatStarts.begin(), repeatStarts.end(), at) != repeatStarts.end() && at < m_end;
        const bool end = std::find(repeatEnds.begin(), repeatEnds.end(), at) != repeatEnds.end();
        for (const ScoreEnding &e : m_score.endings)
            if (e.from == at && at < m_end)
                return e.number == 1 ? QStringLiteral("|1.") : QStringLiteral(":|%1.").arg(e.number);
        if (start && end)
            return QStringLiteral(":|:");
        if (start)
            return QStringLiteral("|:");
        if (end)
            return QStringLiteral(":|");
        return at >= m_end || closesLastEnding(m_score, at) ? QStringLiteral("||") : QStringLiteral("|");
    }

    void block(std::vector<Event> voiceEvents, bool firstBlock)
    {
        // The written events: the notes with rests in their gaps, up to the end.
        std::vector<Event> events;
        events.reserve(2 * voiceEvents.size() + 1);
        Beats at;
        Tuplet last{1, 1};  // the tuplet of the note before the gap
        for (Event &e : voiceEvents) {
            if (e.onset > at)
                addGapRests(events, at, e.onset, last, {e.tupletActual, e.tupletNormal});
            at = e.end;
            last = {e.tupletActual, e.tupletNormal};
            events.push_back(std::move(e));
        }
        if (at < m_end)
            addGapRests(events, at, m_end, last, {1, 1});

        // Marks the block writes where they fall: keys in every block (its
        // degrees are read in them), times and tempos in the first.
        struct Mark {
            Beats at;
            QString word;
            const ScoreKey *key = nullptr;
        };
        std::vector<Mark> marks;
        for (std::size_t i = 1; i < m_score.keys.size(); ++i)
            marks.push_back({m_score.keys[i].at, keyWord(m_score.keys[i]), &m_score.keys[i]});
        if (firstBlock) {
            for (std::size_t i = 1; i < m_score.times.size(); ++i)
                marks.push_back({m_score.times[i].at, timeWord(m_score.times[i])});
            for (std::size_t i = 1; i < m_score.tempos.size(); ++i)
                marks.push_back({m_score.tempos[i].at, QStringLiteral("4=%1").arg(tempoWord(m_score.tempos[i].bpm))});
        }
        std::stable_sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) { return a.at < b.at; });
        std::vector<Beats> cuts;  // where a written note must end: bars and marks
        for (const Beats &bar : m_bars)
            cuts.push_back(bar);
        for (const Mark &mark : marks)
            cuts.push_back(mark.at);
        cuts.push_back(m_end);
        std::sort(cuts.begin(), cuts.end());

        int tonic = m_key.majorTonic();
        QStringList music;
        struct Slot {
            const ScoreNote *note;
        };
        std::vector<Slot> takers;
        std::vector<std::vector<Slot>> lineTakers;
        std::vector<QString> lines;
        std::size_t nextMark = 0;
        std::size_t nextBar = m_bars.size() > 1 ? 1 : m_bars.size();
        int barsInLine = 0;
        int openTuplet = 1;
        bool tieOpen = false;  // a "~" was written and waits for its note
        Beats written;         // where the text has got to
        Beats lastBar;  // where the last bar line was written
        // A tie reads best right after its note, before the bar line or the
        // triplet it goes on into.
        auto tie = [&] {
            qsizetype at = music.size();
            while (at > 0 && (music[at - 1].contains(QLatin1Char('|')) || music[at - 1].endsWith(QLatin1Char('['))))
                --at;
            if (at > 0 || lines.empty())
                music.insert(at, QStringLiteral("~"));
            else
                lines.back().insert(std::max(qsizetype(0), lines.back().lastIndexOf(QLatin1Char(' '))), QStringLiteral(" ~"));
        };
        auto closeTuplet = [&] {
            if (openTuplet != 1)
                music << QStringLiteral("]");
            openTuplet = 1;
        };
        auto endLine = [&] {
            lines.push_back(music.join(QLatin1Char(' ')));
            lineTakers.push_back(std::move(takers));
            music.clear();
            takers.clear();
            barsInLine = 0;
        };
        if (std::find(repeatStarts.begin(), repeatStarts.end(), Beats()) != repeatStarts.end() && firstBlock)
            music << QStringLiteral("|:");

        for (std::size_t i = 0; i < events.size(); ++i) {
            const Event &e = events[i];
            Beats from = std::max(e.onset, written);
            bool firstPiece = true;
            while (from < e.end) {
                while (nextMark < marks.size() && marks[nextMark].at <= from) {
                    closeTuplet();
                    music << marks[nextMark].word;
                    if (marks[nextMark].key)
                        tonic = marks[nextMark].key->majorTonic();
                    ++nextMark;
                }
                const Beats cut = *std::upper_bound(cuts.begin(), cuts.end(), from);
                const Beats to = std::min(e.end, cut);
                const Beats scale(e.tupletActual, e.tupletNormal);
                Beats left = (to - from) * scale;
                if (e.tupletActual != openTuplet) {
                    closeTuplet();
                    if (e.tupletActual != 1)
                        music << QStringLiteral("%1[").arg(e.tupletActual);
                    openTuplet = e.tupletActual;
                }
                bool wroteAny = false;
                while (const std::optional<Written> w = longestWritten(left)) {
                    if (e.pitch >= 0 && (wroteAny || !firstPiece))
                        tie();
                    else if (e.pitch >= 0 && !(tieOpen && i > 0 && events[i - 1].holds(e.pitch)))
                        takers.push_back({e.note});  // the reader gives a syllable to a top note not tied on
                    tieOpen = false;
                    QString word = QString::fromLatin1(w->prefix) + pitchesWord(e, tonic);
                    word += QString(w->dots, QLatin1Char('.'));
                    music << word;
                    for (int d = 0; d < w->dashes; ++d)
                        music << QStringLiteral("-");
                    left -= w->length;
                    written += w->length / scale;
                    wroteAny = true;
                    firstPiece = false;
                }
                written = std::max(written, to);  // what is too short to write is left out
                from = to;
                while (nextBar < m_bars.size() && m_bars[nextBar] <= written) {
                    closeTuplet();
                    const QString bar = barWord(m_bars[nextBar]);
                    music << bar;
                    lastBar = m_bars[nextBar];
                    ++nextBar;
                    if (++barsInLine == kBarsPerLine) {
                        // An ending's mark opens the line its music is on.
                        const bool opensEnding = bar.endsWith(QLatin1Char('.'));
                        if (opensEnding)
                            music.removeLast();
                        endLine();
                        if (opensEnding)
                            music << bar;
                    }
                }
            }
            // Its tie goes on into the next note or chord where that holds a tied pitch.
            if (e.note && i + 1 < events.size() && events[i + 1].onset == e.end && e.tiesInto(events[i + 1])) {
                tie();
                tieOpen = true;
            }
        }
        closeTuplet();
        if (lastBar != m_end)
            music << barWord(m_end);
        if (!music.isEmpty() || !takers.empty())
            endLine();

        // Lyric lines under each music line, verse by verse; a note without
        // a syllable holds the one before it.
        std::vector<int> verses;
        for (const auto &line : lineTakers)
            for (const Slot &slot : line)
                for (const ScoreLyric &lyric : slot.note->lyrics)
                    if (std::find(verses.begin(), verses.end(), lyric.verse) == verses.end())
                        verses.push_back(lyric.verse);
        std::sort(verses.begin(), verses.end());
        std::vector<std::size_t> lastLine(verses.size(), 0);  // by verse: the last line with a syllable
        for (std::size_t l = 0; l < lines.size(); ++l)
            for (const Slot &slot : lineTakers[l])
                for (const ScoreLyric &lyric : slot.note->lyrics)
                    if (!lyric.text.isEmpty())
                        lastLine[std::size_t(std::find(verses.begin(), verses.end(), lyric.verse) - verses.begin())] = l;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            m_out += lines[l] + QLatin1Char('\n');
            for (std::size_t v = 0; v < verses.size(); ++v) {
                const int verse = verses[v];
                QStringList words;
                int lastSyllable = -1;
                for (const Slot &slot : lineTakers[l]) {
                    const ScoreLyric *found = nullptr;
                    for (const ScoreLyric &lyric : slot.note->lyrics)
                        if (lyric.verse == verse)
                            found = &lyric;
                    QString text = found ? found->text : QString();
                    // One word on one line: a file's line breaks, tabs and control
                    // characters (karaoke MIDI files carry them) would part it.
                    text.removeIf([](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control || c.isNull(); });
                    text.replace(QLatin1Char('-'), QChar(0x2010)).replace(QLatin1Char('_'), QChar(0xFF3F));
                    if (text.isEmpty()) {
                        words << QStringLiteral("_");
                        continue;
                    }
                    using S = ScoreLyric::Syllabic;
                    if (found->syllabic == S::Begin || found->syllabic == S::Middle)
                        text += QLatin1Char('-');
                    words << text;
                    lastSyllable = int(words.size()) - 1;
                }
                if (l >= lastLine[v])  // nothing of this verse follows: no holds to carry on
                    words = words.mid(0, lastSyllable + 1);
                if (!words.isEmpty())
                    m_out += QStringLiteral("L: %1. ").arg(verse) + words.join(QLatin1Char(' ')) + QLatin1Char('\n');
            }
        }
    }

    const Score &m_score;
    QString m_out;
    ScoreKey m_key;
    std::vector<Beats> m_bars;
    Beats m_end;
};

}  // namespace

QString jianpuText(const Score &input)
{
    std::optional<RepeatMarks> marks = repeatMarksOf(input);
    if (!marks) {
        Score played = input.unrolled();
        played.endings.clear();  // also where there was no order to unroll
        return jianpuText(played);
    }
    Writer writer(input);
    writer.repeatStarts = std::move(marks->starts);
    writer.repeatEnds = std::move(marks->ends);
    return writer.run();
}

QByteArray jianpuFileBytes(const Score &score)
{
    return jianpuText(score).toUtf8();
}

}  // namespace velorin
