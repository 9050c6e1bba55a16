#pragma once
// Everything the note editor window shows and does, without the window: the
// song and its document, playback, the visible part of the grid, the track
// and instrument choice, the start point and selection, the clipboard, and
// the mouse editing of the three function modes with its auditioning. The
// window draws from here and passes its events in.

#include "noteeditor/NoteDocument.h"
#include "noteeditor/NotePlayback.h"
#include "noteeditor/NoteSong.h"
#include "sound/MidiInputRouter.h"

#include <array>
#include <functional>

namespace velorin {

// A MIDI keyboard plays it as a target: its notes sound with the current
// track's instrument on the track's channel, at their own velocity.
class NoteEditor : public MidiInputTarget {
public:
    static constexpr int VisibleColumns = 40;
    static constexpr int VisibleRows = 25;
    static constexpr int GreatestFirstColumn = 960;
    static constexpr int GreatestTopRow = 103;
    static constexpr int StartTopRow = 55;  // 6C at the top, 4C at the bottom

    enum class Mode { Draw = 0, StartPoint = 1, Select = 2 };  // FunctionMode
    enum class Button { Left, Right, Other };

    // Keeps references to all three; they must outlive it. Opens no device.
    NoteEditor(MidiSystem &midi, StepTimerService &timer, Prompts &prompts);
    ~NoteEditor() override;

    NoteSong &song() { return m_song; }
    NoteDocument &document() { return m_document; }
    NotePlayback &playback() { return m_playback; }

    // ------------------------------------------------------------ view
    int firstColumn() const { return m_firstColumn; }  // FirstColumn
    int topRow() const { return m_topRow; }            // TopRow
    void setFirstColumn(int column);  // clamped to 0..960
    void setTopRow(int row);          // clamped to 0..103
    int curTrack() const { return m_curTrack; }     // CurTrack
    int curColumn() const { return m_curColumn; }   // CurColumn
    void setCurColumn(int column);
    // A click on the ruler at x pixels from its left edge.
    void rulerClicked(int x);
    int selStart() const { return m_selStart; }  // SelStart
    int selEnd() const { return m_selEnd; }      // SelEnd
    bool hasSelection() const { return m_selStart >= 0 && m_selEnd >= m_selStart; }
    void clearSelection();
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    int trackProgram(int track) const { return m_trackProgram[std::size_t(track)]; }  // TrackProgram
    // Back to the start: first column and start point 0.  // RewindBut
    void rewind();

    // ------------------------------------------------------------ tracks and instruments
    // Track i becomes current and its program is sent on its channel.  // SelectTrack
    void selectTrack(int track);
    // The instrument list chose `program`: the current track's notes in the
    // selection take it (one undoable edit), the track's new notes get it,
    // and it is sent on the track's channel.  // ChooseInstrument
    void chooseInstrument(int program);
    void setMuted(int track, bool muted);
    bool isMuted(int track) const { return m_playback.isMuted(track); }
    void setTempo(int tempo);

    // ------------------------------------------------------------ mouse on the grid
    // Pixel positions inside the grid picture.
    void press(Button button, int x, int y);
    // Returns whether the drag column changed (the rubber band moves).
    bool move(int x, int y, bool leftHeld);
    void release(Button button, int x, int y);
    // Releases whatever an audition left sounding (focus lost, window
    // closing, a release that never came).
    void endAudition();

    // ------------------------------------------------------------ MIDI keyboard
    void inputNoteOn(int note, int velocity) override;
    void inputNoteOff(int note) override;
    bool isDragging() const { return m_mouseDown && m_dragStart >= 0; }
    int downRow() const { return m_downRow; }          // DownRow
    int dragStart() const { return m_dragStart; }      // DragStart
    int dragColumn() const { return m_dragColumn; }    // DragColumn
    // The program under the pointer on the current track, -1 when none.  // InstLabel
    int hoverProgram() const { return m_hoverProgram; }

    // ------------------------------------------------------------ commands
    bool clipFilled() const { return m_clip.filled(); }
    const NoteClip &clip() const { return m_clip; }
    void copy();          // CopyBut
    void cut();           // CutBut
    void paste();         // PasteBut
    void pasteInsert();   // PasteIntoBut
    void insertColumn();  // InsertColumnBut
    void transpose(bool up);  // TransposeBut

    // ------------------------------------------------------------ playback
    bool play();   // PlayAndStop(0)
    void stop();   // PlayAndStop(1)
    bool isPlaying() const { return m_playback.isPlaying(); }
    // A column was played (the window got the report): moves the cursor,
    // turning the page when it leaves the view. Returns whether the page turned.
    bool columnPlayed(int column);
    void playbackEnded() { m_cursorColumn = -1; }
    int cursorColumn() const { return m_cursorColumn; }  // CursorColumn, -1 when none

    // ------------------------------------------------------------ file commands
    // Each stops playback first; a load returns the view to the start.
    bool newDocument();
    bool open();
    bool openFile(const QString &path);
    // 导入 MIDI 文件... (a named MIDI file goes through openFile).
    bool importMidi();
    bool save();
    bool saveAs();
    bool undo();
    bool redo();

private:
    void soundOthers(int column, bool on);
    void startAuditionNote(int channel, int row);
    // Stops playback, runs the document's load, and rewinds when it loaded.
    bool loadStopped(const std::function<bool()> &load);
    int viewColumn(int x) const;

    NoteSong m_song;
    NoteDocument m_document;
    NotePlayback m_playback;

    int m_firstColumn = 0;
    int m_topRow = StartTopRow;
    int m_curTrack = 0;
    int m_curColumn = 0;
    int m_selStart = -1;
    int m_selEnd = -1;
    Mode m_mode = Mode::Draw;
    std::array<int, NoteTrackCount> m_trackProgram{};
    NoteClip m_clip;

    bool m_mouseDown = false;  // MouseIsDown
    int m_downColumn = 0;
    int m_downRow = 0;
    int m_dragStart = -1;
    int m_dragColumn = -1;
    int m_hoverColumn = -1;
    int m_hoverProgram = -1;
    int m_cursorColumn = -1;

    // Notes an audition started, released exactly at its end.
    struct Sounding {
        int channel;
        int row;
    };
    std::array<Sounding, NoteTrackCount> m_auditioned{};
    int m_auditionCount = 0;

    // The channel each note from the keyboard sounds on, -1 when silent: its
    // release ends it there, even if the current track changed meanwhile.
    std::array<std::int8_t, 128> m_inputChannel = [] {
        std::array<std::int8_t, 128> none{};
        none.fill(-1);
        return none;
    }();
};

}  // namespace velorin
