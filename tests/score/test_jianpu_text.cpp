// The jianpu text form: each kind of word read into a score, each problem
// reported at its place, lyrics under their notes, tunes written back to
// text and read again, a songbook typed from its usual jianpu, and texts in
// the core syntax jianpu-ly's users type.
#include "ScoreChecks.h"
#include "score/JianpuText.h"
#include "score/MusicXmlScore.h"

#include <QFile>

#include <gtest/gtest.h>

#include <QStringList>

using namespace velorin;
using velorin::test::beatsText;

namespace {

// The notes of a part's melody as "pitch:length", "r" for a rest, "~" after
// a note tied on, "@onset" where a note does not follow on from the last.
std::string melody(const Score &score, std::size_t part = 0)
{
    if (part >= score.parts.size() || score.parts[part].voices.empty())
        return {};
    std::string out;
    Beats at;
    for (const ScoreNote &note : score.parts[part].voices[0].notes) {
        if (!out.empty())
            out += ' ';
        if (note.onset != at)
            out += '@' + beatsText(note.onset) + ' ';
        out += (note.isRest() ? std::string("r") : std::to_string(note.pitch)) + ':' + beatsText(note.duration);
        if (note.tieToNext)
            out += '~';
        at = note.end();
    }
    return out;
}

std::string issuesText(const JianpuReading &reading)
{
    std::string out;
    for (const JianpuIssue &issue : reading.issues)
        out += (issue.kind == JianpuIssue::Kind::Error ? "E " : "W ") + std::to_string(issue.spot.line) + ':' +
               std::to_string(issue.spot.column) + '+' + std::to_string(issue.spot.length) + ' ' +
               issue.message.toStdString() + '\n';
    return out;
}

struct WordCase {
    const char *name;
    const char *text;
    const char *notes;
};

class JianpuWords : public testing::TestWithParam<WordCase> {};

TEST_P(JianpuWords, ReadAsTheirNotes)
{
    const JianpuReading reading = readJianpuText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(reading.issues.size(), 0u) << issuesText(reading);
    EXPECT_EQ(melody(reading.score), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Words, JianpuWords,
    testing::Values(WordCase{"Scale", "1 2 3 4 5 6 7 1'", "60:1 62:1 64:1 65:1 67:1 69:1 71:1 72:1"},
                    WordCase{"Octaves", "1'' 1, 1,, 8 9 '1", "84:1 48:1 36:1 72:1 74:1 72:1"},
                    WordCase{"Accidentals", "#1 b7 1# ♭3 ♯4", "61:1 70:1 61:1 63:1 66:1"},
                    WordCase{"Lengths", "q1 s1 d1 h1 1. q1. s1. 1..", "60:1/2 60:1/4 60:1/8 60:1/16 60:3/2 60:3/4 60:3/8 60:7/4"},
                    WordCase{"BackslashLengths", "1\\ 1\\\\", "60:1/2 60:1/4"},
                    WordCase{"Dashes", "1 - 2 - - - 3 - -", "60:2 62:4 64:3"},
                    WordCase{"Rests", "0 q0 0 - s0", "r:1 r:1/2 r:2 r:1/4"},
                    WordCase{"Tie", "5 ~ 5 ~ | q5 3", "67:1~ 67:1~ 67:1/2 64:1"},
                    WordCase{"Triplet", "3[ q1 q2 q3 ] 3[ 5 6 7 ] 1", "60:1/3 62:1/3 64:1/3 67:2/3 69:2/3 71:2/3 60:1"},
                    WordCase{"SlurBracketsIgnored", "(1 2) (3", "60:1 62:1 64:1"},
                    WordCase{"KeyG", "1=G 1 5 1'", "55:1 62:1 67:1"},
                    WordCase{"KeyFlatB", "1=bB 1 1=Bb 1 1=♭B 1", "58:1 58:1 58:1"},
                    WordCase{"KeySharpF", "1=#F 1 1=F# 7,", "54:1 53:1"},
                    WordCase{"MinorKey", "6=E 6 1", "64:1 55:1"},
                    WordCase{"KeyChangeMidway", "1 | 1=D 1", "60:1 62:1"},
                    WordCase{"BarLinesAndRepeats", "|: 1 2 3 4 :|: 5 - - - :| 1 - - - ||", "60:1 62:1 64:1 65:1 67:4 60:4"},
                    WordCase{"EndingsAreBarLines", "|: 1 - - - |1. 2 - - - :|2. 3 - - - ||", "60:4 62:4 64:4"},
                    // A chord: the notes of one word, top first, sharing its length.
                    WordCase{"Chords", "135 q1'35. 531", "67:1 @0 64:1 @0 60:1 72:3/4 @1 67:3/4 @1 64:3/4 67:1 @7/4 64:1 @7/4 60:1"},
                    WordCase{"ChordMarksGoWithTheirDegrees", ",135' 1b3#4 5,1'' 1=G 13", "79:1 @0 64:1 @0 48:1 66:1 @1 63:1 @1 60:1 "
                                                                                       "84:1 @2 55:1 59:1 @3 55:1"},
                    WordCase{"ChordDashesAndTies", "13 - ~ 15 | 3[ q13 q2 q3 ]", "64:2 @0 60:2~ 67:1 @2 60:1 64:1/3 @3 60:1/3 62:1/3 64:1/3"}),
    [](const testing::TestParamInfo<WordCase> &info) { return std::string(info.param.name); });

TEST(JianpuText, HeadersSetTitleMeterTempoAndPickup)
{
    const JianpuReading reading = readJianpuText(QStringLiteral("title=送别\n1=F 3/4,4 4.=40\n5, | 1 - 3 | 2 - - |\n"));
    ASSERT_EQ(reading.issues.size(), 0u) << issuesText(reading);
    const Score &score = reading.score;
    EXPECT_EQ(score.title, QStringLiteral("送别"));
    EXPECT_EQ(score.times.front().numerator, 3);
    EXPECT_EQ(score.pickup, Beats(1));
    ASSERT_EQ(score.keys.size(), 1u);
    EXPECT_EQ(score.keys.front().fifths, -1);
    EXPECT_DOUBLE_EQ(score.tempos.front().bpm, 60);  // forty dotted halves... dotted quarters
    EXPECT_EQ(melody(score), "60:1 65:2 69:1 67:3");

    // A first line "% title", "♩=" for the tempo, an upbeat found from a short first bar.
    const JianpuReading found = readJianpuText(QStringLiteral("% Auld Lang Syne\n♩=72 1=F\n5, | 1. q1 1 3 |"));
    EXPECT_EQ(found.issues.size(), 0u) << issuesText(found);
    EXPECT_EQ(found.score.title, QStringLiteral("Auld Lang Syne"));
    EXPECT_EQ(found.score.pickup, Beats(1));
    EXPECT_DOUBLE_EQ(found.score.tempos.front().bpm, 72);
    // 6=E is E minor: G major's signature, marked minor.
    const JianpuReading minor = readJianpuText(QStringLiteral("6=E 6"));
    ASSERT_EQ(minor.score.keys.size(), 1u);
    EXPECT_EQ(minor.score.keys.front().fifths, 1);
    EXPECT_TRUE(minor.score.keys.front().minor);
}

TEST(JianpuText, RepeatsBecomeThePlayOrder)
{
    const Score score = readJianpuText(QStringLiteral("1 1 1 1 | 2 2 2 2 |: 3 3 3 3 :| 4 4 4 4 |: 5 5 5 5 :|")).score;
    EXPECT_EQ(score.playOrder, (std::vector<ScoreSpan>{{Beats(0), Beats(12)}, {Beats(8), Beats(20)}, {Beats(16), Beats(20)}}));
    const Score fromStart = readJianpuText(QStringLiteral("1 2 3 4 :| 5 - - - ||")).score;
    EXPECT_EQ(fromStart.playOrder, (std::vector<ScoreSpan>{{Beats(0), Beats(4)}, {Beats(0), Beats(8)}}));
}

TEST(JianpuText, EndingsPlayEachOnItsPass)
{
    const Score two = readJianpuText(QStringLiteral("|: 1 - - - |1. 2 - - - :|2. 3 - - - ||")).score;
    EXPECT_EQ(two.playOrder, (std::vector<ScoreSpan>{{Beats(0), Beats(8)}, {Beats(0), Beats(4)}, {Beats(8), Beats(12)}}));
    EXPECT_EQ(two.endings, (std::vector<ScoreEnding>{{Beats(4), Beats(8), 1}, {Beats(8), Beats(12), 2}}));
    EXPECT_EQ(melody(two.unrolled()), "60:4 62:4 60:4 64:4");
    EXPECT_TRUE(two.unrolled().endings.empty());

    // Three endings after an opening bar; the last closes at its ||, and a
    // later :| repeats from there.
    const Score three = readJianpuText(QStringLiteral(
        "1 - - - |: 2 - - - |1. 3 - - - :|2. 4 - - - :|3. 5 - - - || 6 - - - :| 7 - - - ||")).score;
    EXPECT_EQ(three.endings, (std::vector<ScoreEnding>{{Beats(8), Beats(12), 1}, {Beats(12), Beats(16), 2}, {Beats(16), Beats(20), 3}}));
    EXPECT_EQ(melody(three.unrolled()), "60:4 62:4 64:4 62:4 65:4 62:4 67:4 69:4 69:4 71:4");
    // In a second part the marks are read but the first part's say how all is played.
    const Score parts = readJianpuText(QStringLiteral("|: 1 - - - |1. 2 - - - :|2. 3 - - - ||\nNextPart\n1 - - - | 2 - - - :|2. 3 - - - ||")).score;
    EXPECT_EQ(parts.endings, two.endings);
    EXPECT_EQ(melody(parts.unrolled(), 1), "60:4 62:4 60:4 64:4");
}

TEST(JianpuText, JianpuLyRepeatsPlayAsTheBarLinesSay)
{
    struct Pair {
        const char *braces;
        const char *barLines;
    };
    for (const Pair &pair : {Pair{"R{ 1 - - - } A{ 2 - - - | 3 - - - }", "|: 1 - - - |1. 2 - - - :|2. 3 - - - ||"},
                             Pair{"1 - - - R{ 2 2 } A{ 3 3 | 4 4 | 5 5 } 6 - - -", "1 - - - |: 2 2 |1. 3 3 :|2. 4 4 :|3. 5 5 || 6 - - -"},
                             Pair{"R{ 1 2 3 4 } 5 - - -", "|: 1 2 3 4 :| 5 - - -"}}) {
        const JianpuReading braces = readJianpuText(QString::fromUtf8(pair.braces));
        EXPECT_EQ(braces.issues.size(), 0u) << pair.braces << issuesText(braces);
        const Score barLines = readJianpuText(QString::fromUtf8(pair.barLines)).score;
        EXPECT_EQ(braces.score.playOrder, barLines.playOrder) << pair.braces;
        EXPECT_EQ(braces.score.endings, barLines.endings) << pair.braces;
        EXPECT_EQ(melody(braces.score.unrolled()), melody(barLines.unrolled())) << pair.braces;
    }
}

TEST(JianpuText, PartsAreBlocksOfTheirOwn)
{
    const JianpuReading reading =
        readJianpuText(QStringLiteral("1=G 4/4\nprogram=40\n3 2 1 - |\nNextPart\n1 5, 1 - |\nNextPart\nprogram=32\n1, - - - |\n"));
    ASSERT_EQ(reading.issues.size(), 0u) << issuesText(reading);
    ASSERT_EQ(reading.score.parts.size(), 3u);
    EXPECT_EQ(melody(reading.score, 1), "55:1 50:1 55:2");  // later parts keep the key
    EXPECT_EQ(reading.score.parts[0].program, 40);
    EXPECT_EQ(reading.score.parts[1].program, 0);
    EXPECT_EQ(reading.score.parts[2].program, 32);
    EXPECT_EQ(reading.score.parts[2].channel, 2);
    ASSERT_EQ(reading.noteSpots.size(), 3u);
    // A NextPart before any music begins no second part.
    EXPECT_EQ(readJianpuText(QStringLiteral("NextPart\n3/4 1 2 3 | 1")).score.parts.size(), 1u);
    EXPECT_EQ(readJianpuText(QStringLiteral("NextPart\n3/4 1 2 3 | 1")).score.times.front().numerator, 3);
    EXPECT_EQ(reading.noteSpots[1][1], (JianpuSpot{5, 3, 2, 40}));
}

struct IssueCase {
    const char *name;
    const char *text;
    const char *issues;  // "E|W line:column+length" each a line, then the message
    const char *notes;   // what is still read around the problem
};

class JianpuIssues : public testing::TestWithParam<IssueCase> {};

TEST_P(JianpuIssues, AreReportedAtTheirPlace)
{
    const JianpuReading reading = readJianpuText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(issuesText(reading), GetParam().issues);
    EXPECT_EQ(melody(reading.score), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, JianpuIssues,
    testing::Values(
        IssueCase{"UnknownWord", "1 2 x 3", "E 1:5+1 无法识别“x”\n", "60:1 62:1 64:1"},
        IssueCase{"OnSecondLine", "1 2\n3 4y", "E 2:3+2 无法识别“4y”\n", "60:1 62:1 64:1"},
        IssueCase{"DashFirst", "- 1", "E 1:1+1 “-”前面没有音符\n", "60:1"},
        IssueCase{"TieFirst", "~ 1", "E 1:1+1 “~”前面没有音符\n", "60:1"},
        IssueCase{"TieToOtherPitch", "1 ~ 2", "W 1:3+1 “~”两边的音高不同，没有连起来\n", "60:1 62:1"},
        IssueCase{"TieAtEnd", "1 ~", "W 1:3+1 “~”后面没有音符\n", "60:1"},
        IssueCase{"ShortBar", "1 2 3 4 | 5 6 7 | 1 - - - |", "W 1:17+1 这一小节只有3拍，应为4拍\n", "60:1 62:1 64:1 65:1 67:1 69:1 71:1 60:4"},
        IssueCase{"LongBar", "1 2 3 4 5 | 1 - - - |", "W 1:11+1 这一小节有5拍，超过了4拍\n", "60:1 62:1 64:1 65:1 67:1 60:4"},
        IssueCase{"HalfBeatShort", "3/4 1 2 3 | 1 2 q3 | 4 - - |", "W 1:20+1 这一小节只有2.5拍，应为3拍\n",
                  "60:1 62:1 64:1 60:1 62:1 64:1/2 65:3"},
        IssueCase{"PickupNotAsDeclared", "4/4,8 1 2 | 3 - - - |", "W 1:11+1 弱起小节应为0.5拍，这里是2拍\n", "60:1 62:1 64:4"},
        IssueCase{"TripletLeftOpen", "3[ q1 q2 q3 1", "E 1:1+2 连音组缺少“]”\n", "60:1/3 62:1/3 64:1/3 60:2/3"},
        IssueCase{"BarLineInsideTriplet", "3[ q1 q2 | q3 ]", "E 1:1+2 连音组缺少“]”\nE 1:15+1 “]”前面没有连音组的开头\n",
                  "60:1/3 62:1/3 64:1/2"},
        IssueCase{"TripletInTriplet", "3[ q1 3[ q2 q3 ]", "E 1:7+2 连音组里不能再套连音组\n", "60:1/3 62:1/3 64:1/3"},
        IssueCase{"CloseWithoutOpen", "1 ]", "E 1:3+1 “]”前面没有连音组的开头\n", "60:1"},
        IssueCase{"BadTime", "4/3 1", "E 1:1+3 拍号“4/3”无效\n", "60:1"},
        IssueCase{"BadKey", "1=H 1", "E 1:1+3 调号“1=H”无效\n", "60:1"},
        IssueCase{"BadTempo", "4=0 1", "E 1:1+3 速度“4=0”无效\n", "60:1"},
        IssueCase{"TempoNotWhole", "4=96.5 1", "E 1:1+6 速度“4=96.5”无效\n", "60:1"},
        IssueCase{"OutOfRange", "1'''''' 1", "E 1:1+7 “1''''''”超出了音域\n", "60:1"},
        IssueCase{"RestWithMarks", "#0 0'", "E 1:1+2 休止符“0”不能带升降号或高低点\nE 1:4+2 休止符“0”不能带升降号或高低点\n", ""},
        IssueCase{"ThreeDots", "1...", "E 1:1+4 附点太多：“1...”\n", ""},
        IssueCase{"BadProgram", "program=200\n1", "E 1:1+11 音色“200”无效，应为0到127\n", "60:1"},
        IssueCase{"MoreSyllablesThanNotes", "1 2\nL: a b c d", "W 2:8+1 歌词比音符多：从“c”起没有音符\n", "60:1 62:1"},
        IssueCase{"LyricsBeforeMusic", "L: 啊\n1", "W 1:4+1 歌词比音符多：从“啊”起没有音符\n", "60:1"},
        IssueCase{"RestInChord", "105 1", "E 1:1+3 和弦“105”里不能有休止符“0”\n", "60:1"},
        IssueCase{"ChordSignAfterItsDegrees", "13# 1", "E 1:1+3 和弦“13#”的升降号应写在音级前面\n", "60:1"},
        IssueCase{"ChordWithOnePitchTwice", "1 118", "E 1:3+3 和弦“118”里有两个相同的音\n", "60:1"},
        IssueCase{"ChordOutOfRange", "51'''''' 1", "E 1:1+8 “51''''''”超出了音域\n", "60:1"},
        IssueCase{"ChordTieToOtherPitches", "13 ~ 25", "W 1:4+1 “~”两边的音高不同，没有连起来\n", "64:1 @0 60:1 67:1 @1 62:1"},
        // An ending with a problem is left out; its bar line stays.
        IssueCase{"SecondEndingWithoutRepeat", "1 - - - |2. 2 - - - ||", "E 1:9+3 第2结尾应紧跟在反复记号后面，写作“:|2.”\n", "60:4 62:4"},
        IssueCase{"EndingNumberSkipped", "|: 1 - - - |1. 2 - - - :|3. 3 - - - ||",
                  "E 1:12+3 第1结尾后面缺少“:|2.”\nE 1:24+4 第3结尾前面没有第2结尾\n", "60:4 62:4 64:4"},
        IssueCase{"RepeatInsideEndingsWithoutTheNext", "|: 1 - - - |1. 2 - - - :| 3 - - - ||",
                  "E 1:12+3 第1结尾后面缺少“:|2.”\nE 1:24+2 “:|”后面缺少下一个结尾，应写作“:|2.”\n", "60:4 62:4 64:4"},
        IssueCase{"FirstEndingNeverGoesBack", "|: 1 - - - |1. 2 - - - ||", "E 1:12+3 第1结尾后面缺少“:|2.”\n", "60:4 62:4"},
        IssueCase{"BraceWithoutOpening", "1 } 2", "E 1:3+1 “}”前面没有“R{”或“A{”\n", "60:1 62:1"},
        IssueCase{"AlternativesWithoutRepeat", "1 A{ 2 }", "E 1:3+2 “A{”应紧跟在“R{ … }”后面\nE 1:8+1 “}”前面没有“R{”或“A{”\n", "60:1 62:1"},
        IssueCase{"RepeatLeftOpen", "R{ 1 2", "E 1:1+2 “R{”缺少“}”\n", "60:1 62:1"},
        IssueCase{"OneAlternative", "R{ 1 } A{ 2 }", "E 1:8+2 “A{ }”里只有一个结尾，应以“|”分开\n", "60:1 62:1"},
        IssueCase{"FirstEndingAfterRepeat", "1 - - - :|1. 2 - - - ||", "E 1:9+4 第1结尾应写作“|1.”，且前面的结尾已经结束\n", "60:4 62:4"}),
    [](const testing::TestParamInfo<IssueCase> &info) { return std::string(info.param.name); });

TEST(JianpuText, LastBarMayCompleteThePickup)
{
    // An upbeat of one beat: the last bar is short by as much, and that is no fault.
    const JianpuReading reading = readJianpuText(QStringLiteral("5, | 1 2 3 4 | 5 - - ||"));
    EXPECT_EQ(reading.issues.size(), 0u) << issuesText(reading);
    EXPECT_EQ(readJianpuText(QStringLiteral("5, | 1 2 3 4 | 5 - ||")).issues.size(), 1u);
}

TEST(JianpuText, FileRefusedOnErrorKeepsTheScore)
{
    Score score;
    score.title = QStringLiteral("before");
    QString why;
    EXPECT_FALSE(readJianpuFile(QByteArrayLiteral("1 2\n3 ?"), &score, &why));
    EXPECT_EQ(why, QStringLiteral("第2行第3列：无法识别“?”"));
    EXPECT_EQ(score.title, QStringLiteral("before"));
    // Warnings do not refuse a file; a byte-order mark is no word.
    EXPECT_TRUE(readJianpuFile(QByteArray("\xEF\xBB\xBFtitle=歌\n1 2 3 |"), &score, &why));
    EXPECT_EQ(score.title, QStringLiteral("歌"));
    EXPECT_EQ(melody(score), "60:1 62:1 64:1");
}

// The syllables of a verse, note by note ("." for a note without one).
std::string syllables(const Score &score, int verse = 1, std::size_t part = 0)
{
    std::string out;
    for (const ScoreNote &note : score.parts.at(part).voices.at(0).notes) {
        if (note.isRest())
            continue;
        std::string text = ".";
        for (const ScoreLyric &lyric : note.lyrics)
            if (lyric.verse == verse) {
                using S = ScoreLyric::Syllabic;
                text = lyric.text.toStdString();
                if (lyric.syllabic == S::Begin || lyric.syllabic == S::Middle)
                    text += '-';
            }
        out += (out.empty() ? "" : " ") + text;
    }
    return out;
}

struct LyricCase {
    const char *name;
    const char *text;
    const char *verse1;
    const char *verse2;
};

class JianpuLyrics : public testing::TestWithParam<LyricCase> {};

TEST_P(JianpuLyrics, GoUnderTheirNotes)
{
    const JianpuReading reading = readJianpuText(QString::fromUtf8(GetParam().text));
    ASSERT_EQ(reading.issues.size(), 0u) << issuesText(reading);
    EXPECT_EQ(syllables(reading.score, 1), GetParam().verse1);
    EXPECT_EQ(syllables(reading.score, 2), GetParam().verse2);
}

INSTANTIATE_TEST_SUITE_P(
    Lyrics, JianpuLyrics,
    testing::Values(LyricCase{"CharactersWithoutSpaces", "1 1 5 5 | 6 6 5 -\nL: 一闪一闪亮晶晶", "一 闪 一 闪 亮 晶 晶", ". . . . . . ."},
                    LyricCase{"PunctuationStaysWithItsCharacter", "1 2 3\nL: 你，好 啊。", "你， 好 啊。", ". . ."},
                    LyricCase{"HoldsSkipANote", "5 q3 q5 1' 2 3\nL: 长亭_外 - 边", "长 亭 . 外 . 边", ". . . . . ."},
                    LyricCase{"HyphensJoinSyllables", "1 2 3 4 5\nL: Twin- kle twin-kle star", "Twin- kle twin- kle star", ". . . . ."},
                    LyricCase{"TiedNotesTakeOneSyllable", "1 ~ 1 0 2\nL: a b", "a . b", ". . ."},
                    LyricCase{"LinesFollowOnVerseByVerse", "1 2\nL: 1. a b\nL: 2. c d\n3 4\nL: 1. e f\nL: 2. g h", "a b e f", "c d g h"},
                    LyricCase{"WordAcrossLines", "1 2\nL: a Hal-\n3 4\nL: le- lu", "a Hal- le- lu", ". . . ."},
                    LyricCase{"HanziLine", "1 2\nH: 春 天", "春 天", ". ."},
                    LyricCase{"OnTheLinesBelowUntilABlankLine", "1 2 3 4\nL:\n1. a b\nc\n\n5", "a b c . .", ". . . . ."}),
    [](const testing::TestParamInfo<LyricCase> &info) { return std::string(info.param.name); });

TEST(JianpuText, LyricSyllablesCarryHowTheyJoin)
{
    const Score score = readJianpuText(QStringLiteral("1 2 3 4\nL: Hal- le- lu- jah")).score;
    using S = ScoreLyric::Syllabic;
    std::vector<S> joins;
    for (const ScoreNote &note : score.parts[0].voices[0].notes)
        joins.push_back(note.lyrics.at(0).syllabic);
    EXPECT_EQ(joins, (std::vector<S>{S::Begin, S::Middle, S::Middle, S::End}));
    EXPECT_EQ(readJianpuText(QStringLiteral("1\nL: 春")).score.parts[0].voices[0].notes[0].lyrics.at(0),
              (ScoreLyric{1, QStringLiteral("春"), S::Single}));
}

// Tunes that use every part of the form: read, written, read again, the
// same score; written again, the same text.
const char *const kRoundTrips[] = {
    "title=Amazing Grace\n1=F 3/4 4=80\n5, | 1 - q3 q1 | 3 - 2 | 1 - 6, | 5, - 5, | 1 - q3 q1 | 3 - 2 | 5 - - ||\n"
    "L: 1. A- ma- zing _ grace how sweet the sound that saved a _ wretch like me\n"
    "L: 2. 'Twas grace that taught my heart to fear, and grace my fears re- lieved\n",
    "1=bE 6/8\n|: q5 q5 q5 1. | 3 q2 1. :| 3[ 1 2 3 ] q4 q5 | 5 - - ~ | q5 s6 s7 q1' 1. ||\nL: 春 眠 不 觉 晓 处 处 闻 啼 鸟 夜 来 风 雨 声 花 落 知\n",
    "1=G 4/4 4=96\n1 2 3 1 | 1 2 3 1 | 1=D 3 4 5 - | 4=120 3 4 5 - |\nNextPart\nprogram=32\n1, - 5,, - | 1, - 5,, - | 1, - 5,, - | 1, - - - |\n",
    "% Round\n2/4\n0 q#4 qb7 | s1'' s1, s0 s1 3 | 2/4 1 - ~ | 1 0 | 3/4 1 - - :| 1 - - |\n",
    "1=A 3/4\n|: 135 q1'3 q5 ,1'35 | 5,1 - ~ 5,1 :| #46 q2 q#4 5,7,2 |1. 135 - - :|2. 3[ q13 q24 q35 ] 1' - ||\n"
    "L: 一 二 三 四 五 六 七 八 九 十 百 千 万 亿\n",
    "2/4\n1 2 |: 3 4 |1. 5 - :|2. 6 - :|3. 7 - | 1' - || 1 - :| 2 - ||\n",
};

TEST(JianpuText, RoundTripGivesTheSameScoreAndText)
{
    for (const char *tune : kRoundTrips) {
        const JianpuReading first = readJianpuText(QString::fromUtf8(tune));
        ASSERT_FALSE(first.hasErrors()) << tune << issuesText(first);
        const QString text = jianpuText(first.score);
        const JianpuReading second = readJianpuText(text);
        EXPECT_EQ(second.issues.size(), 0u) << text.toStdString() << issuesText(second);
        EXPECT_EQ(second.score, first.score) << text.toStdString() << test::describe(first.score) << test::describe(second.score);
        EXPECT_EQ(syllables(second.score, 2), syllables(first.score, 2));
        EXPECT_EQ(jianpuText(second.score), text);
    }
}

TEST(JianpuText, ChordsAndEndingsComeBackAsTyped)
{
    const QString typed = QStringLiteral("1=A 3/4 4=120\n|: 135 q31' q5 1,35' | 5,1 - ~ 5,1 :|: #46 q2 q#4 5,7,2 |1. 135 - -\n"
                                         "L: 1. 一 二 三 四 五 六 七 八 九 十\n"
                                         ":|2. 1' - - ||\n"
                                         "L: 1. 百\n");
    const JianpuReading reading = readJianpuText(typed);
    ASSERT_EQ(reading.issues.size(), 0u) << issuesText(reading);
    EXPECT_EQ(jianpuText(reading.score).toStdString(), typed.toStdString());
}

// A score as another reader makes it: chords, a note across the bar line,
// lengths no single word has, a gap, off the sixty-fourth grid.
TEST(JianpuText, WritingAnyScoreKeepsItsSoundingNotes)
{
    Score score;
    score.keys = {{Beats(), 2, false}};  // D major
    ScorePart part;
    part.voices.push_back({{{Beats(0), Beats(5, 2), 74},
                            {Beats(0), Beats(5, 2), 62},
                            {Beats(5, 2), Beats(5, 2), 66, 80, false, false, 1, 1, {{1, QStringLiteral("long"), ScoreLyric::Syllabic::Single}}},
                            {Beats(6), Beats(1, 2), 69},
                            {Beats(7), Beats(31, 100), 71}}});
    score.parts.push_back(part);
    ScorePart drums;
    drums.drums = true;
    drums.channel = 9;
    drums.voices.push_back({{{Beats(0), Beats(1, 4), 36}}});
    score.parts.push_back(drums);
    score.normalise();

    const QString text = jianpuText(score);
    const JianpuReading reading = readJianpuText(text);
    EXPECT_FALSE(reading.hasErrors()) << text.toStdString() << issuesText(reading);
    ASSERT_EQ(reading.score.parts.size(), 1u) << text.toStdString();  // no drums in jianpu
    // The chord stays a chord (one word, "11'"), tied over the bar's cut like a note.
    EXPECT_EQ(melody(reading.score), "74:2~ @0 62:2~ 74:1/2 @2 62:1/2 66:3/2~ 66:1 r:1 69:1/2 r:1/2 71:1/4~ 71:1/16") << text.toStdString();
    EXPECT_EQ(syllables(reading.score), ". . . . long . . . .");
    EXPECT_EQ(reading.score.keys.front().fifths, 2);
}

// A syllable from a file (a karaoke MIDI file's text) with a line break,
// a tab or a control character in it stays one word on its lyric line.
TEST(JianpuText, ASyllableWithALineBreakIsOneWord)
{
    Score score;
    ScorePart part;
    part.voices.push_back({{{Beats(0), Beats(1), 60, 80, false, false, 1, 1, {{1, QStringLiteral("\r\nla\tla\x0c"), ScoreLyric::Syllabic::Single}}},
                            {Beats(1), Beats(1), 62, 80, false, false, 1, 1, {{1, QStringLiteral("mi"), ScoreLyric::Syllabic::Single}}}}});
    score.parts.push_back(part);
    score.normalise();
    const QString text = jianpuText(score);
    const JianpuReading reading = readJianpuText(text);
    EXPECT_FALSE(reading.hasErrors()) << text.toStdString() << issuesText(reading);
    EXPECT_EQ(syllables(reading.score), "lala mi") << text.toStdString();
}

// A triplet that opens or closes with a rest (as notation programs write
// them): the gap is a rest of the triplet, so every note after it stays on
// its beat. Written with plain rests, a triplet quarter's gap came out a
// sixty-fourth's remainder short and the rest of the voice ran early.
TEST(JianpuText, AGapBesideATripletIsARestOfTheTriplet)
{
    Score score;
    ScorePart part;
    auto triplet = [](Beats onset, int pitch) { return ScoreNote{onset, Beats(2, 3), pitch, 80, false, false, 3, 2}; };
    part.voices.push_back({{triplet(Beats(2, 3), 62), triplet(Beats(4, 3), 64),  // (rest) 2 3
                            {Beats(2), Beats(2), 65},
                            triplet(Beats(4), 67), triplet(Beats(14, 3), 69),    // 5 6 (rest)
                            {Beats(6), Beats(2), 71}}});
    score.parts.push_back(part);
    score.normalise();
    const QString text = jianpuText(score);
    const JianpuReading reading = readJianpuText(text);
    EXPECT_FALSE(reading.hasErrors()) << text.toStdString() << issuesText(reading);
    std::vector<std::pair<int, Beats>> notes, typed;
    for (const ScoreNote &n : score.parts[0].voices[0].notes)
        notes.push_back({n.pitch, n.onset});
    for (const ScoreNote &n : reading.score.parts.at(0).voices.at(0).notes)
        if (!n.isRest() && !n.tiedFromPrevious)
            typed.push_back({n.pitch, n.onset});
    EXPECT_EQ(typed, notes) << text.toStdString();
}

TEST(JianpuText, PlayOrderBeyondRepeatsIsWrittenAsPlayed)
{
    // From the second bar back to the start, as a D.C. would: no |: :| says that.
    Score score = readJianpuText(QStringLiteral("1 - - - | 2 - - - | 3 - - - |")).score;
    score.playOrder = {{Beats(0), Beats(8)}, {Beats(0), Beats(4)}};
    const Score read = readJianpuText(jianpuText(score)).score;
    EXPECT_TRUE(read.playOrder.empty());
    EXPECT_EQ(melody(read), "60:4 62:4 60:4");
}

TEST(JianpuText, KeylessScoreIsWrittenInItsBestKey)
{
    Score score;
    ScorePart part;
    for (int pitch : {66, 68, 70, 71, 73, 65})  // F# G# A# B C# E#: F# major's notes
        part.voices.resize(1), part.voices[0].notes.push_back({Beats(int(part.voices[0].notes.size())), Beats(1), pitch});
    score.parts.push_back(part);
    score.normalise();
    const QString text = jianpuText(score);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1=#F "))) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('#')), 1) << text.toStdString();  // no accidental but the key's
    EXPECT_EQ(melody(readJianpuText(text).score), "66:1 68:1 70:1 71:1 73:1 65:1");
}

}  // namespace

namespace {

// Melodic notes as heard, each voice's top line, a tied note as one:
// (pitch, onset, length).
std::vector<std::tuple<int, Beats, Beats>> heardNotes(const Score &score)
{
    std::vector<std::tuple<int, Beats, Beats>> notes;
    for (const ScorePart &part : score.parts) {
        if (part.drums)
            continue;
        for (const ScoreVoice &voice : part.voices) {
            const ScoreNote *last = nullptr;
            for (const ScoreNote &note : voice.notes) {
                if (note.isRest() || (last && last->onset == note.onset))
                    continue;  // a chord's lower notes
                if (note.tiedFromPrevious && last)
                    std::get<2>(notes.back()) += note.duration;
                else
                    notes.emplace_back(note.pitch, note.onset, note.duration);
                last = &note;
            }
        }
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

TEST(JianpuText, MusicXmlScoreWrittenAsTextKeepsItsMelody)
{
    QFile file(QStringLiteral(VELORIN_SOURCE_DIR "/tests/score/fixtures/features.musicxml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Score score;
    QString why;
    ASSERT_TRUE(readMusicXml(file.readAll(), &score, &why)) << why.toStdString();
    ASSERT_FALSE(score.playOrder.empty());
    const QString text = jianpuText(score);
    const JianpuReading reading = readJianpuText(text);
    EXPECT_FALSE(reading.hasErrors()) << text.toStdString() << issuesText(reading);
    // Its repeat with first and second endings is written as |: |1. :|2.
    EXPECT_EQ(reading.score.playOrder, score.playOrder) << text.toStdString();
    EXPECT_EQ(reading.score.endings, score.endings) << text.toStdString();
    const Score played = score.unrolled();
    EXPECT_EQ(heardNotes(reading.score.unrolled()), heardNotes(played)) << text.toStdString();
    EXPECT_EQ(test::lyricLine(reading.score.unrolled(), 1), test::lyricLine(played, 1));
    EXPECT_EQ(test::lyricLine(reading.score.unrolled(), 2), test::lyricLine(played, 2));
    EXPECT_EQ(reading.score.pickup, score.pickup);
}

}  // namespace
