#include "drummachine/SongListEditor.h"

#include <algorithm>

namespace velorin {

namespace {
// "Part Number: 001 ---> " keeps the part; the last 19 characters,
// "Pattern Number: 017", name the pattern.
constexpr int PartTextLength = 22;
constexpr int PatternTextLength = 19;
}  // namespace

SongListEditor::SongListEditor(DrumSong &song) : m_song(song)
{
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

bool SongListEditor::add(int pattern)
{
    if (m_entries.size() >= MaxEntries)
        return false;
    m_entries.append(entryText(int(m_entries.size()) + 1, std::clamp(pattern, 1, DrumPatternCount)));
    rebuildSongList();
    return true;
}

bool SongListEditor::replace(int index, int pattern)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    const QString &entry = m_entries[index];
    m_entries[index] = entry.left(PartTextLength)
        + entryText(1, std::clamp(pattern, 1, DrumPatternCount)).right(PatternTextLength);
    rebuildSongList();
    return true;
}

bool SongListEditor::remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    for (qsizetype i = index; i + 1 < m_entries.size(); ++i)
        m_entries[i] = m_entries[i].left(PartTextLength) + m_entries[i + 1].right(PatternTextLength);
    m_entries.removeLast();
    rebuildSongList();
    return true;
}

void SongListEditor::rebuildSongList()
{
    for (int i = 0; i < DrumSongLength; ++i)
        m_song.setSongEntry(i, i < m_entries.size() ? m_entries[i].right(3).toInt() : 0);
    m_song.setDirty(true);
}

}  // namespace velorin
