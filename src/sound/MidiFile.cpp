#include "sound/MidiFile.h"

#include "core/PlainFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <smf.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>

namespace velorin {

namespace {

struct SmfDeleter {
    void operator()(smf_t *smf) const { smf_delete(smf); }
};
using SmfPointer = std::unique_ptr<smf_t, SmfDeleter>;

// libsmf reports through glib's log (domain "libsmf"); what it says while
// writing this program's own timeline is no news for the terminal.
class QuietSmf {
public:
    QuietSmf() { m_handler = g_log_set_handler("libsmf", GLogLevelFlags(G_LOG_LEVEL_MASK), &QuietSmf::drop, nullptr); }
    ~QuietSmf() { g_log_remove_handler("libsmf", m_handler); }
    QuietSmf(const QuietSmf &) = delete;
    QuietSmf &operator=(const QuietSmf &) = delete;

private:
    static void drop(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}
    guint m_handler = 0;
};

int dataBytes(std::uint32_t status)
{
    switch (status & 0xF0u) {
    case 0xC0u:
    case 0xD0u:
        return 1;
    default:
        return 2;
    }
}

bool addEvent(smf_track_t *track, const std::vector<unsigned char> &bytes, std::int64_t tick)
{
    smf_event_t *event = smf_event_new_from_pointer(const_cast<unsigned char *>(bytes.data()), int(bytes.size()));
    if (!event)
        return false;
    smf_track_add_event_pulses(track, event, int(tick));
    return true;
}

}  // namespace

QByteArray midiFileBytes(const MidiTimeline &timeline, QString *why)
{
    const QuietSmf quiet;
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return QByteArray();
    };
    // One tick a millisecond: see the header.
    const int division = 4 * timeline.stepMs;
    if (timeline.stepMs < 1 || division > 0x7FFF)
        return fail(QStringLiteral("每步 %1 毫秒超出 MIDI 文件能表示的范围").arg(timeline.stepMs));
    SmfPointer smf(smf_new());
    if (!smf || smf_set_ppqn(smf.get(), division) != 0 || smf_set_format(smf.get(), 1) != 0)
        return fail(QStringLiteral("无法建立 MIDI 文件"));

    std::int64_t end = timeline.endMs;
    for (const MidiTimelineEvent &e : timeline.events)
        end = std::max(end, e.ms);

    smf_track_t *tempo = smf_track_new();
    smf_add_track(smf.get(), tempo);
    const std::uint32_t quarterUs = std::uint32_t(division) * 1000u;
    if (!addEvent(tempo, {0xFF, 0x51, 0x03, std::uint8_t(quarterUs >> 16), std::uint8_t(quarterUs >> 8), std::uint8_t(quarterUs)}, 0) ||
        !addEvent(tempo, {0xFF, 0x58, 0x04, 4, 2, 24, 8}, 0) || smf_track_add_eot_pulses(tempo, int(end)) != 0)
        return fail(QStringLiteral("无法写入速度"));

    std::array<bool, 16> used{};
    for (const MidiTimelineEvent &e : timeline.events)
        if ((e.message & 0x80u) && (e.message & 0xF0u) != 0xF0u)
            used[e.message & 0x0Fu] = true;
    for (std::uint32_t channel = 0; channel < 16; ++channel) {
        if (!used[channel])
            continue;
        smf_track_t *track = smf_track_new();
        smf_add_track(smf.get(), track);
        for (const MidiTimelineEvent &e : timeline.events) {
            if ((e.message & 0x80u) == 0 || (e.message & 0xF0u) == 0xF0u || (e.message & 0x0Fu) != channel)
                continue;
            std::vector<unsigned char> bytes{std::uint8_t(e.message), std::uint8_t((e.message >> 8) & 0x7F)};
            if (dataBytes(e.message) == 2)
                bytes.push_back(std::uint8_t((e.message >> 16) & 0x7F));
            if (!addEvent(track, bytes, e.ms))
                return fail(QStringLiteral("无法写入音符"));
        }
        if (smf_track_add_eot_pulses(track, int(end)) != 0)
            return fail(QStringLiteral("无法写入音轨结尾"));
    }

    // libsmf writes only to a named file: a private folder holds it until
    // its bytes are read back.
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("无法建立临时文件夹"));
    const QString scratch = folder.filePath(QStringLiteral("song.mid"));
    if (smf_save(smf.get(), QFile::encodeName(scratch).constData()) != 0)
        return fail(QStringLiteral("无法写出 MIDI 文件"));
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    return file.readAll();
}

bool writeMidiFile(const MidiTimeline &timeline, const QString &path, QString *why)
{
    const QByteArray bytes = midiFileBytes(timeline, why);
    return !bytes.isEmpty() && PlainFile::save(path, bytes, why);
}

namespace {

// The reader is this program's own: libsmf, which writes the files, reads
// a damaged one in part (a cut track comes back short, and every track after
// a chunk of another kind is lost) and stops the process on an assertion for
// some bytes (a data byte with its top bit set), as fuzzing showed.
class ByteReader {
public:
    ByteReader(const QByteArray &bytes, qsizetype from, qsizetype to) : m_bytes(bytes), m_at(from), m_end(to) {}
    bool atEnd() const { return m_at >= m_end; }
    const QByteArray &bytes() const { return m_bytes; }
    qsizetype position() const { return m_at; }
    bool byte(int *value)
    {
        if (m_at >= m_end)
            return false;
        *value = quint8(m_bytes[m_at++]);
        return true;
    }
    bool skip(qint64 count)
    {
        if (count < 0 || count > m_end - m_at)
            return false;
        m_at += qsizetype(count);
        return true;
    }
    // A variable-length quantity: at most four bytes.
    bool number(qint64 *value)
    {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            int b = 0;
            if (!byte(&b))
                return false;
            *value = (*value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    // A big-endian number of `size` bytes the caller knows are there.
    quint32 big(int size)
    {
        const quint32 value = bigAt(m_at, size);
        m_at += size;
        return value;
    }
    quint32 bigAt(qsizetype at, int size) const
    {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(m_bytes[at + i]);
        return value;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_at;
    qsizetype m_end;
};

struct TickedEvent {
    qint64 tick = 0;
    int track = 0;
    int order = 0;                // within its track
    std::uint32_t message = 0;    // a channel message, or 0 for a tempo
    quint32 tempo = 0;            // µs per quarter, for a tempo
    int meta = -1;                // another meta event's type, its bytes in data
    QByteArray data = {};
};

// The meta events readMidiFileEvents passes on: texts, names, lyrics and
// markers, time and key signatures.
bool keptMeta(int type)
{
    return (type >= 0x01 && type <= 0x07) || type == 0x58 || type == 0x59;
}

// Reads one track's events; false with *why when it is damaged.
bool readTrack(ByteReader &in, int track, std::vector<TickedEvent> *events, QString *why)
{
    qint64 tick = 0;
    int running = 0;
    int order = 0;
    auto damaged = [&](const QString &what) {
        *why = QStringLiteral("MIDI 文件第 %1 个音轨已损坏（%2）").arg(track + 1).arg(what);
        return false;
    };
    while (true) {
        qint64 delta = 0;
        if (!in.number(&delta))
            return damaged(QStringLiteral("音轨在结尾标记之前中断"));
        tick += delta;
        if (tick > std::numeric_limits<int>::max())
            return damaged(QStringLiteral("时间超出范围"));
        int status = 0;
        if (!in.byte(&status))
            return damaged(QStringLiteral("音轨在结尾标记之前中断"));
        if (status == 0xFF) {
            int type = 0;
            qint64 length = 0;
            if (!in.byte(&type) || !in.number(&length))
                return damaged(QStringLiteral("元事件不完整"));
            const qsizetype start = in.position();
            if (!in.skip(length))
                return damaged(QStringLiteral("元事件不完整"));
            if (type == 0x2F)
                return true;
            if (type == 0x51) {
                if (length < 3)
                    return damaged(QStringLiteral("速度事件太短"));
                events->push_back({tick, track, order++, 0, in.bigAt(start, 3)});
            } else if (keptMeta(type)) {
                events->push_back({tick, track, order++, 0, 0, type, in.bytes().mid(start, qsizetype(length))});
            }
            running = 0;
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            qint64 length = 0;
            if (!in.number(&length) || !in.skip(length))
                return damaged(QStringLiteral("系统专用消息不完整"));
            running = 0;
            continue;
        }
        int first = 0;
        if (status < 0x80) {
            // Running status: this byte is the first data byte.
            if (running == 0)
                return damaged(QStringLiteral("数据字节前没有状态字节"));
            first = status;
            status = running;
        } else if (status >= 0xF0) {
            return damaged(QStringLiteral("音轨里有不属于文件的系统消息"));
        } else if (!in.byte(&first)) {
            return damaged(QStringLiteral("消息不完整"));
        }
        running = status;
        int second = 0;
        const int kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0 && !in.byte(&second))
            return damaged(QStringLiteral("消息不完整"));
        if (first > 0x7F || second > 0x7F)
            return damaged(QStringLiteral("数据字节超出范围"));
        events->push_back({tick, track, order++, std::uint32_t(status) | std::uint32_t(first) << 8 | std::uint32_t(second) << 16, 0});
    }
}

}  // namespace

namespace {

// The header and every track of a file, its events in time order (tick,
// then track, then file order); false with *why when anything is damaged.
bool parseEvents(const QByteArray &bytes, int *format, quint32 *division, int *trackCount, std::vector<TickedEvent> *out,
                 QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (bytes.size() > MidiFileLargest)
        return fail(QStringLiteral("文件太大，不像 MIDI 文件"));
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return fail(QStringLiteral("这不是 MIDI 文件"));
    ByteReader header(bytes, 4, bytes.size());
    const quint32 headerLength = header.big(4);
    if (headerLength < 6 || headerLength > quint32(bytes.size() - 8))
        return fail(QStringLiteral("MIDI 文件的文件头已损坏"));
    *format = int(header.big(2));
    const int declared = int(header.big(2));
    *division = header.big(2);
    if (*format > 2 || *division == 0)
        return fail(QStringLiteral("MIDI 文件的文件头已损坏"));
    if (*division & 0x8000) {
        const int frames = 256 - int(*division >> 8);
        const int ticksPerFrame = int(*division & 0xFF);
        if (ticksPerFrame == 0 || (frames != 24 && frames != 25 && frames != 29 && frames != 30))
            return fail(QStringLiteral("MIDI 文件的时间单位已损坏"));
    }
    std::vector<TickedEvent> events;
    qsizetype at = 8 + qsizetype(headerLength);
    int tracks = 0;
    while (at < bytes.size()) {
        const qsizetype left = bytes.size() - at;
        if (left < 8)
            return fail(QStringLiteral("MIDI 文件不完整（在第 %1 字节处中断）").arg(at));
        ByteReader chunk(bytes, at + 4, bytes.size());
        const quint32 length = chunk.big(4);
        if (length > quint64(left - 8))
            return fail(QStringLiteral("MIDI 文件不完整（在第 %1 字节处中断）").arg(at));
        // Chunks of other kinds are for other programs; the format says to pass them over.
        if (bytes.mid(at, 4) == "MTrk") {
            ByteReader track(bytes, at + 8, at + 8 + qsizetype(length));
            QString damage;
            if (!readTrack(track, tracks, &events, &damage))
                return fail(damage);
            ++tracks;
        }
        at += 8 + qsizetype(length);
    }
    if (tracks != declared || tracks == 0)
        return fail(QStringLiteral("MIDI 文件声明了 %1 个音轨，实有 %2 个").arg(declared).arg(tracks));
    *trackCount = tracks;

    std::stable_sort(events.begin(), events.end(), [](const TickedEvent &a, const TickedEvent &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track != b.track ? a.track < b.track : a.order < b.order;
    });
    *out = std::move(events);
    return true;
}

}  // namespace

bool readMidiFile(const QByteArray &bytes, MidiFileContents *contents, QString *why)
{
    MidiFileContents result;
    quint32 division = 0;
    std::vector<TickedEvent> events;
    if (!parseEvents(bytes, &result.format, &division, &result.trackCount, &events, why))
        return false;
    // Seconds per tick without a tempo: SMPTE divisions give frames a second
    // and ticks a frame; quarter-note divisions follow the tempo map.
    double smpteTickSeconds = 0;
    if (division & 0x8000) {
        const int frames = 256 - int(division >> 8);
        smpteTickSeconds = 1.0 / ((frames == 29 ? 29.97 : frames) * int(division & 0xFF));
    }
    // Seconds from ticks through the tempo map (every track's tempos count).
    const double quarterTicks = double(division & 0x7FFF);
    double seconds = 0;
    qint64 lastTick = 0;
    double tickSeconds = smpteTickSeconds > 0 ? smpteTickSeconds : 0.5 / quarterTicks;  // 120 bpm until told
    bool tempoSeen = false;
    std::array<int, 16> programs{};
    std::map<std::pair<int, int>, std::size_t> sounding;  // channel, key -> index in result.notes
    for (const TickedEvent &e : events) {
        seconds += double(e.tick - lastTick) * tickSeconds;
        lastTick = e.tick;
        if (e.message == 0) {
            if (e.tempo == 0)
                continue;
            if (!tempoSeen && e.tick == 0)
                result.firstTempoBpm = 60e6 / e.tempo;
            if (!tempoSeen && e.tick > 0)
                result.firstTempoBpm = 120;
            tempoSeen = true;
            if (smpteTickSeconds == 0)
                tickSeconds = double(e.tempo) / 1e6 / quarterTicks;
            continue;
        }
        const int channel = int(e.message & 0x0F);
        const int kind = int(e.message & 0xF0);
        const int key = int((e.message >> 8) & 0x7F);
        const int velocity = int((e.message >> 16) & 0x7F);
        if (kind == 0xC0) {
            programs[std::size_t(channel)] = key;
        } else if (kind == 0x90 || kind == 0x80) {
            const auto sound = std::make_pair(channel, key);
            if (auto it = sounding.find(sound); it != sounding.end()) {
                result.notes[it->second].end = seconds;
                sounding.erase(it);
            }
            if (kind == 0x90 && velocity > 0) {
                sounding[sound] = result.notes.size();
                result.notes.push_back({channel, key, velocity, programs[std::size_t(channel)], seconds, seconds});
            }
        }
    }
    // A note never released lasts to the end of the file.
    for (const auto &[sound, index] : sounding)
        result.notes[index].end = seconds;
    *contents = std::move(result);
    return true;
}

namespace {

QByteArray tempoBytes(quint32 tempo)
{
    const char bytes[] = {char(tempo >> 16), char(tempo >> 8), char(tempo)};
    return QByteArray(bytes, 3);
}

}  // namespace

bool readMidiFileEvents(const QByteArray &bytes, MidiFileEvents *contents, QString *why)
{
    MidiFileEvents result;
    quint32 division = 0;
    std::vector<TickedEvent> events;
    if (!parseEvents(bytes, &result.format, &division, &result.trackCount, &events, why))
        return false;
    result.division = int(division);
    result.events.reserve(events.size());
    for (TickedEvent &e : events) {
        if (e.message != 0)
            result.events.push_back({e.tick, e.track, e.message, -1, {}});
        else if (e.meta >= 0)
            result.events.push_back({e.tick, e.track, 0, e.meta, std::move(e.data)});
        else
            result.events.push_back({e.tick, e.track, 0, 0x51, tempoBytes(e.tempo)});
    }
    *contents = std::move(result);
    return true;
}

bool isMidiFilePath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi");
}

}  // namespace velorin
