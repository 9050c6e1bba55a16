#include "noteeditor/JianpuTextDocument.h"

#include "core/AppPaths.h"
#include "core/FileTypes.h"
#include "core/NativeName.h"
#include "core/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace velorin {

QString JianpuTextDocument::starterText()
{
    return tr("title=新的简谱") + QStringLiteral("\n1=C 4/4 4=96\n");
}

JianpuTextDocument::JianpuTextDocument(Prompts &prompts) : m_prompts(prompts)
{
    m_text = m_savedText = starterText();
    m_reading = readJianpuText(m_text);
}

void JianpuTextDocument::changed()
{
    if (m_changed)
        m_changed();
}

void JianpuTextDocument::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_reading = readJianpuText(m_text);
}

QString JianpuTextDocument::caption() const
{
    const QString name = m_path.isEmpty() ? untitled() : displayName(QFileInfo(m_path).fileName());
    return windowCaption() + QStringLiteral(" - ") + name + (isDirty() ? QStringLiteral(" *") : QString());
}

Prompts::FileRequest JianpuTextDocument::fileRequest(bool forSave)
{
    Prompts::FileRequest request;
    request.forSave = forSave;
    request.caption = forSave ? tr("保存简谱") : tr("打开简谱");
    request.filter = fileTypeFor(FileContent::JianpuText).dialogFilter();
    request.folder = dataFolder();
    request.defaultSuffix = fileTypeFor(FileContent::JianpuText).suffixes.front();
    return request;
}

QString JianpuTextDocument::withExtension(const QString &chosen)
{
    if (isFileOf(chosen, FileContent::JianpuText))
        return chosen;
    return chosen + u'.' + fileTypeFor(FileContent::JianpuText).suffixes.front();
}

bool JianpuTextDocument::confirmDiscard()
{
    if (!isDirty())
        return true;
    return askToSaveChanges(m_prompts, AppCaption, askSaveText(), [this] { return save(); });
}

bool JianpuTextDocument::newDocument()
{
    if (!confirmDiscard())
        return false;
    m_text = m_savedText = starterText();
    m_reading = readJianpuText(m_text);
    m_path.clear();
    changed();
    return true;
}

bool JianpuTextDocument::open()
{
    if (!confirmDiscard())
        return false;
    const QString path = m_prompts.chooseFile(fileRequest(false));
    if (path.isEmpty())
        return false;
    return load(path);
}

bool JianpuTextDocument::openFile(const QString &path)
{
    return confirmDiscard() && load(path);
}

bool JianpuTextDocument::load(const QString &path)
{
    QString why;
    QByteArray bytes;
    const NativeReadPath readable(path);
    QFile file(readable.path());
    if (PlainFile::openForReading(file, &why)) {
        if (file.size() > JianpuTextLargest)
            why = tr("文件太大");
        else
            bytes = file.read(JianpuTextLargest + 1);
        if (why.isEmpty() && file.error() != QFileDevice::NoError)
            why = file.errorString();
    }
    // Not UTF-8 (a text saved in another encoding) would come back garbled,
    // and a save would then destroy it.
    QString text;
    if (why.isEmpty()) {
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
        if (decode.hasError())
            why = tr("这不是 UTF-8 文本");
    }
    if (!why.isEmpty()) {
        m_prompts.message(Prompts::Icon::Warning, AppCaption,
                          tr("无法打开简谱文件 %1：\n%2").arg(displayName(QDir::toNativeSeparators(path)), why));
        return false;
    }
    // A tune with mistakes still opens: they are underlined to be mended.
    m_text = m_savedText = text;
    m_reading = readJianpuText(m_text);
    m_path = path;
    changed();
    return true;
}

bool JianpuTextDocument::saveTo(const QString &path)
{
    QString why;
    NativeWritePath writable(path);
    if (!PlainFile::save(writable.path(), m_text.toUtf8(), &why) || !writable.commit(&why)) {
        m_prompts.message(Prompts::Icon::Warning, AppCaption,
                          tr("无法保存简谱文件 %1：\n%2\n原来的文件没有改变。")
                              .arg(displayName(QDir::toNativeSeparators(path)), why));
        return false;
    }
    m_path = path;
    m_savedText = m_text;
    changed();
    return true;
}

bool JianpuTextDocument::save()
{
    return m_path.isEmpty() ? saveAs() : saveTo(m_path);
}

bool JianpuTextDocument::saveAs()
{
    Prompts::FileRequest request = fileRequest(true);
    if (!m_path.isEmpty())
        request.folder = m_path;
    const QString chosen = m_prompts.chooseFile(request);
    return !chosen.isEmpty() && saveTo(withExtension(chosen));
}

bool JianpuTextDocument::exportText(const Score &score, const QString &suggestedName)
{
    Prompts::FileRequest request = fileRequest(true);
    request.caption = tr("导出简谱文本");
    request.folder = QDir(dataFolder()).filePath(suggestedName + QStringLiteral(".jianpu"));
    const QString chosen = m_prompts.chooseFile(request);
    if (chosen.isEmpty())
        return false;
    const QString path = withExtension(chosen);
    QString why;
    NativeWritePath writable(path);
    if (!PlainFile::save(writable.path(), jianpuFileBytes(score), &why) || !writable.commit(&why)) {
        m_prompts.message(Prompts::Icon::Warning, AppCaption,
                          tr("无法保存简谱文件 %1：\n%2\n原来的文件没有改变。")
                              .arg(displayName(QDir::toNativeSeparators(path)), why));
        return false;
    }
    return true;
}

const JianpuIssue *JianpuTextDocument::issueAt(int offset) const
{
    const JianpuIssue *found = nullptr;
    for (const JianpuIssue &issue : m_reading.issues) {
        const JianpuSpot &s = issue.spot;
        if (offset >= s.offset && offset <= s.offset + std::max(s.length, 1)) {
            // An error before a warning at one place.
            if (!found || (found->kind == JianpuIssue::Kind::Warning && issue.kind == JianpuIssue::Kind::Error))
                found = &issue;
        }
    }
    return found;
}

std::pair<int, int> JianpuTextDocument::noteAt(int offset) const
{
    for (std::size_t part = 0; part < m_reading.noteSpots.size(); ++part) {
        const std::vector<JianpuSpot> &spots = m_reading.noteSpots[part];
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (offset >= spots[i].offset && offset <= spots[i].offset + spots[i].length)
                return {int(part), int(i)};
    }
    return {-1, -1};
}

}  // namespace velorin
