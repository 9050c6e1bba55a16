#include "stage/window/Form1.h"

#include "practice/window/PracticeWindow.h"
#include "stage/KeyMap.h"
#include "stage/PerformanceExport.h"
#include "ui/ExportDialogs.h"
#include "stage/ChordNames.h"
#include "stage/window/AccompanimentPanel.h"
#include "stage/window/DancerArt.h"
#include "stage/window/KeyboardPanel.h"
#include "stage/window/RecorderPanel.h"
#include "stage/window/SettingsPanel.h"
#include "stage/window/StageArt.h"
#include "stage/window/StageLayout.h"
#include "stage/window/StageWidgets.h"
#include "ui/Art.h"
#include "ui/ExportDialogs.h"
#include "ui/PictureButton.h"
#include "sound/SoundNotice.h"
#include "ui/WindowMover.h"
#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace velorin {

namespace {
const QString Caption = QStringLiteral("Velorin");  // of every message the stage shows
}

Form1::Form1(Prompts &prompts, MidiOut &out, QWidget *parent)
    : QWidget(parent),
      m_prompts(prompts),
      m_out(out),
      m_player(m_out, this),
      m_controls(m_out, m_player),
      m_recorder(m_player, m_ticks),
      m_library(PerformanceLibrary::defaultFolder()),
      m_accompaniment(m_out, m_player, stepTimer())
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velorin"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(StageLayout::StageSize);
    // The window has no title bar of the system; its own top strip moves it.
    WindowMover::attach(this, [](const QPoint &at) { return at.y() < StageLayout::TitleHeight; });
    setFont(Art::font(9));
    buildTitleButtons();
    m_keyboard = new KeyboardPanel(this, m_player);
    m_settings = new SettingsPanel(this, *this, m_controls, m_player, ComDevies);
    m_recorderPanel = new RecorderPanel(this, *this, m_recorder, m_library);
    m_accompanimentPanel = new AccompanimentPanel(this, m_accompaniment);
    m_recorder.setListener(m_recorderPanel);
    m_accompaniment.setListener(m_accompanimentPanel);
    load();
    m_midiHookup = std::make_unique<MidiInputHookup>(this, m_midiInput);
}

Form1::~Form1()
{
    // The practice window lights this window's keys as it goes.
    delete m_practice;
    m_practice = nullptr;
    // The panels go with the widgets, after the models; the voices' steps
    // post to their panel, so they stop first.
    m_accompaniment.stop();
    m_accompaniment.setFailureListener({});
    m_recorder.setListener(nullptr);
    m_accompaniment.setListener(nullptr);
}

int Form1::dancerSet() const
{
    return m_keyboard->dancerSet();
}

void Form1::buildTitleButtons()
{
    Picture14 = new PictureButton(QStringLiteral("Picture14"), this);
    Picture14->setGeometry(StageLayout::CloseButton);
    Picture14->setToolTip(tr("关闭"));
    Picture14->setPainter([](QPainter &p, const QRectF &r, PictureButton::State s) {
        StageArt::paintCloseButton(p, r, s);
    });
    connect(Picture14, &PictureButton::clicked, this, &QWidget::close);

    // Window order, in the title strip beside the close button.
    Picture59 = makeWordButton(this, QStringLiteral("Picture59"), StageLayout::OnTopButton, tr("前置"),
                               Art::ButtonStyle::Quiet, 8,
                               [this] { return bool(windowFlags() & Qt::WindowStaysOnTopHint); });
    Picture60 = makeWordButton(this, QStringLiteral("Picture60"), StageLayout::ToBottomButton, tr("置后"),
                               Art::ButtonStyle::Quiet, 8,
                               [this] { return bool(windowFlags() & Qt::WindowStaysOnBottomHint); });
    Picture59->setToolTip(tr("窗口总在最前"));
    Picture60->setToolTip(tr("窗口放到最后"));
    // Practising a song: in the title strip too, clear of the stage's own controls.
    m_practiceButton = makeWordButton(this, QStringLiteral("PracticeButton"), StageLayout::PracticeButton, tr("练习"),
                                      Art::ButtonStyle::Quiet, 8, [this] { return m_practice && m_practice->isVisible(); });
    m_practiceButton->setToolTip(tr("照着简谱练一首歌：要按的键会亮"));
    connect(m_practiceButton, &PictureButton::clicked, this, [this] { openPractice(); });
    connect(Picture59, &PictureButton::clicked, this, [this] { keepOnTop(true); });
    connect(Picture60, &PictureButton::clicked, this, [this] { keepOnTop(false); });
}

void Form1::load()
{
    // The platform's text for a device failure, unless it is the built-in
    // synth finding no sound output: that is explained once a run, in words.
    m_out.setErrorSink([this](const QString &text) {
        if (!SoundNotice::report(m_prompts, m_out.lastErrorCode(), text))
            showMessage(text);
    });

    xz::FillChordNames();
    // Chord tool tips were set before the names existed.
    m_accompanimentPanel->showChordNames();

    // The output device: entry 0 of the device list opens. Without any device
    // the stage still opens (keys light and log) after saying so once.
    if (m_out.FillDeviceList(ComDevies)) {
        selectDevice(0);
    } else {
        m_out.ShowDeviceError(MidiErrNoDevice);
    }
    m_out.ProgramChange(0, 0, StageStartProgram);

    const QString libraryProblem = m_library.load();

    m_player.setVelocity(127);
    // Accompaniment and rhythm start off and the recorder stopped: the models
    // begin that way; the window shows it.
    m_accompanimentPanel->showChordLabel(m_accompaniment.Label114());
    m_recorderPanel->showLamp(m_recorder.lamp());
    m_recorderPanel->showControls(m_recorder.controls());

    // Above all other windows: set with the window flags.

    m_settings->fillInstrumentList();
    m_keyboard->start();

    m_player.setBaseNote(36);

    centreOnScreen(this);

    m_settings->showSettings();
    m_recorderPanel->showLibrary();
    if (!libraryProblem.isEmpty())
        QTimer::singleShot(0, this, [this, libraryProblem] { showMessage(libraryProblem); });
}

void Form1::selectDevice(int entry)
{
    m_settings->selectDevice(entry);
}

void Form1::exportPerformance(const QString &text, const QString &name, bool audio)
{
    const MidiTimeline timeline = performanceTimeline(text, m_controls.program(), m_player.BaseNote(), m_player.Velocity());
    if (audio)
        exportAudioWithDialog(this, m_prompts, timeline, name);
    else
        exportMidiWithDialog(this, m_prompts, timeline, name);
    focusStage();
}

void Form1::selectInstrument(int program)
{
    m_settings->selectInstrument(program);
}

void Form1::showMessage(const QString &text)
{
    m_prompts.message(Prompts::Icon::None, Caption, text, Prompts::Ok);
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
    focusStage();
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        m_keyboard->stop();
        if (m_practice)
            m_practice->close();  // its song's sound ends with the stage
        m_accompaniment.stop();  // the voices' steps, before the device closes
        m_ticks.stopAll();  // the recorder's clocks
        m_out.CloseDevice();  // releases every note of the stage's channels
        m_out.setErrorSink({});  // this window's boxes end with it
        DancerArt::clearCache();  // the dancer pictures go with the stage
        emit closed();
    }
    event->accept();
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    StageArt::paintStage(p, rect());
}

// StageHost and the note player's listener: each goes to the panel that shows it.

void Form1::focusStage()
{
    m_keyboard->focusStage();
}

void Form1::keepKeysOnStage(bool on)
{
    m_keyboard->keepKeysOnStage(on);
}

void Form1::showLegendLit(int index)
{
    m_keyboard->showLegendLit(index);
}

void Form1::showDancerFrame(int index)
{
    m_keyboard->showDancerFrame(index);
}

void Form1::showLastKey(int index)
{
    m_settings->showLastKey(index);
    if (m_practice)
        m_practice->keyPlayed(m_player.BaseNote() + index);
}

PracticeWindow *Form1::openPractice()
{
    if (!m_practice) {
        m_practice = new PracticeWindow(*this, this);
        // Above the stage where the screen has room, else over its upper
        // half: never over the keys it lights.
        const QRect stage = frameGeometry();
        QRect place(stage.left(), stage.top() - m_practice->height() - 8, stage.width(), m_practice->height());
        const QScreen *screen = this->screen();
        if (screen && place.top() < screen->availableGeometry().top())
            place.moveTop(stage.top() + StageLayout::TitleHeight);
        place.setHeight(std::min(place.height(), StageLayout::KeysTop - StageLayout::TitleHeight - 8));
        m_practice->setGeometry(place);
    }
    m_practice->show();
    m_practice->raise();
    m_practiceButton->update();
    return m_practice;
}

int Form1::takeKey(int tonic)
{
    const auto &choices = StageControls::keyChoices();
    for (int c = 0; c < StageControls::KeyChoiceCount; ++c)
        if (choices[std::size_t(c)].baseNote % 12 == tonic) {
            m_controls.chooseKey(c);
            m_settings->showSettings();
            break;
        }
    return m_player.BaseNote();
}

int Form1::lowestPitch() const
{
    return m_player.BaseNote();
}

void Form1::keyChosen()
{
    if (m_practice)
        m_practice->keyboardKeyChanged();
}

int Form1::keyCount() const
{
    return KeyMap::KeyCount;
}

void Form1::showPracticeLights(const std::vector<KeyLight> &lights)
{
    m_keyboard->showPracticeLights(lights);
}

QString Form1::computerKey(int key) const
{
    return key >= 0 && key < KeyMap::KeyCount ? KeyMap::legend(key) : QString();
}

void Form1::appendLog(const QString &line)
{
    m_keyboard->appendLog(line);
}

void Form1::moveLogCaretToEnd()
{
    m_keyboard->moveLogCaretToEnd();
}

void Form1::moveRecordingCaretToEnd()
{
    m_recorderPanel->moveRecordingCaretToEnd();
}

}  // namespace velorin
