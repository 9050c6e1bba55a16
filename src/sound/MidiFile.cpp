#include "sound/MidiFile.h"

#include "core/FileTypes.h"
#include "core/PlainFile.h"
#include "sound/ShortMessage.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace velorin {

namespace {

// The largest delta time a file can hold: four bytes of seven bits, some 74
// hours at one tick a millisecond.
constexpr std::int64_t LargestDelta = 0x0FFFFFFF;

int dataBytes(std::uint32_t status)
{
    return midi::kind(status) == midi::Program || midi::kind(status) == midi::ChannelPressure ? 1 : 2;
}

void putBig(QByteArray &out, std::uint32_t value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFFu));
}

void putNumber(QByteArray &out, std::uint32_t value)
{
    char bytes[4];
    int count = 0;
    bytes[count++] = char(value & 0x7Fu);
    while ((value >>= 7) != 0)
        bytes[count++] = char(0x80u | (value & 0x7Fu));
    while (count > 0)
        out.append(bytes[--count]);
}

// One track chunk, its events appended at their ticks (never before the
// last one), each with its status byte; the end-of-track at `end`.
class TrackChunk {
public:
    explicit TrackChunk(QByteArray &file) : m_file(file), m_start(file.size())
    {
        m_file.append("MTrk", 4);
        putBig(m_file, 0, 4);  // the length, filled in by finish()
    }
    bool add(std::int64_t tick, const char *bytes, int size)
    {
        if (tick < m_last || tick - m_last > LargestDelta)
            return false;
        putNumber(m_file, std::uint32_t(tick - m_last));
        m_file.append(bytes, size);
        m_last = tick;
        return true;
    }
    bool finish(std::int64_t end)
    {
        if (!add(std::max(end, m_last), "\xFF\x2F\x00", 3))
            return false;
        const qsizetype length = m_file.size() - m_start - 8;
        for (int i = 0; i < 4; ++i)
            m_file[m_start + 4 + i] = char((std::uint32_t(length) >> (24 - 8 * i)) & 0xFFu);
        return true;
    }

private:
    QByteArray &m_file;
    qsizetype m_start;
    std::int64_t m_last = 0;
};

}  // namespace

// Written here rather than by a library: the file is a header and a few
// chunks of delta-timed messages, and the bytes come straight out of memory
// in one pass, however long the piece (libsmf's save reads every file back
// and frees that copy in time that grows with the square of its events).
QByteArray midiFileBytes(const MidiTimeline &timeline, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return QByteArray();
    };
    // One tick a millisecond: see the header.
    const int division = 4 * timeline.stepMs;
    if (timeline.stepMs < 1 || division > 0x7FFF)
        return fail(QCoreApplication::translate("MidiFile", "每步 %1 毫秒超出 MIDI 文件能表示的范围").arg(timeline.stepMs));

    std::int64_t end = timeline.endMs;
    for (const MidiTimelineEvent &e : timeline.events)
        end = std::max(end, e.ms);

    // Each channel's messages in time order; a sequencer sends them so, and
    // messages due at the same millisecond keep the order they were sent in.
    std::array<std::vector<MidiTimelineEvent>, 16> channels;
    for (const MidiTimelineEvent &e : timeline.events) {
        if (e.ms < 0)
            return fail(QCoreApplication::translate("MidiFile", "有消息在乐曲开始之前"));
        if (midi::isChannelMessage(e.message))
            channels[std::size_t(midi::channel(e.message))].push_back(e);
    }
    const auto earlier = [](const MidiTimelineEvent &a, const MidiTimelineEvent &b) { return a.ms < b.ms; };
    int tracks = 1;
    for (std::vector<MidiTimelineEvent> &events : channels) {
        if (!std::is_sorted(events.begin(), events.end(), earlier))
            std::stable_sort(events.begin(), events.end(), earlier);
        tracks += events.empty() ? 0 : 1;
    }

    QByteArray file;
    file.reserve(qsizetype(64 + timeline.events.size() * 4));
    file.append("MThd", 4);
    putBig(file, 6, 4);
    putBig(file, 1, 2);  // format 1: the tempo track, then one track a channel
    putBig(file, std::uint32_t(tracks), 2);
    putBig(file, std::uint32_t(division), 2);

    TrackChunk tempo(file);
    const std::uint32_t quarterUs = std::uint32_t(division) * 1000u;
    const char tempoEvent[] = {'\xFF', '\x51', '\x03', char(quarterUs >> 16), char((quarterUs >> 8) & 0xFFu),
                               char(quarterUs & 0xFFu)};
    const char meter[] = {'\xFF', '\x58', '\x04', 4, 2, 24, 8};
    if (!tempo.add(0, tempoEvent, sizeof tempoEvent) || !tempo.add(0, meter, sizeof meter) || !tempo.finish(end))
        return fail(QCoreApplication::translate("MidiFile", "乐曲太长，MIDI 文件表示不了"));

    for (const std::vector<MidiTimelineEvent> &events : channels) {
        if (events.empty())
            continue;
        TrackChunk track(file);
        for (const MidiTimelineEvent &e : events) {
            const char bytes[] = {char(midi::status(e.message)), char(midi::data1(e.message) & 0x7Fu),
                                  char(midi::data2(e.message) & 0x7Fu)};
            if (!track.add(e.ms, bytes, 1 + dataBytes(e.message)))
                return fail(QCoreApplication::translate("MidiFile", "乐曲太长，MIDI 文件表示不了"));
        }
        if (!track.finish(end))
            return fail(QCoreApplication::translate("MidiFile", "乐曲太长，MIDI 文件表示不了"));
    }
    return file;
}

bool writeMidiFile(const MidiTimeline &timeline, const QString &path, QString *why)
{
    // An empty array means that building the file failed; the save is then skipped and whatever is
    // at path stays untouched.
    const QByteArray bytes = midiFileBytes(timeline, why);
    return !bytes.isEmpty() && PlainFile::save(path, bytes, why);
}

namespace {

// The reader is this program's own: libsmf reads a damaged file in part (a
// cut track comes back short, and every track after a chunk of another kind
// is lost) and stops the process on an assertion for some bytes (a data byte
// with its top bit set), as fuzzing showed.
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
        *why = QCoreApplication::translate("MidiFile", "MIDI 文件第 %1 个音轨已损坏（%2）").arg(track + 1).arg(what);
        return false;
    };
    while (true) {
        qint64 delta = 0;
        if (!in.number(&delta))
            return damaged(QCoreApplication::translate("MidiFile", "音轨在结尾标记之前中断"));
        tick += delta;
        if (tick > std::numeric_limits<int>::max())
            return damaged(QCoreApplication::translate("MidiFile", "时间超出范围"));
        int status = 0;
        if (!in.byte(&status))
            return damaged(QCoreApplication::translate("MidiFile", "音轨在结尾标记之前中断"));
        if (status == 0xFF) {
            int type = 0;
            qint64 length = 0;
            if (!in.byte(&type) || !in.number(&length))
                return damaged(QCoreApplication::translate("MidiFile", "元事件不完整"));
            const qsizetype start = in.position();
            if (!in.skip(length))
                return damaged(QCoreApplication::translate("MidiFile", "元事件不完整"));
            if (type == 0x2F)
                return true;
            if (type == 0x51) {
                if (length < 3)
                    return damaged(QCoreApplication::translate("MidiFile", "速度事件太短"));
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
                return damaged(QCoreApplication::translate("MidiFile", "系统专用消息不完整"));
            running = 0;
            continue;
        }
        int first = 0;
        if (status < 0x80) {
            // Running status: this byte is the first data byte.
            if (running == 0)
                return damaged(QCoreApplication::translate("MidiFile", "数据字节前没有状态字节"));
            first = status;
            status = running;
        } else if (status >= 0xF0) {
            return damaged(QCoreApplication::translate("MidiFile", "音轨里有不属于文件的系统消息"));
        } else if (!in.byte(&first)) {
            return damaged(QCoreApplication::translate("MidiFile", "消息不完整"));
        }
        running = status;
        int second = 0;
        if (dataBytes(std::uint32_t(status)) == 2 && !in.byte(&second))
            return damaged(QCoreApplication::translate("MidiFile", "消息不完整"));
        if (first > 0x7F || second > 0x7F)
            return damaged(QCoreApplication::translate("MidiFile", "数据字节超出范围"));
        events->push_back({tick, track, order++, midi::shortMessage(unsigned(status), unsigned(first), unsigned(second)), 0});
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
        return fail(QCoreApplication::translate("MidiFile", "文件太大，不像 MIDI 文件"));
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return fail(QCoreApplication::translate("MidiFile", "这不是 MIDI 文件"));
    ByteReader header(bytes, 4, bytes.size());
    const quint32 headerLength = header.big(4);
    if (headerLength < 6 || headerLength > quint32(bytes.size() - 8))
        return fail(QCoreApplication::translate("MidiFile", "MIDI 文件的文件头已损坏"));
    *format = int(header.big(2));
    const int declared = int(header.big(2));
    *division = header.big(2);
    if (*format > 2 || *division == 0)
        return fail(QCoreApplication::translate("MidiFile", "MIDI 文件的文件头已损坏"));
    if (*division & 0x8000) {
        const int frames = 256 - int(*division >> 8);
        const int ticksPerFrame = int(*division & 0xFF);
        if (ticksPerFrame == 0 || (frames != 24 && frames != 25 && frames != 29 && frames != 30))
            return fail(QCoreApplication::translate("MidiFile", "MIDI 文件的时间单位已损坏"));
    }
    std::vector<TickedEvent> events;
    qsizetype at = 8 + qsizetype(headerLength);
    int tracks = 0;
    while (at < bytes.size()) {
        const qsizetype left = bytes.size() - at;
        if (left < 8)
            return fail(QCoreApplication::translate("MidiFile", "MIDI 文件不完整（在第 %1 字节处中断）").arg(at));
        ByteReader chunk(bytes, at + 4, bytes.size());
        const quint32 length = chunk.big(4);
        if (length > quint64(left - 8))
            return fail(QCoreApplication::translate("MidiFile", "MIDI 文件不完整（在第 %1 字节处中断）").arg(at));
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
        return fail(QCoreApplication::translate("MidiFile", "MIDI 文件声明了 %1 个音轨，实有 %2 个").arg(declared).arg(tracks));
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
        const int channel = midi::channel(e.message);
        const unsigned kind = midi::kind(e.message);
        const int key = int(midi::data1(e.message) & 0x7F);
        const int velocity = int(midi::data2(e.message) & 0x7F);
        if (kind == midi::Program) {
            programs[std::size_t(channel)] = key;
        } else if (kind == midi::NoteOn || kind == midi::NoteOff) {
            const auto sound = std::make_pair(channel, key);
            if (auto it = sounding.find(sound); it != sounding.end()) {
                result.notes[it->second].end = seconds;
                sounding.erase(it);
            }
            if (kind == midi::NoteOn && velocity > 0) {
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
    return isFileOf(path, FileContent::MidiFile);
}

}  // namespace velorin
