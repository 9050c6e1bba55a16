/*
 * Checks the instrument name lookups against a text fixture and at the edges of their ranges.
 * readFixture() sorts the file into one map per section header, and the first test compares the
 * tables with those maps; the other two rely on literals written here. No test leaves state
 * behind, so they can run in any order.
 */
#include "sound/InstrumentCatalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>

using namespace velorin;

namespace {

// Reads the fixture: "[melodic]" / "[percussion]" sections of `<number> "<name>"` lines.
std::map<QString, std::map<int, QString>> readFixture()
{
    QFile file(QStringLiteral(VELORIN_SOURCE_DIR "/tests/sound/fixtures/catalogue.txt"));
    // EXPECT, because ASSERT needs a function returning void. After a failed open the maps come
    // back empty and the size checks in the caller end the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    std::map<QString, std::map<int, QString>> sections;
    QString section;
    static const QRegularExpression entry(QStringLiteral("^(\\d+) \"(.*)\"$"));
    while (!in.atEnd()) {
        // The header keeps its brackets as the key. Lines that are neither header nor entry are
        // skipped, and a repeated number overwrites the earlier name.
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('[')))
            section = line;
        else if (const auto m = entry.match(line); m.hasMatch())
            sections[section][m.captured(1).toInt()] = m.captured(2);
    }
    return sections;
}

}  // namespace

TEST(InstrumentCatalogue, EveryNameMatchesTheFixture)
{
    auto fixture = readFixture();
    const auto &melodic = fixture[QStringLiteral("[melodic]")];
    const auto &percussion = fixture[QStringLiteral("[percussion]")];
    ASSERT_EQ(melodic.size(), 128u);
    ASSERT_EQ(percussion.size(), 47u);

    const QStringList names = InstrumentCatalogue::melodicNames();
    // names.at() below needs a valid index, so a wrong length must end the test here.
    ASSERT_EQ(names.size(), 128);
    for (const auto &[program, name] : melodic) {
        EXPECT_EQ(names.at(program), name) << program;
        EXPECT_EQ(InstrumentCatalogue::melodicName(program), name) << program;
        EXPECT_FALSE(InstrumentCatalogue::englishProgramName(program).isEmpty());
    }
    for (const auto &[key, name] : percussion)
        EXPECT_EQ(InstrumentCatalogue::percussionName(key), name) << key;
}

TEST(InstrumentCatalogue, LookupsOutsideTheTablesAreEmpty)
{
    for (int bad : {-1, 128})
        EXPECT_TRUE(InstrumentCatalogue::melodicName(bad).isEmpty());
    // Keys 35..81 make 47, the count asserted above; 34 and 82 lie just outside.
    for (int bad : {34, 82, 0})
        EXPECT_TRUE(InstrumentCatalogue::percussionName(bad).isEmpty());
    EXPECT_EQ(InstrumentCatalogue::englishProgramName(65), QStringLiteral("Alto Sax"));
    EXPECT_EQ(InstrumentCatalogue::melodicNames().removeDuplicates(), 0);
    for (int bad : {-1, 16})
        EXPECT_TRUE(InstrumentCatalogue::familyName(bad).isEmpty());
}

TEST(InstrumentCatalogue, FamiliesNameEachGroupOfEightPrograms)
{
    QStringList families;
    for (int f = 0; f < InstrumentCatalogue::FamilyCount; ++f)
        families << InstrumentCatalogue::familyName(f);
    // removeDuplicates() returns how many entries it dropped, so 0 means no two families share a
    // name.
    EXPECT_EQ(families.removeDuplicates(), 0);
    EXPECT_EQ(families.value(0), QStringLiteral("钢琴"));
    EXPECT_EQ(families.value(3), QStringLiteral("吉他"));  // programs 24..31: nylon guitar onwards
    EXPECT_EQ(InstrumentCatalogue::englishProgramName(3 * InstrumentCatalogue::FamilySize),
              QStringLiteral("Acoustic Guitar (nylon)"));
}
