#pragma once
// The edit history's commands, one class per kind of edit. Each keeps the
// columns its edit touches as they were before and after, so undo and redo
// put the grid back byte for byte without running the edit again.
//
// QUndoCommand lives in QtGui; the model links QtGui for the undo stack only
// and stays free of widgets.

#include "noteeditor/NoteSong.h"

#include <QUndoCommand>

#include <memory>

namespace velorin {

// An edit of a span of columns of the song.
class ColumnsCommand : public QUndoCommand {
public:
    void redo() override;
    void undo() override;

protected:
    // `first`..`last` are the columns the edit may change.
    ColumnsCommand(NoteSong &song, const QString &text, int first, int last);
    virtual void apply(NoteSong &song) = 0;

private:
    NoteSong &m_song;
    int m_first;
    int m_last;
    bool m_done = false;
    NoteColumns m_before;
    NoteColumns m_after;
};

class DrawNoteCommand final : public ColumnsCommand {
public:
    DrawNoteCommand(NoteSong &song, int track, int row, int first, int last, int program);

private:
    void apply(NoteSong &song) override { song.drawNote(m_track, m_row, m_from, m_to, m_program); }
    int m_track, m_row, m_from, m_to, m_program;
};

class EraseNoteCommand final : public ColumnsCommand {
public:
    // The note of `track` spanning first..last (NoteSong::noteSpan).
    EraseNoteCommand(NoteSong &song, int track, int first, int last);

private:
    void apply(NoteSong &song) override { song.eraseNote(m_track, m_from); }
    int m_track, m_from;
};

class CutCommand final : public ColumnsCommand {
public:
    CutCommand(NoteSong &song, int from, int to);

private:
    void apply(NoteSong &song) override { song.cut(m_from, m_to); }
    int m_from, m_to;
};

class PasteOverCommand final : public ColumnsCommand {
public:
    PasteOverCommand(NoteSong &song, const NoteClip &clip, int column);

private:
    void apply(NoteSong &song) override { song.pasteOver(m_clip, m_column); }
    NoteClip m_clip;
    int m_column;
};

class PasteInsertCommand final : public ColumnsCommand {
public:
    PasteInsertCommand(NoteSong &song, const NoteClip &clip, int column);

private:
    void apply(NoteSong &song) override { song.pasteInsert(m_clip, m_column); }
    NoteClip m_clip;
    int m_column;
};

class InsertColumnsCommand final : public ColumnsCommand {
public:
    InsertColumnsCommand(NoteSong &song, int column, int count);

private:
    void apply(NoteSong &song) override { song.insertColumns(m_column, m_count); }
    int m_column, m_count;
};

class TransposeCommand final : public ColumnsCommand {
public:
    TransposeCommand(NoteSong &song, int from, int to, bool up);

private:
    void apply(NoteSong &song) override { song.transpose(m_from, m_to, m_up); }
    int m_from, m_to;
    bool m_up;
};

class ProgramCommand final : public ColumnsCommand {
public:
    ProgramCommand(NoteSong &song, int track, int from, int to, int program);

private:
    void apply(NoteSong &song) override { song.setProgram(m_track, m_from, m_to, m_program); }
    int m_track, m_from, m_to, m_program;
};

}  // namespace velorin
