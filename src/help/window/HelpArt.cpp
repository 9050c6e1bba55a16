#include "help/window/HelpArt.h"

#include "ui/Art.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velorin::HelpArt {

namespace {

// Keeps fractions, whereas HELP::twips() divides whole numbers. The two agree because the table's
// values are multiples of 15; another value could set the drawing off from its hot area by part of
// a pixel.
QRectF pixels(const QRect &twips)
{
    return QRectF(twips.x() / 15.0, twips.y() / 15.0, twips.width() / 15.0, twips.height() / 15.0);
}

const HotArea &area(const char *control)
{
    for (const HotArea &a : HelpLinks::hotAreas())
        if (qstrcmp(a.control, control) == 0)
            return a;
    // An unknown name gets the first area, so a misspelt control would show up as a card drawn
    // over Label16.
    return HelpLinks::hotAreas().front();
}

// A card of the studio page: a plate, a badge and its caption.
void paintCard(QPainter &p, const QRectF &r, const QString &badge, const QString &caption, const QColor &tone,
               double dpr)
{
    Art::Plate plate;
    plate.radius = 10;
    plate.top = tone.lighter(115);
    plate.bottom = tone.darker(125);
    plate.rim = QColor(255, 255, 255, 70);
    plate.shadowOffset = QPointF(0, 3);
    plate.shadow = QColor(0, 0, 0, 80);
    // The inset leaves a gap between neighbouring cards, with 5 pixels at the bottom to hold the
    // shadow that falls 3 pixels down.
    const QRectF body = r.adjusted(3, 3, -3, -5);
    Art::paintPlate(p, body, plate);
    // The height limit keeps the badge clear of the caption. Label16 is 113 x 57 pixels, its body
    // 107 x 49, so the choice is min(25, 48.15, 56) = 25: the badge ends 30 below the top and the
    // caption starts at 32. The larger Label6 reaches the cap of 56.
    const double icon = std::min({body.height() - 24, body.width() * 0.45, 56.0});
    const QPixmap pix = Art::svg(badge, QSize(int(icon), int(icon)), dpr);
    p.drawPixmap(QPointF(body.center().x() - icon / 2, body.top() + 5), pix);
    p.setFont(Art::font(8, QFont::Bold));
    p.setPen(Art::Ivory);
    p.drawText(QRectF(body.left(), body.bottom() - 17, body.width(), 14), Qt::AlignCenter, caption);
}

}  // namespace

void paintBackground(QPainter &p, const QRectF &window, const QRectF &buttonPanel, const QRectF &pagePanel)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Art::paintBackdrop(p, window);
    p.setPen(QPen(Art::withAlpha(Art::Amber, 120), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(window.adjusted(3, 3, -3, -3), 10, 10);

    // Title line.
    p.drawPixmap(QPointF(18, 9), Art::svg(QStringLiteral("velorin.svg"), QSize(26, 26), p.device()->devicePixelRatioF()));
    p.setFont(Art::font(13, QFont::Bold));
    p.setPen(Art::Amber);
    p.drawText(QRectF(52, 6, 300, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("HelpArt", "Velorin 使用帮助"));

    Art::paintPanel(p, buttonPanel);
    // Above the buttons: a little stage of notes.
    const QRectF art(buttonPanel.left() + 12, buttonPanel.top() + 14, buttonPanel.width() - 24, 120);
    p.setFont(Art::font(30, QFont::Bold));
    const QColor tones[3] = {Art::Amber, Art::Coral, Art::Periwinkle};
    const QString notes[3] = {QStringLiteral("♪"), QStringLiteral("♫"), QStringLiteral("♩")};
    for (int i = 0; i < 3; ++i) {
        p.setPen(tones[i]);
        p.drawText(QRectF(art.left() + i * art.width() / 3, art.top() + (i % 2) * 18, art.width() / 3, 60),
                   Qt::AlignCenter, notes[i]);
    }
    p.setFont(Art::font(10, QFont::Bold));
    p.setPen(Art::Ivory);
    p.drawText(QRectF(art.left(), art.top() + 78, art.width(), 20), Qt::AlignCenter,
               QCoreApplication::translate("HelpArt", "随心弹奏的音乐工坊"));
    p.setFont(Art::font(8.5));
    p.setPen(Art::Mist);
    p.drawText(QRectF(art.left(), art.top() + 98, art.width(), 18), Qt::AlignCenter,
               QCoreApplication::translate("HelpArt", "请选择下面的帮助内容"));

    // The page: warm paper with a soft rim.
    Art::Plate paper;
    paper.radius = 12;
    paper.top = Art::Paper;
    paper.bottom = Art::Ivory.darker(104);
    paper.rim = Art::withAlpha(Art::Amber, 140);
    paper.shadowOffset = QPointF(0, 4);
    paper.shadow = QColor(0, 0, 0, 90);
    Art::paintPlate(p, pagePanel, paper);
    p.restore();
}

void paintPageButton(QPainter &p, const QRectF &r, const QString &caption, bool pressed, bool current)
{
    // The style tells which page is current and the state tells whether the button is held down,
    // so a current button still shows a press. Hover has no look here, as the window turns it off.
    Art::paintButton(p, r, caption, pressed ? 2 : 0, current ? Art::ButtonStyle::Warm : Art::ButtonStyle::Cool, 11);
}

void paintCloseButton(QPainter &p, const QRectF &r, bool pressed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Circle and cross are both measured from this rectangle, so the pressed shift of one pixel
    // moves them together. A 30 pixel button gives a 24 pixel circle and cross arms reaching 4.8
    // from the centre.
    const QRectF c = r.adjusted(3, 3, -3, -3).translated(0, pressed ? 1 : 0);
    QPainterPath path;
    path.addEllipse(c);
    p.fillPath(path, pressed ? Art::Coral.darker(120) : Art::withAlpha(Art::Coral, 220));
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    const QPointF m = c.center();
    const double d = c.width() * 0.2;
    p.drawLine(m + QPointF(-d, -d), m + QPointF(d, d));
    p.drawLine(m + QPointF(-d, d), m + QPointF(d, -d));
    p.restore();
}

void paintStudio(QPainter &p, const QRectF &r, double dpr)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(r.topLeft());
    const QRectF whole(0, 0, r.width(), r.height());
    Art::Plate ground;
    ground.radius = 12;
    ground.top = Art::NightLight;
    ground.bottom = Art::Night;
    ground.rim = Art::withAlpha(Art::Amber, 120);
    ground.shadowOffset = QPointF();
    Art::paintPlate(p, whole, ground);

    p.setFont(Art::font(14, QFont::Bold));
    p.setPen(Art::Amber);
    p.drawText(QRectF(20, 12, whole.width() - 40, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("HelpArt", "Velorin 音乐工作室"));
    p.setFont(Art::font(8.5));
    p.setPen(Art::Mist);
    p.drawText(QRectF(20, 42, whole.width() - 40, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("HelpArt", "点击作品图片，在浏览器中了解更多"));

    struct Card {
        const char *control;
        const char *badge;
        QColor tone;
    };
    const Card cards[] = {
        {"Label16", "icon-stage.svg", Art::Coral},       {"Label17", "velorin.svg", Art::Periwinkle},
        {"Label18", "icon-editor.svg", Art::AmberDeep},  {"Label2", "icon-drum.svg", Art::Scarlet},
        {"Label4", "icon-piano.svg", Art::NightLight.lighter(130)}, {"Label5", "velorin.svg", Art::Periwinkle},
        {"Label6", "icon-game.svg", QColor(0x2e, 0x9e, 0x62)},
    };
    for (const Card &c : cards) {
        const HotArea &a = area(c.control);
        const QString caption = qstrcmp(c.control, "Label5") == 0 ? QCoreApplication::translate("HelpArt", "工作室主页")
                                                                  : HelpLinks::title(a.link);
        paintCard(p, pixels(a.twips), QString::fromLatin1(c.badge), caption, c.tone, dpr);
    }

    // The banner of the newest work, with a tab at its right edge.
    const QRectF banner = pixels(area("Label7").twips).adjusted(3, 3, -3, -5);
    const QRectF strip = pixels(area("Label1").twips);
    QRectF tab(banner.right() - 10, strip.top() + 6, strip.right() - banner.right() + 8, strip.height() - 14);
    Art::Plate tabPlate;
    tabPlate.radius = 6;
    tabPlate.top = Art::Amber;
    tabPlate.bottom = Art::AmberDeep;
    tabPlate.rim = QColor(255, 255, 255, 80);
    Art::paintPlate(p, tab, tabPlate);
    p.setPen(QPen(Art::Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF arrow(tab.right() - 6, tab.center().y());
    p.drawLine(arrow + QPointF(-4, -4), arrow);
    p.drawLine(arrow + QPointF(-4, 4), arrow);

    Art::Plate plate;
    plate.radius = 12;
    plate.top = Art::AmberLight;
    plate.bottom = Art::AmberDeep;
    plate.rim = QColor(255, 255, 255, 110);
    plate.shadowOffset = QPointF(0, 3);
    plate.shadow = QColor(0, 0, 0, 90);
    Art::paintPlate(p, banner, plate);
    p.drawPixmap(QPointF(banner.left() + 14, banner.top() + 18),
                 Art::svg(QStringLiteral("icon-editor.svg"), QSize(56, 56), dpr));
    p.setFont(Art::font(8, QFont::Bold));
    p.setPen(Art::withAlpha(Art::Ink, 190));
    p.drawText(QRectF(banner.left() + 84, banner.top() + 12, banner.width() - 90, 16), Qt::AlignLeft,
               QCoreApplication::translate("HelpArt", "新作推荐"));
    p.setFont(Art::font(13, QFont::Black));
    p.setPen(Art::Ink);
    p.drawText(QRectF(banner.left() + 84, banner.top() + 30, banner.width() - 90, 24), Qt::AlignLeft,
               HelpLinks::title(HelpLink::Product2));
    p.setFont(Art::font(8.5));
    p.drawText(QRectF(banner.left() + 84, banner.top() + 58, banner.width() - 92, 36),
               Qt::AlignLeft | Qt::TextWordWrap,
               QCoreApplication::translate("HelpArt", "八条音轨同时发声，不懂乐理也能编出自己的乐曲"));
    p.restore();
}

}  // namespace velorin::HelpArt
