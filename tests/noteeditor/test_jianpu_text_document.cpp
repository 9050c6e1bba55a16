// The typed tune as a document: saves are UTF-8 through a temporary file
// and clear the unsaved mark only when they went through; unsaved work is
// asked about; a file that is no UTF-8 text is refused and changes nothing;
// positions in the text lead to their problem and their note.
#include "noteeditor/JianpuTextDocument.h"

#include "RecordingPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(JianpuTextDocument, SavesAsUtf8AndOpensAgain)
{
    QTemporaryDir dir;
    RecordingPrompts prompts;
    JianpuTextDocument doc(prompts);
    EXPECT_FALSE(doc.isDirty());
    const QString tune = QStringLiteral("title=茉莉花\n1=F 2/4\n3 q3 q5 | q6 q1' q1' q6 |\nL: 好 一 朵 美 丽 的 茉\n");
    doc.setText(tune);
    EXPECT_TRUE(doc.isDirty());
    EXPECT_TRUE(doc.caption().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(doc.reading().score.noteCount(), 7);

    prompts.chosenFiles.push_back(dir.filePath(QStringLiteral("茉莉花")));
    ASSERT_TRUE(doc.save());  // unnamed: Save asks where
    const QString path = dir.filePath(QStringLiteral("茉莉花.jianpu"));
    EXPECT_EQ(doc.path(), path);
    EXPECT_EQ(contents(path), tune.toUtf8());
    EXPECT_FALSE(doc.isDirty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

    JianpuTextDocument again(prompts);
    ASSERT_TRUE(again.openFile(path));
    EXPECT_EQ(again.text(), tune);
    EXPECT_FALSE(again.isDirty());
    EXPECT_EQ(again.reading().score, doc.reading().score);
}

TEST(JianpuTextDocument, UnsavedWorkIsAskedAboutAndAFailedSaveKeepsIt)
{
    QTemporaryDir dir;
    RecordingPrompts prompts;
    JianpuTextDocument doc(prompts);
    doc.setText(QStringLiteral("1 2 3 4 |\n"));

    prompts.answers.push_back(Prompts::Cancel);
    EXPECT_FALSE(doc.newDocument());
    EXPECT_EQ(doc.text(), QStringLiteral("1 2 3 4 |\n"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.back().text, JianpuTextDocument::askSaveText());

    // Save chosen, into a folder that is not there: the save fails, is said,
    // and the work stays, unsaved.
    prompts.answers.push_back(Prompts::Save);
    prompts.chosenFiles.push_back(dir.filePath(QStringLiteral("no/folder/tune.jianpu")));
    EXPECT_FALSE(doc.newDocument());
    EXPECT_TRUE(doc.isDirty());
    EXPECT_EQ(doc.text(), QStringLiteral("1 2 3 4 |\n"));
    EXPECT_TRUE(prompts.messages.back().text.contains(QStringLiteral("无法保存简谱文件")));

    prompts.answers.push_back(Prompts::Discard);
    EXPECT_TRUE(doc.newDocument());
    EXPECT_EQ(doc.text(), JianpuTextDocument::starterText());
    EXPECT_FALSE(doc.isDirty());
    EXPECT_TRUE(doc.path().isEmpty());
}

TEST(JianpuTextDocument, AFileThatIsNoUtf8TextIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gbk.jianpu"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("title=\xd0\xa1\xd0\xc7\xd0\xc7\n1 1 5 5 |\n");  // GBK
    }
    RecordingPrompts prompts;
    JianpuTextDocument doc(prompts);
    doc.setText(QStringLiteral("5 5 |"));
    prompts.answers.push_back(Prompts::Discard);
    EXPECT_FALSE(doc.openFile(path));
    EXPECT_EQ(doc.text(), QStringLiteral("5 5 |"));
    EXPECT_TRUE(doc.path().isEmpty());
    EXPECT_TRUE(prompts.messages.back().text.contains(QStringLiteral("UTF-8")));
}

TEST(JianpuTextDocument, APositionLeadsToItsProblemAndItsNote)
{
    RecordingPrompts prompts;
    JianpuTextDocument doc(prompts);
    doc.setText(QStringLiteral("1 2 x 3 |\n"));
    ASSERT_TRUE(doc.reading().hasErrors());
    const JianpuIssue *issue = doc.issueAt(4);
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(issue->spot.offset, 4);
    EXPECT_EQ(doc.issueAt(0), nullptr);
    EXPECT_EQ(doc.noteAt(0), std::make_pair(0, 0));
    EXPECT_EQ(doc.noteAt(3), std::make_pair(0, 1));  // just after the 2
    EXPECT_EQ(doc.noteAt(6), std::make_pair(0, 2));  // the 3: the x left out
    EXPECT_EQ(doc.noteAt(8), std::make_pair(-1, -1));
}
