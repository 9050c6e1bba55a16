#include "stage/window/StageWidgets.h"

#include "stage/KeyMap.h"
#include "stage/window/DancerArt.h"
#include "stage/window/StageArt.h"
#include "stage/window/StageLayout.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace velorin {

void setTextColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, double pointSize,
                  int weight, const QColor &colour, Qt::Alignment align)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(Art::font(pointSize, weight));
    label->setAlignment(align);
    setTextColor(label, colour);
    return label;
}

QLabel *makeMarker(QWidget *parent, const QString &name, const QString &style)
{
    auto *marker = new QLabel(parent);
    marker->setObjectName(name);
    marker->setAlignment(Qt::AlignCenter);
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->setFont(Art::font(8.5, QFont::Bold));
    marker->setStyleSheet(style);
    return marker;
}

PictureButton *makeWordButton(QWidget *parent, const QString &name, const QRect &geometry, const QString &word,
                              Art::ButtonStyle style, double pointSize, std::function<bool()> active)
{
    auto *button = new PictureButton(name, parent);
    button->setGeometry(geometry);
    button->setPainter([word, style, pointSize, active](QPainter &p, const QRectF &r, PictureButton::State s) {
        StageArt::paintWordButton(p, r, word, s, style, pointSize, active && active());
    });
    return button;
}

KeyCap::KeyCap(int index, QWidget *parent) : QWidget(parent), m_index(index), m_white(KeyMap::isWhite(index))
{
    setObjectName(QStringLiteral("Picture1_%1").arg(index));
    setCursor(Art::handCursor());
}

void KeyCap::setLit(bool lit)
{
    if (m_lit == lit)
        return;
    m_lit = lit;
    update();
}

void KeyCap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    StageArt::paintKeyCap(p, QRectF(rect()), m_white, m_lit);
    StageArt::paintPracticeLight(p, QRectF(rect()), m_white, m_practice);
}

void KeyCap::setPracticeLight(KeyLight light)
{
    if (m_practice == light)
        return;
    m_practice = light;
    update();
}

DancerView::DancerView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pic1"));
    setFixedSize(StageLayout::DancerSize);
    setFocusPolicy(Qt::StrongFocus);
}

void DancerView::showFrame(int set, int index)
{
    if (m_set == set && m_frame == index)
        return;
    m_set = set;
    m_frame = index;
    update();
}

void DancerView::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeated presses are presses too; the repeat rule thins them.
    emit keyPressed(event->key(), event->modifiers());
    event->accept();
}

void DancerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_frame < 0) {
        p.setRenderHint(QPainter::Antialiasing);
        DancerArt::paintStartPicture(p, rect());
        return;
    }
    // An empty frame comes back as the bare stage: the dancer is off.
    p.drawPixmap(0, 0, DancerArt::frame(m_set, m_frame, size(), devicePixelRatioF()));
}

DancerFrame::DancerFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture2"));
}

void DancerFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    StageArt::paintDancerFrame(p, QRectF(rect()));
}

HoverArea::HoverArea(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(kind == SilencePanel ? QStringLiteral("Picture17") : QStringLiteral("Label1"));
    setMouseTracking(true);
}

void HoverArea::mouseMoveEvent(QMouseEvent *)
{
    emit pointerMoved();
}

void HoverArea::enterEvent(QEnterEvent *)
{
    m_hot = true;
    update();
}

void HoverArea::leaveEvent(QEvent *)
{
    m_hot = false;
    update();
}

void HoverArea::setSideTitle(const QString &title, int x)
{
    m_sideTitle = title;
    m_sideTitleX = x;
    update();
}

void HoverArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_kind == InstrumentStrip)
        StageArt::paintInstrumentStrip(p, QRectF(rect()), m_sideTitle, m_sideTitleX);
    else
        StageArt::paintSilencePanel(p, QRectF(rect()), m_hot);
}

Lamp::Lamp(const QString &objectName, const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Lamp::setLit(bool lit)
{
    if (m_lit == lit)
        return;
    m_lit = lit;
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    StageArt::paintLamp(p, QRectF(rect()), m_colour, m_lit);
}

ChoiceFrame::ChoiceFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Shape1"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChoiceFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    StageArt::paintChoiceFrame(p, QRectF(rect()));
}

}  // namespace velorin
