// The note grid and its edits: row names, the last used column, and every
// edit keeping the encoding (a start, then held values of the same row).

#include "noteeditor/NoteSong.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace velorin;

namespace {

// One track as text, columns 0..n-1: "." empty, "S" a start on row 5, "h" a
// held value of row 5; other rows as numbers are not needed by these cases.
std::string track(const NoteSong &song, int t, int n)
{
    std::string s;
    for (int c = 0; c < n; ++c) {
        const int v = song.note(c, t);
        s += v < 0 ? '.' : v == 5 ? 'S' : v == 1005 ? 'h' : v == 7 ? 's' : v == 1007 ? 'k' : '?';
    }
    return s;
}

void put(NoteSong &song, int t, const std::string &cells, int program = 0)
{
    for (int c = 0; c < int(cells.size()); ++c) {
        const char k = cells[std::size_t(c)];
        const int v = k == 'S' ? 5 : k == 'h' ? 1005 : k == 's' ? 7 : k == 'k' ? 1007 : -1;
        song.setCell(c, t, v, v < 0 ? 0 : program);
    }
}

}  // namespace

TEST(NoteSong, RowNamesAndBlackKeys)
{
    EXPECT_EQ(NoteSong::rowName(67), QStringLiteral("5C"));   // note 60
    EXPECT_EQ(NoteSong::rowName(66), QStringLiteral("5C#"));  // note 61
    EXPECT_EQ(NoteSong::rowName(0), QStringLiteral("10G"));   // note 127
    EXPECT_EQ(NoteSong::rowName(127), QStringLiteral("0C"));  // note 0
    EXPECT_EQ(NoteSong::rowName(55), QStringLiteral("6C"));
    EXPECT_EQ(NoteSong::rowName(79), QStringLiteral("4C"));
    for (int row = 0; row < NoteRowCount; ++row)
        EXPECT_EQ(NoteSong::isBlackRow(row), NoteSong::rowName(row).endsWith(u'#')) << row;
}

TEST(NoteSong, ColumnMsFromTempo)
{
    const std::vector<std::pair<int, int>> cases = {{120, 125}, {100, 142}, {20, 1000}, {22, 1000}, {23, 500},
                                                    {29, 500},  {300, 50},  {37, 500},  {38, 333}};
    for (auto [tempo, ms] : cases)
        EXPECT_EQ(NoteSong::columnMs(tempo), ms) << tempo;
}

TEST(NoteSong, ClearAndLastUsedColumn)
{
    NoteSong song;
    EXPECT_EQ(song.lastUsedColumn(), 0);
    song.drawNote(3, 10, 40, 47, 0);
    song.drawNote(1, 10, 2, 2, 0);
    EXPECT_EQ(song.lastUsedColumn(), 47);
    EXPECT_EQ(song.lastUsedColumn(1), 2);
    EXPECT_EQ(song.lastUsedColumn(0), 0);
    song.drawNote(0, 0, 1000, 1000, 0);
    EXPECT_EQ(song.lastUsedColumn(), 1000);
    song.clear();
    EXPECT_TRUE(song.isEmpty());
    EXPECT_EQ(song.program(40, 3), 0);
}

struct EditCase {
    const char *name;
    std::string before;  // track 0
    std::function<void(NoteSong &)> edit;
    std::string after;
};

class Edits : public ::testing::TestWithParam<EditCase> {};

TEST_P(Edits, KeepTheEncoding)
{
    const EditCase &c = GetParam();
    NoteSong song;
    put(song, 0, c.before, 9);
    c.edit(song);
    EXPECT_EQ(track(song, 0, int(c.after.size())), c.after);
    EXPECT_TRUE(song.isWellFormed());
}

INSTANTIATE_TEST_SUITE_P(
    NoteSong, Edits,
    ::testing::Values(
        EditCase{"draw_span", "..........", [](NoteSong &s) { s.drawNote(0, 5, 3, 7, 0); }, "...Shhhh.."},
        EditCase{"draw_over_head_splits_tail", "..Shhh....", [](NoteSong &s) { s.drawNote(0, 7, 2, 3, 0); },
                 "..skSh...."},
        EditCase{"draw_inside_same_row_splits", "Shhhhh....", [](NoteSong &s) { s.drawNote(0, 5, 1, 2, 0); },
                 "SShShh...."},
        EditCase{"erase_from_held", "..Shhh.Sh.", [](NoteSong &s) { s.eraseNote(0, 4); }, ".......Sh."},
        EditCase{"erase_empty_does_nothing", "..Shhh....", [](NoteSong &s) { EXPECT_FALSE(s.eraseNote(0, 8)); },
                 "..Shhh...."},
        EditCase{"cut_closes_gap_and_splits", "Shhhhhhh..", [](NoteSong &s) { s.cut(2, 3); }, "ShShhh...."},
        EditCase{"insert_splits_held", "Shhh......", [](NoteSong &s) { s.insertColumns(2, 1); }, "Sh.Sh....."},
        EditCase{"paste_over_splits_tail", "..Shhhh...",
                 [](NoteSong &s) {
                     NoteSong other;
                     other.drawNote(0, 7, 0, 1, 0);
                     s.pasteOver(other.copy(0, 1), 1);
                 },
                 ".skShhh..."},
        EditCase{"copy_from_middle_starts_note", "Shhh......",
                 [](NoteSong &s) { s.pasteOver(s.copy(2, 3), 6); }, "Shhh..Sh.."},
        EditCase{"transpose_partial_splits", "Shhhh.....", [](NoteSong &s) { s.transpose(2, 3, false); },
                 "Sh??S....."}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

TEST(NoteSong, CutMovesColumnsAndEmptiesTheEnd)
{
    NoteSong song;
    song.drawNote(2, 20, 14, 14, 4);
    song.drawNote(5, 21, 1000, 1000, 6);
    song.cut(10, 13);
    EXPECT_EQ(song.note(10, 2), 20);
    EXPECT_EQ(song.program(10, 2), 4);
    EXPECT_EQ(song.note(14, 2), NoteEmpty);
    EXPECT_EQ(song.note(996, 5), 21) << "column 1000 moved to 996";
    for (int c = 997; c <= 1000; ++c)
        for (int t = 0; t < NoteTrackCount; ++t)
            EXPECT_EQ(song.note(c, t), NoteEmpty) << c;
}

TEST(NoteSong, InsertionPastTheEndIsClipped)
{
    NoteSong song;
    song.drawNote(0, 3, 990, 1000, 1);
    NoteClip clip;
    {
        NoteSong source;
        source.drawNote(0, 4, 0, 19, 2);
        clip = source.copy(0, 19);
    }
    // A 20-column block inserted at 995: what would pass 1000 is lost.
    song.pasteInsert(clip, 995);
    EXPECT_EQ(song.note(995, 0), 4);
    for (int c = 996; c <= 1000; ++c)
        EXPECT_EQ(song.note(c, 0), 1004) << c;
    EXPECT_EQ(song.note(990, 0), 3);
    EXPECT_EQ(song.note(994, 0), 1003);
    EXPECT_TRUE(song.isWellFormed());

    song.insertColumns(1000, 5);
    EXPECT_EQ(song.note(1000, 0), NoteEmpty);
    EXPECT_TRUE(song.isWellFormed());
}

TEST(NoteSong, TransposeWrapsWithinEachKind)
{
    NoteSong song;
    song.drawNote(0, 0, 0, 1, 0);      // start 0, held 1000
    song.drawNote(1, 127, 0, 1, 0);    // start 127, held 1127
    song.transpose(0, NoteLastColumn, true);
    EXPECT_EQ(song.note(0, 0), 127);
    EXPECT_EQ(song.note(1, 0), 1127);
    EXPECT_EQ(song.note(0, 1), 126);
    song.transpose(0, NoteLastColumn, false);
    song.transpose(0, NoteLastColumn, false);
    EXPECT_EQ(song.note(0, 1), 0);
    EXPECT_EQ(song.note(1, 1), 1000);
    EXPECT_EQ(song.note(0, 0), 1);
}

TEST(NoteSong, ProgramOfASelectionOnlyWhereTheTrackHasNotes)
{
    NoteSong song;
    song.drawNote(0, 5, 2, 4, 1);
    song.setProgram(0, 0, 10, 33);
    EXPECT_EQ(song.program(1, 0), 0);
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(song.program(c, 0), 33);
}
