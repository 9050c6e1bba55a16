#include "drummachine/DrumDocument.h"

#include "core/NativeName.h"

#include "drummachine/DrumMachine.h"
#include "drummachine/ModFileIO.h"
#include "drummachine/ModRecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace velorin {

DrumDocument::DrumDocument(DrumMachine &machine, Prompts &prompts)
    : m_machine(machine), m_prompts(prompts), m_path(newSongPath()), m_title(newSongTitle())
{
}

bool DrumDocument::isDirty() const
{
    return m_machine.song().isDirty();
}

Prompts::FileRequest DrumDocument::fileRequest(bool forSave)
{
    Prompts::FileRequest request;
    request.forSave = forSave;
    request.caption = forSave ? tr("鼓点编辑器 - 另存为") : tr("鼓点编辑器 - 打开");
    request.filter = tr("鼓点编辑器 文件 (*.bcf)");
    request.defaultSuffix = QStringLiteral("bcf");
    // No folder of its own: the dialog starts where the drum window made the
    // current folder when it opened.
    request.folder = QDir::currentPath();
    return request;
}

void DrumDocument::changed()
{
    if (m_changed)
        m_changed();
}

void DrumDocument::setFile(const QString &path, const QString &title)
{
    m_path = path;
    m_title = title;
    changed();
}

bool DrumDocument::askSaveChanges()
{
    const Prompts::Button answer =
        m_prompts.message(Prompts::Icon::Question, askCaption(), tr("保存到 %1？").arg(m_title),
                          Prompts::Yes | Prompts::No | Prompts::Cancel);
    switch (answer) {
    case Prompts::Yes:
        return save();
    case Prompts::No:
        m_machine.markSaved();
        changed();
        return true;
    default:
        return false;
    }
}

bool DrumDocument::confirmDiscard()
{
    return !isDirty() || askSaveChanges();
}

bool DrumDocument::newSong()
{
    if (!confirmDiscard())
        return false;
    m_ownsFile = false;
    m_machine.newSong();
    setFile(newSongPath(), newSongTitle());
    return true;
}

QString DrumDocument::withReason(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text : tr("%1：%2").arg(text, reason);
}

QString DrumDocument::target() const
{
    // Only a relative path, such as a new song's default name, is placed in the song folder; with
    // no folder set it stays relative to the current one.
    if (m_songFolder.isEmpty() || !QFileInfo(m_path).isRelative())
        return m_path;
    return QDir(m_songFolder).filePath(m_path);
}

bool DrumDocument::load(const QString &path, const std::function<void()> &beforeReport)
{
    QString reason;
    if (!ReadSongFile(m_machine, NativeReadPath(path).path(), &reason)) {
        if (beforeReport)
            beforeReport();
        m_prompts.message(Prompts::Icon::Warning, drumErrorCaption(),
                          withReason(drumOpenFailedText() + DisplayTitle(displayName(path)), reason));
        return false;
    }
    m_ownsFile = true;
    setFile(ShortPath(path), DisplayTitle(displayName(path)));
    NoteRecentFile(m_path);
    return true;
}

bool DrumDocument::open()
{
    if (!confirmDiscard())
        return false;
    const QString path = m_prompts.chooseFile(fileRequest(false));
    return !path.isEmpty() && load(path);
}

bool DrumDocument::openFile(const QString &path)
{
    return confirmDiscard() && load(path);
}

bool DrumDocument::openStartSong(const QString &path, const std::function<void()> &beforeReport)
{
    return !path.isEmpty() && load(path, beforeReport);
}

bool DrumDocument::saveTo(const QString &path, const QString &titleOnFailure)
{
    QString reason;
    NativeWritePath writable(path);
    const bool ok = WriteSongFile(m_machine.song(), writable.path(), &reason) && writable.commit(&reason);
    if (ok)
        m_machine.markSaved();
    changed();
    if (!ok)
        m_prompts.message(Prompts::Icon::Warning, drumErrorCaption(), withReason(drumSaveFailedText() + titleOnFailure, reason));
    return ok;
}

bool DrumDocument::save()
{
    m_machine.sequencer().stopIfPlaying();
    // A new song's default file may hold an older song: never replace it
    // without a word; choose a name instead.
    if (!m_ownsFile && QFileInfo::exists(target()))
        return saveAs();
    if (!saveTo(target(), m_title))
        return false;
    // From here on save() writes over this file without asking.
    m_ownsFile = true;
    return true;
}

bool DrumDocument::saveAs()
{
    m_machine.sequencer().stopIfPlaying();
    const QString path = m_prompts.chooseFile(fileRequest(true));
    if (path.isEmpty())
        return false;
    const QString title = DisplayTitle(displayName(path));
    if (!saveTo(path, title))
        return false;
    m_ownsFile = true;
    setFile(ShortPath(path), title);
    NoteRecentFile(m_path);
    return true;
}

}  // namespace velorin
