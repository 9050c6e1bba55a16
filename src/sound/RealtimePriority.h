#pragma once
// Realtime scheduling for the threads whose lateness is heard: the step
// timer's and the built-in synth's audio thread. SCHED_FIFO where the system
// allows it; where it is refused (an ordinary user without the privilege),
// the desktop's RealtimeKit over D-Bus, as audio servers and their clients
// ask it. Nothing fails when neither is there: the thread keeps its normal
// priority. Call it once, on the thread itself, when it starts: it may wait
// for a D-Bus round trip.

#include <QString>

#include <optional>

namespace velorin {

struct RealtimeResult {
    enum Kind {
        Normal,        // neither was granted
        Fifo,          // SCHED_FIFO set directly
        RealtimeKit,   // SCHED_RR granted by RealtimeKit
    };
    Kind kind = Normal;
    int priority = 0;
    QString detail;    // what was obtained, or why not, for the log
};

struct RealtimeOptions {
    bool tryFifo = true;
    // The bus RealtimeKit is asked on; empty: the system bus (once found
    // missing there, it is not asked again).
    QString busAddress;
};

// Makes the calling thread realtime at `priority` (1..99; RealtimeKit grants
// at most its own maximum) and logs once per role which priority it got.
RealtimeResult makeThreadRealtime(const char *role, int priority, const RealtimeOptions &options = {});

// The role of the built-in synth's audio thread, whichever output runs it.
inline constexpr char SynthAudioRole[] = "Synth audio";
// What the first call for `role` in this process obtained (what was
// logged); nothing before that call. For windows that tell the user.
std::optional<RealtimeResult> realtimeResultOf(const char *role);

}  // namespace velorin
