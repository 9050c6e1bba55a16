#include "drummachine/ModFileIO.h"

#include "drummachine/DrumMachine.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
// from a device in chunks, so a huge file costs no more memory than a chunk.
class ValueReader {
public:
    explicit ValueReader(QIODevice &in) : m_in(in) {}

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
            m_len = m_in.read(m_buf, sizeof m_buf);
            m_pos = 0;
            if (m_len <= 0) {
                m_len = 0;
                return -1;
            }
        }
        return static_cast<unsigned char>(m_buf[m_pos++]);
    }

    QIODevice &m_in;
    char m_buf[16384];
    qint64 m_pos = 0;
    qint64 m_len = 0;
};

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
    auto read = [&reader](qint64 least, qint64 greatest, qint64 *value) {
        return reader.next(value) && *value >= least && *value <= greatest;
    };
    SongData song;
    qint64 v = 0;
    if (!read(DrumLeastTempo, DrumGreatestTempo, &v))
        return std::nullopt;
    song.tempo = int(v);
    for (int p = 0; p < DrumPatternCount; ++p) {
        for (int t = 0; t < DrumTrackCount; ++t) {
            qint64 mask = 0, inst = 0, vol = 0;
            if (!read(0, 65535, &mask) || !read(DrumLeastInst, DrumGreatestInst, &inst)
                || !read(0, DrumGreatestVol, &vol))
                return std::nullopt;
            for (int s = 0; s < DrumStepsPerPattern; ++s)
                song.cells[p * DrumStepsPerPattern + s][t] =
                    StepCell::make((mask >> (15 - s)) & 1, int(inst), int(vol));
        }
    }
    if (!read(0, 1, &v))
        return std::nullopt;
    song.loop = v == 1;
    for (int i = 0; i < DrumSongLength; ++i) {
        if (!read(0, DrumPatternCount, &v))
            return std::nullopt;
        song.songList[i] = std::int16_t(v);
    }
    return song;
}

std::optional<SongData> ParseSong(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return ParseSong(buffer);
}

bool WriteSongFile(DrumSong &song, const QString &path)
{
    const QByteArray text = FormatSong(song.snapshot());
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (!ok)
        file.cancelWriting();
    if (ok)
        song.setDirty(false);
    return ok;
}

bool ReadSongFile(DrumMachine &machine, const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<SongData> song = ParseSong(file);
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
