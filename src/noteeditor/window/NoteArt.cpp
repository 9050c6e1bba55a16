#include "noteeditor/window/NoteArt.h"

#include "noteeditor/NoteSong.h"
#include "ui/Art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace velorin::NoteArt {

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;

const QColor kTrackColours[NoteTrackCount] = {
    {255, 0, 0}, {255, 128, 0}, {192, 192, 0}, {0, 255, 0}, {0, 255, 255}, {128, 128, 255}, {255, 0, 255}, {153, 102, 68},
};
const QColor kTrackTints[NoteTrackCount] = {
    {255, 192, 192}, {255, 224, 192}, {255, 255, 192}, {192, 255, 192},
    {192, 255, 255}, {192, 192, 255}, {255, 192, 255}, {238, 204, 170},
};
const QColor kBlackKeyBand{224, 224, 224};
const QColor kBeatLine{68, 204, 255};
const QColor kSelection{0, 0, 255};
const QColor kStartColumn{255, 0, 0};
const QColor kCursor{0, 255, 0};

// A column-wide mark over the full height: outline and a diagonal cross-hatch
// with the grid showing through.
void hatchedColumns(QPainter &p, int x1, int x2, const QColor &colour)
{
    const QRect r(x1, 0, std::max(x2 - x1, 1), GridHeight);
    p.fillRect(r, QBrush(colour, Qt::DiagCrossPattern));
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void paintTrack(QPainter &p, const GridView &v, int track, const QColor &colour)
{
    for (int vc = 0; vc < kColumns; ++vc) {
        const int value = v.song->note(v.firstColumn + vc, track);
        if (value < 0)
            continue;
        const int row = NoteSong::rowOf(value) - v.topRow;
        if (row < 0 || row >= kRows)
            continue;
        const int x = vc * Cell;
        const int y = row * Cell;
        // A held column reaches 4 pixels back so a note draws as one bar.
        if (NoteSong::isHeld(value))
            p.fillRect(QRect(x - 2, y + 2, 17, 13), colour);
        else
            p.fillRect(QRect(x + 2, y + 2, 13, 13), colour);
    }
}

}  // namespace

QColor trackColour(int track)
{
    return kTrackColours[std::clamp(track, 0, NoteTrackCount - 1)];
}

QColor trackTint(int track)
{
    return kTrackTints[std::clamp(track, 0, NoteTrackCount - 1)];
}

void paintGrid(QPainter &p, const GridView &v)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, GridWidth, GridHeight), Qt::white);
    for (int r = 0; r < kRows; ++r)
        if (NoteSong::isBlackRow(v.topRow + r))
            p.fillRect(QRect(0, r * Cell, GridWidth, Cell), kBlackKeyBand);
    p.setPen(kBeatLine);
    for (int x = 0; x <= GridWidth - 1; x += Cell)
        if ((v.firstColumn + x / Cell) % 4 == 0)
            p.drawLine(x, 0, x, GridHeight - 1);

    const int lastVisible = v.firstColumn + kColumns - 1;
    if (v.selStart >= 0 && v.selEnd >= v.selStart && v.selStart <= lastVisible && v.selEnd >= v.firstColumn) {
        const int x1 = v.selStart < v.firstColumn ? 0 : (v.selStart - v.firstColumn) * Cell;
        const int x2 = v.selEnd > lastVisible ? GridWidth - 1 : (v.selEnd - v.firstColumn) * Cell + Cell;
        hatchedColumns(p, x1, x2 + 1, kSelection);
    }
    if (v.curColumn >= v.firstColumn && v.curColumn <= lastVisible) {
        const int x = (v.curColumn - v.firstColumn) * Cell;
        hatchedColumns(p, x, x + Cell + 1, kStartColumn);
    }

    if (v.song) {
        for (int t = 0; t < NoteTrackCount; ++t)
            if (t != v.curTrack)
                paintTrack(p, v, t, kTrackTints[t]);
        paintTrack(p, v, v.curTrack, kTrackColours[std::clamp(v.curTrack, 0, NoteTrackCount - 1)]);
    }

    if (v.cursorColumn >= 0 && v.cursorColumn < kColumns) {
        const int x = v.cursorColumn * Cell;
        hatchedColumns(p, x, x + Cell + 1, kCursor);
    }
    if (v.bandRow >= 0 && v.bandStart >= 0) {
        // The note being drawn stretches along its row.
        const int y = v.bandRow * Cell;
        const int end = std::max(v.bandEnd, v.bandStart);
        p.fillRect(QRect(v.bandStart * Cell + 1, y + 1, (end - v.bandStart) * Cell + 14, 14), Qt::white);
        p.setPen(kTrackColours[std::clamp(v.curTrack, 0, NoteTrackCount - 1)]);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(v.bandStart * Cell + 2, y + 2, (end - v.bandStart) * Cell + 12, 12));
    }
    if (v.selectStart >= 0) {
        const int end = std::max(v.selectEnd, v.selectStart);
        p.setPen(kSelection);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(v.selectStart * Cell, 0, (end - v.selectStart) * Cell + Cell, GridHeight - 1));
    }
    p.restore();
}

void paintSideBar(QPainter &p, const QRectF &r, int topRow)
{
    p.save();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0, 0, 0));
    g.setColorAt(1, Art::Night);
    p.fillRect(r, g);
    QFont f = Art::font(7, QFont::DemiBold);
    f.setPixelSize(10);
    p.setFont(f);
    for (int i = 0; i < kRows; ++i) {
        const int row = topRow + i;
        const QRectF line(r.left(), r.top() + i * Cell, r.width() - 4, Cell);
        const QString name = NoteSong::rowName(row);
        const bool black = name.endsWith(u'#');
        p.setPen(black ? Art::Mist : Qt::white);
        if (!black && name.endsWith(u'C')) {
            p.setPen(Art::AmberLight);
        }
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, name);
    }
    p.restore();
}

void paintRuler(QPainter &p, const QRectF &r, int firstColumn)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Art::NightDeep);
    g.setColorAt(1, Art::Night);
    p.fillRect(r, g);
    QFont f = Art::font(7);
    f.setPixelSize(10);
    p.setFont(f);
    for (int vc = 0; vc < kColumns; ++vc) {
        const int column = firstColumn + vc;
        if (column % 4 != 0)
            continue;
        const double x = r.left() + vc * Cell;
        p.setPen(QPen(Art::withAlpha(Art::Mist, 160), 1));
        p.drawLine(QPointF(x + 0.5, r.bottom() - 5), QPointF(x + 0.5, r.bottom()));
        p.setPen(column % 16 == 0 ? Art::Amber : Art::Ivory);
        p.drawText(QRectF(x + 3, r.top(), 4 * Cell - 4, r.height() - 2), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(column / 4));
    }
    p.restore();
}

void paintWindow(QPainter &p, const QRectF &r, const WindowLayout &layout, const QString &caption)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::paintBackdrop(p, r);
    // Title band.
    QLinearGradient band(layout.header.topLeft(), layout.header.bottomLeft());
    band.setColorAt(0, Art::NightLight);
    band.setColorAt(1, Art::Night);
    p.fillRect(layout.header, band);
    p.setPen(QPen(Art::withAlpha(Art::Amber, 120), 1));
    p.drawLine(layout.header.bottomLeft() + QPointF(0, -0.5), layout.header.bottomRight() + QPointF(0, -0.5));
    // A small emblem: three coloured bars, the tracks.
    for (int i = 0; i < 3; ++i) {
        const QRectF bar(layout.header.left() + 12 + i * 4, layout.header.top() + 8 + (2 - i) * 3, 3, 14 - (2 - i) * 3);
        p.fillRect(bar, kTrackColours[i * 3]);
    }
    p.setPen(Art::Ivory);
    p.setFont(Art::font(10, QFont::Bold));
    p.drawText(layout.header.adjusted(32, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);

    Art::Plate plate;
    plate.radius = 8;
    plate.top = Art::withAlpha(Art::NightLight, 230);
    plate.bottom = Art::withAlpha(Art::NightDeep, 240);
    Art::paintPlate(p, layout.tools, plate);
    Art::paintPlate(p, layout.tracks, plate);
    plate.top = Art::withAlpha(Art::Night, 250);
    plate.bottom = Art::withAlpha(Art::Night, 250);
    plate.radius = 6;
    Art::paintPlate(p, layout.gridFrame, plate);
    p.restore();
}

namespace {

void drawGlyph(QPainter &p, Glyph glyph, const QColor &ink)
{
    // Drawn on a 16 x 16 square.
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Pencil: {
        QPainterPath body;
        body.moveTo(3, 13);
        body.lineTo(4, 10);
        body.lineTo(11, 3);
        body.lineTo(13, 5);
        body.lineTo(6, 12);
        body.closeSubpath();
        p.drawPath(body);
        p.drawLine(QPointF(9.5, 4.5), QPointF(11.5, 6.5));
        break;
    }
    case Glyph::StartPoint:
        p.drawLine(QPointF(5, 2), QPointF(5, 14));
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(5, 2.5), QPointF(12.5, 5), QPointF(5, 7.5)}));
        break;
    case Glyph::Select:
        p.drawLine(QPointF(3, 2), QPointF(3, 14));
        p.drawLine(QPointF(13, 2), QPointF(13, 14));
        p.setPen(QPen(ink, 1.2, Qt::DashLine));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Glyph::Copy:
        p.drawRoundedRect(QRectF(2.5, 2.5, 8, 9), 1.5, 1.5);
        p.drawRoundedRect(QRectF(5.5, 5.5, 8, 9), 1.5, 1.5);
        break;
    case Glyph::Cut:
        p.drawEllipse(QPointF(4.5, 12), 2.2, 2.2);
        p.drawEllipse(QPointF(11.5, 12), 2.2, 2.2);
        p.drawLine(QPointF(6, 10.5), QPointF(12, 2));
        p.drawLine(QPointF(10, 10.5), QPointF(4, 2));
        break;
    case Glyph::Paste:
        p.drawRoundedRect(QRectF(2.5, 3.5, 11, 11), 1.5, 1.5);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(5.5, 1.5, 5, 3), 1, 1);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(5, 8.5), QPointF(11, 8.5));
        p.drawLine(QPointF(5, 11.5), QPointF(11, 11.5));
        break;
    case Glyph::PasteInsert:
        p.drawRoundedRect(QRectF(6.5, 3.5, 8, 11), 1.5, 1.5);
        p.drawLine(QPointF(1.5, 9), QPointF(5, 9));
        p.drawLine(QPointF(3.5, 7), QPointF(5, 9));
        p.drawLine(QPointF(3.5, 11), QPointF(5, 9));
        break;
    case Glyph::InsertColumn:
        p.drawLine(QPointF(2.5, 2), QPointF(2.5, 14));
        p.drawLine(QPointF(13.5, 2), QPointF(13.5, 14));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        break;
    case Glyph::Up:
        p.drawLine(QPointF(8, 14), QPointF(8, 3));
        p.drawLine(QPointF(3.5, 7.5), QPointF(8, 3));
        p.drawLine(QPointF(12.5, 7.5), QPointF(8, 3));
        break;
    case Glyph::Down:
        p.drawLine(QPointF(8, 2), QPointF(8, 13));
        p.drawLine(QPointF(3.5, 8.5), QPointF(8, 13));
        p.drawLine(QPointF(12.5, 8.5), QPointF(8, 13));
        break;
    case Glyph::Play:
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(4.5, 2.5), QPointF(13, 8), QPointF(4.5, 13.5)}));
        break;
    case Glyph::Stop:
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.2, 1.2);
        break;
    case Glyph::Rewind:
        p.setBrush(ink);
        p.drawLine(QPointF(3, 3), QPointF(3, 13));
        p.drawPolygon(QPolygonF({QPointF(13, 3), QPointF(5, 8), QPointF(13, 13)}));
        break;
    case Glyph::Close:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
}

}  // namespace

QIcon icon(Glyph glyph, const QColor &ink)
{
    QIcon result;
    for (int scale : {1, 2}) {
        for (auto mode : {QIcon::Normal, QIcon::Disabled}) {
            QPixmap pixmap(16 * scale, 16 * scale);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.scale(scale, scale);
            drawGlyph(p, glyph, mode == QIcon::Disabled ? Art::withAlpha(ink, 90) : ink);
            p.end();
            pixmap.setDevicePixelRatio(scale);
            result.addPixmap(pixmap, mode);
        }
    }
    return result;
}

QString styleSheet(const QString &window)
{
    // Child selectors ('>'): the window's own controls only. A dialog over
    // the window is its child too, and its labels and buttons sit deeper.
    return QStringLiteral(
               "#%9 > QPushButton { color: %1; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3);"
               " border: 1px solid %4; border-radius: 5px; padding: 2px; }"
               "#%9 > QPushButton:hover { border-color: %5; }"
               "#%9 > QPushButton:checked, #%9 > QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0,"
               " y2:1, stop:0 %6, stop:1 %5); color: %3; border-color: %7; }"
               "#%9 > QPushButton:disabled { color: %8; background: %3; border-color: %2; }"
               "#%9 > QComboBox { color: %1; background: %3; border: 1px solid %4; border-radius: 4px; padding: 1px 6px; }"
               "#%9 > QComboBox:disabled { color: %8; }"
               "#%9 > QLabel { color: %1; background: transparent; }"
               "#%9 > QMenuBar { background: transparent; color: %1; }"
               "#%9 > QMenuBar::item { background: transparent; padding: 3px 10px; border-radius: 4px; }"
               "#%9 > QMenuBar::item:selected { background: %2; }")
        .arg(Art::Ivory.name(), Art::NightLight.name(), Art::Night.name(), Art::Periwinkle.name(), Art::Amber.name(),
             Art::AmberLight.name(), Art::AmberDeep.name(), Art::withAlpha(Art::Mist, 110).name(QColor::HexArgb), window);
}

QString trackButtonStyle(int track, bool mute)
{
    const QColor c = trackColour(track);
    // The numbers in the track's hue, made light or dark enough to read on
    // the button's face.
    // Chosen: the track's full colour, lit; a pressed mute box goes dark with
    // a struck-through look.
    if (mute)
        return QStringLiteral("QPushButton { color: %1; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2,"
                              " stop:1 %3); border: 1px solid %5; border-radius: 4px; font-weight: bold; }"
                              "QPushButton:checked { color: #ffffff; background: #30343f; border: 2px solid %4; }"
                              "QPushButton:disabled { color: %3; }")
            .arg(Art::legible(c, Art::NightLight).name(), Art::NightLight.name(),
                 Art::Night.name(), Art::Scarlet.name(), c.name());
    // Flat faces: on a gradient a colour made to read on one end can fail on the other.
    const QColor face = c.darker(200);
    const QColor lit = c.lighter(130);
    return QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 4px;"
                          " font-weight: bold; }"
                          "QPushButton:checked { color: %4; background: %5; border: 2px solid %6; }"
                          "QPushButton:disabled { color: %3; }")
        .arg(Art::legible(c.lighter(140), face).name(), face.name(), c.name(), Art::legible(Art::Ink, lit).name(),
             lit.name(), Art::Ivory.name());
}

}  // namespace velorin::NoteArt
