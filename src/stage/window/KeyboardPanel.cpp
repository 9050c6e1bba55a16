#include "stage/window/KeyboardPanel.h"

#include "core/VirtualKeys.h"

#include "stage/window/DancerArt.h"
#include "stage/window/StageArt.h"
#include "stage/window/StageLayout.h"
#include "stage/window/StageWidgets.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

namespace velorin {

KeyboardPanel::KeyboardPanel(QWidget *stage, NotePlayer &player) : QObject(stage), m_stage(stage), m_player(player)
{
    buildDancer();
    buildLog();
    buildGrid();
    buildKeys();
    buildDancerButtons();
    buildClocks();
    // Comes last because buildGrid and buildKeys fill m_playable; a widget added to it later would
    // get no filter. The map's keys are const pointers, hence the cast.
    for (auto it = m_playable.cbegin(); it != m_playable.cend(); ++it)
        const_cast<QObject *>(it.key())->installEventFilter(this);
}

void KeyboardPanel::buildDancer()
{
    using namespace StageLayout;
    // Qualified because StageLayout, opened above, has a rectangle of the same name.
    Picture2 = new velorin::DancerFrame(m_stage);
    Picture2->setGeometry(StageLayout::DancerFrame);
    // As a child of the frame the dancer is positioned relative to it and clipped by it, which
    // hides the part still below the edge during the slide.
    Pic1 = new DancerView(Picture2);
    Pic1->move(DancerLeft, DancerTop);
    connect(Pic1, &DancerView::keyPressed, this, [this](int key, Qt::KeyboardModifiers mods) {
        m_player.keyDown(virtualKeyOf(key, mods));
    });
}

void KeyboardPanel::buildLog()
{
    Text1 = new QPlainTextEdit(m_stage);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(StageLayout::LogPanel.adjusted(8, 24, -8, -10));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);  // clicks on the log must not take the keys off the stage
    Text1->setMaximumBlockCount(500);   // it grows while the window is open; keep the newest lines
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // defaultTextOption returns a copy, so the centred version has to be set back on the document.
    QTextOption centred = Text1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Text1->document()->setDefaultTextOption(centred);
    Text1->setFont(Art::font(9.5, QFont::DemiBold));
    Text1->setStyleSheet(StageArt::logStyle());
}

void KeyboardPanel::buildGrid()
{
    using namespace StageLayout;
    // Six rows of twelve (the last five).
    for (int i = 0; i < KeyMap::KeyCount; ++i) {
        auto *cell = new QLabel(KeyMap::jianpu(i), m_stage);
        cell->setObjectName(QStringLiteral("Label65_%1").arg(i));
        cell->setAlignment(Qt::AlignCenter);
        cell->setGeometry(GridLeft + (i % 12) * CellWidth, GridTop + (i / 12) * CellHeight, CellWidth - 1, CellHeight - 1);
        cell->setCursor(Art::handCursor());
        const bool natural = KeyMap::isWhite(i);
        cell->setFont(Art::font(natural ? 8.5 : 7, natural ? QFont::Bold : QFont::Normal));
        cell->setStyleSheet(StageArt::gridCellStyle(natural));
        Label65[i] = cell;
        m_playable.insert(cell, {PlayPath::Grid, i});
    }
    Picture15 = makeWordButton(m_stage, QStringLiteral("Picture15"),
                               QRect(GridPanel.right() - 131, GridPanel.top() + 3, 62, 20), tr("显示半音"),
                               Art::ButtonStyle::Quiet, 7.5, [this] { return Label65[1]->isVisibleTo(m_stage); });
    Picture16 = makeWordButton(m_stage, QStringLiteral("Picture16"),
                               QRect(GridPanel.right() - 67, GridPanel.top() + 3, 62, 20), tr("隐藏半音"),
                               Art::ButtonStyle::Quiet, 7.5, [this] { return !Label65[1]->isVisibleTo(m_stage); });
    connect(Picture15, &PictureButton::clicked, this, [this] { setSemitonesVisible(true); });
    connect(Picture16, &PictureButton::clicked, this, [this] { setSemitonesVisible(false); });
}

void KeyboardPanel::buildKeys()
{
    using namespace StageLayout;
    // White keys first, black ones above them.
    int whitesBefore = 0;
    std::array<int, KeyMap::KeyCount> left{};
    for (int i = 0; i < KeyMap::KeyCount; ++i) {
        if (KeyMap::isWhite(i)) {
            left[i] = KeysLeft + whitesBefore * WhiteWidth;
            ++whitesBefore;
        } else {
            // Centres the black key on the seam after the whites counted so far: after three
            // whites it starts at KeysLeft + 3 * WhiteWidth - BlackWidth / 2.
            left[i] = KeysLeft + whitesBefore * WhiteWidth - BlackWidth / 2;
        }
    }
    // Later siblings stack on top, both on screen and for childAt. In a single pass the next white
    // key would cover the right half of each black one and take its clicks.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < KeyMap::KeyCount; ++i) {
            const bool white = KeyMap::isWhite(i);
            if (white != (pass == 0))
                continue;
            auto *key = new KeyCap(i, m_stage);
            key->setGeometry(left[i], KeysTop, white ? WhiteWidth : BlackWidth, white ? WhiteHeight : BlackHeight);
            auto *legend = new QLabel(KeyMap::legend(i), key);
            legend->setObjectName(QStringLiteral("Label6_%1").arg(i));
            legend->setAlignment(Qt::AlignCenter);
            // Presses must reach the key beneath, since the legend has no event filter and no
            // entry in m_playable.
            legend->setAttribute(Qt::WA_TransparentForMouseEvents);
            legend->setFont(Art::font(white ? 7.5 : 6, QFont::Bold));
            legend->setGeometry(white ? QRect(0, WhiteHeight - 26, WhiteWidth, 16)
                                      : QRect(1, BlackHeight - 17, BlackWidth - 2, 14));
            setTextColor(legend, StageArt::LegendDark);
            Picture1[i] = key;
            Label6[i] = legend;
            m_playable.insert(key, {PlayPath::Keys, i});
        }
    }

    // The silencing panel.
    Picture17 = new HoverArea(HoverArea::SilencePanel, m_stage);
    Picture17->setGeometry(StageLayout::SilencePanel);
    // Any pointerMoved signal silences the player; no button is tested here.
    connect(Picture17, &HoverArea::pointerMoved, this, [this] { m_player.silence(); });
}

void KeyboardPanel::buildDancerButtons()
{
    using namespace StageLayout;
    // Two rows of five character buttons; only 5 and 6 choose a set.
    for (int k = 1; k <= DancerArt::SetCount; ++k) {
        auto *button = new PictureButton(QStringLiteral("Picture%1").arg(k + 2), m_stage);
        button->setGeometry(DancersPanel.left() + 9 + ((k - 1) % 5) * 34, DancersPanel.top() + 22 + ((k - 1) / 5) * 44,
                            33, 42);
        button->setHoverEnabled(false);
        button->setPainter([k](QPainter &p, const QRectF &r, PictureButton::State s) {
            DancerArt::paintThumbnail(p, r, k, s == PictureButton::Pressed);
        });
        if (k == 5 || k == 6) {
            button->setToolTip(tr("换舞者"));
            connect(button, &PictureButton::clicked, this, [this, k] { chooseDancerSet(k); });
        }
    }
}

void KeyboardPanel::buildClocks()
{
    auto makeTimer = [this](const char *name, int ms, Qt::TimerType type) {
        auto *timer = new QTimer(m_stage);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(ms);
        timer->setTimerType(type);
        return timer;
    };
    // Timer1 gives back the repeat permission; Timer4 keeps the keys on the stage.
    Timer1 = makeTimer("Timer1", 100, Qt::CoarseTimer);
    // The player gets the real button state at each tick, not m_dragging, so presses outside the
    // keys count as well.
    connect(Timer1, &QTimer::timeout, this,
            [this] { m_player.onRepeatTick(QApplication::mouseButtons() & Qt::LeftButton); });
    Timer4 = makeTimer("Timer4", 500, Qt::CoarseTimer);
    // Takes the focus back from whatever widget has it, twice a second; keepKeysOnStage(false)
    // suspends this.
    connect(Timer4, &QTimer::timeout, this, [this] { Pic1->setFocus(); });
    Timer3 = makeTimer("Timer3", StageLayout::SlideTickMs, Qt::PreciseTimer);
    connect(Timer3, &QTimer::timeout, this, &KeyboardPanel::slideStep);
}

void KeyboardPanel::start()
{
    Timer1->start();
    Timer4->start();
    // The dancer slides in from below.
    Pic1->move(StageLayout::DancerLeft, StageLayout::DancerTop + StageLayout::SlideDistance);
    Timer3->start();
}

// Stopping during the slide leaves the dancer where it is; the next start puts it back at the
// bottom.
void KeyboardPanel::stop()
{
    for (QTimer *t : {Timer1, Timer3, Timer4})
        t->stop();
}

void KeyboardPanel::slideStep()
{
    // The max prevents overshoot. With 3 pixels to go and a step of 8, it yields DancerTop and not
    // 5 pixels above it, so the equality test below is sure to end the slide.
    const int top = std::max(StageLayout::DancerTop, Pic1->y() - StageLayout::SlideStep);
    Pic1->move(StageLayout::DancerLeft, top);
    if (top == StageLayout::DancerTop) {
        Timer3->stop();
        Pic1->setFocus();
    }
}

void KeyboardPanel::focusStage()
{
    Pic1->setFocus();
}

// Pass false while another widget needs the keyboard, or Timer4 pulls the focus away within half a
// second.
void KeyboardPanel::keepKeysOnStage(bool on)
{
    if (on)
        Timer4->start();
    else
        Timer4->stop();
}

void KeyboardPanel::setSemitonesVisible(bool visible)
{
    for (int i = 0; i < KeyMap::KeyCount; ++i)
        if (!KeyMap::isWhite(i))
            Label65[i]->setVisible(visible);
    // The predicates given to both buttons depend on the visibility just changed, so both are
    // repainted.
    Picture15->update();
    Picture16->update();
}

void KeyboardPanel::chooseDancerSet(int set)
{
    // Remembered for showDancerFrame, which receives only a frame index.
    m_dancerSet = set;
    Pic1->showFrame(set, 0);
}

bool KeyboardPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_playable.contains(watched))
        return QObject::eventFilter(watched, event);
    // The pressed widget holds the mouse grab until release, so every move of
    // the drag arrives here and is mapped to whatever lies under the pointer.
    switch (event->type()) {
    // Qt sends a double click in place of the second of two quick presses. Without this case, fast
    // repeated clicks would lose notes.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        m_dragging = true;
        dragOverAt(me->globalPosition());
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The live button state is checked too, so a missed release cannot leave the pointer
        // playing without a button held.
        if (!m_dragging || !(me->buttons() & Qt::LeftButton))
            return false;
        dragOverAt(me->globalPosition());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragging = false;  // the last note sounds on
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Finds the deepest visible widget under the pointer and climbs its parents until one is in
// m_playable. Off the keys it reaches the stage or null, and nothing is played.
void KeyboardPanel::dragOverAt(const QPointF &globalPos)
{
    // childAt skips hidden widgets, so a hidden grid label cannot be played.
    for (QWidget *w = m_stage->childAt(m_stage->mapFromGlobal(globalPos).toPoint()); w && w != m_stage;
         w = w->parentWidget()) {
        const auto it = m_playable.constFind(w);
        if (it != m_playable.cend()) {
            // Called for each move, even within one key; telling a repeat from a new note is left
            // to the player.
            m_player.dragOver(it->first, it->second);
            return;
        }
    }
}

void KeyboardPanel::showLegendLit(int index)
{
    if (m_litLegend == index)
        return;
    if (m_litLegend >= 0) {
        setTextColor(Label6[m_litLegend], StageArt::practiceLegendColour(KeyMap::isWhite(m_litLegend),
                                                                          Picture1[m_litLegend]->practiceLight(),
                                                                          StageArt::LegendDark));
        Picture1[m_litLegend]->setLit(false);
    }
    setTextColor(Label6[index], StageArt::practiceLegendColour(KeyMap::isWhite(index), Picture1[index]->practiceLight(),
                                                                StageArt::LegendLit));
    Picture1[index]->setLit(true);
    m_litLegend = index;
}

void KeyboardPanel::showPracticeLights(const std::vector<KeyLight> &lights)
{
    for (int i = 0; i < KeyMap::KeyCount; ++i) {
        const KeyLight light = std::size_t(i) < lights.size() ? lights[std::size_t(i)] : KeyLight::None;
        if (Picture1[i]->practiceLight() == light)
            continue;
        Picture1[i]->setPracticeLight(light);
        const QColor normal = i == m_litLegend ? StageArt::LegendLit : StageArt::LegendDark;
        setTextColor(Label6[i], StageArt::practiceLegendColour(KeyMap::isWhite(i), light, normal));
    }
}

void KeyboardPanel::showDancerFrame(int index)
{
    Pic1->showFrame(m_dancerSet, index);
}

void KeyboardPanel::appendLog(const QString &line)
{
    // Once 500 lines are reached, each new one pushes out the oldest.
    Text1->appendPlainText(line);
}

void KeyboardPanel::moveLogCaretToEnd()
{
    // The log has no scroll bars, so moving the caret is what brings the newest line into view.
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
}

}  // namespace velorin
