#include "noteeditor/window/JianpuPrintFont.h"

#include "ui/Art.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace velorin::JianpuPrintFont {

namespace {

const QString kFamily = QStringLiteral("Velorin Sheet");

std::uint32_t u32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t u16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return std::uint16_t(p[0] << 8 | p[1]);
}

void put32(QByteArray &b, std::uint32_t v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(bytes, 4);
}

void put16(QByteArray &b, std::uint16_t v)
{
    const char bytes[] = {char(v >> 8), char(v)};
    b.append(bytes, 2);
}

// Code points a sheet's text never means: controls (the tab shares the
// space's glyph) and the radicals that share the glyphs of common
// characters.
bool leftOut(std::uint32_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x2e80 && c < 0x2fe0);
}

// Character to glyph, from the full-range (format 12) Unicode subtable.
std::map<std::uint32_t, std::uint32_t> characters(const QByteArray &cmap)
{
    std::map<std::uint32_t, std::uint32_t> map;
    const int count = u16(cmap, 2);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 4 + i * 8;
        const std::uint32_t offset = u32(cmap, record + 4);
        if (u16(cmap, record) != 3 || u16(cmap, record + 2) != 10 || u16(cmap, offset) != 12)
            continue;
        const std::uint32_t groups = u32(cmap, offset + 12);
        if (qsizetype(offset) + 16 + qsizetype(groups) * 12 > cmap.size())
            return {};
        for (std::uint32_t g = 0; g < groups; ++g) {
            const qsizetype at = offset + 16 + g * 12;
            const std::uint32_t first = u32(cmap, at), last = u32(cmap, at + 4), glyph = u32(cmap, at + 8);
            for (std::uint32_t c = first; c <= last && c <= 0x10ffff; ++c)
                if (!leftOut(c))
                    map[c] = glyph + (c - first);
        }
        break;
    }
    return map;
}

QByteArray cmapTable(const std::map<std::uint32_t, std::uint32_t> &map)
{
    QByteArray groups;
    std::uint32_t count = 0;
    for (auto it = map.begin(); it != map.end();) {
        const std::uint32_t first = it->first, glyph = it->second;
        std::uint32_t last = first;
        for (++it; it != map.end() && it->first == last + 1 && it->second == glyph + (last + 1 - first); ++it)
            ++last;
        put32(groups, first);
        put32(groups, last);
        put32(groups, glyph);
        ++count;
    }
    // One subtable under two names: Unicode, and Windows full Unicode.
    // Without the first, FreeType makes up a Unicode map of its own from
    // the glyph names, which Qt would then use.
    QByteArray table;
    put16(table, 0);  // version
    put16(table, 2);
    put16(table, 0);
    put16(table, 4);
    put32(table, 20);
    put16(table, 3);
    put16(table, 10);
    put32(table, 20);
    put16(table, 12);  // format 12
    put16(table, 0);
    put32(table, 16 + groups.size());
    put32(table, 0);
    put32(table, count);
    return table + groups;
}

QByteArray nameTable(const QString &style)
{
    const QString fullName = kFamily + u' ' + style;
    QString postScript = fullName;
    postScript.replace(u' ', u'-');
    const QList<std::pair<int, QString>> names = {{1, kFamily}, {2, style}, {4, fullName}, {6, postScript}};
    QByteArray strings;
    QByteArray records;
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (QChar ch : text)
            put16(utf16, ch.unicode());
        put16(records, 3);       // Windows
        put16(records, 1);       // Unicode BMP
        put16(records, 0x409);   // en-US
        put16(records, std::uint16_t(id));
        put16(records, std::uint16_t(utf16.size()));
        put16(records, std::uint16_t(strings.size()));
        strings += utf16;
    }
    QByteArray table;
    put16(table, 0);
    put16(table, std::uint16_t(names.size()));
    put16(table, std::uint16_t(6 + records.size()));
    return table + records + strings;
}

std::uint32_t checksum(const QByteArray &table)
{
    std::uint32_t sum = 0;
    for (qsizetype at = 0; at < table.size(); at += 4) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word = word << 8 | (at + i < table.size() ? std::uint8_t(table[at + i]) : 0u);
        sum += word;
    }
    return sum;
}

// Writes the font of one weight as an OpenType file of its own, a table at
// a time (the outlines alone are megabytes); false when the font has no
// full-range Unicode map to start from or the file could not be written.
bool writeDerivedFont(const QRawFont &font, const QString &style, QIODevice &out)
{
    const std::map<std::uint32_t, std::uint32_t> map = characters(font.fontTable("cmap"));
    if (map.empty())
        return false;
    // Layout tables that only position glyphs stay; the substitutions go.
    std::map<QByteArray, QByteArray> tables;
    for (const char *tag : {"CFF ", "CFF2", "glyf", "loca", "cvt ", "fpgm", "prep", "gasp", "head", "hhea", "hmtx",
                            "maxp", "OS/2", "post", "GDEF", "GPOS", "kern"}) {
        QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables[QByteArray(tag)] = std::move(table);
    }
    const bool cff = tables.count("CFF ") || tables.count("CFF2");
    if (!tables.count("head") || !tables.count("hmtx") || !(cff || tables.count("glyf")))
        return false;
    tables["cmap"] = cmapTable(map);
    tables["name"] = nameTable(style);

    const auto count = std::uint16_t(tables.size());
    std::uint16_t power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray directory;
    put32(directory, cff ? 0x4f54544fu : 0x00010000u);  // 'OTTO' or TrueType
    put16(directory, count);
    put16(directory, std::uint16_t(power * 16));
    put16(directory, log);
    put16(directory, std::uint16_t(count * 16 - power * 16));
    qsizetype offset = 12 + qsizetype(count) * 16;
    for (const auto &[tag, table] : tables) {  // the map keeps the tags sorted
        directory += tag;
        put32(directory, checksum(table));
        put32(directory, std::uint32_t(offset));
        put32(directory, std::uint32_t(table.size()));
        offset += (table.size() + 3) & ~qsizetype(3);
    }
    bool ok = out.write(directory) == directory.size();
    for (const auto &[tag, table] : tables) {
        const QByteArray padding((4 - table.size() % 4) % 4, '\0');
        ok = ok && out.write(table) == table.size() && out.write(padding) == padding.size();
    }
    return ok;
}

QString makeFamily()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    bool any = false;
    for (const auto &[weight, style] : {std::pair{QFont::Normal, QStringLiteral("Regular")},
                                        std::pair{QFont::Bold, QStringLiteral("Bold")}}) {
        const QString path = folder.filePath(style + QStringLiteral(".otf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !writeDerivedFont(QRawFont::fromFont(Art::font(12, weight)), style, file)
            || !file.flush())
            continue;
        file.close();
        any = QFontDatabase::addApplicationFont(path) >= 0 || any;
    }
    return any && QFontDatabase::families().contains(kFamily) ? kFamily : QString();
}

}  // namespace

QString family()
{
    static const QString made = makeFamily();
    return made.isEmpty() ? Art::fontFamily() : made;
}

}  // namespace velorin::JianpuPrintFont
