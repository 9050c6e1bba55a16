#include "sound/DriverQuirks.h"

#include <cstdint>
#include <dlfcn.h>

namespace velorin {

namespace {

constexpr std::uint32_t SdlInitAudio = 0x10;

template<typename Function>
Function sdlFunction(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

void ignoreAlsaMessage(const char *, int, const char *, int, const char *, ...) {}

}  // namespace

bool startSdlAudio()
{
    using SetHint = int (*)(const char *, const char *);
    using InitSubSystem = int (*)(std::uint32_t);
    using QuitSubSystem = void (*)(std::uint32_t);
    auto setHint = sdlFunction<SetHint>("SDL_SetHint");
    auto init = sdlFunction<InitSubSystem>("SDL_InitSubSystem");
    auto quit = sdlFunction<QuitSubSystem>("SDL_QuitSubSystem");
    if (!setHint || !init || !quit)
        return false;
    // Before the first init: SDL reads it when it starts its event queue.
    setHint("SDL_NO_SIGNAL_HANDLERS", "1");
    // Counted by SDL: each successful init is matched by one stopSdlAudio().
    return init(SdlInitAudio) == 0;
}

void stopSdlAudio()
{
    using QuitSubSystem = void (*)(std::uint32_t);
    if (auto quit = sdlFunction<QuitSubSystem>("SDL_QuitSubSystem"))
        quit(SdlInitAudio);
}

QuietAlsa::QuietAlsa() : m_set(reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
{
    if (m_set)
        m_set(ignoreAlsaMessage);
}

QuietAlsa::~QuietAlsa()
{
    if (m_set)
        m_set(nullptr);   // back to libasound's default
}

}  // namespace velorin
