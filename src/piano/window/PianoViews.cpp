#include "piano/window/PianoViews.h"

#include "practice/window/PracticeArt.h"

#include "piano/window/PianoArt.h"

#include <QMouseEvent>
#include <QPainter>

namespace velorin {

namespace {

constexpr double Unit = 28;
constexpr double Gap = 2;

// Where each computer key sits in its scale table.
bool findCode(int code, int &table, int &index)
{
    for (int t = 0; t < PianoKeys::ScaleTableCount; ++t)
        for (int i = 0; i < PianoKeys::TableLength; ++i)
            if (PianoKeys::scaleTables()[std::size_t(t)][std::size_t(i)] == code) {
                table = t;
                index = i;
                return true;
            }
    return false;
}

// A row item: a key code that plays, or a quiet cap with a name; width in units.
struct Item {
    int code;
    const char *quiet;
    double width;
};

}  // namespace

ScaleKeyboardView::ScaleKeyboardView(RhythmPiano &piano, QWidget *parent) : QWidget(parent), m_piano(piano)
{
    setObjectName(QStringLiteral("quanynKeys"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    layOut();
    QRectF all;
    for (const Cap &c : m_caps)
        all = all.united(c.rect);
    resize(int(all.right()) + 4, int(all.bottom()) + 4);
}

void ScaleKeyboardView::layOut()
{
    auto add = [this](double x, double y, double w, double h, int code, const char *quiet) {
        Cap cap;
        cap.rect = QRectF(x, y, w * Unit - Gap, h * Unit - Gap);
        cap.code = code;
        if (code && findCode(code, cap.table, cap.index))
            cap.legend = PianoKeys::capLegend(code);
        else
            cap.legend = QString::fromUtf8(quiet);
        m_caps.push_back(cap);
    };
    auto row = [&](double y, std::initializer_list<Item> items) {
        double x = 0;
        for (const Item &it : items) {
            add(x, y, it.width, 1, it.code, it.quiet);
            x += it.width * Unit;
        }
    };
    const double r[5] = {0, Unit, 2 * Unit, 3 * Unit, 4 * Unit};
    row(r[0], {{0, "`", 1}, {49, "", 1}, {50, "", 1}, {51, "", 1}, {52, "", 1}, {53, "", 1}, {54, "", 1}, {55, "", 1},
               {56, "", 1}, {57, "", 1}, {48, "", 1}, {189, "", 1}, {187, "", 1}, {220, "", 1}, {0, "⌫", 1}});
    row(r[1], {{0, "Tab", 1.5}, {81, "", 1}, {87, "", 1}, {69, "", 1}, {82, "", 1}, {84, "", 1}, {89, "", 1},
               {85, "", 1}, {73, "", 1}, {79, "", 1}, {80, "", 1}, {219, "", 1}, {221, "", 1}, {0, "", 1.5}});
    row(r[2], {{0, "Caps", 1.75}, {65, "", 1}, {83, "", 1}, {68, "", 1}, {70, "", 1}, {71, "", 1}, {72, "", 1},
               {74, "", 1}, {75, "", 1}, {76, "", 1}, {186, "", 1}, {222, "", 1}, {0, "Enter", 2.25}});
    row(r[3], {{0, "Shift", 2.25}, {90, "", 1}, {88, "", 1}, {67, "", 1}, {86, "", 1}, {66, "", 1}, {78, "", 1},
               {77, "", 1}, {188, "", 1}, {190, "", 1}, {191, "", 1}, {0, "Shift", 2.75}});
    row(r[4], {{0, "Ctrl", 1.5}, {0, "Alt", 1.5}, {0, "", 9}, {0, "Alt", 1.5}, {0, "Ctrl", 1.5}});

    // Editing block and arrows.
    const double ex = 15 * Unit + 10;
    add(ex, r[0], 1, 1, 45, "");
    add(ex + Unit, r[0], 1, 1, 36, "");
    add(ex + 2 * Unit, r[0], 1, 1, 33, "");
    add(ex, r[1], 1, 1, 46, "");
    add(ex + Unit, r[1], 1, 1, 35, "");
    add(ex + 2 * Unit, r[1], 1, 1, 34, "");
    add(ex + Unit, r[3], 1, 1, 38, "");
    add(ex, r[4], 1, 1, 37, "");
    add(ex + Unit, r[4], 1, 1, 40, "");
    add(ex + 2 * Unit, r[4], 1, 1, 39, "");

    // Numeric keypad.
    const double kx = ex + 3 * Unit + 10;
    add(kx, r[0], 1, 1, 144, "");
    add(kx + Unit, r[0], 1, 1, 111, "");
    add(kx + 2 * Unit, r[0], 1, 1, 106, "");
    add(kx + 3 * Unit, r[0], 1, 1, 109, "");
    add(kx, r[1], 1, 1, 103, "");
    add(kx + Unit, r[1], 1, 1, 104, "");
    add(kx + 2 * Unit, r[1], 1, 1, 105, "");
    add(kx + 3 * Unit, r[1], 1, 2, 107, "");
    add(kx, r[2], 1, 1, 100, "");
    add(kx + Unit, r[2], 1, 1, 101, "");
    add(kx + 2 * Unit, r[2], 1, 1, 102, "");
    add(kx, r[3], 1, 1, 97, "");
    add(kx + Unit, r[3], 1, 1, 98, "");
    add(kx + 2 * Unit, r[3], 1, 1, 99, "");
    add(kx + 3 * Unit, r[3], 1, 2, 13, "");
    add(kx, r[4], 2, 1, 96, "");
    add(kx + 2 * Unit, r[4], 1, 1, 110, "");

    for (Cap &c : m_caps)
        c.rect.translate(2, 2);
}

void ScaleKeyboardView::setPressed(int table, int index, bool pressed)
{
    if (table < 0 || table >= PianoKeys::ScaleTableCount || index < 0 || index >= PianoKeys::TableLength)
        return;
    if (m_pressed[table][index] == pressed)
        return;
    m_pressed[table][index] = pressed;
    const QRectF r = capRect(table, index);
    update(r.toAlignedRect().adjusted(-2, -2, 2, 4));
}

bool ScaleKeyboardView::isPressed(int table, int index) const
{
    return table >= 0 && table < PianoKeys::ScaleTableCount && index >= 0 && index < PianoKeys::TableLength &&
           m_pressed[table][index];
}

QRectF ScaleKeyboardView::capRect(int table, int index) const
{
    for (const Cap &c : m_caps)
        if (c.table == table && c.index == index)
            return c.rect;
    return {};
}

void ScaleKeyboardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const Cap &c : m_caps) {
        if (c.table < 0)
            PianoArt::paintQuietCap(p, c.rect, c.legend);
        else
            PianoArt::paintCap(p, c.rect, c.legend, PianoKeys::degree(c.index), m_pressed[c.table][c.index]);
        if (c.table >= 0)
            PracticeArt::paintKeyLight(p, c.rect, practiceLight(c.index), 5);
    }
}

namespace {
KeyLight lightAt(const std::vector<KeyLight> &lights, int index)
{
    return index >= 0 && std::size_t(index) < lights.size() ? lights[std::size_t(index)] : KeyLight::None;
}
}  // namespace

void ScaleKeyboardView::setPracticeLights(const std::vector<KeyLight> &lights)
{
    if (lights == m_lights)
        return;
    m_lights = lights;
    update();
}

KeyLight ScaleKeyboardView::practiceLight(int index) const
{
    return lightAt(m_lights, index);
}

void PianoKeyboardView::setPracticeLights(const std::vector<KeyLight> &lights)
{
    if (lights == m_lights)
        return;
    m_lights = lights;
    update();
}

KeyLight PianoKeyboardView::practiceLight(int index) const
{
    return lightAt(m_lights, index);
}

void ScaleKeyboardView::mousePressEvent(QMouseEvent *event)
{
    for (const Cap &c : m_caps) {
        if (c.table >= 0 && c.rect.contains(event->position())) {
            m_piano.mousePress(int(event->button()), c.table, c.index);
            return;
        }
    }
}

void ScaleKeyboardView::mouseReleaseEvent(QMouseEvent *event)
{
    m_piano.mouseRelease(int(event->button()));
}

// ------------------------------------------------------------------ piano

PianoKeyboardView::PianoKeyboardView(RhythmPiano &piano, QWidget *parent) : QWidget(parent), m_piano(piano)
{
    setObjectName(QStringLiteral("pianoKeys"));
    resize(sizeFor());
}

QRectF PianoKeyboardView::keyRect(int index) const
{
    if (index < 0 || index >= PianoKeys::PianoKeyCount)
        return {};
    int whitesBefore = 0;
    for (int i = 0; i < index; ++i)
        whitesBefore += PianoKeys::isWhite(i) ? 1 : 0;
    if (PianoKeys::isWhite(index))
        return QRectF(whitesBefore * WhiteWidth, 0, WhiteWidth, WhiteHeight);
    // A black key straddles the line between the white keys around it.
    return QRectF(whitesBefore * WhiteWidth - BlackWidth / 2.0, 0, BlackWidth, BlackHeight);
}

int PianoKeyboardView::keyAt(const QPointF &pos) const
{
    for (int i = 0; i < PianoKeys::PianoKeyCount; ++i)
        if (!PianoKeys::isWhite(i) && keyRect(i).contains(pos))
            return i;
    for (int i = 0; i < PianoKeys::PianoKeyCount; ++i)
        if (PianoKeys::isWhite(i) && keyRect(i).contains(pos))
            return i;
    return -1;
}

void PianoKeyboardView::setPressed(int index, bool pressed)
{
    if (index < 0 || index >= PianoKeys::PianoKeyCount || m_pressed[index] == pressed)
        return;
    m_pressed[index] = pressed;
    // A white key's picture lies under its black neighbours: repaint around it.
    update(keyRect(index).toAlignedRect().adjusted(-WhiteWidth, 0, WhiteWidth, 0));
}

bool PianoKeyboardView::isPressed(int index) const
{
    return index >= 0 && index < PianoKeys::PianoKeyCount && m_pressed[index];
}

void PianoKeyboardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < PianoKeys::PianoKeyCount; ++i)
        if (PianoKeys::isWhite(i)) {
            PianoArt::paintWhiteKey(p, keyRect(i), m_pressed[i]);
            PracticeArt::paintKeyLight(p, keyRect(i), practiceLight(i));
        }
    for (int i = 0; i < PianoKeys::PianoKeyCount; ++i)
        if (!PianoKeys::isWhite(i)) {
            PianoArt::paintBlackKey(p, keyRect(i), m_pressed[i]);
            PracticeArt::paintKeyLight(p, keyRect(i), practiceLight(i));
        }
}

void PianoKeyboardView::mousePressEvent(QMouseEvent *event)
{
    const int key = keyAt(event->position());
    if (key >= 0)
        m_piano.mousePress(int(event->button()), 0, key);
}

void PianoKeyboardView::mouseReleaseEvent(QMouseEvent *event)
{
    m_piano.mouseRelease(int(event->button()));
}

}  // namespace velorin

namespace velorin {

DotMark::DotMark(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(9, 9);
}

void DotMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PianoArt::paintDot(p, rect());
}

}  // namespace velorin
