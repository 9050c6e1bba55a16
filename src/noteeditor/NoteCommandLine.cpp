#include "noteeditor/NoteCommandLine.h"

#include "noteeditor/NoteDocument.h"

namespace velorin {

namespace {
QString &keptPath()
{
    static QString path;
    return path;
}
}  // namespace

bool takeNoteEditorArguments(const QStringList &arguments)
{
    keptPath() = NoteDocument::commandLinePath(arguments);
    return !keptPath().isEmpty();
}

QString noteEditorCommandLinePath()
{
    return keptPath();
}

}  // namespace velorin
