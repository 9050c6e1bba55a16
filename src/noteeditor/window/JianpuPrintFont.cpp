#include "noteeditor/window/JianpuPrintFont.h"

#include "ui/Art.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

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

// Where the suite's font of one weight lives: its file and the face in it.
struct Source {
    QString file;
    int face = 0;
};

std::optional<Source> sourceOf(const QFont &font)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(font.family().toUtf8().constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.weight() >= QFont::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<Source> source;
    FcChar8 *file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
        && FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
        source = Source{QFile::decodeName(reinterpret_cast<const char *>(file)), index & 0xffff};
    if (match)
        FcPatternDestroy(match);
    return source;
}

struct Entry {
    std::uint32_t checksum = 0, offset = 0, length = 0;
};

// The table directory of one face of an OpenType file or collection.
std::map<QByteArray, Entry> directoryOf(QFile &file, int face)
{
    std::map<QByteArray, Entry> tables;
    QByteArray head = file.read(12);
    qint64 at = 0;
    if (head.startsWith("ttcf")) {
        if (face >= int(u32(head, 8)) || !file.seek(12 + qint64(face) * 4))
            return {};
        at = u32(file.read(4), 0);
        if (!file.seek(at))
            return {};
        head = file.read(12);
    }
    const int count = u16(head, 4);
    const QByteArray records = file.read(qint64(count) * 16);
    if (head.size() < 12 || records.size() < count * 16)
        return {};
    for (int i = 0; i < count; ++i)
        tables[records.mid(i * 16, 4)] = {u32(records, i * 16 + 4), u32(records, i * 16 + 8), u32(records, i * 16 + 12)};
    return tables;
}

// Writes the font of one weight as an OpenType file of its own: the
// source's tables copied a piece at a time (the outlines alone are
// megabytes), a new character map and names. False when the source is not
// the face Qt draws with, has no full-range Unicode map, or a write fails.
bool writeDerivedFont(const QFont &font, const QString &style, QIODevice &out)
{
    const std::optional<Source> source = sourceOf(font);
    if (!source)
        return false;
    QFile in(source->file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    std::map<QByteArray, Entry> entries = directoryOf(in, source->face);
    auto read = [&in](const Entry &e) { return in.seek(e.offset) ? in.read(e.length) : QByteArray(); };
    // The same face as Qt's: the weights share a character map, not a head.
    const QRawFont drawn = QRawFont::fromFont(font);
    const QByteArray cmap = entries.count("cmap") ? read(entries["cmap"]) : QByteArray();
    const QByteArray head = entries.count("head") ? read(entries["head"]) : QByteArray();
    if (cmap.isEmpty() || head.isEmpty() || cmap != drawn.fontTable("cmap") || head != drawn.fontTable("head"))
        return false;
    const std::map<std::uint32_t, std::uint32_t> map = characters(cmap);
    if (map.empty())
        return false;

    // Copied: outlines, metrics, and the layout tables that only position
    // glyphs; the substitutions stay behind.
    std::map<QByteArray, QByteArray> made{{"cmap", cmapTable(map)}, {"name", nameTable(style)}};
    std::map<QByteArray, Entry> tables;
    for (const char *tag : {"CFF ", "CFF2", "glyf", "loca", "cvt ", "fpgm", "prep", "gasp", "head", "hhea", "hmtx",
                            "maxp", "OS/2", "post", "GDEF", "GPOS", "kern"}) {
        if (entries.count(tag))
            tables[tag] = entries[tag];
    }
    const bool cff = tables.count("CFF ") || tables.count("CFF2");
    if (!tables.count("head") || !tables.count("hmtx") || !(cff || tables.count("glyf")))
        return false;
    for (const auto &[tag, bytes] : made)
        tables[tag] = {checksum(bytes), 0, std::uint32_t(bytes.size())};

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
    qint64 offset = 12 + qint64(count) * 16;
    for (const auto &[tag, e] : tables) {  // the map keeps the tags sorted
        directory += tag;
        put32(directory, e.checksum);
        put32(directory, std::uint32_t(offset));
        put32(directory, e.length);
        offset += (qint64(e.length) + 3) & ~qint64(3);
    }
    bool ok = out.write(directory) == directory.size();
    for (const auto &[tag, e] : tables) {
        if (made.count(tag)) {
            ok = ok && out.write(made[tag]) == made[tag].size();
        } else {
            ok = ok && in.seek(e.offset);
            for (qint64 left = e.length; ok && left > 0;) {
                const QByteArray piece = in.read(std::min<qint64>(left, 1 << 20));
                ok = !piece.isEmpty() && out.write(piece) == piece.size();
                left -= piece.size();
            }
        }
        const QByteArray padding((4 - e.length % 4) % 4, '\0');
        ok = ok && out.write(padding) == padding.size();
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
        if (!file.open(QIODevice::WriteOnly) || !writeDerivedFont(Art::font(12, weight), style, file) || !file.flush())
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
