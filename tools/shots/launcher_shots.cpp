// Draws the launcher as a user sees it (menu closed, open, an entry under the
// pointer, the keyboard's focus ring) and its sound settings window into PNG files: launcher_shots OUTPUT_FOLDER. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise; QT_SCALE_FACTOR=2 gives the 2x art.

#include "ShotSupport.h"
#include "core/AppPaths.h"
#include "launcher/window/SoundSettings.h"
#include "launcher/window/Start.h"
#include "sound/MidiSystem.h"
#include "sound/RealtimePriority.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <thread>

using namespace velorin;

namespace {

// Answers nothing and opens nothing: the shots must not touch the desktop.
class SilentPrompts final : public Prompts {
public:
    Button message(Icon, const QString &, const QString &, Buttons, Button) override { return Ok; }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return true; }
};

// Three outputs and a synth that is up, without touching the sound card.
class ShotMidi final : public MidiSystem {
public:
    int deviceCount() override { return 3; }
    int deviceName(int id, QString *name) override
    {
        static const char *names[] = {"FluidSynth GM", "USB MIDI Keyboard 1", "Midi Through Port-0"};
        if (id < -1 || id > 2)
            return MidiErrBadDeviceId;
        *name = QString::fromLatin1(id < 0 ? "MIDI Mapper" : names[id]);
        return MidiOk;
    }
    int open(int, MidiHandle *handle) override
    {
        *handle = 1;
        return MidiOk;
    }
    int sendShort(MidiHandle, std::uint32_t) override { return MidiOk; }
    int reset(MidiHandle) override { return MidiOk; }
    int close(MidiHandle) override { return MidiOk; }
    QString errorText(int) override { return {}; }
};

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString out = program->folder;
    // A user who never ran the program, so the first-start entry goes nowhere real.
    qputenv("XDG_DATA_HOME", (dataFolder() + QStringLiteral("/data")).toUtf8());

    SilentPrompts prompts;
    Start launcher(prompts);
    launcher.show();
    if (!QTest::qWaitForWindowExposed(&launcher))
        std::fprintf(stderr, "the launcher was never shown; the pictures may be empty\n");
    auto save = [&](const char *name) {
        const QString path = out + u'/' + QString::fromLatin1(name) + QStringLiteral(".png");
        if (!launcher.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(path));
    };
    save("launcher-collapsed");
    launcher.expandMenu();
    save("launcher-expanded");
    if (auto *entry = launcher.findChild<PictureButton *>(QStringLiteral("Image1"))) {
        QTest::mouseMove(entry, QPoint(40, 12));
        save("launcher-hover");
    }
    // The keyboard's focus ring, on an entry and on the start button.
    launcher.activateWindow();
    if (!QTest::qWaitForWindowActive(&launcher))
        std::fprintf(stderr, "the launcher never became active; the focus ring may not show\n");
    if (QWidget *panel = launcher.findChild<QWidget *>(QStringLiteral("Picture5")))
        QTest::mouseMove(panel, QPoint(240, 10));  // off the entries: none lit
    auto type = [&launcher](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &launcher, key);
    };
    type(Qt::Key_Down);  // the first usable entry
    save("launcher-focus-entry");
    type(Qt::Key_Escape);
    save("launcher-focus-start");
    type(Qt::Key_Tab);
    save("launcher-focus-exit");

    ShotMidi midi;
    setMidiSystem(&midi);
    SoundSettings settings(prompts, midi);
    settings.show();
    if (!QTest::qWaitForWindowExposed(&settings))
        std::fprintf(stderr, "the settings window was never shown; its picture may be empty\n");
    QTest::qWait(200);  // the synth's state arrives from its probe
    const QString path = out + QStringLiteral("/sound-settings.png");
    if (!settings.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    bool ok = shots::saveOver(launcher, {&settings}, out + QStringLiteral("/sound-settings-over-launcher.png"));

    // 自动 chosen: the 段 list off, and what a click on it says.
    auto *size = settings.findChild<QComboBox *>(QStringLiteral("PeriodSize"));
    auto *periods = settings.findChild<QComboBox *>(QStringLiteral("Periods"));
    if (size && periods) {
        size->setCurrentIndex(0);
        QApplication::setActiveWindow(&settings);
        QTest::mouseClick(periods, Qt::LeftButton);
        QTest::qWait(100);
        QList<QWidget *> over{&settings};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                over << w;
        ok = shots::saveOver(launcher, over, out + QStringLiteral("/sound-settings-auto-periods.png")) && ok;
    }
    settings.close();

    // An audio thread that went without realtime priority.
    RealtimeOptions nowhere;
    nowhere.tryFifo = false;
    nowhere.busAddress = QStringLiteral("unix:path=/nonexistent/bus");
    std::thread([&] { makeThreadRealtime(SynthAudioRole, 20, nowhere); }).join();
    SoundSettings noRealtime(prompts, midi);
    noRealtime.show();
    QTest::qWait(200);
    ok = shots::saveOver(launcher, {&noRealtime}, out + QStringLiteral("/sound-settings-no-realtime.png")) && ok;
    noRealtime.close();
    setMidiSystem(nullptr);

    // A run with --audio-file, after 试听中央 C played into the file.
    QTemporaryDir takes;
    SoundOptions options;
    options.audioFile = takes.filePath(QStringLiteral("take.wav"));
    std::unique_ptr<MidiSystem> real = createRealMidiSystem(options);
    {
        SoundSettings toFile(prompts, *real);
        toFile.show();
        QTest::qWait(1500);  // the soundfont loads
        toFile.playTestNote();
        QTest::qWait(700);
        ok = shots::saveOver(launcher, {&toFile}, out + QStringLiteral("/sound-settings-audio-file.png")) && ok;
    }
    return ok ? 0 : 1;
}
