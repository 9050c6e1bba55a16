#include "noteeditor/NotePlayback.h"

#include "sound/ShortMessage.h"

#include <algorithm>

namespace velorin {

namespace {
constexpr int kMostDevices = 10;

// Row 0 is the top of the grid, note 127.
std::uint32_t noteOnMessage(int channel, int row)
{
    return midi::noteOn(channel, 127 - row, NotePlayback::Velocity);
}
std::uint32_t noteOffMessage(int channel, int row)
{
    return midi::noteOff(channel, 127 - row);
}
}  // namespace

NotePlayback::NotePlayback(MidiSystem &midi, StepTimerService &timer, const NoteSong &song)
    : m_midi(midi), m_timer(timer), m_song(song), m_port(midi)
{
    for (auto &v : m_lastValue)
        v = NoteEmpty;
    for (auto &p : m_lastProgram)
        p = -1;
    setTempo(song.tempo());
}

NotePlayback::~NotePlayback()
{
    // The timer callback captures this, so the timer must be gone before the members are.
    closeDevice();
}

// ------------------------------------------------------------------ device

std::vector<NotePlayback::DeviceEntry> NotePlayback::deviceList() const
{
    std::vector<DeviceEntry> list{{QStringLiteral("MIDI Mapper"), MidiDefaultDevice}};
    const int count = std::min(m_midi.deviceCount(), kMostDevices);
    for (int id = 0; id < count; ++id) {
        QString name;
        if (m_midi.deviceName(id, &name) != MidiOk)
            name = tr("设备 %1").arg(id + 1);
        list.push_back({name, id});
    }
    return list;
}

int NotePlayback::openDevice(int id)
{
    // Playback goes on through a change of device. Its timer pauses while
    // the devices change hands (killing it waits out a running step), so no
    // step sends to a handle being closed. The old device's notes end there;
    // the notes still held take up on the new one with their programs.
    const bool playing = m_playing.load();
    killTimer();
    std::array<int, NoteTrackCount> held{};
    std::array<int, NoteTrackCount> programs{};
    for (int t = 0; t < NoteTrackCount; ++t) {
        held[std::size_t(t)] = m_lastValue[std::size_t(t)].load();
        programs[std::size_t(t)] = m_lastProgram[std::size_t(t)].exchange(-1);
    }
    releaseSounding({}, false);
    closeHandle();
    m_deviceId = id;
    const int rc = m_port.open(id);
    if (rc == MidiOk) {
        for (int t = 0; playing && t < NoteTrackCount; ++t) {
            const std::size_t i = std::size_t(t);
            if (held[i] < 0 || programs[i] < 0 || isMuted(t))
                continue;
            sendProgram(t, programs[i]);
            noteOn(t, NoteSong::rowOf(held[i]));
            m_lastValue[i] = held[i];
            m_lastProgram[i] = programs[i];
        }
    }
    if (playing && !startTimer()) {
        m_playing = false;
        m_ending = false;
        notify(PlaybackEvent::Ended, m_playColumn.load());
    }
    return rc;
}

void NotePlayback::closeDevice()
{
    // stop() goes first: its note offs need the handle still open.
    stop();
    closeHandle();
}

void NotePlayback::closeHandle()
{
    // The handle forgets nothing it started: auditions go too.
    m_port.silenceAndClose();
}

// ------------------------------------------------------------------ live sends

void NotePlayback::send(std::uint32_t message)
{
    m_port.send(message);
}

void NotePlayback::sendAt(std::uint32_t message, MidiClock::time_point due)
{
    m_port.sendAt(message, due);
}

void NotePlayback::sendProgram(int channel, int program)
{
    send(midi::bankSelect(channel, 0));
    send(midi::bankSelectFine(channel, 0));
    send(midi::programChange(channel, program));
}

void NotePlayback::sendProgramAt(int channel, int program, MidiClock::time_point due)
{
    sendAt(midi::bankSelect(channel, 0), due);
    sendAt(midi::bankSelectFine(channel, 0), due);
    sendAt(midi::programChange(channel, program), due);
}

void NotePlayback::noteOn(int channel, int row)
{
    send(noteOnMessage(channel, row));
}

void NotePlayback::noteOff(int channel, int row)
{
    send(noteOffMessage(channel, row));
}

void NotePlayback::playNote(int channel, int note, int velocity)
{
    send(velocity > 0 ? midi::noteOn(channel, note, velocity) : midi::noteOff(channel, note));
}

// ------------------------------------------------------------------ playback

void NotePlayback::setTempo(int tempo)
{
    // Only stored here: step() sees that it differs from m_timerPeriod and replaces the timer
    // itself.
    m_columnMs = NoteSong::columnMs(tempo);
}

bool NotePlayback::play(int from)
{
    if (m_playing.load())
        return false;
    for (int t = 0; t < NoteTrackCount; ++t) {
        m_lastValue[std::size_t(t)] = NoteEmpty;
        m_lastProgram[std::size_t(t)] = -1;
    }
    // A start past the last used column still plays that one column: from 20 with an end of 10,
    // step() finds 21 > 10 and goes on to end.
    m_playColumn = std::clamp(from, 0, NoteLastColumn);
    // Fixed for the whole run: notes drawn past it during playback aren't reached.
    m_endColumn = m_song.lastUsedColumn();
    m_ending = false;
    m_playing = true;
    if (!startTimer()) {
        m_playing = false;
        return false;
    }
    return true;
}

bool NotePlayback::startTimer()
{
    const int period = m_columnMs.load();
    m_timerPeriod = period;
    const int id = m_timer.setEvent(period, [this](int timerId) { step(timerId); });
    m_timerId = id;
    return id != 0;
}

void NotePlayback::killTimer()
{
    // Killing waits out a running step; a step only ever clears the id.
    while (const int id = m_timerId.exchange(0))
        m_timer.killEvent(id);
}

void NotePlayback::releaseSounding(MidiClock::time_point due, bool dueGiven)
{
    for (int t = 0; t < NoteTrackCount; ++t) {
        // The exchange lets each note be released once; a second call finds -1. A held 1067 gives
        // row 67, the same note off as its start.
        const int last = m_lastValue[std::size_t(t)].exchange(NoteEmpty);
        if (last < 0)
            continue;
        const std::uint32_t off = noteOffMessage(t, NoteSong::rowOf(last));
        if (dueGiven)
            sendAt(off, due);
        else
            send(off);
    }
}

void NotePlayback::stop()
{
    // Killed first, so no step can sound a note after the release. The listener gets no Ended from
    // this path.
    killTimer();
    m_playing = false;
    m_ending = false;
    // Muted tracks too: a note that was sounding when its track was muted
    // would otherwise hang after Stop.
    releaseSounding({}, false);
}

void NotePlayback::notify(PlaybackEvent::Kind kind, int column)
{
    if (m_listener)
        m_listener(PlaybackEvent{kind, column});
}

void NotePlayback::step(int timerId)
{
    const MidiClock::time_point due = m_timer.dueTime(timerId);
    if (m_ending.load()) {
        // One step after the last column: its notes have had their length.
        int expected = timerId;
        m_timerId.compare_exchange_strong(expected, 0);
        m_timer.killEvent(timerId);
        releaseSounding(due, true);
        m_ending = false;
        m_playing = false;
        notify(PlaybackEvent::Ended, m_playColumn.load());
        return;
    }

    const int column = m_playColumn.load();
    for (int t = 0; t < NoteTrackCount; ++t) {
        // A muted track sends nothing and keeps its state.
        if (m_muted[std::size_t(t)].load(std::memory_order_relaxed))
            continue;
        const int prev = m_lastValue[std::size_t(t)].load(std::memory_order_relaxed);
        const int cur = m_song.note(column, t);
        if (NoteSong::isStart(cur)) {
            const int program = m_song.program(column, t);
            if (program != m_lastProgram[std::size_t(t)].load(std::memory_order_relaxed)) {
                sendProgramAt(t, program, due);
                m_lastProgram[std::size_t(t)].store(program, std::memory_order_relaxed);
            }
            if (prev >= 0)
                sendAt(noteOffMessage(t, NoteSong::rowOf(prev)), due);
            sendAt(noteOnMessage(t, cur), due);
        } else if (cur < 0 && prev >= 0) {
            sendAt(noteOffMessage(t, NoteSong::rowOf(prev)), due);
        }
        m_lastValue[std::size_t(t)].store(cur, std::memory_order_relaxed);
    }
    notify(PlaybackEvent::ColumnPlayed, column);

    if (column + 1 > m_endColumn.load()) {
        m_ending = true;
    } else {
        m_playColumn = column + 1;
    }

    // A new tempo takes effect from the next step, one new period after this
    // step's due time: the running timer is retimed in place.
    const int wanted = m_columnMs.load();
    if (wanted != m_timerPeriod.load() && m_timer.setPeriod(timerId, wanted))
        m_timerPeriod = wanted;
}

}  // namespace velorin
