#include "practice/PracticePlayer.h"

namespace velorin {

class PracticePlayer::Output final : public PracticeOutput {
public:
    explicit Output(PracticePlayer &player) : m_player(player) { }

    void send(std::uint32_t message, double dueMs) override
    {
        const auto due = m_player.m_epoch
                         + std::chrono::duration_cast<MidiClock::duration>(std::chrono::duration<double, std::milli>(dueMs));
        m_player.m_port.sendAt(message, due);
    }
    void judged(const NoteResult &result) override
    {
        PracticeEvent event;
        event.kind = PracticeEvent::Judged;
        event.step = result.step;
        event.result = result;
        m_player.m_events.push(event);
    }
    void stepChanged(int step) override
    {
        m_player.m_current.store(step);
        m_player.m_next.store(m_player.m_run->stepAfter(step));
        PracticeEvent event;
        event.step = step;
        m_player.m_events.push(event);
    }
    void passEnded(const RunSummary &summary) override
    {
        PracticeEvent event;
        event.kind = PracticeEvent::PassEnded;
        event.summary = summary;
        m_player.m_events.push(event);
    }
    void ended() override
    {
        PracticeEvent event;
        event.kind = PracticeEvent::Ended;
        m_player.m_events.push(event);
    }

private:
    PracticePlayer &m_player;
};

PracticePlayer::PracticePlayer(MidiSystem &midi, StepTimerService &timer)
    : m_timer(timer), m_port(midi), m_output(std::make_unique<Output>(*this))
{
}

PracticePlayer::~PracticePlayer()
{
    stop();
    m_port.silenceAndClose();
}

int PracticePlayer::openDevice(int id) { return m_port.open(id); }

void PracticePlayer::closeDevice() { m_port.silenceAndClose(); }

double PracticePlayer::msOf(MidiClock::time_point at) const
{
    return std::chrono::duration<double, std::milli>(at - m_epoch).count();
}

bool PracticePlayer::start(const PracticeSong &song, const PracticeSettings &settings)
{
    stop();
    if (!song.isPlayable())
        return false;
    m_song = std::make_unique<PracticeSong>(song);
    m_run = std::make_unique<PracticeRun>(*m_song, settings);
    KeyPress stale;
    while (m_presses.pop(stale)) { }
    m_speed.store(m_run->settings().speedPercent);
    m_appliedSpeed = m_speed.load();
    m_shift.store(0);
    m_epoch = m_timer.dueTime(0);
    m_run->start(0, *m_output);
    const int id = m_timer.setEvent(TickMs, [this](int timerId) { tick(timerId); });
    if (id == 0) {
        m_run->stop(0, *m_output);
        return false;
    }
    m_active.store(true);
    m_timerId.store(id);
    return true;
}

void PracticePlayer::killTimer()
{
    while (const int id = m_timerId.exchange(0))
        m_timer.killEvent(id);
}

void PracticePlayer::stop()
{
    killTimer();
    m_active.store(false);
    if (m_run && m_run->isRunning())
        m_run->stop(msOf(m_timer.dueTime(0)), *m_output);
    m_current.store(-1);
    m_next.store(-1);
}

void PracticePlayer::press(int pitch, MidiClock::time_point at)
{
    m_presses.push({pitch, std::chrono::duration_cast<std::chrono::nanoseconds>(at - m_epoch).count()});
}

void PracticePlayer::takePresses()
{
    KeyPress key;
    // Judged at the key event's own time, not at the tick that took it.
    while (m_presses.pop(key))
        m_run->press(key.pitch, double(key.atNs) / 1e6, *m_output);
}

void PracticePlayer::tick(int timerId)
{
    if (timerId != m_timerId.load() || !m_run)
        return;
    const double now = msOf(m_timer.dueTime(timerId));
    const int speed = m_speed.load();
    if (speed != m_appliedSpeed) {
        m_run->setSpeed(speed, now);
        m_appliedSpeed = speed;
    }
    // Before the keys: a key pressed after the change is judged in the new key.
    m_run->setShift(m_shift.load(), now, *m_output);
    takePresses();
    m_run->advance(now, *m_output);
    if (!m_run->isRunning()) {
        m_current.store(-1);
        m_next.store(-1);
        m_active.store(false);
        m_timer.killEvent(timerId);
    }
}

std::vector<PracticeEvent> PracticePlayer::takeEvents()
{
    std::vector<PracticeEvent> out;
    PracticeEvent event;
    while (m_events.pop(event))
        out.push_back(event);
    return out;
}

RunSummary PracticePlayer::summary() const { return m_run ? m_run->summary() : RunSummary{}; }

}  // namespace velorin
