#pragma once
// A clickable picture with normal, hover and pressed states and the hand
// cursor: every pictured button of the suite is one of these. The picture is
// drawn by a painter function (so it stays crisp at any pixel ratio) or taken
// from three pixmaps. A button made keyboard-focusable takes the focus by Tab
// or a click, shows a ring while the keyboard put it there, and is chosen with
// Return or Space.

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
    // Off by default: elsewhere in the suite the keys belong to the window
    // (the stage plays them), so its buttons never take the focus.
    void setKeyboardFocusable(bool focusable);
    // The ring shows while the button has the focus and the keyboard (not a
    // click) gave it.
    bool focusRingShown() const { return hasFocus() && m_keyboardFocus; }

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
    void keyPressEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    Painter m_painter;
    QPixmap m_pictures[3];
    State m_state = Normal;
    bool m_hoverEnabled = true;
    bool m_keepPressed = false;
    bool m_down = false;
    bool m_keyboardFocus = false;
};

}  // namespace velorin
