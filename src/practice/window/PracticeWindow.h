#pragma once
// The practice window beside a keyboard: a song's jianpu sheet with a cursor
// on the note expected and the notes coloured by how they were played, and
// the choices of a run (part, mode, speed, bars, loop), Start/Stop, and the
// run's result beside the best before. It runs a PracticePlayer and lights
// the keyboard it was given; the keyboard tells it each key it plays and
// each change of its key, and may hand it, run and all, to another keyboard.

#include "noteeditor/JianpuSheet.h"
#include "practice/PracticeKeyLights.h"
#include "practice/PracticePlayer.h"
#include "practice/PracticeRecords.h"
#include "practice/window/PracticeKeyboard.h"
#include "score/Score.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace velorin {

class JianpuSheetView;
class PracticeSheetMarks;

class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    // midi and timer default to the process-wide ones; all must outlive it.
    // The keyboard is told nothing once the window is being deleted, so it
    // closes the window (putting its lights out) before it goes itself.
    PracticeWindow(PracticeKeyboard &keyboard, QWidget *parent, MidiSystem *midi = nullptr,
                   StepTimerService *timer = nullptr);
    ~PracticeWindow() override;

    // Asks for a music file and practises it.
    void chooseFile();
    // Takes a song to practise; false with the reason shown when it has
    // nothing to play.
    bool openScore(const Score &score);
    // The keyboard played a key (its event was now).
    void keyPlayed(int pitch);
    // The player changed the keyboard's key: the song follows it, moved by
    // as much (its degrees stay those of the sheet), then by octaves onto
    // the keys; a run goes on where it is.
    void keyboardKeyChanged();
    // From now on the song is practised on another keyboard (over parent):
    // it takes the key the song is in now, the run goes on, and the old
    // keyboard's lights go out.
    void moveToKeyboard(PracticeKeyboard &keyboard, QWidget *parent);
    // Where a key's time comes from: the steady clock the step timer runs
    // on; a test gives its manual timer's.
    void setKeyClock(std::function<MidiClock::time_point()> clock) { m_keyClock = std::move(clock); }

    // Starts a run with the window's choices, or stops the one going.
    void startStop();
    bool isRunning() const { return m_player.isRunning(); }
    const PracticeSong &song() const { return m_song; }
    // Semitones the song sounds away from song() since the keyboard's key
    // changed; taken into song() at the next start.
    int shift() const { return m_shift; }
    const PracticeKeyLights &lights() const { return m_lights; }
    int currentStep() const { return m_player.currentStep(); }
    QString noticeText() const;
    QString resultText() const;

    void setMode(PracticeMode mode);
    void setSpeed(int percent);
    void setBars(int first, int last, bool loop);  // 1-based, as shown

    // The frame: takes what the run reported and lights the keys. Public so
    // a test can run it at once.
    void frame();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void prepareSong();
    // The jianpu sheet of the player's part, in the key the song sounds in.
    void showSheet();
    // Moves the song onto a keyboard whose first key now plays lowest.
    void followKey(int lowest);
    void showResult(const RunSummary &summary);
    void showBest();
    QString summaryText(const RunSummary &summary) const;
    void showStepHint();
    // On the key clock, so a flash lasts as long as the keys see it.
    double nowMs() const
    {
        return std::chrono::duration<double, std::milli>(m_keyClock().time_since_epoch()).count();
    }

    PracticeKeyboard *m_keyboard;
    PracticePlayer m_player;
    PracticeRecords m_records;
    QString m_recordsProblem;
    std::optional<Score> m_score;
    PracticeSong m_song;
    PracticeKeyLights m_lights{0, 0};
    PracticeSettings m_runSettings;
    int m_unreachable = 0;
    int m_shift = 0;
    int m_sheetKey = 0;  // semitones above the score's key the sheet is written in
    bool m_takingKey = false;  // our own takeKey() is no change by the player
    double m_latencyMs = 0;
    std::vector<std::uint8_t> m_stepMarks;  // per step: how it went so far
    std::function<MidiClock::time_point()> m_keyClock = [] { return MidiClock::now(); };
    QTimer *m_frame = nullptr;
    int m_shownStep = -2;

    QPushButton *m_open = nullptr;
    QLabel *m_title = nullptr;
    QComboBox *m_part = nullptr;
    QComboBox *m_mode = nullptr;
    QSpinBox *m_speed = nullptr;
    QSpinBox *m_firstBar = nullptr;
    QSpinBox *m_lastBar = nullptr;
    QCheckBox *m_loop = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_result = nullptr;
    QLabel *m_best = nullptr;
    QScrollArea *m_scroll = nullptr;
    JianpuSheetView *m_sheet = nullptr;
    PracticeSheetMarks *m_marks = nullptr;
};

}  // namespace velorin
