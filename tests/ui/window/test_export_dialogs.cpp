// The export commands: where their save dialog starts, the write off the
// window thread, the message that says where the file went (and opens its
// folder), and a long render that is stopped (by its progress dialog's
// cancel, or by closing the window) leaving no file.

#include "ui/ExportDialogs.h"

#include "core/AppPaths.h"
#include "sound/AudioExport.h"

#include "FreshUser.h"
#include "RecordingPrompts.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace velorin;
using namespace velorin::test;

namespace {

class ExportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && out.isValid());
        useFreshUser(home.path());
        window->resize(400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A minute of notes on two channels.
    static MidiTimeline minuteOfNotes()
    {
        MidiTimeline timeline;
        for (int ms = 0; ms < 60000; ms += 250) {
            timeline.events.push_back({ms, 0x603C90u + std::uint32_t(ms / 250 % 12) * 0x100u});
            timeline.events.push_back({ms + 200, 0x003C80u + std::uint32_t(ms / 250 % 12) * 0x100u});
            timeline.events.push_back({ms, 0x7F2499u});
        }
        timeline.endMs = 60000;
        return timeline;
    }

    QMessageBox *waitForBox()
    {
        QMessageBox *box = nullptr;
        return QTest::qWaitFor([&] { return (box = window->findChild<QMessageBox *>()) != nullptr; }, 20000) ? box
                                                                                                            : nullptr;
    }

    QTemporaryDir home, out;
    RecordingPrompts prompts;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

}  // namespace

TEST_F(ExportDialogsTest, SaveDialogStartsBesideTheSongWithItsName)
{
    const QString data = dataFolder();
    struct Case {
        QString song;
        QString folder;
    };
    const Case cases[] = {
        {QStringLiteral("/songs/晨曲/tune.did"), QStringLiteral("/songs/晨曲/tune.mid")},
        {QStringLiteral("晨曲"), QDir(data).filePath(QStringLiteral("晨曲.mid"))},  // a performance's name
        {QString(), data},
    };
    for (const Case &c : cases) {
        const Prompts::FileRequest request =
            exportFileRequest(QStringLiteral("导出 MIDI 文件"), midiFileFilter(), QStringLiteral("mid"), c.song);
        EXPECT_EQ(request.folder, c.folder) << c.song.toStdString();
        EXPECT_TRUE(request.forSave);
        EXPECT_EQ(request.defaultSuffix, QStringLiteral("mid"));
    }

    // The audio export asks the same way (it used to start in the data folder).
    const QString song = out.filePath(QStringLiteral("tune.did"));
    exportAudioWithDialog(window.get(), prompts, minuteOfNotes(), song);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].folder, out.filePath(QStringLiteral("tune.wav")));
    EXPECT_EQ(prompts.fileRequests[0].caption, QStringLiteral("导出音频文件"));
    EXPECT_EQ(window->findChild<QProgressDialog *>(), nullptr) << "cancelled: nothing runs";
}

TEST_F(ExportDialogsTest, MidiExportSaysWhereTheFileWentAndOpensItsFolder)
{
    const QString path = out.filePath(QStringLiteral("歌.mid"));
    prompts.chosenFiles.push_back(path);
    exportMidiWithDialog(window.get(), prompts, minuteOfNotes(), out.filePath(QStringLiteral("歌.did")));

    QMessageBox *box = waitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    MidiFileContents contents;
    QString why;
    ASSERT_TRUE(readMidiFile(file.readAll(), &contents, &why)) << why.toStdString();
    EXPECT_EQ(contents.notes.size(), 480u);

    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(path))) << box->text().toStdString();
    QPushButton *open = nullptr;
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("打开所在文件夹"))
            open = qobject_cast<QPushButton *>(button);
    ASSERT_NE(open, nullptr);
    open->click();
    ASSERT_EQ(prompts.openedUrls.size(), 1u);
    EXPECT_EQ(prompts.openedUrls[0], QUrl::fromLocalFile(QDir(out.path()).absolutePath()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QMessageBox *>() == nullptr; }));

    // A folder nothing opens is said.
    prompts.urlOpens = false;
    sayExported(window.get(), prompts, QStringLiteral("MIDI 文件"), path);
    box = waitForBox();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("打开所在文件夹"))
            button->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QDir::toNativeSeparators(out.path())));
}

TEST_F(ExportDialogsTest, FailureIsSaidAndNoMessageOfSuccess)
{
    const QString path = out.filePath(QStringLiteral("none/歌.mid"));  // no such folder
    prompts.chosenFiles.push_back(path);
    exportMidiWithDialog(window.get(), prompts, minuteOfNotes());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.empty(); }, 20000));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Warning);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("无法导出 MIDI 文件")))
        << prompts.messages[0].text.toStdString();
    EXPECT_EQ(window->findChild<QMessageBox *>(), nullptr);
    EXPECT_FALSE(QFile::exists(path));
}

// A render long enough to watch: the call returns while it runs, its
// progress dialog shows and moves, and stopping it leaves no file.
enum class Stop { CancelButton, CloseWindow };

class LongAudioExport : public ExportDialogsTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(LongAudioExport, RunsBesideTheWindowAndStopsWithoutAFile)
{
    MidiTimeline hour = minuteOfNotes();
    hour.endMs = 60 * 60 * 1000;
    const QString path = out.filePath(QStringLiteral("长.ogg"));
    prompts.chosenFiles.push_back(path);
    exportAudioWithDialog(window.get(), prompts, hour);

    auto *progress = window->findChild<QProgressDialog *>();
    ASSERT_NE(progress, nullptr) << "the export runs after the call returned";
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress->isVisible() && progress->value() > 0; }, 30000))
        << "the progress dialog shows and moves while the window thread is free";
    EXPECT_EQ(progress->windowModality(), Qt::WindowModal);

    if (GetParam() == Stop::CancelButton) {
        QPushButton *cancel = progress->findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
        cancel->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QProgressDialog *>() == nullptr; }, 20000));
        QTest::qWait(50);
        EXPECT_EQ(window->findChild<QMessageBox *>(), nullptr);
    } else {
        window.reset();  // waits for the render to stop
    }
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Stops, LongAudioExport, ::testing::Values(Stop::CancelButton, Stop::CloseWindow),
                         [](const ::testing::TestParamInfo<Stop> &info) {
                             return info.param == Stop::CancelButton ? "CancelButton" : "CloseWindow";
                         });
