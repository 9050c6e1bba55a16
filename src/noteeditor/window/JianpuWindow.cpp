#include "noteeditor/window/JianpuWindow.h"

#include "core/Prompts.h"
#include "noteeditor/NoteDocument.h"
#include "noteeditor/NoteEditor.h"
#include "noteeditor/window/JianpuExport.h"
#include "noteeditor/window/JianpuSheetView.h"
#include "noteeditor/window/NoteArt.h"
#include "ui/Art.h"
#include "ui/DialogLook.h"
#include "ui/ExportDialogs.h"
#include "ui/Skin.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace velorin {

namespace {

constexpr int kBarHeight = 44;  // the controls above the sheet

const JianpuMeter kMeters[] = {JianpuMeter::FourFour, JianpuMeter::TwoFour, JianpuMeter::ThreeFour,
                               JianpuMeter::SixEight};

}  // namespace

JianpuWindow::JianpuWindow(NoteEditor &editor, Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window), m_editor(editor), m_prompts(prompts)
{
    setObjectName(QStringLiteral("JianpuWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icon-editor.svg")));
    setStyleSheet(NoteArt::styleSheet(objectName()));
    setFont(Art::font(9));
    setMinimumSize(460, 360);
    // As tall as a page wants, within the screen; beside the editor where
    // there is room, else at the screen's right edge, so the editor's
    // grid and buttons stay in view.
    QRect room(0, 0, 800, 600);
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        room = screen->availableGeometry();
    const QSize size = QSize(std::min(760, room.width() - 40), std::min(860, room.height() - 40)).expandedTo(minimumSize());
    QRect place = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room);
    if (parent) {
        // 10 pixels clear of the screen's edges leave room for a frame.
        const QRect editor = parent->frameGeometry();
        const int gap = 10;
        if (editor.right() + gap + size.width() <= room.right() - gap)
            place.moveLeft(editor.right() + gap);
        else if (editor.left() - gap - size.width() >= room.left() + gap)
            place.moveLeft(editor.left() - gap - size.width());
        else
            place.moveRight(room.right() - gap);
    }
    setGeometry(place);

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
    label(QStringLiteral("调号"), 30);
    m_key = combo("JianpuKey", QStringLiteral("简谱的调（1= 哪个音）"), 118);
    label(QStringLiteral("拍号"), 30);
    m_meter = combo("JianpuMeter", QStringLiteral("每小节的拍数"), 62);
    for (JianpuMeter meter : kMeters)
        m_meter->addItem(jianpuMeterText(meter));
    label(QStringLiteral("声部"), 30);
    m_part = combo("JianpuPart", QStringLiteral("全部音轨合成总谱，或只看一个音轨"), 100);

    m_print = new QPushButton(QStringLiteral("打印…"), this);
    m_print->setObjectName(QStringLiteral("JianpuPrint"));
    m_export = new QPushButton(QStringLiteral("导出…"), this);
    m_export->setObjectName(QStringLiteral("JianpuExport"));
    m_export->setToolTip(QStringLiteral("导出为 PDF、SVG 或 PNG 文件"));
    connect(m_print, &QPushButton::clicked, this, &JianpuWindow::print);
    connect(m_export, &QPushButton::clicked, this, &JianpuWindow::exportSheet);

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
    connect(m_view, &JianpuSheetView::columnClicked, this, &JianpuWindow::columnChosen);

    for (QComboBox *box : {m_key, m_meter, m_part}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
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
    const QString automatic = QStringLiteral("自动（%1）").arg(jianpuKeyText(bestKey));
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
    m_filling = true;
    // Parts: every track with notes, then each such track alone; a chosen
    // track that lost its notes falls back to the whole score.
    const std::vector<int> tracks = jianpuTracksWithNotes(m_editor.song());
    const QVariant chosen = m_part->currentData();
    m_part->clear();
    m_part->addItem(QStringLiteral("全部音轨"));
    for (int t : tracks)
        m_part->addItem(QStringLiteral("音轨 %1").arg(t + 1), t);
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
    setWindowTitle(QStringLiteral("简谱 - %1").arg(title));
    m_view->setSheet(std::move(sheet));
}

void JianpuWindow::setPlayingColumn(int column)
{
    const int bar = m_view->sheet().barOf(column);
    if (bar == m_view->cursorBar())
        return;
    m_view->setCursorBar(bar);
    const QRect r = m_view->barRect(bar);
    if (!r.isEmpty())
        m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 20, r.height() / 2 + 40);
}

void JianpuWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);  // the sheet keeps its own margins
    printer.setDocName(m_view->sheet().title);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印简谱"));
    DialogLook::apply(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    paintSheetPages(printer, m_view->sheet());
}

void JianpuWindow::exportSheet()
{
    Prompts::FileRequest request;
    request.forSave = true;
    request.caption = QStringLiteral("导出简谱");
    request.filter = QStringLiteral("PDF 文件 (*.pdf);;SVG 图片 (*.svg);;PNG 图片 (*.png)");
    const QString song = m_editor.document().path();
    const QString folder = song.isEmpty() ? QDir::homePath() : QFileInfo(song).absolutePath();
    // The sheet's title (the song's name) is the name to suggest, as printing does.
    request.folder = QDir(folder).filePath(m_view->sheet().title + QStringLiteral(".pdf"));
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = m_prompts.chooseFile(request);
    if (path.isEmpty())
        return;
    // Every page of a long song takes a while to draw (a PNG most): the sheet
    // is written beside the window, which goes on painting.
    runExport(
        this, m_prompts, path, tr("简谱"),
        [sheet = m_view->sheet()](const QString &to, QString *why) { return writeSheetFile(sheet, to, why); },
        [this](const QString &why) { m_prompts.message(Prompts::Icon::Critical, NoteDocument::AppCaption, why); });
}

void JianpuWindow::resizeEvent(QResizeEvent *)
{
    m_print->setGeometry(width() - 168, 10, 74, 24);
    m_export->setGeometry(width() - 86, 10, 74, 24);
    m_scroll->setGeometry(0, kBarHeight, width(), height() - kBarHeight);
}

bool JianpuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_view->setViewWidth(m_scroll->viewport()->width());
    return QWidget::eventFilter(watched, event);
}

void JianpuWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Art::Night);
    QLinearGradient band(0, 0, 0, kBarHeight);
    band.setColorAt(0, Art::NightDeep);
    band.setColorAt(1, Art::Night);
    p.fillRect(QRect(0, 0, width(), kBarHeight), band);
}

}  // namespace velorin
