#include "drummachine/ModBeatCell.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace velorin {

int drumPeriodForTempo(int tempo)
{
    tempo = std::clamp(tempo, DrumLeastTempo, DrumGreatestTempo);
    // 60000 / tempo / 4 = 15000 / tempo; round half to even in integers.
    const int q = 15000 / tempo;
    const int r = 15000 % tempo;
    if (2 * r > tempo || (2 * r == tempo && (q % 2) == 1))
        return q + 1;
    return q;
}

StepCell SharedStepCell::load() const
{
    return {Active.load(std::memory_order_relaxed), Inst.load(std::memory_order_relaxed),
            Vol.load(std::memory_order_relaxed), NoteOnMsg.load(std::memory_order_relaxed)};
}

void SharedStepCell::store(const StepCell &cell)
{
    Active.store(cell.Active, std::memory_order_relaxed);
    Inst.store(cell.Inst, std::memory_order_relaxed);
    Vol.store(cell.Vol, std::memory_order_relaxed);
    NoteOnMsg.store(cell.NoteOnMsg, std::memory_order_relaxed);
}

ModBeatCell::ModBeatCell(MidiSystem &midi, StepTimerService &timer)
    : m_midi(midi), m_timer(timer)
{
    m_rng.seed(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (auto &entry : SongList)
        entry.store(0);
    ResetSong();
}

ModBeatCell::~ModBeatCell()
{
    killTimer();
    Playing = false;
    SongPlaying = false;
    if (hMidiOut.load() || m_periodBegun)
        CloseDrumDevice();
}

// ------------------------------------------------------------------ song

void ModBeatCell::ResetSong()
{
    StopIfPlaying();
    for (int step = 0; step < DrumStepCount; ++step)
        for (int t = 0; t < DrumTrackCount; ++t)
            Cells[step][t].store(StepCell::make(false, DrumDefaultKit[t], DrumGreatestVol));
    for (auto &entry : SongList)
        entry.store(0, std::memory_order_relaxed);
    LoopSong = false;
    setPatternCurrent(0);
    LastSaveOk = false;
    Tempo = DrumDefaultTempo;
    WantedPeriod = drumPeriodForTempo(DrumDefaultTempo);
    TimerPeriod = WantedPeriod.load();
    Dirty = false;
}

void ModBeatCell::ApplyLoadedSong(const SongData &song)
{
    StopIfPlaying();
    Tempo = std::clamp(song.tempo, DrumLeastTempo, DrumGreatestTempo);
    WantedPeriod = drumPeriodForTempo(Tempo);
    LoopSong = song.loop;
    for (int step = 0; step < DrumStepCount; ++step)
        for (int t = 0; t < DrumTrackCount; ++t)
            Cells[step][t].store(song.cells[step][t]);
    for (int i = 0; i < DrumSongLength; ++i)
        SongList[i].store(song.songList[i], std::memory_order_relaxed);
    setPatternCurrent(0);
    LastSaveOk = false;
    Dirty = false;
}

SongData ModBeatCell::Snapshot() const
{
    SongData song;
    song.tempo = Tempo;
    song.loop = LoopSong.load();
    for (int step = 0; step < DrumStepCount; ++step)
        for (int t = 0; t < DrumTrackCount; ++t)
            song.cells[step][t] = Cells[step][t].load();
    for (int i = 0; i < DrumSongLength; ++i)
        song.songList[i] = SongList[i].load(std::memory_order_relaxed);
    return song;
}

void ModBeatCell::setPatternCurrent(int first)
{
    PatternQueued = false;
    PtrnFirst = first;
    PtrnLast = first + DrumStepsPerPattern - 1;
    PlayStep = first;
    QueuedFirst = first;
    QueuedLast = first + DrumStepsPerPattern - 1;
    EditFirst = first;
}

void ModBeatCell::SelectPattern(int n)
{
    n = std::clamp(n, 1, DrumPatternCount);
    const int first = (n - 1) * DrumStepsPerPattern;
    EditFirst = first;
    if (Playing) {
        // The pair first, then the flag: the step routine reads the flag
        // before the pair.
        QueuedFirst = first;
        QueuedLast = first + DrumStepsPerPattern - 1;
        PatternQueued = true;
    } else {
        PatternQueued = false;
        PtrnFirst = first;
        PtrnLast = first + DrumStepsPerPattern - 1;
    }
}

void ModBeatCell::applyTrack(int track, int inst, int vol)
{
    for (int s = 0; s < DrumStepsPerPattern; ++s) {
        SharedStepCell &c = Cells[EditFirst + s][track];
        c.Inst.store(std::int16_t(inst), std::memory_order_relaxed);
        c.Vol.store(std::int16_t(vol), std::memory_order_relaxed);
        c.NoteOnMsg.store(drumNoteOn(inst, vol), std::memory_order_relaxed);
    }
}

void ModBeatCell::SetTrackInst(int track, int inst)
{
    if (track < 0 || track >= DrumTrackCount)
        return;
    applyTrack(track, std::clamp(inst, DrumLeastInst, DrumGreatestInst), TrackVol(track));
    Dirty = true;
}

void ModBeatCell::SetTrackVol(int track, int vol)
{
    if (track < 0 || track >= DrumTrackCount)
        return;
    applyTrack(track, TrackInst(track), std::clamp(vol, 0, DrumGreatestVol));
    Dirty = true;
}

bool ModBeatCell::ToggleCell(int step, int track)
{
    if (step < 0 || step >= DrumStepsPerPattern || track < 0 || track >= DrumTrackCount)
        return false;
    auto &active = Cells[EditFirst + step][track].Active;
    const bool hit = active.load(std::memory_order_relaxed) == 0;
    active.store(hit ? -1 : 0, std::memory_order_relaxed);
    Dirty = true;
    return hit;
}

void ModBeatCell::SetLoopSong(bool loop)
{
    LoopSong = loop;
    Dirty = true;
}

// ------------------------------------------------------------------ edit commands

template <typename Fn>
void ModBeatCell::forPattern(Fn fn)
{
    for (int s = 0; s < DrumStepsPerPattern; ++s)
        for (int t = 0; t < DrumTrackCount; ++t)
            fn(s, t, Cells[EditFirst + s][t]);
}

bool ModBeatCell::trackHasHits(int track) const
{
    for (int s = 0; s < DrumStepsPerPattern; ++s)
        if (Cells[EditFirst + s][track].Active.load(std::memory_order_relaxed) != 0)
            return true;
    return false;
}

double ModBeatCell::random()
{
    if (m_randomSource) {
        const double r = m_randomSource();
        return r >= 0.0 && r < 1.0 ? r : 0.0;
    }
    return double(m_rng()) / 4294967296.0;
}

void ModBeatCell::CopyPattern()
{
    StopIfPlaying();
    forPattern([this](int s, int t, SharedStepCell &c) { ClipCells[s][t] = c.load(); });
    ClipFull = true;
}

void ModBeatCell::CutPattern()
{
    CopyPattern();
    DeletePattern();
}

bool ModBeatCell::PastePattern()
{
    StopIfPlaying();
    if (!ClipFull)
        return false;
    forPattern([this](int s, int t, SharedStepCell &c) { c.store(ClipCells[s][t]); });
    Dirty = true;
    return true;
}

void ModBeatCell::DeletePattern()
{
    StopIfPlaying();
    forPattern([](int, int, SharedStepCell &c) { c.Active.store(0, std::memory_order_relaxed); });
    Dirty = true;
}

void ModBeatCell::ShiftPatternLeft()
{
    StopIfPlaying();
    for (int t = 0; t < DrumTrackCount; ++t) {
        const auto first = Cells[EditFirst][t].Active.load(std::memory_order_relaxed);
        for (int s = 0; s < DrumStepsPerPattern - 1; ++s)
            Cells[EditFirst + s][t].Active.store(Cells[EditFirst + s + 1][t].Active.load(std::memory_order_relaxed),
                                                 std::memory_order_relaxed);
        Cells[EditFirst + DrumStepsPerPattern - 1][t].Active.store(first, std::memory_order_relaxed);
    }
    Dirty = true;
}

void ModBeatCell::ShiftPatternRight()
{
    StopIfPlaying();
    for (int t = 0; t < DrumTrackCount; ++t) {
        const auto last = Cells[EditFirst + DrumStepsPerPattern - 1][t].Active.load(std::memory_order_relaxed);
        for (int s = DrumStepsPerPattern - 1; s > 0; --s)
            Cells[EditFirst + s][t].Active.store(Cells[EditFirst + s - 1][t].Active.load(std::memory_order_relaxed),
                                                 std::memory_order_relaxed);
        Cells[EditFirst][t].Active.store(last, std::memory_order_relaxed);
    }
    Dirty = true;
}

// Draws distinct values: floor(random * span) + offset, drawing again while
// the value was already taken. A generator stuck on taken values (only a
// test's) falls back to the first free value, so this always ends.
namespace {
template <typename Random>
int drawDistinct(Random &&random, int span, int offset, const std::vector<int> &taken)
{
    for (int tries = 0; tries < 100000; ++tries) {
        const int v = std::clamp(int(std::floor(random() * span)), 0, span - 1) + offset;
        if (std::find(taken.begin(), taken.end(), v) == taken.end())
            return v;
    }
    for (int v = offset; v < offset + span; ++v)
        if (std::find(taken.begin(), taken.end(), v) == taken.end())
            return v;
    return offset;
}
}  // namespace

void ModBeatCell::RandomizePattern()
{
    StopIfPlaying();
    auto rnd = [this] { return random(); };
    for (int t = 0; t < DrumTrackCount; ++t) {
        int hits = 0;
        for (int s = 0; s < DrumStepsPerPattern; ++s) {
            auto &active = Cells[EditFirst + s][t].Active;
            if (active.load(std::memory_order_relaxed) != 0)
                ++hits;
            active.store(0, std::memory_order_relaxed);
        }
        std::vector<int> chosen;
        for (int i = 0; i < hits; ++i) {
            const int s = drawDistinct(rnd, DrumStepsPerPattern, 0, chosen);
            chosen.push_back(s);
            Cells[EditFirst + s][t].Active.store(-1, std::memory_order_relaxed);
        }
    }
    Dirty = true;
}

void ModBeatCell::RandomizeKit()
{
    StopIfPlaying();
    auto rnd = [this] { return random(); };
    std::vector<int> drawn;
    for (int t = 0; t < DrumTrackCount; ++t) {
        if (!trackHasHits(t))
            continue;
        const int inst = drawDistinct(rnd, DrumGreatestInst - DrumLeastInst + 1, DrumLeastInst, drawn);
        drawn.push_back(inst);
        applyTrack(t, inst, TrackVol(t));
    }
    Dirty = true;
}

void ModBeatCell::RandomizeVolumes()
{
    StopIfPlaying();
    auto rnd = [this] { return random(); };
    std::vector<int> drawn;
    for (int t = 0; t < DrumTrackCount; ++t) {
        if (!trackHasHits(t))
            continue;
        // 65 * random + 63: 63..127.
        const int vol = drawDistinct(rnd, 65, 63, drawn);
        drawn.push_back(vol);
        applyTrack(t, TrackInst(t), vol);
    }
    Dirty = true;
}

bool ModBeatCell::OptimizePattern()
{
    StopIfPlaying();
    int loudest = -1;
    for (int t = 0; t < DrumTrackCount; ++t) {
        if (!trackHasHits(t))
            continue;
        const int vol = TrackVol(t);
        if (vol >= DrumGreatestVol)
            return false;
        loudest = std::max(loudest, vol);
    }
    if (loudest >= 0) {
        const int raise = DrumGreatestVol - loudest;
        for (int t = 0; t < DrumTrackCount; ++t)
            if (trackHasHits(t))
                applyTrack(t, TrackInst(t), TrackVol(t) + raise);
    }
    Dirty = true;
    return true;
}

}  // namespace velorin
