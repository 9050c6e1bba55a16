#include "minigame/window/GameArt.h"

#include "ui/Art.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace velorin::GameArt {

namespace {

// One hue per scale degree, a rainbow from do to ti, as children's
// instruments colour their bars.
const QColor kDegree[7] = {
    QColor(0xff, 0x5a, 0x5a), QColor(0xff, 0x9a, 0x3c), QColor(0xff, 0xd2, 0x3f), QColor(0x5c, 0xcf, 0x6e),
    QColor(0x3c, 0xc4, 0xd8), QColor(0x5a, 0x74, 0xd8), QColor(0xa8, 0x6b, 0xe0),
};
// Used both for the tiles of set 5 and for the top of the snake's head, so a change here shows in
// both.
const QColor kMint(0x5c, 0xcf, 0x8a);
const QColor kMintDeep(0x2e, 0x9e, 0x62);
const QColor kPink(0xff, 0x8f, 0xb1);

// Decides the corner radius in paintTile(): half the body width for Round, 28 per cent of it for
// Square.
enum class Shape { Square, Round };
// With a rainbow flag set, the matching colour is left as an invalid QColor and the digit's hue is
// used instead. The comparisons with Art::Ink and Art::NightDeep are then simply false.
struct TileStyle {
    bool rainbowFill;
    QColor fill;
    bool rainbowDigit;
    QColor digit;
    Shape shape;
};

// Sets 1..8.
const TileStyle kStyles[8] = {
    {false, Art::Amber, false, Art::Ink, Shape::Square},
    {true, {}, false, Art::Ivory, Shape::Square},
    {false, Art::Periwinkle, false, Art::Ivory, Shape::Square},
    {false, kPink, false, Art::Ivory, Shape::Round},
    {false, kMint, false, Art::Ink, Shape::Square},
    {false, Art::Ivory, true, {}, Shape::Square},
    {false, Art::NightDeep, false, Art::Amber, Shape::Square},
    {true, {}, false, Art::Ink, Shape::Round},
};

// Needs a digit from 1 to 7, which paintTile() has checked before calling. Sets 2 and 8 both take
// the digit's hue, but set 8 has ink digits, so its hue is lightened to keep them readable; set 2
// keeps the full hue under ivory.
QColor fillOf(const TileStyle &s, int digit)
{
    if (!s.rainbowFill)
        return s.fill;
    QColor c = kDegree[digit - 1];
    return s.digit == Art::Ink ? c.lighter(135) : c;  // pastel bubbles under dark digits
}

}  // namespace

void paintTile(QPainter &p, const QRectF &r, int digit, int colourSet)
{
    // Bounds both table lookups, and returns before the painter is touched. The head's tile number
    // 0 therefore draws nothing here.
    if (digit < 1 || digit > 7 || colourSet < 1 || colourSet > 8)
        return;
    const TileStyle &s = kStyles[colourSet - 1];
    const QColor fill = fillOf(s, digit);
    // The deeper inset at the bottom leaves room for the shadow one pixel down. A 16 px square
    // gives a body of 15 by 14.5 px, from 0.5 to 15, and its shadow ends at 16, inside the cell.
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -1.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::Plate plate;
    // For a 15 px body this is 7.5 for Round, close to a circle, and 4.2 for Square.
    plate.radius = s.shape == Shape::Round ? body.width() / 2 : body.width() * 0.28;
    plate.top = fill.lighter(118);
    plate.bottom = fill.darker(118);
    // Set 7 has the same dark colour as the top of the board field, so an amber rim sets it off
    // from the board. The others get a translucent white one.
    plate.rim = s.fill == Art::NightDeep ? Art::withAlpha(Art::Amber, 150) : QColor(255, 255, 255, 90);
    plate.shadowOffset = QPointF(0, 1);
    plate.shadow = QColor(0, 0, 0, 70);
    // The outline is kept as a clip, because the gloss below is a plain rectangle and would spill
    // past the rounded corners.
    const QPainterPath outline = Art::paintPlate(p, body, plate);
    // A gloss on the upper half.
    p.setClipPath(outline);
    QLinearGradient gloss(body.topLeft(), QPointF(body.left(), body.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(body.topLeft(), QSizeF(body.width(), body.height() / 2)), gloss);
    // The digit must not be cut by the tile's outline. This drops the clip altogether; restore()
    // at the end brings back the one the caller had.
    p.setClipping(false);

    QFont f = Art::font(1, QFont::Black);
    // The digit grows with the tile: 16 px high gives 11.52, rounded to 12. This replaces whatever
    // size the font came with.
    f.setPixelSize(qRound(r.height() * 0.72));
    p.setFont(f);
    p.setPen(s.rainbowDigit ? kDegree[digit - 1].darker(115) : s.digit);
    p.drawText(body.translated(0, -0.2), Qt::AlignCenter, QString::number(digit));
    p.restore();
}

// Draws a resting face for Direction::None and a travelling one otherwise. The zero vector in
// `look` is what tells the two apart in the steps below.
void paintHead(QPainter &p, const QRectF &r, Direction direction)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = r.adjusted(0.3, 0.3, -0.3, -0.3);
    Art::Plate plate;
    plate.radius = body.width() * 0.42;
    plate.top = kMint.lighter(115);
    plate.bottom = kMintDeep;
    plate.rim = QColor(255, 255, 255, 120);
    plate.shadowOffset = QPointF(0, 1);
    plate.shadow = QColor(0, 0, 0, 80);
    Art::paintPlate(p, body, plate);

    // Eyes towards the way it goes (straight at the player while still).
    QPointF look(0, 0);
    // A unit vector in screen axes, where y grows downwards, so Up is -1.
    switch (direction) {
    case Direction::Left: look = {-1, 0}; break;
    case Direction::Right: look = {1, 0}; break;
    case Direction::Up: look = {0, -1}; break;
    case Direction::Down: look = {0, 1}; break;
    case Direction::None: break;
    }
    // A sixteenth of the head's width. The facial features are measured in it, so they keep their
    // proportions at any size; a 16 px cell gives a body of 15.4 px and a unit of about 0.96.
    const double u = body.width() / 16.0;
    const QPointF c = body.center();
    // At right angles to the direction, so the eyes sit across it: going right, (1, 0) gives (0,
    // 1), one eye above the other. A resting head has no direction to turn, so its eyes are placed
    // left and right.
    const QPointF side = look.isNull() ? QPointF(1, 0) : QPointF(-look.y(), look.x());
    // Moves the pair 2.2 units forward when travelling, or 1.5 units up when resting to make room
    // for the smile.
    const QPointF eyeBase = c + look * 2.2 * u + QPointF(0, look.isNull() ? -1.5 * u : 0);
    for (int sign : {-1, 1}) {
        const QPointF eye = eyeBase + side * (3.2 * u * sign);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(eye, 2.6 * u, 2.6 * u);
        p.setBrush(Art::Ink);
        // The pupil shifts 0.9 units and has a radius of 1.4, so it reaches 2.3 units and stays
        // inside the white's 2.6.
        p.drawEllipse(eye + look * 0.9 * u, 1.4 * u, 1.4 * u);
        p.setBrush(Qt::white);
        p.drawEllipse(eye + look * 0.9 * u + QPointF(-0.5 * u, -0.6 * u), 0.5 * u, 0.5 * u);
    }
    // Rosy cheeks and a smile while it waits; a tongue once it moves.
    if (look.isNull()) {
        // The cheeks have no outline because the eye loop leaves the pen at Qt::NoPen.
        p.setBrush(Art::withAlpha(kPink, 170));
        p.drawEllipse(c + QPointF(-5.2 * u, 3.0 * u), 1.5 * u, 1.0 * u);
        p.drawEllipse(c + QPointF(5.2 * u, 3.0 * u), 1.5 * u, 1.0 * u);
        p.setPen(QPen(Art::Ink, 1.0 * u, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From
        // 200 through 340 degrees passes the bottom of the ellipse, which gives a smile.
        p.drawArc(QRectF(c.x() - 2.2 * u, c.y() + 0.8 * u, 4.4 * u, 3.2 * u), 200 * 16, 140 * 16);
    } else {
        const QPointF tip = c + look * 7.6 * u;
        p.setPen(QPen(Art::Scarlet, 1.1 * u, Qt::SolidLine, Qt::RoundCap));
        // Starts 5.6 units out, clear of the eyes, which reach 4.8 units forward.
        p.drawLine(c + look * 5.6 * u, tip);
    }
    p.restore();
}

// The spikes reach well outside `r`: for a 16 px cell the tips lie 17.6 px from the centre and the
// notches 8.8, so the burst still shows around a head of the same cell.
void paintCrash(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    const QPointF c = r.center();
    const double outer = r.width() * 1.1;
    const double inner = r.width() * 0.55;
    for (int i = 0; i < 16; ++i) {
        // Steps of 22.5 degrees, with even points on the outer radius and odd ones on the inner,
        // make eight spikes.
        const double angle = M_PI * i / 8.0;
        const double radius = i % 2 ? inner : outer;
        const QPointF point = c + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    QRadialGradient fill(c, outer);
    fill.setColorAt(0, Art::Lemon);
    fill.setColorAt(1, Art::Coral);
    p.setPen(QPen(Art::Ivory, 1));
    p.setBrush(fill);
    p.drawPath(star);
    p.restore();
}

void paintBackground(QPainter &p, const QRectF &window, const QRectF &board, const QRectF &panel)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::paintBackdrop(p, window);
    // The board: a deep field with a faint cell grid and a soft rim.
    Art::Plate field;
    field.radius = 6;
    field.top = Art::NightDeep;
    field.bottom = Art::Night;
    field.rim = Art::withAlpha(Art::Mist, 70);
    field.shadowOffset = QPointF(0, 2);
    const QRectF frame = board.adjusted(-4, -4, 4, 4);
    Art::paintPlate(p, frame, field);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Art::withAlpha(Art::Mist, 16), 0));
    const double cell = board.width() / SnakeGame::Columns;
    for (int c = 1; c < SnakeGame::Columns; ++c)
        p.drawLine(QPointF(board.left() + c * cell, board.top()), QPointF(board.left() + c * cell, board.bottom()));
    for (int r = 1; r < SnakeGame::Rows; ++r)
        p.drawLine(QPointF(board.left(), board.top() + r * cell), QPointF(board.right(), board.top() + r * cell));
    p.setRenderHint(QPainter::Antialiasing);
    // A faint stave across the field, the game's music.
    p.setPen(QPen(Art::withAlpha(Art::Amber, 18), 1.2));
    for (int line = 0; line < 5; ++line) {
        const double y = board.center().y() - 40 + line * 20;
        p.drawLine(QPointF(board.left() + 8, y), QPointF(board.right() - 8, y));
    }
    Art::paintPanel(p, panel);
    // Section titles in the bottom panel.
    p.setFont(Art::font(8, QFont::Bold));
    p.setPen(Art::withAlpha(Art::Mist, 200));
    p.drawText(QRectF(panel.left() + 14, panel.top() + 30, 140, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("GameArt", "选择音区"));
    p.drawText(QRectF(264, panel.top() + 33, 260, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("GameArt", "选择乐器"));
    p.drawText(QRectF(552, panel.top() + 33, 180, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("GameArt", "方块色彩"));
    p.restore();
}

void paintCounterCaption(QPainter &p, const QRectF &r, const QString &caption)
{
    p.save();
    p.setFont(Art::font(8.5));
    p.setPen(Art::Mist);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, caption);
    p.restore();
}

void paintHint(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::Plate plate;
    plate.radius = 18;
    plate.top = Art::withAlpha(Art::NightLight, 235);
    plate.bottom = Art::withAlpha(Art::NightDeep, 235);
    plate.rim = Art::withAlpha(Art::Amber, 150);
    plate.rimWidth = 1.5;
    plate.shadowOffset = QPointF(0, 4);
    plate.shadow = QColor(0, 0, 0, 90);
    Art::paintPlate(p, r.adjusted(2, 2, -2, -6), plate);

    // The four arrow keys.
    const double key = 30;
    const QPointF centre(r.center().x(), r.top() + 70);
    const QRectF up(centre.x() - key / 2, centre.y() - key - 3, key, key);
    const QRectF keys[4] = {up, up.translated(0, key + 5), up.translated(-key - 5, key + 5),
                            up.translated(key + 5, key + 5)};
    const double angles[4] = {-90, 90, 180, 0};
    for (int i = 0; i < 4; ++i) {
        Art::Plate cap;
        cap.radius = 6;
        cap.top = Art::Ivory;
        cap.bottom = Art::Mist;
        cap.rim = QColor(255, 255, 255, 160);
        cap.shadowOffset = QPointF(0, 2);
        Art::paintPlate(p, keys[i], cap);
        p.save();
        p.translate(keys[i].center());
        p.rotate(angles[i]);
        QPainterPath arrow;
        arrow.moveTo(7, 0);
        arrow.lineTo(-3, -6);
        arrow.lineTo(-3, 6);
        arrow.closeSubpath();
        p.fillPath(arrow, kDegree[i * 2]);
        p.restore();
    }
    // Three notes hopping out of the hint.
    p.setFont(Art::font(15, QFont::Bold));
    const QString notes[3] = {QStringLiteral("♪"), QStringLiteral("♫"), QStringLiteral("♪")};
    const QPointF at[3] = {{r.left() + 40, r.top() + 60}, {r.right() - 58, r.top() + 48}, {r.right() - 40, r.top() + 92}};
    for (int i = 0; i < 3; ++i) {
        p.setPen(kDegree[i * 3]);
        p.drawText(at[i], notes[i]);
    }
    p.setFont(Art::font(14, QFont::Bold));
    p.setPen(Art::Ivory);
    p.drawText(QRectF(r.left(), r.top() + 118, r.width(), 30), Qt::AlignCenter,
               QCoreApplication::translate("GameArt", "请按键盘上的方向键开始"));
    p.setFont(Art::font(9));
    p.setPen(Art::Mist);
    p.drawText(QRectF(r.left(), r.top() + 148, r.width(), 22), Qt::AlignCenter,
               QCoreApplication::translate("GameArt", "吃掉音符方块，小蛇就会唱出它的音"));
    p.restore();
}

void paintQuitButton(QPainter &p, const QRectF &r, bool pressed)
{
    Art::paintButton(p, r, QStringLiteral("QUIT"), pressed ? 2 : 0, Art::ButtonStyle::Danger, 9);
}

void paintOctaveCaption(QPainter &p, const QRectF &r, const QString &caption, bool chosen)
{
    p.save();
    p.setFont(Art::font(8.5, chosen ? QFont::Bold : QFont::Normal));
    p.setPen(chosen ? Art::AmberLight : Art::Mist);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.restore();
}

// The glow's radius is the full width of `r`, twice that of the dot, so it spills half a width
// past every side. A 7 px marker needs 3.5 px of free room around it.
void paintMarker(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(r.center(), r.width());
    glow.setColorAt(0, Art::withAlpha(Art::Amber, 140));
    glow.setColorAt(1, Art::withAlpha(Art::Amber, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(r.center(), r.width(), r.width());
    p.setBrush(Art::Lemon);
    p.setPen(QPen(Art::AmberDeep, 0.8));
    p.drawEllipse(r);
    p.restore();
}

void paintColourSetButton(QPainter &p, const QRectF &r, int colourSet, bool chosen, bool pressed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (chosen) {
        p.setPen(QPen(Art::AmberLight, 1.2));
        p.setBrush(Art::withAlpha(Art::Amber, 40));
        p.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), 4, 4);
    }
    const double w = r.width() / 3;
    // A chosen set gets smaller tiles to make room for its frame: in a 48 px button each third is
    // 16 px, and the tile shrinks from 15 to 13 px.
    const double inset = chosen ? 1.5 : 0.5;
    for (int i = 0; i < 3; ++i) {
        // A press moves the tiles one pixel down while the frame stays put.
        const QRectF tile(r.left() + i * w + inset, r.top() + inset + (pressed ? 1 : 0), w - 2 * inset,
                          r.height() - 2 * inset);
        paintTile(p, tile, i + 1, colourSet);
    }
    p.restore();
}

}  // namespace velorin::GameArt
