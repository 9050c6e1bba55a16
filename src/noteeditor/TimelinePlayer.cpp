#include "noteeditor/TimelinePlayer.h"

namespace velorin {

TimelinePlayer::TimelinePlayer(MidiSystem &midi, StepTimerService &timer) : m_timer(timer), m_port(midi) {}

TimelinePlayer::~TimelinePlayer()
{
    stop();
    m_port.silenceAndClose();
}

int TimelinePlayer::openDevice(int id)
{
    stop();
    return m_port.open(id);
}

void TimelinePlayer::closeDevice()
{
    stop();
    m_port.silenceAndClose();
}

bool TimelinePlayer::start(const MidiTimeline &timeline)
{
    stop();
    if (timeline.events.empty() || !m_port.isOpen())
        return false;
    m_timeline = timeline;
    m_next = 0;
    m_position.store(0);
    m_epoch = m_timer.dueTime(0);
    // What is due at once goes now, not a tick late, before the timer's
    // thread owns the timeline.
    sendDue(0);
    m_playing.store(true);
    const int id = m_timer.setEvent(TickMs, [this](int timerId) { tick(timerId); });
    if (id == 0) {
        m_playing.store(false);
        m_port.reset();
        return false;
    }
    m_timerId.store(id);
    return true;
}

void TimelinePlayer::killTimer()
{
    while (const int id = m_timerId.exchange(0))
        m_timer.killEvent(id);
}

void TimelinePlayer::stop()
{
    killTimer();
    m_playing.store(false);
    // Only the notes this handle started, and only once no tick can send more.
    m_port.reset();
}

void TimelinePlayer::sendDue(std::int64_t now)
{
    // Up to the next tick: each message keeps its own time inside the tick.
    while (m_next < m_timeline.events.size() && m_timeline.events[m_next].ms < now + TickMs) {
        const MidiTimelineEvent &e = m_timeline.events[m_next++];
        m_port.sendAt(e.message, m_epoch + std::chrono::milliseconds(e.ms));
    }
}

void TimelinePlayer::tick(int timerId)
{
    if (timerId != m_timerId.load() || !m_playing.load())
        return;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_timer.dueTime(timerId) - m_epoch).count();
    sendDue(now);
    m_position.store(now);
    if (m_next >= m_timeline.events.size() && now >= m_timeline.endMs) {
        m_playing.store(false);
        if (m_timerId.exchange(0) == timerId)
            m_timer.killEvent(timerId);
    }
}

}  // namespace velorin
