#include "noteeditor/NoteEditor.h"

#include "noteeditor/NoteCommands.h"

#include <algorithm>

namespace velorin {

namespace {
constexpr int kCell = 16;

// Integer part of a pixel offset in cells (toward zero, as the grid had it).
int cellOf(int pixels)
{
    return pixels / kCell;
}
}  // namespace

NoteEditor::NoteEditor(MidiSystem &midi, StepTimerService &timer, Prompts &prompts)
    : m_document(m_song, prompts), m_playback(midi, timer, m_song)
{
}

NoteEditor::~NoteEditor()
{
    endAudition();
    m_playback.closeDevice();
}

// ------------------------------------------------------------------ view

void NoteEditor::setFirstColumn(int column)
{
    m_firstColumn = std::clamp(column, 0, GreatestFirstColumn);
}

void NoteEditor::setTopRow(int row)
{
    m_topRow = std::clamp(row, 0, GreatestTopRow);
}

void NoteEditor::setCurColumn(int column)
{
    m_curColumn = std::clamp(column, 0, NoteLastColumn);
}

void NoteEditor::rulerClicked(int x)
{
    setCurColumn(m_firstColumn + std::clamp(cellOf(x), 0, VisibleColumns - 1));
}

void NoteEditor::clearSelection()
{
    m_selStart = -1;
    m_selEnd = -1;
}

void NoteEditor::setMode(Mode mode)
{
    m_mode = mode;
}

void NoteEditor::rewind()
{
    m_firstColumn = 0;
    m_curColumn = 0;
}

// ------------------------------------------------------------------ tracks

void NoteEditor::selectTrack(int track)
{
    m_curTrack = std::clamp(track, 0, NoteTrackCount - 1);
    m_playback.sendProgram(m_curTrack, trackProgram(m_curTrack));
}

void NoteEditor::chooseInstrument(int program)
{
    program = std::clamp(program, 0, NoteRowCount - 1);
    if (hasSelection())
        m_document.history().push(new ProgramCommand(m_song, m_curTrack, m_selStart, m_selEnd, program));
    m_trackProgram[std::size_t(m_curTrack)] = program;
    m_playback.sendProgram(m_curTrack, program);
}

void NoteEditor::setMuted(int track, bool muted)
{
    m_playback.setMuted(track, muted);
}

void NoteEditor::setTempo(int tempo)
{
    m_song.setTempo(tempo);
    m_playback.setTempo(m_song.tempo());
}

// ------------------------------------------------------------------ mouse

int NoteEditor::viewColumn(int x) const
{
    return std::clamp(cellOf(x), 0, VisibleColumns - 1);
}

void NoteEditor::startAuditionNote(int channel, int row)
{
    if (m_auditionCount >= int(m_auditioned.size()))
        return;
    m_playback.noteOn(channel, row);
    m_auditioned[std::size_t(m_auditionCount++)] = {channel, row};
}

void NoteEditor::soundOthers(int column, bool on)
{
    // The off half releases exactly what the on half started (endAudition).
    if (!on)
        return;
    const int absolute = m_firstColumn + column;
    for (int t = 0; t < NoteTrackCount; ++t) {
        if (t == m_curTrack || isMuted(t))
            continue;
        const int value = m_song.note(absolute, t);
        if (value < 0)
            continue;
        m_playback.sendProgram(t, m_song.program(absolute, t));
        startAuditionNote(t, NoteSong::rowOf(value));
    }
}

void NoteEditor::endAudition()
{
    for (int i = 0; i < m_auditionCount; ++i)
        m_playback.noteOff(m_auditioned[std::size_t(i)].channel, m_auditioned[std::size_t(i)].row);
    m_auditionCount = 0;
}

void NoteEditor::inputNoteOn(int note, int velocity)
{
    if (note < 0 || note > 127)
        return;
    inputNoteOff(note);
    // Playback changes the programs on the tracks' channels, so the current
    // instrument goes out again before a note, unless a chord is under way.
    if (std::find(m_inputChannel.begin(), m_inputChannel.end(), m_curTrack) == m_inputChannel.end())
        m_playback.sendProgram(m_curTrack, trackProgram(m_curTrack));
    m_playback.playNote(m_curTrack, note, velocity);
    m_inputChannel[std::size_t(note)] = std::int8_t(m_curTrack);
}

void NoteEditor::inputNoteOff(int note)
{
    if (note < 0 || note > 127 || m_inputChannel[std::size_t(note)] < 0)
        return;
    m_playback.playNote(m_inputChannel[std::size_t(note)], note, 0);
    m_inputChannel[std::size_t(note)] = -1;
}

void NoteEditor::press(Button button, int x, int y)
{
    endAudition();
    m_mouseDown = true;
    m_downColumn = viewColumn(x);
    m_downRow = std::clamp(cellOf(y), 0, VisibleRows - 1);
    m_dragStart = -1;
    m_dragColumn = -1;
    const int absolute = m_firstColumn + m_downColumn;

    switch (m_mode) {
    case Mode::Draw:
        if (button == Button::Left) {
            if (!isMuted(m_curTrack))
                startAuditionNote(m_curTrack, m_topRow + m_downRow);
            soundOthers(m_downColumn, true);
            m_dragStart = m_downColumn;
            m_dragColumn = m_downColumn;
        } else if (button == Button::Right) {
            int first = 0;
            int last = 0;
            if (m_song.noteSpan(m_curTrack, absolute, &first, &last))
                m_document.history().push(new EraseNoteCommand(m_song, m_curTrack, first, last));
            m_mouseDown = false;
        }
        break;
    case Mode::StartPoint:
        setCurColumn(absolute);
        m_mouseDown = false;
        break;
    case Mode::Select:
        if (button == Button::Left) {
            if (!hasSelection() || absolute < m_selStart) {
                clearSelection();
                m_selStart = absolute;
            }
            m_dragStart = m_downColumn;
            m_dragColumn = m_downColumn;
        } else if (button == Button::Right) {
            clearSelection();
            m_mouseDown = false;
        }
        break;
    }
}

bool NoteEditor::move(int x, int y, bool leftHeld)
{
    (void)y;
    if (leftHeld && isDragging()) {
        const int column = std::clamp(cellOf(x), m_dragStart, VisibleColumns - 1);
        if (column == m_dragColumn)
            return false;
        m_dragColumn = column;
        return true;
    }
    if (leftHeld)
        return false;
    const int column = viewColumn(x);
    if (column == m_hoverColumn)
        return false;
    m_hoverColumn = column;
    const int absolute = m_firstColumn + column;
    const int program = m_song.note(absolute, m_curTrack) >= 0 ? m_song.program(absolute, m_curTrack) : -1;
    const bool changed = program != m_hoverProgram;
    m_hoverProgram = program;
    return changed;
}

void NoteEditor::release(Button button, int x, int y)
{
    (void)y;
    if (!m_mouseDown || button != Button::Left || !isDragging()) {
        m_mouseDown = false;
        endAudition();
        return;
    }
    m_mouseDown = false;
    const int end = std::clamp(cellOf(x), m_dragStart, VisibleColumns - 1);
    const int start = m_dragStart;
    m_dragStart = -1;
    m_dragColumn = -1;
    if (m_mode == Mode::Draw) {
        endAudition();
        const int row = m_topRow + m_downRow;
        m_document.history().push(new DrawNoteCommand(m_song, m_curTrack, row, m_firstColumn + start,
                                                      m_firstColumn + end, trackProgram(m_curTrack)));
    } else if (m_mode == Mode::Select) {
        m_selEnd = m_firstColumn + end;
    }
    m_hoverColumn = -1;
}

// ------------------------------------------------------------------ commands

void NoteEditor::copy()
{
    if (!hasSelection())
        return;
    m_clip = m_song.copy(m_selStart, m_selEnd);
    clearSelection();
    m_mode = Mode::StartPoint;
}

void NoteEditor::cut()
{
    if (!hasSelection())
        return;
    m_clip = m_song.copy(m_selStart, m_selEnd);
    m_document.history().push(new CutCommand(m_song, m_selStart, m_selEnd));
    clearSelection();
    m_mode = Mode::StartPoint;
}

void NoteEditor::paste()
{
    if (m_clip.filled())
        m_document.history().push(new PasteOverCommand(m_song, m_clip, m_curColumn));
}

void NoteEditor::pasteInsert()
{
    if (m_clip.filled())
        m_document.history().push(new PasteInsertCommand(m_song, m_clip, m_curColumn));
}

void NoteEditor::insertColumn()
{
    m_document.history().push(new InsertColumnsCommand(m_song, m_curColumn, 1));
}

void NoteEditor::transpose(bool up)
{
    const int from = hasSelection() ? m_selStart : 0;
    const int to = hasSelection() ? m_selEnd : NoteLastColumn;
    m_document.history().push(new TransposeCommand(m_song, from, to, up));
}

// ------------------------------------------------------------------ playback

bool NoteEditor::play()
{
    if (isPlaying())
        return false;
    if (m_curColumn < m_firstColumn || m_curColumn >= m_firstColumn + VisibleColumns)
        setFirstColumn(m_curColumn);
    m_cursorColumn = -1;
    return m_playback.play(m_curColumn);
}

void NoteEditor::stop()
{
    m_playback.stop();
    m_cursorColumn = -1;
}

bool NoteEditor::columnPlayed(int column)
{
    int cursor = column - m_firstColumn;
    bool turned = false;
    if (cursor > VisibleColumns - 1 || cursor < 0) {
        // One page on; a view the user scrolled elsewhere follows the cursor.
        setFirstColumn(cursor > VisibleColumns - 1 && cursor < 2 * VisibleColumns ? m_firstColumn + VisibleColumns
                                                                                   : column);
        cursor = column - m_firstColumn;
        turned = true;
    }
    m_cursorColumn = cursor >= 0 && cursor < VisibleColumns ? cursor : -1;
    return turned;
}

// ------------------------------------------------------------------ files

bool NoteEditor::loadStopped(const std::function<bool()> &load)
{
    stop();
    const bool loaded = load();
    if (loaded)
        rewind();
    return loaded;
}

bool NoteEditor::newDocument()
{
    stop();
    return m_document.newDocument();
}

bool NoteEditor::open()
{
    return loadStopped([this] { return m_document.open(); });
}

bool NoteEditor::openFile(const QString &path)
{
    return loadStopped([this, &path] { return m_document.openFile(path); });
}

bool NoteEditor::importMidi()
{
    return loadStopped([this] { return m_document.importMidi(); });
}

bool NoteEditor::save()
{
    return m_document.save();
}

bool NoteEditor::saveAs()
{
    return m_document.saveAs();
}

bool NoteEditor::undo()
{
    if (!m_document.history().canUndo())
        return false;
    m_document.history().undo();
    return true;
}

bool NoteEditor::redo()
{
    if (!m_document.history().canRedo())
        return false;
    m_document.history().redo();
    return true;
}

}  // namespace velorin
