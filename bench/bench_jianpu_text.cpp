// How long reading jianpu text takes on every keystroke, the first half of
// the sheet following the typing: a 200-bar tune with a lyric line under
// every four bars, typed word by word at its end and edited in its middle,
// read whole after each keystroke as the editor does. Also the writer on
// the same score. Prints the median, 99th percentile and worst, in ms; the
// frame at 60 Hz is 16.7 ms for reading and the sheet's layout together.
#include "BenchSupport.h"
#include "score/JianpuText.h"

#include <QStringList>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Four-bar lines of quarters, eighths, dotted notes, a triplet and a tie,
// each with its line of characters, the way a songbook page is typed.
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
    bench::Options options(argc, argv, "[--keys N]");
    const int keys = std::max(10, options.number("--keys", 400));
    options.done();

    const QString text = tune(200);
    velorin::JianpuReading whole = velorin::readJianpuText(text);
    if (whole.hasErrors() || whole.score.noteCount() < 500) {
        std::fprintf(stderr, "the tune did not read: %s\n", qPrintable(whole.firstError()));
        return 1;
    }
    std::printf("200-bar tune: %lld characters, %d notes, %zu problems\n", static_cast<long long>(text.size()),
                whole.score.noteCount(), whole.issues.size());

    // Typing a new line at the end, one character at a time.
    Figures atEnd;
    const QString typed = QStringLiteral("1 2 3 4 | 5 - 6 - | q5 q6 q5 q4 3 1 | 2 - - - |\nL: 一只没有眼睛一只没有尾巴 ");
    QString buffer = text;
    for (int k = 0; k < keys; ++k) {
        buffer += typed.at(k % typed.size());
        atEnd.ms.push_back(timed([&] { whole = velorin::readJianpuText(buffer); }));
    }
    atEnd.print("read per keystroke, typing at the end");

    // Editing in the middle: a note changed back and forth.
    Figures inMiddle;
    buffer = text;
    const qsizetype middle = buffer.indexOf(QLatin1Char('5'), buffer.size() / 2);
    for (int k = 0; k < keys; ++k) {
        buffer[middle] = k % 2 ? QLatin1Char('5') : QLatin1Char('6');
        inMiddle.ms.push_back(timed([&] { whole = velorin::readJianpuText(buffer); }));
    }
    inMiddle.print("read per keystroke, editing the middle");

    Figures writing;
    QString written;
    for (int k = 0; k < std::max(10, keys / 10); ++k)
        writing.ms.push_back(timed([&] { written = velorin::jianpuText(whole.score); }));
    writing.print("write the score back as text");
    return 0;
}
