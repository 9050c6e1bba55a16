#pragma once
// Small controls of the drum windows: the up/down arrow slider that stands
// beside each value label (the up arrow raises the value), and one grid row
// of a track, a 272 x 17 picture that keeps what was drawn on it.

#include <QAbstractSlider>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace velorin {

// A value control shown as two small arrows. Clicking the upper half raises
// the value by one, the lower half lowers it; holding repeats; the wheel
// and the arrow keys work too. valueChanged fires on every change.
class ArrowSlider : public QAbstractSlider {
    Q_OBJECT
public:
    ArrowSlider(const QString &objectName, int minimum, int maximum, int value, QWidget *parent);

    // Which arrow is held: +1 up, -1 down, 0 none (for drawing).
    int heldArrow() const { return m_held; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    void stepOnce();
    int m_held = 0;
    QTimer m_repeat;
};

// The grid row of one track. Drawing goes into a picture that is kept, so a
// repaint shows what was last drawn; the playing step is shown on top of it
// without changing it.
class TrackRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 272;
    static constexpr int Height = 17;
    static constexpr int CellWidth = 17;

    TrackRow(int track, QWidget *parent);

    int track() const { return m_track; }
    // The beat colour bands over the whole row.
    void paintBands();
    // Draws cell s (0..15) raised or sunken; refresh() shows it.
    void drawCell(int step, bool sunken);
    // Copies another row's whole picture onto this one.
    void copyFrom(const TrackRow &other);
    void refresh() { update(); }
    // The step lamp drawn over the picture; -1 for none.
    void setPlayingStep(int step);
    const QPixmap &picture() const { return m_picture; }

signals:
    // Left button only; positions are in the row's pixels.
    void pressedAt(int track, QPoint pos);
    void movedTo(int track, QPoint pos);
    void releasedAt(int track, QPoint pos);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;

private:
    void ensurePicture();
    int m_track;
    int m_playing = -1;
    bool m_leftDown = false;
    QPixmap m_picture;
};

}  // namespace velorin
