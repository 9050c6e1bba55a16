// Draws the drum window (a groove playing, step 6 lit) and the song window
// into drum-window.png and song-window.png in the folder given.

#include "ShotSupport.h"
#include "drummachine/window/FrmBeatCell.h"
#include "drummachine/window/FrmSong.h"
#include "sound/ManualStepTimer.h"
#include "ui/DialogPrompts.h"
#include "core/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace velorin;

namespace {

// A device that accepts everything and sounds nothing.
void clickCell(FrmBeatCell &window, int track, int step)
{
    const QPoint at = FrmBeatCell::cellCentre(track, step);
    QWidget *target = window.childAt(at);
    const QPointF local = target->mapFrom(&window, at);
    QMouseEvent press(QEvent::MouseButtonPress, local, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, local, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

}  // namespace

int main(int argc, char **argv)
{
    // The drum window takes over the data folder's settings and current
    // folder as it opens: give it a folder of its own.
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString folder = program->folder;

    shots::SilentMidi midi;
    ManualStepTimer timer;
    DialogPrompts prompts;
    auto machine = std::make_unique<DrumMachine>(midi, timer);
    machine->sequencer().startDevice();
    FrmBeatCell window(std::move(machine), prompts);
    window.show();

    const int groove[][2] = {{0, 0}, {0, 8}, {0, 10}, {2, 4}, {2, 12}, {5, 0}, {5, 2}, {5, 4}, {5, 6},
                             {5, 8}, {5, 10}, {5, 12}, {5, 14}, {7, 14}, {12, 0}};
    for (const auto &g : groove)
        clickCell(window, g[0], g[1]);
    window.PlayPattern();
    timer.advance(window.machine().song().wantedPeriod() * 5);
    QCoreApplication::processEvents();
    bool ok = window.grab().toImage().save(folder + QStringLiteral("/drum-window.png"));
    window.StopPattern();

    // Ctrl+Z pressed as in other programs: the pattern randomized, and the
    // one hint where undo is.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    ok = shots::save(window, folder + QStringLiteral("/drum-undo-hint.png")) && ok;
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::AltModifier);

    {
        // A new song's list: empty, and saying what goes in it.
        FrmSong empty(window.machine(), prompts, &window);
        empty.show();
        ok = shots::saveOver(window, {&empty}, folder + QStringLiteral("/song-window-empty.png")) && ok;
        empty.close();
    }

    DrumSong &song = window.machine().song();
    for (int pattern : {1, 2, 1, 17})
        for (int i = 0; i < DrumSongLength; ++i)
            if (song.songEntry(i) == 0) {
                song.setSongEntry(i, pattern);
                break;
            }
    song.setLoop(true);  // the loop box's tick must show
    FrmSong songWindow(window.machine(), prompts, &window);
    songWindow.show();
    songWindow.findChild<QListWidget *>(QStringLiteral("LstSong"))->setCurrentRow(1);
    QCoreApplication::processEvents();
    ok = songWindow.grab().toImage().save(folder + QStringLiteral("/song-window.png")) && ok;
    songWindow.close();

    window.machine().song().setDirty(false);  // no save prompt on the way out
    window.close();
    return ok ? 0 : 1;
}
