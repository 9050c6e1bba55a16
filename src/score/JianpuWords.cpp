#include "score/JianpuWords.h"

#include "score/JianpuDegrees.h"

#include <array>
#include <cstdlib>

namespace velorin::jianpu {

std::vector<Word> splitWords(const QString &line, int from, int lineNo, int lineOffset)
{
    std::vector<Word> words;
    int i = from;
    const int n = int(line.size());
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        const int start = i;
        while (i < n && !line.at(i).isSpace())
            ++i;
        if (i > start)
            words.push_back({line.mid(start, i - start), {lineNo, start + 1, i - start, lineOffset + start}});
    }
    return words;
}

bool isCjk(QChar c)
{
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

NoteParse parseNote(const QString &text, NoteWord *out)
{
    NoteWord &w = *out;
    w.tones.clear();
    w.length = 1;
    int digits = 0;
    for (QChar c : text)
        digits += c.unicode() >= '0' && c.unicode() <= '9';
    const bool chord = digits > 1;
    int dots = 0;
    int prefixes = 0;
    int halvings = 0;
    bool rest = false;
    int pendingAccidental = 0;  // a chord's sign waiting for its digit
    int pendingOctave = 0;      // marks before the first digit
    int accidental = 0, octave = 0;  // a single note's marks, wherever they stand
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            if (dots)
                return NoteParse::NotANote;
            if (u == '0') {
                if (chord)
                    return NoteParse::RestInChord;
                rest = true;
                continue;
            }
            Tone t;
            t.degree = u - '0';
            if (t.degree >= 8) {  // shortcuts for 1' and 2'
                t.degree -= 7;
                ++t.octave;
            }
            t.accidental = pendingAccidental;
            if (w.tones.empty())
                t.octave += pendingOctave;
            pendingAccidental = 0;
            w.tones.push_back(t);
        } else if (u == '#' || u == u'♯' || u == 'b' || u == u'♭') {
            const int sign = u == '#' || u == u'♯' ? 1 : -1;
            if (chord)
                pendingAccidental += sign;
            else
                accidental += sign;
        } else if (u == '\'' || u == u'’' || u == u'′' || u == ',' || u == u'，') {
            const int step = u == ',' || u == u'，' ? -1 : 1;
            if (!chord)
                octave += step;
            else if (w.tones.empty())
                pendingOctave += step;
            else
                w.tones.back().octave += step;
        } else if (u == 's' || u == 'q' || u == 'd' || u == 'h') {
            if (++prefixes > 1)
                return NoteParse::NotANote;
            w.length = u == 'q' ? Beats(1, 2) : u == 's' ? Beats(1, 4) : u == 'd' ? Beats(1, 8) : Beats(1, 16);
        } else if (u == '\\') {
            ++halvings;
        } else if (u == '.') {
            if (w.tones.empty() && !rest)
                return NoteParse::NotANote;
            ++dots;
        } else if (u != '(' && u != ')') {
            return NoteParse::NotANote;
        }
    }
    if (digits == 0 || halvings > 4)
        return NoteParse::NotANote;
    if (chord && pendingAccidental)
        return NoteParse::ChordSignAfter;
    if (!chord && std::abs(accidental) > 2)
        return NoteParse::NotANote;
    if (dots > 2)
        return NoteParse::TooManyDots;
    if (!chord) {
        if (rest && (accidental || octave))
            return NoteParse::RestWithMarks;
        if (!rest) {
            w.tones.front().accidental = accidental;
            w.tones.front().octave += octave;
        }
    }
    for (const Tone &t : w.tones)
        if (std::abs(t.accidental) > 2)
            return NoteParse::NotANote;
    w.length = w.length * Beats(1, std::int64_t(1) << halvings);
    if (dots == 1)
        w.length = w.length * Beats(3, 2);
    else if (dots == 2)
        w.length = w.length * Beats(7, 4);
    return NoteParse::Ok;
}

std::optional<std::pair<int, int>> parseKeyName(const QString &name)
{
    static constexpr std::array<int, 7> letters = {9, 11, 0, 2, 4, 5, 7};  // A..G
    auto letterAt = [&](int i) -> int {
        const char16_t u = QChar(name.at(i)).toUpper().unicode();
        return u >= 'A' && u <= 'G' ? letters[std::size_t(u - 'A')] : -1;
    };
    auto accidentalOf = [](QChar c) { return c == u'#' || c == u'♯' ? 1 : c == u'b' || c == u'♭' ? -1 : 0; };
    if (name.size() == 1 && letterAt(0) >= 0)
        return std::pair{letterAt(0), 0};
    if (name.size() != 2)
        return std::nullopt;
    if (accidentalOf(name.at(0)) && letterAt(1) >= 0)
        return std::pair{mod12(letterAt(1) + accidentalOf(name.at(0))), accidentalOf(name.at(0))};
    if (letterAt(0) >= 0 && accidentalOf(name.at(1)))
        return std::pair{mod12(letterAt(0) + accidentalOf(name.at(1))), accidentalOf(name.at(1))};
    return std::nullopt;
}

}  // namespace velorin::jianpu
