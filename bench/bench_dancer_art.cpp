// What a key costs the dancer picture: drawing a frame the first time (the
// stage and the posed figure, at pixel ratios 1 and 2), fetching it again from
// the cache, and drawing a character thumbnail. Offscreen; prints
// milliseconds.

#include "BenchSupport.h"

#include "stage/window/DancerArt.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using bench::ms;

void report(const char *what, const std::vector<double> &v)
{
    std::printf("%-36s median %7.3f ms   p95 %7.3f ms   max %7.3f ms   (n=%zu)\n", what, bench::percentile(v, 0.5),
                bench::percentile(v, 0.95), bench::percentile(v, 1.0), v.size());
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    namespace DA = velorin::DancerArt;
    const QSize size(175, 111);

    for (qreal dpr : {1.0, 2.0}) {
        DA::clearCache();
        std::vector<double> first, cached;
        for (int set = 1; set <= DA::SetCount; ++set)
            for (int i = 0; i < DA::FrameCount; ++i) {
                auto t0 = Clock::now();
                QPixmap a = DA::frame(set, i, size, dpr);
                auto t1 = Clock::now();
                QPixmap b = DA::frame(set, i, size, dpr);
                auto t2 = Clock::now();
                first.push_back(ms(t1 - t0));
                cached.push_back(ms(t2 - t1));
            }
        report(dpr == 1.0 ? "frame, first draw (dpr 1)" : "frame, first draw (dpr 2)", first);
        report(dpr == 1.0 ? "frame, from the cache (dpr 1)" : "frame, from the cache (dpr 2)", cached);
    }

    std::vector<double> thumbs;
    QImage img(56, 56, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < 10; ++round)
        for (int set = 1; set <= DA::SetCount; ++set) {
            img.fill(Qt::transparent);
            QPainter p(&img);
            auto t0 = Clock::now();
            DA::paintThumbnail(p, QRectF(0, 0, 56, 56), set, round % 2);
            thumbs.push_back(ms(Clock::now() - t0));
        }
    report("thumbnail 56 x 56", thumbs);
    return 0;
}
