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

// libsmf reports through glib's log; a damaged file is this program's to
// explain, so its complaints stay off the terminal while it reads or writes.
class QuietGlib {
public:
    QuietGlib() { m_previous = g_log_set_default_handler(&QuietGlib::drop, nullptr); }
    ~QuietGlib() { g_log_set_default_handler(m_previous, nullptr); }
    QuietGlib(const QuietGlib &) = delete;
    QuietGlib &operator=(const QuietGlib &) = delete;

private:
    static void drop(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}
    GLogFunc m_previous;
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
    const QuietGlib quiet;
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
    const QuietGlib quiet;
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (bytes.size() > MidiFileLargest)
        return fail(QStringLiteral("文件太大，不像 MIDI 文件"));
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return fail(QStringLiteral("这不是 MIDI 文件"));
    SmfPointer smf(smf_load_from_memory(bytes.constData(), int(bytes.size())));
    if (!smf)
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
    for (const auto &[key, index] : sounding)
        result.notes[index].end = std::max(result.notes[index].start, length);
    std::stable_sort(result.notes.begin(), result.notes.end(),
                     [](const MidiFileNote &a, const MidiFileNote &b) { return a.start < b.start; });
    *contents = std::move(result);
    return true;
}

}  // namespace velorin
