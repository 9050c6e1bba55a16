#include "score/MusicXmlScore.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace velorin {

namespace {

// Every position stays within these, so sums and products of two of them
// never leave 64 bits: a score longer than a day of music, or finer than a
// millionth of a beat, is no score.
constexpr std::int64_t LongestBeats = ScoreLongestBeats;
constexpr std::int64_t FinestDen = 1'000'000;
constexpr int MostMeasures = 100'000;

// A MusicXML decimal ("480", "0.5") as an exact fraction: at most seven
// whole digits and three after the point.
std::optional<Beats> decimal(QStringView text)
{
    text = text.trimmed();
    std::int64_t num = 0;
    std::int64_t den = 1;
    int whole = 0;
    int fraction = 0;
    bool point = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            if (point ? ++fraction > 3 : ++whole > 7)
                return std::nullopt;
            num = num * 10 + (c.unicode() - '0');
            if (point)
                den *= 10;
        } else {
            return std::nullopt;
        }
    }
    if (whole + fraction == 0)
        return std::nullopt;
    return Beats(num, den);
}

std::optional<int> integer(QStringView text, int least, int most)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < least || value > most)
        return std::nullopt;
    return value;
}

bool inRange(Beats b)
{
    return b.den() <= FinestDen && b.num() <= LongestBeats * b.den() && b.num() >= -LongestBeats * b.den();
}

struct Instrument {
    int channel = -1;  // 0..15 when the file names one
    int program = -1;
    int unpitched = -1;  // the kit's key for an unpitched instrument
};

struct PartInfo {
    QString name;
    Instrument first;
    std::map<QString, Instrument> instruments;
};

struct MeasureMarks {
    Beats start;
    Beats length;
    bool forward = false;
    int backwardTimes = 0;    // times the repeated bars play; 0 when none ends here
    std::vector<int> ending;  // the endings (passes) this bar belongs to
    bool endingStops = false; // an ending's bracket ends at this bar's right
};

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_xml(bytes) { }
    bool read(Score *score, QString *why);

private:
    bool fail(const QString &text)
    {
        if (m_error.isEmpty())
            m_error = text;
        return false;
    }
    bool damagedAt(const QString &what)
    {
        // A cut or malformed document is said as such, whatever it cut short.
        if (m_xml.hasError())
            return fail(
                QCoreApplication::translate("Score", "MusicXML 文件已损坏（第 %1 行）").arg(m_xml.lineNumber()));
        return fail(
            QCoreApplication::translate("Score", "MusicXML 文件第 %1 行有误（%2）").arg(m_xml.lineNumber()).arg(what));
    }
    QString text() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }
    bool readPartList();
    bool readPart(bool first);
    bool readMeasure(ScorePart &part, bool first);
    bool readAttributes(bool first);
    bool readNote(ScorePart &part);
    bool readDirection(ScorePart &part);
    void readSound(ScorePart &part);
    bool readBarline(MeasureMarks &marks);
    bool advance(Beats by);
    std::optional<Beats> duration();
    void repeatsToPlayOrder();

    QXmlStreamReader m_xml;
    QString m_error;
    Score m_score;
    std::map<QString, PartInfo> m_infos;
    std::map<QString, int> m_verses;
    std::vector<MeasureMarks> m_marks;  // of the first part
    std::vector<ScoreKey> m_partKeys;   // of the part being read
    bool m_firstImplicit = false;

    // The state of the part being read.
    const PartInfo *m_info = nullptr;
    std::optional<Beats> m_division;  // beats a division
    Beats m_cursor;
    Beats m_measureStart;
    Beats m_measureEnd;
    Beats m_lastOnset;
    int m_velocity = 80;
    int m_transpose = 0;
    std::optional<Beats> m_pedalDown;
    std::map<QString, std::size_t> m_voiceIndex;
    int m_nextChannel = 0;
};

bool Reader::read(Score *score, QString *why)
{
    while (!m_xml.atEnd() && !m_xml.isStartElement())
        m_xml.readNext();
    if (m_xml.hasError() || !m_xml.isStartElement())
        fail(QCoreApplication::translate("Score", "这不是 MusicXML 乐谱"));
    else if (m_xml.name() == QLatin1String("score-timewise"))
        fail(QCoreApplication::translate("Score", "只能读取按声部（partwise）写的 MusicXML 乐谱"));
    else if (m_xml.name() != QLatin1String("score-partwise"))
        fail(QCoreApplication::translate("Score", "这不是 MusicXML 乐谱"));
    bool firstPart = true;
    while (m_error.isEmpty() && m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        if (name == QLatin1String("work")) {
            while (m_xml.readNextStartElement())
                if (m_xml.name() == QLatin1String("work-title"))
                    m_score.title = text().trimmed();
                else
                    m_xml.skipCurrentElement();
        } else if (name == QLatin1String("movement-title")) {
            const QString title = text().trimmed();
            if (m_score.title.isEmpty())
                m_score.title = title;
        } else if (name == QLatin1String("part-list")) {
            readPartList();
        } else if (name == QLatin1String("part")) {
            if (readPart(firstPart))
                firstPart = false;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // The rest of the document must be whole too.
    while (m_error.isEmpty() && !m_xml.atEnd())
        m_xml.readNext();
    if (m_error.isEmpty() && m_xml.hasError())
        fail(QCoreApplication::translate("Score", "MusicXML 文件已损坏（第 %1 行）").arg(m_xml.lineNumber()));
    if (m_error.isEmpty() && m_score.parts.empty())
        fail(QCoreApplication::translate("Score", "乐谱里没有声部"));
    if (!m_error.isEmpty()) {
        if (why)
            *why = m_error;
        return false;
    }
    for (const MeasureMarks &marks : m_marks)
        m_score.measures.push_back(marks.start);
    if (!m_marks.empty()) {
        const MeasureMarks &first = m_marks.front();
        const Beats bar = m_score.timeAt(Beats()).barLength();
        if (m_marks.size() > 1 && (m_firstImplicit || first.length < bar) && first.length > Beats())
            m_score.pickup = first.length;
    }
    repeatsToPlayOrder();
    // Parts without a single voice (no notes at all) still show as parts.
    m_score.normalise();
    *score = std::move(m_score);
    return true;
}

bool Reader::readPartList()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("score-part")) {
            m_xml.skipCurrentElement();
            continue;
        }
        PartInfo &info = m_infos[m_xml.attributes().value(QLatin1String("id")).toString()];
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("part-name")) {
                info.name = text().trimmed();
            } else if (name == QLatin1String("midi-instrument")) {
                Instrument &instrument = info.instruments[m_xml.attributes().value(QLatin1String("id")).toString()];
                while (m_xml.readNextStartElement()) {
                    const auto field = m_xml.name();
                    if (field == QLatin1String("midi-channel"))
                        instrument.channel = integer(text(), 1, 16).value_or(0) - 1;
                    else if (field == QLatin1String("midi-program"))
                        instrument.program = integer(text(), 1, 128).value_or(0) - 1;
                    else if (field == QLatin1String("midi-unpitched"))
                        instrument.unpitched = integer(text(), 1, 128).value_or(0) - 1;
                    else
                        m_xml.skipCurrentElement();
                }
                if (info.instruments.size() == 1)
                    info.first = instrument;
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }
    return true;
}

bool Reader::readPart(bool first)
{
    const QString id = m_xml.attributes().value(QLatin1String("id")).toString();
    static const PartInfo unnamed;
    auto found = m_infos.find(id);
    m_info = found != m_infos.end() ? &found->second : &unnamed;
    ScorePart part;
    part.name = m_info->name;
    if (part.name.isEmpty())
        part.name = QCoreApplication::translate("Score", "声部 %1").arg(m_score.parts.size() + 1);
    part.program = std::max(0, m_info->first.program);
    part.drums = m_info->first.channel == 9;
    if (m_info->first.channel >= 0) {
        part.channel = m_info->first.channel;
    } else {
        part.channel = m_nextChannel == 9 ? ++m_nextChannel : m_nextChannel;
        m_nextChannel = (m_nextChannel + 1) % 16;
    }
    m_division.reset();
    m_cursor = m_measureStart = m_measureEnd = m_lastOnset = Beats();
    m_velocity = 80;
    m_transpose = 0;
    m_pedalDown.reset();
    m_voiceIndex.clear();
    m_partKeys.clear();
    int measures = 0;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("measure")) {
            m_xml.skipCurrentElement();
            continue;
        }
        if (++measures > MostMeasures)
            return damagedAt(QCoreApplication::translate("Score", "小节太多"));
        if (!readMeasure(part, first))
            return false;
    }
    if (m_pedalDown)
        part.pedals.push_back({*m_pedalDown, m_cursor});
    // The key is the first melodic part's (a drum staff's key means nothing).
    if (m_score.keys.empty() && !part.drums)
        m_score.keys = m_partKeys;
    // Unpitched notes make a drum part, which plays on the drum channel.
    if (part.drums)
        part.channel = 9;
    m_score.parts.push_back(std::move(part));
    return m_error.isEmpty();
}

bool Reader::advance(Beats by)
{
    m_cursor += by;
    if (!inRange(m_cursor))
        return damagedAt(QCoreApplication::translate("Score", "时值超出范围"));
    if (m_cursor < m_measureStart)
        return damagedAt(QCoreApplication::translate("Score", "退回到了小节之前"));
    m_measureEnd = std::max(m_measureEnd, m_cursor);
    return true;
}

std::optional<Beats> Reader::duration()
{
    const std::optional<Beats> value = decimal(text());
    if (!value || !m_division) {
        damagedAt(m_division ? QCoreApplication::translate("Score", "时值不是数字")
                             : QCoreApplication::translate("Score", "时值之前没有 divisions"));
        return std::nullopt;
    }
    const Beats beats = *value * *m_division;
    if (!inRange(beats)) {
        damagedAt(QCoreApplication::translate("Score", "时值超出范围"));
        return std::nullopt;
    }
    return beats;
}

bool Reader::readMeasure(ScorePart &part, bool first)
{
    MeasureMarks marks;
    m_measureStart = m_measureEnd = m_cursor;
    marks.start = m_cursor;
    const bool implicit = m_xml.attributes().value(QLatin1String("implicit")) == QLatin1String("yes");
    if (first && m_marks.empty())
        m_firstImplicit = implicit;
    while (m_error.isEmpty() && m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        if (name == QLatin1String("note")) {
            readNote(part);
        } else if (name == QLatin1String("backup") || name == QLatin1String("forward")) {
            const bool back = name == QLatin1String("backup");
            std::optional<Beats> by;
            while (m_error.isEmpty() && m_xml.readNextStartElement())
                if (m_xml.name() == QLatin1String("duration"))
                    by = duration();
                else
                    m_xml.skipCurrentElement();
            if (by)
                advance(back ? Beats() - *by : *by);
        } else if (name == QLatin1String("attributes")) {
            readAttributes(first);
        } else if (name == QLatin1String("direction")) {
            readDirection(part);
        } else if (name == QLatin1String("sound")) {
            readSound(part);
            m_xml.skipCurrentElement();
        } else if (name == QLatin1String("barline")) {
            readBarline(marks);
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (!m_error.isEmpty())
        return false;
    // A bar without notes lasts as its time signature says.
    if (m_measureEnd == m_measureStart)
        m_measureEnd = m_measureStart + (first ? m_score.timeAt(m_measureStart) : ScoreTime{}).barLength();
    if (!first && m_marks.size() > std::size_t(0)) {
        // Later parts keep to the first part's bar lines where it has them.
        const std::size_t index = std::size_t(std::count_if(
            m_marks.begin(), m_marks.end(), [&](const MeasureMarks &m) { return m.start < m_measureStart; }));
        if (index < m_marks.size() && m_marks[index].start == m_measureStart)
            m_measureEnd = std::max(m_measureEnd, m_measureStart + m_marks[index].length);
    }
    m_cursor = m_measureEnd;
    if (!inRange(m_cursor))
        return damagedAt(QCoreApplication::translate("Score", "时值超出范围"));
    marks.length = m_measureEnd - m_measureStart;
    if (first)
        m_marks.push_back(marks);
    return true;
}

bool Reader::readAttributes(bool first)
{
    while (m_error.isEmpty() && m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        if (name == QLatin1String("divisions")) {
            const std::optional<Beats> divisions = decimal(text());
            if (!divisions || divisions->isZero() || *divisions > Beats(100'000))
                return damagedAt(QCoreApplication::translate("Score", "divisions 有误"));
            m_division = Beats(1) / *divisions;
        } else if (name == QLatin1String("key")) {
            int fifths = 0;
            bool minor = false;
            bool seen = false;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("fifths")) {
                    const std::optional<int> value = integer(text(), -7, 7);
                    if (!value)
                        return damagedAt(QCoreApplication::translate("Score", "调号有误"));
                    fifths = *value;
                    seen = true;
                } else if (m_xml.name() == QLatin1String("mode")) {
                    minor = text().trimmed() == QLatin1String("minor");
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            if (seen)
                m_partKeys.push_back({m_cursor, fifths, minor});
        } else if (name == QLatin1String("time")) {
            int beats = 0;
            int beatType = 0;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("beats")) {
                    // "3+2" is five beats.
                    for (const QString &piece : text().split(QLatin1Char('+'))) {
                        const std::optional<int> value = integer(piece, 1, 64);
                        if (!value)
                            return damagedAt(QCoreApplication::translate("Score", "拍号有误"));
                        beats += *value;
                    }
                } else if (m_xml.name() == QLatin1String("beat-type")) {
                    const std::optional<int> value = integer(text(), 1, 64);
                    if (!value || (*value & (*value - 1)) != 0)
                        return damagedAt(QCoreApplication::translate("Score", "拍号有误"));
                    beatType = *value;
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            if (first && beats > 0 && beatType > 0 && beats <= 128)
                m_score.times.push_back({m_measureStart, beats, beatType});
        } else if (name == QLatin1String("transpose")) {
            int chromatic = 0;
            int octaves = 0;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("chromatic"))
                    chromatic = integer(text(), -24, 24).value_or(0);
                else if (m_xml.name() == QLatin1String("octave-change"))
                    octaves = integer(text(), -4, 4).value_or(0);
                else
                    m_xml.skipCurrentElement();
            }
            m_transpose = chromatic + 12 * octaves;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    return m_error.isEmpty();
}

bool Reader::readNote(ScorePart &part)
{
    bool grace = false;
    bool cue = false;
    bool chord = false;
    bool rest = false;
    bool unpitched = false;
    int step = -1;
    int octave = 4;
    double alter = 0;
    std::optional<Beats> length;
    QString voiceName = QStringLiteral("1");
    QString instrument;
    bool tieStart = false;
    bool tieStop = false;
    int actual = 1;
    int normal = 1;
    std::vector<ScoreLyric> lyrics;
    int velocity = m_velocity;
    if (const auto dynamics = m_xml.attributes().value(QLatin1String("dynamics")); !dynamics.isEmpty())
        if (const std::optional<Beats> value = decimal(dynamics))
            velocity = std::clamp(int(value->toDouble() * 0.9 + 0.5), 1, 127);

    auto readStep = [&](QStringView letter) {
        static const QString steps = QStringLiteral("CDEFGAB");
        static const int classes[] = {0, 2, 4, 5, 7, 9, 11};
        const qsizetype index = letter.trimmed().size() == 1 ? steps.indexOf(letter.trimmed()) : -1;
        step = index < 0 ? -1 : classes[index];
        return index >= 0;
    };
    while (m_error.isEmpty() && m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        if (name == QLatin1String("grace")) {
            grace = true;
            m_xml.skipCurrentElement();
        } else if (name == QLatin1String("cue")) {
            cue = true;
            m_xml.skipCurrentElement();
        } else if (name == QLatin1String("chord")) {
            chord = true;
            m_xml.skipCurrentElement();
        } else if (name == QLatin1String("rest")) {
            rest = true;
            m_xml.skipCurrentElement();
        } else if (name == QLatin1String("pitch") || name == QLatin1String("unpitched")) {
            unpitched = name == QLatin1String("unpitched");
            while (m_xml.readNextStartElement()) {
                const auto field = m_xml.name();
                if (field == QLatin1String("step") || field == QLatin1String("display-step")) {
                    if (!readStep(text()))
                        return damagedAt(QCoreApplication::translate("Score", "音名有误"));
                } else if (field == QLatin1String("alter")) {
                    bool ok = false;
                    alter = text().trimmed().toDouble(&ok);
                    if (!ok || alter < -3 || alter > 3)
                        return damagedAt(QCoreApplication::translate("Score", "变音有误"));
                } else if (field == QLatin1String("octave") || field == QLatin1String("display-octave")) {
                    const std::optional<int> value = integer(text(), 0, 9);
                    if (!value)
                        return damagedAt(QCoreApplication::translate("Score", "八度有误"));
                    octave = *value;
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        } else if (name == QLatin1String("duration")) {
            length = duration();
        } else if (name == QLatin1String("tie")) {
            const auto type = m_xml.attributes().value(QLatin1String("type"));
            tieStart |= type == QLatin1String("start");
            tieStop |= type == QLatin1String("stop");
            m_xml.skipCurrentElement();
        } else if (name == QLatin1String("voice")) {
            voiceName = text().trimmed();
        } else if (name == QLatin1String("instrument")) {
            instrument = m_xml.attributes().value(QLatin1String("id")).toString();
            m_xml.skipCurrentElement();
        } else if (name == QLatin1String("time-modification")) {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("actual-notes"))
                    actual = integer(text(), 1, 64).value_or(1);
                else if (m_xml.name() == QLatin1String("normal-notes"))
                    normal = integer(text(), 1, 64).value_or(1);
                else
                    m_xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("lyric")) {
            const QString number = m_xml.attributes().value(QLatin1String("number")).toString();
            ScoreLyric lyric;
            const std::optional<int> verse = integer(number, 1, 100);
            if (verse) {
                lyric.verse = *verse;
            } else {
                auto known = m_verses.find(number);
                if (known == m_verses.end())
                    known = m_verses.emplace(number, int(m_verses.size()) + 1).first;
                lyric.verse = known->second;
            }
            while (m_xml.readNextStartElement()) {
                const auto field = m_xml.name();
                if (field == QLatin1String("syllabic") && lyric.text.isEmpty()) {
                    const QString kind = text().trimmed();
                    using S = ScoreLyric::Syllabic;
                    lyric.syllabic = kind == QLatin1String("begin")    ? S::Begin
                                     : kind == QLatin1String("middle") ? S::Middle
                                     : kind == QLatin1String("end")    ? S::End
                                                                       : S::Single;
                } else if (field == QLatin1String("text")) {
                    lyric.text += text();
                } else if (field == QLatin1String("elision")) {
                    lyric.text += QLatin1Char(' ');
                    m_xml.skipCurrentElement();
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            lyric.text = lyric.text.trimmed();
            if (!lyric.text.isEmpty())
                lyrics.push_back(lyric);
        } else if (name == QLatin1String("notations")) {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("tied")) {
                    const auto type = m_xml.attributes().value(QLatin1String("type"));
                    tieStart |= type == QLatin1String("start");
                    tieStop |= type == QLatin1String("stop");
                }
                m_xml.skipCurrentElement();
            }
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (!m_error.isEmpty())
        return false;
    if (grace)
        return true;  // an ornament without a time of its own
    if (!length)
        return damagedAt(QCoreApplication::translate("Score", "音符没有时值"));
    const Beats onset = chord ? m_lastOnset : m_cursor;
    if (!chord) {
        m_lastOnset = m_cursor;
        if (!advance(*length))
            return false;
    } else {
        m_measureEnd = std::max(m_measureEnd, onset + *length);
    }
    if (cue || length->isZero())
        return true;  // a cue note is shown, not played

    ScoreNote note;
    note.onset = onset;
    note.duration = *length;
    note.velocity = velocity;
    note.tieToNext = tieStart;
    note.tiedFromPrevious = tieStop;
    note.tupletActual = actual;
    note.tupletNormal = normal;
    if (!rest) {
        if (step < 0)
            return damagedAt(QCoreApplication::translate("Score", "音符没有音高"));
        int pitch = (octave + 1) * 12 + step + int(std::lround(alter)) + m_transpose;
        if (unpitched) {
            part.drums = true;
            const auto known = m_info->instruments.find(instrument);
            if (known != m_info->instruments.end() && known->second.unpitched >= 0)
                pitch = known->second.unpitched;
            else if (m_info->first.unpitched >= 0)
                pitch = m_info->first.unpitched;
        }
        if (pitch < 0 || pitch > 127)
            return damagedAt(QCoreApplication::translate("Score", "音高超出范围"));
        note.pitch = pitch;
        note.lyrics = std::move(lyrics);
    }
    auto [voice, added] = m_voiceIndex.emplace(voiceName, m_voiceIndex.size());
    if (added)
        part.voices.emplace_back();
    part.voices[voice->second].notes.push_back(std::move(note));
    return true;
}

void Reader::readSound(ScorePart &part)
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    if (const auto tempo = attributes.value(QLatin1String("tempo")); !tempo.isEmpty())
        if (const std::optional<Beats> bpm = decimal(tempo); bpm && bpm->toDouble() >= 1)
            m_score.tempos.push_back({m_cursor, std::min(bpm->toDouble(), 1000.0)});
    if (const auto dynamics = attributes.value(QLatin1String("dynamics")); !dynamics.isEmpty())
        if (const std::optional<Beats> value = decimal(dynamics))
            m_velocity = std::clamp(int(value->toDouble() * 0.9 + 0.5), 1, 127);
    const auto damper = attributes.value(QLatin1String("damper-pedal"));
    if (damper == QLatin1String("yes") && !m_pedalDown)
        m_pedalDown = m_cursor;
    else if (damper == QLatin1String("no") && m_pedalDown)
        part.pedals.push_back({*m_pedalDown, m_cursor}), m_pedalDown.reset();
}

bool Reader::readDirection(ScorePart &part)
{
    while (m_error.isEmpty() && m_xml.readNextStartElement()) {
        const auto name = m_xml.name();
        if (name == QLatin1String("direction-type")) {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("pedal")) {
                    const auto type = m_xml.attributes().value(QLatin1String("type"));
                    if ((type == QLatin1String("stop") || type == QLatin1String("change")) && m_pedalDown) {
                        part.pedals.push_back({*m_pedalDown, m_cursor});
                        m_pedalDown.reset();
                    }
                    if (type == QLatin1String("start") || type == QLatin1String("change"))
                        m_pedalDown = m_cursor;
                }
                m_xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("sound")) {
            readSound(part);
            m_xml.skipCurrentElement();
        } else {
            m_xml.skipCurrentElement();
        }
    }
    return m_error.isEmpty();
}

bool Reader::readBarline(MeasureMarks &marks)
{
    const bool right = m_xml.attributes().value(QLatin1String("location")) != QLatin1String("left");
    while (m_xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (m_xml.name() == QLatin1String("repeat")) {
            if (attributes.value(QLatin1String("direction")) == QLatin1String("forward"))
                marks.forward = true;
            else
                marks.backwardTimes = integer(attributes.value(QLatin1String("times")), 2, 16).value_or(2);
        } else if (m_xml.name() == QLatin1String("ending") && attributes.value(QLatin1String("type")) != QLatin1String("start")) {
            marks.endingStops = marks.endingStops || right;  // stop or discontinue
        } else if (m_xml.name() == QLatin1String("ending")) {
            // "1", "1, 2", "1 2"
            for (const QString &piece : attributes.value(QLatin1String("number"))
                                            .toString()
                                            .split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
                if (const std::optional<int> pass = integer(piece, 1, 16))
                    marks.ending.push_back(*pass);
        }
        m_xml.skipCurrentElement();
    }
    return true;
}

// Bars played in turn: a backward repeat goes back to the last forward
// one (or the start) until its bars have played `times` times; a bar of an
// ending plays only on the passes it names. Bars the ending of a pass
// spans after it carry its numbers too.
void Reader::repeatsToPlayOrder()
{
    const bool anyRepeat = std::any_of(m_marks.begin(), m_marks.end(), [](const MeasureMarks &m) {
        return m.forward || m.backwardTimes > 0 || !m.ending.empty();
    });
    if (!anyRepeat)
        return;
    // An ending runs on over the bars after its first until the next
    // ending, a repeat or a forward repeat begins.
    std::vector<std::vector<int>> endings(m_marks.size());
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        if (!m_marks[i].ending.empty())
            endings[i] = m_marks[i].ending;
        else if (i > 0 && !endings[i - 1].empty() && m_marks[i - 1].backwardTimes == 0 && !m_marks[i].forward)
            endings[i] = endings[i - 1];
        // The last ending of a group (no backward repeat at its end) holds one bar.
        if (i > 0 && m_marks[i].ending.empty() && !endings[i].empty()) {
            bool repeatsLater = false;
            for (std::size_t j = i - 1; j < m_marks.size() && !endings[j].empty(); ++j)
                if (m_marks[j].backwardTimes > 0) {
                    repeatsLater = true;
                    break;
                }
            if (!repeatsLater)
                endings[i].clear();
        }
    }
    // The brackets as written: from an ending's first bar to the bar line
    // that stops it, or over the bars it runs on to.
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i].ending.size() != 1)
            continue;  // "1, 2" plays right but is no bracket of one number
        std::size_t last = i;
        bool stopped = false;
        for (std::size_t j = i; j < m_marks.size() && (j == i || (m_marks[j].ending.empty() && !m_marks[j].forward)); ++j)
            if (m_marks[j].endingStops) {
                last = j, stopped = true;
                break;
            }
        while (!stopped && last + 1 < m_marks.size() && m_marks[last + 1].ending.empty() && endings[last + 1] == endings[i])
            ++last;
        m_score.endings.push_back({m_marks[i].start, m_marks[last].start + m_marks[last].length, m_marks[i].ending.front()});
    }
    std::vector<int> done(m_marks.size(), 0);
    std::size_t start = 0;
    int pass = 1;
    const std::size_t most = m_marks.size() * 17 + 16;
    std::size_t played = 0;
    for (std::size_t i = 0; i < m_marks.size() && played < most; ++played) {
        const MeasureMarks &marks = m_marks[i];
        if (marks.forward && done[i] == 0 && pass == 1)
            start = i;
        if (!endings[i].empty() && std::find(endings[i].begin(), endings[i].end(), pass) == endings[i].end()) {
            ++i;
            continue;
        }
        const Beats from = marks.start;
        const Beats to = marks.start + marks.length;
        if (!m_score.playOrder.empty() && m_score.playOrder.back().to == from)
            m_score.playOrder.back().to = to;
        else
            m_score.playOrder.push_back({from, to});
        if (marks.backwardTimes > 0 && done[i] + 1 < marks.backwardTimes) {
            ++done[i];
            ++pass;
            i = start;
            continue;
        }
        // After the repeat, or after the last ending (it goes on without
        // one), the bars that follow are a first pass again.
        const bool lastEnding = !endings[i].empty() && (i + 1 == m_marks.size() || endings[i + 1].empty());
        if (marks.backwardTimes > 0 || lastEnding) {
            done[i] = 0;
            pass = 1;
            start = i + 1;
        }
        ++i;
    }
}

}  // namespace

bool readMusicXml(const QByteArray &bytes, Score *score, QString *why)
{
    if (bytes.size() > MusicXmlLargest) {
        if (why)
            *why = QCoreApplication::translate("Score", "文件太大，不像 MusicXML 乐谱");
        return false;
    }
    Reader reader(bytes);
    return reader.read(score, why);
}

namespace {

struct ZipDeleter {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileDeleter {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// One member of the archive, read whole when it is not too large.
bool readMember(zip_t *archive, zip_int64_t index, QByteArray *out)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(MusicXmlLargest))
        return false;
    std::unique_ptr<zip_file_t, ZipFileDeleter> file(zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!file)
        return false;
    out->resize(qsizetype(stat.size));
    zip_int64_t got = 0;
    while (got < zip_int64_t(stat.size)) {
        const zip_int64_t n = zip_fread(file.get(), out->data() + got, stat.size - zip_uint64_t(got));
        if (n <= 0)
            return false;
        got += n;
    }
    // A member longer than its directory says is damaged.
    char extra = 0;
    return zip_fread(file.get(), &extra, 1) == 0;
}

}  // namespace

bool readCompressedMusicXml(const QByteArray &bytes, Score *score, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (bytes.size() > MusicXmlLargest)
        return fail(QCoreApplication::translate("Score", "文件太大，不像 MusicXML 乐谱"));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        return fail(QCoreApplication::translate("Score", "无法读取压缩的 MusicXML 文件"));
    std::unique_ptr<zip_t, ZipDeleter> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return fail(QCoreApplication::translate("Score", "压缩的 MusicXML 文件已损坏"));
    }
    // The container names the score; without one, the first MusicXML member.
    QString scorePath;
    QByteArray container;
    const zip_int64_t containerIndex = zip_name_locate(archive.get(), "META-INF/container.xml", 0);
    if (containerIndex >= 0) {
        if (!readMember(archive.get(), containerIndex, &container))
            return fail(QCoreApplication::translate("Score", "压缩的 MusicXML 文件已损坏"));
        QXmlStreamReader xml(container);
        while (!xml.atEnd() && scorePath.isEmpty())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rootfile"))
                scorePath = xml.attributes().value(QLatin1String("full-path")).toString();
    }
    zip_int64_t index = -1;
    if (!scorePath.isEmpty()) {
        index = zip_name_locate(archive.get(), scorePath.toUtf8().constData(), 0);
    } else {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < count && index < 0; ++i) {
            const QString name = QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
            if (!name.startsWith(QLatin1String("META-INF/")) &&
                (name.endsWith(QLatin1String(".musicxml")) || name.endsWith(QLatin1String(".xml"))))
                index = i;
        }
    }
    if (index < 0)
        return fail(QCoreApplication::translate("Score", "压缩的 MusicXML 文件里没有乐谱"));
    QByteArray text;
    if (!readMember(archive.get(), index, &text))
        return fail(QCoreApplication::translate("Score", "压缩的 MusicXML 文件已损坏"));
    return readMusicXml(text, score, why);
}

}  // namespace velorin
