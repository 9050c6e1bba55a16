// Draws the two rhythm piano windows into PNG files in the folder given:
// the scale window with a chord held and a style lit, the piano window with
// its legends on and keys held, and with them off, and both windows with a
// chord held on a MIDI keyboard.

#include "ShotSupport.h"
#include "core/AppPaths.h"
#include "piano/window/PianoViews.h"
#include "piano/window/frmPiano.h"
#include "piano/window/quanynFRM.h"
#include "sound/ManualStepTimer.h"
#include "ui/DialogPrompts.h"
#include "ui/PictureButton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace velorin;

namespace {

void key(QWidget &w, Qt::Key k, bool down, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (down)
        QTest::keyPress(&w, k, mods);
    else
        QTest::keyRelease(&w, k, mods);
}

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString folder = program->folder;

    shots::SilentMidi midi;
    ManualStepTimer timer;
    DialogPrompts prompts;
    const PianoWindow::Devices devices{prompts, midi, timer, QDir(dataFolder()).filePath(QStringLiteral("config.dat"))};
    bool ok = true;
    {
        quanynFRM scale(devices);
        scale.show();
        // G major, a G-B-D chord held on the keyboard and a cap held with the mouse; Rock lit.
        key(scale, Qt::Key_F8, true);
        key(scale, Qt::Key_F8, false);
        for (Qt::Key k : {Qt::Key_A, Qt::Key_D, Qt::Key_G})
            key(scale, k, true);
        QWidget *view = scale.keyboardView();
        QTest::mousePress(view, Qt::LeftButton, {}, scale.keyboardView()->capRect(4, 36).center().toPoint());
        QTest::mouseClick(scale.findChild<PictureButton *>(QStringLiteral("Label5")), Qt::LeftButton);
        ok = shots::save(scale, folder + QStringLiteral("/piano-scale.png")) && ok;
        QTest::mouseRelease(view, Qt::LeftButton);
        scale.close();
    }
    // 42 中提琴 from 更多乐器 in both windows: no button lit, the viola named.
    for (const bool chromatic : {false, true}) {
        std::unique_ptr<PianoWindow> window;
        if (chromatic)
            window = std::make_unique<frmPiano>(devices);
        else
            window = std::make_unique<quanynFRM>(devices);
        window->show();
        if (QAction *viola = window->findChild<QAction *>(QStringLiteral("mnuPiano_41")))
            viola->trigger();
        ok = shots::save(*window, folder + (chromatic ? QStringLiteral("/piano-chromatic-viola.png")
                                                       : QStringLiteral("/piano-scale-viola.png"))) && ok;
        window->close();
    }
    {
        frmPiano piano(devices);
        piano.show();
        ok = shots::save(piano, folder + QStringLiteral("/piano-chromatic.png")) && ok;
        QTest::mouseClick(piano.findChild<PictureButton *>(QStringLiteral("Label3_9")), Qt::LeftButton);
        QTest::mouseClick(piano.findChild<PictureButton *>(QStringLiteral("Label5")), Qt::LeftButton);
        for (Qt::Key k : {Qt::Key_Q, Qt::Key_R, Qt::Key_T, Qt::Key_5})
            key(piano, k, true);
        QTest::mousePress(piano.keyboardView(), Qt::LeftButton, {},
                          piano.keyboardView()->keyRect(49).center().toPoint());
        ok = shots::save(piano, folder + QStringLiteral("/piano-chromatic-legends.png")) && ok;
        QTest::mouseRelease(piano.keyboardView(), Qt::LeftButton);
        piano.close();
    }
    // C-E-G and a B flat held on a MIDI keyboard: lit as if played here (the
    // B flat has no cap in the scale window).
    for (const bool chromatic : {false, true}) {
        std::unique_ptr<PianoWindow> window;
        if (chromatic)
            window = std::make_unique<frmPiano>(devices);
        else
            window = std::make_unique<quanynFRM>(devices);
        window->show();
        for (int note : {60, 64, 67, 70})
            window->piano().inputNoteOn(note, 90);
        ok = shots::save(*window, folder + (chromatic ? QStringLiteral("/piano-chromatic-midi.png")
                                                      : QStringLiteral("/piano-scale-midi.png"))) &&
             ok;
        window->close();
    }
    return ok ? 0 : 1;
}
