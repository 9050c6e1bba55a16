#include "piano/PianoSettings.h"

#include "core/AppPaths.h"
#include "core/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace velorin {

PianoSettings PianoSettings::scaleDefaults(int deviceId)
{
    PianoSettings s;
    s.deviceId = deviceId;
    return s;
}

PianoSettings PianoSettings::pianoDefaults(int deviceId)
{
    PianoSettings s;
    s.deviceId = deviceId;
    for (int i = 0; i < 12; ++i)
        s.drumPads[std::size_t(i)] = 112 + i;
    return s;
}

QString PianoSettings::defaultPath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("config.dat"));
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One number at `pos`: skips blanks first; the number ends at a blank, a
// comma (taken with it) or the end. False for anything else or a value
// outside [least, greatest].
bool nextNumber(const QByteArray &text, qsizetype &pos, long long least, long long greatest, int &value)
{
    const qsizetype n = text.size();
    while (pos < n && isSpace(text[pos]))
        ++pos;
    qsizetype p = pos;
    bool negative = false;
    if (p < n && (text[p] == '-' || text[p] == '+'))
        negative = text[p++] == '-';
    const qsizetype digitsStart = p;
    long long v = 0;
    while (p < n && text[p] >= '0' && text[p] <= '9') {
        v = v * 10 + (text[p] - '0');
        if (v > (1LL << 40))
            return false;
        ++p;
    }
    if (p == digitsStart)
        return false;
    if (p < n && !isSpace(text[p]) && text[p] != ',')
        return false;
    if (p < n && text[p] == ',')
        ++p;
    if (negative)
        v = -v;
    if (v < least || v > greatest)
        return false;
    value = int(v);
    pos = p;
    return true;
}

}  // namespace

int PianoSettings::parse(const QByteArray &text, PianoSettings &values)
{
    constexpr long long Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr long long Int32Max = std::numeric_limits<std::int32_t>::max();
    constexpr long long Int16Min = std::numeric_limits<std::int16_t>::min();
    constexpr long long Int16Max = std::numeric_limits<std::int16_t>::max();
    qsizetype pos = 0;
    int taken = 0;
    int v = 0;
    if (!nextNumber(text, pos, Int32Min, Int32Max, v))
        return taken;
    values.deviceId = v;
    ++taken;
    for (int &bank : values.banks) {
        if (!nextNumber(text, pos, Int16Min, Int16Max, v))
            return taken;
        // A hand-edited bank outside the program range would send an invalid
        // program change.
        bank = std::clamp(v, 0, 127);
        ++taken;
    }
    for (int &pad : values.drumPads) {
        if (!nextNumber(text, pos, Int16Min, Int16Max, v))
            return taken;
        pad = v;
        ++taken;
    }
    return taken;
}

int PianoSettings::read(const QString &path, PianoSettings &values, QString *why)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return 0;  // no settings yet: the starting values stay, quietly
    QFile file(path);
    if (!PlainFile::openForReading(file, why))
        return 0;
    // 17 numbers fit in far less; a huge file is not ours.
    return parse(file.read(64 * 1024), values);
}

QByteArray PianoSettings::format() const
{
    auto number = [](int v) {
        QByteArray t = v < 0 ? QByteArray("-") : QByteArray(" ");
        t += QByteArray::number(v < 0 ? -qint64(v) : qint64(v));
        t += ' ';
        return t;
    };
    QByteArray out = number(deviceId) + "\r\n";
    for (int b : banks)
        out += number(b);
    out += "\r\n";
    for (int d : drumPads)
        out += number(d);
    out += "\r\n";
    return out;
}

bool PianoSettings::write(const QString &path, QString *why) const
{
    return PlainFile::save(path, format(), why);
}

}  // namespace velorin
