// What the stage's status shows for the output device: the name of what
// really plays, or that there is no sound when the built-in synth has no
// sound output.

#include "sound/MidiOut.h"
#include "stage/NotePlayer.h"
#include "stage/StageControls.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace velorin;

namespace {

// Device 0 the synth, then ports; opens fail with the code given per id.
class FailingMidi : public MidiSystem {
public:
    QStringList names{QStringLiteral("GM Synth"), QStringLiteral("Port A"),
                      QStringLiteral("Long Port Name Cut To 32 Letters")};
    std::map<int, int> failing;
    int deviceCount() override { return static_cast<int>(names.size()); }
    int deviceName(int id, QString *name) override
    {
        if (id == MidiDefaultDevice) {
            *name = QStringLiteral("MIDI Mapper");
            return MidiOk;
        }
        if (id < 0 || id >= names.size())
            return MidiErrBadDeviceId;
        *name = names.at(id);
        return MidiOk;
    }
    int open(int id, MidiHandle *handle) override
    {
        if (const auto it = failing.find(id); it != failing.end())
            return it->second;
        *handle = 1;
        return MidiOk;
    }
    int sendShort(MidiHandle, std::uint32_t) override { return MidiOk; }
    int reset(MidiHandle) override { return MidiOk; }
    int close(MidiHandle) override { return MidiOk; }
    QString errorText(int code) override { return QStringLiteral("error %1").arg(code); }
};

struct StatusCase {
    const char *what;
    int device;          // id opened
    const char *setting; // Sound/DefaultPort
    int failingId;       // the id whose open fails, with failCode
    int failCode;
    const char *shown;   // Label43
    bool noSound;
};

class DeviceStatus : public testing::TestWithParam<StatusCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("VelorinTest"));
        QCoreApplication::setApplicationName(QStringLiteral("DeviceStatus"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        QSettings().clear();
    }
    QTemporaryDir home;
};

}  // namespace

TEST_P(DeviceStatus, NamesWhatPlays)
{
    const StatusCase c = GetParam();
    QSettings().setValue(QStringLiteral("Sound/DefaultPort"), QString::fromUtf8(c.setting));
    FailingMidi midi;
    if (c.failCode != MidiOk)
        midi.failing[c.failingId] = c.failCode;
    MidiOut out(&midi);
    NotePlayer player(out);
    StageControls controls(out, player, &midi);
    std::vector<DeviceEntry> devices;
    ASSERT_TRUE(out.FillDeviceList(devices));
    const auto entry = std::find_if(devices.begin(), devices.end(), [&](const DeviceEntry &d) { return d.id == c.device; });
    ASSERT_NE(entry, devices.end());
    controls.deviceSelected(static_cast<int>(entry - devices.begin()), devices);
    EXPECT_EQ(controls.deviceText(), QString::fromUtf8(c.shown)) << c.what;
    EXPECT_EQ(controls.noSound(), c.noSound) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceStatus,
    testing::Values(
        StatusCase{"synth", 0, "", 0, MidiOk, "GM Synth", false},
        StatusCase{"synth without sound output", 0, "", 0, MidiErrNoAudioOutput, "无声音输出", true},
        StatusCase{"synth failing otherwise", 0, "", 0, MidiErrNoSoundFont, "GM Synth", false},
        StatusCase{"mapper to the synth", -1, "", 0, MidiOk, "GM Synth", false},
        StatusCase{"mapper to the synth without sound output", -1, "", -1, MidiErrNoAudioOutput, "无声音输出", true},
        StatusCase{"mapper to an existing port", -1, "Port A", 0, MidiOk, "Port A", false},
        StatusCase{"mapper to a port by its full name", -1, "Long Port Name Cut To 32 Letters:0 20:0", 0, MidiOk,
                   "Long Port Name Cut To 32 Letters", false},
        StatusCase{"mapper to a port that fails (not a missing sound output)", -1, "Port A", -1, MidiErrPortFailed,
                   "Port A", false},
        StatusCase{"mapper naming a missing port", -1, "Unplugged", 0, MidiOk, "GM Synth", false},
        StatusCase{"port", 1, "", 0, MidiOk, "Port A", false}));

// The layer shows a failure once and stays quiet until an open succeeds:
// a second failing open of the synth still says there is no sound, and a
// working device clears it.
TEST_F(DeviceStatus, NoSoundStandsWhileTheLayerStaysQuiet)
{
    FailingMidi midi;
    midi.failing[0] = MidiErrNoAudioOutput;
    midi.failing[-1] = MidiErrNoAudioOutput;
    MidiOut out(&midi);
    NotePlayer player(out);
    StageControls controls(out, player, &midi);
    int shown = 0;
    out.setErrorSink([&](const QString &) { ++shown; });
    std::vector<DeviceEntry> devices;
    ASSERT_TRUE(out.FillDeviceList(devices));
    controls.deviceSelected(0, devices);  // the mapper
    controls.deviceSelected(1, devices);  // the synth
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(controls.noSound());
    EXPECT_EQ(controls.deviceText(), QString::fromUtf8(StageControls::NoSoundText));
    controls.deviceSelected(2, devices);  // Port A opens
    EXPECT_FALSE(controls.noSound());
    EXPECT_EQ(controls.deviceText(), QStringLiteral("Port A"));
}
