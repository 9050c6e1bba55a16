#include "stage/PerformanceExport.h"

#include "core/ManualTickSource.h"
#include "sound/MidiOut.h"
#include "sound/TimelineMidi.h"
#include "stage/NotePlayer.h"
#include "stage/Recorder.h"

#include <algorithm>

namespace velorin {

MidiTimeline performanceTimeline(const QString &text, int program, int baseNote, int velocity)
{
    ManualTickSource ticks;
    TimelineMidi midi([&ticks] { return ticks.nowMs(); });
    MidiOut out(&midi);
    out.OpenDevice(MidiBuiltinSynth);
    out.ProgramChange(0, 0, std::int16_t(program));
    NotePlayer player(out);
    player.setBaseNote(std::int16_t(baseNote));
    player.setVelocity(std::int16_t(velocity));
    Recorder recorder(player, ticks);
    recorder.loadText(text);
    recorder.play();
    std::int64_t tokens = 0;
    while (recorder.playTimerRunning()) {
        // The stage's repeat tick runs at the same pace, so a key may always
        // sound again at the next token.
        player.setRepeatAllowed(true);
        ticks.advance(Recorder::PlayTickMs);
        ++tokens;
    }
    MidiTimeline timeline;
    timeline.stepMs = Recorder::PlayTickMs;
    // The first token plays one tick after Play.
    for (const MidiTimelineEvent &e : midi.events())
        timeline.events.push_back({std::max<std::int64_t>(0, e.ms - timeline.stepMs), e.message});
    timeline.endMs = tokens * Recorder::PlayTickMs;
    out.CloseDevice();
    return timeline;
}

}  // namespace velorin
