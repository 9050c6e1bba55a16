#include "sound/MidiFile.h"

#include "core/PlainFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <smf.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace velorin {

namespace {

struct SmfDeleter {
    void operator()(smf_t *smf) const { smf_delete(smf); }
};
using SmfPointer = std::unique_ptr<smf_t, SmfDeleter>;

// libsmf reports through glib's log (domain "libsmf") and reads on past
// what it complains about: a truncated track comes back cut short. While it
// works, its complaints stay off the terminal and are counted, so a reader
// can refuse what libsmf only warned about.
class SmfComplaints {
public:
    SmfComplaints() { m_handler = g_log_set_handler("libsmf", GLogLevelFlags(G_LOG_LEVEL_MASK), &SmfComplaints::heard, this); }
    ~SmfComplaints() { g_log_remove_handler("libsmf", m_handler); }
    SmfComplaints(const SmfComplaints &) = delete;
    SmfComplaints &operator=(const SmfComplaints &) = delete;
    int count() const { return m_count; }

private:
    static void heard(const gchar *, GLogLevelFlags level, const gchar *, gpointer self)
    {
        if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
            ++static_cast<SmfComplaints *>(self)->m_count;
    }
    guint m_handler = 0;
    int m_count = 0;
};

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 | quint32(quint8(bytes[at + 2])) << 8 |
           quint32(quint8(bytes[at + 3]));
}

// The header and the track chunks of a file, every chunk checked to lie
// within it and the tracks counted against the header. Chunks of other
// kinds are left out: the format allows them, and libsmf stops reading
// tracks at the first one. Empty with *why set when the file is damaged.
QByteArray headerAndTracks(const QByteArray &bytes, QString *why)
{
    if (bytes.size() < 14 || !bytes.startsWith("MThd")) {
        *why = QStringLiteral("这不是 MIDI 文件");
        return {};
    }
    const quint32 headerLength = bigEndian32(bytes, 4);
    if (headerLength < 6 || headerLength > quint32(bytes.size() - 8)) {
        *why = QStringLiteral("MIDI 文件的文件头已损坏");
        return {};
    }
    const int declared = int(quint8(bytes[10])) << 8 | int(quint8(bytes[11]));
    QByteArray kept = bytes.left(8 + qsizetype(headerLength));
    int tracks = 0;
    qsizetype at = kept.size();
    while (at < bytes.size()) {
        const qsizetype left = bytes.size() - at;
        if (left < 8 || bigEndian32(bytes, at + 4) > quint64(left - 8)) {
            *why = QStringLiteral("MIDI 文件不完整（在第 %1 字节处中断）").arg(at);
            return {};
        }
        const qsizetype length = 8 + qsizetype(bigEndian32(bytes, at + 4));
        if (bytes.mid(at, 4) == "MTrk") {
            kept += bytes.mid(at, length);
            ++tracks;
        }
        at += length;
    }
    if (tracks != declared || tracks == 0) {
        *why = QStringLiteral("MIDI 文件声明了 %1 个音轨，实有 %2 个").arg(declared).arg(tracks);
        return {};
    }
    return kept;
}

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
    const SmfComplaints quiet;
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

bool readMidiFile(const QByteArray &bytes, MidiFileContents *contents, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (bytes.size() > MidiFileLargest)
        return fail(QStringLiteral("文件太大，不像 MIDI 文件"));
    QString damage;
    const QByteArray tracks = headerAndTracks(bytes, &damage);
    if (tracks.isEmpty())
        return fail(damage);
    const SmfComplaints complaints;
    SmfPointer smf(smf_load_from_memory(tracks.constData(), int(tracks.size())));
    // What libsmf read past with a complaint would be a file half read.
    if (!smf || complaints.count() > 0)
        return fail(QStringLiteral("MIDI 文件已损坏，无法读取"));

    MidiFileContents result;
    result.format = smf->format;
    result.trackCount = smf->number_of_tracks;
    if (smf_tempo_t *first = smf_get_tempo_by_pulses(smf.get(), 0); first && first->microseconds_per_quarter_note > 0)
        result.firstTempoBpm = 60e6 / first->microseconds_per_quarter_note;

    std::array<int, 16> programs{};
    // Sounding notes by channel and key: where they are in result.notes.
    std::map<std::pair<int, int>, std::size_t> sounding;
    smf_rewind(smf.get());
    while (smf_event_t *event = smf_get_next_event(smf.get())) {
        if (event->midi_buffer_length < 1 || smf_event_is_metadata(event) || smf_event_is_sysex(event))
            continue;
        const int status = event->midi_buffer[0];
        const int channel = status & 0x0F;
        const int kind = status & 0xF0;
        const int data1 = event->midi_buffer_length > 1 ? event->midi_buffer[1] & 0x7F : 0;
        const int data2 = event->midi_buffer_length > 2 ? event->midi_buffer[2] & 0x7F : 0;
        const double at = event->time_seconds;
        if (kind == 0xC0) {
            programs[std::size_t(channel)] = data1;
        } else if (kind == 0x90 || kind == 0x80) {
            const auto key = std::make_pair(channel, data1);
            if (auto it = sounding.find(key); it != sounding.end()) {
                result.notes[it->second].end = at;
                sounding.erase(it);
            }
            if (kind == 0x90 && data2 > 0) {
                sounding[key] = result.notes.size();
                result.notes.push_back({channel, data1, data2, programs[std::size_t(channel)], at, at});
            }
        }
    }
    const double length = smf_get_length_seconds(smf.get());
    if (complaints.count() > 0)
        return fail(QStringLiteral("MIDI 文件已损坏，无法读取"));
    for (const auto &[key, index] : sounding)
        result.notes[index].end = std::max(result.notes[index].start, length);
    std::stable_sort(result.notes.begin(), result.notes.end(),
                     [](const MidiFileNote &a, const MidiFileNote &b) { return a.start < b.start; });
    *contents = std::move(result);
    return true;
}

}  // namespace velorin
