#include "drummachine/window/FrmSong.h"

#include "drummachine/window/DrumArt.h"
#include "drummachine/window/DrumWidgets.h"
#include "drummachine/DrumMachine.h"
#include "core/Prompts.h"
#include "ui/Art.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace velorin {

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 316;
// Used both as the list's geometry and by paintEvent, so the painted surround follows the list. It
// ends at x = 18 + 300 = 318, 20 pixels before the button column, which runs from 338 to 442.
const QRect kListFrame(18, 56, 300, 240);
constexpr int kColumnX = 338;
constexpr int kColumnWidth = 104;

// The $ names are not Qt syntax, so the text has to pass through DrumArt::styleSheet. Rule order
// matters: a pressed button is usually hovered too, and the later of two equally specific rules
// wins.
QString buttonStyle()
{
    return DrumArt::styleSheet(QStringLiteral(
    "QPushButton { color: $ivory; border: 1px solid #12172e; border-radius: 6px; padding: 3px 8px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 $controlTop, stop:1 $controlBottom); }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a69b8, stop:1 #323d7c); }"
    "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 $nightDeep, stop:1 $displayRim); }"
    "QPushButton:focus { border: 1px solid $amber; }"
    "QPushButton:disabled { color: $disabledInk; background: #262d55; border: 1px solid #1a2042; }"));
}
QString warmStyle()
{
    return DrumArt::styleSheet(QStringLiteral(
    "QPushButton { color: $ink; border: 1px solid #7a4210; border-radius: 6px; padding: 3px 8px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffc468, stop:1 $amberDeep); font-weight: bold; }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 $amberLight, stop:1 #ec8a2c); }"
    "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 $amberDeep, stop:1 $amber); }"
    "QPushButton:focus { border: 1px solid $ivory; }"
    "QPushButton:disabled { color: #8a6a4a; background: #5a4a3a; border: 1px solid $umber; }"));
}

}  // namespace

FrmSong::FrmSong(DrumMachine &machine, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_machine(machine), m_prompts(prompts), m_editor(machine.song(), &machine.history())
{
    setObjectName(QStringLiteral("FrmSong"));
    setWindowTitle(tr("鼓点编辑器 - 声音模式"));
    if (parent)
        setWindowIcon(parent->windowIcon());
    setModal(true);
    setFixedSize(kWidth, kHeight);
    setFont(Art::font(9));

    LstSong = new QListWidget(this);
    LstSong->setObjectName(QStringLiteral("LstSong"));
    LstSong->setGeometry(kListFrame);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(8.5);
    LstSong->setFont(mono);
    LstSong->setStyleSheet(DrumArt::styleSheet(QStringLiteral(
        "QListWidget { background: $black; color: $displayInk; border: 1px solid $displayRim; border-radius: 4px; }"
        "QListWidget::item { padding: 1px 4px; }"
        "QListWidget::item:selected { background: $amber; color: $ink; }")) + Skin::scrollBars(DrumArt::scheme()));
    // An empty list says what goes in it, in the entries' own place and ink.
    m_emptyLine = new QLabel(tr("还没有段落：选好 Pattern，按 Add 加入。"),
                             LstSong->viewport());
    m_emptyLine->setObjectName(QStringLiteral("LstSongEmpty"));
    m_emptyLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLine->setFont(Art::font(9));
    m_emptyLine->setStyleSheet(DrumArt::styleSheet(QStringLiteral("QLabel { color: $displayInk; background: transparent; }")));
    m_emptyLine->setGeometry(6, 4, kListFrame.width() - 14, 20);

    auto *caption = new QLabel(tr("Pattern:"), this);
    caption->setStyleSheet(DrumArt::styleSheet(QStringLiteral("QLabel { color: $ivory; font-weight: bold; }")));
    caption->setGeometry(kColumnX, 56, kColumnWidth, 18);
    LblSongPtrn = new QLabel(QStringLiteral("001"), this);
    LblSongPtrn->setObjectName(QStringLiteral("LblSongPtrn"));
    LblSongPtrn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblSongPtrn->setStyleSheet(DrumArt::styleSheet(QStringLiteral("QLabel { background: $black; color: $displayInk; border: 1px solid $displayRim;"
                                              " border-radius: 3px; padding: 0px 18px 0px 4px; font-weight: bold; }")));
    LblSongPtrn->setGeometry(kColumnX, 76, 64, 22);
    VsbSongPtrn = new ArrowSlider(QStringLiteral("VsbSongPtrn"), 1, DrumPatternCount, 1, this);
    VsbSongPtrn->setGeometry(kColumnX + 64 - 15, 76, 15, 22);
    connect(VsbSongPtrn, &QAbstractSlider::valueChanged, this,
            [this](int n) { LblSongPtrn->setText(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))); });

    auto button = [this](const char *name, const QString &text, int y, const QString &style) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(kColumnX, y, kColumnWidth, 26);
        b->setStyleSheet(style);
        b->setCursor(Art::handCursor());
        b->setAutoDefault(false);
        return b;
    };
    CmdAdd = button("CmdAdd", tr("&Add"), 108, buttonStyle());
    CmdReplace = button("CmdReplace", tr("&Replace"), 138, buttonStyle());
    CmdDelete = button("CmdDelete", tr("&Delete"), 168, buttonStyle());
    ChkLoop = new QCheckBox(tr("&Loop Song"), this);
    ChkLoop->setObjectName(QStringLiteral("ChkLoop"));
    ChkLoop->setGeometry(kColumnX, 202, kColumnWidth, 22);
    ChkLoop->setStyleSheet(
        DrumArt::styleSheet(QStringLiteral(
        "QCheckBox { color: $ivory; } QCheckBox:focus { color: $amber; }"
        // A box of its own: the style's light box showed the ivory tick faintly.
        "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid $amber; border-radius: 3px;"
        " background: $black; }"
        "QCheckBox::indicator:checked { background: $amber; image: url(:/assets/check-mark.svg); }"
        "QCheckBox::indicator:disabled { border: 1px solid $disabledInk; }")));
    ChkLoop->setCursor(Art::handCursor());
    CmdSongRun = button("CmdSongRun", tr("&Play"), 236, warmStyle());
    CmdSongStop = button("CmdSongStop", tr("&Stop"), 268, buttonStyle());
    CmdSongStop->setEnabled(false);

    connect(CmdAdd, &QPushButton::clicked, this, &FrmSong::CmdAdd_Click);
    connect(CmdReplace, &QPushButton::clicked, this, &FrmSong::CmdReplace_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmSong::CmdDelete_Click);
    // clicked (not toggled): only the user's click changes the song.
    connect(ChkLoop, &QCheckBox::clicked, this, &FrmSong::ChkLoop_Click);
    connect(CmdSongRun, &QPushButton::clicked, this, &FrmSong::CmdSongRun_Click);
    connect(CmdSongStop, &QPushButton::clicked, this, &FrmSong::CmdSongStop_Click);

    // The history: its keys, and a right click shows the two entries with them.
    auto historyAction = [this](const QString &text, const QKeySequence &keys, const char *name, void (FrmSong::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    historyAction(tr("撤销"), QKeySequence(Qt::ALT | Qt::Key_Backspace), "MnuUndo", &FrmSong::Undo);
    historyAction(tr("重做"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "MnuRedo", &FrmSong::Redo);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    LstSong->setContextMenuPolicy(Qt::NoContextMenu);  // the window's menu shows over the list too

    showEntries(-1);
    ChkLoop->setChecked(m_machine.song().loops());

    centreOnScreen(this, parent);
}

// Covers a dialog destroyed while playing without having been closed first; after closeEvent or
// reject the flag is already false.
FrmSong::~FrmSong()
{
    if (m_songPlaying)
        m_machine.sequencer().stopSong();
}

void FrmSong::showEntries(int select)
{
    LstSong->clear();
    LstSong->addItems(m_editor.entries());
    m_emptyLine->setVisible(LstSong->count() == 0);
    if (select >= 0 && select < LstSong->count())
        LstSong->setCurrentRow(select);
}

void FrmSong::CmdAdd_Click()
{
    if (!m_editor.add(VsbSongPtrn->value())) {
        m_prompts.message(Prompts::Icon::Warning, drumErrorCaption(), SongListEditor::fullText());
        return;
    }
    showEntries(int(m_editor.entries().size()) - 1);
}

void FrmSong::CmdReplace_Click()
{
    // A row can be current without being selected, for example once the list gets the focus. Only
    // a selected row counts; otherwise -1 goes to the editor.
    const int row = LstSong->currentItem() && LstSong->currentItem()->isSelected() ? LstSong->currentRow() : -1;
    if (!m_editor.replace(row, VsbSongPtrn->value())) {
        m_prompts.beep();
        return;
    }
    showEntries(row);
}

void FrmSong::CmdDelete_Click()
{
    const int row = LstSong->currentItem() && LstSong->currentItem()->isSelected() ? LstSong->currentRow() : -1;
    if (!m_editor.remove(row)) {
        m_prompts.beep();
        return;
    }
    // Keeps the selection at the same place, or on the new last entry. Deleting row 4 of 5 gives
    // min(4, 3) = 3; deleting the only entry gives -1, no selection.
    showEntries(std::min(row, int(m_editor.entries().size()) - 1));
}

void FrmSong::ChkLoop_Click()
{
    m_editor.setLoop(ChkLoop->isChecked());
}

void FrmSong::Undo()
{
    historyStep(true);
}

void FrmSong::Redo()
{
    historyStep(false);
}

void FrmSong::historyStep(bool back)
{
    // The playing test comes first, so the history is not touched during playback.
    if (m_songPlaying || !(back ? m_editor.undo() : m_editor.redo())) {
        m_prompts.beep();
        return;
    }
    // Read before showEntries clears the list and with it the current row.
    const int row = LstSong->currentRow();
    showEntries(std::min(row, int(m_editor.entries().size()) - 1));
    // The step may have changed the loop setting. setChecked does not emit clicked, so this is not
    // recorded as a new edit.
    ChkLoop->setChecked(m_machine.song().loops());
}

// The loop box is left alone and stays usable during playback. The focus moves last, because a
// disabled button cannot take it.
void FrmSong::setEditing(bool editing)
{
    CmdSongRun->setEnabled(editing);
    CmdSongStop->setEnabled(!editing);
    VsbSongPtrn->setEnabled(editing);
    CmdAdd->setEnabled(editing);
    CmdReplace->setEnabled(editing);
    CmdDelete->setEnabled(editing);
    (editing ? CmdSongRun : CmdSongStop)->setFocus();
}

void FrmSong::CmdSongRun_Click()
{
    if (LstSong->count() == 0) {
        m_prompts.beep();
        return;
    }
    setEditing(false);
    m_songPlaying = true;
    // A song read from a file may begin with an end mark although later
    // entries are listed; there is nothing to play then.
    if (!m_machine.sequencer().playSong()) {
        m_songPlaying = false;
        setEditing(true);
        m_prompts.beep();
    }
}

void FrmSong::CmdSongStop_Click()
{
    m_machine.sequencer().stopSong();
    m_songPlaying = false;
    setEditing(true);
}

void FrmSong::songEnded()
{
    if (!m_songPlaying)
        return;
    m_songPlaying = false;
    setEditing(true);
}

// QDialog::closeEvent calls reject on a visible dialog; the flag is already false by then, so
// playback is stopped only once.
void FrmSong::closeEvent(QCloseEvent *e)
{
    if (m_songPlaying)
        CmdSongStop_Click();
    QDialog::closeEvent(e);
}

// Escape comes here without a close event, so playback has to be stopped here as well.
void FrmSong::reject()
{
    if (m_songPlaying)
        CmdSongStop_Click();
    QDialog::reject();
}

void FrmSong::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrumArt::paintSongWindow(p, QRectF(rect()), kListFrame);
}

}  // namespace velorin
