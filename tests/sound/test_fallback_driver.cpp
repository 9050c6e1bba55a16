// The fallback drivers tried where no PulseAudio server answers: whatever
// they find, trying them leaves no thread and no signal handler behind
// (SDL's audio starts a device-watching thread and, left alone, would take
// over Ctrl+C and SIGTERM for good).
#include "sound/DriverQuirks.h"
#include "sound/FallbackDriver.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <fluidsynth.h>

#include <csignal>

using namespace velorin;

namespace {

QStringList threadNames()
{
    QStringList names;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return names;
}

bool defaultDisposition(int signal)
{
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

int silentCallback(void *, int len, int, float *[], int nout, float *out[])
{
    for (int c = 0; c < nout; ++c)
        std::fill(out[c], out[c] + len, 0.0f);
    return FLUID_OK;
}

}  // namespace

TEST(FallbackDriver, SdlAudioTakesNoSignalAndStopsItsThread)
{
    const QStringList before = threadNames();
    if (startSdlAudio()) {
        EXPECT_TRUE(defaultDisposition(SIGINT));
        EXPECT_TRUE(defaultDisposition(SIGTERM));
        stopSdlAudio();
    }
    EXPECT_EQ(threadNames(), before);
    EXPECT_TRUE(defaultDisposition(SIGINT));
    EXPECT_TRUE(defaultDisposition(SIGTERM));
}

TEST(FallbackDriver, TryingTheChainLeavesNothingBehind)
{
    // No JACK server by that name, so the chain goes on to alsa and sdl2.
    qputenv("JACK_DEFAULT_SERVER", "velorin-test-no-such-server");
    const QStringList before = threadNames();
    fluid_settings_t *settings = new_fluid_settings();
    QStringList tried;
    {
        const auto driver = FallbackDriver::start(settings, 1024, 2, silentCallback, nullptr, &tried);
        // On a machine with a sound card one starts; then its name is said.
        if (driver) {
            EXPECT_FALSE(driver->name().isEmpty());
        } else {
            EXPECT_EQ(tried.size(), 3) << tried.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_TRUE(defaultDisposition(SIGINT));
        EXPECT_TRUE(defaultDisposition(SIGTERM));
    }
    delete_fluid_settings(settings);
    EXPECT_EQ(threadNames(), before);
}
