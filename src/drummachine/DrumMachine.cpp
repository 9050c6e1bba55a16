#include "drummachine/DrumMachine.h"

namespace velorin {

DrumMachine::DrumMachine(MidiSystem &midi, StepTimerService &timer)
    : m_sequencer(midi, timer, m_song), m_edits(m_song)
{
}

void DrumMachine::newSong()
{
    m_sequencer.stopIfPlaying();
    m_song.reset();
    m_sequencer.rewind();
}

void DrumMachine::loadSong(const SongData &song)
{
    m_sequencer.stopIfPlaying();
    m_song.apply(song);
    m_sequencer.rewind();
}

bool DrumMachine::edit(PatternEdits::Operation operation)
{
    m_sequencer.stopIfPlaying();
    return (m_edits.*operation)(shownFirst());
}

}  // namespace velorin
