// The editor without its window: mouse editing in the three modes with its
// auditioning, the commands, track and instrument choice, and the view
// during playback.

#include "noteeditor/NoteEditor.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;
using Button = NoteEditor::Button;

namespace {

// Runs the editor on a MIDI output that records messages, a timer moved by hand and scripted
// prompts. Tests send pointer events or commands to the editor, then compare the song's cells and
// the exact messages sent. The song is a reference to the editor's own, so notes written to it
// directly appear in the editor without passing through its mouse handling. The reference has to
// be declared after the editor it is taken from.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(editor.playback().openDevice(MidiDefaultDevice), MidiOk);
        // Drops whatever opening the device sent, so that tests can compare complete message
        // lists.
        midi.clear();
    }
    // Pixel centre of view cell (column, row).
    static int x(int column) { return column * 16 + 8; }
    // Rows count from the top of the view, not of the song: with the top row at 55, y(5) hits song
    // row 60.
    static int y(int row) { return row * 16 + 8; }
    void drag(int row, int from, int to)
    {
        editor.press(Button::Left, x(from), y(row));
        editor.move(x(to), y(row), true);
        editor.release(Button::Left, x(to), y(row));
    }

    CaptureMidi midi;
    ManualStepTimer timer;
    RecordingPrompts prompts;
    NoteEditor editor{midi, timer, prompts};
    NoteSong &song = editor.song();
};

}  // namespace

TEST_F(Editor, NewEditorView)
{
    EXPECT_EQ(editor.topRow(), 55);
    EXPECT_EQ(NoteSong::rowName(editor.topRow()), QStringLiteral("6C"));
    // Rows run downwards in pitch, one semitone each, so 24 rows lower is two octaves lower. The
    // MIDI note is 127 minus the row: 72 at row 55, 48 at row 79.
    EXPECT_EQ(NoteSong::rowName(editor.topRow() + 24), QStringLiteral("4C"));
    EXPECT_EQ(editor.firstColumn(), 0);
    EXPECT_EQ(editor.curColumn(), 0);
    EXPECT_FALSE(editor.hasSelection());
    // Positions beyond the end are held at the last one the view allows, for columns and rows
    // alike.
    editor.setFirstColumn(2000);
    EXPECT_EQ(editor.firstColumn(), 960);
    editor.setTopRow(500);
    EXPECT_EQ(editor.topRow(), 103);
}

TEST_F(Editor, DrawingADragWritesANoteAndAuditionsIt)
{
    editor.selectTrack(2);
    editor.chooseInstrument(40);
    song.drawNote(0, 70, 3, 3, 8);   // another track's chord note at the pressed column
    // Choosing a track and an instrument sends messages of its own, which are not part of this
    // check.
    midi.clear();
    editor.press(Button::Left, x(3), y(5));
    // One message for the drawn note, whose instrument went out when it was chosen, then four for
    // the chord note: three to set program 8 and the note itself.
    EXPECT_EQ(midi.messages().size(), 5u) << "its own note, then the chord at that column";
    // The pointer drifts down to view row 9, but the note stays on the row of the press and only
    // its end column follows.
    editor.move(x(7), y(9), true);
    EXPECT_EQ(editor.dragColumn(), 7);
    editor.release(Button::Left, x(7), y(9));
    const int row = 55 + 5;
    // The first cell of a note holds the row, 60, and the cells it is held over hold 1000 more,
    // 1060.
    EXPECT_EQ(song.note(3, 2), row);
    for (int c = 4; c <= 7; ++c) {
        EXPECT_EQ(song.note(c, 2), 1000 + row) << c;
        EXPECT_EQ(song.program(c, 2), 40);
    }
    EXPECT_EQ(song.note(8, 2), NoteEmpty);
    // Messages are packed with the status in the lowest byte. 0xB0 and 0x20B0 set controllers 0
    // and 32, the bank select pair, to 0 on channel 0, and 0xC0 with 8 in the next byte selects
    // program 8. The release then ends both notes in the order they began.
    const std::vector<std::uint32_t> expected = {noteOn(2, 127 - row, 127), 0xB0, 0x20B0, 0xC0 + (8 << 8),
                                                 noteOn(0, 127 - 70, 127), noteOff(2, 127 - row), noteOff(0, 127 - 70)};
    EXPECT_EQ(midi.messages(), expected);
}

TEST_F(Editor, DraggingLeftGivesOneColumnAndRightClickErasesTheWholeNote)
{
    // The end lies left of the press, so the note is just the pressed column, on row 55 + 4 = 59.
    drag(4, 6, 2);
    EXPECT_EQ(song.note(6, 0), 59);
    EXPECT_EQ(song.note(5, 0), NoteEmpty);
    EXPECT_EQ(song.note(7, 0), NoteEmpty);
    drag(1, 10, 13);
    editor.press(Button::Right, x(12), y(20));  // any row of the held column
    editor.release(Button::Right, x(12), y(20));
    for (int c = 10; c <= 13; ++c)
        EXPECT_EQ(song.note(c, 0), NoteEmpty) << c;
    EXPECT_EQ(song.note(6, 0), 59);
    // An erase that finds nothing must not enter the history. Otherwise the undo below would take
    // back that empty step and the note at 10 to 13 would stay gone.
    editor.press(Button::Right, x(30), y(1));  // empty: nothing
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(song.note(10, 0), 56) << "undo brings the erased note back";
}

TEST_F(Editor, MutedTrackAuditionsNothingAndAFocusLossEndsTheAudition)
{
    editor.setMuted(0, true);
    editor.press(Button::Left, x(0), y(0));
    EXPECT_TRUE(midi.messages().empty());
    editor.release(Button::Left, x(0), y(0));
    editor.setMuted(0, false);
    midi.clear();
    editor.press(Button::Left, x(1), y(0));
    editor.endAudition();  // the window lost the pointer before the release
    // The top row is 55, so the note is 127 - 55 = 72.
    EXPECT_EQ(midi.messages(), (std::vector<std::uint32_t>{noteOn(0, 72, 127), noteOff(0, 72)}));
    editor.endAudition();
    EXPECT_EQ(midi.messages().size(), 2u) << "released once";
}

TEST_F(Editor, StartPointSelectionAndCommands)
{
    drag(2, 0, 3);
    editor.setMode(NoteEditor::Mode::StartPoint);
    editor.press(Button::Left, x(12), y(0));
    EXPECT_EQ(editor.curColumn(), 12);
    // Takes a pixel position: 83 / 16 gives column 5, so any pixel within the cell will do.
    editor.rulerClicked(5 * 16 + 3);
    EXPECT_EQ(editor.curColumn(), 5);

    editor.paste();  // nothing copied yet
    EXPECT_FALSE(editor.document().history().canUndo() && song.note(5, 0) >= 0);

    editor.setMode(NoteEditor::Mode::Select);
    editor.press(Button::Left, x(2), y(0));
    editor.move(x(3), y(0), true);
    editor.release(Button::Left, x(3), y(0));
    ASSERT_TRUE(editor.hasSelection());
    EXPECT_EQ(editor.selStart(), 2);
    EXPECT_EQ(editor.selEnd(), 3);
    editor.copy();
    // Copying ends the selection and switches to start point mode, so the next click places the
    // paste.
    EXPECT_FALSE(editor.hasSelection());
    EXPECT_EQ(editor.mode(), NoteEditor::Mode::StartPoint);
    editor.setCurColumn(20);
    editor.paste();
    // The note began at column 0, so both copied cells were held ones, 1057. Pasting turns the
    // first into a start, 57, and leaves the second held.
    EXPECT_EQ(song.note(20, 0), 57) << "the held note copied from its middle starts at the block";
    EXPECT_EQ(song.note(21, 0), 1057);
    editor.pasteInsert();
    // The start point is still 20. The two inserted columns push the earlier paste from 20 to 22.
    EXPECT_EQ(song.note(22, 0), 57);
    editor.insertColumn();
    // A single empty column opens at the start point and the block there moves on to 21.
    EXPECT_EQ(song.note(20, 0), NoteEmpty);
    EXPECT_EQ(song.note(21, 0), 57);

    // A right press in select mode clears; a press left of the start starts anew.
    editor.setMode(NoteEditor::Mode::Select);
    editor.press(Button::Left, x(10), y(0));
    // No move comes before this release, so the release itself has to set the end of the
    // selection.
    editor.release(Button::Left, x(12), y(0));
    editor.press(Button::Left, x(11), y(0));
    editor.release(Button::Left, x(15), y(0));
    EXPECT_EQ(editor.selStart(), 10) << "a press inside keeps the start";
    EXPECT_EQ(editor.selEnd(), 15);
    // Columns 10 to 15 hold no notes, so this transposes an empty block.
    editor.transpose(true);
    editor.press(Button::Right, x(0), y(0));
    EXPECT_FALSE(editor.hasSelection());
}

TEST_F(Editor, InstrumentOfASelectionAndTrackChoice)
{
    drag(0, 0, 5);
    editor.setMode(NoteEditor::Mode::Select);
    editor.press(Button::Left, x(2), y(0));
    editor.release(Button::Left, x(4), y(0));
    midi.clear();
    editor.chooseInstrument(33);
    // Columns 1 and 5 belong to the same note but lie just outside the selection, and they keep
    // their program.
    EXPECT_EQ(song.program(1, 0), 0);
    EXPECT_EQ(song.program(2, 0), 33);
    EXPECT_EQ(song.program(4, 0), 33);
    EXPECT_EQ(song.program(5, 0), 0);
    EXPECT_EQ(midi.messages(), (std::vector<std::uint32_t>{0xB0, 0x20B0, 0xC0 + (33 << 8)}));
    midi.clear();
    editor.selectTrack(5);
    // Selecting a track sends that track's own instrument on its own channel, here program 0 on
    // channel 5.
    EXPECT_EQ(midi.messages(), (std::vector<std::uint32_t>{0xB5, 0x20B5, 0xC5}));
    // Besides the selected cells, the choice also became the instrument of the track.
    EXPECT_EQ(editor.trackProgram(0), 33);
}

TEST_F(Editor, PlayScrollsToTheStartPointAndTurnsPages)
{
    song.drawNote(0, 60, 100, 100, 0);
    editor.setCurColumn(100);
    ASSERT_TRUE(editor.play());
    EXPECT_EQ(editor.firstColumn(), 100);
    // The result tells whether the view moved. Column 100 is already the first one shown, so
    // nothing turns.
    EXPECT_FALSE(editor.columnPlayed(100));
    // The cursor is counted from the left edge of the view, so it is 0 here and not 100.
    EXPECT_EQ(editor.cursorColumn(), 0);
    editor.stop();

    song.drawNote(1, 60, 47, 47, 0);
    editor.rewind();
    ASSERT_TRUE(editor.play());
    EXPECT_EQ(editor.firstColumn(), 0);
    for (int c = 0; c < 40; ++c)
        EXPECT_FALSE(editor.columnPlayed(c));
    // A page is 40 columns. Column 40 is the first one outside 0 to 39, so the view turns to begin
    // there.
    EXPECT_TRUE(editor.columnPlayed(40));
    EXPECT_EQ(editor.firstColumn(), 40);
    EXPECT_EQ(editor.cursorColumn(), 0);
    editor.stop();
}

TEST_F(Editor, AMidiKeyboardPlaysTheCurrentInstrumentAtItsOwnVelocity)
{
    editor.selectTrack(2);
    editor.chooseInstrument(40);
    midi.clear();
    // The instrument goes out before a note, not inside a chord; each release
    // ends its note on the channel it began on, though the track changed.
    editor.inputNoteOn(60, 33);
    editor.inputNoteOn(64, 99);
    // The instrument goes out ahead of the first key even though choosing it had already sent it.
    // The velocities stay 33 and 99, where notes drawn with the mouse sound at 127.
    std::vector<std::uint32_t> expected = {0xB2, 0x20B2, 0xC2 + (40u << 8), noteOn(2, 60, 33), noteOn(2, 64, 99)};
    EXPECT_EQ(midi.messages(), expected);
    editor.selectTrack(5);
    midi.clear();
    editor.inputNoteOff(60);
    editor.inputNoteOff(64);
    // The key is already up, so a second release sends nothing.
    editor.inputNoteOff(64);
    editor.inputNoteOn(67, 10);
    // The releases still go to channel 2, where the notes began. The next key uses channel 5,
    // after that track's instrument.
    expected = {noteOff(2, 60), noteOff(2, 64), 0xB5, 0x20B5, 0xC5, noteOn(5, 67, 10)};
    EXPECT_EQ(midi.messages(), expected);
}
