#pragma once
// The multi-track note editor window: the grid panel, the function, edit
// and transpose buttons, playback and tempo, the eight track buttons and
// mute boxes, the instrument list, and the menus "文件操作菜单" and
// "Midi 设备选择". It owns the editor model and turns user events into its
// calls; every button hands the keyboard focus back to the grid.

#include "core/TimerMailbox.h"
#include "noteeditor/NoteEditor.h"
#include "ui/MidiInputHookup.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;

namespace velorin {

class GridPanel;
class JianpuTextWindow;
class JianpuWindow;
class MidiOut;

class mu1 : public QWidget {
    Q_OBJECT
public:
    // From the launcher: plays through the process-wide MIDI system and step
    // timer on a handle of its own (the shared MidiOut is not used).
    mu1(Prompts &prompts, MidiOut &midiOut, QWidget *parent = nullptr);
    // With the given system and timer (tests, shots, benchmarks).
    mu1(MidiSystem &midi, StepTimerService &timer, Prompts &prompts, QWidget *parent = nullptr);
    ~mu1() override;

    NoteEditor &editor() { return *m_editor; }
    JianpuWindow *jianpuWindow() const;  // null until 简谱 is first opened
    GridPanel &gridPanel() { return *m_gridPanel; }
    static constexpr int GridLeft = 40;
    static constexpr int GridTop = 158;

    // Before the program ends without closing its windows: stops playback
    // and asks about unsaved changes; false when the user chose Cancel.
    bool confirmProgramExit();
    // A song handed to the running program: loads it after the unsaved
    // changes question, as Open does without its dialog.
    void openSong(const QString &path);

public slots:
    void New();
    void Open();
    void Save();
    void SaveAs();
    void ImportMidi();
    void ExportMidi();
    void ExportAudio();
    void ExportJianpuText();  // the song as jianpu text
    void Undo();
    void Redo();
    void Play();
    void Stop();
    void Rewind();
    void chooseDevice(int entry);
    // The song as numbered notation, in a window of its own.
    void showJianpu();
    void showJianpuText();  // the typed tune's window

signals:
    // Emitted once as the window closes, after its device is closed.
    void closed();
    // A drum song (.bcf) was dropped here: the drum machine's to open.
    void otherActivityFileDropped(const QString &path);

protected:
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void build(Prompts &prompts, MidiSystem &midi, StepTimerService &timer);
    void buildTools();
    void buildTracks();
    void buildMenus();
    QPushButton *toolButton(const char *name, const QString &tip, int x, int y, int glyph);
    void refreshAll();       // after a load, New, undo or redo
    bool hasNotesToExport();  // else says there is nothing
    void refreshControls();  // enabled states and the caption
    void refreshHover();
    void showTempo(int tempo);
    void onPlayback(const PlaybackEvent &event);
    void setFunctionMode(int mode);
    void backToGrid();
    void songChanged();  // the jianpu window follows

    // Declared before the editor, so the editor (and its timer) goes first.
    TimerMailbox<PlaybackEvent> m_playbackEvents{[this](const PlaybackEvent &e) { onPlayback(e); }};
    std::unique_ptr<NoteEditor> m_editor;
    std::unique_ptr<MidiInputHookup> m_midiHookup;   // goes before the editor it plays
    GridPanel *m_gridPanel = nullptr;
    Prompts *m_prompts = nullptr;
    bool m_loading = false;  // the window sets its own controls

    // Controls, named as the rest of the editor refers to them.
    std::array<QPushButton *, 3> FunctionBut{};
    QButtonGroup *m_functionGroup = nullptr;
    QPushButton *CopyBut = nullptr;
    QPushButton *CutBut = nullptr;
    QPushButton *PasteBut = nullptr;
    QPushButton *PasteIntoBut = nullptr;
    QPushButton *InsertColumnBut = nullptr;
    std::array<QPushButton *, 2> TransposeBut{};
    std::array<QPushButton *, 2> PlayAndStop{};
    QPushButton *RewindBut = nullptr;
    QScrollBar *HScroll2 = nullptr;
    QLabel *TempoLabel = nullptr;
    std::array<QPushButton *, 8> TrackSel{};
    QButtonGroup *m_trackGroup = nullptr;
    std::array<QPushButton *, 8> TrackMute{};
    QComboBox *Combo1 = nullptr;
    QLabel *InstLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *JianpuBut = nullptr;
    QPointer<JianpuWindow> m_jianpu;
    QPointer<JianpuTextWindow> m_jianpuText;
    MidiSystem *m_midi = nullptr;  // for the windows it opens
    StepTimerService *m_timer = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_deviceMenu = nullptr;
    QActionGroup *m_deviceGroup = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    bool m_closed = false;
};

}  // namespace velorin
