#include "noteeditor/DidFile.h"

#include "noteeditor/NoteSong.h"
#include "core/PlainFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cmath>
#include <string_view>
#include <vector>

namespace velorin {

namespace {

constexpr int kTrackLines = 2 * NoteTrackCount;
// A full song is under 100 KB; anything far larger is not one of ours.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

QByteArray joinColumns(const NoteSong &song, int track, int last, bool programs)
{
    QByteArray line;
    line.reserve((last + 1) * 5);
    for (int c = 0; c <= last; ++c) {
        if (c > 0)
            line += ',';
        line += QByteArray::number(programs ? song.program(c, track) : song.note(c, track));
    }
    return line;
}

// The leading decimal number of a piece, rounded: spaces before it are
// skipped and a piece without one reads as 0. False when the number is
// too large to be any value of the format.
bool readNumber(std::string_view piece, int *value)
{
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) {
        negative = piece[i] == '-';
        ++i;
    }
    double number = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        number = number * 10 + (piece[i] - '0');
        if (number > 1e6)
            return false;
    }
    if (i < piece.size() && piece[i] == '.') {
        double scale = 0.1;
        for (++i; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i, scale /= 10)
            number += (piece[i] - '0') * scale;
    }
    *value = int(std::nearbyint(negative ? -number : number));
    return true;
}

bool validNote(int v)
{
    return v == NoteEmpty || (v >= 0 && v < NoteRowCount) || (v >= NoteHeld && v < NoteHeld + NoteRowCount);
}

}  // namespace

QByteArray formatDid(const NoteSong &song)
{
    QByteArray out;
    for (int t = 0; t < NoteTrackCount; ++t) {
        const int last = song.lastUsedColumn(t);
        out += joinColumns(song, t, last, false);
        out += "\r\n";
        out += joinColumns(song, t, last, true);
        out += "\r\n";
    }
    out += ' ' + QByteArray::number(song.tempo()) + " \r\n";
    return out;
}

QString parseDid(const QByteArray &bytes, NoteSong &into)
{
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin < all.size();) {
        std::size_t end = all.find('\n', begin);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        begin = end + 1;
    }
    if (lines.size() < std::size_t(kTrackLines))
        return QCoreApplication::translate("DidFile", "文件只有 %1 行，音乐文件至少有 %2 行。").arg(lines.size()).arg(kTrackLines);

    into.clear();
    for (int l = 0; l < kTrackLines; ++l) {
        const int track = l / 2;
        const bool programs = l % 2 == 1;
        const std::string_view line = lines[std::size_t(l)];
        std::vector<std::string_view> pieces;
        for (std::size_t from = 0;;) {
            const std::size_t comma = line.find(',', from);
            pieces.push_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
            if (comma == std::string_view::npos || pieces.size() > std::size_t(NoteColumnCount))
                break;
            from = comma + 1;
        }
        if (pieces.size() > std::size_t(NoteColumnCount))
            return QCoreApplication::translate("DidFile", "第 %1 行有 %2 个数值，最多只能有 %3 个。").arg(l + 1).arg(pieces.size()).arg(NoteColumnCount);
        for (int c = 0; c < int(pieces.size()); ++c) {
            int value = 0;
            const bool read = readNumber(pieces[std::size_t(c)], &value);
            if (programs) {
                if (!read || value < 0 || value >= NoteRowCount)
                    return QCoreApplication::translate("DidFile", "第 %1 行第 %2 个数值不是 0 到 127 的乐器号。").arg(l + 1).arg(c + 1);
                into.setCell(c, track, into.note(c, track), value);
            } else {
                if (!read || !validNote(value))
                    return QCoreApplication::translate("DidFile", "第 %1 行第 %2 个数值不是音符。").arg(l + 1).arg(c + 1);
                if (NoteSong::isHeld(value) && (c == 0 || NoteSong::rowOf(into.note(c - 1, track)) != value - NoteHeld))
                    return QCoreApplication::translate("DidFile", "第 %1 行第 %2 个数值是延音，但前面没有它的音符。").arg(l + 1).arg(c + 1);
                into.setCell(c, track, value, 0);
            }
        }
    }
    const auto blank = [](std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; };
    if (lines.size() > std::size_t(kTrackLines) && !blank(lines[kTrackLines])) {
        int tempo = 0;
        if (!readNumber(lines[kTrackLines], &tempo) || tempo < NoteLeastTempo || tempo > NoteGreatestTempo)
            return QCoreApplication::translate("DidFile", "速度必须在 %1 到 %2 之间。").arg(NoteLeastTempo).arg(NoteGreatestTempo);
        into.setTempo(tempo);
    }
    return {};
}

bool saveDid(const NoteSong &song, const QString &path, QString *error)
{
    return PlainFile::save(path, formatDid(song), error);
}

bool loadDid(const QString &path, NoteSong &into, QString *error)
{
    QFile file(path);
    QString why;
    if (!PlainFile::openForReading(file, &why))
        why = QCoreApplication::translate("DidFile", "无法读取这个文件：%1。").arg(why);
    else if (file.size() > kLargestFile)
        why = QCoreApplication::translate("DidFile", "文件太大，不是音乐文件。");
    else
        why = parseDid(file.readAll(), into);
    if (error)
        *error = why;
    return why.isEmpty();
}

}  // namespace velorin
