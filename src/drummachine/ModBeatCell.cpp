/*
 * Turns a tempo into a step period in whole milliseconds and copies a step between its plain and
 * atomic forms.
 */
#include "drummachine/ModBeatCell.h"

#include <algorithm>

namespace velorin {

int drumPeriodForTempo(int tempo)
{
    tempo = std::clamp(tempo, DrumLeastTempo, DrumGreatestTempo);
    // 60000 / tempo / 4 = 15000 / tempo; round half to even in integers.
    const int q = 15000 / tempo;
    const int r = 15000 % tempo;
    // Tempo 80 gives 187 remainder 40, a tie on an odd quotient, so 188; tempo 48 gives 312
    // remainder 24, a tie that stays at 312.
    if (2 * r > tempo || (2 * r == tempo && (q % 2) == 1))
        return q + 1;
    return q;
}

StepCell SharedStepCell::load() const
{
    // Each field is read whole, but the four are not read as one: a load during a store can mix
    // old and new fields.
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

}  // namespace velorin
