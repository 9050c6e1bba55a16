// The drum song as a document: the file dialogs it asks for, the save
// prompt before a song is replaced, and the names a song takes from its file.

#include "drummachine/DrumDocument.h"
#include "drummachine/DrumMachine.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "RecordingPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace velorin;
using velorin::test::RecordingPrompts;

namespace {

class Document : public ::testing::Test {
protected:
    test::CaptureMidi midi;
    ManualStepTimer timer;
    std::unique_ptr<DrumMachine> machine = std::make_unique<DrumMachine>(midi, timer);
    RecordingPrompts prompts;
    DrumDocument document{*machine, prompts};
    QTemporaryDir dir;
};

}  // namespace

TEST_F(Document, AsksForBcfFilesFromTheCurrentFolder)
{
    EXPECT_FALSE(document.open()) << "the dialog was cancelled";
    EXPECT_FALSE(document.saveAs());
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    const Prompts::FileRequest &open = prompts.fileRequests[0];
    EXPECT_FALSE(open.forSave);
    EXPECT_EQ(open.caption, QStringLiteral("鼓点编辑器 - 打开"));
    const Prompts::FileRequest &save = prompts.fileRequests[1];
    EXPECT_TRUE(save.forSave);
    EXPECT_EQ(save.caption, QStringLiteral("鼓点编辑器 - 另存为"));
    for (const Prompts::FileRequest &r : prompts.fileRequests) {
        EXPECT_EQ(r.filter, QStringLiteral("鼓点编辑器 文件 (*.bcf)"));
        EXPECT_EQ(r.defaultSuffix, QStringLiteral("bcf"));
        EXPECT_EQ(r.folder, QDir::currentPath());
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Document, ReplacingAnUnsavedSongAsksFirstAndTakesTheFilesName)
{
    int changes = 0;
    document.setChangeListener([&changes] { ++changes; });
    const QString path = dir.filePath(QStringLiteral("MY BEAT.bcf"));
    machine->toggleCell(3, 2);
    prompts.chosenFiles = {path};
    ASSERT_TRUE(document.saveAs());
    EXPECT_EQ(document.path(), path);
    EXPECT_EQ(document.title(), QStringLiteral("My Beat.bcf"));
    EXPECT_FALSE(document.isDirty());
    EXPECT_GT(changes, 0);

    // Cancel at the prompt keeps the song; the dialog is never shown.
    machine->toggleCell(4, 2);
    EXPECT_FALSE(document.newSong());
    ASSERT_EQ(prompts.messages.size(), 1u);
    const RecordingPrompts::Message &ask = prompts.messages[0];
    EXPECT_EQ(ask.icon, Prompts::Icon::Question);
    EXPECT_EQ(ask.caption, QStringLiteral("鼓点编辑器 - 是否存盘？"));
    EXPECT_EQ(ask.text, QStringLiteral("保存到 My Beat.bcf？"));
    EXPECT_EQ(ask.buttons, Prompts::Yes | Prompts::No | Prompts::Cancel);
    EXPECT_TRUE(machine->cell(4, 2).Active);

    // No: the new song replaces it, under the default name.
    prompts.answers = {Prompts::No};
    ASSERT_TRUE(document.newSong());
    EXPECT_EQ(document.title(), QStringLiteral("新的鼓曲"));
    EXPECT_EQ(document.path(), QStringLiteral("新的鼓曲.bcf"));
    EXPECT_FALSE(machine->cell(3, 2).Active);

    // The saved file comes back by the dropped-file way; a broken one is
    // reported by its title and changes nothing.
    ASSERT_TRUE(document.openFile(path));
    EXPECT_TRUE(machine->cell(3, 2).Active);
    EXPECT_FALSE(machine->cell(4, 2).Active);
    EXPECT_EQ(document.title(), QStringLiteral("My Beat.bcf"));
    EXPECT_FALSE(document.openFile(dir.filePath(QStringLiteral("none.bcf"))));
    // The system's reason follows the prescribed text.
    EXPECT_EQ(prompts.messages.back().text, QStringLiteral("打开鼓点文件 None.bcf：No such file or directory"));
    EXPECT_EQ(prompts.messages.back().icon, Prompts::Icon::Warning);
    EXPECT_EQ(document.title(), QStringLiteral("My Beat.bcf"));
    EXPECT_TRUE(machine->cell(3, 2).Active);
}

// A new song is saved in the folder the window gave; when that folder cannot
// be used the save says so, with the system's reason, and writes nothing in
// the current folder instead. A damaged file has no system reason to add.
TEST_F(Document, SaveIntoAnUnusableFolderSaysWhyAndWritesNothingElsewhere)
{
    const QString notAFolder = dir.filePath(QStringLiteral("home"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTemporaryDir current;
    const QString was = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    document.setSongFolder(notAFolder);
    machine->toggleCell(1, 1);
    const bool saved = document.save();
    QDir::setCurrent(was);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(document.isDirty());
    EXPECT_EQ(QDir(current.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("保存鼓点文件 新的鼓曲：")));
    EXPECT_GT(prompts.messages[0].text.size(), QStringLiteral("保存鼓点文件 新的鼓曲：").size());

    // A usable folder takes the new song under its default name.
    document.setSongFolder(dir.path());
    EXPECT_TRUE(document.save());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("新的鼓曲.bcf"))));

    const QString damaged = dir.filePath(QStringLiteral("damaged.bcf"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(" 39 \r\n");
    file.close();
    EXPECT_FALSE(document.openFile(damaged));
    EXPECT_EQ(prompts.messages.back().text, QStringLiteral("打开鼓点文件 Damaged.bcf"));
}
