/*
 * Runs a fixed-size, frameless window whose on-screen keys, grid cells and computer keyboard all
 * play through one note player. The constructor builds the widgets, then load() ties them to the
 * player and the output device. Pointer presses and drags come in through the event filter, which
 * looks up the widget under the pointer in m_playable and passes its path and index to m_player;
 * typed keys arrive by the dancer view's signal. The listener methods at the end let the player
 * light keys, change the dancer and write the log and recording. Timer4 keeps pulling the focus
 * back to the dancer view until the user starts editing text.
 */
#include "stage/Form1.h"

#include "stage/StageWidgets.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>

namespace velorin {

namespace {

// Where everything sits on the 800 × 570 stage.
namespace Layout {
// The panels keep a 14 pixel margin at left and right and 8 pixels between neighbours. In the top
// row the dancer frame ends at 14 + 191 = 205 and the log panel starts at 213; the last panel ends
// at 621 + 165 = 786, which is 800 - 14. Extra width for one panel must come from another in its
// row.
constexpr int TitleHeight = 34;
const QRect DancerFrame(14, 42, 191, 127);
const QRect LogPanel(213, 42, 130, 127);
const QRect Log(222, 64, 112, 98);
const QRect GridPanel(351, 42, 262, 127);
// Twelve cells of 18 pixels run from x 391 to 607 and six rows of 17 from y 64 to 166, just inside
// GridPanel, which ends at 613 and 169. The 40 pixels to the left hold the row names.
constexpr int GridLeft = 391, GridTop = 64, CellWidth = 18, CellHeight = 17;
const QRect StatusPanel(621, 42, 165, 127);
const QRect InstrumentStrip(14, 177, 380, 124);
const QRect ChoicePanel(402, 177, 211, 124);
const QRect SilencePanel(621, 177, 165, 58);
const QRect ViewPanel(621, 243, 165, 58);
const QRect AccompanimentPanel(14, 309, 440, 130);
const QRect RecorderPanel(462, 309, 324, 130);
const QRect KeyboardPanel(14, 447, 590, 116);
const QRect DancersPanel(612, 447, 174, 116);
// 38 white keys of 15 pixels reach from x 24 to 594, which leaves the same 10 pixels at both ends
// of KeyboardPanel.
constexpr int KeysLeft = 24, KeysTop = 455, WhiteWidth = 15, WhiteHeight = 100, BlackWidth = 11, BlackHeight = 62;
}  // namespace Layout

const QStringList RowNames = {QStringLiteral("低音"), QStringLiteral("中低"), QStringLiteral("中音"),
                              QStringLiteral("中高"), QStringLiteral("高音"), QStringLiteral("超高")};

const QColor LegendDark(0, 0, 0);
const QColor LegendLit(255, 250, 250);

// Works through the palette, so it suits labels without a style sheet colour. The grid cells set
// their colour in a style sheet, which would win over the palette.
void setTextColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// Draws a panel 3 pixels shorter than its rectangle and, if a mark is given, the mark on top in a
// nearly transparent colour. The mark's size is 42% of the height but at most 44: a height of 130
// would give 54.6 and is capped. Font and pen are restored afterwards, so callers keep their own.
void paintQuietPanel(QPainter &p, const QRect &r, const QString &title, const QString &mark)
{
    Art::paintPanel(p, QRectF(r).adjusted(0, 0, 0, -3), title);
    if (mark.isEmpty())
        return;
    // a large faint emblem of what the panel is for
    p.save();
    p.setFont(Art::font(std::min(r.height() * 0.42, 44.0)));
    p.setPen(QColor(0xc9, 0xd3, 0xf2, 22));
    p.drawText(QRectF(r).adjusted(0, 18, 0, -4), Qt::AlignCenter, mark);
    p.restore();
}

}  // namespace

// m_player receives this window as its listener before any widget exists, so nothing may be played
// until buildControls() has run. load() comes last because it needs the filled m_playable, the
// labels and timers, and the fixed size for centring.
Form1::Form1(QWidget *parent, MidiOut::ErrorSink errorSink)
    : QWidget(parent), m_out(sharedMidiOut()), m_player(m_out, this), m_errorSink(std::move(errorSink))
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velorin"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(800, 570);
    setFont(Art::font(9));
    buildControls();
    load();
}

Form1::~Form1() = default;

// Only creates and connects: the device stays untouched and both timers stay stopped until load().
// Everything made here has the window or one of its children as parent, so Qt deletes it with the
// window.
void Form1::buildControls()
{
    using namespace Layout;

    Picture14 = new PictureButton(QStringLiteral("Picture14"), this);
    Picture14->setGeometry(764, 7, 24, 22);
    Picture14->setToolTip(QStringLiteral("关闭"));
    Picture14->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        const QRectF c = r.adjusted(2, 1, -2, -1);
        QPainterPath path;
        path.addRoundedRect(c, 7, 7);
        p.fillPath(path, s == PictureButton::Normal ? QColor(255, 255, 255, 22)
                         : s == PictureButton::Hover ? Art::Coral : Art::Coral.darker(120));
        p.setPen(QPen(s == PictureButton::Normal ? Art::Mist : Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        const QPointF m = c.center();
        p.drawLine(m + QPointF(-4.5, -4.5), m + QPointF(4.5, 4.5));
        p.drawLine(m + QPointF(-4.5, 4.5), m + QPointF(4.5, -4.5));
    });
    connect(Picture14, &PictureButton::clicked, this, &QWidget::close);

    // The dancer in its frame.
    Picture2 = new velorin::DancerFrame(this);
    // The Layout:: prefix is needed because the rectangle has the same name as the widget class,
    // and the using directive above brings both into view.
    Picture2->setGeometry(Layout::DancerFrame);
    Pic1 = new DancerView(Picture2);
    Pic1->move(8, 8);
    // The view gets key events only while it has the focus, which is why Timer4 and focusStage()
    // keep giving it back. The Qt key and its modifiers are turned into the code that keyDown()
    // takes.
    connect(Pic1, &DancerView::keyPressed, this, [this](int key, Qt::KeyboardModifiers mods) {
        m_player.keyDown(KeyMap::virtualKeyOf(key, mods));
    });

    // The note log.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Log);
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);  // clicks on the log must not take the keys off the stage
    Text1->setMaximumBlockCount(500);   // it grows while the window is open; keep the newest lines
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // defaultTextOption() returns a copy, so the alignment takes effect only once the option is
    // set back on the document.
    QTextOption centred = Text1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Text1->document()->setDefaultTextOption(centred);
    Text1->setFont(Art::font(9.5, QFont::DemiBold));
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(10, 14, 32, 150); color: #fff6e6;"
                                        " border-radius: 6px; padding: 2px; }"));

    // The jianpu grid, six rows of twelve (the last five).
    for (int i = 0; i < KeyMap::KeyCount; ++i) {
        auto *cell = new QLabel(KeyMap::jianpu(i), this);
        cell->setObjectName(QStringLiteral("Label65_%1").arg(i));
        cell->setAlignment(Qt::AlignCenter);
        // The index gives column and row: key 13 is column 1, row 1, so it sits at x 391 + 18 =
        // 409, y 64 + 17 = 81. Taking one pixel off each size leaves a gap between cells.
        cell->setGeometry(GridLeft + (i % 12) * CellWidth, GridTop + (i / 12) * CellHeight, CellWidth - 1, CellHeight - 1);
        cell->setCursor(Art::handCursor());
        const bool natural = KeyMap::isWhite(i);
        cell->setFont(Art::font(natural ? 8.5 : 7, natural ? QFont::Bold : QFont::Normal));
        cell->setStyleSheet(natural ? QStringLiteral("QLabel { color: #1d223a; border-radius: 4px; background:"
                                                     " qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                                     " stop:0 #ffe9c7, stop:1 #ffc27a); }")
                                    : QStringLiteral("QLabel { color: #c9d3f2; background: rgba(201, 211, 242, 40);"
                                                     " border-radius: 4px; }"));
        Label65[i] = cell;
        m_playable.insert(cell, {PlayPath::Grid, i});
    }

    // The on-screen keys: white ones first, black ones above them.
    int whitesBefore = 0;
    std::array<int, KeyMap::KeyCount> left{};
    for (int i = 0; i < KeyMap::KeyCount; ++i) {
        if (KeyMap::isWhite(i)) {
            left[i] = KeysLeft + whitesBefore * WhiteWidth;
            ++whitesBefore;
        } else {
            // A black key straddles the border between the white key just placed and the next one.
            // Key 1 has one white key before it, so it starts at 24 + 15 - 5 = 34 and covers the
            // border at 39. It doesn't advance whitesBefore, as it takes no room in the row.
            left[i] = KeysLeft + whitesBefore * WhiteWidth - BlackWidth / 2;
        }
    }
    // Qt stacks later siblings above earlier ones. Making all white keys in the first pass and the
    // black ones in the second puts the black keys on top, both for drawing and for childAt() in
    // dragOverAt(). A single pass would let a white key cover half of the black key before it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < KeyMap::KeyCount; ++i) {
            const bool white = KeyMap::isWhite(i);
            if (white != (pass == 0))
                continue;
            auto *key = new KeyCap(i, this);
            key->setGeometry(left[i], KeysTop, white ? WhiteWidth : BlackWidth, white ? WhiteHeight : BlackHeight);
            auto *legend = new QLabel(KeyMap::legend(i), key);
            legend->setObjectName(QStringLiteral("Label6_%1").arg(i));
            legend->setAlignment(Qt::AlignCenter);
            // Lets the press go to the key itself, which is the widget registered in m_playable
            // and watched by the event filter.
            legend->setAttribute(Qt::WA_TransparentForMouseEvents);
            legend->setFont(Art::font(white ? 7.5 : 6, QFont::Bold));
            legend->setGeometry(white ? QRect(0, WhiteHeight - 26, WhiteWidth, 16)
                                      : QRect(1, BlackHeight - 17, BlackWidth - 2, 14));
            setTextColor(legend, LegendDark);
            Picture1[i] = key;
            Label6[i] = legend;
            m_playable.insert(key, {PlayPath::Keys, i});
        }
    }

    // Status: the key played last and the output device.
    Label155 = new QLabel(QStringLiteral("0"), this);
    Label155->setObjectName(QStringLiteral("Label155"));
    Label155->setAlignment(Qt::AlignCenter);
    Label155->setGeometry(StatusPanel.right() - 62, StatusPanel.top() + 34, 50, 34);
    Label155->setFont(Art::font(20, QFont::Bold));
    setTextColor(Label155, Art::Amber);
    Label43 = new QLabel(this);
    Label43->setObjectName(QStringLiteral("Label43"));
    Label43->setGeometry(StatusPanel.left() + 12, StatusPanel.bottom() - 34, StatusPanel.width() - 24, 20);
    Label43->setFont(Art::font(8));
    setTextColor(Label43, Art::Mist);

    // Areas that silence the keyboard when the pointer moves over them.
    Label1 = new HoverArea(HoverArea::InstrumentStrip, this);
    Label1->setGeometry(InstrumentStrip);
    Picture17 = new HoverArea(HoverArea::SilencePanel, this);
    Picture17->setGeometry(Layout::SilencePanel);
    connect(Label1, &HoverArea::pointerMoved, this, [this] { m_player.silence(); });
    connect(Picture17, &HoverArea::pointerMoved, this, [this] { m_player.silence(); });

    // Recorder corner: the recording text, the name box and the two focus buttons.
    RecoMid = new QPlainTextEdit(this);
    RecoMid->setObjectName(QStringLiteral("RecoMid"));
    RecoMid->setGeometry(RecorderPanel.left() + 10, RecorderPanel.top() + 28, 160, RecorderPanel.height() - 40);
    RecoMid->setFont(Art::font(8.5));
    RecoMid->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(10, 14, 32, 150); color: #fff6e6;"
                                          " border: 1px solid rgba(255, 179, 71, 70); border-radius: 6px; }"));
    MidName = new QLineEdit(this);
    MidName->setObjectName(QStringLiteral("MidName"));
    MidName->setToolTip(QStringLiteral(" 双击可进行编辑，回车后可继续键盘弹奏"));
    MidName->setGeometry(RecorderPanel.left() + 180, RecorderPanel.top() + 46, 134, 24);
    MidName->setFont(Art::font(9));
    MidName->setStyleSheet(QStringLiteral("QLineEdit { background: #fff6e6; color: #1d223a; border: 1px solid #e07b1f;"
                                          " border-radius: 6px; padding: 0 6px; }"));
    // This filter notices clicks into the name box, so that Timer4 stops before it can take the
    // focus away again.
    MidName->installEventFilter(this);
    Picture61 = new PictureButton(QStringLiteral("Picture61"), this);
    Picture61->setGeometry(RecorderPanel.left() + 180, RecorderPanel.bottom() - 38, 64, 28);
    Picture61->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, QStringLiteral("弹奏"), s, Art::ButtonStyle::Warm, 9.5);
    });
    Picture62 = new PictureButton(QStringLiteral("Picture62"), this);
    Picture62->setGeometry(RecorderPanel.left() + 250, RecorderPanel.bottom() - 38, 64, 28);
    Picture62->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, QStringLiteral("修改"), s, Art::ButtonStyle::Cool, 9.5);
    });

    // Timer1 gives back the repeat permission; Timer4 keeps the keys on the stage.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // The tick also tells the player whether the left button is still held, which it can't see for
    // itself as it gets only key codes and indices.
    connect(Timer1, &QTimer::timeout, this,
            [this] { m_player.onRepeatTick(QApplication::mouseButtons() & Qt::LeftButton); });
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(500);
    // A click into RecoMid alone therefore keeps the focus for half a second at most. To edit
    // there the user presses Picture62, which stops this timer.
    connect(Timer4, &QTimer::timeout, this, [this] { Pic1->setFocus(); });
    // QTimer::start has an overload that takes an interval; the one without arguments is picked so
    // that the 500 ms set above stay in force.
    connect(MidName, &QLineEdit::returnPressed, Timer4, qOverload<>(&QTimer::start));
    connect(Picture61, &PictureButton::clicked, Timer4, qOverload<>(&QTimer::start));
    // The timer must stop first, or its next tick would move the focus from the recording text
    // back to the dancer view.
    connect(Picture62, &PictureButton::clicked, this, [this] {
        Timer4->stop();
        RecoMid->setFocus();
    });
}

// Puts the window into its starting state. The error sink is installed before the device list is
// read, so that a failure there or on opening can already be shown. The timers start near the end,
// when the widgets and the player they act on are ready.
void Form1::load()
{
    if (!m_errorSink) {
        // The sink is stored in m_out, which this window only refers to and doesn't own. The
        // guarded pointer turns null once the window is gone, and the box then simply has no
        // parent.
        QPointer<Form1> self(this);
        m_errorSink = [self](const QString &text) {
            QMessageBox box(self);
            box.setWindowTitle(QStringLiteral("Velorin"));
            box.setText(text);
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
        };
    }
    m_out.setErrorSink(m_errorSink);

    // The chord names are filled here once the accompaniment exists.

    // The output device: entry 0 of the device list opens. Without any device
    // the stage still opens (keys light and log) after saying so once.
    if (m_out.FillDeviceList(ComDevies)) {
        selectDevice(0);
    } else {
        // The label gets its text before the error is shown, since the default sink's box blocks
        // here until it is dismissed.
        Label43->setText(QStringLiteral("没有可用的输出设备"));
        m_out.ShowDeviceError(MidiErrNoDevice);
    }
    m_out.ProgramChange(0, 0, 2);

    // A press on a key or grid label starts a drag that plays what it crosses.
    for (auto it = m_playable.cbegin(); it != m_playable.cend(); ++it)
        const_cast<QObject *>(it.key())->installEventFilter(this);

    // The performance library list is read here once the library exists.

    m_player.setVelocity(127);
    m_player.setRecorderMode(RecorderStopped);
    // Accompaniment and rhythm start off, and the recorder's timers stopped, once they exist.

    // Above all other windows: set with the window flags.

    Timer1->start();
    Timer4->start();

    // The instrument list is filled, and the dancer slides in, here once they exist.

    m_player.setBaseNote(36);

    // Without a screen the window stays where the system puts it. Otherwise it is centred in the
    // area left free by task bars: with 1920 × 1040 available from the origin, the centre (959,
    // 519) less (399, 284) gives (560, 235).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The dancer set and the library count follow here once they exist.
}

// An entry outside the list is ignored, so the current device and its label stay as they are. The
// name is repeated as a tooltip because the label is only 141 pixels wide and may cut it off.
void Form1::selectDevice(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(ComDevies.size()))
        return;
    m_out.OpenDevice(ComDevies[entry].id);
    Label43->setText(ComDevies[entry].name);
    Label43->setToolTip(ComDevies[entry].name);
}

// The flag makes the shutdown run once even if another close event arrives. The timers stop before
// the device closes so that no tick reaches the player afterwards, and closed() comes last so that
// its receivers find the device already released. Accepting the event lets WA_DeleteOnClose delete
// the window.
void Form1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        Timer1->stop();
        Timer4->stop();
        m_out.CloseDevice();
        m_out.setErrorSink({});  // this window's boxes end with it
        emit closed();
    }
    event->accept();
}

// Serves two kinds of watched widget: the name box, where a click only pauses Timer4, and the
// widgets in m_playable, where left presses and drags play. Returning true consumes the event;
// false lets the widget handle it as usual.
bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MidName) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            Timer4->stop();
            MidName->setFocus();
        }
        // The name box still needs the press itself to place its caret or select a word.
        return false;
    }
    if (!m_playable.contains(watched))
        return QWidget::eventFilter(watched, event);
    // The pressed widget holds the mouse grab until release, so every move of
    // the drag arrives here and is mapped to whatever lies under the pointer.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second of two quick presses as a double click instead of a press. Without
    // this case every other tap in a fast repeat would be silent.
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
        // Checking the held buttons as well as the flag keeps a drag from going on when its
        // release never arrived here.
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
        return QWidget::eventFilter(watched, event);
    }
}

// Climbs from the innermost widget at the point up to the window and plays the first one found in
// m_playable. Outside the window, or over a widget that isn't listed, nothing happens. It runs on
// every move, so the player is called again even while the pointer stays on one key.
void Form1::dragOverAt(const QPointF &globalPos)
{
    // childAt skips hidden widgets, so a hidden grid label cannot be played.
    for (QWidget *w = childAt(mapFromGlobal(globalPos).toPoint()); w && w != this; w = w->parentWidget()) {
        const auto it = m_playable.constFind(w);
        if (it != m_playable.cend()) {
            m_player.dragOver(it->first, it->second);
            return;
        }
    }
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    // The window has no title bar of the system; its own top strip moves it.
    if (event->button() == Qt::LeftButton && event->position().y() < Layout::TitleHeight) {
        m_movingWindow = true;
        // Remembers where inside the window it was grabbed. With the window at (100, 50) and a
        // press at (300, 60) the offset is (200, 10); moving the pointer to (310, 65) then puts
        // the window at (110, 55).
        m_moveOffset = event->globalPosition() - QPointF(pos());
    }
    QWidget::mousePressEvent(event);
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    if (m_movingWindow && (event->buttons() & Qt::LeftButton))
        move((event->globalPosition() - m_moveOffset).toPoint());
    QWidget::mouseMoveEvent(event);
}

void Form1::mouseReleaseEvent(QMouseEvent *event)
{
    m_movingWindow = false;
    QWidget::mouseReleaseEvent(event);
}

// Paints what lies behind the child widgets, from the backdrop up. Captions take their place from
// the labels they belong to, so moving a label in buildControls() moves its caption too.
void Form1::paintEvent(QPaintEvent *)
{
    using namespace Layout;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all = rect();
    Art::paintBackdrop(p, all);

    // Title strip.
    QLinearGradient bar(QPointF(0, 0), QPointF(0, TitleHeight));
    bar.setColorAt(0, QColor(0x2c, 0x36, 0x6b, 200));
    bar.setColorAt(1, QColor(0x14, 0x1a, 0x33, 120));
    p.fillRect(QRectF(0, 0, width(), TitleHeight), bar);
    p.setPen(QPen(QColor(0xff, 0xb3, 0x47, 90), 1));
    // The half pixel centres the one pixel pen on a pixel row, which keeps the line sharp under
    // antialiasing.
    p.drawLine(QPointF(0, TitleHeight - 0.5), QPointF(width(), TitleHeight - 0.5));
    p.setFont(Art::font(14, QFont::Bold));
    p.setPen(Art::Amber);
    p.drawText(QRectF(16, 0, 200, TitleHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Velorin"));
    p.setFont(Art::font(9.5));
    p.setPen(Art::Mist);
    p.drawText(QRectF(104, 1, 300, TitleHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("演奏舞台"));

    // Panels.
    paintQuietPanel(p, LogPanel, QStringLiteral("音符"), QString());
    paintQuietPanel(p, GridPanel, QStringLiteral("简谱"), QString());
    paintQuietPanel(p, StatusPanel, QStringLiteral("状态"), QString());
    paintQuietPanel(p, ChoicePanel, QStringLiteral("音调 · 音量 · 设备"), QStringLiteral("♪"));
    paintQuietPanel(p, ViewPanel, QStringLiteral("显示"), QString());
    paintQuietPanel(p, AccompanimentPanel, QStringLiteral("和弦伴奏 · 速度 · 节拍"), QStringLiteral("♬"));
    paintQuietPanel(p, RecorderPanel, QStringLiteral("录音"), QString());
    paintQuietPanel(p, KeyboardPanel, QString(), QString());
    paintQuietPanel(p, DancersPanel, QStringLiteral("舞者"), QStringLiteral("☆"));

    // Row names of the jianpu grid.
    p.setFont(Art::font(8, QFont::Bold));
    for (int row = 0; row < RowNames.size(); ++row) {
        // Uses the same row origin and height as the cells, so each name lines up with its row.
        // The box runs from x 357 to 387 and leaves 4 pixels before the first cell.
        const QRectF r(GridPanel.left() + 6, GridTop + row * CellHeight, GridLeft - GridPanel.left() - 10, CellHeight - 1);
        p.setPen(Art::Mist);
        p.drawText(r, Qt::AlignVCenter | Qt::AlignRight, RowNames[row]);
    }

    // Captions of the status panel and the recorder corner.
    p.setFont(Art::font(8));
    p.setPen(QColor(0xc9, 0xd3, 0xf2, 200));
    p.drawText(QRectF(Label155->x(), StatusPanel.top() + 22, Label155->width(), 14), Qt::AlignCenter,
               QStringLiteral("键号"));
    p.drawText(QRectF(Label43->x(), Label43->y() - 16, 100, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("设备"));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawLine(QPointF(StatusPanel.left() + 12, Label43->y() - 21.5), QPointF(StatusPanel.right() - 12, Label43->y() - 21.5));
    p.setPen(QColor(0xc9, 0xd3, 0xf2, 200));
    p.drawText(QRectF(MidName->x(), MidName->y() - 17, MidName->width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("曲名"));

    // The rail the keys hang from.
    QLinearGradient rail(QPointF(0, KeysTop - 6), QPointF(0, KeysTop));
    rail.setColorAt(0, QColor(0x5a, 0x2f, 0x12));
    rail.setColorAt(1, QColor(0x2a, 0x14, 0x08));
    // 38 is the number of white keys: five octaves of seven, plus the keys 60, 62 and 64. It has
    // to follow any change of KeyCount.
    const int keysRight = KeysLeft + 38 * WhiteWidth;
    p.fillRect(QRectF(KeysLeft - 2, KeysTop - 5, keysRight - KeysLeft + 4, 5), rail);
    p.setPen(QPen(QColor(0xff, 0xb3, 0x47, 160), 1));
    p.drawLine(QPointF(KeysLeft - 2, KeysTop - 5.5), QPointF(keysRight + 2, KeysTop - 5.5));
}

// What the note player asks the window to show.

void Form1::showLegendLit(int index)
{
    // At most one key is lit, and m_litLegend holds its index, or -1 before the first. A repeat of
    // the same key changes nothing. The index must be 0..64, since it goes into the arrays
    // unchecked.
    if (m_litLegend == index)
        return;
    // The old key goes dark before the new one lights, label and key cap together: going from 3 to
    // 7 resets both for 3, then sets both for 7.
    if (m_litLegend >= 0) {
        setTextColor(Label6[m_litLegend], LegendDark);
        Picture1[m_litLegend]->setLit(false);
    }
    setTextColor(Label6[index], LegendLit);
    Picture1[index]->setLit(true);
    m_litLegend = index;
}

void Form1::showDancerFrame(int index)
{
    Pic1->showFrame(index);
}

void Form1::showLastKey(int index)
{
    Label155->setText(QString::number(index));
}

// Each call adds a line of its own; past 500 lines the oldest are dropped by the limit set in
// buildControls().
void Form1::appendLog(const QString &line)
{
    Text1->appendPlainText(line);
}

void Form1::appendRecording(const QString &code)
{
    // textCursor() returns a copy, so the code goes to the end of the text while a caret the user
    // has placed further up stays there. No separator is added between codes.
    QTextCursor c = RecoMid->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(code);
}

void Form1::moveLogCaretToEnd()
{
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
}

// Moves the visible caret, which appendRecording() leaves alone, and scrolls the newest code into
// view.
void Form1::moveRecordingCaretToEnd()
{
    RecoMid->moveCursor(QTextCursor::End);
    RecoMid->ensureCursorVisible();
}

// Does at once what Timer4 would do at its next tick, and works even while that timer is stopped.
void Form1::focusStage()
{
    Pic1->setFocus();
}

}  // namespace velorin
