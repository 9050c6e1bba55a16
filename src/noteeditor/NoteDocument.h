#pragma once
// The note editor's song as a document: its path (DocPath), the window
// caption, the edit history and whether the song differs from its file, and
// New / Open / Save / Save As / the command line as one flow that asks the
// user through the prompts it was given.
//
// Every change to the grid goes through the history (history()), so undo
// and redo always find the columns they saved. The song is unsaved while the
// history is away from the point of the last load or save, or the tempo
// differs from the file's.

#include "core/Prompts.h"
#include "noteeditor/NoteSong.h"

#include <QCoreApplication>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace velorin {

class Score;

class NoteDocument {
    Q_DECLARE_TR_FUNCTIONS(NoteDocument)

public:
    static inline const QString AppCaption = QStringLiteral("Velorin");
    static QString editorCaption() { return tr("Velorin多声道乐曲编辑器"); }
    static QString newCaption() { return tr("Velorin新的音乐文件"); }
    static QString askNewText() { return tr("是否建立一个新的音乐文档？"); }
    static QString askSaveText() { return tr("是否保存对当前乐曲的修改？"); }
    // Edits the history keeps; older ones fall away, so a long session's
    // saved columns do not grow without end (a whole-song edit keeps the
    // whole song).
    static constexpr int HistoryLimit = 1000;

    // Keeps references to both; they must outlive it.
    NoteDocument(NoteSong &song, Prompts &prompts);
    // The history reports its own clearing as it goes; nobody hears it.
    ~NoteDocument();
    NoteDocument(const NoteDocument &) = delete;
    NoteDocument &operator=(const NoteDocument &) = delete;

    NoteSong &song() { return m_song; }
    const NoteSong &song() const { return m_song; }
    QUndoStack &history() { return m_history; }

    QString path() const { return m_path; }  // DocPath
    void setPath(const QString &path);
    QString caption() const;
    bool isDirty() const;

    // Called after any change of caption, unsaved state or song made by a
    // file command or the history (the window redraws).
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }
    // Called with a drum song's path when an import wrote the file's drums
    // beside it and the user chose to open it in the drum machine.
    void setDrumSongListener(std::function<void(const QString &)> listener) { m_openDrumSong = std::move(listener); }

    // "打开文件", "所有音乐文件 *.did", starting in the data folder.
    static Prompts::FileRequest fileRequest(bool forSave);
    // The name Save As writes: the chosen name with ".did" added unless it
    // already ends so.
    static QString withExtension(const QString &chosen);
    // The path a command line names: its arguments joined with spaces (a
    // name with spaces given without quotes), quotes around it dropped;
    // whatever its extension, as the editor reads any file it is given.
    static QString commandLinePath(const QStringList &arguments);

    // Each returns whether it went through. With unsaved changes the user
    // is asked first (Save / Don't Save / Cancel). New and a load start a
    // fresh edit history: undo never reaches back into another song.
    bool newDocument();           // New
    bool open();                  // Open
    bool openFile(const QString &path);  // a load without the dialog (command line)
    bool save();                  // Save
    bool saveAs();                // Save As
    // 导入 MIDI 文件...: a Standard MIDI File or MusicXML score becomes an
    // unnamed song with unsaved changes (saving asks for a name); what did
    // not fit is said. Its drums are written as a drum song beside the
    // file (in the data folder when that folder takes no file), which the
    // user is offered to open.
    // A file that cannot be read leaves the song as it was.
    bool importMidi();
    // The file an import read, as a score, while the song is as it came
    // (no edit since): its sheet keeps what the grid cannot (its meter,
    // pickup, triplets, lyrics). Null otherwise.
    const Score *importedScore() const { return m_importedScore.get(); }
    // With unsaved changes, asks whether to save them: true when the
    // pending action may go on.
    bool confirmDiscard();

private:
    // The import itself, for importMidi and for a .mid given to openFile.
    bool importMidiFile(const QString &path);
    static Prompts::FileRequest midiImportRequest();
    bool load(const QString &path);
    bool saveTo(const QString &path);
    void markSaved();
    void changed();

    NoteSong &m_song;
    Prompts &m_prompts;
    QUndoStack m_history;
    QString m_path;
    int m_savedTempo;
    bool m_named = false;  // the caption names the editor until a load, save or New
    bool m_new = false;    // after New
    bool m_imported = false;  // an import not saved yet
    std::function<void()> m_changed;
    std::function<void(const QString &)> m_openDrumSong;
    std::shared_ptr<const Score> m_importedScore;
};

}  // namespace velorin
