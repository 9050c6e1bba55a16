#pragma once
// The drum song as a document: its file path and title, whether this song
// owns that file, its unsaved changes, and the file commands (New, Open,
// Save, Save As, a dropped file, the song the program starts on) as one flow that asks the
// user through the prompts it was given. The window stops playback before
// calling in and redraws from the results.

#include "core/Prompts.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace velorin {

class DrumMachine;

class DrumDocument {
    Q_DECLARE_TR_FUNCTIONS(DrumDocument)

public:
    // The song a new document has: its file in the current folder.
    static QString newSongPath() { return tr("新的鼓曲.bcf"); }
    static QString newSongTitle() { return tr("新的鼓曲"); }
    static QString askCaption() { return tr("鼓点编辑器 - 是否存盘？"); }

    // Keeps references to both; they must outlive it. Starts as a new song
    // (without touching the machine's song).
    DrumDocument(DrumMachine &machine, Prompts &prompts);

    // The folder a new song's relative path is saved in: the window gives
    // the folder it made current at its start, so a folder it could not use
    // fails the save rather than saving into whatever folder was current.
    // Empty: the current folder.
    void setSongFolder(const QString &folder) { m_songFolder = folder; }

    QString path() const { return m_path; }    // FilePath
    QString title() const { return m_title; }  // FileTitle
    bool isDirty() const;                      // Dirty

    // Called whenever the title or the unsaved state changes through the
    // document (a save, Save As, a load, New, answering No to the save prompt).
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    // The song's file dialog: "鼓点编辑器 - 打开" / "鼓点编辑器 - 另存为",
    // .bcf files, starting in the current folder.
    static Prompts::FileRequest fileRequest(bool forSave);

    // Each returns whether the song was replaced (the window then redraws
    // everything). With unsaved changes the user is asked first; Cancel,
    // a failed save or a cancelled dialog leave the song as it was.
    bool newSong();  // New
    bool open();     // Open: asks, then the Open dialog
    // A dropped file, read in place of the song.
    bool openFile(const QString &path);
    // The song the drum machine starts on (named on the command line):
    // read without asking; before a failure is reported, beforeReport runs
    // (the window shows itself).
    bool openStartSong(const QString &path, const std::function<void()> &beforeReport = {});

    // Save: to the song's file, or through Save As when a new song's default
    // file already exists (it may hold an older song). False when not saved.
    bool save();
    bool saveAs();  // Save As
    // The save prompt: true when the pending action may go on.  // AskSaveChanges
    bool askSaveChanges();
    // With unsaved changes, the save prompt; else true.
    bool confirmDiscard();

private:
    bool load(const QString &path, const std::function<void()> &beforeReport = {});
    bool saveTo(const QString &path, const QString &titleOnFailure);
    void setFile(const QString &path, const QString &title);
    void changed();
    // m_path as saved: a relative path inside the song folder.
    QString target() const;
    // The prescribed failure text, then the system's reason when it gave one.
    static QString withReason(const QString &text, const QString &reason);

    DrumMachine &m_machine;
    Prompts &m_prompts;
    QString m_path;
    QString m_title;
    QString m_songFolder;
    // Whether m_path names a file this song was read from or written to; a
    // new song's default name may belong to an older song.
    bool m_ownsFile = false;
    std::function<void()> m_changed;
};

}  // namespace velorin
