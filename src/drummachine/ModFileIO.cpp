#include "drummachine/ModFileIO.h"

#include "core/PlainFile.h"
#include "drummachine/DrumMachine.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace velorin {

namespace {

// Appends one value as the file writes numbers: a space where a sign would
// stand, the digits, a space, CR LF.
void putValue(QByteArray &out, int value)
{
    out.append(' ');
    out.append(QByteArray::number(value));
    out.append(" \r\n");
}

// Reads integers separated by any mix of spaces, commas and line breaks,
// from memory or from a device in chunks, so a huge file costs no more
// memory than a chunk.
class ValueReader {
public:
    explicit ValueReader(QIODevice &in) : m_in(&in), m_data(m_buf) {}
    explicit ValueReader(const QByteArray &text) : m_data(text.constData()), m_len(text.size()) {}

    // The next value, or false at the end of input or at a token that is not
    // an integer. Values too long for 64 bits are reported as out of range
    // (the caller's range check rejects them) rather than wrapping.
    bool next(qint64 *value)
    {
        int c = get();
        while (c == ' ' || c == ',' || c == '\r' || c == '\n')
            c = get();
        if (c < 0)
            return false;
        bool negative = false;
        if (c == '-' || c == '+') {
            negative = c == '-';
            c = get();
        }
        if (c < '0' || c > '9')
            return false;
        qint64 v = 0;
        bool huge = false;
        for (; c >= '0' && c <= '9'; c = get()) {
            if (v > 1'000'000'000'000LL)
                huge = true;
            else
                v = v * 10 + (c - '0');
        }
        // A number must end at a separator or at the end of the input.
        if (!(c < 0 || c == ' ' || c == ',' || c == '\r' || c == '\n'))
            return false;
        if (huge)
            v = 1'000'000'000'000LL;
        *value = negative ? -v : v;
        return true;
    }

private:
    int get()
    {
        if (m_pos == m_len) {
            if (!m_in)
                return -1;
            m_len = m_in->read(m_buf, sizeof m_buf);
            m_pos = 0;
            if (m_len <= 0) {
                m_len = 0;
                return -1;
            }
        }
        return static_cast<unsigned char>(m_data[m_pos++]);
    }

    QIODevice *m_in = nullptr;  // null: the whole input is m_data
    const char *m_data;
    qint64 m_pos = 0;
    qint64 m_len = 0;
    char m_buf[16384];
};

// Every value of a file, checked against its range, before any song is
// built: most damaged files fail early, and then cost no song's storage.
std::optional<SongData> parseValues(ValueReader &reader)
{
    // A song's values all fit 16 bits unsigned.
    std::array<std::uint16_t, DrumFileLineCount> values;
    int n = 0;
    auto read = [&](qint64 least, qint64 greatest) {
        qint64 v = 0;
        if (!reader.next(&v) || v < least || v > greatest)
            return false;
        values[n++] = std::uint16_t(v);
        return true;
    };
    if (!read(DrumLeastTempo, DrumGreatestTempo))
        return std::nullopt;
    for (int k = 0; k < DrumPatternCount * DrumTrackCount; ++k)
        if (!read(0, 65535) || !read(DrumLeastInst, DrumGreatestInst) || !read(0, DrumGreatestVol))
            return std::nullopt;
    if (!read(0, 1))
        return std::nullopt;
    for (int i = 0; i < DrumSongLength; ++i)
        if (!read(0, DrumPatternCount))
            return std::nullopt;

    SongData song;
    song.tempo = values[0];
    const std::uint16_t *group = &values[1];
    for (int p = 0; p < DrumPatternCount; ++p) {
        for (int t = 0; t < DrumTrackCount; ++t, group += 3) {
            const int mask = group[0];
            for (int s = 0; s < DrumStepsPerPattern; ++s)
                song.cells[p * DrumStepsPerPattern + s][t] = StepCell::make((mask >> (15 - s)) & 1, group[1], group[2]);
        }
    }
    song.loop = *group++ == 1;
    for (int i = 0; i < DrumSongLength; ++i)
        song.songList[i] = std::int16_t(group[i]);
    return song;
}

}  // namespace

QByteArray FormatSong(const SongData &song)
{
    QByteArray out;
    out.reserve(DrumFileLineCount * 8);
    putValue(out, song.tempo);
    for (int p = 0; p < DrumPatternCount; ++p) {
        for (int t = 0; t < DrumTrackCount; ++t) {
            int mask = 0;
            for (int s = 0; s < DrumStepsPerPattern; ++s)
                if (song.cells[p * DrumStepsPerPattern + s][t].Active != 0)
                    mask |= 1 << (15 - s);
            const StepCell &first = song.cells[p * DrumStepsPerPattern][t];
            putValue(out, mask);
            putValue(out, first.Inst);
            putValue(out, first.Vol);
        }
    }
    putValue(out, song.loop ? 1 : 0);
    for (int i = 0; i < DrumSongLength; ++i)
        putValue(out, song.songList[i]);
    return out;
}

std::optional<SongData> ParseSong(QIODevice &in)
{
    ValueReader reader(in);
    return parseValues(reader);
}

std::optional<SongData> ParseSong(const QByteArray &text)
{
    ValueReader reader(text);
    return parseValues(reader);
}

bool WriteSongFile(DrumSong &song, const QString &path, QString *reason)
{
    const QByteArray text = FormatSong(song.snapshot());
    const bool ok = PlainFile::save(path, text, reason);
    if (ok)
        song.setDirty(false);
    return ok;
}

bool ReadSongFile(DrumMachine &machine, const QString &path, QString *reason)
{
    QFile file(path);
    if (!PlainFile::openForReading(file, reason))
        return false;
    const std::optional<SongData> song = ParseSong(file);
    if (!song && file.error() != QFileDevice::NoError && reason)
        *reason = file.errorString();
    file.close();
    if (!song)
        return false;
    machine.loadSong(*song);
    return true;
}

QString ShortPath(const QString &path)
{
    return path;
}

QString DisplayTitle(const QString &path)
{
    QString title = QFileInfo(path).fileName();
    bool wordStart = true;
    for (QChar &c : title) {
        if (c == QLatin1Char(' ')) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return title;
}

}  // namespace velorin
