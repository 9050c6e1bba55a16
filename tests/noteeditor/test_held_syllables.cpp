// A syllable held over notes is marked on them, verse by verse; a tie, a
// rest or a verse that simply ends holds nothing.
#include "noteeditor/ScoreSheet.h"
#include "score/JianpuText.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {

struct HeldCase {
    const char *text;
    const char *held;  // per note of the first part, verse by verse: '-' held, '.' not
};

void PrintTo(const HeldCase &c, std::ostream *os) { *os << c.text; }

class HeldSyllables : public ::testing::TestWithParam<HeldCase> {};

}  // namespace

TEST_P(HeldSyllables, MarkedUnderTheNotesTheyAreHeldOver)
{
    const JianpuReading reading = readJianpuText(QString::fromUtf8(GetParam().text));
    ASSERT_FALSE(reading.hasErrors()) << reading.firstError().toStdString();
    JianpuSheet sheet;
    QString why;
    ASSERT_TRUE(buildScoreSheet(reading.score, {}, &sheet, &why)) << why.toStdString();
    std::string held;
    for (int verse = 0; verse < sheet.verses; ++verse) {
        if (verse > 0)
            held += ' ';
        for (const JianpuBar &bar : sheet.parts.at(0).bars)
            for (const JianpuNote &n : bar.notes)
                held += std::size_t(verse) < n.holdsLyric.size() && n.holdsLyric[std::size_t(verse)] ? '-' : '.';
    }
    EXPECT_EQ(held, GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, HeldSyllables,
    ::testing::Values(HeldCase{"1 2 3 4 |\nL: 一 _ 二 三", ".-.."},
                      HeldCase{"1 2 3 4 |\nL: 一 _ _ 二", ".--."},
                      // the second verse holds elsewhere, and ends early
                      HeldCase{"1 2 3 4 |\nL: 1. 一 _ 二 三\nL: 2. 四 五 _ 六", ".-.. ..-."},
                      HeldCase{"1 2 3 4 |\nL: 一 二", "...."},  // a short verse ends
                      HeldCase{"1 ~ 1 2 3 |\nL: 一 二 三", "...."},  // the tie says it
                      HeldCase{"1 ~ 1 2 3 |\nL: 一 _ 二", ".--."},  // over the tie and on
                      HeldCase{"1 2 0 3 |\nL: 一 _ 二", ".-.."},  // the rest ends it
                      HeldCase{"1 - - 2 ~ | 2 3 4 5 |\nL: 一 二 _ 三 四", "..--.."},  // across the bar line
                      HeldCase{"1 2 3 4 |", ""}));
