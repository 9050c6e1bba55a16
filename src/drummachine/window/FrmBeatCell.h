#pragma once
// The drum window: the current pattern as 16 track rows of 16 cells, each
// track's instrument and volume beside it, the tempo and pattern choosers,
// the six picture buttons (play, stop, open, new, save, save as) and the
// File / Edit / Song Mode commands, reached through the menu button, a
// right click anywhere on the window and their shortcuts. It owns the drum
// machine and its document and turns user events into their calls.
//
// Made by StartDrumMachine, which opens the device first; closing it asks
// about unsaved changes, then closes the device.

#include "core/TimerMailbox.h"
#include "drummachine/DrumDocument.h"
#include "drummachine/DrumMachine.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace velorin {

class ArrowSlider;
class FrmSong;
class PictureButton;
class TrackRow;

class FrmBeatCell : public QWidget {
    Q_OBJECT
public:
    // The machine must already have its device started; the prompts are
    // asked every question and must outlive the window.
    FrmBeatCell(std::unique_ptr<DrumMachine> machine, Prompts &prompts, QWidget *parent = nullptr);
    ~FrmBeatCell() override;

    DrumMachine &machine() const { return *m_machine; }
    DrumDocument &document() { return m_document; }

    // The song the drum machine starts on, read once the window has loaded
    // without asking (a failure is reported after the window is shown);
    // nothing when empty.
    void openStartSong(const QString &path);

    // Before the program ends without closing its windows: stops playback
    // and, with unsaved changes, asks whether to save. False when the user
    // chose Cancel (or the save failed): the program must keep running.
    bool confirmProgramExit();

    // Rows and cells, for drawing and tests.
    static constexpr int GridX = 410;
    static int rowY(int track);
    // The centre of cell `step` of `track`, in window pixels.
    static QPoint cellCentre(int track, int step);
    TrackRow *row(int track) const { return m_rows[track]; }
    // The step (0..15) whose lamp is lit while something plays, else -1.
    int playingStep() const { return m_playingStep; }

public slots:
    // File commands.
    void New();
    void Open();
    bool Save();
    void SaveAs();
    // The song list when it has parts, else the shown pattern once.
    void ExportMidi();
    void ExportAudio();
    // Reads a dropped or named file in place of the song (asks first when
    // there are unsaved changes).
    void openDroppedFile(const QString &path);

    // Playback.
    void PlayPattern();
    void StopPattern();
    void StopIfPlaying();

    // One Edit command on the shown pattern: stops playback, runs it as one
    // step of the history, redraws the grid and the track controls.
    void runEdit(PatternEdits::Operation operation);
    // One step back or forward in the edit history.
    void Undo();
    void Redo();

    void SongMode();

    // Grid drawing.
    void DrawPattern(int first);
    void DrawCleared();

signals:
    // Emitted once as the window closes, after its device is closed.
    void closed();
    // A file of another activity (a .did or .mid file) was dropped here.
    void otherActivityFileDropped(const QString &path);

protected:
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    // Sets the choosers and track controls from the model, with m_loading set.
    void showControlsFromModel();
    // What every successful load does on the window side.
    void afterLoad();
    void setCaption();
    void updatePlayControls();
    void updatePasteEnabled();
    // The grid, the track controls and the header from the model.
    void showModel();
    void refreshHeader();
    void onSequencerEvent(SequencerEvent event);
    void setPlayingStep(int globalStep);
    // Ctrl+Z randomizes here; the first time it does by the key, the window
    // says where undo is, over the grid.
    void showUndoHint();

    void cellPressed(int track, QPoint pos);
    void cellMoved(int track, QPoint pos);
    void cellReleased(int track, QPoint pos);

    // Step reports from the timer thread; declared before the machine, so
    // the machine (and its timer) is gone before the mailbox.
    TimerMailbox<SequencerEvent> m_sequencerEvents{[this](const SequencerEvent &event) { onSequencerEvent(event); }};
    std::unique_ptr<DrumMachine> m_machine;
    Prompts &m_prompts;
    DrumDocument m_document;
    bool m_loading = false;  // the window sets its own controls: not a user's change  // Loading

    // Controls, named as the rest of the drum machine refers to them.
    std::array<QLabel *, 16> m_trackLabels{};
    std::array<QLabel *, 16> LblInst{};
    std::array<ArrowSlider *, 16> VsbInst{};
    std::array<QLabel *, 16> LblVol{};
    std::array<ArrowSlider *, 16> VsbVol{};
    std::array<TrackRow *, 16> m_rows{};
    QLabel *LblTempo = nullptr;
    ArrowSlider *VsbTempo = nullptr;
    QLabel *LblPtrnNo = nullptr;
    ArrowSlider *VsbPtrnNo = nullptr;
    QPushButton *CmdPatternRun = nullptr;
    QPushButton *CmdPatternStop = nullptr;
    std::array<PictureButton *, 6> m_pictureButtons{};
    PictureButton *m_menuButton = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuEdit = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_mnuPaste = nullptr;
    QAction *m_mnuUndo = nullptr;
    QAction *m_mnuRedo = nullptr;
    QAction *m_mnuSongMode = nullptr;
    QAction *m_mnuRandomize = nullptr;
    QLabel *m_undoHint = nullptr;
    bool m_randomizeByKey = false;  // the action's trigger came from Ctrl+Z
    bool m_undoHintShown = false;

    // The cell being clicked.
    int PressedStep = -1;
    int m_pressedTrack = -1;
    QRect PressedRect;

    int m_playingStep = -1;         // 0..15 while a step lamp is lit
    std::uint16_t m_hitTracks = 0;  // tracks that sounded on that step
    QPointer<FrmSong> m_song;
    bool m_closed = false;
};

}  // namespace velorin
