#include "stage/PerformanceLibrary.h"

#include "core/AppPaths.h"
#include "core/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace velorin {

namespace {

const QByteArray CrLf("\r\n");
// The longest file name the common Linux file systems accept, in bytes.
constexpr int MaxFileNameBytes = 255;
const QString Suffix = QStringLiteral(".tnr");

// GBK through glibc's iconv, which every Debian system has (Qt's own codecs
// depend on how Qt was built). Undecodable bytes become U+FFFD one at a time.
// Opening a converter loads a module, so each thread keeps one.
struct GbkConverter {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    ~GbkConverter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

QString decodeGbk(const QByteArray &bytes)
{
    thread_local GbkConverter converter;
    iconv_t cd = converter.cd;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.reserve(bytes.size() * 2);
    char buffer[1024];
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char *o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, int(o - buffer));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated at the end): skip one byte.
            out.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return QString::fromUtf8(out);
}

QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(bytes);
}

// Text as written to disk: UTF-8, every line break CR LF (the recording box
// may hand us bare LF after a hand edit).
QByteArray encodeLines(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out.append('\r');
        out.append(bytes[i]);
    }
    return out;
}

}  // namespace

PerformanceLibrary::PerformanceLibrary(QString folder) : m_folder(std::move(folder)) {}

QString PerformanceLibrary::defaultFolder()
{
    return dataFolder() + QStringLiteral("/musica");
}

QString PerformanceLibrary::listFilePath() const
{
    return m_folder + QStringLiteral("/lb.tnr");
}

QString PerformanceLibrary::performancePath(const QString &listName) const
{
    return m_folder + QLatin1Char('/') + listName + Suffix;
}

bool PerformanceLibrary::isUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                low = 0xA0;  // no overlong forms
            else if (c == 0xED)
                high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;  // nothing beyond U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the line is as wrong as a bad byte.
        if (n - i <= more || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

QString PerformanceLibrary::decodeLine(const QByteArray &bytes)
{
    if (!isUtf8(bytes))
        return decodeGbk(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    return utf8.decode(bytes);
}

QString PerformanceLibrary::decodeText(const QByteArray &bytes)
{
    QString text;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        text += decodeLine(QByteArray::fromRawData(bytes.constData() + start, end - start));
        start = end;
    }
    return text;
}

QList<QByteArray> PerformanceLibrary::splitList(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        // CR LF ends a line; a bare LF (a list edited on Linux) does too.
        qsizetype length = end - start;
        if (end < bytes.size() && length > 0 && bytes[end - 1] == '\r')
            --length;
        // The last line counts even without a closing line break.
        if (length > 0)
            lines << bytes.mid(start, length);
        start = next;
    }
    return lines;
}

QStringList PerformanceLibrary::parseList(const QByteArray &bytes)
{
    QStringList names;
    for (const QByteArray &line : splitList(bytes))
        names << decodeLine(line);
    return names;
}

QString PerformanceLibrary::writeAtomically(const QString &path, const QByteArray &bytes) const
{
    if (const QString refused = PlainFile::refusesReplacing(path); !refused.isEmpty())
        return refused;
    QSaveFile file(path);
    step("open a temporary file");
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    step("write the temporary file");
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    step("rename it over the old file");
    if (!file.commit())
        return file.errorString();
    return QString();
}

bool PerformanceLibrary::readBounded(const QString &path, qint64 limit, QByteArray *bytes, QString *error) const
{
    step("read a file");
    QFile file(path);
    if (!PlainFile::openForReading(file, error))
        return false;
    const auto tooBig = [&](qint64 size) {
        *error = tr("文件有 %1 字节，超过了上限 %2 字节，不像是演奏库的文件，没有读取").arg(sizeText(size), sizeText(limit));
        return false;
    };
    if (file.size() > limit)
        return tooBig(file.size());
    *bytes = file.read(limit + 1);
    if (bytes->size() > limit)
        return tooBig(bytes->size());
    return true;
}

QString PerformanceLibrary::readList()
{
    const QString where = QDir::toNativeSeparators(listFilePath());
    QByteArray bytes;
    QString error;
    if (!readBounded(listFilePath(), MaxListBytes, &bytes, &error)) {
        m_closed = tr("演奏列表文件“%1”无法读取").arg(where);
        return tr("无法读取演奏列表文件“%1”：%2。").arg(where, error);
    }
    QList<QByteArray> lines = splitList(bytes);
    QString refused;
    if (lines.size() > MaxListNames) {
        refused = tr("其中有 %1 个名称，超过了上限 %2 个").arg(sizeText(lines.size()), sizeText(MaxListNames));
    } else {
        for (qsizetype i = 0; i < lines.size() && refused.isEmpty(); ++i)
            if (lines[i].size() > MaxNameLineBytes)
                refused = tr("其中有一行长达 %1 字节，不可能是演奏的名称").arg(sizeText(lines[i].size()));
    }
    if (!refused.isEmpty()) {
        m_closed = tr("演奏列表文件“%1”没有读取").arg(where);
        return tr("演奏列表文件“%1”%2，没有读取。文件保持原样；演奏暂时不能存盘或删除。").arg(where, refused);
    }
    m_entries.reserve(lines.size());
    for (const QByteArray &line : lines)
        m_entries << decodeLine(line);
    m_lines = std::move(lines);
    return relistUnlisted(bytes);
}

QString PerformanceLibrary::relistUnlisted(QByteArray list)
{
    // A save writes the performance, then the list: a performance newer than
    // the list that no line names is one whose save was cut off.
    const QDateTime listTime = QFileInfo(listFilePath()).lastModified();
    QSet<QString> listed(m_entries.cbegin(), m_entries.cend());
    QFileInfoList files = QDir(m_folder).entryInfoList({QStringLiteral("*") + Suffix},
                                                       QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    QStringList names;
    for (const QFileInfo &file : files) {
        const QString name = file.fileName().chopped(Suffix.size());
        if (file.lastModified() < listTime || file.fileName() == QFileInfo(listFilePath()).fileName()
            || name.isEmpty() || listed.contains(name) || !nameProblem(name).isEmpty()
            || count() + names.size() >= MaxListNames)
            continue;
        names << name;
        listed.insert(name);
    }
    if (names.isEmpty())
        return QString();
    if (!list.isEmpty() && !list.endsWith('\n'))
        list += CrLf;
    for (const QString &name : names)
        list += name.toUtf8() + CrLf;
    const QString error = writeAtomically(listFilePath(), list);
    QString shown = names.mid(0, 5).join(tr("”、“"));
    if (names.size() > 5)
        shown += tr("”等 %1 个").arg(names.size());
    else
        shown += tr("”");
    if (!error.isEmpty())
        return tr("上次存盘没有做完，演奏“%1没有列在演奏库里，也无法补进演奏列表文件“%2”：%3")
            .arg(shown, QDir::toNativeSeparators(listFilePath()), error);
    for (const QString &name : names) {
        m_entries << name;
        m_lines << name.toUtf8();
    }
    return tr("上次存盘没有做完：演奏“%1已重新列入演奏库。").arg(shown);
}

QString PerformanceLibrary::load()
{
    m_entries.clear();
    m_lines.clear();
    m_selected = -1;
    m_closed.clear();
    QString message;
    if (!QDir().mkpath(m_folder)) {
        message = tr("无法创建演奏库文件夹“%1”，演奏将无法存盘。").arg(QDir::toNativeSeparators(m_folder));
    } else if (!QFileInfo::exists(listFilePath())) {
        // A first start, or a library someone cleared out: begin an empty list.
        const QString error = writeAtomically(listFilePath(), QByteArray());
        if (!error.isEmpty())
            message = tr("无法创建演奏列表文件“%1”：%2").arg(QDir::toNativeSeparators(listFilePath()), error);
    } else {
        message = readList();
    }
    m_label53 = QString::number(count());
    return message;
}

void PerformanceLibrary::select(int index)
{
    if (index < 0 || index >= count())
        return;
    m_selected = index;
    m_label52 = QString::number(index);
    m_label38 = m_entries.at(index);
    m_label53 = QString::number(count());
}

QString PerformanceLibrary::nameProblem(const QString &fullName)
{
    if (fullName.contains(QLatin1Char('/')) || fullName.contains(QLatin1Char('\\')) || fullName.contains(QStringLiteral("..")))
        return tr("名称中不能含有“/”、“\\”或“..”，请换一个名称。");
    for (qsizetype i = 0; i < fullName.size(); ++i) {
        const QChar c = fullName.at(i);
        const bool lone = (c.isHighSurrogate() && (i + 1 >= fullName.size() || !fullName.at(i + 1).isLowSurrogate()))
            || (c.isLowSurrogate() && (i == 0 || !fullName.at(i - 1).isHighSurrogate()));
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || lone)
            return tr("名称中不能含有控制字符或不能用作文件名的字符，请换一个名称。");
    }
    if ((fullName + Suffix).toUtf8().size() > MaxFileNameBytes)
        return tr("名称太长，不能用作文件名，请缩短后再存盘。");
    return QString();
}

PerformanceLibrary::SaveResult PerformanceLibrary::save(const QString &recording, const QString &name, const QString &stamp)
{
    SaveResult result;
    if (!recording.isEmpty() && !name.isEmpty())
        result = Cunpan(recording, name, stamp);
    m_label53 = QString::number(count());
    return result;
}

PerformanceLibrary::SaveResult PerformanceLibrary::Cunpan(const QString &recording, const QString &name, const QString &stamp)
{
    const QString listName = name + stamp;
    if (const QString problem = nameProblem(listName); !problem.isEmpty())
        return {false, problem};
    if (!QDir().mkpath(m_folder))
        return {false, tr("无法创建演奏库文件夹“%1”，演奏没有存盘。").arg(QDir::toNativeSeparators(m_folder))};

    if (!m_closed.isEmpty())
        return {false, tr("%1，演奏没有存盘。").arg(m_closed)};
    if (count() >= MaxListNames)
        return {false, tr("演奏库已有 %1 个演奏，不能再多了；请先删除一些，演奏没有存盘。").arg(sizeText(count()))};

    // Both files are appended to by rewriting them whole through a temporary
    // file, so a failure leaves the old contents as they were. The
    // performance goes first: cut off before the list names it, it is listed
    // again at the next load; the other order would list a name with no file.
    const QString path = performancePath(listName);
    const bool existed = QFileInfo::exists(path);
    QByteArray oldPerformance, oldList;
    QString error;
    if (existed && !readBounded(path, MaxPerformanceBytes, &oldPerformance, &error))
        return {false, tr("无法读取演奏文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(path), error)};
    if (QFileInfo::exists(listFilePath()) && !readBounded(listFilePath(), MaxListBytes, &oldList, &error))
        return {false, tr("无法读取演奏列表文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(listFilePath()), error)};

    const QByteArray performance = oldPerformance + encodeLines(recording) + CrLf;
    QByteArray list = oldList;
    // A last name without its line break must not run into the new one.
    if (!list.isEmpty() && !list.endsWith('\n'))
        list += CrLf;
    const QByteArray line = listName.toUtf8();
    list += line + CrLf;
    // What could not be read back must not be written.
    if (performance.size() > MaxPerformanceBytes || list.size() > MaxListBytes)
        return {false, tr("演奏文件或演奏列表会超过 %1 字节的上限，演奏没有存盘。")
                           .arg(sizeText(performance.size() > MaxPerformanceBytes ? MaxPerformanceBytes : MaxListBytes))};

    error = writeAtomically(path, performance);
    if (!error.isEmpty())
        return {false, tr("无法写入演奏文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(path), error)};
    error = writeAtomically(listFilePath(), list);
    if (!error.isEmpty()) {
        // Unlisted, the performance would be unreachable: take it back.
        if (existed)
            writeAtomically(path, oldPerformance);
        else
            QFile::remove(path);
        return {false, tr("无法写入演奏列表文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(listFilePath()), error)};
    }
    m_entries << listName;
    m_lines << line;
    return {true, QString()};
}

PerformanceLibrary::LoadResult PerformanceLibrary::Duqu() const
{
    if (m_selected < 0 || m_selected >= count())
        return {};
    const QString listName = m_entries.at(m_selected);
    // The list file may have been edited by hand: never read outside the folder.
    if (!nameProblem(listName).isEmpty())
        return {QString(), tr("演奏名称“%1”不能用作文件名，无法读取。").arg(listName)};
    const QString path = performancePath(listName);
    if (!QFileInfo::exists(path))
        return {QString(), tr("找不到演奏“%1”的文件“%2”，它可能已被删除或移走。").arg(listName, QDir::toNativeSeparators(path))};
    QByteArray bytes;
    QString error;
    if (!readBounded(path, MaxPerformanceBytes, &bytes, &error))
        return {QString(), tr("无法读取演奏文件“%1”：%2。").arg(QDir::toNativeSeparators(path), error)};
    return {decodeText(bytes), QString()};
}

PerformanceLibrary::DeleteResult PerformanceLibrary::deleteSelected()
{
    DeleteResult result;
    if (!m_closed.isEmpty()) {
        result.selectLastInstrument = false;
        result.message = tr("%1，没有删除。").arg(m_closed);
        return result;
    }
    const QStringList oldEntries = m_entries;
    const QList<QByteArray> oldLines = m_lines;
    QString removePath;
    if (m_selected >= 0 && !m_label52.isEmpty()) {
        const QString name = m_label38;
        m_entries.removeAt(m_selected);
        if (m_selected < m_lines.size())
            m_lines.removeAt(m_selected);
        // A missing file is no reason to keep the entry; a name that points
        // outside the folder (a hand-edited list) deletes no file at all, and
        // a name listed twice (two saves in one second) keeps the file the
        // other entry still loads.
        if (nameProblem(name).isEmpty() && !m_entries.contains(name))
            removePath = performancePath(name);
        m_selected = -1;
        m_label52.clear();
        m_label38.clear();
    }
    m_label53 = QString::number(count());
    m_label38.clear();
    // The remaining lines as they were read, so no other name's bytes change.
    QByteArray text;
    for (int i = 0; i < count(); ++i) {
        select(i);
        if (!m_label38.isEmpty())
            text += (i < m_lines.size() ? m_lines[i] : m_label38.toUtf8()) + CrLf;
    }
    // The list first, replaced in one step: a cut-off delete leaves the file
    // of an unlisted name, never a listed name without its file.
    const QString error = writeAtomically(listFilePath(), text + CrLf);
    if (!error.isEmpty()) {
        m_entries = oldEntries;
        m_lines = oldLines;
        m_selected = -1;
        m_label52.clear();
        m_label38.clear();
        m_label53 = QString::number(count());
        result.message = tr("无法改写演奏列表文件“%1”：%2，没有删除。").arg(QDir::toNativeSeparators(listFilePath()), error);
        return result;
    }
    if (!removePath.isEmpty()) {
        step("remove the performance file");
        QFile::remove(removePath);
    }
    return result;
}

}  // namespace velorin
