#pragma once
// The performance stage: 65 keys played from the computer keyboard, the
// on-screen keys and the jianpu grid, with the note log and the dancer.
// Opened with `new Form1`; it deletes itself when closed.

#include "sound/MidiOut.h"
#include "stage/KeyMap.h"
#include "stage/NotePlayer.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace velorin {

class DancerFrame;
class DancerView;
class HoverArea;
class KeyCap;
class PictureButton;

class Form1 : public QWidget, private NotePlayerListener {
    Q_OBJECT
public:
    // errorSink shows the device layer's failures; by default a message box.
    explicit Form1(QWidget *parent = nullptr, MidiOut::ErrorSink errorSink = {});
    ~Form1() override;

    NotePlayer &player() { return m_player; }
    // The hidden device list and its chosen entry; choosing opens the device.
    const std::vector<DeviceEntry> &deviceList() const { return ComDevies; }
    void selectDevice(int entry);

signals:
    // Emitted once as the window closes, after its device is closed.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void load();
    // Plays the key or grid label under a screen position, if any.
    void dragOverAt(const QPointF &globalPos);

    // NotePlayerListener
    void showLegendLit(int index) override;
    void showDancerFrame(int index) override;
    void showLastKey(int index) override;
    void appendLog(const QString &line) override;
    void appendRecording(const QString &code) override;
    void moveLogCaretToEnd() override;
    void moveRecordingCaretToEnd() override;
    void focusStage() override;

    MidiOut &m_out;
    NotePlayer m_player;
    MidiOut::ErrorSink m_errorSink;
    std::vector<DeviceEntry> ComDevies;

    std::array<KeyCap *, KeyMap::KeyCount> Picture1{};
    std::array<QLabel *, KeyMap::KeyCount> Label6{};
    std::array<QLabel *, KeyMap::KeyCount> Label65{};
    DancerFrame *Picture2 = nullptr;
    DancerView *Pic1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QLabel *Label155 = nullptr;
    QLabel *Label43 = nullptr;
    HoverArea *Picture17 = nullptr;
    HoverArea *Label1 = nullptr;
    QLineEdit *MidName = nullptr;
    QPlainTextEdit *RecoMid = nullptr;
    PictureButton *Picture61 = nullptr;
    PictureButton *Picture62 = nullptr;
    PictureButton *Picture14 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer4 = nullptr;

    // What a press or drag over a widget plays.
    QHash<const QObject *, std::pair<PlayPath, int>> m_playable;
    int m_litLegend = -1;
    bool m_dragging = false;
    bool m_closed = false;
    bool m_movingWindow = false;
    QPointF m_moveOffset;
};

}  // namespace velorin
