#pragma once
// SIGINT (Ctrl+C in the terminal) and SIGTERM (kill PID) end the program the
// way its own exit does: the event loop returns and everything after it
// runs (the sound output stops, a file being written is completed), instead
// of the process vanishing mid-write. A second signal while it closes ends
// it at once. A signal the program was started with ignored (nohup, a
// background job) stays ignored.

namespace velorin {

// Call once, after the application object exists: its exec() then returns
// 128 + the signal's number.
void endEventLoopOnTerminationSignals();

}  // namespace velorin
