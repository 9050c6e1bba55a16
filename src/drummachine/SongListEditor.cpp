#include "drummachine/SongListEditor.h"

#include <algorithm>

namespace velorin {

namespace {
// "Part Number: 001 ---> " keeps the part; the last 19 characters,
// "Pattern Number: 017", name the pattern.
constexpr int PartTextLength = 22;
constexpr int PatternTextLength = 19;
}  // namespace

SongListEditor::SongListEditor(ModBeatCell &model) : m_model(model)
{
    for (int i = 0; i < DrumSongLength; ++i) {
        const int pattern = model.SongList[i].load();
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
    RebuildSongList();
    return true;
}

bool SongListEditor::replace(int index, int pattern)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    const QString &entry = m_entries[index];
    m_entries[index] = entry.left(PartTextLength)
        + entryText(1, std::clamp(pattern, 1, DrumPatternCount)).right(PatternTextLength);
    RebuildSongList();
    return true;
}

bool SongListEditor::remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    for (qsizetype i = index; i + 1 < m_entries.size(); ++i)
        m_entries[i] = m_entries[i].left(PartTextLength) + m_entries[i + 1].right(PatternTextLength);
    m_entries.removeLast();
    RebuildSongList();
    return true;
}

void SongListEditor::RebuildSongList()
{
    for (auto &entry : m_model.SongList)
        entry.store(0);
    for (qsizetype i = 0; i < m_entries.size() && i < DrumSongLength; ++i)
        m_model.SongList[i].store(std::int16_t(m_entries[i].right(3).toInt()));
    m_model.Dirty = true;
}

}  // namespace velorin
