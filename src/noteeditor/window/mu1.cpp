#include "noteeditor/window/mu1.h"

#include "noteeditor/window/GridPanel.h"
#include "core/FileTypes.h"
#include "noteeditor/window/JianpuTextWindow.h"
#include "scorefiles/ActivityScores.h"
#include "noteeditor/window/JianpuWindow.h"
#include "noteeditor/window/NoteArt.h"
#include "sound/InstrumentCatalogue.h"
#include "sound/SoundNotice.h"
#include "noteeditor/NoteExport.h"
#include "ui/ExportDialogs.h"
#include "ui/Art.h"
#include "ui/DroppedFile.h"
#include "ui/Skin.h"
#include "ui/WindowMover.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUndoStack>

namespace velorin {

namespace {

constexpr int kWidth = 712;
constexpr int kHeight = 586;
constexpr int kToolY = 64;
constexpr int kTrackY = 106;

NoteArt::WindowLayout windowLayout()
{
    NoteArt::WindowLayout L;
    L.header = QRectF(0, 0, kWidth, 30);
    L.tools = QRectF(8, 58, kWidth - 16, 40);
    L.tracks = QRectF(8, 100, kWidth - 16, 34);
    L.gridFrame = QRectF(2, 136, kWidth - 4, kHeight - 138);
    return L;
}

}  // namespace

mu1::mu1(Prompts &prompts, MidiOut &midiOut, QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    (void)midiOut;
    build(prompts, midiSystem(), stepTimer());
}

mu1::mu1(MidiSystem &midi, StepTimerService &timer, Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    build(prompts, midi, timer);
}

mu1::~mu1()
{
    // Hidden first, so the grid's focus-out (it releases an audition) finds
    // the editor alive; the base destructor would send it after the editor
    // is gone. Then the playback stops its timer (waiting out a running
    // step) before the mailbox goes.
    hide();
    m_midiHookup.reset();
    m_editor.reset();
}

void mu1::build(Prompts &prompts, MidiSystem &midi, StepTimerService &timer)
{
    m_prompts = &prompts;
    m_midi = &midi;
    m_timer = &timer;
    WindowMover::attach(this);
    m_editor = std::make_unique<NoteEditor>(midi, timer, prompts);
    setObjectName(QStringLiteral("mu1"));
    // A drum song is the drum machine's; any other file is offered to the
    // editor, whose reader says why it cannot read what it cannot.
    FileDropTarget::attach(
        this, FileActivity::NoteEditor, [this](const QString &path) { openSong(path); },
        [this](const QString &path) { emit otherActivityFileDropped(path); });
    setWindowTitle(NoteDocument::editorCaption());
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon-editor.svg")));
    setFixedSize(kWidth, kHeight);
    setStyleSheet(NoteArt::styleSheet());
    setFont(Art::font(9));

    m_gridPanel = new GridPanel(*m_editor, this, GridTop);
    HScroll2 = nullptr;
    buildTools();
    buildTracks();
    buildMenus();
    connect(m_gridPanel, &GridPanel::edited, this, [this] {
        refreshControls();
        refreshHover();
        songChanged();
    });
    connect(&m_editor->document().history(), &QUndoStack::indexChanged, this, &mu1::songChanged);
    connect(m_gridPanel, &GridPanel::hoverChanged, this, &mu1::refreshHover);
    connect(m_gridPanel, &GridPanel::rulerClicked, this, &mu1::refreshControls);

    m_editor->playback().setListener([this](const PlaybackEvent &e) { m_playbackEvents.post(e); });
    m_editor->document().setChangeListener([this] { refreshAll(); });
    // The drums of an imported file, written as a drum song: the launcher opens it.
    m_editor->document().setDrumSongListener([this](const QString &path) { emit otherActivityFileDropped(path); });

    // Opening: the device (MIDI Mapper), the first instrument (program 0 on
    // channel 0); the launcher then opens the song the editor starts on.
    chooseDevice(0);
    m_editor->chooseInstrument(0);
    m_midiHookup = std::make_unique<MidiInputHookup>(this, *m_editor);
    refreshAll();
    centreOnScreen(this);
    m_gridPanel->grid()->setFocus();
}

QPushButton *mu1::toolButton(const char *name, const QString &tip, int x, int y, int glyph)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setGeometry(x, y, 30, 28);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(NoteArt::icon(NoteArt::Glyph(glyph), Art::Ivory));
    button->setIconSize(QSize(16, 16));
    connect(button, &QPushButton::clicked, this, &mu1::backToGrid);
    return button;
}

void mu1::buildTools()
{
    using G = NoteArt::Glyph;
    const struct {
        const char *name;
        const char *tip;
        G glyph;
    } functions[3] = {
        {"FunctionBut0", QT_TR_NOOP("绘制音符"), G::Pencil},
        {"FunctionBut1", QT_TR_NOOP("开始/插入点"), G::StartPoint},
        {"FunctionBut2", QT_TR_NOOP("纵向选取音符"), G::Select},
    };
    m_functionGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        FunctionBut[std::size_t(i)] =
            toolButton(functions[i].name, tr(functions[i].tip), 16 + 32 * i, kToolY, int(functions[i].glyph));
        FunctionBut[std::size_t(i)]->setCheckable(true);
        m_functionGroup->addButton(FunctionBut[std::size_t(i)], i);
    }
    FunctionBut[0]->setChecked(true);
    connect(m_functionGroup, &QButtonGroup::idClicked, this, &mu1::setFunctionMode);

    CopyBut = toolButton("CopyBut", tr("拷贝所选取的音符"), 124, kToolY, int(G::Copy));
    CutBut = toolButton("CutBut", tr("剪切所选取的音符"), 156, kToolY, int(G::Cut));
    PasteBut = toolButton("PasteBut", tr("粘贴 (覆盖)"), 188, kToolY, int(G::Paste));
    PasteIntoBut = toolButton("PasteIntoBut", tr("粘贴 (插入)"), 220, kToolY, int(G::PasteInsert));
    InsertColumnBut = toolButton("InsertColumnBut", tr("插入空格"), 252, kToolY, int(G::InsertColumn));
    TransposeBut[1] = toolButton("TransposeBut1", tr("将所有音符向上移动"), 296, kToolY, int(G::Up));
    TransposeBut[0] = toolButton("TransposeBut0", tr("将所有音符向下移动"), 328, kToolY, int(G::Down));
    connect(CopyBut, &QPushButton::clicked, this, [this] {
        m_editor->copy();
        refreshAll();
    });
    connect(CutBut, &QPushButton::clicked, this, [this] { m_editor->cut(); refreshAll(); });
    connect(PasteBut, &QPushButton::clicked, this, [this] { m_editor->paste(); });
    connect(PasteIntoBut, &QPushButton::clicked, this, [this] { m_editor->pasteInsert(); });
    connect(InsertColumnBut, &QPushButton::clicked, this, [this] { m_editor->insertColumn(); });
    connect(TransposeBut[1], &QPushButton::clicked, this, [this] { m_editor->transpose(true); });
    connect(TransposeBut[0], &QPushButton::clicked, this, [this] { m_editor->transpose(false); });

    auto *playGroup = new QButtonGroup(this);
    PlayAndStop[0] = toolButton("PlayAndStop0", tr("播放"), 376, kToolY, int(G::Play));
    PlayAndStop[1] = toolButton("PlayAndStop1", tr("停止"), 408, kToolY, int(G::Stop));
    for (int i = 0; i < 2; ++i) {
        PlayAndStop[std::size_t(i)]->setCheckable(true);
        playGroup->addButton(PlayAndStop[std::size_t(i)], i);
    }
    PlayAndStop[1]->setChecked(true);
    connect(PlayAndStop[0], &QPushButton::clicked, this, &mu1::Play);
    connect(PlayAndStop[1], &QPushButton::clicked, this, &mu1::Stop);
    RewindBut = toolButton("RewindBut", tr("回到起始位置"), 440, kToolY, int(G::Rewind));
    connect(RewindBut, &QPushButton::clicked, this, &mu1::Rewind);

    auto *tempoCaption = new QLabel(tr("速度"), this);
    tempoCaption->setGeometry(482, kToolY + 6, 30, 16);
    HScroll2 = new QScrollBar(Qt::Horizontal, this);
    HScroll2->setObjectName(QStringLiteral("HScroll2"));
    HScroll2->setGeometry(512, kToolY + 7, 130, 14);
    HScroll2->setFocusPolicy(Qt::NoFocus);
    HScroll2->setRange(NoteLeastTempo, NoteGreatestTempo);
    HScroll2->setPageStep(10);
    HScroll2->setStyleSheet(Skin::scrollBars(Skin::night()));
    TempoLabel = new QLabel(this);
    TempoLabel->setObjectName(QStringLiteral("TempoLabel"));
    TempoLabel->setGeometry(648, kToolY + 3, 50, 22);
    TempoLabel->setAlignment(Qt::AlignCenter);
    TempoLabel->setFont(Art::font(10, QFont::Bold));
    TempoLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 4px; }")
                                  .arg(Art::Amber.name(), Art::Night.name(), Art::Periwinkle.name()));
    connect(HScroll2, &QScrollBar::valueChanged, this, [this](int tempo) {
        TempoLabel->setText(QString::number(tempo));
        if (!m_loading) {
            m_editor->setTempo(tempo);
            songChanged();
        }
    });
    showTempo(m_editor->song().tempo());

    JianpuBut = new QPushButton(tr("简谱"), this);
    JianpuBut->setObjectName(QStringLiteral("JianpuBut"));
    JianpuBut->setGeometry(316, 32, 52, 24);
    JianpuBut->setFocusPolicy(Qt::NoFocus);
    JianpuBut->setToolTip(tr("用简谱看、打印和导出这首乐曲"));
    // The button opens the sheet and closes it again.
    connect(JianpuBut, &QPushButton::clicked, this, [this] {
        if (m_jianpu && m_jianpu->isVisible())
            m_jianpu->close();
        else
            showJianpu();
    });

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("CloseBut"));
    m_closeButton->setGeometry(kWidth - 34, 4, 26, 22);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setToolTip(tr("关闭"));
    m_closeButton->setIcon(NoteArt::icon(G::Close, Art::Ivory));
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void mu1::buildTracks()
{
    auto *trackCaption = new QLabel(tr("音轨"), this);
    trackCaption->setGeometry(16, kTrackY + 3, 32, 16);
    m_trackGroup = new QButtonGroup(this);
    for (int i = 0; i < NoteTrackCount; ++i) {
        auto *button = new QPushButton(QString::number(i + 1), this);
        button->setObjectName(QStringLiteral("TrackSel%1").arg(i));
        button->setGeometry(48 + i * 24, kTrackY, 22, 22);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(NoteArt::trackButtonStyle(i, false));
        button->setToolTip(tr("编辑第 %1 音轨").arg(i + 1));
        m_trackGroup->addButton(button, i);
        TrackSel[std::size_t(i)] = button;
    }
    TrackSel[0]->setChecked(true);
    connect(m_trackGroup, &QButtonGroup::idClicked, this, [this](int track) {
        m_editor->selectTrack(track);
        // Showing the track's own instrument is not a choice of one: the
        // selection's notes keep their instruments.
        m_loading = true;
        Combo1->setCurrentIndex(m_editor->trackProgram(track));
        m_loading = false;
        m_gridPanel->redraw();
        refreshHover();
        backToGrid();
    });

    auto *muteCaption = new QLabel(tr("静音"), this);
    muteCaption->setGeometry(248, kTrackY + 3, 32, 16);
    for (int i = 0; i < NoteTrackCount; ++i) {
        auto *box = new QPushButton(QString::number(i + 1), this);
        box->setObjectName(QStringLiteral("TrackMute%1").arg(i));
        box->setGeometry(280 + i * 24, kTrackY, 22, 22);
        box->setCheckable(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(NoteArt::trackButtonStyle(i, true));
        box->setToolTip(tr("第 %1 音轨静音").arg(i + 1));
        connect(box, &QPushButton::toggled, this, [this, i](bool on) { m_editor->setMuted(i, on); });
        connect(box, &QPushButton::clicked, this, &mu1::backToGrid);
        TrackMute[std::size_t(i)] = box;
    }

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(478, kTrackY, 222, 22);
    Combo1->setFocusPolicy(Qt::NoFocus);
    Skin::boundPopup(Combo1, Skin::night(), 20);
    m_loading = true;
    Combo1->addItems(InstrumentCatalogue::melodicNames());
    Combo1->setCurrentIndex(0);
    m_loading = false;
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int program) {
        if (m_loading || program < 0)
            return;
        m_editor->chooseInstrument(program);
        refreshHover();
        backToGrid();
    });

    InstLabel = new QLabel(this);
    InstLabel->setObjectName(QStringLiteral("InstLabel"));
    // Beside the menus, where a long instrument name has room.
    InstLabel->setGeometry(400, 33, 300, 22);
    InstLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InstLabel->setFont(Art::font(10));
    InstLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(Art::AmberLight.name()));
    InstLabel->setToolTip(tr("指针下音符的乐器"));
}

void mu1::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MenuBar"));
    m_menuBar->setGeometry(8, 32, 300, 24);
    m_fileMenu = m_menuBar->addMenu(tr("文件操作菜单"));
    m_fileMenu->setObjectName(QStringLiteral("FileMenu"));
    auto add = [this](const QString &text, const QKeySequence &key, const char *name, void (mu1::*slot)()) {
        QAction *a = m_fileMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(tr("建立新的音乐文件"), QKeySequence(QStringLiteral("Ctrl+N")), "MnuNew", &mu1::New);
    add(tr("打开音乐文件"), QKeySequence(QStringLiteral("Ctrl+O")), "MnuOpen", &mu1::Open);
    add(tr("保存音乐文件"), QKeySequence(QStringLiteral("Ctrl+S")), "MnuSave", &mu1::Save);
    add(tr("文件另存为..."), QKeySequence(), "MnuSaveAs", &mu1::SaveAs);
    add(tr("简谱..."), QKeySequence(QStringLiteral("Ctrl+J")), "MnuJianpu", &mu1::showJianpu);
    add(tr("简谱文本..."), QKeySequence(QStringLiteral("Ctrl+Shift+J")), "MnuJianpuText", &mu1::showJianpuText);
    m_fileMenu->addSeparator();
    add(tr("导入 MIDI 文件..."), {}, "MnuImportMidi", &mu1::ImportMidi);
    add(exportMidiCaption(), {}, "MnuExportMidi", &mu1::ExportMidi);
    add(exportAudioCaption(), {}, "MnuExportAudio", &mu1::ExportAudio);
    add(tr("导出简谱文本..."), {}, "MnuExportJianpuText", &mu1::ExportJianpuText);
    m_fileMenu->addSeparator();
    m_undoAction = add(tr("撤销"), QKeySequence(QStringLiteral("Ctrl+Z")), "MnuUndo", &mu1::Undo);
    m_redoAction = add(tr("重做"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")), "MnuRedo", &mu1::Redo);
    m_redoAction->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});

    m_deviceMenu = m_menuBar->addMenu(tr("Midi 设备选择"));
    m_deviceMenu->setObjectName(QStringLiteral("DeviceMenu"));
    m_deviceGroup = new QActionGroup(this);
    m_deviceGroup->setExclusive(true);
    for (QMenu *menu : {m_fileMenu, m_deviceMenu})
        menu->setStyleSheet(Skin::menu(Skin::night()));
    const auto devices = m_editor->playback().deviceList();
    for (int i = 0; i < int(devices.size()); ++i) {
        QAction *a = m_deviceMenu->addAction(devices[std::size_t(i)].name);
        a->setObjectName(QStringLiteral("MnuDevice%1").arg(i));
        a->setCheckable(true);
        m_deviceGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { chooseDevice(i); });
    }
}

// ------------------------------------------------------------------ state shown

void mu1::showTempo(int tempo)
{
    m_loading = true;
    HScroll2->setValue(tempo);
    TempoLabel->setText(QString::number(tempo));
    m_loading = false;
}

void mu1::refreshAll()
{
    if (!m_gridPanel)
        return;
    showTempo(m_editor->song().tempo());
    m_editor->playback().setTempo(m_editor->song().tempo());
    m_gridPanel->showView();
    refreshControls();
    refreshHover();
    songChanged();
}

void mu1::refreshControls()
{
    const bool playing = m_editor->isPlaying();
    for (QPushButton *b : FunctionBut)
        b->setEnabled(!playing);
    for (QPushButton *b : {CopyBut, CutBut, PasteBut, PasteIntoBut, InsertColumnBut, TransposeBut[0], TransposeBut[1], RewindBut})
        b->setEnabled(!playing);
    for (int i = 0; i < NoteTrackCount; ++i) {
        TrackSel[std::size_t(i)]->setEnabled(!playing);
        TrackMute[std::size_t(i)]->setEnabled(!playing);
    }
    Combo1->setEnabled(!playing);
    FunctionBut[std::size_t(int(m_editor->mode()))]->setChecked(true);
    PlayAndStop[playing ? 0 : 1]->setChecked(true);
    m_gridPanel->grid()->setCursor(m_editor->mode() == NoteEditor::Mode::Draw ? Qt::ArrowCursor : Qt::CrossCursor);
    m_undoAction->setEnabled(m_editor->document().history().canUndo());
    m_redoAction->setEnabled(m_editor->document().history().canRedo());
    const QString caption = m_editor->document().caption();
    if (windowTitle() != caption) {
        setWindowTitle(caption);
        update(0, 0, kWidth, 30);
    }
}

void mu1::refreshHover()
{
    const int program = m_editor->hoverProgram();
    InstLabel->setText(program >= 0 ? InstrumentCatalogue::melodicName(program) : QString());
}

void mu1::setFunctionMode(int mode)
{
    m_editor->setMode(NoteEditor::Mode(mode));
    refreshControls();
}

void mu1::backToGrid()
{
    m_gridPanel->grid()->setFocus(Qt::OtherFocusReason);
}

JianpuWindow *mu1::jianpuWindow() const
{
    return m_jianpu;
}

void mu1::songChanged()
{
    if (m_jianpu)
        m_jianpu->songChanged();
}

void mu1::showJianpuText()
{
    // A window of its own: the typed tune is its own document, not the song.
    if (!m_jianpuText) {
        m_jianpuText = new JianpuTextWindow(*m_midi, *m_timer, *m_prompts, this);
        m_jianpuText->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_jianpuText->show();
    m_jianpuText->raise();
    m_jianpuText->activateWindow();
}

void mu1::showJianpu()
{
    if (!m_jianpu) {
        m_jianpu = new JianpuWindow(*m_editor, *m_prompts, this);
        m_jianpu->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_jianpu, &JianpuWindow::columnChosen, this, [this](int column) {
            m_editor->setFirstColumn(column);
            m_gridPanel->showView();
        });
        if (m_editor->isPlaying())
            m_jianpu->setPlayingColumn(m_editor->cursorColumn());
    }
    m_jianpu->show();
    m_jianpu->raise();
    m_jianpu->activateWindow();
}

// ------------------------------------------------------------------ commands

void mu1::New()
{
    m_editor->newDocument();
    refreshAll();
}

void mu1::Open()
{
    m_editor->open();
    refreshAll();
}

void mu1::openSong(const QString &path)
{
    // A typed tune opens as text, to go on typing; the editor's song stays.
    if (isFileOf(path, FileContent::JianpuText)) {
        showJianpuText();
        m_jianpuText->openFile(path);
        return;
    }
    if (m_editor->openFile(path))
        m_gridPanel->showView();
    refreshAll();
}

void mu1::ImportMidi()
{
    if (m_editor->importMidi())
        m_gridPanel->showView();
    refreshAll();
}

bool mu1::hasNotesToExport()
{
    if (!m_editor->song().isEmpty())
        return true;
    m_prompts->message(Prompts::Icon::Information, NoteDocument::AppCaption, tr("乐曲里还没有音符，没有可导出的内容。"));
    return false;
}

void mu1::ExportMidi()
{
    if (hasNotesToExport())
        exportMidiWithDialog(this, *m_prompts, noteSongTimeline(m_editor->song()), m_editor->document().path());
}

void mu1::ExportJianpuText()
{
    if (!hasNotesToExport())
        return;
    JianpuTextDocument text(*m_prompts);
    const Score score = scoreFromNoteSong(m_editor->song());
    text.exportText(score, jianpuTitle(m_editor->document().path()));
}

void mu1::ExportAudio()
{
    if (hasNotesToExport())
        exportAudioWithDialog(this, *m_prompts, noteSongTimeline(m_editor->song()), m_editor->document().path());
}

void mu1::Save()
{
    m_editor->save();
    refreshControls();
    songChanged();  // a first save names the sheet
}

void mu1::SaveAs()
{
    m_editor->saveAs();
    refreshControls();
    songChanged();
}

void mu1::Undo()
{
    m_editor->undo();
}

void mu1::Redo()
{
    m_editor->redo();
}

void mu1::Play()
{
    backToGrid();
    if (!m_editor->play()) {
        refreshControls();
        return;
    }
    refreshControls();
    m_gridPanel->showView();
}

void mu1::Stop()
{
    backToGrid();
    m_editor->stop();
    if (m_jianpu)
        m_jianpu->setPlayingColumn(-1);
    refreshControls();
    m_gridPanel->redraw();
}

void mu1::Rewind()
{
    m_editor->rewind();
    m_gridPanel->showView();
    backToGrid();
}

void mu1::chooseDevice(int entry)
{
    const auto devices = m_editor->playback().deviceList();
    if (entry < 0 || entry >= int(devices.size()))
        return;
    const int rc = m_editor->playback().openDevice(devices[std::size_t(entry)].id);
    refreshControls();
    const auto actions = m_deviceGroup->actions();
    if (entry < actions.size())
        actions[entry]->setChecked(true);
    // No sound output at all is the run's one notice, not "rc = N".
    if (rc != MidiOk && !SoundNotice::report(*m_prompts, rc, m_editor->playback().errorText(rc)))
        m_prompts->message(Prompts::Icon::Critical, NoteDocument::AppCaption, NotePlayback::openFailedText(rc));
}

void mu1::onPlayback(const PlaybackEvent &event)
{
    if (!m_editor || !m_editor->isPlaying()) {
        if (event.kind == PlaybackEvent::Ended || (m_editor && m_editor->cursorColumn() >= 0)) {
            m_editor->playbackEnded();
            if (m_jianpu)
                m_jianpu->setPlayingColumn(-1);
            refreshControls();
            m_gridPanel->redraw();
        }
        return;
    }
    if (event.kind == PlaybackEvent::ColumnPlayed) {
        if (m_jianpu)
            m_jianpu->setPlayingColumn(event.column);
        if (m_editor->columnPlayed(event.column))
            m_gridPanel->showView();
        else
            m_gridPanel->grid()->update();
    }
}

bool mu1::confirmProgramExit()
{
    m_editor->stop();
    refreshControls();
    return m_editor->document().confirmDiscard();
}

// ------------------------------------------------------------------ window

void mu1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    NoteArt::paintWindow(p, QRectF(rect()), windowLayout(), windowTitle());
}

void mu1::closeEvent(QCloseEvent *e)
{
    if (m_closed) {
        e->accept();
        return;
    }
    m_editor->stop();
    m_editor->endAudition();
    refreshControls();
    if (!m_editor->document().confirmDiscard()) {
        e->ignore();
        return;
    }
    // The typed tune is a document of its own: it is asked about too, not lost with its parent.
    if (m_jianpuText && !m_jianpuText->close()) {
        e->ignore();
        return;
    }
    m_editor->playback().closeDevice();
    if (m_jianpu)
        m_jianpu->close();
    m_closed = true;
    e->accept();
    emit closed();
}

void mu1::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        m_editor->endAudition();
    QWidget::changeEvent(e);
}

}  // namespace velorin
