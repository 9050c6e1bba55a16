#include "score/JianpuText.h"

#include "score/JianpuDegrees.h"
#include "score/JianpuRepeats.h"
#include "score/JianpuWords.h"
#include "score/ScoreText.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <optional>

namespace velorin {

using namespace jianpu;

namespace {

constexpr int kMostParts = 15;  // every MIDI channel but the drums'

// A length as a player reads it: "3", "1.5", "2/3".
QString beatsWords(Beats b)
{
    std::int64_t den = b.den();
    while (den % 2 == 0)
        den /= 2;
    if (den == 1)
        return QString::number(b.toDouble(), 'g', 6);
    return QStringLiteral("%1/%2").arg(b.num()).arg(b.den());
}

class Reader {
public:
    explicit Reader(const QString &text) : m_text(text) {}

    JianpuReading run()
    {
        m_parts.emplace_back();
        int lineNo = 0;
        int offset = 0;
        const int size = int(m_text.size());
        while (offset <= size) {
            int end = int(m_text.indexOf(QLatin1Char('\n'), offset));
            if (end < 0)
                end = size;
            QString line = m_text.mid(offset, end - offset);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            readLine(line, ++lineNo, offset);
            offset = end + 1;
        }
        finish();
        std::stable_sort(m_result.issues.begin(), m_result.issues.end(),
                         [](const JianpuIssue &a, const JianpuIssue &b) { return a.spot.offset < b.spot.offset; });
        return std::move(m_result);
    }

private:
    struct PartState {
        ScorePart part;
        std::vector<JianpuSpot> spots;
        Beats at;
        Beats barStart;
        int barsClosed = 0;
        // The note or chord a dash or a tie goes with: notes [lastBegin, lastEnd).
        std::ptrdiff_t lastBegin = -1;
        std::ptrdiff_t lastEnd = -1;
        bool tiePending = false;
        JianpuSpot tieSpot;
        int tupletActual = 1;
        int tupletNormal = 1;
        JianpuSpot tupletSpot;
        std::vector<std::size_t> verseCursor;  // by verse - 1: the next note a syllable takes
        std::vector<bool> verseJoins;          // by verse - 1: the last syllable joins the next
        int keyTonic = 0;                      // of the major scale the degrees are read in
        // jianpu-ly's R{ … } A{ … | … }: the brace open, where it opened, and
        // a repeat's "}" waiting to see whether its alternatives follow.
        enum class Brace { None, Repeat, Alternatives };
        Brace brace = Brace::None;
        JianpuSpot braceSpot;
        int alternative = 0;
        bool repeatClosing = false;
        Beats repeatClosedAt;
        JianpuSpot repeatClosedSpot;
        // A short bar is only wrong when music follows it: the last bar of
        // a tune with an upbeat is short by the upbeat.
        std::optional<JianpuIssue> shortBar;
        Beats shortBarLength;
    };

    PartState &part() { return m_parts.back(); }
    bool firstPart() const { return m_parts.size() == 1; }

    void issue(JianpuIssue::Kind kind, const JianpuSpot &spot, const QString &message)
    {
        m_result.issues.push_back({kind, spot, message});
    }
    void error(const JianpuSpot &spot, const QString &message) { issue(JianpuIssue::Kind::Error, spot, message); }
    void warning(const JianpuSpot &spot, const QString &message) { issue(JianpuIssue::Kind::Warning, spot, message); }

    void readLine(const QString &line, int lineNo, int lineOffset)
    {
        int start = 0;
        while (start < line.size() && line.at(start).isSpace())
            ++start;
        if (start == line.size()) {
            m_lyricsFollow = false;
            return;
        }
        if (m_lyricsFollow) {
            readLyrics(line, start, lineNo, lineOffset);
            return;
        }
        const QStringView rest = QStringView(line).mid(start);
        if (rest.startsWith(QLatin1Char('%'))) {
            // A first line "% Title" names the tune; later ones are comments.
            if (!m_sawContent && m_result.score.title.isEmpty())
                m_result.score.title = rest.mid(1).trimmed().toString();
            m_sawContent = true;
            return;
        }
        m_sawContent = true;
        if (rest.size() >= 2 && (rest.at(0) == u'L' || rest.at(0) == u'H') && (rest.at(1) == u':' || rest.at(1) == u'：')) {
            // "L:" alone: the lyrics are on the lines below, up to a blank line.
            if (rest.mid(2).trimmed().isEmpty())
                m_lyricsFollow = true;
            else
                readLyrics(line, start + 2, lineNo, lineOffset);
            return;
        }
        if (rest.at(0).isLetter() && rest.at(0).unicode() < 128) {
            const qsizetype eq = rest.indexOf(QLatin1Char('='));
            bool header = eq > 0;
            for (qsizetype i = 0; header && i < eq; ++i)
                header = rest.at(i).unicode() < 128 && (rest.at(i).isLetterOrNumber() || rest.at(i) == u'_' || rest.at(i) == u'-');
            if (header) {
                readHeader(rest.left(eq).toString().toLower(), rest.mid(eq + 1).trimmed().toString(),
                           {lineNo, start + 1, int(rest.size()), lineOffset + start});
                return;
            }
        }
        for (const Word &word : splitWords(line, start, lineNo, lineOffset))
            readWord(word);
    }

    void readHeader(const QString &name, const QString &value, const JianpuSpot &spot)
    {
        if (name == u"title") {
            m_result.score.title = value;
        } else if (name == u"program") {
            bool ok = false;
            const int program = value.toInt(&ok);
            if (!ok || program < 0 || program > 127)
                error(spot, QCoreApplication::translate("JianpuText", "音色“%1”无效，应为0到127").arg(value));
            else
                part().part.program = program;
        }
        // Other headers (composer, arranger, ...) are for printing; the
        // score keeps none of them.
    }

    void readWord(const Word &word)
    {
        const QString &t = word.text;
        // By their characters: comparing with a literal measures it on every word.
        const bool alternativesBrace = t.size() == 2 && t.at(0) == u'A' && t.at(1) == u'{';
        if (part().repeatClosing && !alternativesBrace)
            closeRepeat();
        if (alternativesBrace || (t.size() == 2 && t.at(0) == u'R' && t.at(1) == u'{') || (t.size() == 1 && t.at(0) == u'}') ||
            (t.size() == 1 && t.at(0) == u'|' && part().brace == PartState::Brace::Alternatives)) {
            brace(word);
        } else if (t.size() == 8 && t == u"NextPart") {
            nextPart(word);
        } else if (isBarLine(t)) {
            barLine(word, t.endsWith(QLatin1Char(':')), t.startsWith(QLatin1Char(':')),
                    t.size() == 2 && (t.at(1) == u'|' || t.at(1) == u']'), 0);
        } else if (const int ending = endingOf(t)) {
            barLine(word, false, t.startsWith(QLatin1Char(':')), false, ending);
        } else if (t.size() == 1 && t.at(0) == u'-') {
            dash(word);
        } else if (t.size() == 1 && t.at(0) == u'~') {
            tie(word);
        } else if (t.size() == 2 && t.at(1) == u'[' && t.at(0) >= u'2' && t.at(0) <= u'9') {
            openTuplet(word, t.at(0).unicode() - '0');
        } else if (t.size() == 1 && t.at(0) == u']') {
            closeTuplet(word);
        } else if (t.contains(QLatin1Char('/'))) {
            timeSignature(word);
        } else if (t.contains(QLatin1Char('='))) {
            keyOrTempo(word);
        } else {
            note(word);
        }
    }

    void nextPart(const Word &word)
    {
        finishPart();
        if (part().part.voices.empty())
            return;  // nothing yet in this part: the music after NextPart is still it
        if (int(m_parts.size()) == kMostParts) {
            error(word.spot, QCoreApplication::translate("JianpuText", "声部太多，最多%1个").arg(kMostParts));
            return;
        }
        m_parts.emplace_back();
        part().keyTonic = m_firstKeyTonic;
    }

    // "|", "||", "|]", "|:", "||:", ":|", ":||", ":|:", ":||:".
    static bool isBarLine(const QString &t)
    {
        const qsizetype n = t.size();
        if (n == 0 || n > 4)
            return false;
        qsizetype i = t.at(0) == u':' ? 1 : 0;
        const qsizetype first = i;
        while (i < n && t.at(i) == u'|')
            ++i;
        const qsizetype bars = i - first;
        if (bars < 1 || bars > 2)
            return false;
        if (i == n)
            return true;
        if (t.at(i) == u']')
            return i + 1 == n && bars == 1 && first == 0;
        return t.at(i) == u':' && i + 1 == n;
    }

    // "|1.", ":|2.": a bar line that opens an ending; 0 for any other word.
    static int endingOf(const QString &t)
    {
        const qsizetype bar = t.startsWith(QLatin1Char(':')) ? 1 : 0;
        if (t.size() != bar + 3 || t.at(bar) != u'|' || t.at(bar + 2) != u'.' || t.at(bar + 1) < u'1' || t.at(bar + 1) > u'9')
            return 0;
        return t.at(bar + 1).unicode() - '0';
    }

    void barLine(const Word &word, bool repeatStart, bool repeatEnd, bool doubleBar, int ending)
    {
        PartState &p = part();
        if (p.tupletActual != 1) {
            error(p.tupletSpot, QCoreApplication::translate("JianpuText", "连音组缺少“]”"));
            p.tupletActual = p.tupletNormal = 1;
        }
        const Beats length = p.at - p.barStart;
        if (length > Beats()) {
            const Beats full = m_result.score.timeAt(p.barStart).barLength();
            Beats expected = full;
            if (p.barsClosed == 0) {
                if (firstPart() && !m_pickupDeclared && length < full)
                    m_result.score.pickup = length;  // a short first bar is the upbeat
                if (m_result.score.pickup > Beats())
                    expected = m_result.score.pickup;
            }
            if (length != expected) {
                if (p.barsClosed == 0 && m_result.score.pickup > Beats())
                    warning(word.spot, QCoreApplication::translate("JianpuText", "弱起小节应为%1拍，这里是%2拍").arg(beatsWords(expected), beatsWords(length)));
                else if (length < expected) {
                    p.shortBar = JianpuIssue{JianpuIssue::Kind::Warning, word.spot,
                                             QCoreApplication::translate("JianpuText", "这一小节只有%1拍，应为%2拍").arg(beatsWords(length), beatsWords(expected))};
                    p.shortBarLength = full - length;
                }
                else
                    warning(word.spot, QCoreApplication::translate("JianpuText", "这一小节有%1拍，超过了%2拍").arg(beatsWords(length), beatsWords(expected)));
            }
            ++p.barsClosed;
            p.barStart = p.at;
        }
        repeatMark(word.spot, p.at, repeatEnd, repeatStart, doubleBar, ending);
    }

    // jianpu-ly's repeats: "R{ A }" is |: A :| and "R{ A } A{ B | C }" is
    // |: A |1. B :|2. C ||, the braces standing where the music is (no
    // bar line, so no bar check), "|" parting the alternatives.
    void brace(const Word &word)
    {
        using Brace = PartState::Brace;
        PartState &p = part();
        const QString &t = word.text;
        if (t == u"R{" && p.brace == Brace::None) {
            p.brace = Brace::Repeat;
            p.braceSpot = word.spot;
            repeatMark(word.spot, p.at, false, true, false, 0);
        } else if (t == u"A{" && p.repeatClosing) {
            p.repeatClosing = false;
            p.brace = Brace::Alternatives;
            p.braceSpot = word.spot;
            p.alternative = 1;
            repeatMark(word.spot, p.repeatClosedAt, false, false, false, 1);
        } else if (t == u"|") {
            repeatMark(word.spot, p.at, true, false, false, ++p.alternative);
        } else if (t == u"}" && p.brace == Brace::Repeat) {
            p.brace = Brace::None;
            p.repeatClosing = true;
            p.repeatClosedAt = p.at;
            p.repeatClosedSpot = word.spot;
        } else if (t == u"}" && p.brace == Brace::Alternatives) {
            p.brace = Brace::None;
            if (p.alternative == 1 && firstPart() && m_repeats.openEnding() == 1) {
                error(p.braceSpot, QCoreApplication::translate("JianpuText", "“A{ }”里只有一个结尾，应以“|”分开"));
                m_repeats.dropOpenEnding();
            } else {
                repeatMark(word.spot, p.at, false, false, true, 0);
            }
        } else if (t == u"}") {
            error(word.spot, QCoreApplication::translate("JianpuText", "“}”前面没有“R{”或“A{”"));
        } else if (t == u"A{") {
            error(word.spot, QCoreApplication::translate("JianpuText", "“A{”应紧跟在“R{ … }”后面"));
        } else {
            error(word.spot, QCoreApplication::translate("JianpuText", "“R{”里不能再套“R{”"));
        }
    }

    // A repeat's "}" with no alternatives after it: a plain :| there.
    void closeRepeat()
    {
        PartState &p = part();
        p.repeatClosing = false;
        repeatMark(p.repeatClosedSpot, p.repeatClosedAt, true, false, false, 0);
    }

    // A repeat's or an ending's mark at `at`, checked, then walked.
    void repeatMark(const JianpuSpot &spot, Beats at, bool repeatEnd, bool repeatStart, bool doubleBar, int ending)
    {
        if (!firstPart())
            return;  // the first part's repeats say how every part is played
        using Problem = RepeatWalk::Problem;
        switch (m_repeats.check(repeatEnd, repeatStart, ending)) {
        case Problem::None:
            break;
        case Problem::EndingNeedsRepeat:
            error(spot, QCoreApplication::translate("JianpuText", "第%1结尾应紧跟在反复记号后面，写作“:|%1.”").arg(ending));
            ending = 0;
            break;
        case Problem::EndingOutOfOrder:
            error(spot, ending == 1 ? QCoreApplication::translate("JianpuText", "第1结尾应写作“|1.”，且前面的结尾已经结束")
                                         : QCoreApplication::translate("JianpuText", "第%1结尾前面没有第%2结尾").arg(ending).arg(ending - 1));
            ending = 0;
            repeatEnd = repeatEnd && m_repeats.check(true, repeatStart, 0) == Problem::None;
            break;
        case Problem::RepeatNeedsEnding:
            error(spot, QCoreApplication::translate("JianpuText", "“:|”后面缺少下一个结尾，应写作“:|%1.”").arg(m_repeats.openEnding() + 1));
            repeatEnd = false;
            break;
        }
        if (m_repeats.firstEndingLeftOpen(repeatStart, doubleBar))
            dropFirstEnding();
        m_repeats.barLine(at, repeatEnd, repeatStart, doubleBar, ending);
        if (ending == 1)
            m_firstEndingSpot = spot;
    }

    // Ending 1 that never went back to the repeat: its bracket is left out.
    void dropFirstEnding()
    {
        error(m_firstEndingSpot, QCoreApplication::translate("JianpuText", "第1结尾后面缺少“:|2.”"));
        m_repeats.dropOpenEnding();
    }

    // Music after a short bar: it was not the last one.
    void musicFollows(PartState &p)
    {
        if (p.shortBar) {
            m_result.issues.push_back(*p.shortBar);
            p.shortBar.reset();
        }
    }

    void dash(const Word &word)
    {
        PartState &p = part();
        if (p.lastBegin < 0 || p.tiePending) {
            error(word.spot, p.tiePending ? QCoreApplication::translate("JianpuText", "“~”后面应是音符") : QCoreApplication::translate("JianpuText", "“-”前面没有音符"));
            return;
        }
        musicFollows(p);
        const Beats more = Beats(p.tupletNormal, p.tupletActual);
        for (std::ptrdiff_t i = p.lastBegin; i < p.lastEnd; ++i)
            p.part.voices[0].notes[std::size_t(i)].duration += more;
        p.at += more;
    }

    void tie(const Word &word)
    {
        PartState &p = part();
        if (p.lastBegin < 0 || p.part.voices[0].notes[std::size_t(p.lastBegin)].isRest()) {
            error(word.spot, QCoreApplication::translate("JianpuText", "“~”前面没有音符"));
            return;
        }
        p.tiePending = true;
        p.tieSpot = word.spot;
    }

    void openTuplet(const Word &word, int actual)
    {
        PartState &p = part();
        if (p.tupletActual != 1) {
            error(word.spot, QCoreApplication::translate("JianpuText", "连音组里不能再套连音组"));
            return;
        }
        p.tupletActual = actual;
        p.tupletNormal = tupletNormal(actual);
        p.tupletSpot = word.spot;
    }

    void closeTuplet(const Word &word)
    {
        PartState &p = part();
        if (p.tupletActual == 1) {
            error(word.spot, QCoreApplication::translate("JianpuText", "“]”前面没有连音组的开头"));
            return;
        }
        p.tupletActual = p.tupletNormal = 1;
    }

    void timeSignature(const Word &word)
    {
        const QStringList pieces = word.text.split(QLatin1Char(','));
        const QStringList fraction = pieces.front().split(QLatin1Char('/'));
        bool okN = false, okD = false, okP = true;
        const int numerator = fraction.size() == 2 ? fraction[0].toInt(&okN) : 0;
        const int denominator = fraction.size() == 2 ? fraction[1].toInt(&okD) : 0;
        const int pickup = pieces.size() == 2 ? pieces[1].toInt(&okP) : 0;
        auto powerOfTwo = [](int v) { return v > 0 && v <= 64 && (v & (v - 1)) == 0; };
        if (!okN || !okD || !okP || pieces.size() > 2 || numerator < 1 || numerator > 32 || !powerOfTwo(denominator) ||
            (pieces.size() == 2 && !powerOfTwo(pickup))) {
            error(word.spot, QCoreApplication::translate("JianpuText", "拍号“%1”无效").arg(word.text));
            return;
        }
        PartState &p = part();
        if (!firstPart())
            return;  // parts share the first part's bars
        if (p.at != p.barStart)
            warning(word.spot, QCoreApplication::translate("JianpuText", "拍号应写在小节开头"));
        m_result.score.times.push_back({p.at, numerator, denominator});
        if (pieces.size() == 2) {
            const Beats length(4, pickup);
            if (p.at.isZero() && length < m_result.score.times.back().barLength()) {
                m_result.score.pickup = length;
                m_pickupDeclared = true;
            } else {
                warning(word.spot, QCoreApplication::translate("JianpuText", "弱起只能写在开头，且短于一小节"));
            }
        }
    }

    void keyOrTempo(const Word &word)
    {
        const qsizetype eq = word.text.indexOf(QLatin1Char('='));
        const QString left = word.text.left(eq);
        const QString right = word.text.mid(eq + 1);
        bool number = false;
        const int value = right.toInt(&number);
        if (number || (!right.isEmpty() && right.at(0).isDigit())) {
            // A tempo: the beat note (4 a quarter, 8 an eighth, 4. a dotted
            // quarter, ♩ a quarter) and how many a minute.
            Beats beat;
            QString unit = left;
            const bool dotted = unit.endsWith(QLatin1Char('.'));
            if (dotted)
                unit.chop(1);
            bool okUnit = false;
            const int den = unit == u"♩" ? 4 : unit.toInt(&okUnit);
            if ((okUnit || unit == u"♩") && (den == 1 || den == 2 || den == 4 || den == 8 || den == 16))
                beat = Beats(4, den) * (dotted ? Beats(3, 2) : Beats(1));
            const double bpm = value * beat.toDouble();
            if (!number || beat.isZero() || value < 1 || bpm < 10 || bpm > 1000) {
                error(word.spot, QCoreApplication::translate("JianpuText", "速度“%1”无效").arg(word.text));
                return;
            }
            if (firstPart())
                m_result.score.tempos.push_back({part().at, bpm});
            return;
        }
        const auto name = parseKeyName(right);
        if ((left != u"1" && left != u"6") || !name) {
            error(word.spot, QCoreApplication::translate("JianpuText", "调号“%1”无效").arg(word.text));
            return;
        }
        const bool minor = left == u"6";
        const int tonic = minor ? mod12(name->first + 3) : name->first;
        part().keyTonic = tonic;
        if (!firstPart())
            return;
        m_result.score.keys.push_back({part().at, ScoreKey::fifthsOfMajor(tonic, name->second), minor});
        if (part().at.isZero())
            m_firstKeyTonic = tonic;
    }

    void note(const Word &word)
    {
        NoteWord &w = m_word;
        switch (parseNote(word.text, &w)) {
        case NoteParse::NotANote:
            error(word.spot, QCoreApplication::translate("JianpuText", "无法识别“%1”").arg(word.text));
            return;
        case NoteParse::RestWithMarks:
            error(word.spot, QCoreApplication::translate("JianpuText", "休止符“0”不能带升降号或高低点"));
            return;
        case NoteParse::TooManyDots:
            error(word.spot, QCoreApplication::translate("JianpuText", "附点太多：“%1”").arg(word.text));
            return;
        case NoteParse::RestInChord:
            error(word.spot, QCoreApplication::translate("JianpuText", "和弦“%1”里不能有休止符“0”").arg(word.text));
            return;
        case NoteParse::ChordSignAfter:
            error(word.spot, QCoreApplication::translate("JianpuText", "和弦“%1”的升降号应写在音级前面").arg(word.text));
            return;
        case NoteParse::Ok:
            break;
        }
        PartState &p = part();
        musicFollows(p);
        ScoreNote n;
        n.onset = p.at;
        n.duration = w.length * Beats(p.tupletNormal, p.tupletActual);
        n.tupletActual = p.tupletActual;
        n.tupletNormal = p.tupletNormal;
        // A chord is its notes at one onset, the top one first.
        std::vector<ScoreNote> &chord = m_chord;
        chord.clear();
        for (const Tone &t : w.tones) {
            n.pitch = tonicMidi(p.keyTonic) + kScale[std::size_t(t.degree - 1)] + t.accidental + 12 * t.octave;
            if (n.pitch < 0 || n.pitch > 127) {
                error(word.spot, QCoreApplication::translate("JianpuText", "“%1”超出了音域").arg(word.text));
                return;
            }
            for (const ScoreNote &other : chord)
                if (other.pitch == n.pitch) {
                    error(word.spot, QCoreApplication::translate("JianpuText", "和弦“%1”里有两个相同的音").arg(word.text));
                    return;
                }
            chord.push_back(n);
        }
        if (chord.empty())
            chord.push_back(n);  // a rest
        if (chord.size() > 1)  // its pitches differ, so no order between equals to keep
            std::sort(chord.begin(), chord.end(), [](const ScoreNote &a, const ScoreNote &b) { return a.pitch > b.pitch; });
        if (p.part.voices.empty())
            p.part.voices.emplace_back();
        std::vector<ScoreNote> &notes = p.part.voices[0].notes;
        if (p.tiePending) {
            // Each note goes on in the next note or chord where that has its pitch.
            p.tiePending = false;
            bool tied = false;
            for (ScoreNote &to : chord)
                for (std::ptrdiff_t i = p.lastBegin; i < p.lastEnd; ++i) {
                    ScoreNote &from = notes[std::size_t(i)];
                    if (from.pitch == to.pitch && !to.isRest()) {
                        from.tieToNext = true;
                        to.tiedFromPrevious = true;
                        tied = true;
                    }
                }
            if (!tied)
                warning(p.tieSpot, QCoreApplication::translate("JianpuText", "“~”两边的音高不同，没有连起来"));
        }
        p.lastBegin = std::ptrdiff_t(notes.size());
        for (ScoreNote &c : chord) {
            notes.push_back(std::move(c));
            p.spots.push_back(word.spot);
        }
        p.lastEnd = std::ptrdiff_t(notes.size());
        p.at += n.duration;
    }

    // A lyric line: its syllables go, in turn, to the notes of this part
    // that no earlier line of the same verse has taken.
    void readLyrics(const QString &line, int from, int lineNo, int lineOffset)
    {
        std::vector<Word> words = splitWords(line, from, lineNo, lineOffset);
        int verse = 1;
        if (!words.empty()) {
            const QString &first = words.front().text;
            bool ok = false;
            const int number = first.endsWith(QLatin1Char('.')) ? first.chopped(1).toInt(&ok) : 0;
            if (ok && number >= 1 && number <= 99) {
                verse = number;
                words.erase(words.begin());
            }
        }
        struct Syllable {
            QString text;
            JianpuSpot spot;
            bool hold = false;
            bool joinsNext = false;
        };
        std::vector<Syllable> syllables;
        for (const Word &word : words) {
            if (word.text == u"-" || word.text == u"_" || word.text == u"—") {
                syllables.push_back({{}, word.spot, true, false});
                continue;
            }
            Syllable run;
            int runStart = 0;
            auto flush = [&](int at) {
                if (!run.text.isEmpty()) {
                    run.spot = {lineNo, word.spot.column + runStart, at - runStart, word.spot.offset + runStart};
                    syllables.push_back(run);
                }
                run = Syllable();
            };
            for (int i = 0; i < word.text.size(); ++i) {
                const QChar c = word.text.at(i);
                if (run.text.isEmpty())
                    runStart = i;
                if (isCjk(c)) {
                    flush(i);
                    runStart = i;
                    run.text = c;
                    flush(i + 1);
                } else if (c == u'-') {
                    if (!run.text.isEmpty()) {
                        run.joinsNext = true;
                        flush(i);
                    } else if (!syllables.empty() && !syllables.back().hold) {
                        syllables.back().joinsNext = true;
                    }
                } else if (c == u'_') {
                    flush(i);
                    syllables.push_back({{}, {lineNo, word.spot.column + i, 1, word.spot.offset + i}, true, false});
                } else if (c.isPunct() && run.text.isEmpty() && !syllables.empty() && !syllables.back().hold) {
                    syllables.back().text += c;  // "，" after a character belongs to it
                } else {
                    run.text += c;
                }
            }
            flush(int(word.text.size()));
        }

        PartState &p = part();
        if (p.verseCursor.size() < std::size_t(verse)) {
            p.verseCursor.resize(std::size_t(verse), 0);
            p.verseJoins.resize(std::size_t(verse), false);
        }
        std::size_t &cursor = p.verseCursor[std::size_t(verse - 1)];
        std::vector<ScoreNote> *notes = p.part.voices.empty() ? nullptr : &p.part.voices[0].notes;
        for (const Syllable &syllable : syllables) {
            // A chord takes one syllable, on its top note.
            auto takesNone = [&](std::size_t i) {
                const ScoreNote &n = (*notes)[i];
                return n.isRest() || n.tiedFromPrevious || (i > 0 && (*notes)[i - 1].onset == n.onset);
            };
            while (notes && cursor < notes->size() && takesNone(cursor))
                ++cursor;
            if (!notes || cursor >= notes->size()) {
                warning(syllable.spot, QCoreApplication::translate("JianpuText", "歌词比音符多：从“%1”起没有音符").arg(syllable.hold ? QStringLiteral("_") : syllable.text));
                return;
            }
            ScoreNote &n = (*notes)[cursor++];
            if (syllable.hold)
                continue;
            const bool fromPrevious = p.verseJoins[std::size_t(verse - 1)];
            using S = ScoreLyric::Syllabic;
            const S syllabic = fromPrevious ? (syllable.joinsNext ? S::Middle : S::End) : (syllable.joinsNext ? S::Begin : S::Single);
            n.lyrics.push_back({verse, syllable.text, syllabic});
            p.verseJoins[std::size_t(verse - 1)] = syllable.joinsNext;
        }
    }

    void finishPart()
    {
        PartState &p = part();
        if (p.repeatClosing)
            closeRepeat();
        if (p.brace != PartState::Brace::None) {
            error(p.braceSpot, QCoreApplication::translate("JianpuText", "“%1”缺少“}”").arg(p.brace == PartState::Brace::Repeat ? QStringLiteral("R{") : QStringLiteral("A{")));
            p.brace = PartState::Brace::None;
        }
        if (p.tupletActual != 1) {
            error(p.tupletSpot, QCoreApplication::translate("JianpuText", "连音组缺少“]”"));
            p.tupletActual = p.tupletNormal = 1;
        }
        if (p.tiePending) {
            warning(p.tieSpot, QCoreApplication::translate("JianpuText", "“~”后面没有音符"));
            p.tiePending = false;
        }
        if (p.shortBar && p.shortBarLength != m_result.score.pickup)
            m_result.issues.push_back(*p.shortBar);
        p.shortBar.reset();
        p.lastBegin = p.lastEnd = -1;
    }

    void finish()
    {
        finishPart();
        Score &score = m_result.score;
        if (m_repeats.openEnding() == 1)
            dropFirstEnding();
        Beats end;
        for (const PartState &p : m_parts)
            end = std::max(end, p.at);
        m_repeats.finish(end);
        score.playOrder = m_repeats.playOrder();
        score.endings = m_repeats.endings();
        for (PartState &p : m_parts) {
            if (p.part.voices.empty() || p.part.voices[0].notes.empty())
                continue;
            const int index = int(score.parts.size());
            p.part.channel = index < 9 ? index : index + 1;
            p.part.name = QCoreApplication::translate("Score", "声部 %1").arg(index + 1);  // as the other readers name parts
            score.parts.push_back(std::move(p.part));
            m_result.noteSpots.push_back(std::move(p.spots));
        }
        // Jianpu is always in a key: 1=C when the text names none.
        if (score.keys.empty() || !score.keys.front().at.isZero())
            score.keys.insert(score.keys.begin(), ScoreKey{});
        score.normalise();
    }

    const QString &m_text;
    JianpuReading m_result;
    std::vector<PartState> m_parts;
    bool m_sawContent = false;
    bool m_lyricsFollow = false;
    bool m_pickupDeclared = false;
    int m_firstKeyTonic = 0;
    NoteWord m_word;                // the word being read, its room kept
    std::vector<ScoreNote> m_chord;  // the notes of that word
    RepeatWalk m_repeats;
    JianpuSpot m_firstEndingSpot;
};

}  // namespace

bool JianpuReading::hasErrors() const
{
    return std::any_of(issues.begin(), issues.end(), [](const JianpuIssue &i) { return i.kind == JianpuIssue::Kind::Error; });
}

QString JianpuReading::firstError() const
{
    for (const JianpuIssue &i : issues)
        if (i.kind == JianpuIssue::Kind::Error)
            return QCoreApplication::translate("JianpuText", "第%1行第%2列：%3").arg(i.spot.line).arg(i.spot.column).arg(i.message);
    return {};
}

JianpuReading readJianpuText(const QString &text)
{
    return Reader(text).run();
}

bool readJianpuFile(const QByteArray &bytes, Score *score, QString *why)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    JianpuReading reading = readJianpuText(scoreText(body));
    if (reading.hasErrors()) {
        if (why)
            *why = reading.firstError();
        return false;
    }
    *score = std::move(reading.score);
    return true;
}

}  // namespace velorin
