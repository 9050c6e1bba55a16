#pragma once
// The jianpu sheet on screen: A4-shaped pages as wide as the view, one
// below the other, the bar being played lit, and a click on a note telling
// its column.

#include "noteeditor/JianpuLayout.h"

#include <QWidget>

namespace velorin {

class JianpuSheetView : public QWidget {
    Q_OBJECT
public:
    explicit JianpuSheetView(QWidget *parent = nullptr);

    void setSheet(JianpuSheet sheet);
    const JianpuSheet &sheet() const { return m_sheet; }
    const JianpuLayout &layout() const { return m_layout; }
    // Lays the pages out for this width (the scroll area's viewport).
    void setViewWidth(int width);
    void setCursorBar(int bar);  // -1: none
    int cursorBar() const { return m_cursorBar; }
    // Where a bar stands in the view, for scrolling to it; empty when none.
    QRect barRect(int bar) const;
    // What to bring into view for a bar: its rect, reaching up to the top of
    // its page when it is on the page's first line, so the title and the key
    // show with the first bar of a page, not cut.
    QRect barShowRect(int bar) const;
    // Where a column's note stands in the view (its slot in the first part).
    QPoint columnPoint(int column) const;

    static constexpr double Zoom = 1.3;  // screen pixels per page unit

signals:
    void columnClicked(int column);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    void relayout();
    QSizeF pageSize() const;
    double pageTop(int page) const;  // in view pixels

    JianpuSheet m_sheet;
    JianpuLayout m_layout;
    int m_viewWidth = 600;
    int m_cursorBar = -1;
};

}  // namespace velorin
