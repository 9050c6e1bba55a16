#include "sound/AudioFileOutput.h"

#include <QCoreApplication>
#include <QFile>

#include <sndfile.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velorin {

namespace {

// A WAV file's sizes are 32-bit: stop before they would overflow.
constexpr std::int64_t MaxDataBytes = 0xFFFFFFFFll - 1024;
constexpr int BytesPerFrame = 4;

QString cannotWrite(const QString &path, const QString &why)
{
    return QCoreApplication::translate("AudioFileOutput", "内置合成器无法写入声音文件“%1”：%2。").arg(path, why);
}

}  // namespace

std::unique_ptr<AudioFileOutput> AudioFileOutput::start(const QString &path, int sampleRate, Render render,
                                                        QString *error)
{
    // Opened here, so a failure is the system's reason, not libsndfile's.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = cannotWrite(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The descriptor stays ours to close, whatever libsndfile did with it.
    SNDFILE *file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file) {
        ::close(fd);
        *error = cannotWrite(path, QCoreApplication::translate("AudioFileOutput", "无法在此写入 WAV 文件"));
        return nullptr;
    }
    // The samples never pass full scale; should one ever, it is clipped, not wrapped.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // A valid, empty file from the start.
    sf_command(file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
    std::unique_ptr<AudioFileOutput> output(new AudioFileOutput(file, fd, sampleRate, std::move(render)));
    output->m_thread = std::thread([o = output.get()] { o->run(); });
    return output;
}

AudioFileOutput::AudioFileOutput(SNDFILE *file, int fd, int sampleRate, Render render)
    : m_file(file), m_fd(fd), m_sampleRate(sampleRate), m_render(std::move(render))
{
}

AudioFileOutput::~AudioFileOutput()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    sf_close(m_file);
    ::fsync(m_fd);
    ::close(m_fd);
}

void AudioFileOutput::run()
{
    using Clock = std::chrono::steady_clock;
    std::array<float, BlockFrames * 2> buffer{};
    const Clock::time_point start = Clock::now();
    std::int64_t frames = 0;
    std::int64_t lastHeader = 0;
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        lock.unlock();
        // These frames belong to their place on the schedule, however late
        // this thread woke up.
        const auto at = start + std::chrono::nanoseconds(frames * 1000000000 / m_sampleRate);
        m_render(buffer.data(), BlockFrames, at);
        bool ok = (frames + BlockFrames) * BytesPerFrame <= MaxDataBytes &&
                  sf_writef_float(m_file, buffer.data(), BlockFrames) == BlockFrames;
        if (ok)
            frames += BlockFrames;
        if (ok && frames - lastHeader >= m_sampleRate / 2) {
            // The data is in the file before the header counts it.
            sf_command(m_file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
            lastHeader = frames;
        }
        lock.lock();
        if (!ok)
            break;
        // Absolute schedule: a late wake-up is made up by the next blocks.
        const auto due = start + std::chrono::microseconds(frames * 1000000 / m_sampleRate);
        m_wake.wait_until(lock, due, [this] { return m_stop; });
    }
}

}  // namespace velorin
