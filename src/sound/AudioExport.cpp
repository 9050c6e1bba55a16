#include "sound/AudioExport.h"

#include "core/PlainFile.h"
#include "sound/BuiltinSynth.h"
#include "sound/MidiSystem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace velorin {

namespace {

int formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("wav"))
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (suffix == QLatin1String("flac"))
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (suffix == QLatin1String("ogg"))
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return 0;
}

// libsndfile writes through the save file, so nothing reaches the path
// before commit().
sf_count_t deviceLength(void *device) { return static_cast<QSaveFile *>(device)->size(); }
sf_count_t deviceSeek(sf_count_t offset, int whence, void *device)
{
    auto *file = static_cast<QSaveFile *>(device);
    const qint64 base = whence == SEEK_CUR ? file->pos() : whence == SEEK_END ? file->size() : 0;
    return file->seek(base + offset) ? file->pos() : -1;
}
sf_count_t deviceRead(void *, sf_count_t, void *) { return 0; }
sf_count_t deviceWrite(const void *data, sf_count_t count, void *device)
{
    return static_cast<QSaveFile *>(device)->write(static_cast<const char *>(data), count);
}
sf_count_t deviceTell(void *device) { return static_cast<QSaveFile *>(device)->pos(); }

// libsndfile's own texts are English and, for an encoder's failure, often
// "No Error."; the save file knows a disk's reason.
QString writeFailure(const QSaveFile &file)
{
    if (file.error() != QFileDevice::NoError)
        return QCoreApplication::translate("AudioExport", "音频文件写不下去：%1").arg(file.errorString());
    return QCoreApplication::translate("AudioExport", "音频编码器无法写入这段声音，音频文件没有写成");
}

}  // namespace

bool isAudioExportPath(const QString &path)
{
    return formatFor(path) != 0;
}

namespace {

QString pathProblem(const QString &path)
{
    if (formatFor(path) == 0)
        return QCoreApplication::translate("AudioExport", "不认识的音频文件类型（可用 .wav、.flac、.ogg）");
    return PlainFile::refusesReplacing(path);
}

// Closes the export's client on every way out: the synth may serve more exports.
class ClientScope {
public:
    ClientScope(BuiltinSynth &synth, int client) : m_synth(synth), m_client(client) {}
    ~ClientScope() { m_synth.close(m_client); }
    ClientScope(const ClientScope &) = delete;
    ClientScope &operator=(const ClientScope &) = delete;

private:
    BuiltinSynth &m_synth;
    int m_client;
};

}  // namespace

AudioExportResult renderAudioFile(const MidiTimeline &timeline, const QString &path, const QString &soundFont,
                                  const RenderProgress &progress)
{
    // Before the soundfont loads, which takes a while.
    if (QString problem = pathProblem(path); !problem.isEmpty())
        return {false, false, problem};
    BuiltinSynth synth(BuiltinSynth::offlineConfig(soundFont));
    return renderAudioFile(timeline, path, synth, progress);
}

AudioExportResult renderAudioFile(const MidiTimeline &timeline, const QString &path, BuiltinSynth &synth,
                                  const RenderProgress &progress)
{
    AudioExportResult result;
    if (result.why = pathProblem(path); !result.why.isEmpty())
        return result;
    const int format = formatFor(path);
    if (const int rc = synth.waitLoaded(); rc != MidiOk) {
        result.why = synth.failureText(rc);
        return result;
    }
    int client = 0;
    if (const int rc = synth.open(&client); rc != MidiOk) {
        result.why = synth.failureText(rc);
        return result;
    }
    const ClientScope scope(synth, client);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.why = file.errorString();
        return result;
    }
    SF_VIRTUAL_IO io{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell};
    SF_INFO info{};
    info.samplerate = BuiltinSynth::SampleRate;
    info.channels = 2;
    info.format = format;
    SNDFILE *sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound) {
        result.why = writeFailure(file);
        file.cancelWriting();
        return result;
    }
    // The synth's limiter keeps every sample inside full scale; should one
    // ever pass it, it is clipped, not wrapped round.
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
        double quality = 0.6;
        sf_command(sound, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }

    std::int64_t endMs = timeline.endMs;
    for (const MidiTimelineEvent &e : timeline.events)
        endMs = std::max(endMs, e.ms);
    const std::int64_t totalFrames = (endMs + AudioExportTailMs) * BuiltinSynth::SampleRate / 1000;
    constexpr int Block = 4096;
    std::vector<float> buffer(std::size_t(Block) * 2);
    // The synth's clock: time zero of the timeline at the clock's epoch.
    using Clock = std::chrono::steady_clock;
    auto timeOfFrame = [](std::int64_t frame) {
        return Clock::time_point(std::chrono::microseconds(frame * 1000000 / BuiltinSynth::SampleRate));
    };
    std::size_t next = 0;
    bool written = true;
    std::int64_t lastReport = 0;
    for (std::int64_t frame = 0; frame < totalFrames && written; frame += Block) {
        const int frames = int(std::min<std::int64_t>(Block, totalFrames - frame));
        const std::int64_t blockEndMs = (frame + frames) * 1000 / BuiltinSynth::SampleRate;
        while (next < timeline.events.size() && timeline.events[next].ms <= blockEndMs) {
            const MidiTimelineEvent &e = timeline.events[next++];
            synth.send(client, e.message, Clock::time_point(std::chrono::milliseconds(e.ms)));
        }
        synth.render(buffer.data(), frames, timeOfFrame(frame));
        written = sf_writef_float(sound, buffer.data(), frames) == frames;
        if (progress && frame - lastReport >= BuiltinSynth::SampleRate / 2) {
            lastReport = frame;
            if (!progress(double(frame) / double(totalFrames))) {
                sf_close(sound);
                file.cancelWriting();
                result.cancelled = true;
                return result;
            }
        }
    }
    const bool closed = sf_close(sound) == 0;
    if (!written || !closed) {
        result.why = writeFailure(file);
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.why = file.errorString();
        return result;
    }
    if (progress)
        progress(1.0);
    result.ok = true;
    return result;
}

}  // namespace velorin
