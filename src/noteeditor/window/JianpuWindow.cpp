#include "noteeditor/window/JianpuWindow.h"

#include "noteeditor/ScoreSheet.h"
#include "score/Score.h"

#include "core/Prompts.h"
#include "noteeditor/JianpuTextDocument.h"
#include "noteeditor/NoteDocument.h"
#include "noteeditor/NoteEditor.h"
#include "noteeditor/window/JianpuSheetView.h"
#include "noteeditor/window/NoteArt.h"
#include "noteeditor/window/SheetDialogs.h"
#include "scorefiles/ActivityScores.h"
#include "ui/Art.h"
#include "ui/CloseKeys.h"
#include "ui/Skin.h"
#include "ui/WindowMover.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace velorin {

namespace {

constexpr int kRowHeight = 44;  // one row of controls above the sheet
// The choices end at 424; then 打印…, 导出… and the × with their gaps.
// The choices, then the buttons (their widths added), then the ×.
constexpr int kChoicesWidth = 424 + 12;
constexpr int kCloseWidth = 8 + 26 + 10 + 8;

const JianpuMeter kMeters[] = {JianpuMeter::FourFour, JianpuMeter::TwoFour, JianpuMeter::ThreeFour,
                               JianpuMeter::SixEight};

}  // namespace

JianpuPlacement JianpuWindow::place(const QRect &room, const QRect &editor, int editorControls)
{
    const int gap = 10;  // clear of the screen's edges and of the editor
    const int height = std::max(LeastSize.height(), std::min(WantedSize.height(), room.height() - 4 * gap));
    JianpuPlacement out{QRect(0, 0, WantedSize.width(), height), editor};
    out.sheet.moveTop(room.top() + (room.height() - height) / 2);
    const int right = room.right() - gap - (editor.right() + gap);  // widths free beside it
    const int left = editor.left() - gap - (room.left() + gap);
    if (std::max(left, right) >= LeastSize.width()) {
        // Beside it, on the side with more room, as wide as that room allows.
        const int width = std::min(WantedSize.width(), std::max(left, right));
        out.sheet.setWidth(width);
        out.sheet.moveLeft(right >= left ? editor.right() + gap + 1 : editor.left() - gap - width);
        return out;
    }
    if (room.width() - 3 * gap - editor.width() >= LeastSize.width()) {
        // Room for both only with the editor at the left edge: it moves there.
        out.editor.moveLeft(room.left() + gap);
        const int width = std::min(WantedSize.width(), room.right() - gap - (out.editor.right() + gap));
        out.sheet.setWidth(width);
        out.sheet.moveLeft(out.editor.right() + gap + 1);
        return out;
    }
    // A narrow screen: over the editor's grid, below its controls.
    const int top = std::min(editor.top() + editorControls, room.bottom() - gap - LeastSize.height());
    out.sheet = QRect(0, top, std::min(WantedSize.width(), room.width() - 2 * gap), 0);
    out.sheet.setBottom(room.bottom() - gap);
    out.sheet.moveRight(room.right() - gap);
    return out;
}

JianpuWindow::JianpuWindow(NoteEditor &editor, Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_editor(editor), m_prompts(prompts)
{
    setObjectName(QStringLiteral("JianpuWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon-editor.svg")));
    setStyleSheet(NoteArt::styleSheet(objectName()));
    setFont(Art::font(9));
    setMinimumSize(LeastSize);
    // Beside the editor, so its grid and controls stay in view.
    QRect room(0, 0, 1600, 1200);
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        room = screen->availableGeometry();
    if (parent) {
        const JianpuPlacement at = place(room, parent->frameGeometry(), EditorControlsHeight);
        if (at.editor.topLeft() != parent->frameGeometry().topLeft())
            parent->move(at.editor.topLeft());
        setGeometry(at.sheet);
    } else {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, WantedSize.boundedTo(room.size()), room));
    }
    // Frameless like the rest of the suite: dragged by its bar, sized by its
    // corner, closed by its own × or the keys.
    WindowMover::attach(this, [this](const QPoint &pos) { return pos.y() < m_barHeight; });
    CloseKeys::attach(this, {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_J)});

    int x = 12;
    auto label = [&](const QString &text, int width) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, 12, width, 20);
        x += width;
    };
    auto combo = [&](const char *name, const QString &tip, int width) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(tip);
        box->setGeometry(x, 10, width, 24);
        Skin::boundPopup(box, Skin::night(), 16);
        x += width + 14;
        return box;
    };
    label(tr("调号"), 30);
    m_key = combo("JianpuKey", tr("简谱的调（1= 哪个音）"), 118);
    label(tr("拍号"), 30);
    m_meter = combo("JianpuMeter", tr("每小节的拍数"), 62);
    for (JianpuMeter meter : kMeters)
        m_meter->addItem(jianpuMeterText(meter));
    label(tr("声部"), 30);
    m_part = combo("JianpuPart", tr("全部音轨合成总谱，或只看一个音轨"), 100);

    m_print = new QPushButton(tr("打印…"), this);
    m_print->setObjectName(QStringLiteral("JianpuPrint"));
    m_export = new QPushButton(tr("导出…"), this);
    m_export->setObjectName(QStringLiteral("JianpuExport"));
    m_export->setToolTip(tr("导出为 PDF、SVG 或 PNG 文件"));
    connect(m_print, &QPushButton::clicked, this, &JianpuWindow::print);
    connect(m_export, &QPushButton::clicked, this, &JianpuWindow::exportSheet);
    m_exportText = new QPushButton(tr("导出简谱文本…"), this);
    m_exportText->setObjectName(QStringLiteral("JianpuExportText"));
    m_exportText->setToolTip(tr("写成 .jianpu 文本文件，可在简谱文本窗口里接着编辑"));
    connect(m_exportText, &QPushButton::clicked, this, &JianpuWindow::exportText);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("JianpuClose"));
    m_close->setToolTip(tr("关闭（Esc）"));
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setIcon(NoteArt::icon(NoteArt::Glyph::Close, Art::Ivory));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("JianpuScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(Skin::scrollBars(Skin::night()));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view = new JianpuSheetView;
    m_scroll->setWidget(m_view);
    // The pages are as wide as the viewport, which learns its width late.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_view, &JianpuSheetView::columnClicked, this, [this](int column) {
        emit columnChosen(m_scoreColumns ? column * 4 / ScoreSheetBeatColumns : column);
    });
    m_grip = new QSizeGrip(this);
    m_grip->setObjectName(QStringLiteral("JianpuGrip"));

    for (QComboBox *box : {m_key, m_meter, m_part}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
            if (m_filling)
                return;
            m_meterChosen = m_meterChosen || box == m_meter;
            rebuild();
        });
    }
    m_rebuild = new QTimer(this);
    m_rebuild->setSingleShot(true);
    m_rebuild->setInterval(0);
    connect(m_rebuild, &QTimer::timeout, this, &JianpuWindow::rebuild);
    rebuild();
}

JianpuOptions JianpuWindow::options() const
{
    JianpuOptions o;
    o.key = m_key->currentIndex() > 0 ? m_key->currentIndex() - 1 : -1;
    o.meter = kMeters[std::max(0, m_meter->currentIndex())];
    o.track = m_part->currentData().isValid() ? m_part->currentData().toInt() : -1;
    return o;
}

void JianpuWindow::songChanged()
{
    m_rebuild->start();
}

void JianpuWindow::fillKeys(int bestKey)
{
    // The first entry follows the song: the key it needs fewest accidentals in.
    const QString automatic = tr("自动（%1）").arg(jianpuKeyText(bestKey));
    if (m_key->count() == 0) {
        m_key->addItem(automatic);
        for (int tonic = 0; tonic < 12; ++tonic)
            m_key->addItem(jianpuKeyText(tonic));
    } else {
        m_key->setItemText(0, automatic);
    }
}

void JianpuWindow::rebuild()
{
    m_rebuild->stop();
    if (const Score *score = m_editor.document().importedScore()) {
        rebuildFromScore(*score);
        return;
    }
    m_scoreColumns = false;
    m_filling = true;
    // Parts: every track with notes, then each such track alone; a chosen
    // track that lost its notes falls back to the whole score.
    const std::vector<int> tracks = jianpuTracksWithNotes(m_editor.song());
    const QVariant chosen = m_part->currentData();
    m_part->clear();
    m_part->addItem(tr("全部音轨"));
    for (int t : tracks)
        m_part->addItem(tr("音轨 %1").arg(t + 1), t);
    const int again = chosen.isValid() ? m_part->findData(chosen) : 0;
    m_part->setCurrentIndex(std::max(again, 0));

    const QString title = jianpuTitle(m_editor.document().path());
    JianpuOptions o = options();
    const int chosenKey = o.key;
    o.key = -1;
    JianpuSheet sheet = buildJianpuSheet(m_editor.song(), title, o);
    fillKeys(sheet.key);
    if (chosenKey >= 0) {
        o.key = chosenKey;
        sheet = buildJianpuSheet(m_editor.song(), title, o);
    }
    m_filling = false;
    setWindowTitle(tr("简谱 - %1").arg(title));
    m_view->setSheet(std::move(sheet));
}

void JianpuWindow::rebuildFromScore(const Score &score)
{
    m_filling = true;
    // Parts: the file's own (its drums are no part of a sheet).
    const QVariant chosen = m_part->currentData();
    m_part->clear();
    m_part->addItem(QCoreApplication::translate("JianpuWindow", "全部声部"));
    int melodic = 0;
    for (const ScorePart &part : score.parts)
        if (!part.drums) {
            m_part->addItem(part.name.isEmpty() ? QCoreApplication::translate("JianpuWindow", "声部 %1").arg(melodic + 1)
                                                : part.name,
                            melodic);
            ++melodic;
        }
    const int again = chosen.isValid() ? m_part->findData(chosen) : 0;
    m_part->setCurrentIndex(std::max(again, 0));
    fillKeys(scoreSheetKey(score));

    ScoreSheetOptions o;
    o.key = m_key->currentIndex() > 0 ? m_key->currentIndex() - 1 : -1;
    o.part = m_part->currentData().isValid() ? m_part->currentData().toInt() : -1;
    if (m_meterChosen) {
        meterOf(o);
    } else {
        // The file's own meter shows where the list has it.
        const ScoreTime &time = score.timeAt(Beats());
        const int shown = m_meter->findText(QStringLiteral("%1/%2").arg(time.numerator).arg(time.denominator));
        if (shown >= 0)
            m_meter->setCurrentIndex(shown);
    }
    JianpuSheet sheet;
    QString why;
    if (!buildScoreSheet(score, o, &sheet, &why))
        buildScoreSheet(score, {}, &sheet, &why);
    if (sheet.title.isEmpty())
        sheet.title = jianpuTitle(m_editor.document().path());
    m_filling = false;
    m_scoreColumns = true;
    setWindowTitle(tr("简谱 - %1").arg(sheet.title));
    m_view->setSheet(std::move(sheet));
}

void JianpuWindow::setPlayingColumn(int column)
{
    if (m_scoreColumns && column >= 0)
        column = column * ScoreSheetBeatColumns / 4;
    const int bar = m_view->sheet().barOf(column);
    if (bar == m_view->cursorBar())
        return;
    m_view->setCursorBar(bar);
    followCursor();
}

void JianpuWindow::followCursor()
{
    // Only once the pages are laid out at the viewport's real width: before
    // that every position is a guess that would stay scrolled off.
    const QRect r = m_view->barShowRect(m_view->cursorBar());
    if (r.isEmpty() || !isVisible())
        return;
    const int margin = 12;
    auto bringIn = [margin](QScrollBar *bar, int from, int to, int span) {
        const int shown = bar->value();
        if (from >= shown && to <= shown + span)
            return;  // in view already: the page stays still
        // The bar's start near the top (or left), its page's head with it.
        bar->setValue(std::clamp(from - margin, bar->minimum(), bar->maximum()));
    };
    const QSize span = m_scroll->viewport()->size();
    bringIn(m_scroll->verticalScrollBar(), r.top(), r.bottom(), span.height());
    bringIn(m_scroll->horizontalScrollBar(), r.left(), r.right(), span.width());
}

void JianpuWindow::print()
{
    printSheetWithDialog(this, m_view->sheet());
}

void JianpuWindow::exportSheet()
{
    exportSheetWithDialog(this, m_prompts, m_view->sheet(), m_editor.document().path(), NoteDocument::AppCaption);
}

void JianpuWindow::exportText()
{
    const QString title = m_view->sheet().title;
    Score text;
    if (const Score *score = m_editor.document().importedScore()) {
        ScoreSheetOptions o;
        o.key = m_key->currentIndex() > 0 ? m_key->currentIndex() - 1 : -1;
        o.part = m_part->currentData().isValid() ? m_part->currentData().toInt() : -1;
        if (m_meterChosen)
            meterOf(o);
        QString why;
        if (!scoreAsSheetShows(*score, o, &text, &why)) {
            m_prompts.message(Prompts::Icon::Warning, NoteDocument::AppCaption, why);
            return;
        }
    } else {
        JianpuOptions o = options();
        o.key = m_view->sheet().key;  // the best key, when the sheet chose it
        text = noteSongAsSheetShows(m_editor.song(), o);
    }
    if (text.parts.empty()) {
        m_prompts.message(Prompts::Icon::Information, NoteDocument::AppCaption, tr("简谱上还没有音符，没有可以导出的内容。"));
        return;
    }
    text.title = title;
    JianpuTextDocument(m_prompts).exportText(text, title);
}

void JianpuWindow::meterOf(ScoreSheetOptions &o) const
{
    const QStringList meter = jianpuMeterText(kMeters[std::max(0, m_meter->currentIndex())]).split(u'/');
    o.numerator = meter.value(0).toInt();
    o.denominator = meter.value(1).toInt();
}

void JianpuWindow::resizeEvent(QResizeEvent *)
{
    // One row where the choices and the buttons fit side by side; else the
    // buttons take a second row, the × staying at the top right.
    m_close->setGeometry(width() - 36, 10, 26, 24);
    const int textWidth = std::max(110, m_exportText->sizeHint().width());
    const bool oneRow = width() >= kChoicesWidth + textWidth + 8 + 74 + 8 + 74 + kCloseWidth;
    m_barHeight = oneRow ? kRowHeight : 2 * kRowHeight - 10;
    const int buttonsRight = oneRow ? width() - 44 : width() - 10;
    const int buttonsY = oneRow ? 10 : kRowHeight;
    m_export->setGeometry(buttonsRight - 74, buttonsY, 74, 24);
    m_print->setGeometry(buttonsRight - 74 - 8 - 74, buttonsY, 74, 24);
    m_exportText->setGeometry(buttonsRight - 74 - 8 - 74 - 8 - textWidth, buttonsY, textWidth, 24);
    m_scroll->setGeometry(0, m_barHeight, width(), height() - m_barHeight);
    m_grip->setGeometry(width() - 16, height() - 16, 16, 16);
    m_grip->raise();
}

void JianpuWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followCursor();
}

bool JianpuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        m_view->setViewWidth(m_scroll->viewport()->width());
        followCursor();  // the pages moved with the new width
    }
    return QWidget::eventFilter(watched, event);
}

void JianpuWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Art::paintToolWindow(p, rect(), m_barHeight);
    // Without a window manager's frame, a rim tells the window from the editor.
    p.setPen(Art::withAlpha(Art::Periwinkle, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace velorin
