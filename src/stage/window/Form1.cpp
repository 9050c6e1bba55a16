#include "stage/window/Form1.h"

#include "sound/InstrumentCatalogue.h"
#include "stage/ChordNames.h"
#include "stage/window/DancerArt.h"
#include "stage/window/StageWidgets.h"
#include "ui/Art.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace velorin {

namespace {

// Where everything sits on the 800 x 570 stage: a title strip and four rows.
namespace Layout {
constexpr int TitleHeight = 30;
// Row 1: dancer, note log, jianpu grid, status.
const QRect DancerFrame(8, 36, 191, 127);
const QRect LogPanel(205, 36, 110, 128);
const QRect GridPanel(321, 36, 262, 128);
constexpr int GridLeft = 361, GridTop = 59, CellWidth = 18, CellHeight = 17;
const QRect StatusPanel(589, 36, 203, 128);
// Row 2: instruments, key / volume / device, the silencing panel.
const QRect InstrumentStrip(8, 170, 466, 120);
constexpr int QuickLeft = 16, QuickTop = 190, QuickWidth = 46, QuickHeight = 47;
const QRect InstrumentList(344, 192, 122, 92);
const QRect ChoicePanel(480, 170, 200, 120);
const QRect SilencePanel(686, 170, 106, 120);
// Row 3: accompaniment, recorder, library.
const QRect AccompanimentPanel(8, 296, 404, 150);
const QRect RecorderPanel(418, 296, 182, 150);
const QRect LibraryPanel(606, 296, 186, 150);
// Row 4: keyboard and the character buttons.
const QRect KeyboardPanel(8, 452, 592, 114);
const QRect DancersPanel(606, 452, 186, 114);
constexpr int KeysLeft = 19, KeysTop = 462, WhiteWidth = 15, WhiteHeight = 96, BlackWidth = 11, BlackHeight = 60;
// The resting place of the dancer picture inside its frame.
constexpr int DancerLeft = 8, DancerTop = 8, SlideDistance = 200, SlideStep = 10, SlideTickMs = 10;
}  // namespace Layout

const QStringList RowNames = {QStringLiteral("低音"), QStringLiteral("中低"), QStringLiteral("中音"),
                              QStringLiteral("中高"), QStringLiteral("高音"), QStringLiteral("超高")};

const QColor LegendDark(0, 0, 0);
const QColor LegendLit(255, 250, 250);
const QColor Caption(0xc9, 0xd3, 0xf2, 210);
const QColor MarkerYellow(0xff, 0xe0, 0x4a);

void setTextColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, double pointSize,
                  int weight, const QColor &colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(Art::font(pointSize, weight));
    label->setAlignment(align);
    setTextColor(label, colour);
    return label;
}

// A marker that sits over a choice and lets clicks through to it.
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

const QString DarkList = QStringLiteral(
    "QListWidget { background: rgba(10, 14, 32, 160); color: #fff6e6; border: 1px solid rgba(255, 255, 255, 40);"
    " border-radius: 6px; padding: 2px; outline: none; }"
    " QListWidget::item { padding: 1px 4px; border-radius: 3px; }"
    " QListWidget::item:hover { background: rgba(255, 179, 71, 40); }"
    " QListWidget::item:selected { background: #ffb347; color: #1d223a; }"
    " QListWidget:disabled { color: rgba(255, 246, 230, 90); }"
    " QScrollBar:vertical { background: transparent; width: 7px; margin: 2px; }"
    " QScrollBar::handle:vertical { background: rgba(201, 211, 242, 90); border-radius: 3px; min-height: 16px; }"
    " QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
    " QScrollBar::add-page, QScrollBar::sub-page { background: none; }");

const QString DarkText = QStringLiteral(
    "QPlainTextEdit { background: rgba(10, 14, 32, 150); color: #fff6e6;"
    " border: 1px solid rgba(255, 179, 71, 70); border-radius: 6px; }"
    " QScrollBar:vertical { background: transparent; width: 7px; margin: 2px; }"
    " QScrollBar::handle:vertical { background: rgba(201, 211, 242, 90); border-radius: 3px; min-height: 16px; }"
    " QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
    " QScrollBar::add-page, QScrollBar::sub-page { background: none; }");

// The recorder's five buttons left to right, with their symbols.
enum class Symbol { Record, Play, Pause, Stop, Save };
struct RecorderButton {
    const char *control;
    const char *word;
    Symbol symbol;
};
const std::array<RecorderButton, 5> RecorderButtons{{
    {"Image6", "录制", Symbol::Record},
    {"Image5", "播放", Symbol::Play},
    {"Image4", "暂停", Symbol::Pause},
    {"Image3", "停止", Symbol::Stop},
    {"Image2", "存盘", Symbol::Save},
}};

void paintSymbol(QPainter &p, const QPointF &c, Symbol symbol)
{
    p.save();
    p.setPen(Qt::NoPen);
    switch (symbol) {
    case Symbol::Record:
        p.setBrush(Art::Coral);
        p.drawEllipse(c, 4, 4);
        break;
    case Symbol::Play: {
        QPainterPath tri;
        tri.moveTo(c + QPointF(-3.5, -4.5));
        tri.lineTo(c + QPointF(4.5, 0));
        tri.lineTo(c + QPointF(-3.5, 4.5));
        tri.closeSubpath();
        p.fillPath(tri, QColor(0x7a, 0xe0, 0x7a));
        break;
    }
    case Symbol::Pause:
        p.setBrush(Art::Amber);
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 4.5, 3, 9), 1, 1);
        p.drawRoundedRect(QRectF(c.x() + 1, c.y() - 4.5, 3, 9), 1, 1);
        break;
    case Symbol::Stop:
        p.setBrush(QColor(0x7a, 0xa8, 0xff));
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 4, 8, 8), 1.5, 1.5);
        break;
    case Symbol::Save: {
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

Form1::Form1(QWidget *parent, MidiOut::ErrorSink messageSink)
    : QWidget(parent),
      m_out(sharedMidiOut()),
      m_player(m_out, this),
      m_controls(m_out, m_player),
      m_recorder(m_player, m_ticks, this),
      m_library(PerformanceLibrary::defaultFolder()),
      m_accompaniment(m_out, m_player, m_ticks, this),
      m_messageSink(std::move(messageSink))
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velorin"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(800, 570);
    setFont(Art::font(9));
    buildKeyboard();
    buildSettings();
    buildRecorder();
    buildAccompaniment();
    buildDancers();
    buildTimers();
    load();
}

Form1::~Form1() = default;

PictureButton *Form1::wordButton(const QString &name, const QRect &geometry, const QString &word, int style,
                                 double pointSize, std::function<bool()> active)
{
    auto *button = new PictureButton(name, this);
    button->setGeometry(geometry);
    const auto buttonStyle = static_cast<Art::ButtonStyle>(style);
    button->setPainter([word, buttonStyle, pointSize, active](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, word, s, buttonStyle, pointSize);
        if (active && active()) {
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
    });
    return button;
}

void Form1::buildKeyboard()
{
    using namespace Layout;

    Picture14 = new PictureButton(QStringLiteral("Picture14"), this);
    Picture14->setGeometry(768, 4, 24, 22);
    Picture14->setToolTip(QStringLiteral("关闭"));
    Picture14->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        const QRectF c = r.adjusted(2, 1, -2, -1);
        QPainterPath path;
        path.addRoundedRect(c, 7, 7);
        p.fillPath(path, s == PictureButton::Normal ? QColor(255, 255, 255, 22)
                         : s == PictureButton::Hover ? Art::Coral : Art::Coral.darker(120));
        p.setPen(QPen(s == PictureButton::Normal ? Art::Mist : Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        const QPointF m = c.center() + QPointF(0, s == PictureButton::Pressed ? 1 : 0);
        p.drawLine(m + QPointF(-4.5, -4.5), m + QPointF(4.5, 4.5));
        p.drawLine(m + QPointF(-4.5, 4.5), m + QPointF(4.5, -4.5));
    });
    connect(Picture14, &PictureButton::clicked, this, &QWidget::close);

    // Window order, in the title strip beside the close button.
    Picture59 = wordButton(QStringLiteral("Picture59"), QRect(664, 5, 48, 21), QStringLiteral("前置"),
                           int(Art::ButtonStyle::Quiet), 8, [this] { return windowFlags() & Qt::WindowStaysOnTopHint; });
    Picture60 = wordButton(QStringLiteral("Picture60"), QRect(714, 5, 48, 21), QStringLiteral("置后"),
                           int(Art::ButtonStyle::Quiet), 8, [this] { return windowFlags() & Qt::WindowStaysOnBottomHint; });
    Picture59->setToolTip(QStringLiteral("窗口总在最前"));
    Picture60->setToolTip(QStringLiteral("窗口放到最后"));
    connect(Picture59, &PictureButton::clicked, this, [this] { keepOnTop(true); });
    connect(Picture60, &PictureButton::clicked, this, [this] { keepOnTop(false); });

    // The dancer in its frame.
    Picture2 = new velorin::DancerFrame(this);
    Picture2->setGeometry(Layout::DancerFrame);
    Pic1 = new DancerView(Picture2);
    Pic1->move(DancerLeft, DancerTop);
    connect(Pic1, &DancerView::keyPressed, this, [this](int key, Qt::KeyboardModifiers mods) {
        m_player.keyDown(KeyMap::virtualKeyOf(key, mods));
    });

    // The note log.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(LogPanel.adjusted(8, 24, -8, -10));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);  // clicks on the log must not take the keys off the stage
    Text1->setMaximumBlockCount(500);   // it grows while the window is open; keep the newest lines
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    Picture15 = wordButton(QStringLiteral("Picture15"), QRect(GridPanel.right() - 131, GridPanel.top() + 3, 62, 20),
                           QStringLiteral("显示半音"), int(Art::ButtonStyle::Quiet), 7.5,
                           [this] { return Label65[1]->isVisibleTo(this); });
    Picture16 = wordButton(QStringLiteral("Picture16"), QRect(GridPanel.right() - 67, GridPanel.top() + 3, 62, 20),
                           QStringLiteral("隐藏半音"), int(Art::ButtonStyle::Quiet), 7.5,
                           [this] { return !Label65[1]->isVisibleTo(this); });
    connect(Picture15, &PictureButton::clicked, this, [this] { setSemitonesVisible(true); });
    connect(Picture16, &PictureButton::clicked, this, [this] { setSemitonesVisible(false); });

    // The on-screen keys: white ones first, black ones above them.
    int whitesBefore = 0;
    std::array<int, KeyMap::KeyCount> left{};
    for (int i = 0; i < KeyMap::KeyCount; ++i) {
        if (KeyMap::isWhite(i)) {
            left[i] = KeysLeft + whitesBefore * WhiteWidth;
            ++whitesBefore;
        } else {
            left[i] = KeysLeft + whitesBefore * WhiteWidth - BlackWidth / 2;
        }
    }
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

    // The silencing panel.
    Picture17 = new HoverArea(HoverArea::SilencePanel, this);
    Picture17->setGeometry(Layout::SilencePanel);
    connect(Picture17, &HoverArea::pointerMoved, this, [this] { m_player.silence(); });
}

void Form1::buildSettings()
{
    using namespace Layout;

    // The instrument area: behind the quick choices, silencing like the panel.
    Label1 = new HoverArea(HoverArea::InstrumentStrip, this);
    Label1->setGeometry(InstrumentStrip);
    Label1->setSideTitle(QStringLiteral("全部音色"), InstrumentList.left() - InstrumentStrip.left());
    connect(Label1, &HoverArea::pointerMoved, this, [this] { m_player.silence(); });

    const auto &quick = StageControls::quickInstruments();
    for (int i = 0; i < StageControls::QuickCount; ++i) {
        auto *choice = new PictureButton(QString::fromLatin1(quick[i].control), this);
        choice->setGeometry(QuickLeft + (i % 7) * QuickWidth, QuickTop + (i / 7) * QuickHeight, QuickWidth - 2,
                            QuickHeight - 2);
        const QString name = quick[i].name;
        choice->setToolTip(name);
        choice->setPainter([i, name](QPainter &p, const QRectF &r, PictureButton::State s) {
            p.setRenderHint(QPainter::Antialiasing);
            if (s != PictureButton::Normal) {
                QPainterPath glow;
                glow.addRoundedRect(r.adjusted(1, 1, -1, -1), 7, 7);
                p.fillPath(glow, s == PictureButton::Pressed ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 26));
            }
            const double sink = s == PictureButton::Pressed ? 1 : 0;
            paintInstrument(p, QRectF(r.left() + 4, r.top() + 2 + sink, r.width() - 8, r.height() - 16), i);
            p.setFont(Art::font(name.size() > 3 ? 6.5 : 7.5, QFont::DemiBold));
            p.setPen(s == PictureButton::Normal ? Art::Mist : Art::Ivory);
            p.drawText(QRectF(r.left(), r.bottom() - 14 + sink, r.width(), 13), Qt::AlignCenter, name);
        });
        connect(choice, &PictureButton::clicked, this, [this, i] {
            m_controls.chooseQuickInstrument(i);
            showSettings();
        });
        m_quick[i] = choice;
    }
    Shape1 = new ChoiceFrame(this);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(InstrumentList);
    List1->setFont(Art::font(8));
    List1->setFocusPolicy(Qt::NoFocus);  // the keys stay on the stage
    List1->setStyleSheet(DarkList);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setCursor(Art::handCursor());
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_controls.chooseListProgram(List1->row(item));
        showSettings();
        Pic1->setFocus();
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_controls.chooseListProgram(List1->row(item), true);
        showSettings();
        Pic1->setFocus();
    });

    // Key selector: two rows of six little keys.
    const auto &keys = StageControls::keyChoices();
    for (int i = 0; i < StageControls::KeyChoiceCount; ++i) {
        auto *cell = new PictureButton(QString::fromLatin1(keys[i].control), this);
        cell->setGeometry(ChoicePanel.left() + 14 + (i % 6) * 30, ChoicePanel.top() + 24 + (i / 6) * 22, 28, 20);
        const QString name = keys[i].name;
        const bool sharp = name.endsWith(QLatin1Char('#'));
        cell->setPainter([name, sharp](QPainter &p, const QRectF &r, PictureButton::State s) {
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF body = r.adjusted(1, 1, -1, -2).translated(0, s == PictureButton::Pressed ? 1 : 0);
            QLinearGradient g(body.topLeft(), body.bottomLeft());
            g.setColorAt(0, sharp ? QColor(0x3a, 0x40, 0x6a) : QColor(0xff, 0xf2, 0xdc));
            g.setColorAt(1, sharp ? QColor(0x1a, 0x1e, 0x38) : QColor(0xf2, 0xc8, 0x8a));
            QPainterPath path;
            path.addRoundedRect(body, 4, 4);
            p.fillPath(path, g);
            p.setPen(QPen(s == PictureButton::Hover ? Art::Amber : QColor(0, 0, 0, 90), 1));
            p.drawPath(path);
            p.setFont(Art::font(8, QFont::Bold));
            p.setPen(sharp ? Art::Mist : Art::Ink);
            p.drawText(body, Qt::AlignCenter, name);
        });
        connect(cell, &PictureButton::clicked, this, [this, i] {
            m_controls.chooseKey(i);
            showSettings();
        });
        m_keys[i] = cell;
    }
    Label9 = makeMarker(this, QStringLiteral("Label9"),
                        QStringLiteral("QLabel { background: #6b7088; color: white; border: 1px solid #ffb347;"
                                       " border-radius: 4px; }"));

    // Volume and device choices: little round-cornered chips with a caption before them.
    auto chip = [](const QString &caption) {
        return [caption](QPainter &p, const QRectF &r, PictureButton::State s) {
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
        };
    };
    const auto &volumes = StageControls::volumeChoices();
    for (int i = 0; i < StageControls::VolumeCount; ++i) {
        auto *cell = new PictureButton(QString::fromLatin1(volumes[i].control), this);
        cell->setGeometry(ChoicePanel.left() + 58 + i * 34, ChoicePanel.top() + 72, 32, 20);
        cell->setPainter(chip(volumes[i].caption));
        connect(cell, &PictureButton::clicked, this, [this, i] {
            m_controls.chooseVolume(i);
            showSettings();
        });
        m_volumes[i] = cell;
    }
    Label37 = makeMarker(this, QStringLiteral("Label37"),
                         QStringLiteral("QLabel { background: #1a1f3d; color: #ffe04a; border: 1px solid #ffb347;"
                                        " border-radius: 5px; }"));
    for (int n = 1; n <= StageControls::DeviceChoiceCount; ++n) {
        auto *cell = new PictureButton(QStringLiteral("Label%1").arg(33 + n), this);
        cell->setGeometry(ChoicePanel.left() + 58 + (n - 1) * 34, ChoicePanel.top() + 96, 32, 20);
        cell->setPainter(chip(QString::number(n)));
        cell->setToolTip(QStringLiteral("输出设备 %1").arg(n));
        connect(cell, &PictureButton::clicked, this, [this, n] { chooseDeviceButton(n); });
        m_devices[n - 1] = cell;
    }
    m_devices[2]->hide();  // laid out for a third device, not offered
    Label4 = makeMarker(this, QStringLiteral("Label4"),
                        QStringLiteral("QLabel { background: #1a1f3d; color: #ffe04a; border: 1px solid #ffb347;"
                                       " border-radius: 5px; }"));

    // The status panel.
    const int x = StatusPanel.left() + 12;
    const int w = StatusPanel.width() - 24;
    const int top = StatusPanel.top() + 26;
    Label155 = makeLabel(this, QStringLiteral("Label155"), QStringLiteral("0"),
                         QRect(StatusPanel.right() - 50, StatusPanel.top() + 2, 42, 24), 15, QFont::Bold, Art::Amber,
                         Qt::AlignRight | Qt::AlignVCenter);
    Label44 = makeLabel(this, QStringLiteral("Label44"), QString(), QRect(x, top, w, 20), 9.5, QFont::Bold, Art::Ivory);
    Label154 = makeLabel(this, QStringLiteral("Label154"), QString(), QRect(x + 86, top + 22, 60, 20), 9,
                         QFont::Bold, Art::Amber);
    Label45 = makeLabel(this, QStringLiteral("Label45"), QString(), QRect(x + 36, top + 44, 50, 20), 9, QFont::Bold,
                        Art::Amber);
    Label46 = makeLabel(this, QStringLiteral("Label46"), QString(), QRect(x + 128, top + 44, 50, 20), 9, QFont::Bold,
                        Art::Amber);
    Label43 = makeLabel(this, QStringLiteral("Label43"), QString(), QRect(x + 36, top + 66, w - 36, 20), 8.5,
                        QFont::Normal, Art::Ivory);
}

void Form1::buildRecorder()
{
    using namespace Layout;
    const int left = RecorderPanel.left() + 8;

    static const QColor lampColours[Recorder::LampCount] = {QColor(255, 0, 0), QColor(0, 200, 0), QColor(64, 64, 0),
                                                            QColor(0, 0, 255), QColor(255, 0, 255)};
    for (int i = 0; i < Recorder::LampCount; ++i) {
        m_lamps[i] = new Lamp(QStringLiteral("Shape%1").arg(3 + i), lampColours[i], this);
        m_lamps[i]->setGeometry(RecorderPanel.right() - 82 + i * 15, RecorderPanel.top() + 6, 13, 13);
    }
    for (int i = 0; i < 5; ++i) {
        const RecorderButton &b = RecorderButtons[i];
        auto *button = new PictureButton(QString::fromLatin1(b.control), this);
        button->setGeometry(left + i * 34, RecorderPanel.top() + 24, 32, 30);
        const QString word = QString::fromUtf8(b.word);
        const Symbol symbol = b.symbol;
        button->setToolTip(word);
        button->setPainter([word, symbol](QPainter &p, const QRectF &r, PictureButton::State s) {
            Art::paintButton(p, r, QString(), s, Art::ButtonStyle::Quiet);
            const double sink = s == PictureButton::Pressed ? 1.5 : 0;
            paintSymbol(p, QPointF(r.center().x(), r.top() + 8 + sink), symbol);
            p.setFont(Art::font(7.5, QFont::Bold));
            p.setPen(Art::Ivory);
            p.drawText(QRectF(r.left(), r.top() + 13 + sink, r.width(), 13), Qt::AlignCenter, word);
        });
        m_recorderButtons[i] = button;
    }
    connect(m_recorderButtons[0], &PictureButton::clicked, this, [this] { m_recorder.record(); });
    connect(m_recorderButtons[1], &PictureButton::clicked, this, [this] { m_recorder.play(); });
    connect(m_recorderButtons[2], &PictureButton::clicked, this, [this] { m_recorder.pause(); });
    connect(m_recorderButtons[3], &PictureButton::clicked, this, [this] { m_recorder.stop(); });
    connect(m_recorderButtons[4], &PictureButton::clicked, this, [this] {
        const RecorderSaveResult result = m_recorder.save(m_library, MidName->text());
        showLibrary();
        if (!result.message.isEmpty())
            showMessage(result.message);
    });

    RecoMid = new QPlainTextEdit(this);
    RecoMid->setObjectName(QStringLiteral("RecoMid"));
    RecoMid->setGeometry(left, RecorderPanel.top() + 58, RecorderPanel.width() - 16, 56);
    RecoMid->setFont(Art::font(8.5));
    RecoMid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RecoMid->setStyleSheet(DarkText);
    RecoMid->setPlaceholderText(QStringLiteral("按“录制”后弹奏，录音记在这里"));
    connect(RecoMid, &QPlainTextEdit::textChanged, this, [this] {
        // Only the player's own edits go back; the recorder's are already its text.
        if (!m_showingRecording)
            m_recorder.setText(RecoMid->toPlainText());
    });

    Picture61 = wordButton(QStringLiteral("Picture61"), QRect(left, RecorderPanel.bottom() - 29, 80, 24),
                           QStringLiteral("弹奏"), int(Art::ButtonStyle::Warm), 9);
    Picture62 = wordButton(QStringLiteral("Picture62"), QRect(left + 86, RecorderPanel.bottom() - 29, 80, 24),
                           QStringLiteral("修改"), int(Art::ButtonStyle::Cool), 9);
    Picture61->setToolTip(QStringLiteral("回到键盘弹奏"));
    Picture62->setToolTip(QStringLiteral("手动修改录音"));

    // The library: name box, list, selected number and the delete button.
    const int libLeft = LibraryPanel.left() + 8;
    Label53 = makeLabel(this, QStringLiteral("Label53"), QStringLiteral("0"),
                        QRect(LibraryPanel.right() - 44, LibraryPanel.top() + 3, 22, 18), 9, QFont::Bold, Art::Amber,
                        Qt::AlignRight | Qt::AlignVCenter);
    MidName = new QLineEdit(this);
    MidName->setObjectName(QStringLiteral("MidName"));
    MidName->setToolTip(QStringLiteral(" 双击可进行编辑，回车后可继续键盘弹奏"));
    MidName->setPlaceholderText(QStringLiteral("输入曲名"));
    MidName->setGeometry(libLeft + 30, LibraryPanel.top() + 26, LibraryPanel.width() - 46, 22);
    MidName->setFont(Art::font(9));
    MidName->setStyleSheet(QStringLiteral("QLineEdit { background: #fff6e6; color: #1d223a; border: 1px solid #e07b1f;"
                                          " border-radius: 6px; padding: 0 6px; }"));
    MidName->installEventFilter(this);
    MidList = new QListWidget(this);
    MidList->setObjectName(QStringLiteral("MidList"));
    MidList->setGeometry(libLeft, LibraryPanel.top() + 52, LibraryPanel.width() - 16, 62);
    MidList->setFont(Art::font(8.5));
    MidList->setFocusPolicy(Qt::NoFocus);
    MidList->setStyleSheet(DarkList);
    MidList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MidList->setToolTip(QStringLiteral("双击载入录音"));
    MidList->setCursor(Art::handCursor());
    m_emptyLibrary = new QLabel(QStringLiteral("还没有存盘的演奏\n录好后起个名字，按“存盘”"), MidList->viewport());
    m_emptyLibrary->setAlignment(Qt::AlignCenter);
    m_emptyLibrary->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLibrary->setFont(Art::font(7.5));
    m_emptyLibrary->setStyleSheet(QStringLiteral("QLabel { color: rgba(201, 211, 242, 150); background: transparent; }"));
    m_emptyLibrary->setGeometry(0, 0, MidList->width() - 4, MidList->height() - 4);
    connect(MidList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_library.select(MidList->row(item));
        showLibrary();
    });
    connect(MidList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_library.select(MidList->row(item));
        const PerformanceLibrary::LoadResult loaded = m_library.Duqu();
        m_recorder.loadText(loaded.text);
        showLibrary();
        if (!loaded.message.isEmpty())
            showMessage(loaded.message);
    });
    // "所选编号：" is Label51, painted with the panel.
    Label52 = makeLabel(this, QStringLiteral("Label52"), QStringLiteral("0"),
                        QRect(libLeft + 62, LibraryPanel.bottom() - 28, 30, 22), 9, QFont::Bold, Art::Amber);
    Label38 = new QLabel(this);
    Label38->setObjectName(QStringLiteral("Label38"));
    Label38->hide();
    Label54 = new QLabel(this);
    Label54->setObjectName(QStringLiteral("Label54"));
    Label54->hide();
    Image7 = wordButton(QStringLiteral("Image7"), QRect(LibraryPanel.right() - 82, LibraryPanel.bottom() - 29, 74, 24),
                        QStringLiteral("删除所选"), int(Art::ButtonStyle::Danger), 8.5);
    connect(Image7, &PictureButton::clicked, this, [this] {
        const PerformanceLibrary::DeleteResult result = m_library.deleteSelected();
        showLibrary();
        if (result.selectLastInstrument)
            selectInstrument(PerformanceLibrary::ListInstrument);
        if (!result.message.isEmpty())
            showMessage(result.message);
    });
}

void Form1::buildAccompaniment()
{
    using namespace Layout;
    const int left = AccompanimentPanel.left() + 38;
    const int top = AccompanimentPanel.top() + 24;

    Label114 = makeLabel(this, QStringLiteral("Label114"), QString(),
                         QRect(AccompanimentPanel.left() + 120, AccompanimentPanel.top() + 3, 276, 18), 8.5,
                         QFont::Bold, Art::Ivory, Qt::AlignRight | Qt::AlignVCenter);

    for (int i = 0; i < int(ChordButtons.size()); ++i) {
        const ChordButton &c = ChordButtons[i];
        const int row = i / 8, col = i % 8;
        const std::int16_t type = c.chordType;
        auto *button = wordButton(QString::fromLatin1(c.control), QRect(left + col * 40, top + row * 23, 39, 22),
                                  QString::fromUtf8(c.caption),
                                  int(col < 4 ? Art::ButtonStyle::Warm : Art::ButtonStyle::Cool), 7.5,
                                  [this, type] { return m_accompaniment.ChordType() == type; });
        button->setToolTip(xz::ChordName(type - 1));
        connect(button, &PictureButton::clicked, this, [this, type] {
            m_accompaniment.chordButton(type);
            refreshAccompaniment();
        });
    }
    auto *chordOff = wordButton(QStringLiteral("Picture18"), QRect(left + 8 * 40 + 4, top, 38, 68),
                                QStringLiteral("关"), int(Art::ButtonStyle::Quiet), 9,
                                [this] { return m_accompaniment.ChordType() == 1; });
    chordOff->setToolTip(QStringLiteral("关闭和弦"));
    connect(chordOff, &PictureButton::clicked, this, [this] {
        m_accompaniment.chordOff();
        refreshAccompaniment();
    });

    const int tempoTop = top + 3 * 23 + 6;
    for (int i = 0; i < int(TempoButtons.size()); ++i) {
        const TempoButton &t = TempoButtons[i];
        auto *button = wordButton(QString::fromLatin1(t.control), QRect(left + i * 46, tempoTop, 45, 22),
                                  QString::fromUtf8(t.caption), int(Art::ButtonStyle::Quiet), 8,
                                  [this, i] { return m_tempo == i; });
        button->setToolTip(QStringLiteral("每步 %1 毫秒").arg(t.stepMs));
        connect(button, &PictureButton::clicked, this, [this, i] {
            m_tempo = i;
            m_accompaniment.tempoButton(i);
            refreshAccompaniment();
        });
    }
    const int beatTop = tempoTop + 25;
    auto *beatOff = wordButton(QStringLiteral("Picture50"), QRect(left, beatTop, 38, 22), QStringLiteral("关"),
                               int(Art::ButtonStyle::Quiet), 8.5,
                               [this] { return m_accompaniment.RhythmPattern() == 0; });
    beatOff->setToolTip(QStringLiteral("关闭节拍"));
    connect(beatOff, &PictureButton::clicked, this, [this] {
        m_accompaniment.beatOff();
        refreshAccompaniment();
    });
    for (int n = 1; n <= 8; ++n) {
        auto *button = wordButton(QStringLiteral("Picture%1").arg(50 + n), QRect(left + 40 + (n - 1) * 35, beatTop, 34, 22),
                                  QString::number(n), int(Art::ButtonStyle::Warm), 8.5,
                                  [this, n] { return m_accompaniment.RhythmPattern() == n; });
        button->setToolTip(QStringLiteral("节拍 %1").arg(n));
        connect(button, &PictureButton::clicked, this, [this, n] {
            m_accompaniment.beatButton(n);
            refreshAccompaniment();
        });
    }
}

void Form1::buildDancers()
{
    using namespace Layout;
    // Two rows of five character buttons; only 5 and 6 choose a set.
    for (int k = 1; k <= DancerArt::SetCount; ++k) {
        auto *button = new PictureButton(QStringLiteral("Picture%1").arg(k + 2), this);
        button->setGeometry(DancersPanel.left() + 9 + ((k - 1) % 5) * 34, DancersPanel.top() + 22 + ((k - 1) / 5) * 44,
                            33, 42);
        button->setHoverEnabled(false);
        button->setPainter([k](QPainter &p, const QRectF &r, PictureButton::State s) {
            DancerArt::paintThumbnail(p, r, k, s == PictureButton::Pressed);
        });
        if (k == 5 || k == 6) {
            button->setToolTip(QStringLiteral("换舞者"));
            connect(button, &PictureButton::clicked, this, [this, k] { chooseDancerSet(k); });
        }
    }
}

void Form1::buildTimers()
{
    auto makeTimer = [this](const char *name, int ms, Qt::TimerType type) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(ms);
        timer->setTimerType(type);
        return timer;
    };
    // Timer1 gives back the repeat permission; Timer4 keeps the keys on the stage.
    Timer1 = makeTimer("Timer1", 100, Qt::CoarseTimer);
    connect(Timer1, &QTimer::timeout, this,
            [this] { m_player.onRepeatTick(QApplication::mouseButtons() & Qt::LeftButton); });
    Timer4 = makeTimer("Timer4", 500, Qt::CoarseTimer);
    connect(Timer4, &QTimer::timeout, this, [this] { Pic1->setFocus(); });
    connect(MidName, &QLineEdit::returnPressed, Timer4, qOverload<>(&QTimer::start));
    connect(Picture61, &PictureButton::clicked, Timer4, qOverload<>(&QTimer::start));
    connect(Picture62, &PictureButton::clicked, this, [this] {
        Timer4->stop();
        RecoMid->setFocus();
        RecoMid->moveCursor(QTextCursor::End);
    });
    Timer3 = makeTimer("Timer3", Layout::SlideTickMs, Qt::PreciseTimer);
    connect(Timer3, &QTimer::timeout, this, &Form1::slideStep);
}

void Form1::load()
{
    if (!m_messageSink) {
        QPointer<Form1> self(this);
        m_messageSink = [self](const QString &text) {
            QMessageBox box(self);
            box.setWindowTitle(QStringLiteral("Velorin"));
            box.setText(text);
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
        };
    }
    m_out.setErrorSink(m_messageSink);

    xz::FillChordNames();
    // Chord tool tips were set before the names existed.
    for (const ChordButton &c : ChordButtons)
        if (auto *b = findChild<PictureButton *>(QString::fromLatin1(c.control)))
            b->setToolTip(xz::ChordName(c.chordType - 1));

    // The output device: entry 0 of the device list opens. Without any device
    // the stage still opens (keys light and log) after saying so once.
    if (m_out.FillDeviceList(ComDevies)) {
        selectDevice(0);
    } else {
        m_out.ShowDeviceError(MidiErrNoDevice);
    }
    m_out.ProgramChange(0, 0, 2);

    // A press on a key or grid label starts a drag that plays what it crosses.
    for (auto it = m_playable.cbegin(); it != m_playable.cend(); ++it)
        const_cast<QObject *>(it.key())->installEventFilter(this);

    const QString libraryProblem = m_library.load();

    m_player.setVelocity(127);
    // Accompaniment and rhythm start off and the recorder stopped: the models
    // begin that way; the window shows it.
    showChordLabel(m_accompaniment.Label114());
    showLamp(m_recorder.lamp());
    showControls(m_recorder.controls());

    // Above all other windows: set with the window flags.

    Timer1->start();
    Timer4->start();

    List1->addItems(InstrumentCatalogue::melodicNames());

    // The dancer slides in from below.
    Pic1->move(Layout::DancerLeft, Layout::DancerTop + Layout::SlideDistance);
    Timer3->start();

    m_player.setBaseNote(36);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_dancerSet = 7;

    showSettings();
    showLibrary();
    if (!libraryProblem.isEmpty())
        QTimer::singleShot(0, this, [this, libraryProblem] { showMessage(libraryProblem); });
}

void Form1::slideStep()
{
    const int top = std::max(Layout::DancerTop, Pic1->y() - Layout::SlideStep);
    Pic1->move(Layout::DancerLeft, top);
    if (top == Layout::DancerTop) {
        Timer3->stop();
        Pic1->setFocus();
    }
}

void Form1::selectDevice(int entry)
{
    m_controls.deviceSelected(entry, ComDevies);
    showSettings();
}

void Form1::chooseDeviceButton(int n)
{
    if (!m_controls.chooseDevice(n, ComDevies)) {
        // The notice stands for a moment, then the playing device's name returns.
        QTimer::singleShot(3000, this, [this] {
            m_controls.clearDeviceNotice();
            showSettings();
        });
    }
    showSettings();
}

void Form1::selectInstrument(int program)
{
    if (program < 0 || program >= List1->count())
        return;
    List1->setCurrentRow(program);
    List1->scrollToItem(List1->item(program));
    m_controls.chooseListProgram(program);
    showSettings();
    Pic1->setFocus();
}

void Form1::showSettings()
{
    const QRect quick = m_quick[m_controls.quickInstrument()]->geometry();
    Shape1->setGeometry(quick);
    Shape1->raise();
    const QRect key = m_keys[m_controls.key()]->geometry().adjusted(1, 1, -1, -2);
    Label9->setGeometry(key);
    Label9->setText(m_controls.keyName());
    Label9->raise();
    const QRect volume = m_volumes[m_controls.volume()]->geometry().adjusted(1, 1, -1, -2);
    Label37->setGeometry(volume);
    Label37->setText(StageControls::volumeChoices()[m_controls.volume()].caption);
    Label37->raise();
    const QRect device = m_devices[m_controls.deviceChoice() - 1]->geometry().adjusted(1, 1, -1, -2);
    Label4->setGeometry(device);
    Label4->setText(QString::number(m_controls.deviceChoice()));
    Label4->raise();

    Label44->setText(m_controls.instrumentText());
    Label44->setToolTip(m_controls.instrumentText());
    Label154->setText(m_controls.programText());
    Label45->setText(m_controls.keyName());
    Label46->setText(m_controls.volumeText());
    const QString notice = m_controls.deviceNotice();
    if (!notice.isEmpty()) {
        Label43->setText(notice);
        setTextColor(Label43, Art::Coral);
    } else {
        Label43->setText(m_controls.deviceText().isEmpty() ? QStringLiteral("没有可用的输出设备")
                                                           : m_controls.deviceText());
        setTextColor(Label43, Art::Ivory);
    }
    Label43->setToolTip(Label43->text());
}

void Form1::showLibrary()
{
    const QStringList &entries = m_library.entries();
    bool same = MidList->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = MidList->item(i)->text() == entries[i];
    if (!same) {
        MidList->clear();
        MidList->addItems(entries);
    }
    const int selected = m_library.selected();
    if (selected >= 0 && selected < MidList->count()) {
        MidList->setCurrentRow(selected);
        MidList->scrollToItem(MidList->item(selected));
    } else {
        MidList->clearSelection();
        MidList->setCurrentRow(-1);
    }
    m_emptyLibrary->setVisible(MidList->count() == 0);
    Label52->setText(m_library.Label52());
    Label53->setText(m_library.Label53());
    Label38->setText(m_library.Label38());
    Label54->setText(m_recorder.Label54());
}

void Form1::showMessage(const QString &text)
{
    if (m_messageSink)
        m_messageSink(text);
}

void Form1::setSemitonesVisible(bool visible)
{
    for (int i = 0; i < KeyMap::KeyCount; ++i)
        if (!KeyMap::isWhite(i))
            Label65[i]->setVisible(visible);
    Picture15->update();
    Picture16->update();
}

void Form1::keepOnTop(bool onTop)
{
    // Changing these flags recreates the native window, which hides it.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setWindowFlag(Qt::WindowStaysOnBottomHint, !onTop);
    if (wasVisible)
        show();
    if (onTop)
        raise();
    else
        lower();
    Picture59->update();
    Picture60->update();
    Pic1->setFocus();
}

void Form1::chooseDancerSet(int set)
{
    m_dancerSet = set;
    Pic1->showFrame(set, 0);
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        for (QTimer *t : {Timer1, Timer3, Timer4})
            t->stop();
        m_ticks.stopAll();  // the music's clocks
        m_out.CloseDevice();  // releases every note of the stage's channels
        m_out.setErrorSink({});  // this window's boxes end with it
        DancerArt::clearCache();  // the dancer pictures go with the stage
        emit closed();
    }
    event->accept();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MidName) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            Timer4->stop();
            MidName->setFocus();
        }
        return false;
    }
    if (!m_playable.contains(watched))
        return QWidget::eventFilter(watched, event);
    // The pressed widget holds the mouse grab until release, so every move of
    // the drag arrives here and is mapped to whatever lies under the pointer.
    switch (event->type()) {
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

void Form1::paintEvent(QPaintEvent *)
{
    using namespace Layout;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Art::paintBackdrop(p, rect());

    // Title strip.
    QLinearGradient bar(QPointF(0, 0), QPointF(0, TitleHeight));
    bar.setColorAt(0, QColor(0x2c, 0x36, 0x6b, 200));
    bar.setColorAt(1, QColor(0x14, 0x1a, 0x33, 120));
    p.fillRect(QRectF(0, 0, width(), TitleHeight), bar);
    p.setPen(QPen(QColor(0xff, 0xb3, 0x47, 90), 1));
    p.drawLine(QPointF(0, TitleHeight - 0.5), QPointF(width(), TitleHeight - 0.5));
    p.setFont(Art::font(13, QFont::Bold));
    p.setPen(Art::Amber);
    p.drawText(QRectF(14, 0, 200, TitleHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Velorin"));
    p.setFont(Art::font(9.5));
    p.setPen(Art::Mist);
    p.drawText(QRectF(98, 1, 300, TitleHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("演奏舞台"));

    // Panels.
    auto panel = [&p](const QRect &r, const QString &title) {
        Art::paintPanel(p, QRectF(r).adjusted(0, 0, 0, -3), title);
    };
    panel(LogPanel, QStringLiteral("音符"));
    panel(GridPanel, QStringLiteral("简谱"));
    panel(StatusPanel, QStringLiteral("状态"));
    panel(ChoicePanel, QStringLiteral("音调"));
    panel(AccompanimentPanel, QStringLiteral("和弦伴奏"));
    panel(RecorderPanel, QStringLiteral("录音"));
    panel(LibraryPanel, QStringLiteral("曲库"));
    panel(KeyboardPanel, QString());
    panel(DancersPanel, QStringLiteral("舞者"));

    // Row names of the jianpu grid.
    p.setFont(Art::font(8, QFont::Bold));
    p.setPen(Art::Mist);
    for (int row = 0; row < RowNames.size(); ++row) {
        const QRectF r(GridPanel.left() + 4, GridTop + row * CellHeight, GridLeft - GridPanel.left() - 8, CellHeight - 1);
        p.drawText(r, Qt::AlignVCenter | Qt::AlignRight, RowNames[row]);
    }

    auto caption = [&p](const QRectF &r, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        p.drawText(r, align, text);
    };
    p.setFont(Art::font(8));
    p.setPen(Caption);

    // Status panel captions.
    {
        const double x = StatusPanel.left() + 12;
        const double top = StatusPanel.top() + 26;
        caption(QRectF(Label155->x() - 40, StatusPanel.top() + 5, 38, 18), QStringLiteral("键号"),
                Qt::AlignRight | Qt::AlignVCenter);
        caption(QRectF(x, top + 22, 86, 20), QStringLiteral("所选音色编号:"));
        caption(QRectF(x, top + 44, 36, 20), QStringLiteral("音调："));
        caption(QRectF(x + 92, top + 44, 36, 20), QStringLiteral("音量："));
        caption(QRectF(x, top + 66, 36, 20), QStringLiteral("设备："));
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
        caption(QRectF(ChoicePanel.left() + 12, ChoicePanel.top() + 72, 44, 20), QStringLiteral("音量∶"));
        caption(QRectF(ChoicePanel.left() + 12, ChoicePanel.top() + 96, 44, 20), QStringLiteral("设备："));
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
        caption(QRectF(x, top + 3 * 23 + 6, 30, 22), QStringLiteral("速度"));
        caption(QRectF(x, top + 3 * 23 + 31, 30, 22), QStringLiteral("节拍"));
        p.setPen(QPen(QColor(255, 255, 255, 26), 1));
        const double sepY = top + 3 * 23 + 2.5;
        p.drawLine(QPointF(x, sepY), QPointF(AccompanimentPanel.right() - 8, sepY));
        p.setPen(Caption);
    }

    // Library captions.
    caption(QRectF(LibraryPanel.left() + 8, LibraryPanel.top() + 26, 30, 22), QStringLiteral("曲名"));
    caption(QRectF(LibraryPanel.left() + 8, LibraryPanel.bottom() - 28, 62, 22), QStringLiteral("所选编号："));
    caption(QRectF(Label53->x() - 30, Label53->y(), 30, 18), QStringLiteral("曲目"), Qt::AlignRight | Qt::AlignVCenter);
    caption(QRectF(Label53->geometry().right() + 2, Label53->y(), 16, 18), QStringLiteral("首"));

    // The rail the keys hang from.
    QLinearGradient rail(QPointF(0, KeysTop - 6), QPointF(0, KeysTop));
    rail.setColorAt(0, QColor(0x5a, 0x2f, 0x12));
    rail.setColorAt(1, QColor(0x2a, 0x14, 0x08));
    const int keysRight = KeysLeft + 38 * WhiteWidth;
    p.fillRect(QRectF(KeysLeft - 2, KeysTop - 5, keysRight - KeysLeft + 4, 5), rail);
    p.setPen(QPen(QColor(0xff, 0xb3, 0x47, 160), 1));
    p.drawLine(QPointF(KeysLeft - 2, KeysTop - 5.5), QPointF(keysRight + 2, KeysTop - 5.5));
}

// What the note player asks the window to show.

void Form1::showLegendLit(int index)
{
    if (m_litLegend == index)
        return;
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
    Pic1->showFrame(m_dancerSet, index);
}

void Form1::showLastKey(int index)
{
    Label155->setText(QString::number(index));
}

void Form1::appendLog(const QString &line)
{
    Text1->appendPlainText(line);
}

void Form1::moveLogCaretToEnd()
{
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
}

void Form1::moveRecordingCaretToEnd()
{
    RecoMid->moveCursor(QTextCursor::End);
    RecoMid->ensureCursorVisible();
}

void Form1::focusStage()
{
    Pic1->setFocus();
}

// What the recorder asks the window to show.

void Form1::setRecordingText(const QString &text)
{
    m_showingRecording = true;
    RecoMid->setPlainText(text);
    m_showingRecording = false;
}

void Form1::recordingReplaced(const QString &text)
{
    setRecordingText(text);
    Label54->setText(m_recorder.Label54());
}

void Form1::recordingAppended(const QString &token)
{
    m_showingRecording = true;
    QTextCursor c(RecoMid->document());
    c.movePosition(QTextCursor::End);
    c.insertText(token);
    m_showingRecording = false;
}

void Form1::showLamp(int lamp)
{
    for (int i = 0; i < Recorder::LampCount; ++i)
        m_lamps[i]->setLit(lamp == i + 1);
}

void Form1::showControls(const RecorderControls &controls)
{
    m_recorderButtons[0]->setEnabled(controls.recordEnabled);
    m_recorderButtons[1]->setEnabled(controls.playEnabled);
    MidList->setEnabled(controls.listEnabled);
}

void Form1::recordingStarted()
{
    MidName->clear();
    Label54->setText(m_recorder.Label54());
    Timer4->start();
}

// What the accompaniment asks the window to show.

void Form1::showChordLabel(const QString &text)
{
    Label114->setText(text);
    // "no" while no chord plays, quietly
    setTextColor(Label114, m_accompaniment.ChordType() == 1 ? Art::Mist : Art::Ivory);
    refreshAccompaniment();
}

void Form1::refreshAccompaniment()
{
    // the rings on the chord, tempo and beat buttons follow the model
    for (QWidget *w : findChildren<PictureButton *>())
        if (Layout::AccompanimentPanel.contains(w->geometry()))
            w->update();
}

}  // namespace velorin
