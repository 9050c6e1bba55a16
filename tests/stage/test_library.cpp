/*
 * Exercises the performance library on a real temporary folder and compares both its memory and
 * the bytes on disk. A library is a list file, lb.tnr, with one name per line, plus one .tnr file
 * per name; saving appends to both, and deleting rewrites the list and removes the file. Tests
 * write or save files, reload through a new library object, then select a row, on which Duqu and
 * deleteSelected act. A message is empty when there is nothing to report, and load has to come
 * before the other calls.
 */
#include "stage/PerformanceLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by the argument's namespace, so these overloads must sit in the one
// Qt's types live in. Without them a failed comparison would print a string as a list of its
// elements.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// The separator shows where one entry ends, which matters when names contain spaces.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace velorin;

namespace {

// The members depend on their order: dir must exist before folder takes its path, and folder
// before library is built from it. The folder itself is not created here, so a test can start with
// none.
class Library : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return folder + QLatin1Char('/') + name; }
    // Opening with WriteOnly empties an existing file, so the bytes given are its whole content
    // afterwards. The QFile closes, and so flushes, when the function returns.
    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(folder);
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker keeps an absent file apart from an empty one, which reads as no bytes.
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Folders are listed too, so a stray one would fail a comparison, and sorting by name makes
    // the expected order fixed.
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    // A library with three saved performances, loaded afresh from disk.
    void saveThree()
    {
        ASSERT_EQ(library.load(), "");
        for (const char *name : {"a", "b", "c"})
            ASSERT_TRUE(library.save(QStringLiteral("1213"), QString::fromUtf8(name), QStringLiteral("100000")).stored);
        fresh();
    }
    // Replaces the object, so that what the test sees next comes from disk and not from what the
    // old object remembered. The selection goes with it.
    void fresh()
    {
        library = PerformanceLibrary(folder);
        ASSERT_EQ(library.load(), "");
    }

    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("musica"));
    PerformanceLibrary library{folder};
};

}  // namespace

TEST_F(Library, LoadCreatesAMissingFolderAndListFile)
{
    EXPECT_EQ(library.load(), "");
    EXPECT_EQ(files(), QStringList{"lb.tnr"});
    EXPECT_EQ(read("lb.tnr"), "");
    EXPECT_EQ(library.count(), 0);
    // Label53 is the number of entries as text and Label52 the selected row. After a load Label52
    // reads 0 although selected() is -1.
    EXPECT_EQ(library.Label53(), "0");
    EXPECT_EQ(library.Label52(), "0");
    EXPECT_EQ(library.selected(), -1);
}

TEST_F(Library, LoadReportsAFolderItCannotCreate)
{
    QFile blocker(folder);  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(library.load().isEmpty());
    EXPECT_EQ(library.count(), 0);
}

TEST_F(Library, ListFileReading)
{
    // Each case gives the raw list file and the names it must yield. Empty lines make no entry, so
    // they are not in the count that Label53 shows either.
    const struct {
        QByteArray bytes;
        QStringList names;
    } cases[] = {
        {"", {}},
        {"\r\n", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},                      // last line without CR LF is kept
        {"a\r\n\r\n\r\nb\r\n\r\n", {"a", "b"}},      // empty lines, as a delete leaves them
        {"a\nb\n", {"a", "b"}},                      // edited with a Linux editor
        {"小星星140509\r\n月亮代表我的心120000", {"小星星140509", "月亮代表我的心120000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        write("lb.tnr", c.bytes);
        fresh();
        EXPECT_EQ(library.entries(), c.names);
        EXPECT_EQ(library.Label53(), QString::number(c.names.size()));
    }
}

// A library written by a Chinese-language Windows system: GBK bytes, made
// here by iconv -f UTF-8 -t GBK. Lines that are valid UTF-8 stay UTF-8, so a
// name saved here after an old one reads right too.
TEST_F(Library, GbkListAndPerformanceRead)
{
    // The literal is split because a hex escape takes every hex digit after it, so \xd7 would run
    // on into 140509.
    const QByteArray gbkName("\xd0\xa1\xd0\xc7\xd0\xc7" "140509");  // 小星星140509
    write("lb.tnr", gbkName + "\r\n" + QStringLiteral("月亮120000").toUtf8() + "\r\n");
    // The file name is the decoded text, not the GBK bytes of the list line, so Duqu finds the
    // file only if the line was decoded correctly.
    write(QStringLiteral("小星星140509.tnr"), "1213xx\r\n");
    fresh();
    ASSERT_EQ(library.entries(), (QStringList{"小星星140509", "月亮120000"}));
    library.select(0);
    const PerformanceLibrary::LoadResult loaded = library.Duqu();
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(loaded.text, "1213xx\r\n");

    // Saving into that list appends a UTF-8 line and keeps the GBK one as it was.
    ASSERT_TRUE(library.save(QStringLiteral("12"), QStringLiteral("新"), QStringLiteral("010101")).stored);
    // A save must not convert the lines already there, only add its own behind them.
    EXPECT_TRUE(read("lb.tnr").startsWith(gbkName + "\r\n"));
    fresh();
    EXPECT_EQ(library.entries(), (QStringList{"小星星140509", "月亮120000", "新010101"}));

    // Bytes that are neither UTF-8 nor GBK still give a name, not a crash.
    EXPECT_FALSE(PerformanceLibrary::decodeLine(QByteArray("\xff\xfe\x81", 3)).isEmpty());
}

TEST_F(Library, SaveWritesUtf8LinesEndingInCrLf)
{
    ASSERT_EQ(library.load(), "");
    // The third argument is joined to the name, and the result serves both as the list line and,
    // with .tnr added, as the file name.
    const PerformanceLibrary::SaveResult r = library.save(QStringLiteral("12xx13"), QStringLiteral("小星星"), QStringLiteral("140509"));
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(read("lb.tnr"), QStringLiteral("小星星140509\r\n").toUtf8());
    EXPECT_EQ(read(QStringLiteral("小星星140509.tnr")), "12xx13\r\n");
    EXPECT_EQ(library.entries(), QStringList{"小星星140509"});
    EXPECT_EQ(library.Label53(), "1");

    // A hand-edited recording with bare line breaks is stored with CR LF.
    ASSERT_TRUE(library.save(QStringLiteral("12\n13"), QStringLiteral("b"), QStringLiteral("000000")).stored);
    EXPECT_EQ(read("b000000.tnr"), "12\r\n13\r\n");
}

TEST_F(Library, TwoSavesInOneSecondShareOneFileAndAreListedTwice)
{
    ASSERT_EQ(library.load(), "");
    ASSERT_TRUE(library.save(QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("101010")).stored);
    ASSERT_TRUE(library.save(QStringLiteral("1314"), QStringLiteral("x"), QStringLiteral("101010")).stored);
    EXPECT_EQ(read("lb.tnr"), "x101010\r\nx101010\r\n");
    // The second save is appended to the first one's file, so either of the two list entries loads
    // both recordings, one after the other.
    EXPECT_EQ(read("x101010.tnr"), "12\r\n1314\r\n");
    fresh();
    EXPECT_EQ(library.entries(), (QStringList{"x101010", "x101010"}));
    library.select(1);
    EXPECT_EQ(library.Duqu().text, "12\r\n1314\r\n");
}

// The save has to end the open line first; otherwise the list would hold the single name
// old000000new111111.
TEST_F(Library, SaveAfterALastLineWithoutCrLfKeepsBothNames)
{
    write("lb.tnr", "old000000");
    fresh();
    ASSERT_TRUE(library.save(QStringLiteral("12"), QStringLiteral("new"), QStringLiteral("111111")).stored);
    EXPECT_EQ(read("lb.tnr"), "old000000\r\nnew111111\r\n");
}

TEST_F(Library, NothingToStoreSaysNothingAndWritesNothing)
{
    ASSERT_EQ(library.load(), "");
    // The pairs deduce to const char * on both sides, so literals of different lengths still form
    // one list that the loop can walk.
    for (const auto &[text, name] : {std::pair{"", "x"}, std::pair{"12", ""}, std::pair{"", ""}}) {
        const PerformanceLibrary::SaveResult r = library.save(QString::fromUtf8(text), QString::fromUtf8(name), QStringLiteral("000000"));
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(r.message, "");
    }
    // The list file comes from load; the three refused saves add nothing to it or beside it.
    EXPECT_EQ(files(), QStringList{"lb.tnr"});
    EXPECT_EQ(read("lb.tnr"), "");
}

TEST_F(Library, RejectedNamesWriteNothingAndSaySo)
{
    write("lb.tnr", "keep000000\r\n");
    fresh();
    // A slash would lead into another folder, a line break would split the list entry in two, and
    // a lone surrogate has no UTF-8 form. The long name comes to 280 bytes with its six digits and
    // .tnr, above the 255 that common Linux file systems allow.
    const QString rejected[] = {
        QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."), QStringLiteral("x..y"),
        QStringLiteral("a\tb"), QStringLiteral("a\r\nb"), QStringLiteral("a\x7f"), QString(QChar(0xd800)),
        QString(90, QChar(0x957f)),  // 270 bytes of UTF-8: longer than a file name may be
    };
    for (const QString &name : rejected) {
        SCOPED_TRACE(name.toStdString());
        const PerformanceLibrary::SaveResult r = library.save(QStringLiteral("12"), name, QStringLiteral("000000"));
        EXPECT_FALSE(r.stored);
        EXPECT_FALSE(r.message.isEmpty());
    }
    EXPECT_EQ(files(), QStringList{"lb.tnr"});
    EXPECT_EQ(read("lb.tnr"), "keep000000\r\n");
    EXPECT_EQ(library.entries(), QStringList{"keep000000"});
    // Names a Windows system would refuse are fine here, as are spaces and a dot.
    for (const char *ok : {"a b", "a:b?", ".x", "歌 1.2"})
        EXPECT_EQ(PerformanceLibrary::nameProblem(QString::fromUtf8(ok) + "000000"), "") << ok;
}

// A folder in the file's place makes the write fail whatever the user's permissions. The name must
// then stay out of the list, or it would point to a recording that was never written.
TEST_F(Library, FailedWriteStoresNothing)
{
    ASSERT_EQ(library.load(), "");
    ASSERT_TRUE(QDir().mkpath(path("x000000.tnr")));  // a folder where the file should go
    const PerformanceLibrary::SaveResult r = library.save(QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("000000"));
    EXPECT_FALSE(r.stored);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(read("lb.tnr"), "");
    EXPECT_EQ(library.count(), 0);
}

TEST_F(Library, DuquLoadsTheSelectedPerformanceOrSaysWhyNot)
{
    // The three rows cover a file that is there, one that is not, and a name whose path climbs out
    // of the folder.
    write("lb.tnr", "a000000\r\nmissing000000\r\n../../outside\r\n");
    write("a000000.tnr", "1213\r\n");
    fresh();
    EXPECT_EQ(library.Duqu().text, "");  // nothing selected: an empty recording, no message
    EXPECT_EQ(library.Duqu().message, "");
    library.select(0);
    EXPECT_EQ(library.Duqu().text, "1213\r\n");
    library.select(1);
    EXPECT_EQ(library.Duqu().text, "");
    EXPECT_TRUE(library.Duqu().message.contains("missing000000"));
    library.select(2);  // a hand-edited list must not reach outside the folder
    EXPECT_EQ(library.Duqu().text, "");
    EXPECT_FALSE(library.Duqu().message.isEmpty());
}

TEST_F(Library, ClickSetsTheLabels)
{
    saveThree();
    library.select(2);
    EXPECT_EQ(library.Label52(), "2");
    EXPECT_EQ(library.Label38(), "c100000");
    EXPECT_EQ(library.Label53(), "3");
    library.select(7);  // no such row: nothing changes
    EXPECT_EQ(library.selected(), 2);
}

// Deletes the middle, then the last, then the only entry, checking after each that list, files,
// labels and selection agree.
TEST_F(Library, DeleteRemovesTheSelectedAndLeavesTheLastSelected)
{
    saveThree();
    library.select(1);
    PerformanceLibrary::DeleteResult r = library.deleteSelected();
    EXPECT_TRUE(r.selectLastInstrument);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(library.entries(), (QStringList{"a100000", "c100000"}));
    // The rewritten list has each name with its CR LF and then one extra CR LF, which a later load
    // skips as an empty line.
    EXPECT_EQ(read("lb.tnr"), "a100000\r\nc100000\r\n\r\n");
    EXPECT_EQ(files(), (QStringList{"a100000.tnr", "c100000.tnr", "lb.tnr"}));
    EXPECT_EQ(library.selected(), 1);
    EXPECT_EQ(library.Label52(), "1");
    EXPECT_EQ(library.Label38(), "c100000");
    EXPECT_EQ(library.Label53(), "2");

    // Pressed again, it deletes the entry left selected.
    r = library.deleteSelected();
    EXPECT_EQ(library.entries(), QStringList{"a100000"});
    EXPECT_EQ(read("lb.tnr"), "a100000\r\n\r\n");
    EXPECT_EQ(files(), (QStringList{"a100000.tnr", "lb.tnr"}));

    // The only entry: a list file of a single CR LF and an empty list.
    r = library.deleteSelected();
    EXPECT_TRUE(r.selectLastInstrument);
    EXPECT_EQ(library.count(), 0);
    EXPECT_EQ(read("lb.tnr"), "\r\n");
    EXPECT_EQ(files(), QStringList{"lb.tnr"});
    EXPECT_EQ(library.selected(), -1);
    // Once the last entry is gone Label52 is empty, unlike after a load, where it is 0.
    EXPECT_EQ(library.Label52(), "");
    EXPECT_EQ(library.Label38(), "");
    EXPECT_EQ(library.Label53(), "0");
    fresh();
    EXPECT_EQ(library.count(), 0);
}

// A reload leaves nothing selected, so no entry or file goes. The list is still written out anew:
// the empty line disappears, b gets its missing CR LF, and the usual extra CR LF follows.
TEST_F(Library, DeleteWithNothingSelectedRewritesTheListAndSelectsTheLast)
{
    write("lb.tnr", "a\r\n\r\nb");
    write("a.tnr", "12\r\n");
    write("b.tnr", "13\r\n");
    fresh();
    const PerformanceLibrary::DeleteResult r = library.deleteSelected();
    EXPECT_TRUE(r.selectLastInstrument);
    EXPECT_EQ(library.entries(), (QStringList{"a", "b"}));
    EXPECT_EQ(read("lb.tnr"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(files(), (QStringList{"a.tnr", "b.tnr", "lb.tnr"}));
    EXPECT_EQ(library.selected(), 1);
    EXPECT_EQ(library.Label38(), "b");
}

TEST_F(Library, DeleteToleratesAMissingFileAndNeverReachesOutside)
{
    // The victim lies beside the library folder, exactly where ../victim with .tnr added would
    // lead. Deleting that row must drop the entry and leave the file.
    QFile victim(dir.filePath("victim.tnr"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.close();
    write("lb.tnr", "gone\r\n../victim\r\n");
    fresh();
    library.select(0);
    EXPECT_EQ(library.deleteSelected().message, "");  // its file never existed
    EXPECT_EQ(library.entries(), QStringList{"../victim"});
    library.select(0);
    library.deleteSelected();
    EXPECT_TRUE(victim.exists());
    EXPECT_EQ(library.count(), 0);
    EXPECT_EQ(read("lb.tnr"), "\r\n");
}

TEST_F(Library, DeleteThatCannotRewriteTheListSaysSo)
{
    saveThree();
    // The swap comes after the load, so the library holds three good entries and only the
    // rewriting fails. A file cannot replace a folder of the same name.
    ASSERT_TRUE(QFile::remove(path("lb.tnr")));
    ASSERT_TRUE(QDir().mkpath(path("lb.tnr")));  // the list can no longer be replaced
    library.select(0);
    EXPECT_FALSE(library.deleteSelected().message.isEmpty());
}

TEST_F(Library, DefaultFolderIsMusicaInTheDataFolder)
{
    // The path begins with the value of VELORIN_HOME and ends in the folder name the fixture uses
    // as well.
    EXPECT_TRUE(PerformanceLibrary::defaultFolder().endsWith(QStringLiteral("/musica")));
    EXPECT_TRUE(PerformanceLibrary::defaultFolder().startsWith(qEnvironmentVariable("VELORIN_HOME")));
}
