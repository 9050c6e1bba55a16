#include "noteeditor/NoteCommands.h"

#include <QCoreApplication>

#include <algorithm>

namespace velorin {

ColumnsCommand::ColumnsCommand(NoteSong &song, const QString &text, int first, int last)
    : QUndoCommand(text), m_song(song), m_first(std::clamp(first, 0, NoteLastColumn)),
      m_last(std::clamp(last, m_first, NoteLastColumn))
{
}

void ColumnsCommand::redo()
{
    if (m_done) {
        m_song.restore(m_after);
        return;
    }
    m_before = m_song.columns(m_first, m_last);
    apply(m_song);
    m_after = m_song.columns(m_first, m_last);
    m_done = true;
}

void ColumnsCommand::undo()
{
    m_song.restore(m_before);
}

DrawNoteCommand::DrawNoteCommand(NoteSong &song, int track, int row, int first, int last, int program)
    // The column after the note may turn into a start.
    : ColumnsCommand(song, QCoreApplication::translate("NoteCommands", "绘制音符"), first, last + 1), m_track(track), m_row(row), m_from(first),
      m_to(last), m_program(program)
{
}

EraseNoteCommand::EraseNoteCommand(NoteSong &song, int track, int first, int last)
    : ColumnsCommand(song, QCoreApplication::translate("NoteCommands", "删除音符"), first, last), m_track(track), m_from(first)
{
}

CutCommand::CutCommand(NoteSong &song, int from, int to)
    : ColumnsCommand(song, QCoreApplication::translate("NoteCommands", "剪切"), from, NoteLastColumn), m_from(from), m_to(to)
{
}

PasteOverCommand::PasteOverCommand(NoteSong &song, const NoteClip &clip, int column)
    : ColumnsCommand(song, QCoreApplication::translate("NoteCommands", "粘贴 (覆盖)"), column, column + clip.width + 1), m_clip(clip),
      m_column(column)
{
}

PasteInsertCommand::PasteInsertCommand(NoteSong &song, const NoteClip &clip, int column)
    : ColumnsCommand(song, QCoreApplication::translate("NoteCommands", "粘贴 (插入)"), column, NoteLastColumn), m_clip(clip), m_column(column)
{
}

InsertColumnsCommand::InsertColumnsCommand(NoteSong &song, int column, int count)
    : ColumnsCommand(song, QCoreApplication::translate("NoteCommands", "插入空格"), column, NoteLastColumn), m_column(column), m_count(count)
{
}

TransposeCommand::TransposeCommand(NoteSong &song, int from, int to, bool up)
    : ColumnsCommand(song, up ? QCoreApplication::translate("NoteCommands", "向上移动") : QCoreApplication::translate("NoteCommands", "向下移动"), from, to + 1), m_from(from),
      m_to(to), m_up(up)
{
}

ProgramCommand::ProgramCommand(NoteSong &song, int track, int from, int to, int program)
    : ColumnsCommand(song, QCoreApplication::translate("NoteCommands", "更换乐器"), from, to), m_track(track), m_from(from), m_to(to),
      m_program(program)
{
}

}  // namespace velorin
