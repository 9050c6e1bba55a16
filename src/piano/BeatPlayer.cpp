#include "piano/BeatPlayer.h"

#include <algorithm>

namespace velorin {

BeatPlayer::BeatPlayer(PianoMidi &midi, StepTimerService &timer) : m_midi(midi), m_timer(timer) {}

BeatPlayer::~BeatPlayer()
{
    killTimer();
}

void BeatPlayer::load()
{
    killTimer();
    m_state = State{};
    restartTimer(beatStyles()[0].stepMs);
}

void BeatPlayer::unload()
{
    killTimer();
    m_state = State{};
}

void BeatPlayer::killTimer()
{
    while (const int id = m_timerId.exchange(0))
        m_timer.killEvent(id);
}

void BeatPlayer::restartTimer(int intervalMs)
{
    killTimer();
    m_intervalMs = intervalMs;
    m_timerId = m_timer.setEvent(intervalMs, [this](int id) { tick(id); });
}

void BeatPlayer::startStyle(int style)
{
    style = std::clamp(style, 0, BeatStyleCount - 1);
    const int intervalMs = beatStyles()[std::size_t(style)].stepMs;
    // The running timer counts afresh from now at the new interval. A tick
    // of the old count still under way sees the restart mark (written before
    // the new state) and plays nothing, so the intro starts one interval
    // from now.
    const int id = m_timerId.load();
    if (id == 0 || !m_timer.restartPeriod(id, intervalMs))
        restartTimer(intervalMs);
    m_intervalMs = intervalMs;
    m_restartedAt = m_timer.dueTime(0).time_since_epoch().count();
    State s = m_state.load();
    State next;
    do {
        next = s;
        next.style = std::int8_t(style);
        next.step = 0;
        next.section = Intro;
    } while (!m_state.compare_exchange_weak(s, next));
}

void BeatPlayer::requestEnding()
{
    State s = m_state.load();
    State next;
    do {
        next = s;
        next.pending = Ending;
    } while (!m_state.compare_exchange_weak(s, next));
}

void BeatPlayer::control(BeatCommand command)
{
    static constexpr std::int8_t Requested[] = {Intro, Fill, Pause, Ending, PendingStop};
    const std::int8_t wanted = Requested[int(command)];
    State s = m_state.load();
    State next;
    do {
        next = s;
        next.pending = wanted;
        if (command != BeatCommand::Stop && s.section < 0) {
            next.section = wanted;
            next.pending = PendingNothing;
        }
    } while (!m_state.compare_exchange_weak(s, next));
}

void BeatPlayer::tick(int timerId)
{
    const auto due = m_timer.dueTime(timerId);
    State s = m_state.load();
    State next;
    for (;;) {
        // Read with each fresh state: a restart marks the time before it
        // writes its state, so a tick that sees the new state sees the mark.
        if (s.section < 0 || due.time_since_epoch().count() < m_restartedAt.load())
            return;
        next = s;
        const BeatSectionSteps &section = beatStyles()[std::size_t(s.style)].sections[std::size_t(s.section)];
        next.step = std::int8_t(s.step + 1);
        if (next.step >= section.stepCount) {
            if (s.pending == PendingNothing)
                next.section = s.section == Ending ? std::int8_t(-1) : std::int8_t(MainPattern);
            else
                next.section = s.pending;
            next.pending = PendingNothing;
            next.step = 0;
        }
        // Claim the step before striking it, so a command that lands between
        // the two is never lost nor the step played twice.
        if (m_state.compare_exchange_weak(s, next))
            break;
    }
    const BeatStyle &style = beatStyles()[std::size_t(s.style)];
    const BeatStep &step = style.sections[std::size_t(s.section)].steps[std::size_t(s.step)];
    const int velocity = m_velocity.load();
    for (int i = 0; i < step.noteCount; ++i)
        m_midi.noteOnAt(BeatChannel, step.notes[std::size_t(i)], velocity, due);
}

}  // namespace velorin
