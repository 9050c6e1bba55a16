#include "drummachine/SongListEditor.h"

#include <QUndoStack>

#include <algorithm>

namespace velorin {

namespace {
// "Part Number: 001 ---> " keeps the part; the last 19 characters,
// "Pattern Number: 017", name the pattern.
constexpr int PartTextLength = 22;
// Replacing and removing cut texts at these lengths, so they must match entryText(), whose numbers
// are padded to three digits.
constexpr int PatternTextLength = 19;
}  // namespace

SongListEditor::SongListEditor(DrumSong &song, QUndoStack *history) : m_song(song), m_history(history)
{
    // Zero entries are skipped without renumbering: a song list of 0, 5 gives a single text for
    // part 002.
    for (int i = 0; i < DrumSongLength; ++i) {
        const int pattern = song.songEntry(i);
        if (pattern > 0)
            m_entries.append(entryText(i + 1, pattern));
    }
}

QString SongListEditor::entryText(int part, int pattern)
{
    return QStringLiteral("Part Number: %1 ---> Pattern Number: %2")
        .arg(part, 3, 10, QLatin1Char('0'))
        .arg(pattern, 3, 10, QLatin1Char('0'));
}

SongListState SongListEditor::state() const
{
    SongListState s;
    for (int i = 0; i < DrumSongLength; ++i)
        s.list[i] = std::int16_t(m_song.songEntry(i));
    s.loop = m_song.loops();
    s.entries = m_entries;
    return s;
}

// The first snapshot must precede the edit. QUndoStack::push takes ownership of the command and
// calls its redo() at once, when the edit is already in place. Without a history the edit still
// happens but cannot be undone.
template <typename Edit>
void SongListEditor::record(const QString &text, Edit &&edit)
{
    SongListState before = state();
    edit();
    if (m_history)
        m_history->push(new SongListCommand(m_song, text, std::move(before), state()));
}

bool SongListEditor::add(int pattern)
{
    if (m_entries.size() >= MaxEntries)
        return false;
    record(tr("添加乐段"), [&] {
        m_entries.append(entryText(int(m_entries.size()) + 1, std::clamp(pattern, 1, DrumPatternCount)));
        rebuildSongList();
    });
    return true;
}

bool SongListEditor::replace(int index, int pattern)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    record(tr("替换乐段"), [&] {
        m_entries[index] = m_entries[index].left(PartTextLength)
            + entryText(1, std::clamp(pattern, 1, DrumPatternCount)).right(PatternTextLength);
        rebuildSongList();
    });
    return true;
}

bool SongListEditor::remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    record(tr("删除乐段"), [&] {
        for (qsizetype i = index; i + 1 < m_entries.size(); ++i)
            m_entries[i] = m_entries[i].left(PartTextLength) + m_entries[i + 1].right(PatternTextLength);
        m_entries.removeLast();
        rebuildSongList();
    });
    return true;
}

void SongListEditor::setLoop(bool loop)
{
    record(tr("循环播放"), [&] { m_song.setLoop(loop); });
}

bool SongListEditor::undo()
{
    if (!m_history || !m_history->canUndo())
        return false;
    // Looked up before undoing, because undo() moves the index. The cast gives null for another
    // kind of command, and the texts then stay as they are.
    const auto *command = dynamic_cast<const SongListCommand *>(m_history->command(m_history->index() - 1));
    m_history->undo();
    if (command)
        m_entries = command->before().entries;
    return true;
}

bool SongListEditor::redo()
{
    if (!m_history || !m_history->canRedo())
        return false;
    // The next command to redo sits at the index itself, one place above the one undo() would
    // take.
    const auto *command = dynamic_cast<const SongListCommand *>(m_history->command(m_history->index()));
    m_history->redo();
    if (command)
        m_entries = command->after().entries;
    return true;
}

void SongListEditor::rebuildSongList()
{
    // Position in the list decides the slot, not the part number in the text. The last three
    // characters are read as decimal, so "017" gives 17, and slots past the last text become 0.
    for (int i = 0; i < DrumSongLength; ++i)
        m_song.setSongEntry(i, i < m_entries.size() ? m_entries[i].right(3).toInt() : 0);
    m_song.setDirty(true);
}

}  // namespace velorin
