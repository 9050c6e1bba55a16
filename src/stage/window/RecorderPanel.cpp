#include "stage/window/RecorderPanel.h"

#include "stage/window/StageArt.h"
#include "stage/window/StageHost.h"
#include "stage/window/StageLayout.h"
#include "stage/window/StageWidgets.h"
#include "ui/Art.h"
#include "ui/ExportDialogs.h"
#include "ui/PictureButton.h"
#include "ui/Skin.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace velorin {

namespace {

// The recorder's five buttons left to right, with their symbols.
struct RecorderButton {
    const char *control;
    const char *word;
    StageArt::RecorderSymbol symbol;
};
const std::array<RecorderButton, 5> RecorderButtons{{
    {"Image6", QT_TRANSLATE_NOOP("velorin::RecorderPanel", "录制"), StageArt::RecorderSymbol::Record},
    {"Image5", QT_TRANSLATE_NOOP("velorin::RecorderPanel", "播放"), StageArt::RecorderSymbol::Play},
    {"Image4", QT_TRANSLATE_NOOP("velorin::RecorderPanel", "暂停"), StageArt::RecorderSymbol::Pause},
    {"Image3", QT_TRANSLATE_NOOP("velorin::RecorderPanel", "停止"), StageArt::RecorderSymbol::Stop},
    {"Image2", QT_TRANSLATE_NOOP("velorin::RecorderPanel", "存盘"), StageArt::RecorderSymbol::Save},
}};

}  // namespace

RecorderPanel::RecorderPanel(QWidget *stage, StageHost &host, Recorder &recorder, PerformanceLibrary &library)
    : QObject(stage), m_stage(stage), m_host(host), m_recorder(recorder), m_library(library)
{
    buildRecorder();
    buildLibrary();
}

void RecorderPanel::buildRecorder()
{
    const QRect &panel = StageLayout::RecorderPanel;
    const int left = panel.left() + 8;

    for (int i = 0; i < Recorder::LampCount; ++i) {
        m_lamps[i] = new Lamp(QStringLiteral("Shape%1").arg(3 + i), StageArt::LampColours[i], m_stage);
        m_lamps[i]->setGeometry(panel.right() - 82 + i * 15, panel.top() + 6, 13, 13);
    }
    for (int i = 0; i < 5; ++i) {
        const RecorderButton &b = RecorderButtons[i];
        auto *button = new PictureButton(QString::fromLatin1(b.control), m_stage);
        button->setGeometry(left + i * 34, panel.top() + 24, 32, 30);
        const QString word = tr(b.word);
        const StageArt::RecorderSymbol symbol = b.symbol;
        button->setToolTip(word);
        button->setPainter([word, symbol](QPainter &p, const QRectF &r, PictureButton::State s) {
            StageArt::paintRecorderButton(p, r, s, word, symbol);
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
            m_host.showMessage(result.message);
    });

    RecoMid = new QPlainTextEdit(m_stage);
    RecoMid->setObjectName(QStringLiteral("RecoMid"));
    RecoMid->setGeometry(left, panel.top() + 58, panel.width() - 16, 56);
    RecoMid->setFont(Art::font(8.5));
    RecoMid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RecoMid->setStyleSheet(StageArt::recordingStyle());
    RecoMid->setPlaceholderText(tr("按“录制”后弹奏，录音记在这里"));
    connect(RecoMid, &QPlainTextEdit::textChanged, this, [this] {
        // Only the player's own edits go back; the recorder's are already its text.
        if (!m_showingRecording)
            m_recorder.setText(m_lines.edited(RecoMid->toPlainText()));
    });

    Picture61 = makeWordButton(m_stage, QStringLiteral("Picture61"), QRect(left, panel.bottom() - 29, 80, 24),
                               tr("弹奏"), Art::ButtonStyle::Warm, 9);
    Picture62 = makeWordButton(m_stage, QStringLiteral("Picture62"), QRect(left + 86, panel.bottom() - 29, 80, 24),
                               tr("修改"), Art::ButtonStyle::Cool, 9);
    Picture61->setToolTip(tr("回到键盘弹奏"));
    Picture62->setToolTip(tr("手动修改录音"));
    connect(Picture61, &PictureButton::clicked, this, [this] { m_host.keepKeysOnStage(true); });
    connect(Picture62, &PictureButton::clicked, this, [this] {
        m_host.keepKeysOnStage(false);
        RecoMid->setFocus();
        RecoMid->moveCursor(QTextCursor::End);
    });
}

void RecorderPanel::buildLibrary()
{
    using namespace StageLayout;
    // The name box, list, selected number and the delete button.
    const int libLeft = LibraryPanel.left() + 8;
    Label53 = makeLabel(m_stage, QStringLiteral("Label53"), QStringLiteral("0"), LibraryCountLabel, 9, QFont::Bold,
                        Art::Amber, Qt::AlignRight | Qt::AlignVCenter);
    MidName = new QLineEdit(m_stage);
    MidName->setObjectName(QStringLiteral("MidName"));
    MidName->setToolTip(tr(" 双击可进行编辑，回车后可继续键盘弹奏"));
    MidName->setPlaceholderText(tr("输入曲名"));
    MidName->setGeometry(libLeft + 30, LibraryPanel.top() + 26, LibraryPanel.width() - 46, 22);
    MidName->setFont(Art::font(9));
    MidName->setStyleSheet(StageArt::nameBoxStyle());
    MidName->installEventFilter(this);
    connect(MidName, &QLineEdit::returnPressed, this, [this] { m_host.keepKeysOnStage(true); });
    MidList = new QListWidget(m_stage);
    MidList->setObjectName(QStringLiteral("MidList"));
    MidList->setGeometry(libLeft, LibraryPanel.top() + 52, LibraryPanel.width() - 16, 62);
    MidList->setFont(Art::font(8.5));
    MidList->setFocusPolicy(Qt::NoFocus);
    MidList->setStyleSheet(StageArt::listStyle());
    MidList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MidList->setToolTip(tr("双击载入录音"));
    MidList->setCursor(Art::handCursor());
    m_emptyLibrary = new QLabel(tr("还没有存盘的演奏\n录好后起个名字，按“存盘”"), MidList->viewport());
    m_emptyLibrary->setAlignment(Qt::AlignCenter);
    m_emptyLibrary->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLibrary->setFont(Art::font(7.5));
    m_emptyLibrary->setStyleSheet(StageArt::emptyLibraryStyle());
    m_emptyLibrary->setGeometry(0, 0, MidList->width() - 4, MidList->height() - 4);
    connect(MidList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_library.select(MidList->row(item));
        showLibrary();
    });
    // A saved performance leaves the stage as a MIDI file or as audio.
    MidList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MidList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QListWidgetItem *item = MidList->itemAt(at);
        if (!item)
            return;
        m_library.select(MidList->row(item));
        showLibrary();
        QMenu menu(MidList);
        menu.setObjectName(QStringLiteral("MidListMenu"));
        menu.setStyleSheet(Skin::menu(Skin::night()));  // as the suite's other menus
        menu.addAction(exportMidiCaption());
        QAction *audio = menu.addAction(exportAudioCaption());
        QAction *chosen = menu.exec(MidList->viewport()->mapToGlobal(at));
        if (!chosen)
            return;
        const PerformanceLibrary::LoadResult loaded = m_library.Duqu();
        if (!loaded.message.isEmpty()) {
            m_host.showMessage(loaded.message);
            return;
        }
        m_host.exportPerformance(loaded.text, item->text(), chosen == audio);
    });
    connect(MidList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_library.select(MidList->row(item));
        const PerformanceLibrary::LoadResult loaded = m_library.Duqu();
        m_recorder.loadText(loaded.text);
        showLibrary();
        if (!loaded.message.isEmpty())
            m_host.showMessage(loaded.message);
    });
    // "所选编号：" is Label51, painted with the panel. The number takes the
    // room up to the delete button: a long library has five-digit positions.
    const QRect deleteButton(LibraryPanel.right() - 72, LibraryPanel.bottom() - 29, 64, 24);
    Label52 = makeLabel(m_stage, QStringLiteral("Label52"), QStringLiteral("0"),
                        QRect(libLeft + 62, LibraryPanel.bottom() - 28, deleteButton.left() - 4 - (libLeft + 62), 22),
                        9, QFont::Bold, Art::Amber);
    Label38 = new QLabel(m_stage);
    Label38->setObjectName(QStringLiteral("Label38"));
    Label38->hide();
    Label54 = new QLabel(m_stage);
    Label54->setObjectName(QStringLiteral("Label54"));
    Label54->hide();
    Image7 = makeWordButton(m_stage, QStringLiteral("Image7"), deleteButton, tr("删除所选"),
                            Art::ButtonStyle::Danger, 8.5);
    connect(Image7, &PictureButton::clicked, this, [this] {
        const PerformanceLibrary::DeleteResult result = m_library.deleteSelected();
        showLibrary();
        if (result.selectLastInstrument)
            m_host.selectInstrument(PerformanceLibrary::ListInstrument);
        if (!result.message.isEmpty())
            m_host.showMessage(result.message);
    });
}

bool RecorderPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the name box lets the player type there.
    if (watched == MidName
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        m_host.keepKeysOnStage(false);
        MidName->setFocus();
    }
    return QObject::eventFilter(watched, event);
}

void RecorderPanel::showLibrary()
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

int RecorderPanel::lineWidth() const
{
    // As many tokens as fit on one line of the box, so the soft breaks fall
    // where the box would wrap anyway.
    const QFontMetricsF metrics(RecoMid->font());
    qreal widest = 1;
    for (const QChar c : QStringLiteral("0123456789x"))
        widest = std::max(widest, metrics.horizontalAdvance(c));
    const qreal room = RecoMid->viewport()->width() - 2 * RecoMid->document()->documentMargin() - 2;
    return std::max(2, static_cast<int>(room / widest) / 2 * 2);
}

void RecorderPanel::setRecordingText(const QString &text)
{
    m_showingRecording = true;
    m_lines.setWidth(lineWidth());
    RecoMid->setPlainText(m_lines.show(text));
    m_showingRecording = false;
}

void RecorderPanel::recordingReplaced(const QString &text)
{
    setRecordingText(text);
    Label54->setText(m_recorder.Label54());
}

void RecorderPanel::recordingAppended(const QString &token)
{
    m_showingRecording = true;
    QTextCursor c(RecoMid->document());
    c.movePosition(QTextCursor::End);
    c.insertText(m_lines.append(token));
    m_showingRecording = false;
}

void RecorderPanel::moveRecordingCaretToEnd()
{
    RecoMid->moveCursor(QTextCursor::End);
    RecoMid->ensureCursorVisible();
}

void RecorderPanel::showLamp(int lamp)
{
    for (int i = 0; i < Recorder::LampCount; ++i)
        m_lamps[i]->setLit(lamp == i + 1);
}

void RecorderPanel::showControls(const RecorderControls &controls)
{
    m_recorderButtons[0]->setEnabled(controls.recordEnabled);
    m_recorderButtons[1]->setEnabled(controls.playEnabled);
    MidList->setEnabled(controls.listEnabled);
}

void RecorderPanel::recordingStarted()
{
    MidName->clear();
    Label54->setText(m_recorder.Label54());
    m_host.keepKeysOnStage(true);
}

}  // namespace velorin
