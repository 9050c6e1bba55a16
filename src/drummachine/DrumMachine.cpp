#include "drummachine/DrumMachine.h"

#include "drummachine/DrumCommands.h"

namespace velorin {

namespace {
// History steps kept: a whole-pattern step holds a few kilobytes.
constexpr int HistoryLimit = 1000;

// What merges: a stroke by its number, a track's control by track and kind.
constexpr qint64 StrokeKey = qint64(1) << 40;
// Bit 40 or 41 marks the kind and the low bits hold the number, so keys of strokes and controls
// cannot meet: for track 3 the low bits are 7 for volume and 6 for instrument.
qint64 trackKey(int track, bool volume) { return (qint64(2) << 40) | (track * 2 + (volume ? 1 : 0)); }
}  // namespace

DrumMachine::DrumMachine(MidiSystem &midi, StepTimerService &timer)
    : m_sequencer(midi, timer, m_song), m_edits(m_song)
{
    m_history.setUndoLimit(HistoryLimit);
    QObject::connect(&m_history, &QUndoStack::indexChanged, [this] { updateDirty(); });
}

DrumMachine::~DrumMachine()
{
    m_history.disconnect();
}

void DrumMachine::updateDirty()
{
    // The tempo is compared apart from the history, so undoing back to the clean point leaves the
    // song unsaved while its tempo differs from the saved one.
    m_song.setDirty(!m_history.isClean() || m_song.tempo() != m_savedTempo);
}

void DrumMachine::markSaved()
{
    m_history.setClean();
    m_savedTempo = m_song.tempo();
    // Set directly, because setClean() does not move the index and so does not lead to
    // updateDirty().
    m_song.setDirty(false);
}

void DrumMachine::newSong()
{
    m_sequencer.stopIfPlaying();
    m_song.reset();
    // Comes after the reset, because rewind() takes its timer period from the song.
    m_sequencer.rewind();
    m_history.clear();
    markSaved();
}

void DrumMachine::loadSong(const SongData &song)
{
    m_sequencer.stopIfPlaying();
    m_song.apply(song);
    m_sequencer.rewind();
    m_history.clear();
    markSaved();
}

void DrumMachine::pushCells(const QString &text, int firstTrack, int lastTrack, qint64 mergeKey,
                            const std::function<void()> &change)
{
    const int first = shownFirst();
    std::vector<CellsCommand::Change> changes = CellsCommand::capture(m_song, first, firstTrack, lastTrack);
    // The change may touch only the shown pattern and the given tracks; anything else would be
    // missing from undo.
    change();
    CellsCommand::complete(m_song, changes);
    m_history.push(new CellsCommand(m_song, text, first, std::move(changes), mergeKey));
}

void DrumMachine::setTrackInst(int track, int inst)
{
    if (track < 0 || track >= DrumTrackCount)
        return;
    pushCells(tr("更换乐器"), track, track, trackKey(track, false),
              [&] { m_song.setTrackInst(shownFirst(), track, inst); });
}

void DrumMachine::setTrackVol(int track, int vol)
{
    if (track < 0 || track >= DrumTrackCount)
        return;
    pushCells(tr("更改音量"), track, track, trackKey(track, true),
              [&] { m_song.setTrackVol(shownFirst(), track, vol); });
}

bool DrumMachine::toggleCell(int step, int track, int stroke)
{
    if (step < 0 || step >= DrumStepsPerPattern || track < 0 || track >= DrumTrackCount)
        return false;
    bool hit = false;
    pushCells(tr("绘制鼓点"), track, track, stroke > 0 ? StrokeKey | stroke : 0,
              [&] { hit = m_song.toggle(shownFirst(), step, track); });
    return hit;
}

bool DrumMachine::edit(PatternEdits::Operation operation, const QString &text)
{
    m_sequencer.stopIfPlaying();
    // Copy only fills the clipboard.
    if (operation == &PatternEdits::copy)
        return m_edits.copy(shownFirst());
    const int first = shownFirst();
    std::vector<CellsCommand::Change> changes = CellsCommand::capture(m_song, first, 0, DrumTrackCount - 1);
    if (!(m_edits.*operation)(first))
        return false;
    CellsCommand::complete(m_song, changes);
    // Pushed even when no byte changed (optimizing a pattern without hits):
    // the command still counts as a change of the song.
    m_history.push(new CellsCommand(m_song, text, first, std::move(changes)));
    return true;
}

bool DrumMachine::step(bool back)
{
    if (back ? !m_history.canUndo() : !m_history.canRedo())
        return false;
    // index() counts the applied commands: with 5 applied, undo takes command 4 and redo command
    // 5. It is read first because undo and redo move the index.
    const auto *command = dynamic_cast<const DrumCommand *>(m_history.command(m_history.index() - (back ? 1 : 0)));
    if (back)
        m_history.undo();
    else
        m_history.redo();
    // A song list command has -1 and leaves the view alone. With 16 steps a pattern, first step 32
    // gives 32 / 16 + 1, pattern 3.
    if (command && command->patternFirst() >= 0 && command->patternFirst() != shownFirst())
        selectPattern(command->patternFirst() / DrumStepsPerPattern + 1);
    return true;
}

bool DrumMachine::undo()
{
    return step(true);
}

bool DrumMachine::redo()
{
    return step(false);
}

}  // namespace velorin
