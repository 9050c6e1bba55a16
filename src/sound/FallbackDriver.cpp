#include "sound/FallbackDriver.h"

#include "sound/DriverQuirks.h"
#include "sound/ExternalPorts.h"
#include "sound/FluidLog.h"

#include <fluidsynth.h>

#include <cstdint>

namespace velorin {

std::unique_ptr<FallbackDriver> FallbackDriver::start(fluid_settings_t *settings, int periodSize, int periods,
                                                      Callback callback, void *data, QStringList *tried)
{
    installFluidLog();
    fluid_settings_setint(settings, "audio.period-size", periodSize);
    for (const char *driver : {"jack", "alsa", "sdl2"}) {
        const QString name = QString::fromLatin1(driver);
        // Connecting to JACK with no server running would try to start one.
        if (name == QLatin1String("jack") && !jackServerSeemsRunning()) {
            *tried << tr("jack（没有运行中的 JACK 服务）");
            continue;
        }
        // fluidsynth's SDL2 driver only works once the application has
        // started SDL's audio.
        const bool sdl = name == QLatin1String("sdl2");
        if (sdl && !startSdlAudio()) {
            *tried << tr("sdl2（SDL 声音无法启动）");
            continue;
        }
        fluid_settings_setstr(settings, "audio.driver", driver);
        QString why;
        // A device that refuses the periods asked for may take one more.
        for (int count : {periods, periods + 1}) {
            fluid_settings_setint(settings, "audio.periods", count);
            const std::uint64_t mark = fluidLogMark();
            QuietAlsa quiet;
            if (fluid_audio_driver_t *made = new_fluid_audio_driver2(settings, callback, data))
                return std::unique_ptr<FallbackDriver>(new FallbackDriver(made, name, count, sdl));
            why = fluidLogSince(mark);
        }
        // A refused SDL leaves no device-watching thread behind.
        if (sdl)
            stopSdlAudio();
        *tried << (why.isEmpty() ? name : tr("%1（%2）").arg(name, why));
    }
    return nullptr;
}

FallbackDriver::~FallbackDriver()
{
    delete_fluid_audio_driver(m_driver);
    if (m_sdl)
        stopSdlAudio();
}

}  // namespace velorin
