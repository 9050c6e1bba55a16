/*
 * Writes recorded cells or song list states back into the song. The caller runs capture() before
 * an edit and complete() after it, then pushes the command; QUndoStack::push() calls redo() at
 * once, which stores values the song already holds, and may offer the command to the previous one
 * through mergeWith(). Both kinds of command keep a reference to the song, which must outlive
 * them.
 */
#include "drummachine/DrumCommands.h"

#include <algorithm>

namespace velorin {

CellsCommand::CellsCommand(DrumSong &song, const QString &text, int first, std::vector<Change> changes, qint64 mergeKey)
    : DrumCommand(text, first), m_song(song), m_changes(std::move(changes)), m_mergeKey(mergeKey)
{
}

std::vector<CellsCommand::Change> CellsCommand::capture(const DrumSong &song, int first, int firstTrack, int lastTrack)
{
    std::vector<Change> changes;
    for (int s = first; s < first + DrumStepsPerPattern; ++s)
        for (int t = firstTrack; t <= lastTrack; ++t) {
            const StepCell cell = song.cell(s, t);
            changes.push_back({s, t, cell, cell});
        }
    return changes;
}

void CellsCommand::complete(const DrumSong &song, std::vector<Change> &changes)
{
    for (Change &c : changes)
        c.after = song.cell(c.step, c.track);
    std::erase_if(changes, [](const Change &c) { return c.before == c.after; });
}

bool CellsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const CellsCommand *>(other);
    // All keyed commands share id 1, so the stack offers strokes and track controls to each other;
    // the key and the pattern decide here.
    if (!next || next->m_mergeKey != m_mergeKey || next->patternFirst() != patternFirst())
        return false;
    // A cell known to both keeps its older before and takes the newer after: A to B, then B to C,
    // becomes A to C.
    for (const Change &n : next->m_changes) {
        auto it = std::find_if(m_changes.begin(), m_changes.end(),
                               [&](const Change &c) { return c.step == n.step && c.track == n.track; });
        if (it == m_changes.end())
            m_changes.push_back(n);
        else
            it->after = n.after;
    }
    std::erase_if(m_changes, [](const Change &c) { return c.before == c.after; });
    // Back where it started (a cell painted twice, an arrow up and down
    // again): no step at all.
    setObsolete(m_changes.empty());
    return true;
}

void CellsCommand::redo()
{
    for (const Change &c : m_changes)
        m_song.shared(c.step, c.track).store(c.after);
}

void CellsCommand::undo()
{
    for (const Change &c : m_changes)
        m_song.shared(c.step, c.track).store(c.before);
}

SongListCommand::SongListCommand(DrumSong &song, const QString &text, SongListState before, SongListState after)
    : DrumCommand(text, -1), m_song(song), m_before(std::move(before)), m_after(std::move(after))
{
}

void SongListCommand::write(const SongListState &state)
{
    // Every slot is written, so a shorter list leaves no entries of a longer one behind.
    for (int i = 0; i < DrumSongLength; ++i)
        m_song.setSongEntry(i, state.list[i]);
    m_song.setLoop(state.loop);
}

void SongListCommand::redo()
{
    write(m_after);
}

void SongListCommand::undo()
{
    write(m_before);
}

}  // namespace velorin
