// A short session of the program as a user has it, from the launcher with
// the real windows and timers: stage keys, the recorder, the library (save,
// load, delete), then the drum machine (play, save, open). CI runs it in the
// AddressSanitizer build with leak checking; here it also checks that every
// note started was ended.

#include "CaptureMidi.h"
#include "FreshUser.h"
#include "LauncherNames.h"
#include "RecordingPrompts.h"
#include "../../stage/window/stage_names.h"
#include "../../drummachine/window/DrumNames.h"
#include "core/AppPaths.h"
#include "sound/MidiSystem.h"
#include "drummachine/DrumStartup.h"
#include "drummachine/window/DrumWidgets.h"
#include "drummachine/window/FrmBeatCell.h"
#include "launcher/window/Start.h"
#include "stage/window/Form1.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using namespace velorin;
namespace launcher = velorin::test::launcher;
namespace stage = velorin::test::StageNames;
namespace drum = velorin::test::drum;

namespace {

template <class W> W *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

void clickOn(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Notes still sounding per device after the captured messages: a note-on
// counts until its note-off (or a note-on of velocity 0) or a reset or
// close of its device.
int notesLeftSounding(const std::vector<test::MidiEvent> &events)
{
    std::map<int, std::map<int, int>> sounding;  // device -> channel * 128 + key -> count
    for (const test::MidiEvent &e : events) {
        if (e.kind != test::MidiEvent::Short) {
            if (e.kind == test::MidiEvent::Reset || e.kind == test::MidiEvent::Close)
                sounding[e.device].clear();
            continue;
        }
        const int status = e.message & 0xf0, channel = e.message & 0x0f;
        const int key = (e.message >> 8) & 0x7f, velocity = (e.message >> 16) & 0x7f;
        int &n = sounding[e.device][channel * 128 + key];
        if (status == 0x90 && velocity > 0)
            ++n;
        else if ((status == 0x80 || status == 0x90) && n > 0)
            --n;
    }
    int left = 0;
    for (const auto &[device, keys] : sounding)
        for (const auto &[key, n] : keys)
            left += n;
    return left;
}

// The session itself; what was sent is checked by the caller.
void runSession()
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::useFreshUser(dir.path());
    releaseInstanceLock();
    test::RecordingPrompts prompts;
    auto start = std::make_unique<Start>(prompts);
    start->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(start.get()));
    auto button = [](QWidget *in, const char *name) { return in->findChild<QWidget *>(QString::fromLatin1(name)); };

    // The stage: record a few keys, play them back, store, load and delete them.
    clickOn(button(start.get(), launcher::StartButton));
    clickOn(button(start.get(), launcher::StageEntry));
    Form1 *form = openWindow<Form1>();
    ASSERT_NE(form, nullptr);
    QWidget *dancer = button(form, stage::Dancer);
    clickOn(button(form, stage::Record));
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R})
        QTest::keyClick(dancer, k);
    QTest::qWait(450);  // record ticks
    clickOn(button(form, stage::Stop));
    clickOn(button(form, stage::Play));
    QTest::qWait(600);  // playback ticks
    clickOn(button(form, stage::Stop));
    form->findChild<QLineEdit *>(QStringLiteral("MidName"))->setText(QStringLiteral("会话"));
    clickOn(button(form, stage::Save));
    auto *list = form->findChild<QListWidget *>(QStringLiteral("MidList"));
    ASSERT_EQ(list->count(), 1);
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(form->recorder().text().isEmpty());
    clickOn(button(form, stage::DeleteSelected));
    EXPECT_EQ(list->count(), 0);
    QTest::keyPress(dancer, Qt::Key_T);  // closed with a key held
    clickOn(button(form, stage::CloseButton));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow<Form1>(), nullptr);
    EXPECT_TRUE(start->isVisible());

    // The drum machine: a beat played, saved as the new song, opened again.
    clickOn(button(start.get(), launcher::StartButton));
    clickOn(button(start.get(), launcher::DrumEntry));
    FrmBeatCell *beat = openWindow<FrmBeatCell>();
    ASSERT_NE(beat, nullptr);
    QWidget *row = beat->row(0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 8), row->mapToGlobal(QPointF(8, 8)), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(8, 8), row->mapToGlobal(QPointF(8, 8)), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(row, &press);
    QCoreApplication::sendEvent(row, &release);
    auto drumButton = [&](const char *name) { QTest::mouseClick(button(beat, name), Qt::LeftButton, {}, QPoint(20, 12)); };
    drumButton(drum::PicPlay);
    QTest::qWait(400);
    drumButton(drum::PicStop);
    drumButton(drum::PicSave);
    const QString song = dataFolder() + QStringLiteral("/新的鼓曲.bcf");
    EXPECT_TRUE(QFile::exists(song));
    prompts.chosenFiles = {song};
    drumButton(drum::PicOpen);
    EXPECT_EQ(beat->document().path(), song);
    EXPECT_TRUE(beat->machine().cell(0, 0).Active);
    drumButton(drum::PicPlay);
    QTest::qWait(200);
    beat->close();  // while playing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
    start.reset();
    releaseInstanceLock();
}

// The MIDI trace's lines as events: "<us> <device> 0x<message>" or a word.
std::vector<test::MidiEvent> traceEvents(const QString &path)
{
    std::vector<test::MidiEvent> events;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return events;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() != 3)
            continue;
        const int device = f[1].toInt();
        if (f[2] == "open")
            events.push_back({test::MidiEvent::Open, device, 0});
        else if (f[2] == "reset")
            events.push_back({test::MidiEvent::Reset, device, 0});
        else if (f[2] == "close")
            events.push_back({test::MidiEvent::Close, device, 0});
        else
            events.push_back({test::MidiEvent::Short, device, f[2].mid(2).toUInt(nullptr, 16)});
    }
    return events;
}

}  // namespace

TEST(Session, StageAndDrumMachineFromTheLauncher)
{
    test::CaptureMidi capture;
    {
        test::ScopedCapture scoped{capture};
        runSession();
    }
    EXPECT_EQ(notesLeftSounding(capture.events()), 0);
}

// The same with the real device layer: the built-in synth rendering into a
// file, every message traced.
TEST(Session, WithTheBuiltInSynthIntoAFile)
{
    QTemporaryDir out;
    SoundOptions options = SoundOptions::fromEnvironment();
    options.audioFile = out.filePath(QStringLiteral("session.wav"));
    options.tracePath = out.filePath(QStringLiteral("trace.txt"));
    configureSound(options);
    runSession();
    shutdownSound();
    configureSound(SoundOptions::fromEnvironment());
    const std::vector<test::MidiEvent> events = traceEvents(options.tracePath);
    EXPECT_GT(events.size(), 10u);
    EXPECT_EQ(notesLeftSounding(events), 0);
}
