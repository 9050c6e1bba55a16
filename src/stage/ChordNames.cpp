/*
 * Builds a single shared list of chord captions that the lookups read by index, so the fill has to
 * run before them.
 */
#include "stage/ChordNames.h"

#include <QStringList>

namespace velorin::xz {

namespace {
QStringList &table()
{
    static QStringList names;
    return names;
}
}  // namespace

void FillChordNames()
{
    static const char *const chords[] = {
        "大调主和弦", "大调下属和弦", "大调属和弦", "大调属七和弦",
        "小调主和弦", "小调下属和弦", "小调属和弦", "小调属七和弦",
    };
    static const char *const metres[] = {"4/4拍", "3/4拍", "2/4拍"};
    QStringList names{QStringLiteral("无和弦")};
    // The metre is the outer loop, so a name's index is 1 + 8 * metre + chord: 14 gives
    // 3/4拍小调下属和弦.
    for (const char *metre : metres)
        for (const char *chord : chords)
            names << QString::fromUtf8(metre) + QString::fromUtf8(chord);
    // Replacing the whole list keeps a second fill from appending duplicates.
    table() = names;
}

QString ChordName(int n)
{
    const QStringList &names = table();
    return n >= 0 && n < names.size() ? names.at(n) : QString();
}

QString ShowChordName(int n)
{
    // For an index without a name only the prefix remains.
    return QStringLiteral("性质：") + ChordName(n);
}

}  // namespace velorin::xz
