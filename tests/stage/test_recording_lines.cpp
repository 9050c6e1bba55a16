// RecoMid's short lines: soft breaks every few characters, and the recording
// text recovered from the box after a hand edit.

#include "stage/RecordingLines.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace velorin;

TEST(RecordingLines, ShowAndAppendBreakEveryWidthCharactersOfALine)
{
    RecordingLines lines(4);
    EXPECT_EQ(lines.show(QStringLiteral("1213xx14xx")), QStringLiteral("1213\nxx14\nxx"));
    EXPECT_EQ(lines.append(QStringLiteral("30")), QStringLiteral("30"));
    EXPECT_EQ(lines.append(QStringLiteral("xx")), QStringLiteral("\nxx"));
    EXPECT_EQ(lines.shown(), QStringLiteral("1213\nxx14\nxx30\nxx"));
    EXPECT_EQ(lines.softBreaks(), (std::vector<qsizetype>{4, 9, 14}));
    // a real break starts a new line; "\r\n" and "\r" show as one break each, as in the box
    EXPECT_EQ(lines.show(QStringLiteral("12\r\n131415\r16")), QStringLiteral("12\n1314\n15\n16"));
    EXPECT_EQ(lines.softBreaks(), (std::vector<qsizetype>{7}));
    EXPECT_EQ(lines.show(QString()), QString());
    EXPECT_EQ(lines.append(QStringLiteral("12")), QStringLiteral("12"));
}

// A hand edit of the box: what the recording becomes. Box text "1213\nxx14\nxx"
// with soft breaks at 4 and 9.
struct EditCase {
    const char *what;
    const char *box;       // the box's plain text after the edit
    const char *recording; // the recording it stands for
};

class RecordingLinesEdit : public testing::TestWithParam<EditCase> {};

TEST_P(RecordingLinesEdit, GivesTheTextWithoutSoftBreaks)
{
    const EditCase c = GetParam();
    RecordingLines lines(4);
    lines.show(QStringLiteral("1213xx14xx"));
    EXPECT_EQ(lines.edited(QString::fromUtf8(c.box)), QString::fromUtf8(c.recording)) << c.what;
    EXPECT_EQ(lines.shown(), QString::fromUtf8(c.box));
    // appending afterwards keeps to the edited box
    const QString added = lines.append(QStringLiteral("30"));
    EXPECT_EQ(lines.edited(lines.shown()), QString::fromUtf8(c.recording) + QStringLiteral("30")) << c.what;
    EXPECT_TRUE(added.endsWith(QStringLiteral("30")));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, RecordingLinesEdit,
    testing::Values(EditCase{"nothing", "1213\nxx14\nxx", "1213xx14xx"},
                    EditCase{"typed inside a line", "12913\nxx14\nxx", "12913xx14xx"},
                    EditCase{"typed before a soft break", "12139\nxx14\nxx", "12139xx14xx"},
                    EditCase{"a real break typed", "12\n13\nxx14\nxx", "12\n13xx14xx"},
                    EditCase{"a real break typed at a soft break", "1213\n\nxx14\nxx", "1213\nxx14xx"},
                    EditCase{"a soft break deleted leaves the text", "1213xx14\nxx", "1213xx14xx"},
                    EditCase{"a selection across soft breaks replaced", "12ab\nxx", "12abxx"},
                    EditCase{"everything replaced", "30xx31", "30xx31"},
                    EditCase{"everything deleted", "", ""}));
