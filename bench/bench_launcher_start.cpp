// How long the launcher takes to appear: constructing the window (controls,
// first-start check) and its first full paint, where the title picture is
// drawn by code. Also the cost of a repaint once the picture is cached, and
// of opening the menu. Offscreen; prints milliseconds.

#include "BenchSupport.h"

#include "launcher/window/Start.h"
#include "core/AppPaths.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using bench::ms;

void report(const char *what, const std::vector<double> &v)
{
    std::printf("%-34s median %7.2f ms   min %7.2f ms   max %7.2f ms   (n=%zu)\n", what, bench::percentile(v, 0.5),
                *std::min_element(v.begin(), v.end()), bench::percentile(v, 1.0), v.size());
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The launcher writes a menu entry on a first start: not into this user's.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("VELORIN_HOME", (home.path() + QStringLiteral("/home")).toUtf8());
    QApplication app(argc, argv);
    velorin::setUpApplication();

    const int runs = 30;
    std::vector<double> construct, firstPaint, repaint, expand;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        velorin::Start launcher;
        auto t1 = Clock::now();
        QPixmap first = launcher.grab();
        auto t2 = Clock::now();
        QPixmap again = launcher.grab();
        auto t3 = Clock::now();
        launcher.expandMenu();
        QPixmap open = launcher.grab();
        auto t4 = Clock::now();
        construct.push_back(ms(t1 - t0));
        firstPaint.push_back(ms(t2 - t1));
        repaint.push_back(ms(t3 - t2));
        expand.push_back(ms(t4 - t3));
    }
    std::printf("Launcher, %d runs, offscreen, device pixel ratio %.1f\n", runs, app.devicePixelRatio());
    report("construct (incl. first-start check)", construct);
    report("first paint (title drawn)", firstPaint);
    report("repaint (title cached)", repaint);
    report("open menu and paint", expand);
    return 0;
}
