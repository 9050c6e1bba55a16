#include "noteeditor/JianpuSheet.h"

#include "noteeditor/NoteSong.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace velorin {

namespace {

constexpr int kBeat = 4;  // columns in a quarter
// Degree (1..7) of each semitone above the tonic, 0 where the major scale
// has no note; the chromatic ones are spelled by the key.
constexpr std::array<int, 12> kNatural = {1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7};
// Semitones above the tonic of each degree.
constexpr std::array<int, 7> kScale = {0, 2, 4, 5, 7, 9, 11};
// Keys in the order a tie is broken: fewer sharps or flats first.
constexpr std::array<int, 12> kKeyOrder = {0, 7, 5, 2, 10, 9, 3, 4, 8, 11, 1, 6};

int mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

// The MIDI note of the undotted 1: the tonic nearest middle C (F and lower
// tonics at or above it, F♯ and higher below it).
int tonicMidi(int tonic)
{
    return tonic <= 5 ? 60 + tonic : 48 + tonic;
}

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int jianpuPieceLength(JianpuMeter meter, int offset, int left, bool rest)
{
    if (meter == JianpuMeter::SixEight) {
        const int inGroup = offset % 6;
        if (inGroup == 0)
            return left >= 6 ? 6 : std::min(left, 4);
        if (inGroup == 2)
            return std::min(left, 4);
        if (inGroup == 4)
            return std::min(left, 2);
        return 1;
    }
    const int inBeat = offset % kBeat;
    if (inBeat != 0)
        return std::min(left, kBeat - inBeat);
    if (left >= 2 * kBeat)
        return rest ? kBeat : left / kBeat * kBeat;
    if (left >= 6)
        return rest ? kBeat : 6;
    return std::min(left, kBeat);
}

void jianpuShapeDuration(JianpuNote &n)
{
    switch (n.length) {
    case 1: n.underlines = 2; break;
    case 2: n.underlines = 1; break;
    case 3: n.underlines = 1; n.dotted = true; break;
    case 4: break;
    case 6: n.dotted = true; break;
    default: n.dashes = n.length / kBeat - 1; break;
    }
}

namespace {

void spell(JianpuNote &n, int midi, int key)
{
    n.midi = midi;
    const int interval = mod12(midi - key);
    int degree = kNatural[std::size_t(interval)];
    if (degree == 0) {
        bool flat = jianpuKeyUsesFlats(key);
        if (key == 0)  // in C the usual spellings: ♯1 ♭3 ♯4 ♯5 ♭7
            flat = interval == 3 || interval == 10;
        degree = flat ? kNatural[std::size_t(interval + 1)] : kNatural[std::size_t(interval - 1)];
        n.accidental = flat ? -1 : 1;
    }
    n.degree = degree;
    const int natural = midi - n.accidental;  // the unaltered degree's pitch
    n.octave = floorDiv(natural - tonicMidi(key) - kScale[std::size_t(degree - 1)], 12);
}

// A run of one pitch (or a rest when midi < 0) from `first` for `length`
// columns, written into the bars it crosses.
void writeRun(JianpuPart &part, JianpuMeter meter, int key, int midi, int first, int length)
{
    const int barColumns = jianpuBarColumns(meter);
    int column = first;
    const int end = first + length;
    while (column < end) {
        JianpuBar &bar = part.bars[std::size_t(column / barColumns)];
        const int offset = column % barColumns;
        const int leftInBar = std::min(end - column, barColumns - offset);
        JianpuNote n;
        n.column = column;
        n.length = jianpuPieceLength(meter, offset, leftInBar, midi < 0);
        jianpuShapeDuration(n);
        if (midi >= 0)
            spell(n, midi, key);
        column += n.length;
        n.tieToNext = midi >= 0 && column < end;
        bar.notes.push_back(n);
    }
}

// Underlines run on between neighbours of one beam group.
void beam(JianpuPart &part, JianpuMeter meter)
{
    const int group = jianpuGroupColumns(meter);
    for (JianpuBar &bar : part.bars) {
        for (std::size_t i = 0; i + 1 < bar.notes.size(); ++i) {
            JianpuNote &a = bar.notes[i];
            const JianpuNote &b = bar.notes[i + 1];
            a.beamWithNext = a.underlines > 0 && b.underlines > 0 && a.column / group == b.column / group;
        }
    }
}

}  // namespace

int jianpuBarColumns(JianpuMeter meter)
{
    switch (meter) {
    case JianpuMeter::TwoFour: return 8;
    case JianpuMeter::ThreeFour: return 12;
    case JianpuMeter::SixEight: return 12;
    case JianpuMeter::FourFour: break;
    }
    return 16;
}

int jianpuGroupColumns(JianpuMeter meter)
{
    return meter == JianpuMeter::SixEight ? 6 : kBeat;
}

QString jianpuMeterText(JianpuMeter meter)
{
    switch (meter) {
    case JianpuMeter::TwoFour: return QStringLiteral("2/4");
    case JianpuMeter::ThreeFour: return QStringLiteral("3/4");
    case JianpuMeter::SixEight: return QStringLiteral("6/8");
    case JianpuMeter::FourFour: break;
    }
    return QStringLiteral("4/4");
}

bool jianpuKeyUsesFlats(int tonic)
{
    switch (mod12(tonic)) {
    case 1: case 3: case 5: case 8: case 10: return true;
    default: return false;
    }
}

QString jianpuKeyText(int tonic)
{
    static const std::array<const char16_t *, 12> names = {u"C", u"♭D", u"D", u"♭E", u"E", u"F",
                                                           u"♯F", u"G", u"♭A", u"A", u"♭B", u"B"};
    return QStringLiteral("1=") + QString::fromUtf16(names[std::size_t(mod12(tonic))]);
}

int jianpuBestKey(const std::vector<int> &midiNotes)
{
    std::array<int, 12> count{};
    for (int midi : midiNotes)
        ++count[std::size_t(mod12(midi))];
    int best = 0;
    int bestOutside = -1;
    for (int key : kKeyOrder) {
        int outside = 0;
        for (int pc = 0; pc < 12; ++pc) {
            if (kNatural[std::size_t(mod12(pc - key))] == 0)
                outside += count[std::size_t(pc)];
        }
        if (bestOutside < 0 || outside < bestOutside) {
            best = key;
            bestOutside = outside;
        }
    }
    return best;
}

QString JianpuNote::text() const
{
    QString s;
    if (accidental > 0)
        s += QChar(0x266F);
    else if (accidental < 0)
        s += QChar(0x266D);
    return s + QChar(u'0' + degree);
}

QString JianpuSheet::tempoText() const
{
    return QStringLiteral("♩ = %1").arg(tempo);
}

int JianpuSheet::barOf(int column) const
{
    if (column < 0)
        return -1;
    if (!parts.empty() && beatColumns != 4) {  // a score's bars are of their own lengths
        for (int b = 0; b < barCount; ++b)
            if (column < barEnd(b))
                return b;
        return -1;
    }
    const int bar = column / barColumns();
    return bar < barCount ? bar : -1;
}

int JianpuSheet::barEnd(int bar) const
{
    if (!parts.empty() && bar >= 0 && bar < int(parts.front().bars.size())) {
        const JianpuBar &b = parts.front().bars[std::size_t(bar)];
        return b.firstColumn + (b.columns > 0 ? b.columns : barColumns());
    }
    return (bar + 1) * barColumns();
}

std::vector<int> jianpuTracksWithNotes(const NoteSong &song)
{
    std::vector<int> tracks;
    for (int t = 0; t < NoteTrackCount; ++t) {
        const int last = song.lastUsedColumn(t);
        for (int c = 0; c <= last; ++c) {
            if (song.note(c, t) >= 0) {
                tracks.push_back(t);
                break;
            }
        }
    }
    return tracks;
}

QString jianpuTitle(const QString &path)
{
    return path.isEmpty() ? QCoreApplication::translate("JianpuSheet", "新的音乐文件") : QFileInfo(path).completeBaseName();
}

JianpuSheet buildJianpuSheet(const NoteSong &song, const QString &title, const JianpuOptions &options)
{
    JianpuSheet sheet;
    sheet.title = title;
    sheet.meter = options.meter;
    sheet.tempo = song.tempo();

    std::vector<int> tracks = jianpuTracksWithNotes(song);
    if (options.track >= 0)
        tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [&](int t) { return t != options.track; }),
                     tracks.end());

    std::vector<int> notes;
    int end = 0;  // columns the longest part needs
    for (int t : tracks) {
        const int last = song.lastUsedColumn(t);
        end = std::max(end, last + 1);
        for (int c = 0; c <= last; ++c) {
            if (NoteSong::isStart(song.note(c, t)))
                notes.push_back(127 - song.note(c, t));
        }
    }
    sheet.key = options.key >= 0 ? mod12(options.key) : jianpuBestKey(notes);
    const int barColumns = sheet.barColumns();
    sheet.barCount = (end + barColumns - 1) / barColumns;
    const int total = sheet.barCount * barColumns;

    for (int t : tracks) {
        JianpuPart part;
        part.track = t;
        part.bars.resize(std::size_t(sheet.barCount));
        for (int b = 0; b < sheet.barCount; ++b)
            part.bars[std::size_t(b)].firstColumn = b * barColumns;
        int c = 0;
        while (c < total) {
            const int value = c < NoteColumnCount ? song.note(c, t) : NoteEmpty;
            int run = c + 1;
            if (value < 0) {
                while (run < total && (run >= NoteColumnCount || song.note(run, t) < 0))
                    ++run;
                writeRun(part, sheet.meter, sheet.key, -1, c, run - c);
            } else {
                const int row = NoteSong::rowOf(value);
                while (run < NoteColumnCount && song.note(run, t) == NoteHeld + row)
                    ++run;
                writeRun(part, sheet.meter, sheet.key, 127 - row, c, run - c);
            }
            c = run;
        }
        beam(part, sheet.meter);
        sheet.parts.push_back(std::move(part));
    }
    return sheet;
}

}  // namespace velorin
