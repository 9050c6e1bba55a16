#include "drummachine/window/FrmBeatCell.h"

#include "drummachine/DrumExport.h"
#include "ui/ExportDialogs.h"

#include "drummachine/window/DrumArt.h"
#include "drummachine/window/DrumEditCommands.h"
#include "drummachine/window/DrumWidgets.h"
#include "drummachine/window/FrmSong.h"
#include "drummachine/ModRecentFiles.h"
#include "sound/InstrumentCatalogue.h"
#include "ui/Art.h"
#include "ui/DroppedFile.h"
#include "ui/PictureButton.h"
#include "ui/WindowMover.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace velorin {

namespace {

constexpr int kWidth = 707;
constexpr int kHeight = 567;
constexpr int kTrackLabelX = 22;
constexpr int kInstX = 86;
constexpr int kVolX = 240;
constexpr int kLampX = 366;  // centre of a track's hit lamp
constexpr int kArrowWidth = 14;
constexpr int kStepLampY = 140;
// Over the grid, where a randomized pattern draws the eye; a click on a
// cell or 8 seconds take it away.
const QRect kUndoHintRect(FrmBeatCell::GridX - 6, 300, 290, 50);
constexpr int kUndoHintMs = 8000;

DrumArt::WindowLayout windowLayout()
{
    DrumArt::WindowLayout L;
    L.header = QRect(0, 0, kWidth, 64);
    L.toolbar = QRect(10, 66, kWidth - 20, 40);
    L.tracksPanel = QRect(10, 110, kWidth - 20, 440);
    L.headingY = 114;
    L.trackLabelX = kTrackLabelX;
    L.instX = kInstX + 4;
    L.volX = kVolX + 4;
    L.lampX = kLampX;
    L.gridX = FrmBeatCell::GridX;
    L.status = QRect(18, 551, kWidth - 36, 15);
    return L;
}

// Pads with zeros to a fixed width: 7 becomes 007 and 120 stays 120.
QString threeDigits(int value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

// A value shown in coloured digits on black, like a small display.
QLabel *makeDisplay(const QString &name, const QColor &ink, Qt::Alignment align, int rightPadding, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(align | Qt::AlignVCenter);
    // The two arg calls fill %1 with the ink and %2 with the padding first; styleSheet then
    // replaces the $ names in the finished text.
    label->setStyleSheet(DrumArt::styleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 $black, "
                                        "stop:1 #0b0f1f); color: %1; border: 1px solid $displayRim; border-radius: 3px; "
                                        "padding: 0px %2px 0px 4px; }")
                             .arg(ink.name())
                             .arg(rightPadding)));
    label->setFont(Art::font(8.5, QFont::Bold));
    return label;
}

QLabel *makeCaption(const QString &text, const QColor &ink, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(ink.name()));
    label->setFont(Art::font(9, QFont::Bold));
    return label;
}

}  // namespace

// Multiplies before dividing so the fraction does not add up from row to row. Track 1 is at 160 +
// 368 / 15 = 184, track 2 at 160 + 736 / 15 = 209 and track 15 at 528, so the gaps are 24 or 25
// pixels.
int FrmBeatCell::rowY(int track)
{
    // 368 twips between rows, about 24.5 pixels.
    return 160 + track * 368 / 15;
}

QPoint FrmBeatCell::cellCentre(int track, int step)
{
    return QPoint(GridX + TrackRow::CellWidth * step + TrackRow::CellWidth / 2, rowY(track) + TrackRow::Height / 2);
}

FrmBeatCell::FrmBeatCell(std::unique_ptr<DrumMachine> machine, Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_machine(std::move(machine)), m_prompts(prompts),
      m_document(*m_machine, prompts)
{
    setObjectName(QStringLiteral("FrmBeatCell"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon-drum.svg")));
    setFixedSize(kWidth, kHeight);
    // A note editor's song or a MIDI file is the note editor's to open.
    FileDropTarget::attach(
        this, FileActivity::DrumMachine, [this](const QString &path) { openDroppedFile(path); },
        [this](const QString &path) { emit otherActivityFileDropped(path); });
    setMouseTracking(false);
    WindowMover::attach(this);

    buildControls();
    buildMenus();

    // Step reports come from the timer thread; the window takes them up on
    // its own thread. A report still queued when the window goes is dropped
    // with it.
    // The step runs on the timer thread: it posts without allocating or
    // waiting, and the window shows the step when its event loop wakes.
    m_machine->sequencer().setListener([this](const SequencerEvent &event) { m_sequencerEvents.post(event); });

    // Load: recent files and the last folder, the beat bands, a new song,
    // centred, then the pointer of the picture buttons (already the hand).
    ConsumeRecentFiles();
    m_document.setSongFolder(ConsumeLastDir());
    m_rows[0]->paintBands();
    m_document.setChangeListener([this] { setCaption(); });
    New();
    centreOnScreen(this);
}

FrmBeatCell::~FrmBeatCell()
{
    // The sequencer stops its timer (waiting out a running step) before the
    // window's parts go.
    m_machine.reset();
}

void FrmBeatCell::buildControls()
{
    // Picture buttons.
    struct ButtonDef {
        const char *name;
        const char *caption;
        DrumArt::Glyph glyph;
        int x;
        void (FrmBeatCell::*slot)();
    };
    const ButtonDef defs[] = {
        {"PicPlay", QT_TR_NOOP("播放"), DrumArt::Glyph::Play, 224, &FrmBeatCell::PlayPattern},
        {"PicStop", QT_TR_NOOP("停止"), DrumArt::Glyph::Stop, 286, &FrmBeatCell::StopPattern},
        {"PicOpen", QT_TR_NOOP("打开"), DrumArt::Glyph::Open, 349, &FrmBeatCell::Open},
        {"PicNew", QT_TR_NOOP("新建"), DrumArt::Glyph::New, 411, &FrmBeatCell::New},
        {"PicSave", QT_TR_NOOP("保存"), DrumArt::Glyph::Save, 474, nullptr},
        {"PicSaveAs", QT_TR_NOOP("另存"), DrumArt::Glyph::SaveAs, 536, &FrmBeatCell::SaveAs},
    };
    for (int i = 0; i < 6; ++i) {
        const ButtonDef &d = defs[i];
        auto *button = new PictureButton(QString::fromLatin1(d.name), this);
        button->setGeometry(d.x, 72, 57, 28);
        button->setHoverEnabled(false);
        const QString caption = tr(d.caption);
        const DrumArt::Glyph glyph = d.glyph;
        const bool isPlay = glyph == DrumArt::Glyph::Play;
        button->setPainter([this, caption, glyph, isPlay](QPainter &p, const QRectF &r, PictureButton::State s) {
            DrumArt::paintPictureButton(p, r, caption, glyph, s, isPlay && m_machine && m_machine->sequencer().isPlaying());
        });
        if (d.slot)
            connect(button, &PictureButton::clicked, this, d.slot);
        else
            connect(button, &PictureButton::clicked, this, [this] { Save(); });
        m_pictureButtons[i] = button;
    }

    // Tempo.
    auto *tempoCaption = makeCaption(tr("播放速度"), Art::Ivory, this);
    tempoCaption->setObjectName(QStringLiteral("LblTempoCaption"));
    tempoCaption->setGeometry(22, 77, 60, 18);
    LblTempo = makeDisplay(QStringLiteral("LblTempo"), DrumArt::DisplayInk, Qt::AlignRight, kArrowWidth + 3, this);
    LblTempo->setGeometry(86, 76, 52, 20);
    VsbTempo = new ArrowSlider(QStringLiteral("VsbTempo"), DrumLeastTempo, DrumGreatestTempo, DrumDefaultTempo, this);
    VsbTempo->setGeometry(86 + 52 - kArrowWidth, 76, kArrowWidth, 20);
    auto *bpm = makeCaption(tr("拍/分"), Art::Mist, this);
    bpm->setFont(Art::font(8));
    bpm->setGeometry(144, 78, 50, 16);
    connect(VsbTempo, &QAbstractSlider::valueChanged, this, [this](int tempo) {
        LblTempo->setText(threeDigits(tempo));
        if (!m_loading) {
            m_machine->song().setTempo(tempo);
            refreshHeader();
        }
    });

    // Pattern chooser.
    auto *patternCaption = makeCaption(tr("图案"), Art::Ivory, this);
    patternCaption->setObjectName(QStringLiteral("LblPtrnCaption"));
    patternCaption->setGeometry(606, 77, 30, 18);
    LblPtrnNo = makeDisplay(QStringLiteral("LblPtrnNo"), DrumArt::DisplayInk, Qt::AlignRight, kArrowWidth + 3, this);
    LblPtrnNo->setGeometry(636, 76, 52, 20);
    LblPtrnNo->setToolTip(tr("正在编辑的图案 (1-100)"));
    VsbPtrnNo = new ArrowSlider(QStringLiteral("VsbPtrnNo"), 1, DrumPatternCount, 1, this);
    VsbPtrnNo->setGeometry(636 + 52 - kArrowWidth, 76, kArrowWidth, 20);
    connect(VsbPtrnNo, &QAbstractSlider::valueChanged, this, [this](int n) {
        LblPtrnNo->setText(threeDigits(n));
        if (m_loading)
            return;
        m_machine->selectPattern(n);
        showControlsFromModel();
        DrawPattern(m_machine->shownFirst());
    });

    // Track rows.
    for (int t = 0; t < DrumTrackCount; ++t) {
        const int y = rowY(t);
        auto *label = makeCaption(tr("声道 %1:").arg(t + 1, 2, 10, QLatin1Char('0')), Qt::white, this);
        label->setObjectName(QStringLiteral("LblTrack"));
        label->setProperty("index", t);
        label->setGeometry(kTrackLabelX, y, 62, 17);
        m_trackLabels[t] = label;

        LblInst[t] = makeDisplay(QStringLiteral("LblInst"), QColor(0, 255, 0), Qt::AlignLeft, kArrowWidth + 2, this);
        LblInst[t]->setProperty("index", t);
        LblInst[t]->setGeometry(kInstX, y, 140, 17);
        VsbInst[t] = new ArrowSlider(QStringLiteral("VsbInst"), DrumLeastInst, DrumGreatestInst, DrumDefaultKit[t], this);
        VsbInst[t]->setProperty("index", t);
        VsbInst[t]->setGeometry(kInstX + 140 - kArrowWidth, y, kArrowWidth, 17);
        connect(VsbInst[t], &QAbstractSlider::valueChanged, this, [this, t](int inst) {
            LblInst[t]->setText(InstrumentCatalogue::percussionName(inst));
            if (!m_loading) {
                m_machine->setTrackInst(t, inst);
                refreshHeader();
            }
        });

        LblVol[t] = makeDisplay(QStringLiteral("LblVol"), DrumArt::DisplayInk, Qt::AlignRight, kArrowWidth + 3, this);
        LblVol[t]->setProperty("index", t);
        LblVol[t]->setGeometry(kVolX, y, 90, 17);
        VsbVol[t] = new ArrowSlider(QStringLiteral("VsbVol"), 0, DrumGreatestVol, DrumGreatestVol, this);
        VsbVol[t]->setProperty("index", t);
        VsbVol[t]->setGeometry(kVolX + 90 - kArrowWidth, y, kArrowWidth, 17);
        connect(VsbVol[t], &QAbstractSlider::valueChanged, this, [this, t](int vol) {
            LblVol[t]->setText(threeDigits(vol));
            if (!m_loading) {
                m_machine->setTrackVol(t, vol);
                refreshHeader();
            }
        });

        auto *row = new TrackRow(t, this);
        row->move(GridX, y);
        connect(row, &TrackRow::pressedAt, this, &FrmBeatCell::cellPressed);
        connect(row, &TrackRow::movedTo, this, &FrmBeatCell::cellMoved);
        connect(row, &TrackRow::releasedAt, this, &FrmBeatCell::cellReleased);
        m_rows[t] = row;
    }

    // Never shown: the picture buttons play and stop; these hold whether
    // Play or Stop applies now (the window's tests read it).
    CmdPatternRun = new QPushButton(QStringLiteral("&Play"), this);
    CmdPatternRun->setObjectName(QStringLiteral("CmdPatternRun"));
    CmdPatternRun->hide();
    connect(CmdPatternRun, &QPushButton::clicked, this, &FrmBeatCell::PlayPattern);
    CmdPatternStop = new QPushButton(QStringLiteral("&Stop"), this);
    CmdPatternStop->setObjectName(QStringLiteral("CmdPatternStop"));
    CmdPatternStop->setEnabled(false);
    CmdPatternStop->hide();
    connect(CmdPatternStop, &QPushButton::clicked, this, &FrmBeatCell::StopPattern);

    // Title bar buttons.
    auto titleButton = [this](const char *name, const QString &caption, char glyph, const QRect &geometry) {
        auto *button = new PictureButton(QString::fromLatin1(name), this);
        button->setGeometry(geometry);
        button->setPainter([caption, glyph](QPainter &p, const QRectF &r, PictureButton::State s) {
            DrumArt::paintTitleButton(p, r, caption, glyph, s);
        });
        return button;
    };
    auto *songButton = titleButton("PicSongMode", tr("乐曲模式"), 0, QRect(512, 18, 72, 24));
    songButton->setToolTip(tr("把图案串成乐曲 (Song Mode)"));
    connect(songButton, &PictureButton::clicked, this, &FrmBeatCell::SongMode);
    m_menuButton = titleButton("PicMenu", tr("菜单 ▾"), 0, QRect(590, 18, 56, 24));
    m_menuButton->setToolTip(tr("文件与编辑命令"));
    connect(m_menuButton, &PictureButton::clicked, this, [this] {
        m_popup->exec(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height() + 2)));
        m_menuButton->setState(PictureButton::Normal);
    });
    auto *minimise = titleButton("PicMinimise", QString(), '-', QRect(652, 18, 24, 24));
    connect(minimise, &PictureButton::clicked, this, &QWidget::showMinimized);
    auto *closeBox = titleButton("PicClose", QString(), 'x', QRect(680, 18, 24, 24));
    closeBox->setToolTip(tr("关闭"));
    connect(closeBox, &PictureButton::clicked, this, &QWidget::close);
}

void FrmBeatCell::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->hide();  // the standard layout offers the menus as pop-ups

    auto add = [this](QMenu *menu, const QString &caption, const QKeySequence &keys, void (FrmBeatCell::*slot)()) {
        QAction *action = menu->addAction(caption);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);  // shortcuts work with the menus closed
        return action;
    };

    m_mnuFile = m_menuBar->addMenu(tr("&File"));
    add(m_mnuFile, tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), &FrmBeatCell::New);
    add(m_mnuFile, tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), &FrmBeatCell::Open);
    m_mnuFile->addSeparator();
    QAction *save = m_mnuFile->addAction(tr("&Save"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { Save(); });
    addAction(save);
    add(m_mnuFile, tr("Save &As"), QKeySequence(Qt::CTRL | Qt::Key_A), &FrmBeatCell::SaveAs);
    m_mnuFile->addSeparator();
    add(m_mnuFile, exportMidiCaption(), {}, &FrmBeatCell::ExportMidi)->setObjectName(QStringLiteral("MnuExportMidi"));
    add(m_mnuFile, exportAudioCaption(), {}, &FrmBeatCell::ExportAudio)->setObjectName(QStringLiteral("MnuExportAudio"));
    QAction *recent = m_mnuFile->addSeparator();
    recent->setObjectName(QStringLiteral("MnuRecent"));
    recent->setVisible(false);
    QAction *exit = m_mnuFile->addAction(tr("E&xit\tAlt+F4"));
    exit->setObjectName(QStringLiteral("MnuExit"));
    exit->setVisible(false);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    m_mnuEdit = m_menuBar->addMenu(tr("&Edit"));
    // Ctrl+Z stays with Randomize Pattern, so the history takes keys of its own.
    m_mnuUndo = add(m_mnuEdit, tr("撤销"), QKeySequence(Qt::ALT | Qt::Key_Backspace), &FrmBeatCell::Undo);
    m_mnuUndo->setObjectName(QStringLiteral("MnuUndo"));
    m_mnuRedo = add(m_mnuEdit, tr("重做"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &FrmBeatCell::Redo);
    m_mnuRedo->setObjectName(QStringLiteral("MnuRedo"));
    QUndoStack &history = m_machine->history();
    m_mnuUndo->setEnabled(history.canUndo());
    m_mnuRedo->setEnabled(history.canRedo());
    connect(&history, &QUndoStack::canUndoChanged, m_mnuUndo, &QAction::setEnabled);
    connect(&history, &QUndoStack::canRedoChanged, m_mnuRedo, &QAction::setEnabled);
    // The unsaved mark follows the history.
    connect(&history, &QUndoStack::indexChanged, this, &FrmBeatCell::refreshHeader);
    m_mnuEdit->addSeparator();
    for (const DrumEditCommand &command : drumEditCommands()) {
        if (command.startsGroup)
            m_mnuEdit->addSeparator();
        QAction *action = m_mnuEdit->addAction(QCoreApplication::translate("DrumEditCommands", command.caption));
        action->setShortcut(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const PatternEdits::Operation operation = command.operation;
        connect(action, &QAction::triggered, this, [this, operation] { runEdit(operation); });
        addAction(action);
        if (operation == &PatternEdits::paste)
            m_mnuPaste = action;
        if (operation == &PatternEdits::randomizePattern) {
            m_mnuRandomize = action;
            action->installEventFilter(this);  // tells the key from a menu click
        }
    }
    connect(m_mnuEdit, &QMenu::aboutToShow, this, &FrmBeatCell::updatePasteEnabled);

    m_mnuSongMode = m_menuBar->addAction(tr("Song &Mode"));
    connect(m_mnuSongMode, &QAction::triggered, this, &FrmBeatCell::SongMode);

    // The same three menus as one pop-up (menu button and right click).
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("DrumPopup"));
    m_popup->addMenu(m_mnuFile);
    m_popup->addMenu(m_mnuEdit);
    m_popup->addAction(m_mnuSongMode);
    const QString menuStyle = Skin::menu(DrumArt::scheme());
    for (QMenu *menu : {m_popup, m_mnuFile, m_mnuEdit}) {
        menu->setStyleSheet(menuStyle);
        menu->setFont(Art::font(9));
    }
    updatePasteEnabled();
}

// Copies tempo, pattern number, instruments and volumes from the machine to the controls. The
// labels are also written directly, because a slider set to the value it already has emits no
// valueChanged and its label would keep old text.
void FrmBeatCell::showControlsFromModel()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    VsbTempo->setValue(m_machine->song().tempo());
    LblTempo->setText(threeDigits(VsbTempo->value()));
    VsbPtrnNo->setValue(m_machine->shownPattern());
    LblPtrnNo->setText(threeDigits(VsbPtrnNo->value()));
    for (int t = 0; t < DrumTrackCount; ++t) {
        VsbInst[t]->setValue(m_machine->trackInst(t));
        LblInst[t]->setText(InstrumentCatalogue::percussionName(VsbInst[t]->value()));
        VsbVol[t]->setValue(m_machine->trackVol(t));
        LblVol[t]->setText(threeDigits(VsbVol[t]->value()));
    }
    // Puts back the earlier value rather than false, so a call made while another load is under
    // way does not end that load's protection.
    m_loading = wasLoading;
    refreshHeader();
}

void FrmBeatCell::setCaption()
{
    setWindowTitle(tr("鼓点编辑器 - %1").arg(m_document.title()));
    refreshHeader();
}

void FrmBeatCell::refreshHeader()
{
    // This rectangle covers the two text lines that paintEvent draws, the song name and the saved
    // mark. If either text box moves, this has to move with it.
    update(QRect(280, 8, 230, 52));
}

void FrmBeatCell::updatePlayControls()
{
    const bool playing = m_machine->sequencer().isPlaying();
    CmdPatternRun->setEnabled(!playing);
    CmdPatternStop->setEnabled(playing);
    m_pictureButtons[0]->update();
}

void FrmBeatCell::updatePasteEnabled()
{
    m_mnuPaste->setEnabled(m_machine->edits().hasClip());
}

// ------------------------------------------------------------------ drawing

void FrmBeatCell::DrawPattern(int first)
{
    // Here first is the song-wide index of the pattern's first step, so step s of the pattern is
    // cell first + s. The rows only take the drawing into their pictures; refresh then puts it on
    // screen.
    for (int t = 0; t < DrumTrackCount; ++t) {
        for (int s = 0; s < DrumStepsPerPattern; ++s)
            m_rows[t]->drawCell(s, m_machine->cell(first + s, t).Active != 0);
        m_rows[t]->refresh();
    }
}

// Shows an empty grid without reading the machine: row 0 is drawn silent and copied to the rest,
// which saves drawing every cell. It is right only just after a new song has been made.
void FrmBeatCell::DrawCleared()
{
    for (int s = 0; s < DrumStepsPerPattern; ++s)
        m_rows[0]->drawCell(s, false);
    for (int t = 1; t < DrumTrackCount; ++t)
        m_rows[t]->copyFrom(*m_rows[0]);
    for (TrackRow *row : m_rows)
        row->refresh();
}

void FrmBeatCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    static const DrumArt::WindowLayout layout = windowLayout();
    DrumArt::paintWindow(p, QRectF(rect()), layout);
    DrumArt::paintStepLamps(p, GridX, kStepLampY, m_playingStep);

    // Hit lamps beside the grid: the tracks that sounded on the lit step.
    p.setRenderHint(QPainter::Antialiasing);
    for (int t = 0; t < DrumTrackCount; ++t) {
        const QPointF c(kLampX, rowY(t) + 8.5);
        const bool lit = m_playingStep >= 0 && (m_hitTracks >> t) & 1;
        DrumArt::paintHitLamp(p, c, lit);
    }

    // The song's name and whether it has unsaved changes.
    const QRect nameBox(280, 12, 226, 22);
    p.setFont(Art::font(10.5, QFont::Bold));
    p.setPen(Art::Ivory);
    p.drawText(nameBox, Qt::AlignRight | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_document.title(), Qt::ElideMiddle, nameBox.width()));
    p.setFont(Art::font(8));
    const bool dirty = m_machine && m_machine->song().isDirty();
    p.setPen(dirty ? Art::Coral : Art::Mist);
    p.drawText(QRect(280, 36, 226, 16), Qt::AlignRight | Qt::AlignVCenter,
               dirty ? tr("● 有未保存的修改") : tr("已保存"));
}

// ------------------------------------------------------------------ mouse

void FrmBeatCell::cellPressed(int track, QPoint pos)
{
    if (m_undoHint)
        m_undoHint->hide();
    PressedStep = std::clamp(pos.x() / TrackRow::CellWidth, 0, DrumStepsPerPattern - 1);
    m_pressedTrack = track;
    PressedRect = QRect(PressedStep * TrackRow::CellWidth, 0, TrackRow::CellWidth, TrackRow::Height);
    if (!m_machine->cell(m_machine->shownFirst() + PressedStep, track).Active) {
        m_rows[track]->drawCell(PressedStep, true);
        m_rows[track]->refresh();
    }
}

void FrmBeatCell::cellMoved(int track, QPoint pos)
{
    if (track != m_pressedTrack || PressedStep < 0)
        return;
    if (m_machine->cell(m_machine->shownFirst() + PressedStep, track).Active)
        return;  // a hit stays sunken
    // Leaving the pressed cell raises it again and coming back sinks it, so the picture shows
    // whether a release now would set the hit.
    m_rows[track]->drawCell(PressedStep, PressedRect.contains(pos));
    m_rows[track]->refresh();
}

void FrmBeatCell::cellReleased(int track, QPoint pos)
{
    if (track != m_pressedTrack || PressedStep < 0)
        return;
    const int step = PressedStep;
    // The press is ended before the cell is changed, so later moves or releases are ignored until
    // the next press. PressedRect keeps its value for the test below.
    PressedStep = -1;
    m_pressedTrack = -1;
    bool hit;
    if (PressedRect.contains(pos)) {
        // toggleCell takes the step within the shown pattern, while cell takes a song-wide index.
        // That is why shownFirst is added in the other branch and not here.
        hit = m_machine->toggleCell(step, track);
        refreshHeader();
    } else {
        // Released outside the cell, the press is called off: the stored state is drawn again and
        // any preview disappears.
        hit = m_machine->cell(m_machine->shownFirst() + step, track).Active != 0;
    }
    m_rows[track]->drawCell(step, hit);
    m_rows[track]->refresh();
}

void FrmBeatCell::contextMenuEvent(QContextMenuEvent *e)
{
    updatePasteEnabled();
    m_popup->exec(e->globalPos());
}

// ------------------------------------------------------------------ files

void FrmBeatCell::New()
{
    StopIfPlaying();
    // When the document makes no new song, the window goes on showing the present one; only
    // playback has stopped.
    if (!m_document.newSong())
        return;
    DrawCleared();
    showControlsFromModel();
}

void FrmBeatCell::afterLoad()
{
    showControlsFromModel();
    DrawPattern(m_machine->shownFirst());
    updatePlayControls();
}

void FrmBeatCell::Open()
{
    StopIfPlaying();
    if (m_document.open())
        afterLoad();
}

bool FrmBeatCell::Save()
{
    StopIfPlaying();
    return m_document.save();
}

void FrmBeatCell::SaveAs()
{
    StopIfPlaying();
    m_document.saveAs();
}

void FrmBeatCell::ExportMidi()
{
    exportMidiWithDialog(this, m_prompts, drumTimeline(m_machine->song(), m_machine->shownPattern()), m_document.path());
}

void FrmBeatCell::ExportAudio()
{
    exportAudioWithDialog(this, m_prompts, drumTimeline(m_machine->song(), m_machine->shownPattern()),
                          m_document.path());
}

void FrmBeatCell::openDroppedFile(const QString &path)
{
    StopIfPlaying();
    if (m_document.openFile(path))
        afterLoad();
}

void FrmBeatCell::openStartSong(const QString &path)
{
    // The message box's own loop paints the window under it.
    const bool loaded = m_document.openStartSong(path, [this] { show(); });
    if (loaded)
        afterLoad();
}

// ------------------------------------------------------------------ playback

void FrmBeatCell::PlayPattern()
{
    if (m_machine->sequencer().isPlaying())
        return;
    m_machine->sequencer().playPattern();
    updatePlayControls();
}

void FrmBeatCell::StopPattern()
{
    // Playback stops before the lamps are cleared. A step report still in the queue then finds
    // isPlaying false in onSequencerEvent and cannot light them again.
    m_machine->sequencer().stopPattern();
    updatePlayControls();
    setPlayingStep(-1);
}

void FrmBeatCell::StopIfPlaying()
{
    if (m_machine->sequencer().isPlaying())
        StopPattern();
}

// Runs on the window's thread, a little after the step itself. Each step kind is checked against
// its own playback state, so a late report from a stopped pattern or song is dropped.
void FrmBeatCell::onSequencerEvent(SequencerEvent event)
{
    switch (event.kind) {
    case SequencerEvent::PatternStepPlayed:
        if (m_machine->sequencer().isPlaying())
            setPlayingStep(event.step);
        break;
    case SequencerEvent::SongStepPlayed:
        if (m_machine->sequencer().isSongPlaying())
            setPlayingStep(event.step);
        break;
    case SequencerEvent::PatternSwitched:
        break;
    case SequencerEvent::SongEnded:
        setPlayingStep(-1);
        // m_song is set only while the song window is open, inside SongMode.
        if (m_song)
            m_song->songEnded();
        break;
    }
}

// Takes a song-wide step, or a negative number for none. With 16 steps to a pattern, 37 gives lamp
// 37 % 16 = 5 in pattern index 2, so the grid highlight appears only when pattern 3 is shown. The
// lamps light whichever pattern is shown. Hits on tracks 0 and 3 set bits 1 and 8, giving 9.
void FrmBeatCell::setPlayingStep(int globalStep)
{
    const int step = globalStep < 0 ? -1 : globalStep % DrumStepsPerPattern;
    std::uint16_t hits = 0;
    if (globalStep >= 0)
        for (int t = 0; t < DrumTrackCount; ++t)
            if (m_machine->cell(globalStep, t).Active)
                hits |= std::uint16_t(1u << t);
    // The cell highlight only where the playing pattern is the one shown.
    const bool shown = globalStep >= 0 && globalStep / DrumStepsPerPattern == m_machine->shownPattern() - 1;
    // Done before the early return, because the highlight may have to change when the lamps do
    // not: step 5 of one pattern can be followed by step 5 of another with the same hits. A row
    // ignores a step it already shows.
    for (TrackRow *row : m_rows)
        row->setPlayingStep(shown ? step : -1);
    if (step == m_playingStep && hits == m_hitTracks)
        return;
    m_playingStep = step;
    m_hitTracks = hits;
    // Only the strip of step lamps and the column of hit lamps are repainted, not the whole
    // window, as this runs on every step. The column reaches from 4 pixels above the first row to
    // just below the last.
    update(QRect(GridX - 4, kStepLampY - 6, DrumStepsPerPattern * TrackRow::CellWidth + 8, 18));
    update(QRect(kLampX - 12, rowY(0) - 4, 24, rowY(15) - rowY(0) + 26));
}

// ------------------------------------------------------------------ edit

void FrmBeatCell::runEdit(PatternEdits::Operation operation)
{
    StopIfPlaying();
    const auto &commands = drumEditCommands();
    const auto entry = std::find_if(commands.begin(), commands.end(),
                                    [operation](const DrumEditCommand &c) { return c.operation == operation; });
    m_machine->edit(operation, entry == commands.end() ? QString() : QCoreApplication::translate("DrumEditCommands", entry->caption).remove(QLatin1Char('&')));
    showModel();
    updatePasteEnabled();
    const bool byKey = std::exchange(m_randomizeByKey, false);
    if (byKey && operation == &PatternEdits::randomizePattern)
        showUndoHint();
}

bool FrmBeatCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mnuRandomize && event->type() == QEvent::Shortcut)
        m_randomizeByKey = true;
    return QWidget::eventFilter(watched, event);
}

void FrmBeatCell::showUndoHint()
{
    // Users of every other program press Ctrl+Z to undo: tell them once,
    // where their eyes are, how to get the groove back.
    if (m_undoHintShown)
        return;
    m_undoHintShown = true;
    if (!m_undoHint) {
        m_undoHint = new QLabel(this);
        m_undoHint->setObjectName(QStringLiteral("UndoHint"));
        m_undoHint->setAlignment(Qt::AlignCenter);
        m_undoHint->setWordWrap(true);
        m_undoHint->setFont(Art::font(9, QFont::Bold));
        m_undoHint->setStyleSheet(DrumArt::styleSheet(QStringLiteral(
            "QLabel { color: $ink; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 $amberLight,"
            " stop:1 $amber); border: 1px solid $amberDeep; border-radius: 8px; padding: 4px 10px; }")));
        m_undoHint->setText(tr("Ctrl+Z 在鼓点编辑器里是“随机图案”。要撤销，请按 Alt+Backspace。"));
        m_undoHint->setGeometry(kUndoHintRect);
    }
    m_undoHint->show();
    m_undoHint->raise();
    QTimer::singleShot(kUndoHintMs, m_undoHint, &QWidget::hide);
}

// Redraws everything an edit, undo or redo may have touched, including the pattern number, tempo
// and track settings as well as the grid.
void FrmBeatCell::showModel()
{
    showControlsFromModel();
    DrawPattern(m_machine->shownFirst());
    refreshHeader();
}

void FrmBeatCell::Undo()
{
    if (m_undoHint)
        m_undoHint->hide();  // understood
    if (m_machine->undo())
        showModel();
}

void FrmBeatCell::Redo()
{
    if (m_machine->redo())
        showModel();
}

void FrmBeatCell::SongMode()
{
    StopIfPlaying();
    // The song window lives on the stack and exec blocks here, while queued sequencer events still
    // arrive through its event loop. m_song is cleared straight afterwards, so no event can reach
    // the window once it is gone.
    FrmSong song(*m_machine, m_prompts, this);
    m_song = &song;
    song.exec();
    m_song = nullptr;
    setPlayingStep(-1);
    // Its undo may have reached back into the patterns.
    showModel();
}

// ------------------------------------------------------------------ closing

bool FrmBeatCell::confirmProgramExit()
{
    // Only asks, and closes nothing: false means the user wants to stay, and the window and its
    // device remain as they were.
    StopIfPlaying();
    return m_document.confirmDiscard();
}

void FrmBeatCell::closeEvent(QCloseEvent *e)
{
    // A close that has already gone through is accepted at once, without asking again, closing the
    // device twice or emitting closed a second time.
    if (m_closed) {
        e->accept();
        return;
    }
    StopIfPlaying();
    // Asked before the device is closed, so that a cancelled close leaves a window that can still
    // play.
    if (!m_document.confirmDiscard()) {
        e->ignore();
        return;
    }
    m_machine->sequencer().closeDevice();
    // Set before closed is emitted, so a receiver that calls close again takes the short way out
    // above.
    m_closed = true;
    e->accept();
    emit closed();
}

}  // namespace velorin
