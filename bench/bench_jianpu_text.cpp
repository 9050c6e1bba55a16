// How long reading jianpu text takes on every keystroke, the first half of
// the sheet following the typing: a 200-bar tune with a lyric line under
// every four bars, typed word by word at its end and edited in its middle,
// read whole after each keystroke as the editor does. Also the writer on
// the same score. Prints the median, 99th percentile and worst, in ms; the
// frame at 60 Hz is 16.7 ms for reading and the sheet's layout together.
#include "BenchSupport.h"
#include "BusySongs.h"
#include "score/JianpuText.h"

#include <QStringList>

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    bench::Options options(argc, argv, "[--keys N]");
    const int keys = std::max(10, options.number("--keys", 400));
    options.done();

    const QString text = velorin::busy::jianpuTune(200);
    velorin::JianpuReading whole = velorin::readJianpuText(text);
    if (whole.hasErrors() || whole.score.noteCount() < 500) {
        std::fprintf(stderr, "the tune did not read: %s\n", qPrintable(whole.firstError()));
        return 1;
    }
    std::printf("200-bar tune: %lld characters, %d notes, %zu problems\n", static_cast<long long>(text.size()),
                whole.score.noteCount(), whole.issues.size());

    // Typing a new line at the end, one character at a time.
    bench::Figures atEnd;
    const QString typed = QStringLiteral("1 2 3 4 | 5 - 6 - | q5 q6 q5 q4 3 1 | 2 - - - |\nL: 一只没有眼睛一只没有尾巴 ");
    QString buffer = text;
    for (int k = 0; k < keys; ++k) {
        buffer += typed.at(k % typed.size());
        atEnd.ms.push_back(bench::timed([&] { whole = velorin::readJianpuText(buffer); }));
    }
    atEnd.print("read per keystroke, typing at the end");

    // Editing in the middle: a note changed back and forth.
    bench::Figures inMiddle;
    buffer = text;
    const qsizetype middle = buffer.indexOf(QLatin1Char('5'), buffer.size() / 2);
    for (int k = 0; k < keys; ++k) {
        buffer[middle] = k % 2 ? QLatin1Char('5') : QLatin1Char('6');
        inMiddle.ms.push_back(bench::timed([&] { whole = velorin::readJianpuText(buffer); }));
    }
    inMiddle.print("read per keystroke, editing the middle");

    bench::Figures writing;
    QString written;
    for (int k = 0; k < std::max(10, keys / 10); ++k)
        writing.ms.push_back(bench::timed([&] { written = velorin::jianpuText(whole.score); }));
    writing.print("write the score back as text");
    return 0;
}
