#include "piano/window/quanynFRM.h"

#include "piano/window/PianoArt.h"
#include "piano/window/PianoViews.h"
#include "piano/window/frmPiano.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QPainter>

namespace velorin {

namespace {
constexpr QPoint KeyboardAt(42, 100);
constexpr QRect StylePanel(304, 266, 196, 208);
constexpr QRect HintPanel(512, 318, 194, 156);
}

quanynFRM::quanynFRM(Prompts &prompts, MidiOut &, QWidget *parent) : quanynFRM(shared(prompts), parent) {}

quanynFRM::quanynFRM(const Devices &devices, QWidget *parent) : PianoWindow(PianoLayout::Scale, devices, parent)
{
    setObjectName(QStringLiteral("quanynFRM"));
    m_view = new ScaleKeyboardView(piano(), this);
    m_view->move(KeyboardAt);
    buildBaseKeys();
    buildStyles();
    buildShared(tr("钢琴键盘"));
}

QRect quanynFRM::instrumentPanel() const
{
    return QRect(14, 266, 280, 208);
}

QRect quanynFRM::menuButtonRect() const
{
    return QRect(518, 272, 182, 34);
}

void quanynFRM::buildBaseKeys()
{
    for (int k = 0; k < 12; ++k) {
        auto *cap = new PictureButton(QStringLiteral("Picture30_%1").arg(k), this);
        cap->setGeometry(KeyboardAt.x() + 36 + k * 32 + (k / 4) * 14, 56, 30, 30);
        cap->setHoverEnabled(false);
        cap->setPainter([this, k](QPainter &p, const QRectF &r, PictureButton::State) {
            PianoArt::paintBaseKeyCap(p, r, PianoKeys::noteName(k), QStringLiteral("F%1").arg(k + 1), m_baseKey == k);
        });
        connect(cap, &PictureButton::clicked, this, [this, k] { piano().selectBaseKey(k); });
        Picture30[std::size_t(k)] = cap;
    }
}

void quanynFRM::buildStyles()
{
    for (int s = 0; s < BeatStyleCount; ++s) {
        const int y = StylePanel.top() + 38 + s * 52;
        auto *lamp = new PictureButton(QStringLiteral("Image%1").arg(2 + s), this);
        lamp->setGeometry(StylePanel.left() + 16, y, 34, 34);
        lamp->setHoverEnabled(false);
        lamp->setPainter([this, s](QPainter &p, const QRectF &r, PictureButton::State) {
            PianoArt::paintLamp(p, r, m_litStyle == s);
        });
        connect(lamp, &PictureButton::clicked, this, [this] {
            m_litStyle = -1;
            for (PictureButton *l : m_lamps)
                l->update();
            piano().beat().requestEnding();
        });
        m_lamps[std::size_t(s)] = lamp;

        auto *label = new PictureButton(QStringLiteral("Label%1").arg(4 + s), this);
        label->setGeometry(StylePanel.left() + 58, y + 2, 124, 30);
        const QString name = beatStyles()[std::size_t(s)].name;
        label->setPainter([name](QPainter &p, const QRectF &r, PictureButton::State st) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            if (st != PictureButton::Normal) {
                p.setPen(Qt::NoPen);
                p.setBrush(Art::withAlpha(Art::Mist, st == PictureButton::Pressed ? 60 : 30));
                p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            }
            p.setFont(Art::font(11, QFont::Bold));
            p.setPen(st == PictureButton::Normal ? Art::Ivory : Art::AmberLight);
            p.drawText(r.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
            p.restore();
        });
        connect(label, &PictureButton::clicked, this, [this, s] {
            m_litStyle = s;
            for (PictureButton *l : m_lamps)
                l->update();
            piano().beat().startStyle(s);
        });
        m_styleLabels[std::size_t(s)] = label;
    }
}

PianoWindow *quanynFRM::makeOther(const Devices &devices)
{
    return new frmPiano(devices);
}

void quanynFRM::showKey(int table, int index, bool pressed)
{
    m_view->setPressed(table, index, pressed);
}

void quanynFRM::showBaseKey(int key)
{
    m_baseKey = key;
    for (PictureButton *cap : Picture30)
        if (cap)
            cap->update();
}

void quanynFRM::paintArt(QPainter &p)
{
    PianoArt::paintBackground(p, rect(), tr("多声道电子琴"), tr("音阶键盘 · 每个键都在调内"));
    p.save();
    p.setFont(Art::font(8, QFont::DemiBold));
    p.setPen(Art::Mist);
    p.drawText(QRect(KeyboardAt.x(), 56, 34, 28), Qt::AlignVCenter | Qt::AlignLeft, tr("调性"));
    p.restore();
    Art::paintPanel(p, StylePanel, tr("自动节奏"));
    Art::paintPanel(p, HintPanel, tr("弹奏提示"));
    p.save();
    p.setFont(Art::font(8.5));
    p.setPen(Art::Mist);
    p.drawText(HintPanel.adjusted(14, 30, -10, -8), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
               tr("键帽上的大字是简谱音级，每一排从上一排高一个八度开始。\n"
                  "F1–F12 选择调性。\n点节奏名开始，点指示灯在段落末尾结束。"));
    p.restore();
}

void quanynFRM::showPracticeLights(const std::vector<KeyLight> &lights)
{
    m_view->setPracticeLights(lights);
}

QString quanynFRM::computerKey(int key) const
{
    // The first cap that plays the key, in the order the tables are scanned.
    if (key < 0 || key >= PianoKeys::TableLength)
        return {};
    for (const PianoKeys::KeyTable &table : PianoKeys::scaleTables())
        if (const int code = table[std::size_t(key)]; code != 0)
            return PianoKeys::capLegend(code);
    return {};
}

}  // namespace velorin
