/*
 * Renders the song by running a real DrumSequencer on a manual clock into a recording MIDI device,
 * then shifts the recorded events to start at zero.
 */
#include "drummachine/DrumExport.h"

#include "drummachine/DrumSequencer.h"
#include "sound/ManualStepTimer.h"
#include "sound/TimelineMidi.h"

#include <algorithm>

namespace velorin {

int drumSongParts(const DrumSong &song)
{
    // A list of 3, 7, 0, 5 gives 2, as the sequencer also ends at the first entry outside 1..100.
    int parts = 0;
    while (parts < DrumSongLength && song.songEntry(parts) >= 1 && song.songEntry(parts) <= DrumPatternCount)
        ++parts;
    return parts;
}

MidiTimeline drumTimeline(DrumSong &song, int pattern)
{
    ManualStepTimer timer;
    TimelineMidi midi([&timer] { return timer.nowMs(); });
    MidiTimeline timeline;
    timeline.stepMs = song.wantedPeriod();
    const int parts = drumSongParts(song);
    const int steps = DrumStepsPerPattern * std::max(parts, 1);
    {
        DrumSequencer sequencer(midi, timer, song);
        if (sequencer.startDevice().failure == DrumStartResult::None) {
            if (parts > 0) {
                sequencer.playSong();
                // The step count ends a looping song after one pass, as the sequencer alone would
                // go round again.
                timer.advance(std::int64_t(steps) * timeline.stepMs);
                sequencer.stopSong();
            } else {
                sequencer.selectPattern(pattern);
                sequencer.playPattern();
                timer.advance(std::int64_t(steps) * timeline.stepMs);
                sequencer.stopPattern();
            }
        }
        // The sequencer's destructor resets and closes the device at the brace below, after
        // keeping is off.
        midi.setKeeping(false);
    }
    // The first step sounds one period after Play; the kit's program change
    // from the start of the device comes first.
    for (const MidiTimelineEvent &e : midi.events())
        timeline.events.push_back({std::max<std::int64_t>(0, e.ms - timeline.stepMs), e.message});
    // Counted from the steps rather than the last event, so silence at the end keeps its length.
    timeline.endMs = std::int64_t(steps) * timeline.stepMs;
    return timeline;
}

}  // namespace velorin
