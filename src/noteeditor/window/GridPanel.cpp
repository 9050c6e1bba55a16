#include "noteeditor/window/GridPanel.h"

#include "noteeditor/NoteEditor.h"
#include "noteeditor/window/NoteArt.h"
#include "ui/Skin.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace velorin {

namespace {

constexpr int kGridLeft = 40;
constexpr int kRulerHeight = 16;

NoteEditor::Button buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return NoteEditor::Button::Left;
    case Qt::RightButton:
        return NoteEditor::Button::Right;
    default:
        return NoteEditor::Button::Other;
    }
}

}  // namespace

MusicBox::MusicBox(NoteEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("MusicBox"));
    setFixedSize(NoteArt::GridWidth, NoteArt::GridHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void MusicBox::paintEvent(QPaintEvent *)
{
    NoteArt::GridView v;
    v.song = &m_editor.song();
    v.firstColumn = m_editor.firstColumn();
    v.topRow = m_editor.topRow();
    v.curTrack = m_editor.curTrack();
    v.curColumn = m_editor.curColumn();
    v.selStart = m_editor.selStart();
    v.selEnd = m_editor.selEnd();
    v.cursorColumn = m_editor.cursorColumn();
    if (m_editor.isDragging()) {
        if (m_editor.mode() == NoteEditor::Mode::Draw) {
            v.bandRow = m_editor.downRow();
            v.bandStart = m_editor.dragStart();
            v.bandEnd = m_editor.dragColumn();
        } else if (m_editor.mode() == NoteEditor::Mode::Select) {
            v.selectStart = m_editor.dragStart();
            v.selectEnd = m_editor.dragColumn();
        }
    }
    QPainter p(this);
    NoteArt::paintGrid(p, v);
}

void MusicBox::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint at = e->position().toPoint();
    m_editor.press(buttonOf(e->button()), at.x(), at.y());
    update();
    emit edited();
}

void MusicBox::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    const bool left = e->buttons() & Qt::LeftButton;
    if (m_editor.move(at.x(), at.y(), left)) {
        if (left)
            update();
        else
            emit hoverChanged();
    }
}

void MusicBox::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    m_editor.release(buttonOf(e->button()), at.x(), at.y());
    update();
    emit edited();
}

void MusicBox::focusOutEvent(QFocusEvent *e)
{
    // A release that will not come here must not leave the audition sounding.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        m_editor.endAudition();
    QWidget::focusOutEvent(e);
}

GridPanel::GridPanel(NoteEditor &editor, QWidget *window, int gridTop) : QObject(window), m_editor(editor)
{
    m_grid = new MusicBox(editor, window);
    m_grid->move(kGridLeft, gridTop);
    connect(m_grid, &MusicBox::edited, this, &GridPanel::edited);
    connect(m_grid, &MusicBox::hoverChanged, this, &GridPanel::hoverChanged);

    m_sideBar = new QWidget(window);
    m_sideBar->setObjectName(QStringLiteral("SideBar"));
    m_sideBar->setGeometry(0, gridTop, kGridLeft - 2, NoteEditor::VisibleRows * NoteArt::Cell);
    m_sideBar->installEventFilter(this);

    m_ruler = new QWidget(window);
    m_ruler->setObjectName(QStringLiteral("TopBarOverlay"));
    m_ruler->setGeometry(kGridLeft, gridTop - kRulerHeight - 2, NoteArt::GridWidth, kRulerHeight);
    m_ruler->setCursor(Qt::PointingHandCursor);
    m_ruler->setToolTip(tr("点击设定开始/插入点"));
    m_ruler->installEventFilter(this);

    m_vscroll = new QScrollBar(Qt::Vertical, window);
    m_vscroll->setObjectName(QStringLiteral("VScroll1"));
    m_vscroll->setGeometry(kGridLeft + NoteArt::GridWidth + 2, gridTop, 14, NoteArt::GridHeight);
    m_vscroll->setFocusPolicy(Qt::NoFocus);
    m_hscroll = new QScrollBar(Qt::Horizontal, window);
    m_hscroll->setObjectName(QStringLiteral("HScroll1"));
    m_hscroll->setGeometry(kGridLeft, gridTop + NoteArt::GridHeight + 2, NoteArt::GridWidth, 14);
    m_hscroll->setFocusPolicy(Qt::NoFocus);
    for (QScrollBar *bar : {m_vscroll, m_hscroll})
        bar->setStyleSheet(Skin::scrollBars(Skin::night()));

    // Ranges as the view allows: top rows 0..103, first columns 0..960.
    m_settingView = true;
    m_vscroll->setRange(12, 115);
    m_vscroll->setPageStep(25);
    m_hscroll->setRange(20, 980);
    m_hscroll->setPageStep(40);
    m_hscroll->setSingleStep(4);
    m_settingView = false;

    connect(m_vscroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_settingView)
            return;
        m_editor.setTopRow(value - 12);
        redraw();
    });
    connect(m_hscroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_settingView)
            return;
        m_editor.setFirstColumn(value - 20);
        redraw();
    });
    showView();
}

void GridPanel::showView()
{
    m_settingView = true;
    m_vscroll->setValue(m_editor.topRow() + 12);
    m_hscroll->setValue(m_editor.firstColumn() + 20);
    m_settingView = false;
    redraw();
}

void GridPanel::redraw()
{
    m_grid->update();
    m_sideBar->update();
    m_ruler->update();
}

bool GridPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sideBar && event->type() == QEvent::Paint) {
        QPainter p(m_sideBar);
        NoteArt::paintSideBar(p, QRectF(m_sideBar->rect()), m_editor.topRow());
        return true;
    }
    if (watched == m_ruler) {
        if (event->type() == QEvent::Paint) {
            QPainter p(m_ruler);
            NoteArt::paintRuler(p, QRectF(m_ruler->rect()), m_editor.firstColumn());
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *e = static_cast<QMouseEvent *>(event);
            m_editor.rulerClicked(int(e->position().x()));
            m_grid->update();
            m_grid->setFocus();
            emit rulerClicked();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velorin
