#pragma once
// A MIDI system that plays nothing and keeps what a sequencer sends as a
// timeline: the exports run the very code that plays a song, driven by a
// ManualStepTimer, so a file holds exactly what playback sends. A message
// sent with a due time is kept at that time (the manual timer's clock starts
// at the clock's epoch); one sent without, at the time now() gives.

#include "sound/MidiFile.h"
#include "sound/MidiSystem.h"

#include <functional>

namespace velorin {

class TimelineMidi final : public MidiSystem {
public:
    using Now = std::function<std::int64_t()>;  // ms since the clock's epoch
    explicit TimelineMidi(Now now) : m_now(std::move(now)) {}

    int deviceCount() override { return 1; }
    int deviceName(int id, QString *name) override;
    int open(int id, MidiHandle *handle) override;
    int sendShort(MidiHandle handle, std::uint32_t message) override;
    int sendShortAt(MidiHandle handle, std::uint32_t message, MidiClock::time_point due) override;
    // Sends nothing: a sequencer's reset only cuts notes it already ended
    // (exports end every note in time) or that a stop leaves hanging.
    int reset(MidiHandle) override { return MidiOk; }
    int close(MidiHandle) override { return MidiOk; }
    QString errorText(int code) override;

    // While off, sends are dropped (a sequencer's last sends after the end).
    void setKeeping(bool keeping) { m_keeping = keeping; }
    const std::vector<MidiTimelineEvent> &events() const { return m_events; }

private:
    Now m_now;
    bool m_keeping = true;
    std::vector<MidiTimelineEvent> m_events;
};

}  // namespace velorin
