// What a keystroke costs in the typed tune's window: a 200-bar tune with
// its words, typed at its end and in its middle; each key reads the whole
// text, builds and lays out the sheet and underlines the problems (all on
// the window thread, as the user's key does), then the window is drawn
// again. Prints the median, 99th percentile and worst, in ms: the frame at
// 60 Hz is 16.7 ms. Runs offscreen unless a platform is set.
#include "BenchSupport.h"
#include "BusySongs.h"
#include "noteeditor/window/JianpuSheetView.h"
#include "noteeditor/window/JianpuTextWindow.h"
#include "sound/ManualStepTimer.h"
#include "sound/TimelineMidi.h"
#include "ui/DialogPrompts.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace velorin;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::Options options(argc, argv, "[--keys N]");
    const int keys = std::max(10, options.number("--keys", 200));
    options.done();
    QApplication app(argc, argv);
    DialogPrompts prompts;
    TimelineMidi midi([] { return std::int64_t(0); });  // plays nothing: no key here sounds
    ManualStepTimer timer;
    JianpuTextWindow window(midi, timer, prompts);
    window.resize(JianpuTextWindow::WantedSize);
    window.show();
    QPlainTextEdit &edit = window.editor();
    edit.setPlainText(velorin::busy::jianpuTune(200));
    QCoreApplication::processEvents();
    std::printf("a 200-bar tune with words: %lld characters, %d bars on the sheet\n",
                static_cast<long long>(edit.toPlainText().size()), window.sheetView().sheet().barCount);

    const QString typed = QStringLiteral("5 q3 q5 1' - | ");
    bench::Figures atEnd, inMiddle, redraw;
    auto type = [&](bench::Figures &figures, QTextCursor::MoveOperation where) {
        for (int k = 0; k < keys; ++k) {
            QTextCursor cursor = edit.textCursor();
            if (where == QTextCursor::End) {
                cursor.movePosition(QTextCursor::End);
            } else {
                cursor.setPosition(int(edit.document()->findBlockByNumber(edit.document()->blockCount() / 2).position()));
            }
            edit.setTextCursor(cursor);
            const QString key = typed.mid(k % typed.size(), 1);
            figures.ms.push_back(bench::timed([&] { edit.insertPlainText(key); }));
            redraw.ms.push_back(bench::timed([&] { (void)window.grab(); }));
        }
    };
    type(atEnd, QTextCursor::End);
    type(inMiddle, QTextCursor::Start);
    atEnd.print("key at the end: read + sheet + underlines");
    inMiddle.print("key in the middle: read + sheet + underlines");
    redraw.print("the window drawn again after a key");
    return 0;
}
