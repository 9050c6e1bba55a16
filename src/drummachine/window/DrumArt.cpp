#include "drummachine/window/DrumArt.h"

#include "ui/Art.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

namespace velorin::DrumArt {

namespace {

// The four beat colours, used by both beatColour() and paintBeatBands(); their limits in x must be
// changed together.
const QColor kRed(255, 0, 0);
const QColor kOrange(255, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

// Edge colours of a three-dimensional cell: light, highlight, shadow, dark.
const QColor kLight(0xe8, 0xe8, 0xe8);
const QColor kHilight(0xff, 0xff, 0xff);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDark(0x20, 0x20, 0x20);
// Over a silent step's beat colour: the colour shows dimmed, the band still
// readable. A hit's mark: dark enough on every beat colour, white included.
const QColor kSilentVeil(14, 18, 40, 175);
const QColor kHitMark(20, 22, 44);

// The colour is taken by value, so the shared constants keep their own alpha.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// Both ends are included, hence the + 1: x1 = 10 and x2 = 25 fill 16 pixels. That fits
// QRect::right() and bottom(), which name the last pixel inside. Filling a rectangle also leaves
// the painter's pen alone.
void hline(QPainter &p, int x1, int x2, int y, const QColor &c)
{
    p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
}
void vline(QPainter &p, int x, int y1, int y2, const QColor &c)
{
    p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
}

// The sunken separator across the top of a window, two pixels high.
void paintTopSeparator(QPainter &p, double width)
{
    p.fillRect(QRectF(0, 0, width, 1), QColor(0x0a, 0x0d, 0x1c));
    p.fillRect(QRectF(0, 1, width, 1), MenuRule);
}

// The picture is loaded again on every call, and one that fails to load simply draws nothing.
void renderSvg(QPainter &p, const QString &name, const QRectF &target)
{
    QSvgRenderer renderer(QStringLiteral(":/assets/") + name);
    if (renderer.isValid())
        renderer.render(&p, target);
}

void paintGlyph(QPainter &p, const QRectF &box, Glyph glyph, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const QPointF o = box.topLeft();
    const double s = box.width();
    // Shapes are given as fractions of the box width, and the height is not consulted, so the box
    // should be square. In a 10 pixel box at (20, 5), at(0.18, 0.08) is (21.8, 5.8).
    auto at = [&](double x, double y) { return QPointF(o.x() + x * s, o.y() + y * s); };
    switch (glyph) {
    case Glyph::Play: {
        const QPointF tri[] = {at(0.18, 0.08), at(0.92, 0.5), at(0.18, 0.92)};
        p.drawPolygon(tri, 3);
        break;
    }
    case Glyph::Stop:
        p.drawRoundedRect(QRectF(at(0.12, 0.12), at(0.88, 0.88)), 1.2, 1.2);
        break;
    case Glyph::Open: {
        QPainterPath folder;
        folder.moveTo(at(0.05, 0.2));
        folder.lineTo(at(0.4, 0.2));
        folder.lineTo(at(0.5, 0.32));
        folder.lineTo(at(0.95, 0.32));
        folder.lineTo(at(0.95, 0.88));
        folder.lineTo(at(0.05, 0.88));
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case Glyph::New: {
        QPainterPath page;
        page.moveTo(at(0.18, 0.05));
        page.lineTo(at(0.62, 0.05));
        page.lineTo(at(0.85, 0.28));
        page.lineTo(at(0.85, 0.95));
        page.lineTo(at(0.18, 0.95));
        page.closeSubpath();
        p.drawPath(page);
        break;
    }
    case Glyph::Save:
    case Glyph::SaveAs: {
        QPainterPath disk;
        disk.addRoundedRect(QRectF(at(0.08, 0.08), at(0.92, 0.92)), 1.5, 1.5);
        QPainterPath slot;
        slot.addRect(QRectF(at(0.28, 0.08), at(0.72, 0.36)));
        // The slot is cut out of the disk instead of painted over it, so the button behind shows
        // through.
        p.drawPath(disk.subtracted(slot));
        if (glyph == Glyph::SaveAs) {
            p.setBrush(Art::Amber);
            // The dot that marks Save As reaches 1.05, half a pixel outside a 10 pixel box.
            p.drawEllipse(QRectF(at(0.52, 0.52), at(1.05, 1.05)));
        }
        break;
    }
    }
    p.restore();
}

}  // namespace

// Swaps the $ names in a style sheet for palette colours, so widgets styled by text match the
// painted parts. Names that are not in the table stay in the text.
QString styleSheet(const QString &text)
{
    // Longer names first, so $amberDeep is not taken for $amber.
    const std::pair<const char *, QColor> colours[] = {
        {"$amberLight", Art::AmberLight},   {"$amberDeep", Art::AmberDeep},     {"$amber", Art::Amber},
        {"$ivory", Art::Ivory},             {"$ink", Art::Ink},                 {"$nightDeep", Art::NightDeep},
        {"$displayRim", DisplayRim},        {"$displayInk", DisplayInk},        {"$menuRule", MenuRule},
        {"$disabledInk", DisabledInk},      {"$controlTop", ControlTop},        {"$controlBottom", ControlBottom},
        {"$umber", Umber},                  {"$black", QColor(Qt::black)},
    };
    QString out = text;
    // name() gives #rrggbb, which drops any alpha. As it holds no $, a colour already put in
    // cannot be matched by a later name.
    for (const auto &[name, colour] : colours)
        out.replace(QLatin1String(name), colour.name());
    return out;
}

Skin::Scheme scheme()
{
    // The values go by position, so their order has to follow what Skin::Scheme expects.
    return {Art::Ivory, Art::NightDeep, MenuRule, Art::Amber, Art::Ink, DisabledInk};
}

// x counts from the left edge of the grid, not of the window. Steps are 17 pixels apart and a beat
// is 68, but each limit lies two pixels further: a cell starting at 68 has its two edge pixels on
// 68 and 69, so its inside begins with the new colour at 70. Values below 0 count as red and those
// above 205 as white.
QColor beatColour(int x)
{
    if (x <= 69)
        return kRed;
    if (x <= 137)
        return kOrange;
    if (x <= 205)
        return kYellow;
    return kWhite;
}

// Works in the coordinates of one grid row: x from 0 to 271, y from 0 to 16. Nothing is painted
// outside that strip, so the painter's origin has to be the row's top left corner.
void paintBeatBands(QPainter &p, const QRect &clip)
{
    const struct {
        int from, to;
        QColor colour;
    } bands[] = {{0, 69, kRed}, {70, 137, kOrange}, {138, 205, kYellow}, {206, 271, kWhite}};
    for (const auto &band : bands) {
        // A clip from x 68 to 84 gets two red columns and fifteen orange ones.
        const QRect r = QRect(band.from, 0, band.to - band.from + 1, 17).intersected(clip);
        if (!r.isEmpty())
            p.fillRect(r, band.colour);
    }
}

// Draws one step, sunken for a hit and raised for silence. The cell must be given in row
// coordinates, since its colour comes from where it lies across the bands.
void paintCell(QPainter &p, const QRect &cell, bool sunken)
{
    p.save();
    // Edges are one pixel wide and would blur with antialiasing; only the round mark of a hit
    // turns it on again.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(cell);
    paintBeatBands(p, cell);
    const int l = cell.left(), t = cell.top(), r = cell.right(), b = cell.bottom();
    if (sunken) {
        // A hit: the beat colour at full strength, pressed in, with a dark
        // mark in the middle so it reads at a glance even on white.
        hline(p, l, r, t, kShadow);
        vline(p, l, t, b, kShadow);
        // Drawn after the shadow, so the highlight takes the two corners they share. Dark above
        // and left with light below and right makes the cell look pressed in.
        hline(p, l, r, b, kHilight);
        vline(p, r, t, b, kHilight);
        hline(p, l + 1, r - 1, t + 1, kDark);
        vline(p, l + 1, t + 1, b - 1, kDark);
        hline(p, l + 1, r - 1, b - 1, kLight);
        vline(p, r - 1, t + 1, b - 1, kLight);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kHitMark);
        p.drawEllipse(QRectF(cell).center() + QPointF(0.5, 0.5), 3.6, 3.6);
    } else {
        // A silent step: the beat colour dimmed, standing up.
        p.fillRect(cell.adjusted(2, 2, -2, -2), kSilentVeil);
        // A faint sheen on the upper half of the inside; in a 17 by 17 cell it is 13 wide and 6
        // high.
        p.fillRect(QRect(l + 2, t + 2, cell.width() - 4, cell.height() / 2 - 2), QColor(255, 255, 255, 28));
        // The edge colours are the reverse of a hit's, which makes the cell stand up. The veil was
        // inset by two pixels, so these lines keep their full strength.
        hline(p, l, r, t, kLight);
        vline(p, l, t, b, kLight);
        hline(p, l, r, b, kDark);
        vline(p, r, t, b, kDark);
        hline(p, l + 1, r - 1, t + 1, kHilight);
        vline(p, l + 1, t + 1, b - 1, kHilight);
        hline(p, l + 1, r - 1, b - 1, kShadow);
        vline(p, r - 1, t + 1, b - 1, kShadow);
    }
    p.restore();
}

// Draws a toolbar button with a glyph to the left of its caption. The glyph also picks the style:
// warm for Play, danger for Stop, quiet for the others.
void paintPictureButton(QPainter &p, const QRectF &r, const QString &caption, Glyph glyph, int state, bool lit)
{
    Art::ButtonStyle style = Art::ButtonStyle::Quiet;
    if (glyph == Glyph::Play)
        style = Art::ButtonStyle::Warm;
    else if (glyph == Glyph::Stop)
        style = Art::ButtonStyle::Danger;
    // The caption is left empty here because it is drawn below, beside the glyph. A lit button is
    // shown as state 2, pressed, whatever its real state.
    Art::paintButton(p, r, QString(), lit ? 2 : state, style);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = state == 2 || lit;
    QRectF body = r.adjusted(1.5, 1.0, -1.5, -3.0);
    // Glyph and caption sink with the pressed face.
    if (down)
        body.translate(0, 1.5);
    const QColor ink = style == Art::ButtonStyle::Warm ? Art::Ink
                       : style == Art::ButtonStyle::Danger ? QColor(Qt::white)
                                                           : Art::Mist;
    const double g = 10;
    const QRectF glyphBox(body.left() + 7, body.center().y() - g / 2, g, g);
    paintGlyph(p, glyphBox, glyph, ink);
    p.setFont(Art::font(8.5, QFont::Bold));
    p.setPen(ink);
    // The glyph ends 17 pixels into the body and the caption area starts at 19, so a centred
    // caption cannot run under it.
    p.drawText(body.adjusted(g + 9, 0, -3, 0), Qt::AlignVCenter | Qt::AlignHCenter, caption);
    if (lit) {  // a running Play button glows
        // Painted last, so it brightens glyph and caption too. The radius is 0.6 of the width, so
        // a little light still reaches the ends of the button.
        QRadialGradient glow(body.center(), body.width() * 0.6);
        glow.setColorAt(0, QColor(255, 240, 200, 70));
        glow.setColorAt(1, QColor(255, 240, 200, 0));
        p.fillRect(body, glow);
    }
    p.restore();
}

// Draws a small title bar button. A caption takes precedence over the glyph, and a glyph other
// than 'x' or '-' leaves the face empty.
void paintTitleButton(QPainter &p, const QRectF &r, const QString &caption, char glyph, int state)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The white film grows stronger with the state: alpha 16, 38 and 60 for 0, 1 and 2.
    const QColor fill = state == 2 ? QColor(255, 255, 255, 60) : state == 1 ? QColor(255, 255, 255, 38)
                                                                            : QColor(255, 255, 255, 16);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // An 'x' button turns coral as soon as its state is above 0; at rest it looks like the others.
    p.fillPath(path, glyph == 'x' && state > 0 ? withAlpha(Art::Coral, state == 2 ? 230 : 190) : fill);
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.drawPath(path);
    p.setPen(QPen(Art::Ivory, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    if (!caption.isEmpty()) {
        p.setFont(Art::font(8.5, QFont::Bold));
        p.setPen(state > 0 ? Art::Amber : Art::Ivory);
        p.drawText(r, Qt::AlignCenter, caption);
    } else if (glyph == 'x') {
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    } else if (glyph == '-') {
        p.drawLine(c + QPointF(-5, 2), c + QPointF(5, 2));
    }
    p.restore();
}

// Draws the row of sixteen lamps above or below the grid columns, with the one for the current
// step lit. A current value outside 0 to 15, such as -1, leaves them all dark.
void paintStepLamps(QPainter &p, int gridX, int y, int current)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int s = 0; s < 16; ++s) {
        // Ten pixels wide and 3.5 into a 17 pixel column, so it is centred: step 2 runs from gridX
        // + 37.5 to gridX + 47.5.
        const QRectF lamp(gridX + 17 * s + 3.5, y + 0.5, 10, 6);
        // The middle of the column, measured without gridX as beatColour() expects. Step 3 gives
        // 59, red, and step 4 gives 76, orange.
        QColor c = beatColour(17 * s + 8);
        if (s == current) {
            QRadialGradient glow(lamp.center(), 12);
            glow.setColorAt(0, withAlpha(c, 170));
            glow.setColorAt(1, withAlpha(c, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            // Twelve pixels to each side is exactly where the neighbouring lamps begin, so the
            // glow does not tint them.
            p.drawEllipse(lamp.center(), 12, 8);
            p.setBrush(c.lighter(120));
            p.setPen(QPen(QColor(255, 255, 255, 200), 0.8));
        } else {
            // A factor of 260 divides the brightness by 2.6: red drops from 255 to about 98 and
            // can still be told from the other beats.
            p.setBrush(withAlpha(c.darker(260), 255));
            p.setPen(QPen(QColor(0, 0, 0, 140), 0.8));
        }
        p.drawRoundedRect(lamp, 2.5, 2.5);
    }
    p.restore();
}

// Changes the painter's pen and brush without restoring them, and uses whatever antialiasing the
// caller has set.
void paintHitLamp(QPainter &p, const QPointF &centre, bool lit)
{
    if (lit) {
        // The glow goes under the lamp and fades out at 10 pixels, a little over twice the lamp's
        // radius.
        QRadialGradient glow(centre, 10);
        glow.setColorAt(0, withAlpha(Art::Amber, 200));
        glow.setColorAt(1, withAlpha(Art::Amber, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, 10, 10);
    }
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.setBrush(lit ? QColor(0xff, 0xe0, 0xa0) : Umber);
    p.drawEllipse(centre, 4.5, 4.5);
}

void paintWindow(QPainter &p, const QRectF &r, const WindowLayout &L)
{
    p.save();
    Art::paintBackdrop(p, r);
    p.setRenderHint(QPainter::Antialiasing);

    // Faint stage lights in the title band.
    QRadialGradient spot(QPointF(r.width() * 0.78, -30), r.width() * 0.45);
    spot.setColorAt(0, withAlpha(Art::Periwinkle, 70));
    spot.setColorAt(1, withAlpha(Art::Periwinkle, 0));
    p.fillRect(QRectF(L.header), spot);

    // Emblem and title.
    renderSvg(p, QStringLiteral("title-drum.svg"), QRectF(16, 6, 56, 53));
    p.setFont(Art::font(19, QFont::Bold));
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QPointF(83, 38), QCoreApplication::translate("DrumArt", "专用鼓点编辑器"));
    QLinearGradient titleInk(0, 12, 0, 40);
    titleInk.setColorAt(0, Art::Ivory);
    titleInk.setColorAt(1, Art::Amber);
    p.setPen(QPen(QBrush(titleInk), 1));
    p.drawText(QPointF(82, 36), QCoreApplication::translate("DrumArt", "专用鼓点编辑器"));
    p.setFont(Art::font(8.5));
    p.setPen(Art::Mist);
    p.drawText(QPointF(84, 55), QCoreApplication::translate("DrumArt", "十六声道 · 十六步 · 一百个图案"));

    // Toolbar plate under the picture buttons and the two choosers.
    {
        Art::Plate plate;
        plate.radius = 10;
        plate.top = withAlpha(Art::NightLight, 235);
        plate.bottom = QColor(0x1b, 0x22, 0x49, 235);
        plate.rim = QColor(255, 255, 255, 36);
        plate.shadowOffset = QPointF(0, 2);
        plate.shadow = QColor(0, 0, 0, 60);
        Art::paintPlate(p, QRectF(L.toolbar).adjusted(0.5, 0.5, -0.5, -0.5), plate);
    }

    // Track panel with the column headings.
    Art::paintPanel(p, QRectF(L.tracksPanel));
    p.setFont(Art::font(9, QFont::Bold));
    p.setPen(Art::Amber);
    const int hy = L.headingY;
    p.drawText(QRect(L.trackLabelX, hy, 64, 16), Qt::AlignLeft | Qt::AlignVCenter, QCoreApplication::translate("DrumArt", "声道"));
    p.drawText(QRect(L.instX, hy, 140, 16), Qt::AlignLeft | Qt::AlignVCenter, QCoreApplication::translate("DrumArt", "乐器"));
    p.drawText(QRect(L.volX, hy, 90, 16), Qt::AlignLeft | Qt::AlignVCenter, QCoreApplication::translate("DrumArt", "音量"));
    p.drawText(QRect(L.lampX - 14, hy, 40, 16), Qt::AlignHCenter | Qt::AlignVCenter, QCoreApplication::translate("DrumArt", "击"));
    p.setFont(Art::font(8, QFont::Bold));
    // The beat colours, softened enough to read on the night blue.
    const QColor headingInk[4] = {QColor(0xff, 0x7a, 0x6e), Art::Amber, QColor(0xff, 0xe6, 0x6d),
                                  Art::Ivory};
    for (int beat = 0; beat < 4; ++beat) {
        const QRect cell(L.gridX + 68 * beat, hy, 68, 16);
        p.setPen(headingInk[beat]);
        p.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("DrumArt", "第%1拍").arg(beat + 1));
    }
    // Thin rule under the headings.
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawLine(QPointF(L.tracksPanel.left() + 10, hy + 31.5), QPointF(L.tracksPanel.right() - 10, hy + 31.5));
    // Beat guides behind the grid rows.
    p.setPen(QPen(QColor(255, 255, 255, 22), 1, Qt::DotLine));
    for (int beat = 1; beat < 4; ++beat) {
        const double x = L.gridX + 68 * beat - 0.5;
        p.drawLine(QPointF(x, hy + 34), QPointF(x, L.tracksPanel.bottom() - 6));
    }

    // Hint line.
    p.setFont(Art::font(8));
    p.setPen(withAlpha(Art::Mist, 190));
    p.drawText(L.status, Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("DrumArt", "单击格子加入或去掉鼓点 · 右键单击窗口打开菜单 · 把 .bcf 文件拖到窗口上即可打开"));

    p.setRenderHint(QPainter::Antialiasing, false);
    paintTopSeparator(p, r.width());
    p.restore();
}

void paintSongWindow(QPainter &p, const QRectF &r, const QRect &listFrame)
{
    p.save();
    Art::paintBackdrop(p, r);
    p.setRenderHint(QPainter::Antialiasing);
    renderSvg(p, QStringLiteral("icon-drum.svg"), QRectF(14, 10, 26, 26));
    p.setFont(Art::font(12, QFont::Bold));
    p.setPen(Art::Ivory);
    p.drawText(QPointF(48, 30), QCoreApplication::translate("DrumArt", "乐曲模式"));
    p.setFont(Art::font(8.5));
    p.setPen(Art::Mist);
    p.drawText(QPointF(120, 30), QCoreApplication::translate("DrumArt", "把图案依次排成一首乐曲"));
    Art::paintPanel(p, QRectF(listFrame).adjusted(-8, -8, 8, 8));
    p.setRenderHint(QPainter::Antialiasing, false);
    paintTopSeparator(p, r.width());
    p.restore();
}

}  // namespace velorin::DrumArt
