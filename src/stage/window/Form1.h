#pragma once
// The performance stage: 65 keys played from the computer keyboard, the
// on-screen keys and the jianpu grid, with the note log and the dancer, the
// player's settings, the recorder and its library, and the chord and beat
// accompaniment. Made by the launcher with its prompts and the MIDI output
// the stage plays through; it deletes itself when closed.
//
// The window holds the models and assembles four panels that draw them and
// turn clicks into model calls (KeyboardPanel, SettingsPanel, RecorderPanel,
// AccompanimentPanel); the rules live in NotePlayer, StageControls, Recorder,
// PerformanceLibrary and Accompaniment.

#include "core/Prompts.h"
#include "core/QTimerTickSource.h"
#include "practice/window/PracticeKeyboard.h"
#include "sound/MidiOut.h"
#include "sound/StepTimer.h"
#include "stage/Accompaniment.h"
#include "stage/NotePlayer.h"
#include "stage/PerformanceLibrary.h"
#include "stage/Recorder.h"
#include "stage/StageControls.h"
#include "stage/StageMidiInput.h"
#include "stage/window/StageHost.h"
#include "ui/MidiInputHookup.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace velorin {

class AccompanimentPanel;
class KeyboardPanel;
class PictureButton;
class PracticeWindow;
class RecorderPanel;
class SettingsPanel;

class Form1 : public QWidget, private StageHost, private NotePlayerListener, private PracticeKeyboard {
    Q_OBJECT
public:
    // prompts shows the device layer's failures and the library's messages
    // (captioned "Velorin"); out is the output the stage plays through, and
    // its error sink is the stage's until the window closes. Both must
    // outlive the window. The chord and beat step on the process-wide step
    // timer (stepTimer()).
    Form1(Prompts &prompts, MidiOut &out, QWidget *parent = nullptr);
    ~Form1() override;

    NotePlayer &player() { return m_player; }
    const StageControls &controls() const { return m_controls; }
    Recorder &recorder() { return m_recorder; }
    PerformanceLibrary &library() { return m_library; }
    Accompaniment &accompaniment() { return m_accompaniment; }
    int dancerSet() const;

    // The hidden device list and its chosen entry; choosing opens the device.
    const std::vector<DeviceEntry> &deviceList() const { return ComDevies; }
    void selectDevice(int entry);
    // Selects entry program of List1 from code: the same as a click on it.
    void selectInstrument(int program) override;
    void exportPerformance(const QString &text, const QString &name, bool audio) override;

    // The practice window beside the stage, made on first use.
    PracticeWindow *openPractice();
    PracticeWindow *practiceWindow() const { return m_practice; }

signals:
    // Emitted once as the window closes, after its device is closed.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildTitleButtons();
    void load();
    void keepOnTop(bool onTop);

    // StageHost
    void focusStage() override;  // also the note player's
    void keepKeysOnStage(bool on) override;
    void showMessage(const QString &text) override;
    void keyChosen() override;

    // NotePlayerListener
    void showLegendLit(int index) override;
    void showDancerFrame(int index) override;
    void showLastKey(int index) override;
    void appendLog(const QString &line) override;
    void moveLogCaretToEnd() override;
    void moveRecordingCaretToEnd() override;

    // PracticeKeyboard
    int takeKey(int tonic) override;
    int lowestPitch() const override;
    int keyCount() const override;
    void showPracticeLights(const std::vector<KeyLight> &lights) override;
    QString computerKey(int key) const override;

    Prompts &m_prompts;
    MidiOut &m_out;
    QTimerTickSource m_ticks{this};
    NotePlayer m_player;
    StageControls m_controls;
    Recorder m_recorder;
    PerformanceLibrary m_library;
    Accompaniment m_accompaniment;
    StageMidiInput m_midiInput{m_player, m_out};
    std::unique_ptr<MidiInputHookup> m_midiHookup;   // after the models it plays
    std::vector<DeviceEntry> ComDevies;

    PictureButton *Picture14 = nullptr;
    PictureButton *Picture59 = nullptr;
    PictureButton *Picture60 = nullptr;
    PictureButton *m_practiceButton = nullptr;
    PracticeWindow *m_practice = nullptr;
    KeyboardPanel *m_keyboard = nullptr;
    SettingsPanel *m_settings = nullptr;
    RecorderPanel *m_recorderPanel = nullptr;
    AccompanimentPanel *m_accompanimentPanel = nullptr;

    bool m_closed = false;
};

}  // namespace velorin
