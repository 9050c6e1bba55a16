#include "piano/window/PianoWindow.h"

#include "practice/window/PracticeWindow.h"

#include "core/VirtualKeys.h"

#include "piano/window/PianoArt.h"
#include "sound/InstrumentCatalogue.h"
#include "ui/Art.h"
#include "ui/Skin.h"
#include "ui/KeyRepeat.h"
#include "ui/PictureButton.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace velorin {

namespace {
// Short names for the instrument buttons, in the order of their programs.
const char *const InstrumentNames[8] = {
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "钢琴"),
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "爵士吉他"),
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "手风琴"),
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "低音提琴"),
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "竖琴"),
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "木琴"),
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "大号"),
    QT_TRANSLATE_NOOP("velorin::PianoWindow", "单簧管")};
}

PianoWindow::Devices PianoWindow::shared(Prompts &prompts)
{
    return Devices{prompts, midiSystem(), stepTimer(), PianoSettings::defaultPath()};
}

PianoWindow::PianoWindow(PianoLayout layout, const Devices &devices, QWidget *parent)
    : QWidget(parent),
      m_devices(devices),
      m_piano(std::make_unique<RhythmPiano>(layout, devices.midi, devices.timer, devices.prompts, devices.configPath))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velorin"));
    // No title bar; it cannot be moved or resized.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(PianoArt::WindowWidth, PianoArt::WindowHeight);
    setFont(Art::font(9));
    setFocusPolicy(Qt::StrongFocus);
    m_piano->setShowKey([this](int table, int index, bool pressed) {
        showKey(table, index, pressed);
        if (index < 0 || index >= PianoKeys::TableLength || m_shownDown[std::size_t(index)] == pressed)
            return;
        m_shownDown[std::size_t(index)] = pressed;
        if (pressed && m_practice)
            m_practice->keyPlayed(m_piano->keyboard().note(index));
    });
    m_piano->setShowBaseKey([this](int key) {
        showBaseKey(key);
        if (m_practice)
            m_practice->keyboardKeyChanged();
    });
    m_piano->setShowProgram([this](int program) { showProgram(program); });
}

PianoWindow::~PianoWindow()
{
    // It lights this window's keys as it goes.
    delete m_practice;
    m_practice = nullptr;
    unloadOnce();
}

PracticeWindow *PianoWindow::openPractice()
{
    if (!m_practice) {
        m_practice = new PracticeWindow(*this, this, &m_devices.midi, &m_devices.timer);
        // Above the piano where the screen has room, else below it, else over
        // its lower panels: never over the keys it lights, which fill its top.
        const QRect piano = frameGeometry();
        QRect place(piano.left(), piano.top() - m_practice->height() - 8, piano.width(), m_practice->height());
        if (const QScreen *s = screen()) {
            const QRect room = s->availableGeometry();
            if (place.top() < room.top())
                place.moveTop(piano.bottom() + 8);
            if (place.bottom() > room.bottom()) {
                constexpr int KeysBottom = 260;
                place.moveTop(piano.top() + KeysBottom);
                place.setHeight(std::min(place.height(), piano.height() - KeysBottom));
            }
        }
        m_practice->setGeometry(place);
    }
    m_practice->show();
    m_practice->raise();
    return m_practice;
}

int PianoWindow::takeKey(int tonic)
{
    m_piano->selectBaseKey(tonic);
    return m_piano->keyboard().note(0);
}

void PianoWindow::buildShared(const QString &switchCaption)
{
    const int right = PianoArt::WindowWidth - 12;
    Picture6 = new PictureButton(QStringLiteral("Picture6"), this);
    Picture6->setGeometry(right - 64, 8, 64, 28);
    Picture6->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, tr("退出"), s, Art::ButtonStyle::Danger, 9);
    });
    connect(Picture6, &PictureButton::clicked, this, &QWidget::close);

    // Practising a song, beside the switch button.
    m_practiceButton = new PictureButton(QStringLiteral("PracticeButton"), this);
    m_practiceButton->setGeometry(right - 64 - 10 - 104 - 10 - 64, 8, 64, 28);
    m_practiceButton->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, tr("练习"), s, Art::ButtonStyle::Cool, 9);
    });
    m_practiceButton->setToolTip(tr("照着简谱练一首歌：要按的键会亮"));
    connect(m_practiceButton, &PictureButton::clicked, this, [this] { openPractice(); });

    Picture14 = new PictureButton(QStringLiteral("Picture14"), this);
    Picture14->setGeometry(right - 64 - 10 - 104, 8, 104, 28);
    Picture14->setPainter([switchCaption](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, switchCaption, s, Art::ButtonStyle::Cool, 9);
    });
    connect(Picture14, &PictureButton::clicked, this, &PianoWindow::switchWindow);

    buildInstruments();
    buildMenu();

    // The instrument that sounds, whichever way it was chosen: in the head
    // of the 常用乐器 panel, right of its title.
    m_instrumentNow = new QLabel(this);
    m_instrumentNow->setObjectName(QStringLiteral("InstrumentNow"));
    const QRect panel = instrumentPanel();
    m_instrumentNow->setGeometry(panel.left() + 90, panel.top() + 5, panel.width() - 102, 20);
    m_instrumentNow->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_instrumentNow->setFont(Art::font(9, QFont::Bold));
    m_instrumentNow->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(Art::AmberLight.name()));
    m_instrumentNow->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_piano->load();
    m_midiHookup = std::make_unique<MidiInputHookup>(this, *m_piano);
    centreOnScreen(this);
    qApp->installEventFilter(this);
}

void PianoWindow::buildInstruments()
{
    const QRect panel = instrumentPanel();
    const int w = (panel.width() - 36) / 2;
    const int h = 34;
    for (int n = 0; n < 8; ++n) {
        auto *button = new PictureButton(QStringLiteral("Picture%1").arg(22 + n), this);
        button->setGeometry(panel.left() + 14 + (n % 2) * (w + 8), panel.top() + 30 + (n / 2) * (h + 8), w, h);
        const QString name = tr(InstrumentNames[n]);
        button->setPainter([this, n, name](QPainter &p, const QRectF &r, PictureButton::State s) {
            PianoArt::paintInstrumentButton(p, r, name, m_shownInstrument == n, s == PictureButton::Hover);
        });
        connect(button, &PictureButton::pressed, this, [this, n] {
            m_shownInstrument = n;
            for (PictureButton *b : m_instrumentButtons)
                b->update();
        });
        // The click then selects its program, which lights it for good.
        connect(button, &PictureButton::clicked, this,
                [this, n] { m_piano->selectProgram(InstrumentButtonPrograms[std::size_t(n)]); });
        m_instrumentButtons[std::size_t(n)] = button;
    }

    Picture10 = new PictureButton(QStringLiteral("Picture10"), this);
    Picture10->setGeometry(menuButtonRect());
    Picture10->setKeepPressed(true);  // the third picture stays until the pointer moves on
    Picture10->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        Art::paintButton(p, r, tr("更多乐器 ▾"), s, Art::ButtonStyle::Warm, 9);
    });
    connect(Picture10, &PictureButton::clicked, this, [this] {
        // The menu takes the keyboard while it is open: a key released
        // there would never reach us.
        letGo();
        m_menu->popup(QCursor::pos());
    });
}

void PianoWindow::buildMenu()
{
    // 128 programs in one column would be taller than the screen: one entry
    // per General MIDI family, each opening its eight programs in order.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuPiano"));
    m_menu->setFont(Art::font(9));
    m_menu->setStyleSheet(Skin::menu(Skin::night()));
    const QStringList names = InstrumentCatalogue::melodicNames();
    for (int f = 0; f < InstrumentCatalogue::FamilyCount; ++f) {
        const int first = f * InstrumentCatalogue::FamilySize;
        QMenu *family = m_menu->addMenu(QStringLiteral("%1–%2  %3")
                                            .arg(first + 1)
                                            .arg(first + InstrumentCatalogue::FamilySize)
                                            .arg(InstrumentCatalogue::familyName(f)));
        family->setObjectName(QStringLiteral("mnuPianoFamily%1").arg(f));
        family->setFont(Art::font(9));
        for (int p = first; p < first + InstrumentCatalogue::FamilySize; ++p) {
            QAction *item = family->addAction(QStringLiteral("%1  %2").arg(p + 1, 3).arg(names.value(p)));
            item->setObjectName(QStringLiteral("mnuPiano_%1").arg(p));
            connect(item, &QAction::triggered, this, [this, p] { m_piano->selectProgram(p); });
        }
    }
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        if (Picture10)
            Picture10->setState(PictureButton::Normal);
    });
}

void PianoWindow::showProgram(int program)
{
    // A button lights only for its own program, and the name in the panel's
    // head is always the one that sounds.
    const auto it = std::find(InstrumentButtonPrograms.begin(), InstrumentButtonPrograms.end(), program);
    m_shownInstrument = it == InstrumentButtonPrograms.end() ? -1 : int(it - InstrumentButtonPrograms.begin());
    for (PictureButton *b : m_instrumentButtons)
        if (b)
            b->update();
    if (m_instrumentNow)
        m_instrumentNow->setText(tr("当前乐器：%1 %2").arg(program + 1).arg(InstrumentCatalogue::melodicName(program)));
}

void PianoWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintArt(p);
    Art::paintPanel(p, instrumentPanel(), tr("常用乐器"));
}

void PianoWindow::letGo()
{
    if (!m_unloaded)
        m_piano->focusLost();
}

void PianoWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        letGo();
    QWidget::changeEvent(event);
}

bool PianoWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A key released while another window has the keyboard never comes
    // here: let go of everything as the keyboard leaves.
    if (watched == this && type == QEvent::WindowDeactivate)
        letGo();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this && !m_unloaded) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A held key must neither strike again nor stop while the system
        // repeats it.
        if (KeyRepeat::isRepeat(key))
            return true;
        const int code = virtualKeyOf(key->key(), key->modifiers());
        if (type == QEvent::KeyPress) {
            if (code)
                m_piano->keyDown(code);
        } else {
            m_piano->keyUp(code);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PianoWindow::unloadOnce()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    qApp->removeEventFilter(this);
    m_piano->unload();
}

void PianoWindow::switchWindow()
{
    // The run plays on its own handle and goes on; only this window's keys
    // end here, with its device.
    PracticeWindow *practice = std::exchange(m_practice, nullptr);
    // Settings are written and the device closed before the other window
    // reads them and opens it.
    unloadOnce();
    PianoWindow *root = m_root ? m_root.data() : this;
    PianoWindow *other = makeOther(m_devices);
    other->m_root = root;
    connect(other, &PianoWindow::closed, root, &PianoWindow::endSession);
    other->show();
    other->raise();
    if (practice)
        other->takePractice(practice);
    other->activateWindow();
    m_switching = true;
    if (root == this)
        hide();
    else
        close();
}

void PianoWindow::takePractice(PracticeWindow *practice)
{
    m_practice = practice;
    practice->moveToKeyboard(*this, this);
    practice->raise();
}

void PianoWindow::endSession()
{
    m_switching = false;
    close();
}

void PianoWindow::closeEvent(QCloseEvent *event)
{
    if (m_practice)
        m_practice->close();
    unloadOnce();
    if (!m_switching)
        emit closed();
    event->accept();
}

}  // namespace velorin
