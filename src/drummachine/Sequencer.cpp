// The drum sequencer: device start-up and closing, tempo, pattern and song
// playback. PatternStep and SongTick run on the step timer's thread; the rest
// on the window thread.

#include "drummachine/ModBeatCell.h"

#include <algorithm>

namespace velorin {

// ------------------------------------------------------------------ device

DrumStartResult ModBeatCell::StartDrumDevice()
{
    if (hMidiOut.load())
        return {};
    auto failed = [](DrumStartResult::Failure failure, const QString &text) {
        return DrumStartResult{failure, text + QStringLiteral("\n\nTerminating..."), DrumErrorCaption};
    };
    if (m_midi.deviceCount() <= 0)
        return failed(DrumStartResult::NoOutputDevice, QStringLiteral("声音设备错误."));

    int least = 0;
    int greatest = 0;
    if (!m_timer.devCaps(&least, &greatest) || !m_timer.beginPeriod(least))
        return failed(DrumStartResult::NoTimer, QStringLiteral("Unable to create high resolution timer."));
    TimerRes = least;
    m_periodBegun = true;

    MidiHandle handle = 0;
    if (m_midi.open(MidiDefaultDevice, &handle) != MidiOk || handle == 0) {
        m_timer.endPeriod(TimerRes);
        m_periodBegun = false;
        return failed(DrumStartResult::DeviceOpenFailed, QStringLiteral("鼓点编辑器 - 错误状态."));
    }
    hMidiOut = handle;
    m_midi.sendShort(handle, DrumProgramChange);
    return {};
}

void ModBeatCell::CloseDrumDevice()
{
    // The timer goes before the device, so no step sends to a closed handle.
    killTimer();
    Playing = false;
    SongPlaying = false;
    if (m_periodBegun) {
        m_timer.endPeriod(TimerRes);
        m_periodBegun = false;
    }
    if (const MidiHandle handle = hMidiOut.exchange(0)) {
        m_midi.reset(handle);
        m_midi.close(handle);
    }
}

void ModBeatCell::killTimer()
{
    // A pattern step may be replacing its timer (tempo change) while we stop:
    // killing the old id waits for that step, which leaves the new id behind.
    while (const int id = TimerId.exchange(0))
        m_timer.killEvent(id);
}

void ModBeatCell::resetDevice()
{
    if (const MidiHandle handle = hMidiOut.load())
        m_midi.reset(handle);
}

void ModBeatCell::setSequencerListener(std::function<void(const SequencerEvent &)> listener)
{
    m_listener = std::move(listener);
}

void ModBeatCell::notify(SequencerEvent::Kind kind, int step)
{
    if (m_listener)
        m_listener(SequencerEvent{kind, step});
}

// ------------------------------------------------------------------ tempo and playback

void ModBeatCell::SetTempo(int tempo)
{
    Tempo = std::clamp(tempo, DrumLeastTempo, DrumGreatestTempo);
    WantedPeriod = drumPeriodForTempo(Tempo);
    Dirty = true;
}

bool ModBeatCell::PlayPattern()
{
    if (Playing || SongPlaying)
        return false;
    PlayStep = PtrnFirst.load();
    Playing = true;
    const int period = WantedPeriod.load();
    TimerPeriod = period;
    const int id = m_timer.setEvent(period, [this](int timerId) { PatternStep(timerId); });
    if (id == 0) {
        Playing = false;
        return false;
    }
    TimerId = id;
    return true;
}

void ModBeatCell::StopPattern()
{
    if (Playing)
        killTimer();
    resetDevice();
    Playing = false;
    if (PatternQueued.exchange(false)) {
        const int first = QueuedFirst.load();
        PtrnFirst = first;
        PtrnLast = first + DrumStepsPerPattern - 1;
    }
}

void ModBeatCell::StopIfPlaying()
{
    if (Playing)
        StopPattern();
}

bool ModBeatCell::PlaySong()
{
    if (Playing || SongPlaying)
        return false;
    // A list that starts with 0 (a file may hold 0, 5) has nothing to play;
    // starting it would address pattern 0.
    const int pattern = SongList[0].load();
    if (pattern < 1 || pattern > DrumPatternCount)
        return false;
    const int first = (pattern - 1) * DrumStepsPerPattern;
    SongIndex = 0;
    SongPtrnFirst = first;
    SongPtrnLast = first + DrumStepsPerPattern - 1;
    SongStep = first;
    SongPlaying = true;
    const int period = WantedPeriod.load();
    TimerPeriod = period;
    const int id = m_timer.setEvent(period, [this](int timerId) { SongTick(timerId); });
    if (id == 0) {
        SongPlaying = false;
        return false;
    }
    TimerId = id;
    return true;
}

void ModBeatCell::StopSong()
{
    killTimer();
    resetDevice();
    SongPlaying = false;
}

// ------------------------------------------------------------------ timer thread

void ModBeatCell::sendStep(int globalStep)
{
    if (globalStep < 0 || globalStep >= DrumStepCount)
        return;
    const MidiHandle handle = hMidiOut.load(std::memory_order_relaxed);
    for (int t = 0; t < DrumTrackCount; ++t) {
        const SharedStepCell &c = Cells[globalStep][t];
        if (c.Active.load(std::memory_order_relaxed) == 0)
            continue;
        const auto message = std::uint32_t(c.NoteOnMsg.load(std::memory_order_relaxed));
        m_midi.sendShort(handle, message);
        // The release names the key of the message just sent, so an
        // instrument change landing between the two reads cannot leave the
        // sent note unreleased.
        m_midi.sendShort(handle, drumRelease(int((message >> 8) & 0x7F)));
    }
}

void ModBeatCell::PatternStep(int timerId)
{
    int step = PlayStep.load();
    sendStep(step);
    notify(SequencerEvent::PatternStepPlayed, step);

    ++step;
    if (step > PtrnLast.load()) {
        if (PatternQueued.exchange(false)) {
            const int first = QueuedFirst.load();
            PtrnFirst = first;
            PtrnLast = first + DrumStepsPerPattern - 1;
            step = first;
            notify(SequencerEvent::PatternSwitched, first);
        } else {
            step = PtrnFirst.load();
        }
    }
    PlayStep = step;

    // A new tempo takes effect from the next step: this step already sounded
    // on the old grid.
    const int wanted = WantedPeriod.load();
    if (wanted != TimerPeriod.load()) {
        m_timer.killEvent(timerId);
        const int id = m_timer.setEvent(wanted, [this](int next) { PatternStep(next); });
        TimerPeriod = wanted;
        TimerId = id;
    }
}

void ModBeatCell::SongTick(int timerId)
{
    int step = SongStep.load();
    sendStep(step);
    notify(SequencerEvent::SongStepPlayed, step);

    ++step;
    if (step <= SongPtrnLast.load()) {
        SongStep = step;
        return;
    }
    int index = SongIndex.load() + 1;
    auto entry = [this](int i) { return i < DrumSongLength ? int(SongList[i].load()) : 0; };
    if (index >= DrumSongLength || entry(index) < 1 || entry(index) > DrumPatternCount) {
        if (!LoopSong.load()) {
            int expected = timerId;
            TimerId.compare_exchange_strong(expected, 0);
            m_timer.killEvent(timerId);
            resetDevice();
            SongPlaying = false;
            notify(SequencerEvent::SongEnded, step - 1);
            return;
        }
        index = 0;
    }
    const int pattern = std::clamp(entry(index), 1, DrumPatternCount);
    const int first = (pattern - 1) * DrumStepsPerPattern;
    SongIndex = index;
    SongPtrnFirst = first;
    SongPtrnLast = first + DrumStepsPerPattern - 1;
    SongStep = first;
}

}  // namespace velorin
