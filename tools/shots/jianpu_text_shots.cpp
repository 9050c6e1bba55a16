// The typed-tune window for a look, into the folder given: a song with its
// words as the sheet shows it while typing, the cursor on a mistake with
// its message, and a click on the sheet's note selecting its word.

#include "ShotSupport.h"
#include "noteeditor/window/JianpuSheetView.h"
#include "noteeditor/window/JianpuTextWindow.h"
#include "sound/ManualStepTimer.h"
#include "ui/DialogPrompts.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

using namespace velorin;

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    const QString folder = program->folder;
    DialogPrompts prompts;
    shots::SilentMidi midi({QStringLiteral("内置合成器")});
    ManualStepTimer timer;
    JianpuTextWindow window(midi, timer, prompts);
    window.show();
    window.editor().setPlainText(QStringLiteral(
        "title=送别\n1=C 4/4 4=72\n"
        "5 q3 q5 1' - | 6 q1' q6 5 - | 5 q1 q2 3 q2 q1 | 2 - - - |\n"
        "L: 长 亭 外 古 道 边 芳 草 碧 连 天 晚 风 拂 柳\n"
        "5 q3 q5 1'. q7 | 6 1' 5 - | 5 q2 q3 4. q7, | 1 - - x |\n"
        "L: 夕 阳 山 外 山 _ 天 之 涯 地 之 角 知 交\n"));
    QCoreApplication::processEvents();
    bool ok = shots::save(window, folder + QStringLiteral("/jianpu-text.png"));
    // The cursor on the unknown word: its message under the text.
    QTextCursor cursor = window.editor().document()->find(QStringLiteral("x"));
    cursor.clearSelection();
    window.editor().setTextCursor(cursor);
    QCoreApplication::processEvents();
    ok = shots::save(window, folder + QStringLiteral("/jianpu-text-error.png")) && ok;
    emit window.sheetView().columnClicked(12 * 5);  // the second bar's 1'
    QCoreApplication::processEvents();
    ok = shots::save(window, folder + QStringLiteral("/jianpu-text-clicked.png")) && ok;
    // Chords stacked in thirds, and a first and second ending over their bars.
    window.editor().setPlainText(QStringLiteral(
        "title=欢乐颂\n1=D 4/4 4=120\n"
        "|: 13 13 24 35 | 35 24 13 7,2 | 6,1 6,1 7,2 13 |1. 13. q7,2 7,2 - :|2. 7,2. q5,1 5,1 - ||\n"
        "L: 欢 乐 女 神 圣 洁 美 丽 灿 烂 光 芒 照 大 地 大 地\n"
        "3[ q1,35 q2 q3 ] 1'35' - - | 5,7,2#4 - 1, - ||\n"));
    QCoreApplication::processEvents();
    ok = shots::save(window, folder + QStringLiteral("/jianpu-text-chords.png")) && ok;
    return ok ? 0 : 1;
}
