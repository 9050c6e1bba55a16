#include "noteeditor/NoteCommandLine.h"

namespace velorin {

namespace {
QString &keptPath()
{
    static QString path;
    return path;
}
}  // namespace

void setNoteEditorSong(const QString &path)
{
    keptPath() = path;
}

QString noteEditorCommandLinePath()
{
    return keptPath();
}

}  // namespace velorin
