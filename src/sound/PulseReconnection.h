#pragma once
// When the PulseAudio server goes away: a thread of its own closes the
// stream, keeps the synth in time meanwhile (rendering into nothing, so
// messages keep being taken in and a note held across the break is still
// released after it) and connects again once the server is back.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velorin {

class PulseReconnection {
public:
    struct Steps {
        std::function<void()> closeStream;
        // Renders frames of interleaved stereo due at `now` into `nowhere`.
        std::function<void(float *nowhere, int frames, std::chrono::steady_clock::time_point now)> keepUp;
        // True once a new stream runs.
        std::function<bool()> connect;
    };
    static constexpr auto RetryPause = std::chrono::seconds(1);

    PulseReconnection(int sampleRate, Steps steps);
    // Stops the thread (and any reconnection under way) and waits for it.
    ~PulseReconnection();
    PulseReconnection(const PulseReconnection &) = delete;
    PulseReconnection &operator=(const PulseReconnection &) = delete;

    // The stream was lost; from any thread. Starts the thread the first time.
    void lost();
    // No reconnection from now on; waits for the thread.
    void stop();

private:
    void run();
    bool reconnect();

    int m_sampleRate;
    Steps m_steps;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_lost = false;   // under m_mutex
    bool m_stop = false;   // under m_mutex
    std::thread m_thread;
};

}  // namespace velorin
