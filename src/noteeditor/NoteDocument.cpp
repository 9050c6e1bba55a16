#include "noteeditor/NoteDocument.h"

#include "noteeditor/MidiImport.h"
#include "noteeditor/ScoreImport.h"
#include "score/Score.h"

#include "core/AppPaths.h"
#include "core/FileTypes.h"
#include "core/NativeName.h"
#include "noteeditor/DidFile.h"
#include "sound/MidiFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velorin {

NoteDocument::NoteDocument(NoteSong &song, Prompts &prompts)
    : m_song(song), m_prompts(prompts), m_savedTempo(song.tempo())
{
    m_history.setUndoLimit(HistoryLimit);
    QObject::connect(&m_history, &QUndoStack::indexChanged, [this] {
        // An edit (or its undo) leaves the imported file behind.
        m_importedScore.reset();
        changed();
    });
}

NoteDocument::~NoteDocument()
{
    QObject::disconnect(&m_history, nullptr, nullptr, nullptr);
    m_changed = nullptr;
}

void NoteDocument::changed()
{
    if (m_changed)
        m_changed();
}

void NoteDocument::setPath(const QString &path)
{
    m_path = path;
    m_named = true;
    m_new = false;
}

QString NoteDocument::caption() const
{
    if (m_new)
        return newCaption();
    if (!m_named || m_path.isEmpty())
        return editorCaption();
    return editorCaption() + QStringLiteral(" - ") + displayName(m_path);
}

bool NoteDocument::isDirty() const
{
    return m_imported || !m_history.isClean() || m_song.tempo() != m_savedTempo;
}

void NoteDocument::markSaved()
{
    m_history.setClean();
    m_savedTempo = m_song.tempo();
    m_imported = false;
}

Prompts::FileRequest NoteDocument::fileRequest(bool forSave)
{
    Prompts::FileRequest request;
    request.forSave = forSave;
    request.caption = tr("打开文件");
    request.filter = fileTypeFor(FileContent::NoteSong).dialogFilter();
    request.folder = dataFolder();
    return request;
}

QString NoteDocument::withExtension(const QString &chosen)
{
    if (isFileOf(chosen, FileContent::NoteSong))
        return chosen;
    return chosen + u'.' + fileTypeFor(FileContent::NoteSong).suffixes.front();
}

QString NoteDocument::commandLinePath(const QStringList &arguments)
{
    QString path = arguments.join(u' ');
    if (path.size() > 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2);
    return path;
}

bool NoteDocument::confirmDiscard()
{
    if (!isDirty())
        return true;
    return askToSaveChanges(m_prompts, AppCaption, askSaveText(), [this] { return save(); });
}

bool NoteDocument::newDocument()
{
    if (isDirty()) {
        if (!confirmDiscard())
            return false;
    } else if (m_prompts.message(Prompts::Icon::Question, AppCaption, askNewText(), Prompts::Ok | Prompts::Cancel,
                                 Prompts::Ok) != Prompts::Ok) {
        return false;
    }
    m_song.clear();
    // Clearing is not undoable: older edits would restore columns onto
    // another song.
    m_history.clear();
    m_importedScore.reset();
    m_path.clear();
    m_new = true;
    markSaved();
    changed();
    return true;
}

bool NoteDocument::load(const QString &path)
{
    // Read into a song of its own: a refused file leaves the open song as it was.
    NoteSong loaded;
    loaded.setTempo(m_song.tempo());
    QString why;
    if (!loadDid(NativeReadPath(path).path(), loaded, &why)) {
        m_prompts.message(Prompts::Icon::Warning, AppCaption,
                          tr("无法打开音乐文件 %1：\n%2").arg(displayName(QDir::toNativeSeparators(path)), why));
        return false;
    }
    m_song.restore(loaded.columns(0, NoteLastColumn));
    m_song.setTempo(loaded.tempo());
    // Another file is another song: older edits would restore their
    // columns onto it.
    m_history.clear();
    m_importedScore.reset();
    setPath(path);
    markSaved();
    changed();
    return true;
}

bool NoteDocument::open()
{
    if (!confirmDiscard())
        return false;
    const QString path = m_prompts.chooseFile(fileRequest(false));
    return !path.isEmpty() && load(path);
}

Prompts::FileRequest NoteDocument::midiImportRequest()
{
    Prompts::FileRequest request;
    request.caption = tr("导入 MIDI 文件");
    QStringList filters;
    for (const FileType &type : fileTypes())
        if (type.imports)
            filters << type.dialogFilter();
    request.filter = filters.join(QStringLiteral(";;"));
    request.folder = dataFolder();
    return request;
}

bool NoteDocument::importMidi()
{
    if (!confirmDiscard())
        return false;
    const QString path = m_prompts.chooseFile(midiImportRequest());
    return !path.isEmpty() && importMidiFile(path);
}

bool NoteDocument::importMidiFile(const QString &path)
{
    NoteSong imported;
    MidiImportResult result = importSongFile(NativeReadPath(path).path(), imported, path);
    if (!result.ok) {
        m_prompts.message(Prompts::Icon::Warning, AppCaption,
                          tr("无法导入 MIDI 文件 %1：\n%2\n当前乐曲没有改变。")
                              .arg(displayName(QDir::toNativeSeparators(path)), result.error));
        return false;
    }
    m_song.assign(imported);
    m_history.clear();
    m_importedScore = result.score;
    markSaved();
    // Unnamed, so Save asks where: the MIDI file is not overwritten as a song.
    m_path.clear();
    m_named = false;
    m_new = false;
    m_imported = true;
    changed();
    if (result.drums) {
        const QFileInfo source(path);
        const QString beside = source.absolutePath();
        const QString folder = QFileInfo(beside).isWritable() ? beside : dataFolder();
        writeImportedDrums(result, folder, source.completeBaseName());
    }
    if (!result.drumSongPath.isEmpty()) {
        const Prompts::Button answer = m_prompts.message(
            Prompts::Icon::Question, AppCaption,
            result.dropped + QCoreApplication::translate("NoteDocument", "\n要在鼓点编辑器里打开它吗？"),
            Prompts::Yes | Prompts::No, Prompts::Yes);
        if (answer == Prompts::Yes && m_openDrumSong)
            m_openDrumSong(result.drumSongPath);
    } else if (!result.dropped.isEmpty()) {
        m_prompts.message(Prompts::Icon::Information, AppCaption, result.dropped);
    }
    return true;
}

bool NoteDocument::openFile(const QString &path)
{
    if (!confirmDiscard())
        return false;
    // A MIDI file named on the command line or dropped on the editor is
    // imported, so a later Save asks for a name instead of writing over it.
    if (const FileType *type = fileTypeOf(path); type && type->imports)
        return importMidiFile(path);
    return load(path);
}

bool NoteDocument::saveTo(const QString &path)
{
    QString why;
    NativeWritePath writable(path);
    if (!saveDid(m_song, writable.path(), &why) || !writable.commit(&why)) {
        m_prompts.message(Prompts::Icon::Warning, AppCaption,
                          tr("无法保存音乐文件 %1：\n%2\n原来的文件没有改变。")
                              .arg(displayName(QDir::toNativeSeparators(path)), why));
        return false;
    }
    setPath(path);
    markSaved();
    changed();
    return true;
}

bool NoteDocument::save()
{
    if (m_path.isEmpty())
        return saveAs();
    return saveTo(m_path);
}

bool NoteDocument::saveAs()
{
    const QString chosen = m_prompts.chooseFile(fileRequest(true));
    if (chosen.isEmpty())
        return false;
    return saveTo(withExtension(chosen));
}

}  // namespace velorin
