#include "stage/window/StageArt.h"

#include "practice/window/PracticeArt.h"

#include "stage/window/InstrumentArt.h"
#include "stage/window/StageLayout.h"
#include "ui/Skin.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace velorin::StageArt {

namespace {

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

const QColor Caption = withAlpha(Art::Mist, 210);

const char *const RowNames[] = {QT_TRANSLATE_NOOP("StageArt", "低音"), QT_TRANSLATE_NOOP("StageArt", "中低"),
                                QT_TRANSLATE_NOOP("StageArt", "中音"), QT_TRANSLATE_NOOP("StageArt", "中高"),
                                QT_TRANSLATE_NOOP("StageArt", "高音"), QT_TRANSLATE_NOOP("StageArt", "超高")};

// A rectangle with only its lower corners rounded, as a key hangs from its rail.
QPainterPath keyPath(const QRectF &r, double radius)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    return path;
}

void paintSymbol(QPainter &p, const QPointF &c, RecorderSymbol symbol)
{
    p.save();
    p.setPen(Qt::NoPen);
    switch (symbol) {
    case RecorderSymbol::Record:
        p.setBrush(Art::Coral);
        p.drawEllipse(c, 4, 4);
        break;
    case RecorderSymbol::Play: {
        QPainterPath tri;
        tri.moveTo(c + QPointF(-3.5, -4.5));
        tri.lineTo(c + QPointF(4.5, 0));
        tri.lineTo(c + QPointF(-3.5, 4.5));
        tri.closeSubpath();
        p.fillPath(tri, QColor(0x7a, 0xe0, 0x7a));
        break;
    }
    case RecorderSymbol::Pause:
        p.setBrush(Art::Amber);
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 4.5, 3, 9), 1, 1);
        p.drawRoundedRect(QRectF(c.x() + 1, c.y() - 4.5, 3, 9), 1, 1);
        break;
    case RecorderSymbol::Stop:
        p.setBrush(QColor(0x7a, 0xa8, 0xff));
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 4, 8, 8), 1.5, 1.5);
        break;
    case RecorderSymbol::Save: {
        p.setBrush(QColor(0xe0, 0x7a, 0xe0));
        p.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9), 1.5, 1.5);
        p.setBrush(Art::Ivory);
        p.drawRect(QRectF(c.x() - 2.5, c.y() - 4.5, 5, 3));
        p.drawRect(QRectF(c.x() - 3, c.y() + 1, 6, 3.5));
        break;
    }
    }
    p.restore();
}

}  // namespace

void paintStage(QPainter &p, const QRectF &r)
{
    using namespace StageLayout;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Art::paintBackdrop(p, r);

    // Title strip.
    QLinearGradient bar(QPointF(0, 0), QPointF(0, TitleHeight));
    bar.setColorAt(0, withAlpha(Art::NightLight, 200));
    bar.setColorAt(1, withAlpha(Art::Night, 120));
    p.fillRect(QRectF(0, 0, r.width(), TitleHeight), bar);
    p.setPen(QPen(withAlpha(Art::Amber, 90), 1));
    p.drawLine(QPointF(0, TitleHeight - 0.5), QPointF(r.width(), TitleHeight - 0.5));
    p.setFont(Art::font(13, QFont::Bold));
    p.setPen(Art::Amber);
    p.drawText(QRectF(14, 0, 200, TitleHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Velorin"));
    p.setFont(Art::font(9.5));
    p.setPen(Art::Mist);
    p.drawText(QRectF(98, 1, 300, TitleHeight), Qt::AlignVCenter | Qt::AlignLeft, QCoreApplication::translate("StageArt", "演奏舞台"));

    // Panels.
    auto panel = [&p](const QRect &area, const QString &title) {
        Art::paintPanel(p, QRectF(area).adjusted(0, 0, 0, -3), title);
    };
    panel(LogPanel, QCoreApplication::translate("StageArt", "音符"));
    panel(GridPanel, QCoreApplication::translate("StageArt", "简谱"));
    panel(StatusPanel, QCoreApplication::translate("StageArt", "状态"));
    panel(ChoicePanel, QCoreApplication::translate("StageArt", "音调"));
    panel(AccompanimentPanel, QCoreApplication::translate("StageArt", "和弦伴奏"));
    panel(RecorderPanel, QCoreApplication::translate("StageArt", "录音"));
    panel(LibraryPanel, QCoreApplication::translate("StageArt", "曲库"));
    panel(KeyboardPanel, QString());
    panel(DancersPanel, QCoreApplication::translate("StageArt", "舞者"));

    // Row names of the jianpu grid.
    p.setFont(Art::font(8, QFont::Bold));
    p.setPen(Art::Mist);
    for (int row = 0; row < int(std::size(RowNames)); ++row) {
        const QRectF rowName(GridPanel.left() + 4, GridTop + row * CellHeight, GridLeft - GridPanel.left() - 8, CellHeight - 1);
        p.drawText(rowName, Qt::AlignVCenter | Qt::AlignRight, QCoreApplication::translate("StageArt", RowNames[row]));
    }

    auto caption = [&p](const QRectF &at, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        p.drawText(at, align, text);
    };
    p.setFont(Art::font(8));
    p.setPen(Caption);

    // Status panel captions.
    {
        const double x = StatusPanel.left() + 12;
        const double top = StatusPanel.top() + 26;
        caption(QRectF(LastKeyLabel.x() - 40, StatusPanel.top() + 5, 38, 18), QCoreApplication::translate("StageArt", "键号"),
                Qt::AlignRight | Qt::AlignVCenter);
        caption(QRectF(x, top + 22, 86, 20), QCoreApplication::translate("StageArt", "所选音色编号:"));
        caption(QRectF(x, top + 44, 36, 20), QCoreApplication::translate("StageArt", "音调："));
        caption(QRectF(x + 92, top + 44, 36, 20), QCoreApplication::translate("StageArt", "音量："));
        caption(QRectF(x, top + 66, 36, 20), QCoreApplication::translate("StageArt", "设备："));
        p.setPen(QPen(QColor(255, 255, 255, 26), 1));
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(x, top + i * 22 - 1.5), QPointF(StatusPanel.right() - 12, top + i * 22 - 1.5));
        p.setPen(Caption);
    }

    // The key selector's tray, then the volume and device captions.
    {
        const QRectF tray(ChoicePanel.left() + 10, ChoicePanel.top() + 21, 186, 48);
        QPainterPath path;
        path.addRoundedRect(tray, 7, 7);
        p.fillPath(path, QColor(10, 14, 32, 120));
        p.setPen(QPen(QColor(255, 179, 71, 60), 1));
        p.drawPath(path);
        p.setPen(Caption);
        caption(QRectF(ChoicePanel.left() + 12, ChoicePanel.top() + 72, 44, 20), QCoreApplication::translate("StageArt", "音量∶"));
        caption(QRectF(ChoicePanel.left() + 12, ChoicePanel.top() + 96, 44, 20), QCoreApplication::translate("StageArt", "设备："));
    }

    // Accompaniment: metre of each chord row, the tempo and beat rows.
    {
        const double x = AccompanimentPanel.left() + 8;
        const double top = AccompanimentPanel.top() + 24;
        p.setFont(Art::font(8, QFont::Bold));
        const QStringList metres = {QStringLiteral("4/4"), QStringLiteral("3/4"), QStringLiteral("2/4")};
        for (int row = 0; row < 3; ++row)
            caption(QRectF(x, top + row * 23, 28, 22), metres[row]);
        p.setFont(Art::font(8));
        caption(QRectF(x, top + 3 * 23 + 6, 30, 22), QCoreApplication::translate("StageArt", "速度"));
        caption(QRectF(x, top + 3 * 23 + 31, 30, 22), QCoreApplication::translate("StageArt", "节拍"));
        p.setPen(QPen(QColor(255, 255, 255, 26), 1));
        const double sepY = top + 3 * 23 + 2.5;
        p.drawLine(QPointF(x, sepY), QPointF(AccompanimentPanel.right() - 8, sepY));
        p.setPen(Caption);
    }

    // Library captions.
    caption(QRectF(LibraryPanel.left() + 8, LibraryPanel.top() + 26, 30, 22), QCoreApplication::translate("StageArt", "曲名"));
    caption(QRectF(LibraryPanel.left() + 8, LibraryPanel.bottom() - 28, 62, 22), QCoreApplication::translate("StageArt", "所选编号："));
    caption(QRectF(LibraryCountLabel.x() - 30, LibraryCountLabel.y(), 30, 18), QCoreApplication::translate("StageArt", "曲目"), Qt::AlignRight | Qt::AlignVCenter);
    caption(QRectF(LibraryCountLabel.right() + 2, LibraryCountLabel.y(), 16, 18), QCoreApplication::translate("StageArt", "首"));

    // The rail the keys hang from.
    QLinearGradient rail(QPointF(0, KeysTop - 6), QPointF(0, KeysTop));
    rail.setColorAt(0, QColor(0x5a, 0x2f, 0x12));
    rail.setColorAt(1, QColor(0x2a, 0x14, 0x08));
    const int keysRight = KeysLeft + 38 * WhiteWidth;
    p.fillRect(QRectF(KeysLeft - 2, KeysTop - 5, keysRight - KeysLeft + 4, 5), rail);
    p.setPen(QPen(withAlpha(Art::Amber, 160), 1));
    p.drawLine(QPointF(KeysLeft - 2, KeysTop - 5.5), QPointF(keysRight + 2, KeysTop - 5.5));
}

void paintCloseButton(QPainter &p, const QRectF &r, State s)
{
    const QRectF c = r.adjusted(2, 1, -2, -1);
    QPainterPath path;
    path.addRoundedRect(c, 7, 7);
    p.fillPath(path, s == PictureButton::Normal ? QColor(255, 255, 255, 22)
                     : s == PictureButton::Hover ? Art::Coral : Art::Coral.darker(120));
    p.setPen(QPen(s == PictureButton::Normal ? Art::Mist : Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF m = c.center() + QPointF(0, s == PictureButton::Pressed ? 1 : 0);
    p.drawLine(m + QPointF(-4.5, -4.5), m + QPointF(4.5, 4.5));
    p.drawLine(m + QPointF(-4.5, 4.5), m + QPointF(4.5, -4.5));
}

void paintWordButton(QPainter &p, const QRectF &r, const QString &word, State s, Art::ButtonStyle style,
                     double pointSize, bool active)
{
    Art::paintButton(p, r, word, s, style, pointSize);
    if (!active)
        return;
    // the running choice keeps a bright ring
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Art::Ivory, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(1.2, 0.6, -1.2, -2.6).translated(0, s == PictureButton::Pressed ? 1.5 : 0);
    const double radius = std::min(ring.height() / 2.0, 12.0);
    p.drawRoundedRect(ring, radius, radius);
    p.restore();
}

void paintQuickInstrument(QPainter &p, const QRectF &r, State s, int choice, const QString &name)
{
    p.setRenderHint(QPainter::Antialiasing);
    if (s != PictureButton::Normal) {
        QPainterPath glow;
        glow.addRoundedRect(r.adjusted(1, 1, -1, -1), 7, 7);
        p.fillPath(glow, s == PictureButton::Pressed ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 26));
    }
    const double sink = s == PictureButton::Pressed ? 1 : 0;
    InstrumentArt::paintInstrument(p, QRectF(r.left() + 4, r.top() + 2 + sink, r.width() - 8, r.height() - 16), choice);
    p.setFont(Art::font(name.size() > 3 ? 6.5 : 7.5, QFont::DemiBold));
    p.setPen(s == PictureButton::Normal ? Art::Mist : Art::Ivory);
    p.drawText(QRectF(r.left(), r.bottom() - 14 + sink, r.width(), 13), Qt::AlignCenter, name);
}

void paintKeyChoice(QPainter &p, const QRectF &r, State s, const QString &name)
{
    const bool sharp = name.endsWith(QLatin1Char('#'));
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = r.adjusted(1, 1, -1, -2).translated(0, s == PictureButton::Pressed ? 1 : 0);
    Art::Plate plate;
    plate.radius = 4;
    plate.top = sharp ? QColor(0x3a, 0x40, 0x6a) : QColor(0xff, 0xf2, 0xdc);
    plate.bottom = sharp ? QColor(0x1a, 0x1e, 0x38) : QColor(0xf2, 0xc8, 0x8a);
    plate.rim = s == PictureButton::Hover ? Art::Amber : QColor(0, 0, 0, 90);
    plate.shadowOffset = QPointF(0, 0);
    Art::paintPlate(p, body, plate);
    p.setFont(Art::font(8, QFont::Bold));
    p.setPen(sharp ? Art::Mist : Art::Ink);
    p.drawText(body, Qt::AlignCenter, name);
}

void paintChip(QPainter &p, const QRectF &r, State s, const QString &caption)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = r.adjusted(1, 1, -1, -2).translated(0, s == PictureButton::Pressed ? 1 : 0);
    QPainterPath path;
    path.addRoundedRect(body, 5, 5);
    p.fillPath(path, s == PictureButton::Hover ? QColor(0x4a, 0x56, 0x9a) : QColor(0x2a, 0x32, 0x64));
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.drawPath(path);
    p.setFont(Art::font(8.5, QFont::Bold));
    p.setPen(Art::Mist);
    p.drawText(body, Qt::AlignCenter, caption);
}

void paintRecorderButton(QPainter &p, const QRectF &r, State s, const QString &word, RecorderSymbol symbol)
{
    Art::paintButton(p, r, QString(), s, Art::ButtonStyle::Quiet);
    const double sink = s == PictureButton::Pressed ? 1.5 : 0;
    paintSymbol(p, QPointF(r.center().x(), r.top() + 8 + sink), symbol);
    p.setFont(Art::font(7.5, QFont::Bold));
    p.setPen(Art::Ivory);
    p.drawText(QRectF(r.left(), r.top() + 13 + sink, r.width(), 13), Qt::AlignCenter, word);
}

void paintKeyCap(QPainter &p, const QRectF &area, bool white, bool lit)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(0.5, 0, -0.5, -0.5);
    const QPainterPath body = keyPath(r, white ? 4 : 3);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (white) {
        if (lit) {
            g.setColorAt(0, QColor(0xff, 0x9e, 0x6b));
            g.setColorAt(1, QColor(0xe8, 0x5d, 0x3a));
        } else {
            g.setColorAt(0, QColor(0xff, 0xec, 0xd2));
            g.setColorAt(0.75, QColor(0xff, 0xd6, 0xa3));
            g.setColorAt(1, QColor(0xf7, 0xc0, 0x82));
        }
        p.fillPath(body, g);
        // the front lip of the key
        const QRectF lip(r.left() + 1, r.bottom() - 6, r.width() - 2, 5);
        p.fillPath(keyPath(lip, 3), QColor(0, 0, 0, lit ? 35 : 22));
        p.setPen(QPen(QColor(0x7a, 0x4a, 0x1c, 150), 1));
        p.drawPath(body);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.drawLine(QPointF(r.left() + 1.5, r.top() + 2), QPointF(r.left() + 1.5, r.bottom() - 8));
    } else {
        if (lit) {
            g.setColorAt(0, QColor(0xff, 0x8a, 0x4c));
            g.setColorAt(1, QColor(0xc4, 0x45, 0x1c));
        } else {
            g.setColorAt(0, QColor(0x1c, 0x20, 0x3c));
            g.setColorAt(0.85, QColor(0x34, 0x3b, 0x6a));
            g.setColorAt(1, QColor(0x12, 0x15, 0x2b));
        }
        p.fillPath(body, g);
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        p.drawPath(body);
        // a small cap behind the legend keeps black lettering readable
        const QRectF cap(r.left() + 1.5, r.bottom() - 17, r.width() - 3, 14);
        QPainterPath capPath;
        capPath.addRoundedRect(cap, 3, 3);
        p.fillPath(capPath, lit ? QColor(0xa8, 0x36, 0x10) : QColor(0xff, 0xe6, 0xc4));
    }
}

QColor practiceLegendColour(bool white, KeyLight light, const QColor &otherwise)
{
    const bool strong = light == KeyLight::Next || light == KeyLight::Right || light == KeyLight::Wrong;
    return white && strong ? QColor(Qt::white) : otherwise;
}

void paintPracticeLight(QPainter &p, const QRectF &area, bool white, KeyLight light)
{
    if (light == KeyLight::None)
        return;
    const QColor c = PracticeArt::keyLightColour(light == KeyLight::After ? KeyLight::Next : light);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(0.5, 0, -0.5, -0.5);
    // A white key shows below the black ones: the whole key takes the colour
    // (its legend turns light). A black key keeps its cap, and its legend, as is.
    const QRectF band = white ? r.adjusted(1, 1, -1, -1) : QRectF(r.left() + 1.5, r.top() + 2, r.width() - 3, r.height() - 21);
    const bool faint = light == KeyLight::After;
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    // The step after: a pale blue that still reads as the same colour.
    g.setColorAt(0, faint ? QColor(0xcf, 0xe0, 0xff) : c.lighter(150));
    g.setColorAt(1, faint ? QColor(0x9d, 0xbf, 0xf7) : c);
    p.fillPath(keyPath(band, 3), g);
    if (!faint) {
        p.setPen(QPen(c.darker(140), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(keyPath(r.adjusted(0.75, 0.75, -0.75, -0.75), white ? 4 : 3));
    }
}

void paintDancerFrame(QPainter &p, const QRectF &area)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(1, 1, -1, -3);
    QPainterPath shadow;
    shadow.addRoundedRect(r.translated(0, 2.5), 9, 9);
    p.fillPath(shadow, QColor(0, 0, 0, 80));
    QPainterPath outer;
    outer.addRoundedRect(r, 9, 9);
    QLinearGradient gold(r.topLeft(), r.bottomRight());
    gold.setColorAt(0, QColor(0xff, 0xd5, 0x8a));
    gold.setColorAt(0.5, Art::AmberDeep);
    gold.setColorAt(1, QColor(0xff, 0xc4, 0x6b));
    p.fillPath(outer, gold);
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(5, 5, -5, -5), 5, 5);
    p.fillPath(inner, QColor(0x0b, 0x0e, 0x1f));
}

void paintSilencePanel(QPainter &p, const QRectF &area, bool hot)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(0, 0, 0, -3);
    Art::Plate plate;
    plate.radius = 12;
    plate.top = hot ? QColor(0x3f, 0x5c, 0x9e) : QColor(0x33, 0x47, 0x86);
    plate.bottom = hot ? QColor(0x24, 0x34, 0x6e) : QColor(0x1d, 0x27, 0x55);
    plate.rim = hot ? Art::Amber : QColor(255, 255, 255, 50);
    plate.rimWidth = hot ? 1.5 : 1;
    plate.shadowOffset = QPointF(0, 3);
    plate.shadow = QColor(0, 0, 0, 70);
    Art::paintPlate(p, r, plate);

    // a speaker whose sound waves fade out, the words under it
    const bool tall = r.height() > r.width() * 0.7;
    const QPointF c = tall ? QPointF(r.center().x() - 8, r.top() + 38) : QPointF(r.left() + 26, r.center().y());
    QPainterPath speaker;
    speaker.moveTo(c + QPointF(-9, -4));
    speaker.lineTo(c + QPointF(-4, -4));
    speaker.lineTo(c + QPointF(3, -10));
    speaker.lineTo(c + QPointF(3, 10));
    speaker.lineTo(c + QPointF(-4, 4));
    speaker.lineTo(c + QPointF(-9, 4));
    speaker.closeSubpath();
    p.fillPath(speaker, Art::Ivory);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(withAlpha(Art::Amber, 200 - i * 70), 1.6, Qt::SolidLine, Qt::RoundCap));
        const double rad = 7 + i * 5;
        p.drawArc(QRectF(c.x() + 2 - rad, c.y() - rad, rad * 2, rad * 2), -45 * 16, 90 * 16);
    }
    p.setFont(Art::font(tall ? 9.5 : 10.5, QFont::Bold));
    p.setPen(Art::Ivory);
    if (tall) {
        p.drawText(QRectF(r.left(), c.y() + 20, r.width(), 20), Qt::AlignCenter, QCoreApplication::translate("StageArt", "余音消除面板"));
        p.setFont(Art::font(7.5));
        p.setPen(Art::Mist);
        p.drawText(QRectF(r.left() + 6, c.y() + 40, r.width() - 12, 30), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QCoreApplication::translate("StageArt", "鼠标移过，余音即止"));
    } else {
        p.drawText(r.adjusted(48, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, QCoreApplication::translate("StageArt", "余音消除面板"));
    }
}

void paintInstrumentStrip(QPainter &p, const QRectF &area, const QString &sideTitle, int sideTitleX)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(0, 0, 0, -3);
    Art::paintPanel(p, r, QCoreApplication::translate("StageArt", "乐器"));
    if (!sideTitle.isEmpty()) {
        p.setFont(Art::font(8.5, QFont::Bold));
        p.setPen(Art::Mist);
        p.drawText(QRectF(sideTitleX + 2, r.top() + 4, r.right() - sideTitleX, 18), Qt::AlignLeft | Qt::AlignTop,
                   sideTitle);
        // a hairline between the pictures and the full list
        p.setPen(QPen(QColor(255, 255, 255, 26), 1));
        p.drawLine(QPointF(sideTitleX - 5.5, r.top() + 10), QPointF(sideTitleX - 5.5, r.bottom() - 8));
    }
}

void paintLamp(QPainter &p, const QRectF &area, const QColor &colour, bool lit)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(1.5, 1.5, -1.5, -1.5);
    if (lit) {
        // a soft glow, then the filled lamp with a highlight
        QRadialGradient glow(r.center(), r.width() / 2 + 1.5);
        glow.setColorAt(0.6, QColor(colour.red(), colour.green(), colour.blue(), 120));
        glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(area);
        QRadialGradient g(r.center() - QPointF(r.width() * 0.18, r.height() * 0.2), r.width() * 0.7);
        g.setColorAt(0, colour.lighter(170));
        g.setColorAt(1, colour);
        p.setBrush(g);
        p.setPen(QPen(colour.darker(150), 1));
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    } else {
        p.setBrush(QColor(0, 0, 0, 60));
        // dark lamps get a lighter ring so they still read on the night blue
        p.setPen(QPen(colour.value() < 120 ? colour.lighter(250) : colour.lighter(130), 1.4));
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    }
}

void paintChoiceFrame(QPainter &p, const QRectF &area)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(1, 1, -1, -1);
    p.setPen(QPen(Art::Amber, 2));
    p.setBrush(withAlpha(Art::Amber, 28));
    p.drawRoundedRect(r, 7, 7);
}

namespace {
// The stage's lists are glass over its backdrop: a faint groove, a misty handle.
Skin::Scheme scrollScheme()
{
    return {Art::Ivory, Art::Night, Art::withAlpha(Art::Mist, 90), Art::Amber, Art::Ink, Art::Mist};
}
}  // namespace

QString listStyle()
{
    return QStringLiteral(
        "QListWidget { background: rgba(10, 14, 32, 160); color: %1; border: 1px solid rgba(255, 255, 255, 40);"
        " border-radius: 6px; padding: 2px; outline: none; }"
        " QListWidget::item { padding: 1px 4px; border-radius: 3px; }"
        " QListWidget::item:hover { background: rgba(255, 179, 71, 40); }"
        " QListWidget::item:selected { background: %2; color: %3; }"
        " QListWidget:disabled { color: rgba(255, 246, 230, 90); }")
               .arg(Art::Ivory.name(), Art::Amber.name(), Art::Ink.name()) +
           Skin::scrollBars(scrollScheme());
}

QString recordingStyle()
{
    return QStringLiteral(
        "QPlainTextEdit { background: rgba(10, 14, 32, 150); color: %1;"
        " border: 1px solid rgba(255, 179, 71, 70); border-radius: 6px; }")
               .arg(Art::Ivory.name()) +
           Skin::scrollBars(scrollScheme());
}

QString logStyle()
{
    return QStringLiteral("QPlainTextEdit { background: rgba(10, 14, 32, 150); color: %1;"
                          " border-radius: 6px; padding: 2px; }")
        .arg(Art::Ivory.name());
}

QString gridCellStyle(bool natural)
{
    return natural ? QStringLiteral("QLabel { color: %1; border-radius: 4px; background:"
                                    " qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                    " stop:0 #ffe9c7, stop:1 #ffc27a); }")
                         .arg(Art::Ink.name())
                   : QStringLiteral("QLabel { color: %1; background: rgba(201, 211, 242, 40);"
                                    " border-radius: 4px; }")
                         .arg(Art::Mist.name());
}

QString keyMarkerStyle()
{
    return QStringLiteral("QLabel { background: #6b7088; color: white; border: 1px solid %1;"
                          " border-radius: 4px; }")
        .arg(Art::Amber.name());
}

QString choiceMarkerStyle()
{
    return QStringLiteral("QLabel { background: #1a1f3d; color: #ffe04a; border: 1px solid %1;"
                          " border-radius: 5px; }")
        .arg(Art::Amber.name());
}

QString nameBoxStyle()
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 6px; padding: 0 6px; }")
        .arg(Art::Ivory.name(), Art::Ink.name(), Art::AmberDeep.name());
}

QString emptyLibraryStyle()
{
    return QStringLiteral("QLabel { color: %1; background: transparent; }")
        .arg(Art::withAlpha(Art::Mist, 200).name(QColor::HexArgb));
}

}  // namespace velorin::StageArt
