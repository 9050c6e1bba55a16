#pragma once
// The recorder and its library: the five lamps, the five recorder buttons,
// the recording text (RecoMid) with the play and edit buttons, and the
// library's name box, list, numbers and delete button. It shows what the
// Recorder tells it as the recorder's listener.

#include "stage/PerformanceLibrary.h"
#include "stage/Recorder.h"
#include "stage/RecordingLines.h"

#include <QObject>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace velorin {

class Lamp;
class PictureButton;
class StageHost;

class RecorderPanel : public QObject, public RecorderListener {
    Q_OBJECT
public:
    RecorderPanel(QWidget *stage, StageHost &host, Recorder &recorder, PerformanceLibrary &library);

    // Shows the library list, its numbers and the recorder's time stamp.
    void showLibrary();

    // RecorderListener
    void recordingReplaced(const QString &text) override;
    void recordingAppended(const QString &token) override;
    void moveRecordingCaretToEnd() override;  // also the note player's
    void showLamp(int lamp) override;
    void showControls(const RecorderControls &controls) override;
    void recordingStarted() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRecorder();
    void buildLibrary();
    void setRecordingText(const QString &text);
    int lineWidth() const;  // characters of a line of RecoMid

    QWidget *m_stage;
    StageHost &m_host;
    Recorder &m_recorder;
    PerformanceLibrary &m_library;

    std::array<PictureButton *, 5> m_recorderButtons{};  // Image6..Image2
    std::array<Lamp *, Recorder::LampCount> m_lamps{};    // Shape3..Shape7
    QPlainTextEdit *RecoMid = nullptr;
    RecordingLines m_lines;  // RecoMid shows the recording in short lines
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
    bool m_showingRecording = false;  // RecoMid changes from the recorder, not the player's hand
};

}  // namespace velorin
