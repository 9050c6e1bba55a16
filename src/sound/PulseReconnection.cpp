#include "sound/PulseReconnection.h"

#include <vector>

namespace velorin {

PulseReconnection::PulseReconnection(int sampleRate, Steps steps) : m_sampleRate(sampleRate), m_steps(std::move(steps))
{
}

PulseReconnection::~PulseReconnection()
{
    stop();
}

void PulseReconnection::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PulseReconnection::lost()
{
    std::lock_guard lock(m_mutex);
    if (m_stop)
        return;
    m_lost = true;
    if (!m_thread.joinable())
        m_thread = std::thread(&PulseReconnection::run, this);
    m_wake.notify_all();
}

void PulseReconnection::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_lost; });
        if (m_stop)
            return;
        m_lost = false;
        lock.unlock();
        const bool back = reconnect();
        lock.lock();
        if (!back)
            return;
    }
}

bool PulseReconnection::reconnect()
{
    m_steps.closeStream();
    const int keepUpFrames = m_sampleRate / 50;
    constexpr auto KeepUpPause = std::chrono::milliseconds(20);
    std::vector<float> nowhere(2 * std::size_t(keepUpFrames));
    auto nextTry = std::chrono::steady_clock::now() + RetryPause;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, KeepUpPause, [this] { return m_stop; }))
                return false;
        }
        const auto now = std::chrono::steady_clock::now();
        m_steps.keepUp(nowhere.data(), keepUpFrames, now);
        if (now < nextTry)
            continue;
        if (m_steps.connect())
            return true;
        nextTry = std::chrono::steady_clock::now() + RetryPause;
    }
}

}  // namespace velorin
