#include "noteeditor/ScoreSheet.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace velorin {

namespace {

constexpr int kSixteenth = ScoreSheetBeatColumns / 4;
constexpr std::array<int, 12> kNatural = {1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7};
constexpr std::array<int, 7> kScale = {0, 2, 4, 5, 7, 9, 11};
// A tie between keys goes to the fewer sharps or flats: C, G, F, D, ♭B...
constexpr std::array<int, 12> kKeyOrder = {0, 7, 5, 2, 10, 9, 3, 4, 8, 11, 1, 6};


int mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int columnOf(Beats at)
{
    return int((at * Beats(ScoreSheetBeatColumns)).roundedTo(1).num());
}

// Degree and sign of a pitch in a key; motion > 0 when the music rises
// from it, < 0 when it falls, 0 when it stays or ends.
void spell(int midi, int key, int motion, int *degree, int *accidental)
{
    const int interval = mod12(midi - key);
    *degree = kNatural[std::size_t(interval)];
    *accidental = 0;
    if (*degree != 0)
        return;
    bool flat = motion < 0;
    if (motion == 0) {
        flat = key == 0 ? interval == 3 || interval == 10 : (key == 1 || key == 3 || key == 5 || key == 8 || key == 10);
    }
    *degree = flat ? kNatural[std::size_t(interval + 1)] : kNatural[std::size_t(interval - 1)];
    *accidental = flat ? -1 : 1;
}

int octaveOf(int midi, int accidental, int degree, int one)
{
    return floorDiv(midi - accidental - one - kScale[std::size_t(degree - 1)], 12);
}

// The undotted 1 (a MIDI note of the key's tonic) that leaves the fewest
// dots over these notes; ties go to the one nearest middle C.
int plainOne(const std::vector<int> &pitches, int key)
{
    const int usual = key <= 5 ? 60 + key : 48 + key;
    int best = usual;
    long bestDots = -1;
    for (int one = key + 24; one <= key + 96; one += 12) {
        long dots = 0;
        for (int midi : pitches) {
            int degree = 0, accidental = 0;
            spell(midi, key, 0, &degree, &accidental);
            dots += std::abs(octaveOf(midi, accidental, degree, one));
        }
        if (bestDots < 0 || dots < bestDots || (dots == bestDots && std::abs(one - usual) < std::abs(best - usual)))
            best = one, bestDots = dots;
    }
    return best;
}

struct Event {
    int start = 0;  // columns
    int end = 0;
    std::vector<int> pitches;  // from the top down; empty for a rest
    bool triplet = false;
    bool tieToNext = false;
    const std::vector<ScoreLyric> *lyrics = nullptr;
};

// A voice as events that follow each other without gaps (rests fill them).
std::vector<Event> eventsOf(const ScoreVoice &voice, int end)
{
    std::vector<Event> events;
    int at = 0;
    for (std::size_t i = 0; i < voice.notes.size();) {
        const ScoreNote &first = voice.notes[i];
        Event e;
        e.start = std::max(columnOf(first.onset), at);
        e.end = std::max(columnOf(first.end()), e.start + 1);
        e.triplet = first.tupletActual == 3 && first.tupletNormal == 2;
        std::size_t j = i;
        for (; j < voice.notes.size() && voice.notes[j].onset == first.onset; ++j) {
            const ScoreNote &n = voice.notes[j];
            if (!n.isRest() && std::find(e.pitches.begin(), e.pitches.end(), n.pitch) == e.pitches.end())
                e.pitches.push_back(n.pitch);
            e.tieToNext = e.tieToNext || n.tieToNext;
            if (!n.lyrics.empty() && !e.lyrics)
                e.lyrics = &n.lyrics;
        }
        i = j;
        if (e.start >= e.end)
            continue;
        std::sort(e.pitches.rbegin(), e.pitches.rend());
        if (e.start > at)
            events.push_back({at, e.start, {}, false, false, nullptr});
        at = e.end;
        events.push_back(std::move(e));
    }
    if (at < end)
        events.push_back({at, end, {}, false, false, nullptr});
    return events;
}

struct Bar {
    int start = 0;
    int end = 0;
    int beatStart = 0;  // where its beats are counted from (before a pickup's start)
    bool compound = false;
    QString meterChange;
};

// The ending bracket over the bar [start, end), in columns: the first
// ending that reaches into it (an ending may begin inside a bar).
void markEnding(const Score &score, int start, int end, int before, JianpuBar &bar)
{
    for (const ScoreEnding &e : score.endings) {
        const int from = columnOf(e.from), to = columnOf(e.to);
        if (end <= from || start >= to)
            continue;
        const bool followed = std::any_of(score.endings.begin(), score.endings.end(), [&](const ScoreEnding &next) {
            return next.number == e.number + 1 && next.from == e.to;
        });
        bar.ending = e.number;
        bar.endingBegins = before != e.number;
        bar.endingCloses = end >= to && followed;
        return;
    }
}

QString lyricText(const ScoreLyric &lyric)
{
    const bool joined = lyric.syllabic == ScoreLyric::Syllabic::Begin || lyric.syllabic == ScoreLyric::Syllabic::Middle;
    return joined ? lyric.text + QLatin1Char('-') : lyric.text;
}

}  // namespace

int scoreSheetKey(const Score &score)
{
    if (const ScoreKey *key = score.keyAt(Beats()))
        return key->majorTonic();
    std::array<double, 12> count{}, evidence{};
    const ScoreNote *first = nullptr, *last = nullptr;
    const std::vector<Beats> bars = score.barStarts();
    for (const ScorePart &part : score.parts) {
        if (part.drums)
            continue;
        for (const ScoreVoice &voice : part.voices)
            for (const ScoreNote &n : voice.notes) {
                if (n.isRest())
                    continue;
                count[std::size_t(mod12(n.pitch))] += 1;
                if (!first || n.onset < first->onset || (n.onset == first->onset && n.pitch < first->pitch))
                    first = &n;
                if (!last || n.onset > last->onset || (n.onset == last->onset && n.pitch < last->pitch))
                    last = &n;
                if (std::binary_search(bars.begin(), bars.end(), n.onset))
                    evidence[std::size_t(mod12(n.pitch))] += 0.25;
            }
    }
    if (first)
        evidence[std::size_t(mod12(first->pitch))] += 2;
    if (last)
        evidence[std::size_t(mod12(last->pitch))] += 3;
    int best = 0;
    double bestOutside = -1, bestEvidence = 0;
    for (int key : kKeyOrder) {
        double outside = 0;
        for (int pc = 0; pc < 12; ++pc)
            if (kNatural[std::size_t(mod12(pc - key))] == 0)
                outside += count[std::size_t(pc)];
        // The tonic, or the tonic of its relative minor: a minor tune is
        // written in its relative major.
        const double pointed = evidence[std::size_t(key)] + evidence[std::size_t(mod12(key + 9))];
        if (bestOutside < 0 || outside < bestOutside || (outside == bestOutside && pointed > bestEvidence)) {
            best = key;
            bestOutside = outside;
            bestEvidence = pointed;
        }
    }
    return best;
}

namespace {

// The chosen part alone and the chosen meter over the whole score; the
// score's melodic parts (by index into it) come back in *melodic.
bool narrowForSheet(Score &score, const ScoreSheetOptions &options, std::vector<std::size_t> *melodicOut, QString *why)
{
    std::vector<std::size_t> melodic;
    for (std::size_t p = 0; p < score.parts.size(); ++p)
        if (!score.parts[p].drums)
            melodic.push_back(p);
    if (options.part >= 0 && std::size_t(options.part) >= melodic.size()) {
        *why = melodic.empty() ? QCoreApplication::translate("ScoreSheet", "这首乐曲没有可以写成简谱的声部")
                               : QCoreApplication::translate("ScoreSheet", "这首乐曲只有 %1 个声部，没有第 %2 个").arg(melodic.size()).arg(options.part + 1);
        return false;
    }
    if (options.numerator > 0) {
        if (options.numerator > 32 || !(options.denominator == 1 || options.denominator == 2 || options.denominator == 4 ||
                                        options.denominator == 8 || options.denominator == 16)) {
            *why = QCoreApplication::translate("ScoreSheet", "拍号 %1/%2 写不成小节").arg(options.numerator).arg(options.denominator);
            return false;
        }
        score.times = {{Beats(), options.numerator, options.denominator}};
        score.measures.clear();
        if (score.pickup >= score.times.front().barLength())
            score.pickup = Beats();
    }
    if (options.part >= 0) {
        std::vector<ScorePart> kept = {score.parts[melodic[std::size_t(options.part)]]};
        score.parts = std::move(kept);
        melodic = {0};
    }
    *melodicOut = std::move(melodic);
    return true;
}

}  // namespace

bool scoreAsSheetShows(const Score &source, const ScoreSheetOptions &options, Score *out, QString *why)
{
    Score score = source;
    std::vector<std::size_t> melodic;
    if (!narrowForSheet(score, options, &melodic, why))
        return false;
    // A chosen key is the whole sheet's; the score's own keys (a minor one,
    // a change of key) stay while none is chosen.
    if (options.key >= 0 || score.keys.empty())
        score.keys = {{Beats(), ScoreKey::fifthsOfMajor(options.key >= 0 ? options.key : scoreSheetKey(score))}};
    *out = std::move(score);
    return true;
}

bool buildScoreSheet(const Score &source, const ScoreSheetOptions &options, JianpuSheet *out, QString *why)
{
    Score score = source;
    std::vector<std::size_t> melodic;
    if (!narrowForSheet(score, options, &melodic, why))
        return false;

    JianpuSheet sheet;
    sheet.title = score.title;
    sheet.beatColumns = ScoreSheetBeatColumns;
    sheet.tempo = score.tempos.empty() ? 120 : int(std::lround(score.tempos.front().bpm));
    sheet.key = options.key >= 0 ? mod12(options.key) : scoreSheetKey(score);
    const ScoreTime &firstTime = score.timeAt(Beats());
    const QString firstMeter = QStringLiteral("%1/%2").arg(firstTime.numerator).arg(firstTime.denominator);
    if (firstMeter == QLatin1String("4/4"))
        sheet.meter = JianpuMeter::FourFour;
    else if (firstMeter == QLatin1String("2/4"))
        sheet.meter = JianpuMeter::TwoFour;
    else if (firstMeter == QLatin1String("3/4"))
        sheet.meter = JianpuMeter::ThreeFour;
    else if (firstMeter == QLatin1String("6/8"))
        sheet.meter = JianpuMeter::SixEight;
    else
        sheet.meterLabel = firstMeter;

    // The bars, with the last one whole.
    std::vector<Bar> bars;
    {
        Beats musicEnd;
        for (std::size_t p : melodic)
            for (const ScoreVoice &voice : score.parts[p].voices)
                if (!voice.notes.empty())
                    musicEnd = std::max(musicEnd, voice.notes.back().end());
        std::vector<Beats> starts = score.barStarts();
        while (!starts.empty() && starts.size() > 1 && starts.back() >= musicEnd)
            starts.pop_back();
        const ScoreTime *previous = nullptr;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const ScoreTime &time = score.timeAt(starts[i]);
            const Beats fullLength = time.barLength();
            Bar bar;
            bar.start = columnOf(starts[i]);
            bar.end = i + 1 < starts.size() ? columnOf(starts[i + 1]) : columnOf(starts[i] + fullLength);
            if (bar.end <= bar.start)
                continue;
            // A short first bar is the end of a whole one: its beats count from there.
            bar.beatStart = i == 0 && bar.end - bar.start < columnOf(fullLength) ? bar.end - columnOf(fullLength)
                                                                                 : bar.start;
            bar.compound = time.denominator == 8 && time.numerator % 3 == 0 && time.numerator > 3;
            if (previous && (previous->numerator != time.numerator || previous->denominator != time.denominator))
                bar.meterChange = QStringLiteral("%1/%2").arg(time.numerator).arg(time.denominator);
            previous = &time;
            bars.push_back(bar);
        }
    }
    sheet.barCount = int(bars.size());
    const int sheetEnd = bars.empty() ? 0 : bars.back().end;

    for (std::size_t p : melodic) {
        const ScorePart &part = score.parts[p];
        for (std::size_t v = 0; v < part.voices.size(); ++v) {
            const ScoreVoice &voice = part.voices[v];
            if (std::none_of(voice.notes.begin(), voice.notes.end(), [](const ScoreNote &n) { return !n.isRest(); }))
                continue;
            const std::vector<Event> events = eventsOf(voice, sheetEnd);
            std::vector<int> pitches;
            for (const Event &e : events)
                pitches.insert(pitches.end(), e.pitches.begin(), e.pitches.end());
            const int one = plainOne(pitches, sheet.key);

            JianpuPart row;
            row.track = int(p);
            row.name = part.name.isEmpty() ? QCoreApplication::translate("ScoreSheet", "声部%1").arg(p + 1) : part.name;
            if (v > 0)
                row.name += QStringLiteral(" %1").arg(v + 1);
            row.bars.resize(bars.size());
            for (std::size_t b = 0; b < bars.size(); ++b) {
                row.bars[b].firstColumn = bars[b].start;
                row.bars[b].columns = bars[b].end - bars[b].start;
                row.bars[b].meterChange = bars[b].meterChange;
                markEnding(score, bars[b].start, bars[b].end, b > 0 ? row.bars[b - 1].ending : 0, row.bars[b]);
            }
            std::size_t barIndex = 0;
            for (std::size_t ei = 0; ei < events.size(); ++ei) {
                const Event &e = events[ei];
                // Where the music goes from here, for the spelling.
                int motion = 0;
                if (!e.pitches.empty())
                    for (std::size_t k = ei + 1; k < events.size(); ++k)
                        if (!events[k].pitches.empty()) {
                            motion = events[k].pitches.front() - e.pitches.front();
                            break;
                        }
                bool firstPiece = true;
                int column = e.start;
                while (column < e.end && barIndex < bars.size()) {
                    while (barIndex < bars.size() && column >= bars[barIndex].end)
                        ++barIndex;
                    if (barIndex >= bars.size())
                        break;
                    const Bar &bar = bars[barIndex];
                    const int stop = std::min(e.end, bar.end);
                    const int offset = column - bar.beatStart;
                    JianpuNote n;
                    n.column = column;
                    const bool rest = e.pitches.empty();
                    if (offset % kSixteenth == 0 && (stop - column) % kSixteenth == 0) {
                        const JianpuMeter meter = bar.compound ? JianpuMeter::SixEight : JianpuMeter::FourFour;
                        n.length = jianpuPieceLength(meter, offset / kSixteenth, (stop - column) / kSixteenth, rest);
                        jianpuShapeDuration(n);
                        n.length *= kSixteenth;
                    } else {
                        // Off the sixteenths: triplets, written a beat at a time.
                        const int inBeat = offset % ScoreSheetBeatColumns;
                        n.length = std::min(stop - column, ScoreSheetBeatColumns - inBeat);
                        n.underlines = n.length <= 2 ? 2 : n.length <= 4 ? 1 : 0;
                        n.inTuplet = true;
                    }
                    if (!rest) {
                        int degree = 0, accidental = 0;
                        spell(e.pitches.front(), sheet.key, motion, &degree, &accidental);
                        n.midi = e.pitches.front();
                        n.degree = degree;
                        n.accidental = accidental;
                        n.octave = octaveOf(n.midi, accidental, degree, one);
                        for (std::size_t k = 1; k < e.pitches.size(); ++k) {
                            JianpuTone tone;
                            tone.midi = e.pitches[k];
                            spell(tone.midi, sheet.key, 0, &tone.degree, &tone.accidental);
                            tone.octave = octaveOf(tone.midi, tone.accidental, tone.degree, one);
                            n.lower.push_back(tone);
                        }
                        sheet.chordRows = std::max(sheet.chordRows, int(n.lower.size()));
                        row.chordRows = std::max(row.chordRows, int(n.lower.size()));
                        if (firstPiece && e.lyrics)
                            for (const ScoreLyric &lyric : *e.lyrics) {
                                if (lyric.verse < 1 || lyric.verse > 20)
                                    continue;
                                while (n.lyrics.size() < lyric.verse)
                                    n.lyrics << QString();
                                n.lyrics[lyric.verse - 1] = lyricText(lyric);
                                sheet.verses = std::max(sheet.verses, lyric.verse);
                            }
                    }
                    column += n.length;
                    n.tieToNext = !rest && (column < e.end || e.tieToNext);
                    row.bars[barIndex].notes.push_back(n);
                    firstPiece = false;
                }
            }
            // Beams within a beat group, and the 3 over each run of a beat's triplets.
            for (std::size_t b = 0; b < row.bars.size(); ++b) {
                std::vector<JianpuNote> &notes = row.bars[b].notes;
                const int group = bars[b].compound ? 6 * kSixteenth : ScoreSheetBeatColumns;
                for (std::size_t i = 0; i < notes.size(); ++i) {
                    JianpuNote &a = notes[i];
                    const JianpuNote *next = i + 1 < notes.size() ? &notes[i + 1] : nullptr;
                    const int beatA = (a.column - bars[b].beatStart) / group;
                    const bool sameBeat = next && (next->column - bars[b].beatStart) / group == beatA;
                    a.beamWithNext = a.underlines > 0 && next && next->underlines > 0 && sameBeat;
                    if (a.inTuplet) {
                        const JianpuNote *before = i > 0 ? &notes[i - 1] : nullptr;
                        a.tupletStart = !before || !before->inTuplet ||
                                        (before->column - bars[b].beatStart) / ScoreSheetBeatColumns !=
                                            (a.column - bars[b].beatStart) / ScoreSheetBeatColumns;
                        a.tupletEnd = !next || !next->inTuplet ||
                                      (next->column - bars[b].beatStart) / ScoreSheetBeatColumns !=
                                          (a.column - bars[b].beatStart) / ScoreSheetBeatColumns;
                    }
                }
            }
            sheet.parts.push_back(std::move(row));
        }
    }
    for (JianpuPart &row : sheet.parts)
        for (JianpuBar &bar : row.bars)
            for (JianpuNote &n : bar.notes)
                while (!n.isRest() && n.lyrics.size() < sheet.verses)
                    n.lyrics << QString();
    markHeldSyllables(sheet);
    *out = std::move(sheet);
    return true;
}

int parseSheetKey(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(?:1=)?([♭♯b#]?)([A-Ga-g])([♭♯b#]?)(m|min|minor)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return -1;
    static const std::array<int, 7> letters = {9, 11, 0, 2, 4, 5, 7};  // A..G
    int tonic = letters[std::size_t(m.captured(2).toUpper().at(0).unicode() - 'A')];
    const QString sign = m.captured(1) + m.captured(3);
    if (sign.size() > 1)
        return -1;
    if (sign == QStringLiteral("♯") || sign == QLatin1String("#"))
        ++tonic;
    else if (sign == QStringLiteral("♭") || sign == QLatin1String("b"))
        --tonic;
    if (!m.captured(4).isEmpty())
        tonic += 3;  // a minor key is written as its relative major
    return mod12(tonic);
}

bool parseSheetTime(const QString &text, int *numerator, int *denominator)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int n = m.captured(1).toInt(), d = m.captured(2).toInt();
    if (n < 1 || n > 32 || !(d == 1 || d == 2 || d == 4 || d == 8 || d == 16))
        return false;
    *numerator = n;
    *denominator = d;
    return true;
}

}  // namespace velorin
