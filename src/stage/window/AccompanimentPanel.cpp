#include "stage/window/AccompanimentPanel.h"

#include "stage/ChordNames.h"
#include "stage/window/StageLayout.h"
#include "stage/window/StageWidgets.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QCoreApplication>
#include <QLabel>

namespace velorin {

AccompanimentPanel::AccompanimentPanel(QWidget *stage, Accompaniment &accompaniment)
    : QObject(stage), m_accompaniment(accompaniment), m_stage(stage)
{
    m_accompaniment.setFailureListener([this](const VoiceSendFailure &failure) { m_failures.post(failure); });

    const QRect &panel = StageLayout::AccompanimentPanel;
    const int left = panel.left() + 38;
    const int top = panel.top() + 24;

    Label114 = makeLabel(m_stage, QStringLiteral("Label114"), QString(), QRect(panel.left() + 120, panel.top() + 3, 276, 18),
                         8.5, QFont::Bold, Art::Ivory, Qt::AlignRight | Qt::AlignVCenter);

    for (int i = 0; i < int(ChordButtons.size()); ++i) {
        const ChordButton &c = ChordButtons[i];
        const int row = i / 8, col = i % 8;
        const std::int16_t type = c.chordType;
        auto *button = addButton(QString::fromLatin1(c.control), QRect(left + col * 40, top + row * 23, 39, 22),
                                 QCoreApplication::translate("Accompaniment", c.caption), col < 4 ? Art::ButtonStyle::Warm : Art::ButtonStyle::Cool,
                                 7.5, [this, type] { return m_accompaniment.ChordType() == type; });
        button->setToolTip(xz::ChordName(type - 1));
        connect(button, &PictureButton::clicked, this, [this, type] {
            m_accompaniment.chordButton(type);
            refresh();
        });
        m_chordButtons.push_back(button);
    }
    auto *chordOff = addButton(QStringLiteral("Picture18"), QRect(left + 8 * 40 + 4, top, 38, 68), tr("关"),
                               Art::ButtonStyle::Quiet, 9, [this] { return m_accompaniment.ChordType() == 1; });
    chordOff->setToolTip(tr("关闭和弦"));
    connect(chordOff, &PictureButton::clicked, this, [this] {
        m_accompaniment.chordOff();
        refresh();
    });

    const int tempoTop = top + 3 * 23 + 6;
    for (int i = 0; i < int(TempoButtons.size()); ++i) {
        const TempoButton &t = TempoButtons[i];
        auto *button = addButton(QString::fromLatin1(t.control), QRect(left + i * 46, tempoTop, 45, 22),
                                 QCoreApplication::translate("Accompaniment", t.caption), Art::ButtonStyle::Quiet, 8,
                                 [this, i] { return m_tempo == i; });
        button->setToolTip(tr("每步 %1 毫秒").arg(t.stepMs));
        connect(button, &PictureButton::clicked, this, [this, i] {
            m_tempo = i;
            m_accompaniment.tempoButton(i);
            refresh();
        });
    }
    const int beatTop = tempoTop + 25;
    auto *beatOff = addButton(QStringLiteral("Picture50"), QRect(left, beatTop, 38, 22), tr("关"),
                              Art::ButtonStyle::Quiet, 8.5, [this] { return m_accompaniment.RhythmPattern() == 0; });
    beatOff->setToolTip(tr("关闭节拍"));
    connect(beatOff, &PictureButton::clicked, this, [this] {
        m_accompaniment.beatOff();
        refresh();
    });
    for (int n = 1; n <= 8; ++n) {
        auto *button = addButton(QStringLiteral("Picture%1").arg(50 + n), QRect(left + 40 + (n - 1) * 35, beatTop, 34, 22),
                                 QString::number(n), Art::ButtonStyle::Warm, 8.5,
                                 [this, n] { return m_accompaniment.RhythmPattern() == n; });
        button->setToolTip(tr("节拍 %1").arg(n));
        connect(button, &PictureButton::clicked, this, [this, n] {
            m_accompaniment.beatButton(n);
            refresh();
        });
    }
}

PictureButton *AccompanimentPanel::addButton(const QString &name, const QRect &geometry, const QString &word,
                                             Art::ButtonStyle style, double pointSize, std::function<bool()> active)
{
    PictureButton *button = makeWordButton(m_stage, name, geometry, word, style, pointSize, std::move(active));
    m_buttons.push_back(button);
    return button;
}

void AccompanimentPanel::showChordNames()
{
    // Positions in m_chordButtons match ChordButtons because the constructor adds them in that
    // order. The off button is not in this list, so its tool tip stays.
    for (int i = 0; i < int(ChordButtons.size()); ++i)
        m_chordButtons[i]->setToolTip(xz::ChordName(ChordButtons[i].chordType - 1));
}

void AccompanimentPanel::showChordLabel(const QString &text)
{
    Label114->setText(text);
    // "no" while no chord plays, quietly
    setTextColor(Label114, m_accompaniment.ChordType() == 1 ? Art::Mist : Art::Ivory);
    // The chord may have changed without a click here, so the buttons are repainted too.
    refresh();
}

void AccompanimentPanel::refresh()
{
    for (PictureButton *button : m_buttons)
        button->update();
}

}  // namespace velorin
