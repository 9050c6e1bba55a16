#pragma once
// Every kind of file the suite reads or writes, one row a kind: its
// suffixes, what it holds (which names the code that reads or writes it),
// where it opens when the user names or drops one, whether --export reads
// it, writes it or an import turns it into a song, its file dialog filter
// and its MIME type. The command line, drops, dialogs and the desktop entry
// all read this table, so a new format is a new row plus its reader or
// writer, bound to its content below.

#include <QString>
#include <QStringList>

#include <vector>

namespace velorin {

// What a file holds: the key the readers and writers are found by.
enum class FileContent {
    NoteSong,     // the note editor's song (.did)
    DrumSong,     // the drum machine's song (.bcf)
    Performance,  // a stage performance (.tnr)
    MidiFile,     // a Standard MIDI File
    MusicXml,     // a MusicXML score
    CompressedMusicXml,  // a MusicXML score in a zip archive (.mxl)
    Audio,        // rendered sound
    Sheet,        // a numbered-notation sheet
    JianpuText,   // numbered notation typed as text (.jianpu)
};

// The activity a file opens in when the user names or drops it.
enum class FileActivity { None, NoteEditor, DrumMachine, JianpuText };

struct FileType {
    FileContent content;
    QStringList suffixes;  // lower case, without the dot; the first is the one a save adds
    FileActivity opensIn = FileActivity::None;
    bool imports = false;      // opened by an import into a new, unnamed song (never saved over)
    bool exportInput = false;  // --export reads it
    bool exportOutput = false; // --export writes it
    QString filterName;        // the dialog filter's name, untranslated (dialogFilter() translates it)
    QString mimeType;
    // A type the program declares as its own (velorin.xml): its comments and icon.
    QString comment, commentZh, iconAsset;

    // "NAME (*.a *.b)", the file dialog's filter.
    QString dialogFilter() const;
    // "*.a", "*.b"
    QStringList patterns() const;
    bool isOwnMimeType() const { return !iconAsset.isEmpty(); }
};

// The whole table, in the order help texts and listings name the types.
const std::vector<FileType> &fileTypes();
// The row of a path's suffix (case does not matter), or nullptr.
const FileType *fileTypeOf(const QString &path);
// The row of a content; every content has one (Audio, Sheet: the first).
const FileType &fileTypeFor(FileContent content);
// Whether the path's suffix is one of that content's.
bool isFileOf(const QString &path, FileContent content);
// Where the user's file opens; None for an unknown suffix.
FileActivity activityFor(const QString &path);
// Every suffix of the rows `pick` keeps, in table order.
template <class Pick>
QStringList suffixesWhere(Pick pick)
{
    QStringList suffixes;
    for (const FileType &type : fileTypes())
        if (pick(type))
            suffixes += type.suffixes;
    return suffixes;
}

}  // namespace velorin
