#pragma once
// The built-in synth's sound written to a WAV file (16-bit stereo) instead of
// a sound card, paced by the clock so notes land in the file where they were
// played. The header is brought up to date twice a second, so a run that is
// killed still leaves a file that plays up to about then.

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

typedef struct sf_private_tag SNDFILE;

namespace velorin {

class AudioFileOutput {
public:
    // Fills frames of interleaved stereo that belong to time `at`.
    using Render = std::function<void(float *stereo, int frames, std::chrono::steady_clock::time_point at)>;
    static constexpr int BlockFrames = 256;

    // Creates (or empties) the file and starts rendering into it; nothing
    // and a reason in the program's words when the file cannot be written.
    static std::unique_ptr<AudioFileOutput> start(const QString &path, int sampleRate, Render render, QString *error);
    // Stops rendering and completes the file.
    ~AudioFileOutput();
    AudioFileOutput(const AudioFileOutput &) = delete;
    AudioFileOutput &operator=(const AudioFileOutput &) = delete;

private:
    AudioFileOutput(SNDFILE *file, int fd, int sampleRate, Render render);
    void run();

    SNDFILE *m_file;
    int m_fd;
    int m_sampleRate;
    Render m_render;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

}  // namespace velorin
