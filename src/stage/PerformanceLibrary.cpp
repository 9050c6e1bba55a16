#include "stage/PerformanceLibrary.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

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
QString decodeGbk(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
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
    iconv_close(cd);
    return QString::fromUtf8(out);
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

QString PerformanceLibrary::decodeLine(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeGbk(bytes);
}

QString PerformanceLibrary::decodeText(const QByteArray &bytes)
{
    QString text;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        text += decodeLine(bytes.mid(start, end - start));
        start = end;
    }
    return text;
}

QStringList PerformanceLibrary::parseList(const QByteArray &bytes)
{
    QStringList names;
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
            names << decodeLine(bytes.mid(start, length));
        start = next;
    }
    return names;
}

QString PerformanceLibrary::writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

bool PerformanceLibrary::readAll(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    return true;
}

QString PerformanceLibrary::load()
{
    m_entries.clear();
    m_selected = -1;
    QString message;
    if (!QDir().mkpath(m_folder)) {
        message = QStringLiteral("无法创建演奏库文件夹“%1”，演奏将无法存盘。").arg(QDir::toNativeSeparators(m_folder));
    } else if (!QFileInfo::exists(listFilePath())) {
        // A first start, or a library someone cleared out: begin an empty list.
        const QString error = writeAtomically(listFilePath(), QByteArray());
        if (!error.isEmpty())
            message = QStringLiteral("无法创建演奏列表文件“%1”：%2").arg(QDir::toNativeSeparators(listFilePath()), error);
    } else {
        QByteArray bytes;
        QString error;
        if (readAll(listFilePath(), &bytes, &error))
            m_entries = parseList(bytes);
        else
            message = QStringLiteral("无法读取演奏列表文件“%1”：%2").arg(QDir::toNativeSeparators(listFilePath()), error);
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
        return QStringLiteral("名称中不能含有“/”、“\\”或“..”，请换一个名称。");
    for (qsizetype i = 0; i < fullName.size(); ++i) {
        const QChar c = fullName.at(i);
        const bool lone = (c.isHighSurrogate() && (i + 1 >= fullName.size() || !fullName.at(i + 1).isLowSurrogate()))
            || (c.isLowSurrogate() && (i == 0 || !fullName.at(i - 1).isHighSurrogate()));
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || lone)
            return QStringLiteral("名称中不能含有控制字符或不能用作文件名的字符，请换一个名称。");
    }
    if ((fullName + Suffix).toUtf8().size() > MaxFileNameBytes)
        return QStringLiteral("名称太长，不能用作文件名，请缩短后再存盘。");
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
        return {false, QStringLiteral("无法创建演奏库文件夹“%1”，演奏没有存盘。").arg(QDir::toNativeSeparators(m_folder))};

    // Both files are appended to by rewriting them whole through a temporary
    // file, so a failure leaves the old contents as they were.
    const QString path = performancePath(listName);
    const bool existed = QFileInfo::exists(path);
    QByteArray oldPerformance, oldList;
    QString error;
    if (existed && !readAll(path, &oldPerformance, &error))
        return {false, QStringLiteral("无法读取演奏文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(path), error)};
    if (QFileInfo::exists(listFilePath()) && !readAll(listFilePath(), &oldList, &error))
        return {false, QStringLiteral("无法读取演奏列表文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(listFilePath()), error)};

    error = writeAtomically(path, oldPerformance + encodeLines(recording) + CrLf);
    if (!error.isEmpty())
        return {false, QStringLiteral("无法写入演奏文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(path), error)};

    QByteArray list = oldList;
    // A last name without its line break must not run into the new one.
    if (!list.isEmpty() && !list.endsWith('\n'))
        list += CrLf;
    list += listName.toUtf8() + CrLf;
    error = writeAtomically(listFilePath(), list);
    if (!error.isEmpty()) {
        // Unlisted, the performance would be unreachable: take it back.
        if (existed)
            writeAtomically(path, oldPerformance);
        else
            QFile::remove(path);
        return {false, QStringLiteral("无法写入演奏列表文件“%1”：%2，演奏没有存盘。").arg(QDir::toNativeSeparators(listFilePath()), error)};
    }
    m_entries << listName;
    return {true, QString()};
}

PerformanceLibrary::LoadResult PerformanceLibrary::Duqu() const
{
    if (m_selected < 0 || m_selected >= count())
        return {};
    const QString listName = m_entries.at(m_selected);
    // The list file may have been edited by hand: never read outside the folder.
    if (!nameProblem(listName).isEmpty())
        return {QString(), QStringLiteral("演奏名称“%1”不能用作文件名，无法读取。").arg(listName)};
    const QString path = performancePath(listName);
    if (!QFileInfo::exists(path))
        return {QString(), QStringLiteral("找不到演奏“%1”的文件“%2”，它可能已被删除或移走。").arg(listName, QDir::toNativeSeparators(path))};
    QByteArray bytes;
    QString error;
    if (!readAll(path, &bytes, &error))
        return {QString(), QStringLiteral("无法读取演奏文件“%1”：%2").arg(QDir::toNativeSeparators(path), error)};
    return {decodeText(bytes), QString()};
}

PerformanceLibrary::DeleteResult PerformanceLibrary::deleteSelected()
{
    DeleteResult result;
    if (m_selected >= 0 && !m_label52.isEmpty()) {
        // A missing file is no reason to keep the entry; a name that points
        // outside the folder (a hand-edited list) deletes no file at all.
        if (nameProblem(m_label38).isEmpty())
            QFile::remove(performancePath(m_label38));
        m_entries.removeAt(m_selected);
        m_selected = -1;
        m_label52.clear();
        m_label38.clear();
    }
    m_label53 = QString::number(count());
    m_label38.clear();
    QByteArray text;
    for (int i = 0; i < count(); ++i) {
        select(i);
        if (!m_label38.isEmpty())
            text += m_label38.toUtf8() + CrLf;
    }
    // Replaced in one step: the old list stays whole if writing fails.
    const QString error = writeAtomically(listFilePath(), text + CrLf);
    if (!error.isEmpty())
        result.message = QStringLiteral("无法改写演奏列表文件“%1”：%2").arg(QDir::toNativeSeparators(listFilePath()), error);
    return result;
}

}  // namespace velorin
