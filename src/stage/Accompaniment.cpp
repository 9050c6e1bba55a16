#include "stage/Accompaniment.h"

#include "stage/ChordNames.h"
#include "stage/KeyMap.h"
#include "sound/ShortMessage.h"

#include <QCoreApplication>

#include <algorithm>

namespace velorin {

const std::array<TempoButton, 7> TempoButtons{{
    {"Picture43", QT_TRANSLATE_NOOP("Accompaniment", "极慢"), 1500},
    {"Picture44", QT_TRANSLATE_NOOP("Accompaniment", "稍慢"), 1000},
    {"Picture45", QT_TRANSLATE_NOOP("Accompaniment", "慢"), 600},
    {"Picture46", QT_TRANSLATE_NOOP("Accompaniment", "中"), 260},
    {"Picture47", QT_TRANSLATE_NOOP("Accompaniment", "稍快"), 300},
    {"Picture48", QT_TRANSLATE_NOOP("Accompaniment", "快速"), 150},
    {"Picture49", QT_TRANSLATE_NOOP("Accompaniment", "极快"), 100},
}};

const std::array<ChordButton, 24> ChordButtons{{
    {"Picture19", QT_TRANSLATE_NOOP("Accompaniment", "大调主"), 2}, {"Picture22", QT_TRANSLATE_NOOP("Accompaniment", "下属"), 3},
    {"Picture25", QT_TRANSLATE_NOOP("Accompaniment", "属"), 4}, {"Picture28", QT_TRANSLATE_NOOP("Accompaniment", "属七"), 5},
    {"Picture31", QT_TRANSLATE_NOOP("Accompaniment", "小调主"), 6}, {"Picture34", QT_TRANSLATE_NOOP("Accompaniment", "下属"), 7},
    {"Picture37", QT_TRANSLATE_NOOP("Accompaniment", "属"), 8}, {"Picture40", QT_TRANSLATE_NOOP("Accompaniment", "属七"), 9},
    {"Picture20", QT_TRANSLATE_NOOP("Accompaniment", "大调主"), 10}, {"Picture23", QT_TRANSLATE_NOOP("Accompaniment", "下属"), 11},
    {"Picture26", QT_TRANSLATE_NOOP("Accompaniment", "属"), 12}, {"Picture29", QT_TRANSLATE_NOOP("Accompaniment", "属七"), 13},
    {"Picture32", QT_TRANSLATE_NOOP("Accompaniment", "小调主"), 14}, {"Picture35", QT_TRANSLATE_NOOP("Accompaniment", "下属"), 15},
    {"Picture38", QT_TRANSLATE_NOOP("Accompaniment", "属"), 16}, {"Picture41", QT_TRANSLATE_NOOP("Accompaniment", "属七"), 17},
    {"Picture21", QT_TRANSLATE_NOOP("Accompaniment", "大调主"), 18}, {"Picture24", QT_TRANSLATE_NOOP("Accompaniment", "下属"), 19},
    {"Picture27", QT_TRANSLATE_NOOP("Accompaniment", "属"), 20}, {"Picture30", QT_TRANSLATE_NOOP("Accompaniment", "属七"), 21},
    {"Picture33", QT_TRANSLATE_NOOP("Accompaniment", "小调主"), 22}, {"Picture36", QT_TRANSLATE_NOOP("Accompaniment", "下属"), 23},
    {"Picture39", QT_TRANSLATE_NOOP("Accompaniment", "属"), 24}, {"Picture42", QT_TRANSLATE_NOOP("Accompaniment", "属七"), 25},
}};

namespace {

// Broken chords by ChordType 2..25: 4/4 cycles of 8 ticks, 3/4 of 6, 2/4 of 4.
const std::array<std::vector<int>, 24> Cycles{{
    {12, 19, 24, 19, 28, 19, 24, 19},
    {12, 21, 24, 21, 29, 21, 24, 21},
    {14, 19, 23, 19, 31, 19, 23, 19},
    {14, 19, 23, 19, 29, 19, 23, 19},
    {9, 21, 24, 21, 28, 21, 24, 21},
    {14, 21, 26, 21, 29, 21, 26, 21},
    {9, 19, 23, 19, 28, 19, 23, 19},
    {11, 20, 23, 20, 28, 20, 23, 20},
    {12, 19, 24, 28, 24, 19},
    {12, 21, 24, 29, 24, 21},
    {14, 19, 23, 31, 23, 19},
    {14, 19, 23, 29, 23, 19},
    {9, 21, 24, 28, 24, 21},
    {14, 21, 26, 29, 26, 21},
    {9, 19, 23, 28, 23, 19},
    {11, 20, 23, 28, 23, 20},
    {12, 19, 24, 28},
    {12, 21, 24, 29},
    {14, 19, 23, 31},
    {14, 19, 23, 29},
    {9, 21, 24, 28},
    {14, 21, 26, 29},
    {9, 19, 23, 28},
    {11, 20, 23, 28},
}};

// Drum keys: 11 is the main hit, 29, 14 and 17 the others.
constexpr int Hit = 11;

}  // namespace

Accompaniment::Accompaniment(MidiOut &out, NotePlayer &player, StepTimerService &timer, AccompanimentListener *listener)
    : m_out(out), m_player(player), m_timer(timer), m_listener(listener)
{
}

Accompaniment::~Accompaniment()
{
    stop();
}

void Accompaniment::setFailureListener(std::function<void(const VoiceSendFailure &)> listener)
{
    m_failureListener = std::move(listener);
}

void Accompaniment::reportFailure(const VoiceSendFailure &failure)
{
    // A step that raced a device change sent to the handle just closed; the
    // new device is not at fault.
    if (failure.handle == m_out.DeviceHandle())
        m_out.ShowDeviceError(failure.code);
}

const std::vector<int> &Accompaniment::chordCycle(int chordType)
{
    static const std::vector<int> none;
    return chordType >= 2 && chordType <= 25 ? Cycles[chordType - 2] : none;
}

int Accompaniment::beatCycleLength(int pattern)
{
    switch (pattern) {
    case 1: case 3: return 1;
    case 2: case 4: case 5: return 4;
    case 6: case 7: return 8;
    case 8: return 6;
    default: return 0;
    }
}

BeatKeys Accompaniment::beatKeysAt(int pattern, int tick)
{
    auto at = [tick](std::initializer_list<int> ticks) {
        return std::find(ticks.begin(), ticks.end(), tick) != ticks.end();
    };
    auto keys = [](int key) { return BeatKeys{{key, 0}, 1}; };
    const BeatKeys rest;
    switch (pattern) {
    case 1: return keys(Hit);
    case 2: case 4: return at({2, 4}) ? keys(Hit) : rest;
    case 3: return keys(29);
    case 5: return at({1, 3, 4}) ? keys(Hit) : rest;
    case 6: return at({1, 3, 4, 6, 8}) ? keys(Hit) : rest;
    case 7: return at({1, 3, 5, 7, 8}) ? keys(Hit) : rest;
    case 8:
        if (tick == 1)
            return keys(14);
        return at({3, 5}) ? keys(17) : rest;
    default: return rest;
    }
}

// ------------------------------------------------------------------ window thread

void Accompaniment::startChordTimer()
{
    m_chordTimerId = m_timer.setEvent(m_chordInterval.load(), [this](int id) { chordTick(id); });
}

void Accompaniment::startBeatTimer()
{
    m_beatTimerId = m_timer.setEvent(m_beatInterval.load(), [this](int id) { beatTick(id); });
}

void Accompaniment::stopTimer(std::atomic<int> &timerId)
{
    while (const int id = timerId.exchange(0))
        m_timer.killEvent(id);
}

void Accompaniment::stop()
{
    stopTimer(m_chordTimerId);
    stopTimer(m_beatTimerId);
}

void Accompaniment::chordButton(int chordType)
{
    if (chordType < 2 || chordType > 25)
        return;
    // The new chord starts one step from now, from its first key.
    stopTimer(m_chordTimerId);
    m_chordStep = 0;
    m_chordType = static_cast<std::int16_t>(chordType);
    m_out.ProgramChange(ChordChannel, 0, GuitarProgram);
    m_label114 = xz::ShowChordName(chordType - 1);
    if (m_listener)
        m_listener->showChordLabel(m_label114);
    startChordTimer();
}

void Accompaniment::chordOff()
{
    // Stopped first: no chord note can start after the silence.
    stopTimer(m_chordTimerId);
    m_chordType = 1;
    silence(ChordChannel);
    m_label114 = QStringLiteral("no");
    if (m_listener)
        m_listener->showChordLabel(m_label114);
}

void Accompaniment::tempoButton(int button)
{
    if (button < 0 || button >= int(TempoButtons.size()))
        return;
    const int stepMs = TempoButtons[button].stepMs;
    if (stepMs == m_chordInterval.load())
        return;  // a running chord keeps its step
    // The chord takes the new step at once, counted from now, on its running
    // timer; the beat's next step picks it up.
    m_chordInterval = stepMs;
    if (const int id = m_chordTimerId.load())
        m_timer.restartPeriod(id, stepMs);
}

void Accompaniment::beatButton(int pattern)
{
    if (pattern < 1 || pattern > 8)
        return;
    stopTimer(m_beatTimerId);
    m_out.ProgramChange(BeatChannel, 0, pattern <= 2 ? SynthDrumProgram : MelodicTomProgram);
    m_rhythmPattern = static_cast<std::int16_t>(pattern);
    m_rhythmStep = 0;
    m_beatInterval = m_chordInterval.load();
    startBeatTimer();
}

void Accompaniment::beatOff()
{
    // Stopped for the silence, then idling on as Timer8 did.
    const bool running = beatTimerRunning();
    stopTimer(m_beatTimerId);
    m_rhythmPattern = 0;
    m_rhythmStep = 0;
    silence(BeatChannel);
    if (running)
        startBeatTimer();
}

// ------------------------------------------------------------------ timer threads

void Accompaniment::chordTick(int timerId)
{
    if (timerId == 0 || timerId != m_chordTimerId.load())
        return;
    const std::vector<int> &cycle = chordCycle(m_chordType.load(std::memory_order_relaxed));
    if (cycle.empty())
        return;
    const int step = m_chordStep.load(std::memory_order_relaxed) + 1;
    voice(ChordChannel, m_chordLastKey, cycle[step - 1], m_timer.dueTime(timerId));
    m_chordStep.store(static_cast<std::int16_t>(step >= int(cycle.size()) ? 0 : step), std::memory_order_relaxed);
}

void Accompaniment::beatTick(int timerId)
{
    if (timerId == 0 || timerId != m_beatTimerId.load())
        return;
    const int pattern = m_rhythmPattern.load(std::memory_order_relaxed);
    if (pattern == 0)
        return;
    const int step = m_rhythmStep.load(std::memory_order_relaxed) + 1;
    const MidiClock::time_point due = m_timer.dueTime(timerId);
    for (int key : beatKeysAt(pattern, step))
        voice(BeatChannel, m_beatLastKey, key, due);
    m_rhythmStep.store(static_cast<std::int16_t>(step >= beatCycleLength(pattern) ? 0 : step),
                       std::memory_order_relaxed);
    // A tempo change reaches the beat here, one step late: its next step
    // comes one new period after this one's due time.
    const int wanted = m_chordInterval.load();
    if (wanted != m_beatInterval.load() && m_timer.setPeriod(timerId, wanted))
        m_beatInterval = wanted;
}

void Accompaniment::ksvia(int index)
{
    voice(ChordChannel, m_chordLastKey, index, MidiClock::now());
}

void Accompaniment::ksvib(int index)
{
    voice(BeatChannel, m_beatLastKey, index, MidiClock::now());
}

void Accompaniment::voice(int channel, std::atomic<std::int16_t> &lastKey, int index, MidiClock::time_point due)
{
    if (index < 0 || index >= KeyMap::KeyCount)
        return;
    const std::int16_t last = lastKey.load(std::memory_order_relaxed);
    if (index == last && !m_player.RepeatAllowed())
        return;
    const std::int16_t base = m_player.BaseNote();
    // Below 0 would leave the MIDI range; 0 keeps the voices as quiet as the melody.
    const std::int16_t velocity = static_cast<std::int16_t>(std::max(0, m_player.Velocity() - VelocityDrop));
    auto send = [&](int status, int note, int value) {
        MidiHandle sentOn = 0;
        const int rc = m_out.SendShortAt(static_cast<std::int16_t>(status), static_cast<std::int16_t>(note),
                                         static_cast<std::int16_t>(value), due, &sentOn);
        if (rc != MidiOk && m_failureListener)
            m_failureListener(VoiceSendFailure{rc, sentOn});
    };
    // Both due at the step's time, the release first.
    send(int(midi::NoteOff) + channel, last + base, 0);
    send(int(midi::NoteOn) + channel, index + base, velocity);
    lastKey.store(static_cast<std::int16_t>(index), std::memory_order_relaxed);
    m_player.setRepeatAllowed(false);
}

void Accompaniment::silence(int channel)
{
    const std::int16_t base = m_player.BaseNote();
    for (int i = 0; i < KeyMap::KeyCount; ++i)
        m_out.NoteOff(static_cast<std::int16_t>(channel), static_cast<std::int16_t>(i + base));
}

}  // namespace velorin
