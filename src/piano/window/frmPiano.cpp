#include "piano/window/frmPiano.h"

#include "piano/window/PianoArt.h"
#include "piano/window/PianoViews.h"
#include "piano/window/quanynFRM.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace velorin {

namespace {
constexpr QPoint KeyboardAt(18, 72);
constexpr QRect KeyPanel(302, 244, 226, 124);     // 调性选择
constexpr QRect LegendPanel(302, 376, 226, 98);   // 键位显示
constexpr QRect HintPanel(538, 296, 168, 178);

void paintWord(QPainter &p, const QRectF &r, const QString &word, PictureButton::State st, double size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (st != PictureButton::Normal) {
        p.setPen(Qt::NoPen);
        p.setBrush(Art::withAlpha(Art::Mist, st == PictureButton::Pressed ? 60 : 30));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    p.setFont(Art::font(size, QFont::Bold));
    p.setPen(st == PictureButton::Normal ? Art::Ivory : Art::AmberLight);
    p.drawText(r, Qt::AlignCenter, word);
    p.restore();
}
}  // namespace

frmPiano::frmPiano(Prompts &prompts, MidiOut &, QWidget *parent) : frmPiano(shared(prompts), parent) {}

frmPiano::frmPiano(const Devices &devices, QWidget *parent) : PianoWindow(PianoLayout::Chromatic, devices, parent)
{
    setObjectName(QStringLiteral("frmPiano"));
    m_view = new PianoKeyboardView(piano(), this);
    m_view->move(KeyboardAt);
    buildLegends();
    buildKeyNames();
    buildLegendSwitch();
    buildShared(tr("音阶键盘"));
}

QRect frmPiano::instrumentPanel() const
{
    return QRect(14, 244, 280, 230);
}

QRect frmPiano::menuButtonRect() const
{
    return QRect(540, 250, 164, 34);
}

void frmPiano::buildLegends()
{
    for (int i = 0; i < PianoKeys::PianoKeyCount; ++i) {
        auto *label = new QLabel(PianoKeys::pianoLegend(i), this);
        label->setObjectName(QStringLiteral("Label6_%1").arg(i));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Art::font(7, QFont::DemiBold));
        const bool white = PianoKeys::isWhite(i);
        // Above the black keys, below the white ones.
        const QRectF key = m_view->keyRect(i).translated(KeyboardAt);
        const int width = 20;
        label->setGeometry(int(key.center().x() - width / 2.0), white ? int(key.bottom()) + 4 : KeyboardAt.y() - 17,
                           width, 13);
        label->setStyleSheet(white ? QStringLiteral("color: %1;").arg(Art::AmberLight.name())
                                   : QStringLiteral("color: %1;").arg(Art::Mist.name()));
        label->hide();
        Label6[std::size_t(i)] = label;
    }
}

void frmPiano::buildKeyNames()
{
    for (int k = 0; k < 12; ++k) {
        auto *name = new PictureButton(QStringLiteral("Label3_%1").arg(k), this);
        name->setGeometry(KeyPanel.left() + 10 + (k % 6) * 35, KeyPanel.top() + 36 + (k / 6) * 40, 34, 30);
        const QString text = PianoKeys::noteName(k);
        // The name starts right of where the dot sits (the label's left edge).
        name->setPainter([text](QPainter &p, const QRectF &r, PictureButton::State st) {
            paintWord(p, r, QString(), st, 10);
            p.save();
            p.setFont(Art::font(10, QFont::Bold));
            p.setPen(st == PictureButton::Normal ? Art::Ivory : Art::AmberLight);
            p.drawText(r.adjusted(11, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            p.restore();
        });
        connect(name, &PictureButton::clicked, this, [this, k] { piano().selectBaseKey(k); });
        Label3[std::size_t(k)] = name;
    }
    Shape1 = new DotMark(QStringLiteral("Shape1"), this);
}

void frmPiano::buildLegendSwitch()
{
    Label5 = new PictureButton(QStringLiteral("Label5"), this);
    Label5->setGeometry(LegendPanel.left() + 30, LegendPanel.top() + 40, 64, 36);
    Label5->setPainter([](QPainter &p, const QRectF &r, PictureButton::State st) {
        paintWord(p, r.adjusted(8, 0, 0, 0), tr("开"), st, 13);
    });
    Label4 = new PictureButton(QStringLiteral("Label4"), this);
    Label4->setGeometry(LegendPanel.left() + 124, LegendPanel.top() + 40, 64, 36);
    Label4->setPainter([](QPainter &p, const QRectF &r, PictureButton::State st) {
        paintWord(p, r.adjusted(8, 0, 0, 0), tr("关"), st, 13);
    });
    Shape2 = new DotMark(QStringLiteral("Shape2"), this);
    Shape2->move(Label4->pos());
    connect(Label5, &PictureButton::clicked, this, [this] {
        Shape2->move(Label5->pos());
        setLegendsShown(true);
    });
    connect(Label4, &PictureButton::clicked, this, [this] {
        Shape2->move(Label4->pos());
        setLegendsShown(false);
    });
}

void frmPiano::setLegendsShown(bool shown)
{
    // All at once: the window repaints them together when the click is over.
    m_legendsWanted = shown;
    for (QLabel *label : Label6)
        label->setVisible(shown);
}

PianoWindow *frmPiano::makeOther(const Devices &devices)
{
    return new quanynFRM(devices);
}

void frmPiano::showKey(int, int index, bool pressed)
{
    m_view->setPressed(index, pressed);
}

void frmPiano::showBaseKey(int key)
{
    const QPoint at = Label3[std::size_t(key)]->pos();
    Shape1->move(at.x(), at.y() + 4);
}

void frmPiano::paintArt(QPainter &p)
{
    PianoArt::paintBackground(p, rect(), tr("多声道电子琴"), tr("钢琴键盘 · 65 键"));
    // The keyboard's bed.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bed = QRectF(m_view->geometry()).adjusted(-6, -22, 6, 22);
    Art::Plate plate;
    plate.radius = 8;
    plate.top = Art::withAlpha(Art::NightDeep, 230);
    plate.bottom = Art::withAlpha(Art::Night, 240);
    Art::paintPlate(p, bed, plate);
    p.restore();
    Art::paintPanel(p, KeyPanel, tr("调性选择"));
    Art::paintPanel(p, LegendPanel, tr("键位显示"));
    Art::paintPanel(p, HintPanel, tr("功能键"));
    p.save();
    p.setFont(Art::font(8.5));
    p.setPen(Art::Mist);
    const QStringList lines = {tr("F1–F4  音色 1–4"), tr("F5  前奏"),
                               tr("F6  过门"),        tr("F7  间歇"),
                               tr("F8  尾声"),        tr("F9  停止")};
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(HintPanel.left() + 16, HintPanel.top() + 30 + i * 23, HintPanel.width() - 24, 22),
                   Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
    p.restore();
}

void frmPiano::showPracticeLights(const std::vector<KeyLight> &lights)
{
    m_view->setPracticeLights(lights);
}

QString frmPiano::computerKey(int key) const
{
    return PianoKeys::pianoLegend(key);
}

}  // namespace velorin
