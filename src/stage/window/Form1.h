#pragma once
// The performance stage: 65 keys played from the computer keyboard, the
// on-screen keys and the jianpu grid, with the note log and the dancer, the
// player's settings, the recorder and its library, and the chord and beat
// accompaniment. Opened with `new Form1`; it deletes itself when closed.
//
// The window draws its models and turns clicks into model calls; the rules
// live in NotePlayer, StageControls, Recorder, PerformanceLibrary and
// Accompaniment.

#include "core/QTimerTickSource.h"
#include "sound/MidiOut.h"
#include "stage/Accompaniment.h"
#include "stage/KeyMap.h"
#include "stage/NotePlayer.h"
#include "stage/PerformanceLibrary.h"
#include "stage/Recorder.h"
#include "stage/StageControls.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimer;

namespace velorin {

class ChoiceFrame;
class DancerFrame;
class DancerView;
class HoverArea;
class KeyCap;
class Lamp;
class PictureButton;

class Form1 : public QWidget,
              private NotePlayerListener,
              private RecorderListener,
              private AccompanimentListener {
    Q_OBJECT
public:
    // messageSink shows the device layer's failures and the library's
    // messages; by default a message box captioned "Velorin".
    explicit Form1(QWidget *parent = nullptr, MidiOut::ErrorSink messageSink = {});
    ~Form1() override;

    NotePlayer &player() { return m_player; }
    const StageControls &controls() const { return m_controls; }
    Recorder &recorder() { return m_recorder; }
    PerformanceLibrary &library() { return m_library; }
    Accompaniment &accompaniment() { return m_accompaniment; }
    int dancerSet() const { return m_dancerSet; }

    // The hidden device list and its chosen entry; choosing opens the device.
    const std::vector<DeviceEntry> &deviceList() const { return ComDevies; }
    void selectDevice(int entry);
    // Selects entry program of List1 from code: the same as a click on it.
    void selectInstrument(int program);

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
    void buildKeyboard();
    void buildSettings();
    void buildRecorder();
    void buildAccompaniment();
    void buildDancers();
    void buildTimers();
    void load();
    // Plays the key or grid label under a screen position, if any.
    void dragOverAt(const QPointF &globalPos);
    // A pictured button with its word; active, when given, rings it while true.
    PictureButton *wordButton(const QString &name, const QRect &geometry, const QString &word, int style,
                              double pointSize, std::function<bool()> active = {});

    void showSettings();
    void showLibrary();
    void showMessage(const QString &text);
    void chooseDeviceButton(int n);
    void setSemitonesVisible(bool visible);
    void keepOnTop(bool onTop);
    void setRecordingText(const QString &text);
    void chooseDancerSet(int set);
    void slideStep();
    void refreshAccompaniment();

    // NotePlayerListener
    void showLegendLit(int index) override;
    void showDancerFrame(int index) override;
    void showLastKey(int index) override;
    void appendLog(const QString &line) override;
    void moveLogCaretToEnd() override;
    void moveRecordingCaretToEnd() override;  // also the recorder's
    void focusStage() override;

    // RecorderListener
    void recordingReplaced(const QString &text) override;
    void recordingAppended(const QString &token) override;
    void showLamp(int lamp) override;
    void showControls(const RecorderControls &controls) override;
    void recordingStarted() override;

    // AccompanimentListener
    void showChordLabel(const QString &text) override;

    MidiOut &m_out;
    QTimerTickSource m_ticks{this};
    NotePlayer m_player;
    StageControls m_controls;
    Recorder m_recorder;
    PerformanceLibrary m_library;
    Accompaniment m_accompaniment;
    MidiOut::ErrorSink m_messageSink;
    std::vector<DeviceEntry> ComDevies;
    int m_dancerSet = 7;

    // Keyboard, grid, log and dancer.
    std::array<KeyCap *, KeyMap::KeyCount> Picture1{};
    std::array<QLabel *, KeyMap::KeyCount> Label6{};
    std::array<QLabel *, KeyMap::KeyCount> Label65{};
    DancerFrame *Picture2 = nullptr;
    DancerView *Pic1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QLabel *Label155 = nullptr;
    HoverArea *Picture17 = nullptr;
    PictureButton *Picture14 = nullptr;
    PictureButton *Picture15 = nullptr;
    PictureButton *Picture16 = nullptr;
    PictureButton *Picture59 = nullptr;
    PictureButton *Picture60 = nullptr;

    // Settings and the status panel.
    HoverArea *Label1 = nullptr;
    std::array<PictureButton *, StageControls::QuickCount> m_quick{};
    ChoiceFrame *Shape1 = nullptr;
    QListWidget *List1 = nullptr;
    std::array<PictureButton *, StageControls::KeyChoiceCount> m_keys{};
    std::array<PictureButton *, StageControls::VolumeCount> m_volumes{};
    std::array<PictureButton *, StageControls::DeviceChoiceCount> m_devices{};
    QLabel *Label9 = nullptr;
    QLabel *Label37 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label44 = nullptr;
    QLabel *Label154 = nullptr;
    QLabel *Label45 = nullptr;
    QLabel *Label46 = nullptr;
    QLabel *Label43 = nullptr;

    // Recorder and library.
    std::array<PictureButton *, 5> m_recorderButtons{};  // Image2..Image6
    std::array<Lamp *, Recorder::LampCount> m_lamps{};    // Shape3..Shape7
    QPlainTextEdit *RecoMid = nullptr;
    QLineEdit *MidName = nullptr;
    QListWidget *MidList = nullptr;
    QLabel *m_emptyLibrary = nullptr;  // a hint over the empty library list
    QLabel *Label52 = nullptr;
    QLabel *Label53 = nullptr;
    QLabel *Label38 = nullptr;
    QLabel *Label54 = nullptr;
    PictureButton *Image7 = nullptr;
    PictureButton *Picture61 = nullptr;
    PictureButton *Picture62 = nullptr;

    // Accompaniment.
    QLabel *Label114 = nullptr;
    int m_tempo = 3;  // 中

    QTimer *Timer1 = nullptr;
    QTimer *Timer3 = nullptr;
    QTimer *Timer4 = nullptr;

    // What a press or drag over a widget plays.
    QHash<const QObject *, std::pair<PlayPath, int>> m_playable;
    int m_litLegend = -1;
    bool m_dragging = false;
    bool m_closed = false;
    bool m_movingWindow = false;
    bool m_showingRecording = false;  // RecoMid changes from the recorder, not the player's hand
    QPointF m_moveOffset;
};

}  // namespace velorin
