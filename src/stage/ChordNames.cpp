#include "stage/ChordNames.h"

#include <QCoreApplication>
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
        QT_TRANSLATE_NOOP("ChordNames", "大调主和弦"), QT_TRANSLATE_NOOP("ChordNames", "大调下属和弦"),
        QT_TRANSLATE_NOOP("ChordNames", "大调属和弦"), QT_TRANSLATE_NOOP("ChordNames", "大调属七和弦"),
        QT_TRANSLATE_NOOP("ChordNames", "小调主和弦"), QT_TRANSLATE_NOOP("ChordNames", "小调下属和弦"),
        QT_TRANSLATE_NOOP("ChordNames", "小调属和弦"), QT_TRANSLATE_NOOP("ChordNames", "小调属七和弦"),
    };
    static const char *const metres[] = {QT_TRANSLATE_NOOP("ChordNames", "4/4拍"), QT_TRANSLATE_NOOP("ChordNames", "3/4拍"),
                                          QT_TRANSLATE_NOOP("ChordNames", "2/4拍")};
    QStringList names{QCoreApplication::translate("ChordNames", "无和弦")};
    for (const char *metre : metres)
        for (const char *chord : chords)
            names << QCoreApplication::translate("ChordNames", metre) + QCoreApplication::translate("ChordNames", chord);
    table() = names;
}

QString ChordName(int n)
{
    const QStringList &names = table();
    return n >= 0 && n < names.size() ? names.at(n) : QString();
}

QString ShowChordName(int n)
{
    return QCoreApplication::translate("ChordNames", "性质：") + ChordName(n);
}

}  // namespace velorin::xz
