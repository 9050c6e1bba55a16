// What a keystroke costs in the typed tune's window: a 200-bar tune with
// its words, typed at its end and in its middle; each key reads the whole
// text, builds and lays out the sheet and underlines the problems (all on
// the window thread, as the user's key does), then the window is drawn
// again. Prints the median, 99th percentile and worst, in ms: the frame at
// 60 Hz is 16.7 ms. Runs offscreen unless a platform is set.
#include "BenchSupport.h"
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

namespace {

QString tune(int bars)
{
    static const char *const lines[] = {
        "5 q3 q5 1' - | 6 q1' q6 5 - | 5 q1 q2 3 q2 q1 | 2 - - - |",
        "5 q3 q5 1'. q7 | 6 1' 5 - | 5 q2 q3 4. q7, | 1 - - - |",
        "3[ q1 q2 q3 ] 4 5 6 | 5 - 3 ~ 3 | #4 s5 s6 q5 b7 6 | 5 - - - |",
    };
    static const char *const words[] = {
        "L: 长亭_外 古道_边 芳草_碧连_天",
        "L: 晚风_拂柳 笛声残 夕阳_山外 山",
        "L: 天 之 涯 地 之 角 知 交 半 零 落",
    };
    QString text = QStringLiteral("title=二百小节\n1=F 4/4 4=88\n");
    for (int line = 0; line < bars / 4; ++line)
        text += QString::fromUtf8(lines[line % 3]) + QLatin1Char('\n') + QString::fromUtf8(words[line % 3]) + QLatin1Char('\n');
    return text;
}

struct Figures {
    std::vector<double> ms;
    void print(const char *what) const
    {
        std::printf("%-44s %5zu runs  median %6.2f ms, p99 %6.2f ms, worst %6.2f ms\n", what, ms.size(),
                    bench::percentile(ms, 0.5), bench::percentile(ms, 0.99), bench::percentile(ms, 1.0));
    }
};

template <class F> double timed(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return bench::ms(std::chrono::steady_clock::now() - start);
}

}  // namespace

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
    edit.setPlainText(tune(200));
    QCoreApplication::processEvents();
    std::printf("a 200-bar tune with words: %lld characters, %d bars on the sheet\n",
                static_cast<long long>(edit.toPlainText().size()), window.sheetView().sheet().barCount);

    const QString typed = QStringLiteral("5 q3 q5 1' - | ");
    Figures atEnd, inMiddle, redraw;
    auto type = [&](Figures &figures, QTextCursor::MoveOperation where) {
        for (int k = 0; k < keys; ++k) {
            QTextCursor cursor = edit.textCursor();
            if (where == QTextCursor::End) {
                cursor.movePosition(QTextCursor::End);
            } else {
                cursor.setPosition(int(edit.document()->findBlockByNumber(edit.document()->blockCount() / 2).position()));
            }
            edit.setTextCursor(cursor);
            const QString key = typed.mid(k % typed.size(), 1);
            figures.ms.push_back(timed([&] { edit.insertPlainText(key); }));
            redraw.ms.push_back(timed([&] { (void)window.grab(); }));
        }
    };
    type(atEnd, QTextCursor::End);
    type(inMiddle, QTextCursor::Start);
    atEnd.print("key at the end: read + sheet + underlines");
    inMiddle.print("key in the middle: read + sheet + underlines");
    redraw.print("the window drawn again after a key");
    return 0;
}
