// Draws the note editor into PNG files in the folder given: empty, busy
// (eight tracks), selecting (a selection and a note being drawn) and
// playing (the cursor after a page turn).

#include "ShotSupport.h"
#include "BusySongs.h"
#include "noteeditor/window/GridPanel.h"
#include "noteeditor/window/mu1.h"
#include "sound/ManualStepTimer.h"
#include "ui/DialogPrompts.h"
#include "core/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>

using namespace velorin;

namespace {

void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, {});
    QCoreApplication::sendEvent(target, &e);
}

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString folder = program->folder;

    shots::SilentMidi midi({QStringLiteral("内置合成器"), QStringLiteral("USB MIDI Out")});
    ManualStepTimer timer;
    DialogPrompts prompts;
    mu1 window(midi, timer, prompts);
    window.show();
    bool ok = shots::save(window, folder + QStringLiteral("/noteeditor-empty.png"));

    NoteEditor &editor = window.editor();
    QWidget *grid = window.gridPanel().grid();
    // A note drawn with the mouse on track 1, then the busy song on top.
    mouse(grid, QEvent::MouseButtonPress, QPoint(8 * 16 + 8, 3 * 16 + 8), Qt::LeftButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonRelease, QPoint(12 * 16 + 8, 3 * 16 + 8), Qt::LeftButton, Qt::NoButton);
    busy::parts(editor.song(), 200);
    editor.selectTrack(2);
    window.gridPanel().redraw();
    ok = shots::save(window, folder + QStringLiteral("/noteeditor-busy.png")) && ok;

    // Selecting: columns 12..19 selected, start point at 4, a note being
    // drawn on track 3 (mouse still down).
    editor.setCurColumn(4);
    editor.setMode(NoteEditor::Mode::Select);
    mouse(grid, QEvent::MouseButtonPress, QPoint(12 * 16 + 4, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonRelease, QPoint(19 * 16 + 4, 100), Qt::LeftButton, Qt::NoButton);
    editor.setMode(NoteEditor::Mode::Draw);
    mouse(grid, QEvent::MouseButtonPress, QPoint(25 * 16 + 4, 20 * 16 + 4), Qt::LeftButton, Qt::LeftButton);
    mouse(grid, QEvent::MouseMove, QPoint(31 * 16 + 4, 20 * 16 + 4), Qt::NoButton, Qt::LeftButton);
    ok = shots::save(window, folder + QStringLiteral("/noteeditor-selecting.png")) && ok;
    mouse(grid, QEvent::MouseButtonRelease, QPoint(31 * 16 + 4, 20 * 16 + 4), Qt::LeftButton, Qt::NoButton);

    // Playing: past the first page turn.
    editor.clearSelection();
    editor.setCurColumn(30);
    window.Play();
    timer.advance(editor.playback().columnMs() * 15);
    QCoreApplication::processEvents();
    ok = shots::save(window, folder + QStringLiteral("/noteeditor-playing.png")) && ok;
    window.Stop();

    editor.document().history().setClean();
    window.close();
    return ok ? 0 : 1;
}
