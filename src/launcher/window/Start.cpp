#include "launcher/window/Start.h"

#include "core/HomePage.h"
#include "drummachine/window/DrumStart.h"
#include "drummachine/window/FrmBeatCell.h"
#include "help/window/HELP.h"
#include "launcher/DesktopEntry.h"
#include "launcher/SoundSetup.h"
#include "launcher/window/SoundSettings.h"
#include "launcher/window/StartArt.h"
#include "minigame/window/sztcs.h"
#include "noteeditor/window/JianpuTextWindow.h"
#include "noteeditor/window/mu1.h"
#include "piano/window/quanynFRM.h"
#include "stage/window/Form1.h"
#include "ui/Art.h"
#include "ui/DialogPrompts.h"
#include "ui/DroppedFile.h"
#include "ui/PictureButton.h"
#include "sound/SoundNotice.h"
#include "sound/StepTimer.h"
#include "ui/WindowMover.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace velorin {

namespace {

// Makes an activity window that brings the launcher back as it closes; an
// activity that shows documents opens on the one given (none when empty).
template <class Window>
QWidget *openWindow(Start &launcher, const QString &document)
{
    auto *window = new Window(launcher.prompts(), sharedMidiOut());
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &Window::closed, &launcher, &Start::activityClosed);
    if constexpr (requires { &Window::otherActivityFileDropped; })
        QObject::connect(window, &Window::otherActivityFileDropped, &launcher, &Start::openDroppedFile);
    if constexpr (requires { window->openSong(document); }) {
        if (!document.isEmpty())
            window->openSong(document);
    }
    return window;
}

// The drum machine opens through its start-up checks and over the visible
// launcher. When a check fails (its message was shown) there is no window and
// the launcher stays, with every other open activity.
QWidget *startDrumEntry(Start &launcher, const QString &song)
{
    FrmBeatCell *window = StartDrumMachine(launcher.prompts(), song).window;
    if (window) {
        QObject::connect(window, &FrmBeatCell::closed, &launcher, &Start::activityClosed);
        QObject::connect(window, &FrmBeatCell::otherActivityFileDropped, &launcher, &Start::openDroppedFile);
    }
    return window;
}

// The help window opens over the visible launcher; it plays nothing.
QWidget *openHelp(Start &launcher, const QString &)
{
    auto *window = new HELP(launcher.prompts());
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &HELP::closed, &launcher, &Start::activityClosed);
    return window;
}

struct Activity {
    const char *control;
    QWidget *(*open)(Start &, const QString &document);  // nullptr: not part of this build yet
    bool hidesLauncher;         // false: opens over the visible launcher
};

// The typed tune opens over the visible launcher, on the .jianpu file given.
QWidget *openJianpuText(Start &launcher, const QString &document)
{
    auto *window = new JianpuTextWindow(midiSystem(), stepTimer(), launcher.prompts());
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!document.isEmpty())
        window->openFile(document);
    return window;
}

// Which control opens what, in the order of Start::Entry. A control without
// a window is shown disabled.
const Activity kActivities[] = {
    {"Image6", &openWindow<mu1>, true},    // multi-track note editor
    {"Image8", &startDrumEntry, false},    // drum machine
    {"Image1", &openWindow<Form1>, true},  // performance stage
    {"Picture6", &openWindow<quanynFRM>, true},  // rhythm piano
    {"Image7", &openWindow<sztcs>, true},  // music mini-game
    {"Image3", &openHelp, false},          // help
    {"JianpuTextButton", &openJianpuText, false},  // a tune typed as jianpu text
};

// The menu entries, top to bottom, placed inside the panel.
struct EntryArt {
    const char *control;
    const char *caption;
    const char *badge;
    QPoint place;
};
const EntryArt kEntryArt[] = {
    {"Image6", QT_TRANSLATE_NOOP("velorin::Start", "多声道曲目编辑器"), "icon-editor.svg", {1010 / 15, 600 / 15}},
    {"Image8", QT_TRANSLATE_NOOP("velorin::Start", "专用鼓点编辑器"), "icon-drum.svg", {1010 / 15, 1140 / 15}},
    {"Image1", QT_TRANSLATE_NOOP("velorin::Start", "动作与弹奏"), "icon-stage.svg", {1005 / 15, 1680 / 15}},
    {"Picture6", QT_TRANSLATE_NOOP("velorin::Start", "多声道电子琴"), "icon-piano.svg", {1005 / 15, 2220 / 15}},
    {"Image7", QT_TRANSLATE_NOOP("velorin::Start", "趣味音乐小游戏"), "icon-game.svg", {1005 / 15, 2760 / 15}},
};
constexpr QSize kEntrySize(2550 / 15, 510 / 15);

QRect twips(int x, int y, int w, int h)
{
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

}  // namespace

Start::Start(QWidget *parent) : Start(*new DialogPrompts, parent)
{
    m_ownPrompts.reset(&m_prompts);
}

Start::~Start()
{
    // The start-up sound check holds the device layer until it returns.
    if (m_soundCheck)
        m_soundCheck->wait();
}

Start::Start(Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_prompts(prompts)
{
    // A normal top-level window, not a tool window: with no frame and no
    // task bar button it could not be found again once covered.
    setObjectName(QStringLiteral("start"));
    FileDropTarget::attach(this, [this](const QString &path) { openDroppedFile(path); });
    setWindowTitle(QStringLiteral("Velorin"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/velorin.svg")));
    setFixedSize(10800 / 15, 7290 / 15);
    setMouseTracking(true);
    WindowMover::attach(this);  // dragging the picture moves the window

    Picture1 = new PictureButton(QStringLiteral("Picture1"), this);
    Picture1->setGeometry(twips(4440, 4230, 2340, 915));
    Picture1->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        StartArt::paintStartButton(p, r, s);
    });
    Picture1->setKeepPressed(true);  // it is hidden by the click anyway
    connect(Picture1, &PictureButton::clicked, this, &Start::expandMenu);

    Picture5 = new QWidget(this);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setGeometry(twips(3375, 2160, 3780, 3405));
    Picture5->setMouseTracking(true);
    Picture5->installEventFilter(this);

    PictureButton **members[] = {&Image6, &Image8, &Image1, &Picture6, &Image7};
    for (int i = 0; i < 5; ++i) {
        const EntryArt &art = kEntryArt[i];
        auto *entry = new PictureButton(QString::fromLatin1(art.control), Picture5);
        entry->setGeometry(QRect(art.place, kEntrySize));
        const QString caption = tr(art.caption);
        entry->setPainter([caption](QPainter &p, const QRectF &r, PictureButton::State s) {
            StartArt::paintEntry(p, r, caption, s);
        });
        // Only the entry under the pointer is lit.
        connect(entry, &PictureButton::hovered, this, [this, entry] {
            for (PictureButton *other : m_entries)
                if (other != entry)
                    other->setState(PictureButton::Normal);
        });
        *members[i] = entry;
        m_entries[i] = entry;
    }

    Image3 = new PictureButton(QStringLiteral("Image3"), this);
    Image3->setGeometry(twips(2400, 5640, 1575, 420));
    Image3->setHoverEnabled(false);
    Image3->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        StartArt::paintSmallButton(p, r, tr("帮助"), StartArt::Glyph::Help, s);
    });

    // The typed tune: between help and exit, reached with the menu open or closed.
    m_jianpuTextButton = new PictureButton(QStringLiteral("JianpuTextButton"), this);
    m_jianpuTextButton->setGeometry(twips(4680, 5640, 1575, 420));
    m_jianpuTextButton->setHoverEnabled(false);
    m_jianpuTextButton->setToolTip(tr("把歌本上的简谱连同歌词打成文本，边打边看谱、试听"));
    m_jianpuTextButton->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        StartArt::paintSmallButton(p, r, tr("简谱文本"), StartArt::Glyph::Jianpu, s);
    });

    Image4 = new PictureButton(QStringLiteral("Image4"), this);
    Image4->setGeometry(twips(6960, 5640, 1575, 420));
    Image4->setHoverEnabled(false);
    Image4->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        StartArt::paintSmallButton(p, r, tr("退出本软件"), StartArt::Glyph::Power, s);
    });
    connect(Image4, &PictureButton::clicked, this, &Start::exitProgram);


    // Sound settings: a round gear beside the exit button.
    m_soundButton = new PictureButton(QStringLiteral("SoundSettingsButton"), this);
    m_soundButton->setGeometry(twips(8700, 5640, 420, 420));
    m_soundButton->setToolTip(tr("声音设置"));
    m_soundButton->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        StartArt::paintGearButton(p, r, s);
    });
    connect(m_soundButton, &PictureButton::clicked, this, &Start::openSoundSettings);

    static_assert(std::size(kActivities) == EntryCount, "one control and one window slot per activity");
    for (int i = 0; i < int(std::size(kActivities)); ++i) {
        auto *control = findChild<PictureButton *>(QString::fromLatin1(kActivities[i].control));
        Q_ASSERT(control);
        m_controls[i] = control;
        if (kActivities[i].open) {
            connect(control, &PictureButton::clicked, this, [this, i] { openEntry(i, {}); });
        } else {
            control->setEnabled(false);
            control->setHoverEnabled(false);
            control->setToolTip(tr("即将推出"));
        }
    }

    // The keyboard reaches every button: Tab in creation order (start
    // button, the entries, help, exit, sound), arrows within the menu.
    for (PictureButton *button : {Picture1, Image6, Image8, Image1, Picture6, Image7, Image3, m_jianpuTextButton, Image4, m_soundButton})
        button->setKeyboardFocusable(true);

    collapseMenu();
    centreOnScreen(this);
    DesktopEntry(QCoreApplication::applicationFilePath()).runFirstStart();
}

bool Start::menuExpanded() const
{
    return !Picture5->isHidden();
}

void Start::expandMenu()
{
    // The focus follows into the menu; hiding a focused button would pass it
    // on to the exit button instead.
    const bool hadFocus = Picture1->hasFocus();
    const bool ring = Picture1->focusRingShown();
    if (hadFocus)
        Picture1->clearFocus();
    Picture1->hide();
    Picture5->show();
    if (hadFocus) {
        const std::vector<PictureButton *> entries = arrowGroup();
        if (!entries.empty())
            moveFocus(entries.front(), ring);
    }
    update();
}

void Start::collapseMenu()
{
    QWidget *focused = focusWidget();
    const bool hadFocus = focused && Picture5->isAncestorOf(focused);
    const bool ring = hadFocus && static_cast<PictureButton *>(focused)->focusRingShown();
    if (hadFocus)
        focused->clearFocus();
    Picture5->hide();
    for (PictureButton *entry : m_entries)
        entry->setState(PictureButton::Normal);
    Picture1->setState(PictureButton::Normal);
    Picture1->show();
    if (hadFocus)
        moveFocus(Picture1, ring);
    update();
}

void Start::activityClosed()
{
    // Windows opened over the launcher leave it as the user left it.
    if (isVisible())
        return;
    collapseMenu();
    show();
    raise();
    activateWindow();
}

void Start::exitProgram()
{
    // The program ends without any window's close handling, so an open drum
    // song with unsaved changes is asked about first; Cancel keeps it running.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *drum = qobject_cast<FrmBeatCell *>(w); drum && drum->isVisible() && !drum->confirmProgramExit())
            return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<mu1 *>(w); editor && editor->isVisible() && !editor->confirmProgramExit())
            return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *text = qobject_cast<JianpuTextWindow *>(w); text && text->isVisible() && !text->confirmProgramExit())
            return;
    m_prompts.openUrl(HomePage::url());
    QCoreApplication::exit(0);
}

void Start::openDrumMachine(const QString &song)
{
    openEntry(DrumMachine, song);
}

mu1 *Start::noteEditor() const
{
    return qobject_cast<mu1 *>(m_opened[NoteEditor].data());
}

FrmBeatCell *Start::drumMachine() const
{
    return qobject_cast<FrmBeatCell *>(m_opened[DrumMachine].data());
}

void Start::openDocuments(const StartDocuments &documents)
{
    if (!documents.missing.isEmpty()) {
        m_prompts.message(Prompts::Icon::Warning, QStringLiteral("Velorin"), missingDocumentText(documents.missing));
        return;
    }
    if (!documents.noteSong.isEmpty()) {
        // An open editor asks about its unsaved changes before it loads.
        if (mu1 *editor = noteEditor()) {
            editor->show();
            editor->raise();
            editor->activateWindow();
            editor->openSong(documents.noteSong);
        } else {
            openNoteEditor(documents.noteSong);
        }
        return;
    }
    if (!documents.jianpuText.isEmpty()) {
        // An open text window asks about its unsaved tune before it loads.
        if (QWidget *open = m_opened[JianpuText]) {
            open->show();
            open->raise();
            open->activateWindow();
            qobject_cast<JianpuTextWindow *>(open)->openFile(documents.jianpuText);
        } else {
            openEntry(JianpuText, documents.jianpuText);
        }
        return;
    }
    if (documents.drumSong.isEmpty())
        return;
    if (FrmBeatCell *drum = drumMachine()) {
        drum->show();
        drum->raise();
        drum->activateWindow();
        drum->openDroppedFile(documents.drumSong);
        return;
    }
    openDrumMachine(documents.drumSong);
}

void Start::openDroppedFile(const QString &path)
{
    openWhenAnswered(startDocuments({path}, QDir::rootPath()));
}

void Start::takeHandOver(const StartDocuments &documents)
{
    bringForward();
    openWhenAnswered(documents);
}

void Start::openWhenAnswered(const StartDocuments &documents)
{
    // A question on screen is answered first: opening a song under it would
    // ask a second one inside the first.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, [this, documents] { openWhenAnswered(documents); });
        return;
    }
    openDocuments(documents);
}

void Start::bringForward()
{
    QWidget *front = QApplication::activeModalWidget();
    if (!front && isHidden()) {
        for (const QPointer<QWidget> &window : m_opened)
            if (window && window->isVisible())
                front = window;
    }
    if (!front)
        front = this;
    front->show();
    front->raise();
    front->activateWindow();
}

void Start::openNoteEditor(const QString &song)
{
    openEntry(NoteEditor, song);
}

void Start::openSoundSettings()
{
    if (m_soundSettings) {
        m_soundSettings->show();
        m_soundSettings->raise();
        m_soundSettings->activateWindow();
        return;
    }
    auto *window = new SoundSettings(m_prompts, midiSystem());
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_soundSettings = window;
    window->show();
    window->raise();
    window->activateWindow();
}

void Start::checkSoundOutput()
{
    if (m_soundCheck)
        return;
    // Opening the synth waits for the soundfont and the audio output, so it
    // runs beside the window thread; the answer comes back queued (the
    // destructor waits for the check, so the launcher outlives it).
    MidiSystem &midi = midiSystem();
    m_soundCheck = QThread::create([this, &midi] {
        const SoundSetup::SynthStatus status = SoundSetup::probeSynth(midi);
        QMetaObject::invokeMethod(
            this,
            [this, status] {
                SoundNotice::report(m_prompts, status.code, status.reason);
                emit soundChecked();
            },
            Qt::QueuedConnection);
    });
    m_soundCheck->setParent(this);
    m_soundCheck->start();
}

void Start::openEntry(int index, const QString &document)
{
    const Activity &activity = kActivities[index];
    if (!activity.open)
        return;
    if (m_controls[index]->parentWidget() == Picture5)
        collapseMenu();
    if (QWidget *open = m_opened[index]) {
        // Chosen again while its window is still up (a second click can
        // arrive while the first one lets events run): no second window.
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    QWidget *window = activity.open(*this, document);
    if (!window)
        return;
    m_opened[index] = window;
    window->show();
    // It takes the keyboard (its Esc, its keys) also where no window
    // manager hands it over.
    window->raise();
    window->activateWindow();
    // The new window is mapped before the launcher is unmapped (the window
    // system takes requests in order), so there is always a window. One that
    // closed at once (a failed start) leaves the launcher up.
    if (activity.hidesLauncher && window->isVisible())
        hide();
}

void Start::paintEvent(QPaintEvent *)
{
    const double dpr = devicePixelRatioF();
    if (m_backdrop.isNull() || m_backdrop.devicePixelRatio() != dpr) {
        m_backdrop = QPixmap(size() * dpr);
        m_backdrop.setDevicePixelRatio(dpr);
        QPainter bp(&m_backdrop);
        StartArt::paintTitle(bp, QRectF(rect()));
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_backdrop);
    if (!menuExpanded())
        StartArt::paintCentreMotif(p, QRectF(rect()));
}

void Start::mouseMoveEvent(QMouseEvent *)
{
    // Moves that drag the window stay with its mover.
    Picture1->setState(PictureButton::Normal);
}

void Start::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        stepFocus(-1);
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        stepFocus(+1);
        return;
    case Qt::Key_Escape:
        if (menuExpanded()) {
            collapseMenu();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

std::vector<PictureButton *> Start::arrowGroup() const
{
    QWidget *focused = focusWidget();
    std::vector<PictureButton *> group;
    auto add = [&group](PictureButton *b) {
        if (b->isVisible() && b->isEnabled())
            group.push_back(b);
    };
    if (menuExpanded() && (!focused || Picture5->isAncestorOf(focused))) {
        for (PictureButton *entry : m_entries)
            add(entry);
    } else {
        for (PictureButton *b : {Picture1, Image3, m_jianpuTextButton, Image4, m_soundButton})
            add(b);
    }
    return group;
}

void Start::stepFocus(int direction)
{
    const std::vector<PictureButton *> group = arrowGroup();
    if (group.empty())
        return;
    const auto at = std::find(group.begin(), group.end(), focusWidget());
    if (at == group.end()) {
        moveFocus(direction > 0 ? group.front() : group.back(), true);
        return;
    }
    // The first arrow only shows where the focus is when no ring showed it yet.
    if (!(*at)->focusRingShown()) {
        moveFocus(*at, true);
        return;
    }
    const int n = int(group.size());
    const int next = (int(at - group.begin()) + direction + n) % n;
    moveFocus(group[next], true);
}

void Start::moveFocus(PictureButton *to, bool ring)
{
    // The button draws its ring for keyboard reasons and none for a click.
    to->setFocus(ring ? Qt::TabFocusReason : Qt::MouseFocusReason);
    if (to->hasFocus() && to->focusRingShown() != ring) {
        // Already focused: setFocus sent no focus event to restate the ring.
        to->clearFocus();
        to->setFocus(ring ? Qt::TabFocusReason : Qt::MouseFocusReason);
    }
}

bool Start::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture5) {
        if (event->type() == QEvent::Paint) {
            const char *badges[5];
            int tops[5];
            bool dim[5];
            for (int i = 0; i < 5; ++i) {
                badges[i] = kEntryArt[i].badge;
                tops[i] = kEntryArt[i].place.y();
                dim[i] = !m_entries[i]->isEnabled();
            }
            QPainter p(Picture5);
            StartArt::paintMenuPanel(p, QRectF(Picture5->rect()), badges, tops, dim, 5);
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            for (PictureButton *entry : m_entries)
                entry->setState(PictureButton::Normal);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velorin
