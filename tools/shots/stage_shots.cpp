// Draws the performance stage into PNG files: stage_shots OUTPUT_FOLDER.
// The stage opens over a silent MIDI system and an empty data folder, so
// every run draws the same pictures: stage.png as it opens, with the dancer
// slid in and key Q played; stage_settings.png after a few choices (a quick
// instrument, key, volume, a chord, a beat and the semitones hidden);
// stage_library.png over a library of 20,001 names.

#include "ShotSupport.h"
#include "core/Prompts.h"
#include "sound/MidiOut.h"
#include "sound/MidiSystem.h"
#include "stage/window/Form1.h"
#include "stage/window/StageLayout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>

namespace {

// One output device behind the default one, that plays nothing.
class SilentMidi final : public velorin::MidiSystem {
public:
    int deviceCount() override { return 1; }
    int deviceName(int id, QString *name) override
    {
        if (id == velorin::MidiDefaultDevice)
            *name = QStringLiteral("MIDI Mapper");
        else if (id == 0)
            *name = QStringLiteral("Silent Synth");
        else
            return velorin::MidiErrBadDeviceId;
        return velorin::MidiOk;
    }
    int open(int id, velorin::MidiHandle *handle) override
    {
        if (id < velorin::MidiDefaultDevice || id > 0)
            return velorin::MidiErrBadDeviceId;
        *handle = 1;
        return velorin::MidiOk;
    }
    int sendShort(velorin::MidiHandle, std::uint32_t) override { return velorin::MidiOk; }
    int reset(velorin::MidiHandle) override { return velorin::MidiOk; }
    int close(velorin::MidiHandle) override { return velorin::MidiOk; }
    QString errorText(int) override { return QStringLiteral("silent"); }
};

// A message would stop the drawing: it is printed instead.
class PrintedPrompts final : public velorin::Prompts {
public:
    Button message(Icon, const QString &caption, const QString &text, Buttons, Button) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        return Ok;
    }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return false; }
};

void click(QWidget *form, const char *name)
{
    QWidget *w = form->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w) {
        std::fprintf(stderr, "no control %s\n", name);
        return;
    }
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

bool save(QWidget *form, const QDir &folder, const QString &file)
{
    const QString path = folder.filePath(file);
    if (!form->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    const auto program = velorin::shots::start(argc, argv);
    if (!program)
        return 2;
    const QDir folder(program->folder);
    const QDir home(velorin::dataFolder());
    SilentMidi midi;
    velorin::setMidiSystem(&midi);
    PrintedPrompts prompts;

    auto *form = new velorin::Form1(prompts, velorin::sharedMidiOut());
    form->show();
    // Nothing spins the event loop: the clocks are stepped by hand.
    form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(form->findChild<QWidget *>(QStringLiteral("Pic1")), &q);
    QTimer *slide = form->findChild<QTimer *>(QStringLiteral("Timer3"));
    const int steps = velorin::StageLayout::SlideDistance / velorin::StageLayout::SlideStep;
    for (int i = 0; i < steps; ++i)
        QMetaObject::invokeMethod(slide, "timeout");
    bool ok = save(form, folder, QStringLiteral("stage.png"));

    for (const char *control : {"Label26", "Label14", "Label31", "Picture31", "Picture55", "Picture16", "Picture8"})
        click(form, control);
    ok = save(form, folder, QStringLiteral("stage_settings.png")) && ok;

    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A large library: the count shows whole.
    QDir().mkpath(home.filePath(QStringLiteral("musica")));
    QFile list(home.filePath(QStringLiteral("musica/lb.tnr")));
    if (list.open(QIODevice::WriteOnly)) {
        for (int i = 0; i <= 20000; ++i)
            list.write(QStringLiteral("小星星%1\r\n").arg(100000 + i).toUtf8());
        list.close();
    }
    form = new velorin::Form1(prompts, velorin::sharedMidiOut());
    form->show();
    form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    for (int i = 0; i < steps; ++i)
        QMetaObject::invokeMethod(slide = form->findChild<QTimer *>(QStringLiteral("Timer3")), "timeout");
    ok = save(form, folder, QStringLiteral("stage_library.png")) && ok;
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    velorin::setMidiSystem(nullptr);
    return ok ? 0 : 1;
}
