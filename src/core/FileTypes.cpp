#include "core/FileTypes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velorin {

namespace {

// The table keeps the source texts: it is made once, maybe before the
// translation is loaded; they are translated where they are shown.
QString source(const char *text)
{
    return QString::fromUtf8(text);
}

std::vector<FileType> makeTable()
{
    using C = FileContent;
    using A = FileActivity;
    std::vector<FileType> table;
    auto row = [&table](FileType type) { table.push_back(std::move(type)); };
    // content, suffixes, opens in, imports, export in, export out, filter, MIME type, own type's comments and icon
    row({C::DrumSong, {QStringLiteral("bcf")}, A::DrumMachine, false, true, false,
         source(QT_TRANSLATE_NOOP("FileTypes", "鼓点编辑器 文件")), QStringLiteral("application/x-velorin-drum-song"),
         QStringLiteral("Velorin drum song"),
         QStringLiteral("Velorin 鼓曲"),  // untranslated: the zh_CN comment in the system's MIME type file
         QStringLiteral(":/assets/mime-drum-song.svg")});
    row({C::NoteSong, {QStringLiteral("did")}, A::NoteEditor, false, true, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "所有音乐文件")), QStringLiteral("application/x-velorin-note-song"),
         QStringLiteral("Velorin song"),
         QStringLiteral("Velorin 乐曲"),  // untranslated: the zh_CN comment in the system's MIME type file
         QStringLiteral(":/assets/mime-note-song.svg")});
    row({C::Performance, {QStringLiteral("tnr")}, A::None, false, true, false,
         source(QT_TRANSLATE_NOOP("FileTypes", "演奏文件")), {}, {}, {}, {}});
    row({C::MidiFile, {QStringLiteral("mid"), QStringLiteral("midi")}, A::NoteEditor, true, true, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "MIDI 文件")), QStringLiteral("audio/midi"), {}, {}, {}});
    row({C::MusicXml, {QStringLiteral("musicxml"), QStringLiteral("xml")}, A::NoteEditor, true, true, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "MusicXML 乐谱")), QStringLiteral("application/vnd.recordare.musicxml+xml"),
         {}, {}, {}});
    row({C::CompressedMusicXml, {QStringLiteral("mxl")}, A::NoteEditor, true, true, false,
         source(QT_TRANSLATE_NOOP("FileTypes", "压缩的 MusicXML 乐谱")), QStringLiteral("application/vnd.recordare.musicxml"),
         {}, {}, {}});
    row({C::JianpuText, {QStringLiteral("jianpu")}, A::JianpuText, true, true, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "简谱文本")), QStringLiteral("text/x-velorin-jianpu"),
         QStringLiteral("Velorin jianpu text"),
         QStringLiteral("Velorin 简谱文本"),  // untranslated: the zh_CN comment in the system's MIME type file
         QStringLiteral(":/assets/mime-jianpu-text.svg")});
    row({C::Audio, {QStringLiteral("wav")}, A::None, false, false, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "WAV 音频")), QStringLiteral("audio/x-wav"), {}, {}, {}});
    row({C::Audio, {QStringLiteral("flac")}, A::None, false, false, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "FLAC 音频")), QStringLiteral("audio/flac"), {}, {}, {}});
    row({C::Audio, {QStringLiteral("ogg")}, A::None, false, false, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "Ogg Vorbis 音频")), QStringLiteral("audio/ogg"), {}, {}, {}});
    row({C::Sheet, {QStringLiteral("pdf")}, A::None, false, false, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "PDF 文件")), QStringLiteral("application/pdf"), {}, {}, {}});
    row({C::Sheet, {QStringLiteral("svg")}, A::None, false, false, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "SVG 图像")), QStringLiteral("image/svg+xml"), {}, {}, {}});
    row({C::Sheet, {QStringLiteral("png")}, A::None, false, false, true,
         source(QT_TRANSLATE_NOOP("FileTypes", "PNG 图像")), QStringLiteral("image/png"), {}, {}, {}});
    return table;
}

}  // namespace

QStringList FileType::patterns() const
{
    QStringList result;
    for (const QString &suffix : suffixes)
        result << QStringLiteral("*.") + suffix;
    return result;
}

QString FileType::dialogFilter() const
{
    const QString name = QCoreApplication::translate("FileTypes", filterName.toUtf8().constData());
    return name + QStringLiteral(" (") + patterns().join(u' ') + u')';
}

const std::vector<FileType> &fileTypes()
{
    static const std::vector<FileType> table = makeTable();
    return table;
}

const FileType *fileTypeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return nullptr;
    for (const FileType &type : fileTypes())
        if (type.suffixes.contains(suffix))
            return &type;
    return nullptr;
}

const FileType &fileTypeFor(FileContent content)
{
    for (const FileType &type : fileTypes())
        if (type.content == content)
            return type;
    Q_UNREACHABLE();
}

bool isFileOf(const QString &path, FileContent content)
{
    const FileType *type = fileTypeOf(path);
    return type && type->content == content;
}

FileActivity activityFor(const QString &path)
{
    const FileType *type = fileTypeOf(path);
    return type ? type->opensIn : FileActivity::None;
}

}  // namespace velorin
