#include "noteeditor/window/JianpuArt.h"

#include "ui/Art.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace velorin::JianpuArt {

namespace {

constexpr double kDigitSize = 15;  // pixel size of a degree, in page units
constexpr double kLyricSize = 13;
constexpr double kMarginX = 50;
constexpr double kMarginTop = 46;
constexpr double kMarginBottom = 58;

QFont sized(double size, int weight = QFont::Normal, const QString &family = {})
{
    QFont f = Art::font(10, weight);
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPixelSize(int(std::lround(size)));
    // Outlines, not the screen's hinted bitmaps: crisp when scaled and
    // identical in every export.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont accidentalFont(const QString &family = {})
{
    return sized(kDigitSize * 0.72, QFont::Normal, family);
}

QFont labelFont(const QString &family = {})
{
    return sized(10, QFont::Normal, family);
}

struct Fonts {
    QFont title, info, label, digit, accidental, lyric;
};

Fonts fonts(const QString &family)
{
    return {sized(22, QFont::Bold, family), sized(12, QFont::Normal, family), labelFont(family),
            sized(kDigitSize, QFont::Normal, family), accidentalFont(family), sized(kLyricSize, QFont::Normal, family)};
}

// Where one written note of a part stands, for the ties between notes.
struct Spot {
    int line = -1;
    double x = 0;   // the digit's left edge on the page
    double top = 0; // the digit's top on the page
};

struct Geometry {
    QPointF origin;  // the content area's top-left on the page
    double digitWidth = 0;
    double capHeight = 0;
    double digitTop = 0;  // from the part's top
    double dotRadius = 1.5;
    double toneHeight = 0;  // from one digit of a chord to the next
    Fonts fonts;
};

Geometry geometry(const QSizeF &page, const QString &family)
{
    Geometry g;
    g.fonts = fonts(family);
    g.origin = contentRect(page).topLeft();
    const QFontMetricsF fm(digitFont());
    g.digitWidth = fm.horizontalAdvance(QLatin1Char('0'));
    g.capHeight = fm.capHeight();
    g.digitTop = 12;
    g.toneHeight = metrics().toneHeight;
    return g;
}

void dot(QPainter &p, const QPointF &centre, double r)
{
    QPainterPath path;
    path.addEllipse(centre, r, r);
    p.fillPath(path, p.pen().color());
}

void tie(QPainter &p, const QPointF &from, const QPointF &to)
{
    const double rise = std::min(7.0, 2.5 + std::abs(to.x() - from.x()) * 0.08);
    QPainterPath path(from);
    const QPointF mid((from.x() + to.x()) / 2, from.y() - rise);
    path.quadTo(mid, to);
    path.quadTo(QPointF(mid.x(), mid.y() - 1.3), from);
    p.fillPath(path, p.pen().color());
}

void paintHeader(QPainter &p, const QSizeF &page, const JianpuSheet &sheet, const Colours &c, const Fonts &f)
{
    const QRectF content = contentRect(page);
    p.setPen(c.ink);
    p.setFont(f.title);
    p.drawText(QRectF(content.left(), kMarginTop - 8, content.width(), 34), Qt::AlignHCenter | Qt::AlignVCenter,
               sheet.title);
    p.setFont(f.info);
    const QRectF info(content.left(), kMarginTop + 34, content.width(), 20);
    // Each piece on its own: beside a Latin letter the shaper swaps the
    // font's digits for alternates a PDF cannot map back to text, and the
    // "1" of "1=C" would not be found or copied.
    const QFontMetricsF fm(p.font());
    const QString key = sheet.keyText();
    double x = 0;
    for (const QString &piece : {key.left(2), key.mid(2), QStringLiteral("  "), sheet.meterText()}) {
        if (!piece.trimmed().isEmpty())
            p.drawText(info.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, piece);
        x += fm.horizontalAdvance(piece);
    }
    p.drawText(info, Qt::AlignRight | Qt::AlignVCenter, sheet.tempoText());
    if (sheet.parts.empty()) {
        p.setPen(c.faint);
        p.drawText(QRectF(content.left(), kMarginTop + 80, content.width(), 30), Qt::AlignCenter,
                   QCoreApplication::translate("JianpuArt", "这首乐曲还没有音符"));
    }
}

// The bracket of a first or second ending over a bar, between the lines:
// its number where it begins, a hook down where it closes.
void paintEnding(QPainter &p, const Geometry &g, const JianpuBar &bar, double from, double to, double barTop)
{
    if (bar.ending <= 0)
        return;
    const double y = barTop - 14;
    const double hook = barTop - 5;
    const double x0 = from + (bar.endingBegins ? 2 : 0);
    const double x1 = to - (bar.endingCloses ? 3 : 0);
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    if (bar.endingCloses)
        p.drawLine(QPointF(x1, y), QPointF(x1, hook));
    if (!bar.endingBegins)
        return;
    p.drawLine(QPointF(x0, y), QPointF(x0, hook));
    p.setFont(g.fonts.label);
    double x = x0 + 3;
    if (!bar.meterChange.isEmpty())  // the meter's mark stands at the bar's start
        x += QFontMetricsF(g.fonts.label).horizontalAdvance(bar.meterChange) + 4;
    p.drawText(QPointF(x, y + 9), QStringLiteral("%1.").arg(bar.ending));
}

void paintFooter(QPainter &p, const QSizeF &page, int number, int count, const Colours &c, const Fonts &f)
{
    p.setPen(c.faint);
    p.setFont(f.label);
    p.drawText(QRectF(0, page.height() - kMarginBottom + 18, page.width(), 20), Qt::AlignCenter,
               QCoreApplication::translate("JianpuArt", "第 %1 页 / 共 %2 页").arg(number).arg(count));
}

// One degree with its sign, and its dots above; those below only when
// `dotsBelow` (the lowest digit of a stack puts them under the underlines).
void paintDegree(QPainter &p, const Geometry &g, int degree, int accidental, int octave, double x, double top,
                 bool dotsBelow)
{
    if (accidental != 0) {
        // Small, at the digit's upper left, as a reader expects.
        const QString sign(QChar(accidental > 0 ? 0x266F : 0x266D));
        p.setFont(g.fonts.accidental);
        const double signWidth = QFontMetricsF(p.font()).horizontalAdvance(sign);
        p.drawText(QPointF(x - signWidth - 0.5, top + g.capHeight * 0.5), sign);
    }
    p.setFont(g.fonts.digit);
    p.drawText(QPointF(x, top + g.capHeight), QString(QChar(u'0' + degree)));
    const double cx = x + g.digitWidth / 2;
    for (int i = 0; i < octave; ++i)
        dot(p, QPointF(cx, top - 4 - i * 4.2), g.dotRadius);
    if (dotsBelow)
        for (int i = 0; i < -octave; ++i)
            dot(p, QPointF(cx, top + g.capHeight + 4 + i * 4.2), g.dotRadius);
}

void paintNote(QPainter &p, const Geometry &g, const JianpuNote &n, const JianpuNote *next, double x, double nextX,
               double partTop)
{
    const double top = partTop + g.digitTop;
    const double w = g.digitWidth;
    // A chord stacks its notes from the top down; the underlines go under all.
    const bool stacked = !n.lower.empty();
    paintDegree(p, g, n.degree, n.accidental, n.octave, x, top, stacked);
    for (std::size_t k = 0; k < n.lower.size(); ++k) {
        const JianpuTone &t = n.lower[k];
        paintDegree(p, g, t.degree, t.accidental, t.octave, x, top + double(k + 1) * g.toneHeight,
                    k + 1 < n.lower.size());
    }
    const double bottom = top + double(n.lower.size()) * g.toneHeight + g.capHeight;
    const int lowestOctave = stacked ? n.lower.back().octave : n.octave;
    const double cx = x + w / 2;
    const double right = x + w + (n.dotted && n.underlines > 0 ? 6 : 0);
    for (int level = 0; level < n.underlines; ++level) {
        const double y = bottom + 3 + level * 3;
        const bool joined = n.beamWithNext && next && next->underlines > level;
        QPainterPath line;
        line.addRect(QRectF(x - 1, y - 0.45, (joined ? nextX : right) - x + 2, 0.9));
        p.fillPath(line, p.pen().color());
    }
    const double below = bottom + 3 + n.underlines * 3 + 2.5;
    for (int i = 0; i < -lowestOctave; ++i)
        dot(p, QPointF(cx, below + i * 4.2), g.dotRadius);
    if (n.dotted)
        dot(p, QPointF(x + w + 3, top + g.capHeight / 2), g.dotRadius * 0.95);
}

}  // namespace

Colours printColours()
{
    return {Qt::white, QColor(0x10, 0x12, 0x1c), QColor(0x4a, 0x4f, 0x62), Art::withAlpha(Art::Amber, 90)};
}

Colours screenColours()
{
    return {Art::Paper, Art::Ink, Art::legible(Art::NightLight, Art::Paper), Art::withAlpha(Art::Amber, 110)};
}

QFont digitFont()
{
    return sized(kDigitSize);
}

JianpuMetrics metrics()
{
    const QFontMetricsF fm(digitFont());
    JianpuMetrics m;
    const double digit = fm.horizontalAdvance(QLatin1Char('0'));
    m.slotWidth = digit * 2.2;
    m.accidentalWidth = QFontMetricsF(accidentalFont()).horizontalAdvance(QChar(0x266F)) + 1;
    m.barPadding = digit * 0.9;
    m.partHeight = 40;
    m.lineGap = 20;
    m.labelWidth = 36;
    m.firstPageTop = 78;
    m.toneHeight = std::ceil(fm.capHeight()) + 8;
    m.lyricHeight = 17;
    m.lyricCharWidth = QFontMetricsF(sized(kLyricSize)).horizontalAdvance(QLatin1Char('n'));
    return m;
}

QRectF contentRect(const QSizeF &page)
{
    return QRectF(kMarginX, kMarginTop, page.width() - 2 * kMarginX, page.height() - kMarginTop - kMarginBottom);
}

JianpuLayout layoutPages(const JianpuSheet &sheet, const QSizeF &page)
{
    const QRectF content = contentRect(page);
    return layoutJianpu(sheet, metrics(), content.width(), content.height());
}

void paintPage(QPainter &p, const QSizeF &pageSize, const PageView &view)
{
    const JianpuSheet &sheet = *view.sheet;
    const JianpuLayout &layout = *view.layout;
    const Colours &c = view.colours;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(QPointF(0, 0), pageSize), c.paper);
    const Geometry g = geometry(pageSize, view.fontFamily);
    if (view.page == 0)
        paintHeader(p, pageSize, sheet, c, g.fonts);
    paintFooter(p, pageSize, view.page + 1, layout.pageCount, c, g.fonts);

    const double left = g.origin.x() + layout.labelWidth;
    QPen hair(c.ink, 0.8);
    hair.setCapStyle(Qt::FlatCap);

    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const JianpuLine &line = layout.lines[li];
        if (line.page != view.page)
            continue;
        const double top = g.origin.y() + line.y;
        const double barTop = top + g.digitTop - 6;
        const double lastHeight = layout.partHeights.empty() ? layout.partHeight : layout.partHeights.back();
        const double lastRows = sheet.parts.empty() ? 0 : sheet.parts.back().chordRows;
        const double barBottom = top + line.height - lastHeight + g.digitTop + g.capHeight + lastRows * g.toneHeight + 6;
        for (const JianpuPlacedBar &bar : line.bars) {
            if (bar.bar == view.cursorBar)
                p.fillRect(QRectF(left + bar.x, barTop - 8, bar.width, barBottom - barTop + 16), c.cursor);
        }
        // Every line opens with a bar line that holds its parts together.
        p.setPen(hair);
        p.drawLine(QPointF(left, barTop), QPointF(left, barBottom));
        for (const JianpuPlacedBar &bar : line.bars) {
            const double x = left + bar.x + bar.width;
            if (!sheet.parts.empty() && !sheet.parts.front().bars[std::size_t(bar.bar)].meterChange.isEmpty()) {
                p.setFont(g.fonts.label);
                p.drawText(QPointF(left + bar.x + 2, barTop - 3), sheet.parts.front().bars[std::size_t(bar.bar)].meterChange);
            }
            if (!sheet.parts.empty())
                paintEnding(p, g, sheet.parts.front().bars[std::size_t(bar.bar)], left + bar.x, x, barTop);
            if (bar.bar == sheet.barCount - 1) {
                p.drawLine(QPointF(x - 4.5, barTop), QPointF(x - 4.5, barBottom));
                p.fillRect(QRectF(x - 2.2, barTop, 2.2, barBottom - barTop), c.ink);
            } else {
                p.drawLine(QPointF(x, barTop), QPointF(x, barBottom));
            }
        }
    }

    // Line by line, part by part, in reading order: the part's name, its
    // notes, and the ties, which may run on to the next line.
    std::vector<Spot> tieFrom(sheet.parts.size());
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const JianpuLine &line = layout.lines[li];
        const bool onPage = line.page == view.page;
        for (std::size_t pi = 0; pi < sheet.parts.size(); ++pi) {
            const JianpuPart &part = sheet.parts[pi];
            Spot &from = tieFrom[pi];
            const double partTop = g.origin.y() + line.y + layout.partTops[pi];
            if (onPage && layout.labelWidth > 0) {
                p.setPen(c.faint);
                p.setFont(g.fonts.label);
                const QString label = part.name.isEmpty() ? QCoreApplication::translate("JianpuArt", "音轨%1").arg(part.track + 1) : part.name;
                p.drawText(QRectF(g.origin.x(), partTop + g.digitTop - 4, layout.labelWidth - 6, g.capHeight + 8),
                           Qt::AlignRight | Qt::AlignVCenter,
                           QFontMetricsF(p.font()).elidedText(label, Qt::ElideRight, layout.labelWidth - 6));
            }
            p.setPen(c.ink);
            if (from.line >= 0 && onPage && from.line != int(li)) {
                // The tie coming from the line before starts at this line's edge.
                const double x = left + line.bars.front().x + line.bars.front().places.front().x;
                tie(p, QPointF(left - 2, partTop + g.digitTop - 3), QPointF(x + g.digitWidth / 2, partTop + g.digitTop - 3));
            }
            double tupletFrom = 0;
            for (const JianpuPlacedBar &placed : line.bars) {
                const JianpuBar &bar = part.bars[std::size_t(placed.bar)];
                for (std::size_t ni = 0; ni < bar.notes.size(); ++ni) {
                    const JianpuNote &n = bar.notes[ni];
                    const JianpuNote *next = ni + 1 < bar.notes.size() ? &bar.notes[ni + 1] : nullptr;
                    const double x = left + placed.x + placed.xOf(n.column);
                    const double top = partTop + g.digitTop;
                    if (from.line == int(li) && onPage)
                        tie(p, QPointF(from.x + g.digitWidth / 2, from.top - 3), QPointF(x + g.digitWidth / 2, top - 3));
                    from = {};
                    if (!onPage)
                        continue;
                    paintNote(p, g, n, next, x, next ? left + placed.x + placed.xOf(next->column) + g.digitWidth : 0, partTop);
                    if (n.tupletStart)
                        tupletFrom = x;
                    if (n.tupletEnd) {
                        p.setFont(g.fonts.label);
                        const double high = top - 7 - std::max(0, n.octave) * 4.2;
                        p.drawText(QRectF(tupletFrom - 4, high - 10, x - tupletFrom + g.digitWidth + 8, 10),
                                   Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("3"));
                    }
                    for (int d = 1; d <= n.dashes; ++d) {
                        const double dx = left + placed.x + placed.xOf(n.column + sheet.beatColumns * d);
                        p.fillRect(QRectF(dx - g.digitWidth * 0.1, top + g.capHeight / 2 - 0.6, g.digitWidth * 1.2, 1.2), c.ink);
                    }
                    if (n.tieToNext) {
                        from = {int(li), x, top};
                        if (!next && &placed == &line.bars.back())  // runs off to the line's end
                            tie(p, QPointF(x + g.digitWidth / 2, top - 3), QPointF(left + placed.x + placed.width + 3, top - 3));
                    }
                }
            }
            // The lyrics under the notes, a verse a line, each read left to right.
            if (!onPage || sheet.verses == 0)
                continue;
            p.setFont(g.fonts.lyric);
            const double lyricTop = partTop + layout.partHeights[pi] - sheet.verses * metrics().lyricHeight - 4;
            for (int verse = 0; verse < sheet.verses; ++verse) {
                const double rowTop = lyricTop + verse * metrics().lyricHeight;
                // Where the last syllable (or its line) on this line ended; a held
                // syllable's line runs on from there.
                double reached = left;
                for (const JianpuPlacedBar &placed : line.bars)
                    for (const JianpuNote &n : part.bars[std::size_t(placed.bar)].notes) {
                        const double x = left + placed.x + placed.xOf(n.column) + g.digitWidth / 2;
                        if (std::size_t(verse) < n.holdsLyric.size() && n.holdsLyric[std::size_t(verse)]) {
                            const double y = rowTop + metrics().lyricHeight - 3;
                            p.fillRect(QRectF(reached + 1, y, std::max(x + g.digitWidth / 2 - reached - 1, 2.0), 0.9), c.ink);
                            reached = x + g.digitWidth / 2;
                            continue;
                        }
                        if (verse >= n.lyrics.size() || n.lyrics[verse].isEmpty())
                            continue;
                        p.drawText(QRectF(x - 30, rowTop, 60, metrics().lyricHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                                   n.lyrics[verse]);
                        reached = x + QFontMetricsF(g.fonts.lyric).horizontalAdvance(n.lyrics[verse]) / 2;
                    }
            }
        }
    }
    p.restore();
}

}  // namespace velorin::JianpuArt
