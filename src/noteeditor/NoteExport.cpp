#include "noteeditor/NoteExport.h"

#include "noteeditor/NotePlayback.h"
#include "sound/ManualStepTimer.h"
#include "sound/TimelineMidi.h"

#include <algorithm>

namespace velorin {

MidiTimeline noteSongTimeline(const NoteSong &song)
{
    ManualStepTimer timer;
    TimelineMidi midi([&timer] { return timer.nowMs(); });
    MidiTimeline timeline;
    {
        NotePlayback playback(midi, timer, song);
        playback.openDevice(MidiBuiltinSynth);
        timeline.stepMs = playback.columnMs();
        if (playback.play(0)) {
            // A column sounds each step; the step after the last releases.
            while (playback.isPlaying())
                timer.advance(timeline.stepMs);
        }
        midi.setKeeping(false);
    }
    // Playback's first column sounds one step after Play: the file starts there.
    for (const MidiTimelineEvent &e : midi.events())
        timeline.events.push_back({std::max<std::int64_t>(0, e.ms - timeline.stepMs), e.message});
    timeline.endMs = std::int64_t(song.lastUsedColumn() + 1) * timeline.stepMs;
    return timeline;
}

}  // namespace velorin
