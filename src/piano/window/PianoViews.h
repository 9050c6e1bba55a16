#pragma once
// The playing surfaces: the scale window's PC keyboard of caps and the
// chromatic window's 65 piano keys. Each draws its keys pressed or normal as
// the model says, and turns mouse presses on a key and their releases into
// the model's mouse calls.

#include "piano/RhythmPiano.h"
#include "practice/KeyLight.h"

#include <QWidget>
#include <vector>

namespace velorin {

class ScaleKeyboardView : public QWidget {
    Q_OBJECT
public:
    struct Cap {
        QRectF rect;
        int table = -1;  // -1: a quiet cap that plays nothing
        int index = 0;
        int code = 0;
        QString legend;
    };

    ScaleKeyboardView(RhythmPiano &piano, QWidget *parent);

    void setPressed(int table, int index, bool pressed);
    bool isPressed(int table, int index) const;
    // Where a cap is drawn, in this view's coordinates; empty for none.
    QRectF capRect(int table, int index) const;
    const std::vector<Cap> &caps() const { return m_caps; }
    // A practised song's light per key index (every cap of an index shows it).
    void setPracticeLights(const std::vector<KeyLight> &lights);
    KeyLight practiceLight(int index) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void layOut();
    RhythmPiano &m_piano;
    std::vector<Cap> m_caps;
    bool m_pressed[PianoKeys::ScaleTableCount][PianoKeys::TableLength] = {};
    std::vector<KeyLight> m_lights;
};

class PianoKeyboardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int WhiteWidth = 18;
    static constexpr int WhiteHeight = 140;
    static constexpr int BlackWidth = 12;
    static constexpr int BlackHeight = 86;

    PianoKeyboardView(RhythmPiano &piano, QWidget *parent);

    void setPressed(int index, bool pressed);
    bool isPressed(int index) const;
    QRectF keyRect(int index) const;
    int keyAt(const QPointF &pos) const;
    static QSize sizeFor() { return {38 * WhiteWidth, WhiteHeight}; }
    void setPracticeLights(const std::vector<KeyLight> &lights);
    KeyLight practiceLight(int index) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    RhythmPiano &m_piano;
    bool m_pressed[PianoKeys::PianoKeyCount] = {};
    std::vector<KeyLight> m_lights;
};

}  // namespace velorin

namespace velorin {

// The small red dot that marks a choice (Shape1, Shape2); clicks go through it.
class DotMark : public QWidget {
public:
    DotMark(const QString &objectName, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
};

}  // namespace velorin
