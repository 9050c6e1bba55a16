/*
 * Keeps notes as runs of cells, a start followed by held values, and edits them cell by cell. An
 * edit that can cut a run finishes by turning the first held cell left without its start into a
 * start, through splitAt() or a check of its own. copy() and cut() fill a clip that pasteOver()
 * and pasteInsert() write back, while columns() and restore() carry cells unchanged and also serve
 * assign(). setCell() and restore() store what they are given, so keeping the encoding is up to
 * their callers; isWellFormed() tests it.
 */
#include "noteeditor/NoteSong.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {
// Each cell stands alone and no cell's value guards another, so no ordering is needed. A reader
// during an edit can meet some columns already changed and others not.
constexpr auto relaxed = std::memory_order_relaxed;
}

NoteSong::NoteSong()
{
    // A zero cell would be a start on row 0, so a new grid has to be filled with -1.
    clear();
}

int NoteSong::note(int column, int track) const
{
    // Nothing checks the range: callers keep column in 0..1000 and track in 0..7. Column 2 of
    // track 3 is element 2 * 8 + 3 = 19.
    return m_notes[index(column, track)].load(relaxed);
}

int NoteSong::program(int column, int track) const
{
    return m_programs[index(column, track)].load(relaxed);
}

void NoteSong::setCell(int column, int track, int note, int program)
{
    // The largest value, 1000 + 127, fits 16 bits easily.
    m_notes[index(column, track)].store(std::int16_t(note), relaxed);
    m_programs[index(column, track)].store(std::int16_t(program), relaxed);
}

void NoteSong::setTempo(int tempo)
{
    m_tempo.store(std::clamp(tempo, NoteLeastTempo, NoteGreatestTempo), relaxed);
}

QString NoteSong::rowName(int row)
{
    static const QStringList names = QStringLiteral("C,C#,D,D#,E,F,F#,G,G#,A,A#,B").split(u',');
    // Row 67 is note 60, giving 5 and C; row 0 is note 127, giving "10G".
    const int note = 127 - row;
    return QString::number(note / 12) + names[note % 12];
}

bool NoteSong::isBlackRow(int row)
{
    // The remainder counts semitones above C: row 66 is note 61, remainder 1, the black C#.
    switch ((127 - row) % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

int NoteSong::columnMs(int tempo)
{
    // No tempo in 20..300 lies halfway between two multiples of 15, so the
    // rounding mode never matters.
    const int steps = int(std::lround(double(tempo) / 15.0));
    // Both roundings make tempos share a length: 113 to 127 all give 8 steps and 125 ms, and 100
    // gives 7 steps and 142 ms. Tempos below 8 round to 0 steps, which max() keeps out of the
    // division.
    return 1000 / std::max(steps, 1);
}

// The tempo is left as it is.
void NoteSong::clear()
{
    for (auto &cell : m_notes)
        cell.store(NoteEmpty, relaxed);
    for (auto &cell : m_programs)
        cell.store(0, relaxed);
}

// Held cells count as used. The result 0 can mean an empty track or one used only in column 0;
// isEmpty() tells an empty song apart.
int NoteSong::lastUsedColumn(int track) const
{
    for (int column = NoteLastColumn; column >= 0; --column)
        if (note(column, track) >= 0)
            return column;
    return 0;
}

int NoteSong::lastUsedColumn() const
{
    int last = 0;
    for (int t = 0; t < NoteTrackCount; ++t)
        last = std::max(last, lastUsedColumn(t));
    return last;
}

bool NoteSong::isEmpty() const
{
    for (const auto &cell : m_notes)
        if (cell.load(relaxed) >= 0)
            return false;
    return true;
}

// ------------------------------------------------------------------ edits

void NoteSong::drawNote(int track, int row, int first, int last, int programNumber)
{
    first = std::clamp(first, 0, NoteLastColumn);
    // Clamped against first, so a last before first draws a note of one column.
    last = std::clamp(last, first, NoteLastColumn);
    // Row 67 over columns 4 to 6 becomes 67, 1067, 1067. If first lies inside an older note, that
    // note's start stays and it just ends earlier.
    setCell(first, track, row, programNumber);
    for (int column = first + 1; column <= last; ++column)
        setCell(column, track, NoteHeld + row, programNumber);
    // The tail of a note drawn over becomes a note of its own.
    if (last < NoteLastColumn) {
        // With an old note on row 67 over columns 4 to 9 and a new one over 5 to 6, column 7
        // changes from 1067 to 67 and columns 8 and 9 follow it.
        const int next = note(last + 1, track);
        if (isHeld(next))
            setCell(last + 1, track, next - NoteHeld, program(last + 1, track));
    }
}

bool NoteSong::noteSpan(int track, int column, int *first, int *last) const
{
    // On false, *first and *last are left untouched.
    if (column < 0 || column > NoteLastColumn || note(column, track) < 0)
        return false;
    // Walks back to the start, then forward while the next cell is held. Rows aren't compared: the
    // encoding guarantees that a held cell belongs to the run before it.
    int start = column;
    while (start > 0 && isHeld(note(start, track)))
        --start;
    int end = column;
    while (end < NoteLastColumn && isHeld(note(end + 1, track)))
        ++end;
    *first = start;
    *last = end;
    return true;
}

bool NoteSong::eraseNote(int track, int column)
{
    int first = 0;
    int last = 0;
    if (!noteSpan(track, column, &first, &last))
        return false;
    // Goes over the whole span, whichever of its columns was given, so no held cell is left
    // behind.
    for (int c = first; c <= last; ++c)
        setCell(c, track, NoteEmpty, 0);
    return true;
}

NoteClip NoteSong::copy(int from, int to) const
{
    NoteClip clip;
    from = std::clamp(from, 0, NoteLastColumn);
    to = std::clamp(to, from, NoteLastColumn);
    // One less than the number of columns: 3 to 5 gives width 2 and 3 * 8 = 24 cells.
    clip.width = to - from;
    clip.notes.resize(std::size_t(clip.width + 1) * NoteTrackCount);
    clip.programs.resize(clip.notes.size());
    for (int c = from; c <= to; ++c)
        for (int t = 0; t < NoteTrackCount; ++t) {
            const std::size_t i = std::size_t((c - from) * NoteTrackCount + t);
            clip.notes[i] = std::int16_t(note(c, t));
            clip.programs[i] = std::int16_t(program(c, t));
        }
    // A note cut off by the block's left edge begins there.
    for (int t = 0; t < NoteTrackCount; ++t)
        if (isHeld(clip.notes[std::size_t(t)]))
            clip.notes[std::size_t(t)] = std::int16_t(clip.notes[std::size_t(t)] - NoteHeld);
    return clip;
}

// Splits whatever lies to the left, so a note running across column becomes two. Columns outside
// the grid are ignored, which lets insertColumns() pass column + n unchecked.
void NoteSong::splitAt(int column)
{
    if (column < 0 || column > NoteLastColumn)
        return;
    for (int t = 0; t < NoteTrackCount; ++t) {
        const int value = note(column, t);
        if (isHeld(value))
            setCell(column, t, value - NoteHeld, program(column, t));
    }
}

NoteClip NoteSong::cut(int from, int to)
{
    // Copied before the shift below overwrites the block. copy() clamps its own arguments, so from
    // is clamped again here.
    NoteClip clip = copy(from, to);
    from = std::clamp(from, 0, NoteLastColumn);
    const int w = clip.width + 1;
    // Runs left to right, so each column is read before it is overwritten. Cutting 10 to 12 moves
    // 13 to 10 and so on up to 1000 to 997, then blanks 998 to 1000.
    for (int c = from; c <= NoteLastColumn - w; ++c)
        for (int t = 0; t < NoteTrackCount; ++t)
            setCell(c, t, note(c + w, t), program(c + w, t));
    // The column now at from may hold the rest of a note whose start was cut away.
    splitAt(from);
    for (int c = std::max(from, NoteColumnCount - w); c <= NoteLastColumn; ++c)
        for (int t = 0; t < NoteTrackCount; ++t)
            setCell(c, t, NoteEmpty, 0);
    return clip;
}

void NoteSong::pasteOver(const NoteClip &clip, int column)
{
    if (!clip.filled() || column < 0 || column > NoteLastColumn)
        return;
    // A clip of width 2 pasted at 999 fills 999 and 1000 and drops its third column.
    const int last = std::min(column + clip.width, NoteLastColumn);
    for (int c = column; c <= last; ++c)
        for (int t = 0; t < NoteTrackCount; ++t) {
            const std::size_t i = std::size_t((c - column) * NoteTrackCount + t);
            // Empty clip cells are written too, erasing what was there.
            setCell(c, t, clip.notes[i], clip.programs[i]);
        }
    // A note the block was pasted over keeps its tail as a note of its own,
    // as drawing over it does; otherwise the tail would have no start.
    if (last < NoteLastColumn)
        splitAt(last + 1);
}

// Moves columns from right to left, so none is overwritten before it has moved. With n = 2 at
// column 10, columns 10 to 998 go to 12 to 1000, and 10 and 11 become blank.
void NoteSong::insertColumns(int column, int n)
{
    if (n <= 0 || column < 0 || column > NoteLastColumn)
        return;
    // Columns pushed past 1000 are lost; a block wider than the room left
    // only empties the columns up to 1000.
    for (int c = NoteLastColumn - n; c >= column; --c)
        for (int t = 0; t < NoteTrackCount; ++t)
            setCell(c + n, t, note(c, t), program(c, t));
    const int blankEnd = std::min(column + n - 1, NoteLastColumn);
    for (int c = column; c <= blankEnd; ++c)
        for (int t = 0; t < NoteTrackCount; ++t)
            setCell(c, t, NoteEmpty, 0);
    // A note that ran across column is now parted by the gap, so its right part needs a start of
    // its own.
    splitAt(column + n);
}

void NoteSong::pasteInsert(const NoteClip &clip, int column)
{
    if (!clip.filled())
        return;
    // Opens exactly as many blank columns as pasteOver() then fills. Both calls reject a column
    // outside the grid.
    insertColumns(column, clip.width + 1);
    pasteOver(clip, column);
}

void NoteSong::transpose(int from, int to, bool up)
{
    from = std::clamp(from, 0, NoteLastColumn);
    to = std::clamp(to, from, NoteLastColumn);
    for (int c = from; c <= to; ++c)
        for (int t = 0; t < NoteTrackCount; ++t) {
            const int value = note(c, t);
            if (value < 0)
                continue;
            const int base = isHeld(value) ? NoteHeld : 0;
            // Up means a smaller row; adding 127 instead of subtracting 1 keeps the remainder from
            // going negative. A held 1067 becomes 1066 going up, row 0 wraps to 127, and going
            // down row 127 wraps to 0.
            const int row = (value - base + (up ? NoteRowCount - 1 : 1)) % NoteRowCount;
            setCell(c, t, base + row, program(c, t));
        }
    // A note only partly inside the block is split at the block's edges, so
    // no held value follows a note of another row.
    for (int c : {from, to + 1}) {
        if (c > NoteLastColumn)
            continue;
        for (int t = 0; t < NoteTrackCount; ++t) {
            const int value = note(c, t);
            // Moving columns 10 to 12 up through a note on row 67 over 8 to 14 makes column 10 a
            // start on 66 and column 13 a start on 67. An empty neighbour has row -1, which
            // matches no row.
            if (isHeld(value) && (c == 0 || rowOf(note(c - 1, t)) != value - NoteHeld))
                setCell(c, t, value - NoteHeld, program(c, t));
        }
    }
}

void NoteSong::setProgram(int track, int from, int to, int programNumber)
{
    from = std::clamp(from, 0, NoteLastColumn);
    to = std::clamp(to, from, NoteLastColumn);
    // Empty cells keep their program. Playback reads the program only where a note starts, so a
    // range covering just held cells isn't heard until a split makes one of them a start.
    for (int c = from; c <= to; ++c)
        if (note(c, track) >= 0)
            m_programs[index(c, track)].store(std::int16_t(programNumber), relaxed);
}

// Unlike copy(), leaves held values at the left edge as they are, so restore() can put back
// exactly what was there.
NoteColumns NoteSong::columns(int first, int last) const
{
    NoteColumns result;
    first = std::clamp(first, 0, NoteLastColumn);
    last = std::clamp(last, first, NoteLastColumn);
    result.first = first;
    for (int c = first; c <= last; ++c)
        for (int t = 0; t < NoteTrackCount; ++t) {
            result.notes.push_back(std::int16_t(note(c, t)));
            result.programs.push_back(std::int16_t(program(c, t)));
        }
    return result;
}

void NoteSong::restore(const NoteColumns &columns)
{
    for (int i = 0; i < int(columns.notes.size()); ++i) {
        // Undoes the order columns() wrote in: with first 10, entry 19 is column 12, track 3.
        const int c = columns.first + i / NoteTrackCount;
        if (c > NoteLastColumn)
            break;
        setCell(c, i % NoteTrackCount, columns.notes[std::size_t(i)], columns.programs[std::size_t(i)]);
    }
}

void NoteSong::assign(const NoteSong &other)
{
    // The copy covers all 1001 columns, so nothing of the old grid remains.
    restore(other.columns(0, NoteLastColumn));
    m_tempo.store(other.tempo(), relaxed);
}

bool NoteSong::isWellFormed() const
{
    for (int t = 0; t < NoteTrackCount; ++t)
        for (int c = 0; c <= NoteLastColumn; ++c) {
            const int value = note(c, t);
            // Leaves -1, 0 to 127 and 1000 to 1127.
            if (value < -1 || (value >= NoteRowCount && value < NoteHeld) || value >= NoteHeld + NoteRowCount)
                return false;
            // 1067 needs 67 or 1067 just before it, so column 0 can't hold a held value.
            if (isHeld(value) && (c == 0 || rowOf(note(c - 1, t)) != value - NoteHeld))
                return false;
        }
    return true;
}

}  // namespace velorin
