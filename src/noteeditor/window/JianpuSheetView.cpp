#include "noteeditor/window/JianpuSheetView.h"

#include "noteeditor/window/JianpuArt.h"
#include "ui/Art.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

constexpr int kGap = 16;  // around and between pages, in pixels
constexpr double kLeastPageWidth = 320;  // page units; narrower views scroll sideways

}  // namespace

JianpuSheetView::JianpuSheetView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JianpuSheet"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Art::handCursor());
    relayout();
}

void JianpuSheetView::setSheet(JianpuSheet sheet)
{
    m_sheet = std::move(sheet);
    if (m_cursorBar >= m_sheet.barCount)
        m_cursorBar = -1;
    relayout();
}

void JianpuSheetView::setViewWidth(int width)
{
    if (width == m_viewWidth)
        return;
    m_viewWidth = width;
    relayout();
}

void JianpuSheetView::setCursorBar(int bar)
{
    if (bar == m_cursorBar)
        return;
    m_cursorBar = bar;
    update();
}

QSizeF JianpuSheetView::pageSize() const
{
    const double width = std::max(kLeastPageWidth, (m_viewWidth - 2 * kGap) / Zoom);
    return QSizeF(width, width * JianpuArt::A4.height() / JianpuArt::A4.width());
}

double JianpuSheetView::pageTop(int page) const
{
    return kGap + page * (pageSize().height() * Zoom + kGap);
}

void JianpuSheetView::relayout()
{
    m_layout = JianpuArt::layoutPages(m_sheet, pageSize());
    const QSizeF page = pageSize() * Zoom;
    setFixedSize(int(std::ceil(page.width())) + 2 * kGap, int(std::ceil(pageTop(m_layout.pageCount))));
    update();
}

QRect JianpuSheetView::barRect(int bar) const
{
    int line = -1, placed = -1;
    if (!m_layout.find(bar, &line, &placed))
        return {};
    const JianpuLine &l = m_layout.lines[std::size_t(line)];
    const JianpuPlacedBar &b = l.bars[std::size_t(placed)];
    const QPointF origin = JianpuArt::contentRect(pageSize()).topLeft();
    const QRectF r(origin.x() + m_layout.labelWidth + b.x, origin.y() + l.y, b.width, l.height);
    return QRectF(kGap + r.x() * Zoom, pageTop(l.page) + r.y() * Zoom, r.width() * Zoom, r.height() * Zoom).toAlignedRect();
}

QRect JianpuSheetView::barShowRect(int bar) const
{
    QRect r = barRect(bar);
    int line = -1, placed = -1;
    if (r.isEmpty() || !m_layout.find(bar, &line, &placed))
        return r;
    const int page = m_layout.lines[std::size_t(line)].page;
    for (int l = 0; l < line; ++l)
        if (m_layout.lines[std::size_t(l)].page == page)
            return r;  // not the page's first line
    r.setTop(int(pageTop(page)));
    return r;
}

QPoint JianpuSheetView::columnPoint(int column) const
{
    const int bar = m_sheet.barOf(column);
    int line = -1, placed = -1;
    if (bar < 0 || !m_layout.find(bar, &line, &placed))
        return {};
    const JianpuLine &l = m_layout.lines[std::size_t(line)];
    const JianpuPlacedBar &b = l.bars[std::size_t(placed)];
    const QPointF origin = JianpuArt::contentRect(pageSize()).topLeft();
    const double x = origin.x() + m_layout.labelWidth + b.x + b.xOf(column) + 3;
    const double y = origin.y() + l.y + m_layout.partHeight / 2;
    return QPointF(kGap + x * Zoom, pageTop(l.page) + y * Zoom).toPoint();
}

void JianpuSheetView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(rect(), Art::Night);
    const QSizeF page = pageSize();
    for (int i = 0; i < m_layout.pageCount; ++i) {
        const QRectF shown(kGap, pageTop(i), page.width() * Zoom, page.height() * Zoom);
        if (!shown.intersects(e->rect()))
            continue;
        p.save();
        p.fillRect(shown.translated(0, 3), Art::withAlpha(Qt::black, 70));
        p.translate(shown.topLeft());
        p.scale(Zoom, Zoom);
        JianpuArt::paintPage(p, page, {&m_sheet, &m_layout, i, m_cursorBar, JianpuArt::screenColours(), {}});
        p.restore();
    }
}

void JianpuSheetView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QSizeF page = pageSize();
    const double y = e->position().y() - kGap;
    const int index = int(std::floor(y / (page.height() * Zoom + kGap)));
    if (index < 0 || index >= m_layout.pageCount)
        return;
    const QPointF origin = JianpuArt::contentRect(page).topLeft();
    const double ux = (e->position().x() - kGap) / Zoom - origin.x();
    const double uy = (e->position().y() - pageTop(index)) / Zoom - origin.y();
    const int column = m_layout.columnAt(index, ux, uy);
    if (column >= 0)
        emit columnClicked(column);
}

}  // namespace velorin
