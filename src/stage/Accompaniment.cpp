#include "stage/Accompaniment.h"

#include "stage/ChordNames.h"
#include "stage/KeyMap.h"

#include <algorithm>

namespace velorin {

const std::array<TempoButton, 7> TempoButtons{{
    {"Picture43", "极慢", 1500},
    {"Picture44", "稍慢", 1000},
    {"Picture45", "慢", 600},
    {"Picture46", "中", 260},
    {"Picture47", "稍快", 300},
    {"Picture48", "快速", 150},
    {"Picture49", "极快", 100},
}};

const std::array<ChordButton, 24> ChordButtons{{
    {"Picture19", "大调主", 2},  {"Picture22", "下属", 3},   {"Picture25", "属", 4},
    {"Picture28", "属七", 5},    {"Picture31", "小调主", 6}, {"Picture34", "下属", 7},
    {"Picture37", "属", 8},      {"Picture40", "属七", 9},
    {"Picture20", "大调主", 10}, {"Picture23", "下属", 11},  {"Picture26", "属", 12},
    {"Picture29", "属七", 13},   {"Picture32", "小调主", 14}, {"Picture35", "下属", 15},
    {"Picture38", "属", 16},     {"Picture41", "属七", 17},
    {"Picture21", "大调主", 18}, {"Picture24", "下属", 19},  {"Picture27", "属", 20},
    {"Picture30", "属七", 21},   {"Picture33", "小调主", 22}, {"Picture36", "下属", 23},
    {"Picture39", "属", 24},     {"Picture42", "属七", 25},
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

Accompaniment::Accompaniment(MidiOut &out, NotePlayer &player, TickSource &ticks, AccompanimentListener *listener)
    : m_out(out), m_player(player), m_listener(listener),
      m_chordTick(ticks.makeTick(QString::fromLatin1(ChordTickName), InitialStepMs, TickSource::Precision::Precise,
                                 [this] { chordTick(); })),
      m_beatTick(ticks.makeTick(QString::fromLatin1(BeatTickName), InitialStepMs, TickSource::Precision::Precise,
                                [this] { beatTick(); }))
{
}

void Accompaniment::run(Tick &tick, bool running, int intervalMs)
{
    if (tick.interval() != intervalMs)
        tick.setInterval(intervalMs);
    if (running && !tick.isActive())
        tick.start();
    else if (!running)
        tick.stop();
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

std::vector<int> Accompaniment::beatKeysAt(int pattern, int tick)
{
    auto at = [tick](std::initializer_list<int> ticks) {
        return std::find(ticks.begin(), ticks.end(), tick) != ticks.end();
    };
    switch (pattern) {
    case 1: return {Hit};
    case 2: case 4: return at({2, 4}) ? std::vector<int>{Hit} : std::vector<int>{};
    case 3: return {29};
    case 5: return at({1, 3, 4}) ? std::vector<int>{Hit} : std::vector<int>{};
    case 6: return at({1, 3, 4, 6, 8}) ? std::vector<int>{Hit} : std::vector<int>{};
    case 7: return at({1, 3, 5, 7, 8}) ? std::vector<int>{Hit} : std::vector<int>{};
    case 8:
        if (tick == 1)
            return {14};
        return at({3, 5}) ? std::vector<int>{17} : std::vector<int>{};
    default: return {};
    }
}

void Accompaniment::chordButton(int chordType)
{
    if (chordType < 2 || chordType > 25)
        return;
    m_chordStep = 0;
    m_chordType = static_cast<std::int16_t>(chordType);
    m_out.ProgramChange(ChordChannel, 0, GuitarProgram);
    m_label114 = xz::ShowChordName(chordType - 1);
    if (m_listener)
        m_listener->showChordLabel(m_label114);
    run(*m_chordTick, true, m_chordInterval);
}

void Accompaniment::chordOff()
{
    m_chordType = 1;
    run(*m_chordTick, false, m_chordInterval);
    silence(ChordChannel);
    m_label114 = QStringLiteral("no");
    if (m_listener)
        m_listener->showChordLabel(m_label114);
}

void Accompaniment::tempoButton(int button)
{
    if (button < 0 || button >= int(TempoButtons.size()))
        return;
    m_chordInterval = TempoButtons[button].stepMs;
    run(*m_chordTick, m_chordTick->isActive(), m_chordInterval);
}

void Accompaniment::beatButton(int pattern)
{
    if (pattern < 1 || pattern > 8)
        return;
    m_out.ProgramChange(BeatChannel, 0, pattern <= 2 ? SynthDrumProgram : MelodicTomProgram);
    m_rhythmPattern = static_cast<std::int16_t>(pattern);
    m_rhythmStep = 0;
    m_beatInterval = m_chordInterval;
    run(*m_beatTick, true, m_beatInterval);
}

void Accompaniment::beatOff()
{
    m_rhythmPattern = 0;
    m_rhythmStep = 0;
    silence(BeatChannel);
}

void Accompaniment::chordTick()
{
    const std::vector<int> &cycle = chordCycle(m_chordType);
    if (!m_chordTick->isActive() || cycle.empty())
        return;
    ++m_chordStep;
    ksvia(cycle[m_chordStep - 1]);
    if (m_chordStep >= int(cycle.size()))
        m_chordStep = 0;
}

void Accompaniment::beatTick()
{
    if (!m_beatTick->isActive() || m_rhythmPattern == 0)
        return;
    const int length = beatCycleLength(m_rhythmPattern);
    ++m_rhythmStep;
    for (int key : beatKeysAt(m_rhythmPattern, m_rhythmStep))
        ksvib(key);
    if (m_rhythmStep >= length)
        m_rhythmStep = 0;
    // A tempo change reaches the beat here, one tick late.
    if (m_beatInterval != m_chordInterval) {
        m_beatInterval = m_chordInterval;
        run(*m_beatTick, true, m_beatInterval);
    }
}

void Accompaniment::ksvia(int index)
{
    voice(ChordChannel, m_chordLastKey, index);
}

void Accompaniment::ksvib(int index)
{
    voice(BeatChannel, m_beatLastKey, index);
}

void Accompaniment::voice(int channel, std::int16_t &lastKey, int index)
{
    if (index < 0 || index >= KeyMap::KeyCount)
        return;
    if (index == lastKey && !m_player.RepeatAllowed())
        return;
    const std::int16_t base = m_player.BaseNote();
    // Below 0 would leave the MIDI range; 0 keeps the voices as quiet as the melody.
    const std::int16_t velocity = static_cast<std::int16_t>(std::max(0, m_player.Velocity() - VelocityDrop));
    const auto ch = static_cast<std::int16_t>(channel);
    m_out.NoteOff(ch, static_cast<std::int16_t>(lastKey + base));
    m_out.NoteOn(ch, static_cast<std::int16_t>(index + base), velocity);
    lastKey = static_cast<std::int16_t>(index);
    m_player.setRepeatAllowed(false);
}

void Accompaniment::silence(int channel)
{
    const std::int16_t base = m_player.BaseNote();
    for (int i = 0; i < KeyMap::KeyCount; ++i)
        m_out.NoteOff(static_cast<std::int16_t>(channel), static_cast<std::int16_t>(i + base));
}

}  // namespace velorin
