#pragma once
// The pieces of the stage window: the on-screen keys, the dancer picture and
// its frame, the two areas that silence the keyboard when the pointer moves
// over them, the recorder's lamps, the frame that shows a choice, and the
// makers of the labels, markers and worded buttons the panels share. Their
// pictures come from StageArt.

#include "practice/KeyLight.h"
#include "ui/Art.h"

#include <QColor>
#include <QWidget>
#include <functional>

class QLabel;

namespace velorin {

class PictureButton;

void setTextColor(QWidget *w, const QColor &c);
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, double pointSize,
                  int weight, const QColor &colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A marker that sits over a choice and lets clicks through to it.
QLabel *makeMarker(QWidget *parent, const QString &name, const QString &style);
// A pictured button with its word; active, when given, rings it while true.
PictureButton *makeWordButton(QWidget *parent, const QString &name, const QRect &geometry, const QString &word,
                              Art::ButtonStyle style, double pointSize, std::function<bool()> active = {});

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
    // How a song being practised lights this key.
    void setPracticeLight(KeyLight light);
    KeyLight practiceLight() const { return m_practice; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_index;
    bool m_white;
    bool m_lit = false;
    KeyLight m_practice = KeyLight::None;
};

// The dancer picture (Pic1). Holds the keyboard focus for the stage and
// hands every key press on; shows the start picture until the first frame.
class DancerView : public QWidget {
    Q_OBJECT
public:
    explicit DancerView(QWidget *parent);
    // Frame index of dancer set (1..10); -1 is the start picture.
    void showFrame(int set, int index);
    int frame() const { return m_frame; }
    int set() const { return m_set; }

signals:
    void keyPressed(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab stays a key of the stage

private:
    int m_set = 0;
    int m_frame = -1;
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
    // A second heading in the instrument strip's title row, at x.
    void setSideTitle(const QString &title, int x);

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
    QString m_sideTitle;
    int m_sideTitleX = 0;
};

// One of the recorder's five round lamps: its colour filled when lit, a
// hollow ring otherwise.
class Lamp : public QWidget {
    Q_OBJECT
public:
    Lamp(const QString &objectName, const QColor &colour, QWidget *parent);
    void setLit(bool lit);
    bool isLit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_colour;
    bool m_lit = false;
};

// The amber frame around the chosen quick instrument (Shape1). Lets clicks
// through to the choice beneath.
class ChoiceFrame : public QWidget {
    Q_OBJECT
public:
    explicit ChoiceFrame(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
};

}  // namespace velorin
