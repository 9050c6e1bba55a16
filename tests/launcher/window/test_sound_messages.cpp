// What each activity says when its device does not open. No sound output
// at all is explained once a run by the sound notice, and no activity adds
// the drivers' raw words to it (or says it again later); a device that
// refuses for another reason gets the activity's own message, and nothing
// any activity says is false (the drum machine does not end the program).

#include "drummachine/DrumStartup.h"
#include "drummachine/window/DrumStart.h"
#include "drummachine/window/FrmBeatCell.h"
#include "minigame/window/sztcs.h"
#include "noteeditor/window/mu1.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "sound/SoundNotice.h"
#include "stage/window/Form1.h"

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "NoAudioMidi.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace velorin;
using velorin::test::RecordingPrompts;

namespace {

struct Activity {
    const char *name;
    // Opens the activity as the launcher does; null when it did not open.
    std::function<QWidget *(Prompts &, MidiOut &, ManualStepTimer &, const QString &home)> open;
    // A part of its own message for a device that refuses to open.
    QString ownMessage;
    bool opensWithoutDevice;  // the drum machine does not
};

void PrintTo(const Activity &a, std::ostream *os)
{
    *os << a.name;
}

const Activity kActivities[] = {
    {"Stage", [](Prompts &p, MidiOut &out, ManualStepTimer &, const QString &) -> QWidget * { return new Form1(p, out); },
     {}, true},
    {"NoteEditor", [](Prompts &p, MidiOut &out, ManualStepTimer &, const QString &) -> QWidget * { return new mu1(p, out); },
     QStringLiteral("Couldn't open midi out, rc = "), true},
    {"ScalePiano",
     [](Prompts &p, MidiOut &, ManualStepTimer &timer, const QString &home) -> QWidget * {
         return new quanynFRM(PianoWindow::Devices{p, midiSystem(), timer, home + QStringLiteral("/config.dat")});
     },
     QStringLiteral("Open MIDI Out failed"), true},
    {"ChromaticPiano",
     [](Prompts &p, MidiOut &, ManualStepTimer &timer, const QString &home) -> QWidget * {
         return new frmPiano(PianoWindow::Devices{p, midiSystem(), timer, home + QStringLiteral("/config.dat")});
     },
     QStringLiteral("Open MIDI Out failed"), true},
    {"Game", [](Prompts &p, MidiOut &out, ManualStepTimer &, const QString &) -> QWidget * { return new sztcs(p, out); },
     {}, true},
    {"DrumMachine",
     [](Prompts &p, MidiOut &, ManualStepTimer &, const QString &) -> QWidget * {
         releaseInstanceLock();
         return StartDrumMachine(p, QString()).window;
     },
     QStringLiteral("鼓点编辑器 - 错误状态.\n\n鼓点编辑器没有启动。"), false},
};

class DeviceMessages : public ::testing::TestWithParam<Activity> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        test::useFreshUser(m_dir.path());
        setStepTimer(&m_timer);
        SoundNotice::resetForTests();
    }
    void TearDown() override
    {
        SoundNotice::resetForTests();
        setStepTimer(nullptr);
        releaseInstanceLock();
    }
    // Opens and closes the activity on `midi`; what it said.
    std::vector<RecordingPrompts::Message> openOn(MidiSystem &midi)
    {
        test::ScopedCapture scoped(static_cast<test::CaptureMidi &>(midi));
        RecordingPrompts prompts;
        MidiOut out;  // a fresh layer, as each run of the program has
        QPointer<QWidget> window = GetParam().open(prompts, out, m_timer, m_dir.path() + QStringLiteral("/home"));
        EXPECT_EQ(window != nullptr, GetParam().opensWithoutDevice);
        if (window) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete window.data();
        }
        // Nothing it says is false or the drivers' own words in a box of its own.
        for (const auto &m : prompts.messages) {
            EXPECT_FALSE(m.text.contains(QStringLiteral("Terminating"))) << m.text.toStdString();
            if (m.caption != SoundNotice::caption()) {
                EXPECT_TRUE(m.details.isEmpty()) << "a details button where OK alone is asked for";
                EXPECT_FALSE(m.text.contains(test::NoAudioMidi::driverErrors())) << m.text.toStdString();
            }
        }
        return prompts.messages;
    }

    QTemporaryDir m_dir;
    ManualStepTimer m_timer;
};

}  // namespace

TEST_P(DeviceMessages, NoSoundOutputIsTheOneNoticeAndNothingRaw)
{
    const Activity &activity = GetParam();
    test::NoAudioMidi silent;

    // First in this run: the notice explains; a drum machine that could not
    // start also says so in its own words.
    auto said = openOn(silent);
    ASSERT_EQ(said.size(), activity.opensWithoutDevice ? 1u : 2u);
    EXPECT_EQ(said[0].caption, SoundNotice::caption());
    EXPECT_EQ(said[0].details, test::NoAudioMidi::driverErrors());
    if (!activity.opensWithoutDevice) {
        EXPECT_EQ(said[1].text, activity.ownMessage);
    }

    // Already explained in this run (by the launcher's check, or an earlier
    // activity): nothing more, except what did not start.
    said = openOn(silent);
    ASSERT_EQ(said.size(), activity.opensWithoutDevice ? 0u : 1u);
    if (!activity.opensWithoutDevice) {
        EXPECT_EQ(said[0].text, activity.ownMessage);
    }
}

TEST_P(DeviceMessages, ADeviceThatRefusesGetsTheActivitysOwnMessage)
{
    test::CaptureMidi refusing;
    refusing.failingOpen = {MidiDefaultDevice, MidiBuiltinSynth};
    const auto said = openOn(refusing);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.contains(GetParam().ownMessage)) << said[0].text.toStdString();
    EXPECT_NE(said[0].caption, SoundNotice::caption());
    EXPECT_FALSE(SoundNotice::wasShown());
}

INSTANTIATE_TEST_SUITE_P(Activities, DeviceMessages, ::testing::ValuesIn(kActivities),
                         [](const ::testing::TestParamInfo<Activity> &info) { return std::string(info.param.name); });
