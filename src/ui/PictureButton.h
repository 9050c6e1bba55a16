#pragma once
// A clickable picture with normal, hover and pressed states and the hand
// cursor: every pictured button of the suite is one of these. The picture is
// drawn by a painter function (so it stays crisp at any pixel ratio) or taken
// from three pixmaps.

#include <QPixmap>
#include <QWidget>
#include <functional>

namespace velorin {

class PictureButton : public QWidget {
    Q_OBJECT
public:
    enum State { Normal, Hover, Pressed };
    using Painter = std::function<void(QPainter &, const QRectF &, State)>;

    PictureButton(const QString &objectName, QWidget *parent);

    void setPainter(Painter painter);
    void setPictures(const QPixmap &normal, const QPixmap &hover, const QPixmap &pressed);
    // Without hover pictures the normal one stays while the pointer is over it.
    void setHoverEnabled(bool enabled) { m_hoverEnabled = enabled; }
    // Keep the pressed picture after the button is released (until setState).
    void setKeepPressed(bool keep) { m_keepPressed = keep; }
    void setState(State state);
    State state() const { return m_state; }

signals:
    void clicked();
    void pressed();
    void released();
    void hovered();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void changeEvent(QEvent *) override;

private:
    Painter m_painter;
    QPixmap m_pictures[3];
    State m_state = Normal;
    bool m_hoverEnabled = true;
    bool m_keepPressed = false;
    bool m_down = false;
};

}  // namespace velorin
