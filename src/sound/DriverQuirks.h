#pragma once
// What fluidsynth's fallback drivers need around them to behave in a
// desktop program: SDL's audio started (and stopped again) by us, without
// the signal handlers SDL would install, and libasound kept off stderr.
// libSDL2 and libasound are in the process already through fluidsynth, so
// both are found there rather than adding build dependencies for a few calls.

namespace velorin {

// Starts SDL's audio for fluidsynth's SDL2 driver. SDL's own handlers for
// SIGINT and SIGTERM are not installed: they would turn Ctrl+C into an SDL
// event nobody reads. False when SDL is not in the process or its audio
// cannot start (nothing is left running then).
bool startSdlAudio();
// Undoes a successful startSdlAudio(): SDL's device-watching thread ends.
void stopSdlAudio();

// While one lives, libasound's configuration complaints (a page of them when
// there is no sound card) go nowhere; the driver's own error still reaches
// the error text.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa &) = delete;
    QuietAlsa &operator=(const QuietAlsa &) = delete;

private:
    using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
    using SetHandler = int (*)(Handler);
    SetHandler m_set;
};

}  // namespace velorin
