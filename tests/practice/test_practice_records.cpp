// Results kept per song: read back as written, the best kept, a damaged
// file left alone.

#include "PracticeFixtures.h"
#include "practice/PracticeRecords.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace velorin {
namespace {

PracticeRecord runOf(PracticeMode mode, double accuracy, int speed = 100, double spread = 10, int minute = 0)
{
    PracticeRecord r;
    r.when = QDateTime(QDate(2027, 1, 2), QTime(18, minute, 30, 250), Qt::UTC);
    r.mode = mode;
    r.speedPercent = speed;
    r.lastBar = 1;
    r.summary.expected = 8;
    r.summary.right = int(accuracy * 8 / 100);
    r.summary.accuracy = accuracy;
    r.summary.timed = mode == PracticeMode::PlayAlong;
    r.summary.meanErrorMs = 12.5;
    r.summary.spreadErrorMs = spread;
    r.summary.longestRightRun = r.summary.right;
    return r;
}

class PracticeRecordsTest : public testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("practice-results.json")); }
    QByteArray bytesOnDisk() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    PracticeSong melody{test::scale(), 0};
    PracticeSong bass{test::scale(), 1};
};

TEST_F(PracticeRecordsTest, RunsAndTheBestPerModeReadBackAsWritten)
{
    PracticeRecords store(path());
    ASSERT_TRUE(store.load()) << "no file yet is an empty store";
    const std::vector<PracticeRecord> melodyRuns = {
        runOf(PracticeMode::PlayAlong, 75, 60, 20, 1), runOf(PracticeMode::PlayAlong, 75, 60, 12, 2),
        runOf(PracticeMode::Wait, 50, 100, 0, 3), runOf(PracticeMode::PlayAlong, 62.5, 100, 5, 4)};
    for (const PracticeRecord &r : melodyRuns)
        ASSERT_TRUE(store.add(melody, r));
    ASSERT_TRUE(store.add(bass, runOf(PracticeMode::Wait, 100)));
    QString why;
    EXPECT_FALSE(store.add(melody, runOf(PracticeMode::Listen, 100), &why));
    EXPECT_FALSE(why.isEmpty());

    PracticeRecords again(path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.runs(melody.identity()), melodyRuns);
    EXPECT_EQ(again.best(melody.identity(), PracticeMode::PlayAlong), melodyRuns[1]) << "the steadier of two equals";
    EXPECT_EQ(again.best(melody.identity(), PracticeMode::Wait), melodyRuns[2]);
    EXPECT_EQ(again.best(bass.identity(), PracticeMode::Wait)->summary.accuracy, 100);
    EXPECT_FALSE(again.best(bass.identity(), PracticeMode::PlayAlong));
}

TEST_F(PracticeRecordsTest, TheBestStaysWhenOldRunsGiveWay)
{
    PracticeRecords store(path());
    ASSERT_TRUE(store.add(melody, runOf(PracticeMode::PlayAlong, 100)));
    for (int k = 0; k < PracticeRecords::KeptRuns; ++k)
        ASSERT_TRUE(store.add(melody, runOf(PracticeMode::PlayAlong, 50)));
    PracticeRecords again(path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(int(again.runs(melody.identity()).size()), PracticeRecords::KeptRuns);
    EXPECT_EQ(again.runs(melody.identity()).front().summary.accuracy, 50);
    EXPECT_EQ(again.best(melody.identity(), PracticeMode::PlayAlong)->summary.accuracy, 100);
}

class DamagedRecords : public PracticeRecordsTest, public testing::WithParamInterface<const char *> { };

TEST_P(DamagedRecords, AreLeftAsTheyAreAndNothingIsSavedOverThem)
{
    // A good file, then one field of it spoilt.
    {
        PracticeRecords store(path());
        ASSERT_TRUE(store.add(melody, runOf(PracticeMode::PlayAlong, 75)));
    }
    QByteArray bytes = bytesOnDisk();
    const QByteArray spoil = GetParam();
    const qsizetype at = spoil.indexOf('>');
    if (at < 0) {
        bytes = spoil;
    } else {
        ASSERT_TRUE(bytes.contains(spoil.left(at))) << spoil.constData();
        bytes.replace(spoil.left(at), spoil.mid(at + 1));
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    PracticeRecords store(path());
    QString why;
    EXPECT_FALSE(store.load(&why));
    EXPECT_TRUE(why.contains(QStringLiteral("练习成绩文件"))) << why.toStdString();
    EXPECT_TRUE(store.runs(melody.identity()).empty());
    EXPECT_FALSE(store.add(melody, runOf(PracticeMode::Wait, 100), &why));
    EXPECT_EQ(bytesOnDisk(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Spoilt, DamagedRecords,
                         testing::Values("not json at all", "[]", "\"version\": 1>\"version\": 2",
                                         "\"accuracy\": 75>\"accuracy\": 175", "\"right\": 6>\"right\": 9",
                                         "\"mode\": \"playalong\">\"mode\": \"sing\"",
                                         "\"when\": \"2027>\"when\": \"soon",
                                         "\"speed\": 100>\"speed\": 10.5"));

TEST_F(PracticeRecordsTest, AFailedSaveChangesNothing)
{
    PracticeRecords store(dir.filePath(QStringLiteral("missing/folder/practice-results.json")));
    ASSERT_TRUE(store.load());
    QString why;
    EXPECT_FALSE(store.add(melody, runOf(PracticeMode::Wait, 100), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("没能保存"))) << why.toStdString();
    EXPECT_TRUE(store.runs(melody.identity()).empty());
    EXPECT_FALSE(store.best(melody.identity(), PracticeMode::Wait));
}

TEST_F(PracticeRecordsTest, AFileTooLargeIsNotRead)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(PracticeRecords::LargestFile + 1, ' '));
    file.close();
    PracticeRecords store(path());
    QString why;
    EXPECT_FALSE(store.load(&why));
    EXPECT_TRUE(why.contains(QStringLiteral("4 MB")));
    EXPECT_FALSE(store.add(melody, runOf(PracticeMode::Wait, 100)));
    EXPECT_EQ(QFileInfo(path()).size(), PracticeRecords::LargestFile + 1);
}

}  // namespace
}  // namespace velorin
