#pragma once
// The painted pieces of the stage window: the on-screen keys, the dancer
// picture and its frame, and the two areas that silence the keyboard when
// the pointer moves over them.

#include <QPixmap>
#include <QWidget>

namespace velorin {

// One on-screen key (Picture1): white keys light orange, black keys shorter
// and dark with a small cap behind their legend. Lit while its legend is.
class KeyCap : public QWidget {
    Q_OBJECT
public:
    KeyCap(int index, QWidget *parent);
    int index() const { return m_index; }
    bool isWhiteKey() const { return m_white; }
    void setLit(bool lit);
    bool isLit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_index;
    bool m_white;
    bool m_lit = false;
};

// The dancer picture (Pic1). Holds the keyboard focus for the stage and
// hands every key press on; shows the start picture until dancer frames
// are given.
class DancerView : public QWidget {
    Q_OBJECT
public:
    explicit DancerView(QWidget *parent);
    // The frame of the current dancer set for key index; -1 is the start picture.
    void showFrame(int index);
    int frame() const { return m_frame; }

signals:
    void keyPressed(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab stays a key of the stage

private:
    QPixmap startPicture() const;
    int m_frame = -1;
    mutable QPixmap m_start;
};

// The frame around the dancer (Picture2); clips the picture inside it.
class DancerFrame : public QWidget {
    Q_OBJECT
public:
    explicit DancerFrame(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
};

// An area that reports every pointer move over it (Picture17, Label1).
class HoverArea : public QWidget {
    Q_OBJECT
public:
    enum Kind { SilencePanel, InstrumentStrip };
    HoverArea(Kind kind, QWidget *parent);

signals:
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    Kind m_kind;
    bool m_hot = false;
};

}  // namespace velorin
