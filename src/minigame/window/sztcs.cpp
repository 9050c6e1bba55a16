#include "minigame/window/sztcs.h"

#include "minigame/window/GameArt.h"
#include "sound/InstrumentCatalogue.h"
#include "ui/Art.h"
#include "ui/Skin.h"
#include "ui/PictureButton.h"
#include "sound/SoundNotice.h"
#include "ui/WindowMover.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace velorin {

namespace {

const QString Caption = QStringLiteral("Velorin");  // of the device layer's messages

struct OctaveSpot {
    const char *control;
    QRect place;  // twips
    int offset;
    QPoint marker;  // twips
    const char *caption;
};
const OctaveSpot kOctaves[5] = {
    {"Label3", {1000, 7080, 615, 255}, 0, {740, 7140}, QT_TRANSLATE_NOOP("velorin::sztcs", "倍低音")},
    {"Label4", {960, 7360, 735, 255}, 12, {740, 7430}, QT_TRANSLATE_NOOP("velorin::sztcs", "低音")},
    {"Label5", {1000, 7680, 615, 255}, 24, {740, 7740}, QT_TRANSLATE_NOOP("velorin::sztcs", "中低音")},
    {"Label6", {2160, 7200, 975, 255}, 36, {2040, 7280}, QT_TRANSLATE_NOOP("velorin::sztcs", "中音")},
    {"Label7", {2280, 7560, 735, 255}, 48, {2080, 7650}, QT_TRANSLATE_NOOP("velorin::sztcs", "高音")},
};
constexpr int MarkerTwips = 105;

struct ColourButton {
    const char *control;
    QPoint place;  // twips, the first tile
    int set;
};
// The order is free, because build() files each button under its set number. Sets 1 to 8 must each
// appear once, or a slot that gameChanged() uses would stay unfilled.
const ColourButton kColourButtons[8] = {
    {"Picture11", {9720, 7680}, 1}, {"Picture8", {9240, 7080}, 2}, {"Picture9", {10200, 7375}, 3},
    {"Picture10", {8760, 7680}, 4}, {"Picture2", {10200, 7070}, 5}, {"Picture3", {8280, 7070}, 6},
    {"Picture5", {8280, 7375}, 7},  {"Picture6", {9240, 7375}, 8},
};

const QRect kBoard = sztcs::twips(SnakeGame::BoardLeft, SnakeGame::BoardTop, SnakeGame::BoardWidth,
                                  SnakeGame::BoardHeight);
// Already in pixels, unlike the tables above. It ends at x 740 in a window 748 px wide, the same 8
// px margin as on the left.
const QRectF kPanel(8, 422, 732, 111);

QRect fromTwips(const QRect &r)
{
    return sztcs::twips(r.x(), r.y(), r.width(), r.height());
}

// The Windows key code the game's rules speak.
int keyCode(const QKeyEvent *e)
{
    // The values match the Direction enum. Other keys give 0 and are still handed to the game,
    // where any key locks the instrument.
    switch (e->key()) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

// A transparent child that shows the start hint over the board.
class HintPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        GameArt::paintHint(p, QRectF(rect()));
    }
};

}  // namespace

sztcs::sztcs(Prompts &prompts, MidiOut &out, QWidget *parent) : sztcs(prompts, out, nullptr, nullptr, parent) {}

sztcs::sztcs(Prompts &prompts, MidiOut &out, TickSource &ticks, RandomSource &random, QWidget *parent)
    : sztcs(prompts, out, &ticks, &random, parent)
{
}

sztcs::sztcs(Prompts &prompts, MidiOut &out, TickSource *ticks, RandomSource *random, QWidget *parent)
    : QWidget(parent),
      m_ownTicks(ticks ? nullptr : std::make_unique<QTimerTickSource>(this)),
      m_ownRandom(random ? nullptr : std::make_unique<SystemRandom>()),
      m_prompts(prompts),
      m_out(out),
      m_game(out, prompts, ticks ? *ticks : *m_ownTicks, random ? *random : *m_ownRandom)
{
    setObjectName(QStringLiteral("sztcs"));
    setWindowTitle(tr("趣味音乐小游戏"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(11220 / 15, 8085 / 15);
    // A press on a food tile chooses its colours; anywhere else drags.
    WindowMover::attach(this, [this](const QPoint &at) {
        return !(kBoard.contains(at) && m_game.foodAt({at.x() * 15, at.y() * 15}));
    });
    setFocusPolicy(Qt::StrongFocus);
    setFont(Art::font(9));
    build();
    centreOnScreen(this);

    // No sound output at all is explained once a run, not in the drivers' words.
    m_out.setErrorSink([this](const QString &text) {
        if (!SoundNotice::report(m_prompts, m_out.lastErrorCode(), text))
            m_prompts.message(Prompts::Icon::None, Caption, text, Prompts::Ok);
    });
    m_game.setListener(this);
    m_game.open();
    List1->addItems(InstrumentCatalogue::melodicNames());
    gameChanged();
    setFocus();
}

sztcs::~sztcs()
{
    // Detached first, so that closing the game below cannot call back into a window being
    // destroyed.
    m_game.setListener(nullptr);
    // Deleted without being closed: still nothing may keep sounding, and
    // the device layer must not call back into a window that is gone.
    if (!m_closed) {
        m_game.close();
        m_out.setErrorSink({});
    }
}

// Works in fractions, so nothing is rounded off. The start cell (2640, 3600) becomes a 16 px
// square at (176, 240).
QRectF sztcs::cellRect(Cell c)
{
    return QRectF(c.x / 15.0, c.y / 15.0, SnakeGame::CellTwips / 15.0, SnakeGame::CellTwips / 15.0);
}

void sztcs::build()
{
    Image3 = new HintPicture(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(twips(3120, 1200, 4800, 3000));
    Image3->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto counter = [this](const char *name, const QRect &place) {
        auto *label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Art::font(12, QFont::Bold));
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; }")
                                 .arg(Art::Lemon.name(), Art::withAlpha(Art::Night, 200).name(QColor::HexArgb)));
        return label;
    };
    Label1 = counter("Label1", twips(4780, 6450, 960, 285));
    Label2 = counter("Label2", twips(6420, 6435, 960, 285));

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(twips(8040, 6480, 1935, 255));
    Label8->setFont(Art::font(9, QFont::Bold));
    Label8->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(Art::AmberLight.name()));

    Picture1 = new PictureButton(QStringLiteral("Picture1"), this);
    Picture1->setGeometry(twips(10130, 6410, 885, 390));
    Picture1->setHoverEnabled(false);
    Picture1->setToolTip(tr("退出游戏"));
    Picture1->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        GameArt::paintQuitButton(p, r, s == PictureButton::Pressed);
    });
    connect(Picture1, &PictureButton::clicked, this, &QWidget::close);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(3970, 7100, 3495, 750));
    List1->setToolTip(tr("点击后可锁定"));
    List1->setFocusPolicy(Qt::NoFocus);
    List1->setFont(Art::font(9));
    // Rows of 16 px: the list's 48 px inside its rim hold three whole names.
    const Skin::Scheme scheme{Art::Lemon, Art::Night, Art::withAlpha(Art::Mist, 90), Art::NightLight, Art::Lemon,
                              Art::withAlpha(Art::Lemon, 150)};
    List1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    List1->setStyleSheet(
        QStringLiteral("QListWidget { color: %1; background: %2; border: 1px solid %3; border-radius: 5px; }"
                       "QListWidget::item { height: 16px; padding: 0 4px; }"
                       "QListWidget::item:selected { background: %4; color: %1; }"
                       "QListWidget:disabled { color: %5; }")
            .arg(scheme.text.name(), scheme.face.name(), scheme.rim.name(QColor::HexArgb), scheme.accent.name(),
                 scheme.disabled.name(QColor::HexArgb)) +
        Skin::scrollBars(scheme));
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_game.chooseInstrument(List1->row(item));
        setFocus();
    });

    for (int i = 0; i < 5; ++i) {
        const OctaveSpot &spot = kOctaves[i];
        auto *hot = new PictureButton(QString::fromLatin1(spot.control), this);
        hot->setGeometry(fromTwips(spot.place));
        hot->setHoverEnabled(false);
        const QString caption = tr(spot.caption);
        const int offset = spot.offset;
        hot->setPainter([this, caption, offset](QPainter &p, const QRectF &r, PictureButton::State) {
            GameArt::paintOctaveCaption(p, r, caption, m_game.octaveOffset() == offset);
        });
        connect(hot, &PictureButton::clicked, this, [this, offset] { m_game.chooseOctave(offset); });
        m_octaves[i] = hot;
    }

    for (const ColourButton &b : kColourButtons) {
        auto *button = new PictureButton(QString::fromLatin1(b.control), this);
        button->setGeometry(QRect(b.place.x() / 15, b.place.y() / 15, 3 * 16, 16));
        button->setHoverEnabled(false);
        const int set = b.set;
        button->setPainter([this, set](QPainter &p, const QRectF &r, PictureButton::State s) {
            GameArt::paintColourSetButton(p, r, set, m_game.colourSet() == set, s == PictureButton::Pressed);
        });
        connect(button, &PictureButton::clicked, this, [this, set] { m_game.chooseColourSet(set); });
        m_colourSets[set - 1] = button;
    }
}

// Copies the whole state to the children each time, so the game need not say what changed. Called
// by the game and once by the constructor.
void sztcs::gameChanged()
{
    Label1->setText(QString::number(m_game.score()));
    Label2->setText(QString::number(m_game.score()));
    Label8->setText(m_game.statusText());
    Image3->setVisible(m_game.hintVisible());
    List1->setEnabled(!m_game.instrumentLocked());
    // Setting the row from code emits no itemClicked, so this does not come back as a
    // chooseInstrument() call.
    if (List1->currentRow() != m_game.instrument())
        List1->setCurrentRow(m_game.instrument());
    for (PictureButton *b : m_octaves)
        b->update();
    for (PictureButton *b : m_colourSets)
        b->update();
    // Repaints the board, food, snake and marker, which are drawn on the window itself. update()
    // just schedules, so several changes in a row can share one paint.
    update();
}

// Runs inside a call from the game. close() delivers closeEvent() at once, so the game has been
// closed by the time control returns to it.
void sztcs::gameLeft()
{
    close();
}

void sztcs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    GameArt::paintBackground(p, QRectF(rect()), QRectF(kBoard), kPanel);
    GameArt::paintCounterCaption(p, QRectF(262, 430, 52, 19), tr("方块"));
    GameArt::paintCounterCaption(p, QRectF(386, 430, 38, 19), tr("音符"));

    const auto &food = m_game.food();
    for (int i = 0; i < SnakeGame::TileCount; ++i)
        GameArt::paintTile(p, cellRect(food[i]), i + 1, m_game.colourSet());
    const auto &snake = m_game.snake();
    // Tail first, so each segment lies over the one behind it.
    for (std::size_t k = snake.size() - 1; k >= 1; --k)
        GameArt::paintTile(p, cellRect(snake[k].cell), snake[k].tile, snake[k].colourSet);
    // The head may have left the board at a crash; it is drawn where it is.
    if (!SnakeGame::onBoard(snake[0].cell))
        GameArt::paintCrash(p, cellRect(snake[0].cell));
    GameArt::paintHead(p, cellRect(snake[0].cell), m_game.direction());

    for (const OctaveSpot &spot : kOctaves)
        if (spot.offset == m_game.octaveOffset())
            GameArt::paintMarker(p, QRectF(spot.marker.x() / 15.0, spot.marker.y() / 15.0, MarkerTwips / 15.0,
                                           MarkerTwips / 15.0));
}

void sztcs::keyPressEvent(QKeyEvent *event)
{
    // The result is not needed, since every key is accepted here and so does not travel on to a
    // parent.
    m_game.keyPress(keyCode(event));
    event->accept();
}

void sztcs::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        // Set before anything else, so a close arriving during the clean-up does not repeat it and
        // closed() is emitted once.
        m_closed = true;
        m_game.close();  // releases the last note and closes the device
        // Removed after the game has closed, so an error from closing the device can still be
        // shown.
        m_out.setErrorSink({});
        emit closed();
    }
    event->accept();
}

void sztcs::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Turns the pixel into twips without snapping to a cell: (183, 247) becomes (2745, 3705),
    // which lies inside the cell at (2640, 3600). Presses off the board are ignored here.
    if (kBoard.contains(at))
        m_game.clickBoard({at.x() * 15, at.y() * 15});
}

}  // namespace velorin
