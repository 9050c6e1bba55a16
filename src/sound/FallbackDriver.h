#pragma once
// fluidsynth's own audio drivers, for when our PulseAudio stream cannot
// start: jack (only when a JACK server runs), then alsa, then sdl2, the first
// that starts. Our callback renders, so messages are placed in its frames.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

namespace velorin {

class FallbackDriver {
    Q_DECLARE_TR_FUNCTIONS(FallbackDriver)

public:
    // fluidsynth's callback for new_fluid_audio_driver2.
    using Callback = int (*)(void *data, int len, int nfx, float *fx[], int nout, float *out[]);

    // periodSize frames a period, periods of them (one more where a device
    // refuses that many). Nothing when no driver starts; each refusal is
    // added to *tried as "driver（reason）", and nothing of a refused driver
    // is left running.
    static std::unique_ptr<FallbackDriver> start(fluid_settings_t *settings, int periodSize, int periods,
                                                 Callback callback, void *data, QStringList *tried);
    ~FallbackDriver();
    FallbackDriver(const FallbackDriver &) = delete;
    FallbackDriver &operator=(const FallbackDriver &) = delete;

    QString name() const { return m_name; }
    int periods() const { return m_periods; }

private:
    FallbackDriver(fluid_audio_driver_t *driver, QString name, int periods, bool sdl)
        : m_driver(driver), m_name(std::move(name)), m_periods(periods), m_sdl(sdl)
    {
    }

    fluid_audio_driver_t *m_driver;
    QString m_name;
    int m_periods;
    bool m_sdl;   // SDL's audio was started for it
};

}  // namespace velorin
