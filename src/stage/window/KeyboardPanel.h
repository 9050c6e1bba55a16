#pragma once
// The playing half of the stage: the dancer in its frame (which holds the
// keyboard focus), the note log, the jianpu grid with its semitone buttons,
// the 65 on-screen keys, the silencing panel and the character buttons.
// A press on a key or grid label starts a drag that plays whatever the
// pointer crosses. Its three clocks: the repeat permission (Timer1), the
// dancer's slide in (Timer3) and the focus keeper (Timer4).

#include "practice/KeyLight.h"
#include "stage/KeyMap.h"
#include "stage/NotePlayer.h"

#include <QHash>
#include <QObject>
#include <array>
#include <utility>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPointF;
class QTimer;
class QWidget;

namespace velorin {

class DancerFrame;
class DancerView;
class HoverArea;
class KeyCap;
class PictureButton;

class KeyboardPanel : public QObject {
    Q_OBJECT
public:
    // Builds its controls on stage; they play through player.
    KeyboardPanel(QWidget *stage, NotePlayer &player);

    // The window is loaded: the clocks start and the dancer slides in.
    void start();
    // The window closes: every clock stops.
    void stop();

    void focusStage();
    void keepKeysOnStage(bool on);
    int dancerSet() const { return m_dancerSet; }

    // What the note player asks to show.
    void showLegendLit(int index);
    void showDancerFrame(int index);
    void appendLog(const QString &line);
    void moveLogCaretToEnd();
    // A song being practised: one light per key.
    void showPracticeLights(const std::vector<KeyLight> &lights);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDancer();
    void buildLog();
    void buildGrid();
    void buildKeys();
    void buildDancerButtons();
    void buildClocks();
    // Plays the key or grid label under a screen position, if any.
    void dragOverAt(const QPointF &globalPos);
    void setSemitonesVisible(bool visible);
    void chooseDancerSet(int set);
    void slideStep();

    QWidget *m_stage;
    NotePlayer &m_player;
    int m_dancerSet = 7;

    std::array<KeyCap *, KeyMap::KeyCount> Picture1{};
    std::array<QLabel *, KeyMap::KeyCount> Label6{};
    std::array<QLabel *, KeyMap::KeyCount> Label65{};
    DancerFrame *Picture2 = nullptr;
    DancerView *Pic1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    HoverArea *Picture17 = nullptr;
    PictureButton *Picture15 = nullptr;
    PictureButton *Picture16 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer3 = nullptr;
    QTimer *Timer4 = nullptr;

    // What a press or drag over a widget plays.
    QHash<const QObject *, std::pair<PlayPath, int>> m_playable;
    int m_litLegend = -1;
    bool m_dragging = false;
};

}  // namespace velorin
