// The dancer sets: every frame renders, empty frames stay empty, poses change
// from key to key, and the ten characters look different from each other.
// tools/shots/dancer_shots writes contact sheets of every frame for a look.

#include "stage/window/DancerArt.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <climits>

namespace DA = velorin::DancerArt;

namespace {

const QSize PicSize(175, 111);

class DancerArtTest : public ::testing::Test {
protected:
    static QImage frameImage(int set, int index)
    {
        QImage img(PicSize, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        DA::paintFrame(p, QRectF(QPointF(0, 0), QSizeF(PicSize)), set, index);
        return img;
    }

    static int opaquePixels(const QImage &img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                n += qAlpha(line[x]) > 200;
        }
        return n;
    }

    static int differingPixels(const QImage &a, const QImage &b)
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                n += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) + std::abs(qBlue(pa) - qBlue(pb)) +
                         std::abs(qAlpha(pa) - qAlpha(pb)) >
                     60;
            }
        return n;
    }
};

TEST_F(DancerArtTest, EveryFrameOfEverySetRendersItsDancerOrStaysEmpty)
{
    QImage clear(PicSize, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    for (int set = 1; set <= DA::SetCount; ++set) {
        int empty = 0;
        for (int index = 0; index < DA::FrameCount; ++index) {
            const QImage img = frameImage(set, index);
            if (DA::isEmptyFrame(set, index)) {
                ++empty;
                EXPECT_EQ(img, clear) << "an empty frame draws nothing at all: set " << set << " frame " << index;
            } else {
                // A whole figure, not a stray stroke: a few hundred solid pixels.
                EXPECT_GT(opaquePixels(img), 250) << "set " << set << " frame " << index;
            }
        }
        // Blanks are a rare effect, never the look of a set; frame 0 is what a
        // set choice shows, so it always has its dancer.
        EXPECT_LE(empty, 3) << "set " << set;
        EXPECT_FALSE(DA::isEmptyFrame(set, 0)) << "set " << set;
    }
}

TEST_F(DancerArtTest, NeighbouringKeysStrikeDifferentPoses)
{
    for (int set = 1; set <= DA::SetCount; ++set) {
        QImage prev = frameImage(set, 0);
        for (int index = 1; index < DA::FrameCount; ++index) {
            QImage cur = frameImage(set, index);
            if (!DA::isEmptyFrame(set, index) || !DA::isEmptyFrame(set, index - 1)) {
                EXPECT_GT(differingPixels(prev, cur), 120) << "set " << set << " frames " << index - 1 << "/" << index;
            }
            prev = cur;
        }
    }
}

TEST_F(DancerArtTest, TheTenCharactersLookDifferent)
{
    // Same key, different set: costume, hair and props must tell them apart.
    std::vector<QImage> frames, thumbs;
    for (int set = 1; set <= DA::SetCount; ++set) {
        frames.push_back(frameImage(set, 28));
        QImage t(48, 48, QImage::Format_ARGB32_Premultiplied);
        t.fill(Qt::transparent);
        QPainter p(&t);
        DA::paintThumbnail(p, QRectF(0, 0, 48, 48), set, false);
        p.end();
        thumbs.push_back(t);
    }
    for (int a = 0; a < DA::SetCount; ++a)
        for (int b = a + 1; b < DA::SetCount; ++b) {
            EXPECT_GT(differingPixels(frames[a], frames[b]), 300) << "sets " << a + 1 << " and " << b + 1;
            EXPECT_GT(differingPixels(thumbs[a], thumbs[b]), 150) << "thumbnails " << a + 1 << " and " << b + 1;
        }
}

TEST_F(DancerArtTest, PressedThumbnailDiffersFromReleased)
{
    for (int set = 1; set <= DA::SetCount; ++set) {
        QImage up(48, 48, QImage::Format_ARGB32_Premultiplied), down(48, 48, QImage::Format_ARGB32_Premultiplied);
        up.fill(Qt::transparent);
        down.fill(Qt::transparent);
        {
            QPainter p(&up);
            DA::paintThumbnail(p, QRectF(0, 0, 48, 48), set, false);
            QPainter q(&down);
            DA::paintThumbnail(q, QRectF(0, 0, 48, 48), set, true);
        }
        EXPECT_GT(opaquePixels(up), 48 * 48 / 2) << "set " << set;
        EXPECT_GT(differingPixels(up, down), 100) << "set " << set;
    }
}

TEST_F(DancerArtTest, InvalidSetsAndIndicesAreEmptyAndSafe)
{
    const std::pair<int, int> bad[] = {{0, 0}, {11, 0}, {-1, 5}, {1, -1}, {1, 65}, {7, 1000}, {INT_MIN, INT_MAX}};
    const QPixmap bare = DA::frame(1, -1, PicSize, 1.0);
    ASSERT_FALSE(bare.isNull());
    for (auto [set, index] : bad) {
        EXPECT_FALSE(DA::isValidFrame(set, index));
        EXPECT_TRUE(DA::isEmptyFrame(set, index));
        EXPECT_EQ(opaquePixels(frameImage(set, index)), 0);
        // The whole picture of an invalid frame is the bare stage.
        EXPECT_EQ(DA::frame(set, index, PicSize, 1.0).toImage(), bare.toImage());
        if (set >= 1 && set <= DA::SetCount)
            continue;  // a bad index with a good set still has its thumbnail
        QImage t(40, 40, QImage::Format_ARGB32_Premultiplied);
        t.fill(Qt::transparent);
        QPainter p(&t);
        DA::paintThumbnail(p, QRectF(0, 0, 40, 40), set, true);
        p.end();
        EXPECT_EQ(opaquePixels(t), 0);
    }
    EXPECT_TRUE(DA::frame(7, 3, QSize(0, 0), 1.0).isNull());
    EXPECT_TRUE(DA::frame(7, 3, PicSize, 0.0).isNull());
}

TEST_F(DancerArtTest, WholePictureIsStageWithDancerAtAnyPixelRatio)
{
    DA::clearCache();
    for (qreal dpr : {1.0, 2.0}) {
        const QPixmap shown = DA::frame(7, 30, PicSize, dpr);
        ASSERT_EQ(shown.size(), (QSizeF(PicSize) * dpr).toSize());
        EXPECT_EQ(shown.devicePixelRatio(), dpr);
        // Opaque all over (the stage), and the dancer makes it differ from the bare stage.
        const QImage img = shown.toImage();
        EXPECT_EQ(opaquePixels(img), img.width() * img.height());
        EXPECT_GT(differingPixels(img, DA::frame(7, -1, PicSize, dpr).toImage()), 300 * dpr * dpr);
        // Cached: asking again gives the same picture.
        EXPECT_EQ(DA::frame(7, 30, PicSize, dpr).cacheKey(), shown.cacheKey());
    }
    // An empty frame shows the bare stage.
    EXPECT_EQ(DA::frame(8, 64, PicSize, 1.0).toImage(), DA::frame(8, -1, PicSize, 1.0).toImage());
}

}  // namespace
