#include "drummachine/DrumSequencer.h"

#include <algorithm>

namespace velorin {

DrumSequencer::DrumSequencer(MidiSystem &midi, StepTimerService &timer, DrumSong &song)
    : m_midi(midi), m_timer(timer), m_song(song), m_port(midi)
{
    rewind();
}

DrumSequencer::~DrumSequencer()
{
    killTimer();
    m_playing = false;
    m_songPlaying = false;
    if (m_port.isOpen() || m_periodBegun)
        closeDevice();
}

// ------------------------------------------------------------------ device

DrumStartResult DrumSequencer::startDevice()
{
    if (m_port.isOpen())
        return {};
    auto failed = [](DrumStartResult::Failure failure, const QString &text) {
        // The program goes on (the launcher stays), so the message says what
        // did not start rather than that everything ends.
        return DrumStartResult{failure, text + drumNotStartedText(), drumErrorCaption()};
    };
    if (m_midi.deviceCount() <= 0)
        return failed(DrumStartResult::NoOutputDevice, tr("声音设备错误."));

    int least = 0;
    int greatest = 0;
    if (!m_timer.devCaps(&least, &greatest) || !m_timer.beginPeriod(least))
        return failed(DrumStartResult::NoTimer, tr("Unable to create high resolution timer."));
    m_timerRes = least;
    m_periodBegun = true;

    const int opened = m_port.open(MidiDefaultDevice);
    if (opened != MidiOk) {
        m_timer.endPeriod(m_timerRes);
        m_periodBegun = false;
        DrumStartResult result = failed(DrumStartResult::DeviceOpenFailed, tr("鼓点编辑器 - 错误状态."));
        result.deviceCode = opened;
        return result;
    }
    m_port.send(DrumProgramChange);
    return {};
}

void DrumSequencer::closeDevice()
{
    // The timer goes before the device, so no step sends to a closed handle.
    killTimer();
    m_playing = false;
    m_songPlaying = false;
    if (m_periodBegun) {
        m_timer.endPeriod(m_timerRes);
        m_periodBegun = false;
    }
    m_port.silenceAndClose();
}

void DrumSequencer::killTimer()
{
    // Killing waits out a running step; a step only ever clears the id.
    while (const int id = m_timerId.exchange(0))
        m_timer.killEvent(id);
}

void DrumSequencer::resetDevice()
{
    m_port.reset();
}

void DrumSequencer::setListener(std::function<void(const SequencerEvent &)> listener)
{
    m_listener = std::move(listener);
}

void DrumSequencer::notify(SequencerEvent::Kind kind, int step)
{
    if (m_listener)
        m_listener(SequencerEvent{kind, step});
}

// ------------------------------------------------------------------ patterns

void DrumSequencer::setPatternCurrent(int first)
{
    m_patternQueued = false;
    m_ptrnFirst = first;
    m_ptrnLast = first + DrumStepsPerPattern - 1;
    m_playStep = first;
    m_queuedFirst = first;
    m_editFirst = first;
}

void DrumSequencer::rewind()
{
    setPatternCurrent(0);
    m_timerPeriod = m_song.wantedPeriod();
}

void DrumSequencer::selectPattern(int n)
{
    n = std::clamp(n, 1, DrumPatternCount);
    const int first = (n - 1) * DrumStepsPerPattern;
    m_editFirst = first;
    if (m_playing) {
        // The first step, then the flag: the step routine reads the flag
        // before the step.
        m_queuedFirst = first;
        m_patternQueued = true;
    } else {
        m_patternQueued = false;
        m_ptrnFirst = first;
        m_ptrnLast = first + DrumStepsPerPattern - 1;
    }
}

// ------------------------------------------------------------------ playback

bool DrumSequencer::playPattern()
{
    if (m_playing || m_songPlaying)
        return false;
    m_playStep = m_ptrnFirst.load();
    m_playing = true;
    const int period = m_song.wantedPeriod();
    m_timerPeriod = period;
    const int id = m_timer.setEvent(period, [this](int timerId) { patternStep(timerId); });
    if (id == 0) {
        m_playing = false;
        return false;
    }
    m_timerId = id;
    return true;
}

void DrumSequencer::stopPattern()
{
    if (m_playing)
        killTimer();
    resetDevice();
    m_playing = false;
    if (m_patternQueued.exchange(false)) {
        const int first = m_queuedFirst.load();
        m_ptrnFirst = first;
        m_ptrnLast = first + DrumStepsPerPattern - 1;
    }
}

void DrumSequencer::stopIfPlaying()
{
    if (m_playing)
        stopPattern();
}

bool DrumSequencer::playSong()
{
    if (m_playing || m_songPlaying)
        return false;
    // A list that starts with 0 (a file may hold 0, 5) has nothing to play;
    // starting it would address pattern 0.
    const int pattern = m_song.songEntry(0);
    if (pattern < 1 || pattern > DrumPatternCount)
        return false;
    const int first = (pattern - 1) * DrumStepsPerPattern;
    m_songIndex = 0;
    m_songPtrnLast = first + DrumStepsPerPattern - 1;
    m_songStep = first;
    m_songPlaying = true;
    const int period = m_song.wantedPeriod();
    m_timerPeriod = period;
    const int id = m_timer.setEvent(period, [this](int timerId) { songTick(timerId); });
    if (id == 0) {
        m_songPlaying = false;
        return false;
    }
    m_timerId = id;
    return true;
}

void DrumSequencer::stopSong()
{
    killTimer();
    resetDevice();
    m_songPlaying = false;
}

// ------------------------------------------------------------------ timer thread

void DrumSequencer::sendStep(int globalStep, MidiClock::time_point due)
{
    if (globalStep < 0 || globalStep >= DrumStepCount)
        return;
    for (int t = 0; t < DrumTrackCount; ++t) {
        const SharedStepCell &c = m_song.shared(globalStep, t);
        if (c.Active.load(std::memory_order_relaxed) == 0)
            continue;
        const auto message = std::uint32_t(c.NoteOnMsg.load(std::memory_order_relaxed));
        // Both carry the step's place on the grid, so the built-in synth
        // sounds them there however late this thread ran.
        m_port.sendAt(message, due);
        // The release names the key of the message just sent, so an
        // instrument change landing between the two reads cannot leave the
        // sent note unreleased.
        m_port.sendAt(drumRelease(int(midi::data1(message))), due);
    }
}

void DrumSequencer::patternStep(int timerId)
{
    int step = m_playStep.load();
    sendStep(step, m_timer.dueTime(timerId));
    notify(SequencerEvent::PatternStepPlayed, step);

    ++step;
    if (step > m_ptrnLast.load()) {
        if (m_patternQueued.exchange(false)) {
            const int first = m_queuedFirst.load();
            m_ptrnFirst = first;
            m_ptrnLast = first + DrumStepsPerPattern - 1;
            step = first;
            notify(SequencerEvent::PatternSwitched, first);
        } else {
            step = m_ptrnFirst.load();
        }
    }
    m_playStep = step;

    // A new tempo takes effect from the next step, one new period after
    // this step's due time: the running timer is retimed in place.
    const int wanted = m_song.wantedPeriod();
    if (wanted != m_timerPeriod.load() && m_timer.setPeriod(timerId, wanted))
        m_timerPeriod = wanted;
}

void DrumSequencer::songTick(int timerId)
{
    int step = m_songStep.load();
    sendStep(step, m_timer.dueTime(timerId));
    notify(SequencerEvent::SongStepPlayed, step);

    ++step;
    if (step <= m_songPtrnLast.load()) {
        m_songStep = step;
        return;
    }
    int index = m_songIndex.load() + 1;
    auto entry = [this](int i) { return i < DrumSongLength ? m_song.songEntry(i) : 0; };
    if (index >= DrumSongLength || entry(index) < 1 || entry(index) > DrumPatternCount) {
        if (!m_song.loops()) {
            int expected = timerId;
            m_timerId.compare_exchange_strong(expected, 0);
            m_timer.killEvent(timerId);
            resetDevice();
            m_songPlaying = false;
            notify(SequencerEvent::SongEnded, step - 1);
            return;
        }
        index = 0;
    }
    const int pattern = std::clamp(entry(index), 1, DrumPatternCount);
    const int first = (pattern - 1) * DrumStepsPerPattern;
    m_songIndex = index;
    m_songPtrnLast = first + DrumStepsPerPattern - 1;
    m_songStep = first;
}

}  // namespace velorin
