#include "sound/TimelineMidi.h"

#include <chrono>

namespace velorin {

int TimelineMidi::deviceName(int, QString *name)
{
    *name = QStringLiteral("MIDI file");
    return MidiOk;
}

int TimelineMidi::open(int, MidiHandle *handle)
{
    *handle = 1;
    return MidiOk;
}

int TimelineMidi::sendShort(MidiHandle, std::uint32_t message)
{
    if (m_keeping)
        m_events.push_back({m_now(), message});
    return MidiOk;
}

int TimelineMidi::sendShortAt(MidiHandle, std::uint32_t message, MidiClock::time_point due)
{
    if (m_keeping) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due.time_since_epoch()).count();
        m_events.push_back({std::int64_t(ms), message});
    }
    return MidiOk;
}

QString TimelineMidi::errorText(int code)
{
    return QStringLiteral("MIDI error %1").arg(code);
}

}  // namespace velorin
