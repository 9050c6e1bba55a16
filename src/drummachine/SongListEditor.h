#pragma once
// The song window's list of parts: the editing copy of the song list, one
// text per part ("Part Number: 002 ---> Pattern Number: 017"). Every change
// rebuilds the song's list from the texts and marks the song changed; with
// a history, each is one step of it. The window mirrors entries() in its
// list box after each call.

#include "drummachine/DrumCommands.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QUndoStack;

namespace velorin {

class SongListEditor {
    Q_DECLARE_TR_FUNCTIONS(SongListEditor)

public:
    // Opening the song window: one entry for every song entry i > 0, with
    // part number i + 1. The window checks its loop box from song.loops().
    // Edits are pushed onto `history` when given.
    explicit SongListEditor(DrumSong &song, QUndoStack *history = nullptr);

    static QString entryText(int part, int pattern);
    // The message of a 101st Add: warning icon, caption drumErrorCaption().
    static QString fullText() { return tr("Sorry, A maximum of 100 entries has been reached."); }
    static constexpr int MaxEntries = DrumSongLength;

    const QStringList &entries() const { return m_entries; }

    // Appends a part (number = entries + 1) for pattern 1..100; the window
    // selects the new last entry. False when the list is full (show fullText()).
    bool add(int pattern);
    // Rewrites the entry at index with the pattern, keeping its part number.
    // False (the window beeps) when index names no entry.
    bool replace(int index, int pattern);
    // The patterns after index move up one entry, each entry keeping its part
    // number, and the last entry goes. False (beep) when index names no entry.
    bool remove(int index);
    // The loop box was clicked.
    void setLoop(bool loop);

    // One step back or forward in the history; when it was an edit of the
    // song list, the entries return to their texts of that moment. False
    // when there was nothing to undo or redo.
    bool undo();
    bool redo();

    // The song list from the entries: all 0, then entry i's pattern (its
    // last three characters) at i; a change.  // RebuildSongList
    void rebuildSongList();

private:
    SongListState state() const;
    // Runs an edit and records it as one step.
    template <typename Edit>
    void record(const QString &text, Edit &&edit);

    DrumSong &m_song;
    QUndoStack *m_history;
    QStringList m_entries;
};

}  // namespace velorin
