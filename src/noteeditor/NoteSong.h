#pragma once
// The note editor's song: eight monophonic tracks over 1001 columns. Each
// cell holds -1 (empty), a row 0..127 where a note starts, or 1000 + row
// where the note of that row still sounds; beside it the program of the
// note. Row r is MIDI note 127 - r. Every edit keeps that encoding: a held
// value always follows the start or held value of its own row.
//
// Cells are atomics because playback reads them on the step timer's thread
// while the window thread edits; each cell is read whole, without locks.

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace velorin {

inline constexpr int NoteColumnCount = 1001;
inline constexpr int NoteLastColumn = 1000;
inline constexpr int NoteTrackCount = 8;
inline constexpr int NoteRowCount = 128;
inline constexpr int NoteEmpty = -1;
inline constexpr int NoteHeld = 1000;  // held value = NoteHeld + row
inline constexpr int NoteLeastTempo = 20;
inline constexpr int NoteGreatestTempo = 300;
inline constexpr int NoteDefaultTempo = 120;

// Columns copied by Copy or Cut: column 0 is the first copied column.
struct NoteClip {
    int width = -1;  // copied columns - 1  // ClipWidth
    std::vector<std::int16_t> notes;  // (width + 1) * 8, column-major  // ClipNoteGrid
    std::vector<std::int16_t> programs;  // ClipInstGrid
    bool filled() const { return width >= 0; }  // ClipFilled
    int note(int column, int track) const { return notes[std::size_t(column * NoteTrackCount + track)]; }
};

// A copy of some columns of every track, for undo and for comparing songs.
struct NoteColumns {
    int first = 0;
    std::vector<std::int16_t> notes;
    std::vector<std::int16_t> programs;
    int count() const { return int(notes.size()) / NoteTrackCount; }
    bool operator==(const NoteColumns &) const = default;
};

class NoteSong {
public:
    NoteSong();
    NoteSong(const NoteSong &) = delete;
    NoteSong &operator=(const NoteSong &) = delete;

    int note(int column, int track) const;        // NoteGrid
    int program(int column, int track) const;     // InstGrid
    void setCell(int column, int track, int note, int program);
    int tempo() const { return m_tempo.load(std::memory_order_relaxed); }
    void setTempo(int tempo);

    // Row of a start or held value; -1 for an empty cell.
    static int rowOf(int value) { return value < 0 ? -1 : value % NoteHeld; }
    static bool isStart(int value) { return value >= 0 && value < NoteHeld; }
    static bool isHeld(int value) { return value >= NoteHeld; }
    // The name of a row: octave number then the note, "5C" for note 60.  // RowName
    static QString rowName(int row);
    static bool isBlackRow(int row);
    // Milliseconds per column at a tempo: 1000 / round(tempo / 15).  // ColumnMs
    static int columnMs(int tempo);

    void clear();                         // ClearGrid
    int lastUsedColumn() const;           // LastUsedColumn
    int lastUsedColumn(int track) const;  // L(t): 0 for an empty track
    bool isEmpty() const;

    // ------------------------------------------------------------ edits
    // A note on `row` of `track` from column first to last (clamped to
    // first..1000), overwriting what the track held there; a held value
    // right after it becomes a start.
    void drawNote(int track, int row, int first, int last, int program);
    // The whole note of `track` that covers `column`; false when the column
    // is empty. *first / *last receive the note's span.
    bool noteSpan(int track, int column, int *first, int *last) const;
    bool eraseNote(int track, int column);
    // Columns from..to of every track; a note cut by `from` starts there.  // CopyToClip
    NoteClip copy(int from, int to) const;
    // Copy, then the columns after the block close the gap.
    NoteClip cut(int from, int to);
    // Clip columns over column..column + width, stopping at 1000.
    void pasteOver(const NoteClip &clip, int column);
    void pasteInsert(const NoteClip &clip, int column);
    // n blank columns at `column`; what would pass column 1000 is lost.  // InsertColumns
    void insertColumns(int column, int n);
    // Every note value of columns from..to on all tracks one row up (a
    // semitone higher) or down, wrapping within its kind.
    void transpose(int from, int to, bool up);
    // Every column from..to where `track` holds a note gets `program`.
    void setProgram(int track, int from, int to, int program);

    NoteColumns columns(int first, int last) const;
    void restore(const NoteColumns &columns);
    // The whole grid and tempo of another song.
    void assign(const NoteSong &other);

    // Whether every held value follows its own row's start or held value.
    bool isWellFormed() const;

private:
    std::size_t index(int column, int track) const { return std::size_t(column) * NoteTrackCount + std::size_t(track); }
    // A held value at `column` whose previous column is not its own row
    // becomes a start, on every track.
    void splitAt(int column);

    std::array<std::atomic<std::int16_t>, NoteColumnCount * NoteTrackCount> m_notes;
    std::array<std::atomic<std::int16_t>, NoteColumnCount * NoteTrackCount> m_programs;
    std::atomic<int> m_tempo{NoteDefaultTempo};
};

}  // namespace velorin
