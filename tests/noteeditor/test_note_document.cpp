// The song as a document: file dialogs, Save As naming, the unsaved-changes
// question, refused and failed files, and the edit history.

#include "core/NativeName.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteCommands.h"
#include "noteeditor/NoteDocument.h"

#include "RawFolder.h"
#include "RecordingPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

using namespace velorin;
using velorin::test::RecordingPrompts;

namespace {

// Each test starts with an empty folder, an empty song and a document working on that same song.
// Replies are scripted: a test queues button answers and file names in the prompts, calls the
// document, then reads back the recorded messages and file requests. A queued name stands for what
// the user picked, so it has to be pushed before the call that opens the dialog.
class Document : public ::testing::Test {
protected:
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // An unreadable or absent file gives an empty array, the same as an empty file. Comparing with
    // non-empty content therefore also shows that the file exists.
    QByteArray bytes(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Goes through the history rather than straight to the song, so the note can be undone. The
    // push runs the command at once and the history takes ownership of it. The last argument, 0,
    // is the program.
    void draw(int track, int row, int first, int last)
    {
        document.history().push(new DrawNoteCommand(song, track, row, first, last, 0));
    }

    QTemporaryDir dir;
    NoteSong song;
    RecordingPrompts prompts;
    // Has to stay below the song and the prompts: members are built in order of declaration, and
    // the document is built from both.
    NoteDocument document{song, prompts};
};

}  // namespace

TEST_F(Document, SaveAsAddsTheExtensionOnce)
{
    // One name comes without the extension and one with it, so both ways through the naming are
    // taken. The second save also moves the document to a new path.
    for (const char *chosen : {"song", "piece.did"}) {
        prompts.chosenFiles.push_back(file(chosen));
        ASSERT_TRUE(document.saveAs());
    }
    EXPECT_TRUE(QFileInfo::exists(file("song.did")));
    EXPECT_TRUE(QFileInfo::exists(file("piece.did")));
    EXPECT_FALSE(QFileInfo::exists(file("piece.did.did")));
    EXPECT_EQ(document.path(), file("piece.did"));
    EXPECT_EQ(document.caption(), QStringLiteral("Velorin多声道乐曲编辑器 - ") + file("piece.did"));
    // Counts the line ends of a saved empty song, which also pins them as CR LF pairs.
    EXPECT_EQ(bytes(file("song.did")).count("\r\n"), 17);
    // One request per Save As. This is an assertion because the lines below index into the list.
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[0].caption, QStringLiteral("打开文件"));
    EXPECT_TRUE(prompts.fileRequests[0].forSave);
}

TEST_F(Document, OpenThenSaveWritesBackAndCaptionsFollow)
{
    EXPECT_EQ(document.caption(), QStringLiteral("Velorin多声道乐曲编辑器"));
    NoteSong other;
    other.drawNote(0, 67, 2, 4, 0);
    // Written without the document, so no dialog is recorded and the request counted further down
    // is the one from Open.
    ASSERT_TRUE(saveDid(other, file("a.did")));
    prompts.chosenFiles.push_back(file("a.did"));
    ASSERT_TRUE(document.open());
    // Mind the argument order: reading takes the column first and the track second, while drawing
    // takes track, row, first and last column.
    EXPECT_EQ(song.note(2, 0), 67);
    EXPECT_FALSE(document.isDirty());
    draw(1, 10, 0, 0);
    EXPECT_TRUE(document.isDirty());
    ASSERT_TRUE(document.save());
    EXPECT_TRUE(prompts.fileRequests.size() == 1u) << "Save after Open asks for no name";
    // The file now holds the loaded note and the one drawn afterwards, under the name it was
    // opened from.
    EXPECT_EQ(bytes(file("a.did")), formatDid(song));

    // The song was just saved, so New has no changes to ask about and puts its own confirmation,
    // answered here with Ok.
    prompts.answers.push_back(Prompts::Ok);
    ASSERT_TRUE(document.newDocument());
    EXPECT_EQ(prompts.messages.back().text, QStringLiteral("是否建立一个新的音乐文档？"));
    EXPECT_EQ(document.caption(), QStringLiteral("Velorin新的音乐文件"));
    EXPECT_TRUE(song.isEmpty());
    EXPECT_TRUE(document.path().isEmpty());
}

TEST_F(Document, UnsavedChangesAreAskedAbout)
{
    draw(0, 5, 0, 3);
    // The file form of the song serves as a snapshot, to compare with the song in memory and with
    // what lands on disk.
    const QByteArray before = formatDid(song);

    // Cancel keeps everything; the question is asked once.
    prompts.answers.push_back(Prompts::Cancel);
    EXPECT_FALSE(document.newDocument());
    EXPECT_EQ(formatDid(song), before);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("是否保存对当前乐曲的修改？"));
    EXPECT_EQ(prompts.messages[0].buttons, Prompts::Save | Prompts::Discard | Prompts::Cancel);

    // Save goes through Save As for a new song; a cancelled dialog cancels.
    prompts.answers.push_back(Prompts::Save);
    // No file name is queued, so Save As ends as cancelled and Open gives up with it. The single
    // request below shows that the Open dialog was not reached.
    EXPECT_FALSE(document.open());
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(prompts.fileRequests[0].forSave);

    // Names are used up in order: "kept" answers Save As, the next entry answers the Open dialog
    // that follows.
    prompts.answers.push_back(Prompts::Save);
    prompts.chosenFiles.push_back(file("kept"));
    prompts.chosenFiles.push_back(QString());  // then the Open dialog is cancelled
    EXPECT_FALSE(document.open());
    // Open returned false, yet the save made on the way stands: the file is written and the song
    // counts as unchanged.
    EXPECT_EQ(bytes(file("kept.did")), before);
    EXPECT_FALSE(document.isDirty());

    // Don't Save goes on without writing.
    draw(0, 9, 10, 10);
    prompts.answers.push_back(Prompts::Discard);
    ASSERT_TRUE(document.newDocument());
    EXPECT_TRUE(song.isEmpty());
    // Still the earlier content, without the note drawn at column 10.
    EXPECT_EQ(bytes(file("kept.did")), before);

    // A tempo change is a change too.
    song.setTempo(150);
    // The tempo was set on the song itself, not through the history, so the undo position alone
    // cannot decide whether there are changes.
    EXPECT_TRUE(document.isDirty());
}

TEST_F(Document, RefusedFileLeavesTheSongAsItWas)
{
    draw(0, 5, 0, 3);
    QFile bad(file("bad.did"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("1,2,3\r\n0,0,0\r\n");
    // Closing flushes the buffered bytes, so the document reads the whole file.
    bad.close();
    const QByteArray before = formatDid(song);
    const QString pathBefore = document.path();
    // Answers the question about the note drawn above. Even after the user agreed to drop the
    // changes, a file that is then refused must not cost them the song.
    prompts.answers.push_back(Prompts::Discard);
    EXPECT_FALSE(document.openFile(file("bad.did")));
    EXPECT_EQ(formatDid(song), before);
    EXPECT_EQ(document.path(), pathBefore);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_TRUE(prompts.messages.back().text.contains(QStringLiteral("bad.did")));
    EXPECT_EQ(prompts.messages.back().icon, Prompts::Icon::Warning);
}

TEST_F(Document, FailedSaveKeepsTheFileThePathAndTheMark)
{
    prompts.chosenFiles.push_back(file("s"));
    ASSERT_TRUE(document.saveAs());
    const QByteArray saved = bytes(file("s.did"));
    draw(0, 5, 0, 3);
    // The folder goes read-only: the temporary file cannot be made.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // The result is kept instead of asserted here. A failed assertion would leave the test at
    // once, with the folder still read-only and its files impossible to remove.
    const bool wrote = document.save();
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Permission bits do not hold back a superuser. The save then succeeds and there is no failure
    // to look at.
    if (wrote)
        GTEST_SKIP() << "running as a user who may write anywhere";
    EXPECT_EQ(bytes(file("s.did")), saved);
    EXPECT_EQ(document.path(), file("s.did"));
    EXPECT_TRUE(document.isDirty());
    EXPECT_TRUE(prompts.messages.back().text.contains(QStringLiteral("s.did")));
}

TEST_F(Document, SaveIntoAMissingFolderIsReportedAndChangesNothing)
{
    draw(0, 5, 0, 3);
    // A plain file used as if it were a folder. Nothing can be created beneath it, whatever rights
    // the user has, so this needs no change of permissions and no skip.
    QFile plain(file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    prompts.chosenFiles.push_back(file("plain") + QStringLiteral("/song"));
    EXPECT_FALSE(document.saveAs());
    EXPECT_TRUE(document.path().isEmpty());
    EXPECT_TRUE(document.isDirty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The message names the file with its extension, so the extension was added before the write
    // was tried.
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("song.did")));
}

TEST_F(Document, EveryEditUndoesByteForByte)
{
    // These notes bypass the history, so undoing everything leads back to them and not to an empty
    // song.
    song.drawNote(0, 5, 0, 7, 1);
    song.drawNote(3, 60, 4, 12, 2);
    song.drawNote(7, 0, 995, 1000, 3);
    // The range cuts through two held notes: it begins inside the one at 0 to 7 and ends inside
    // the one at 4 to 12.
    NoteClip clip = song.copy(2, 9);
    const NoteColumns start = song.columns(0, NoteLastColumn);

    // Functions that make the commands, not finished commands: each one is constructed when its
    // turn comes, against the song as the edits before it left it.
    const std::vector<std::function<QUndoCommand *()>> edits = {
        [&] { return new DrawNoteCommand(song, 0, 6, 2, 3, 4); },
        [&] { return new EraseNoteCommand(song, 3, 4, 12); },
        [&] { return new CutCommand(song, 1, 5); },
        [&] { return new PasteOverCommand(song, clip, 998); },
        [&] { return new PasteInsertCommand(song, clip, 996); },
        [&] { return new InsertColumnsCommand(song, 6, 1); },
        [&] { return new TransposeCommand(song, 3, 10, true); },
        [&] { return new TransposeCommand(song, 0, NoteLastColumn, false); },
        [&] { return new ProgramCommand(song, 3, 0, 20, 99); },
    };
    std::vector<NoteColumns> after;
    for (const auto &make : edits) {
        document.history().push(make());
        after.push_back(song.columns(0, NoteLastColumn));
        EXPECT_TRUE(song.isWellFormed());
    }
    // Compares before undoing: with nine edits, i runs from 8 to 0, and the undo at i has to lead
    // to after[i - 1]. Two edits merged into one step would fail here. The index is signed because
    // an unsigned one could not drop below 0 to end the loop.
    for (int i = int(edits.size()) - 1; i >= 0; --i) {
        EXPECT_EQ(song.columns(0, NoteLastColumn), after[std::size_t(i)]) << i;
        document.history().undo();
    }
    EXPECT_EQ(song.columns(0, NoteLastColumn), start);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        document.history().redo();
        EXPECT_EQ(song.columns(0, NoteLastColumn), after[i]) << i;
    }
}

TEST_F(Document, UndoMovesTheSavedMarkAndStopsAtALoadOrNew)
{
    draw(0, 5, 0, 3);
    prompts.chosenFiles.push_back(file("x"));
    ASSERT_TRUE(document.saveAs());
    EXPECT_FALSE(document.isDirty());
    document.history().undo();
    EXPECT_TRUE(document.isDirty()) << "undo after Save";
    document.history().redo();
    EXPECT_FALSE(document.isDirty()) << "back at the saved state";

    NoteSong other;
    other.drawNote(2, 30, 0, 1, 0);
    other.setTempo(90);
    ASSERT_TRUE(saveDid(other, file("y.did")));
    // Open and New each start a fresh history: an undo right after them
    // must not bring the previous song back under the new caption.
    const NoteColumns loaded = [&] {
        NoteSong copy;
        EXPECT_TRUE(loadDid(file("y.did"), copy));
        return copy.columns(0, NoteLastColumn);
    }();
    draw(0, 7, 5, 6);
    prompts.answers.push_back(Prompts::Discard);
    ASSERT_TRUE(document.openFile(file("y.did")));
    EXPECT_EQ(song.tempo(), 90);
    EXPECT_FALSE(document.history().canUndo());
    document.history().undo();
    EXPECT_EQ(song.columns(0, NoteLastColumn), loaded);
    EXPECT_EQ(document.path(), file("y.did"));
    EXPECT_FALSE(document.isDirty());

    draw(0, 7, 5, 6);
    prompts.answers.push_back(Prompts::Discard);
    ASSERT_TRUE(document.newDocument());
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_EQ(song.lastUsedColumn(), 0);
    EXPECT_EQ(document.caption(), NoteDocument::newCaption());
}

// A file that cannot be read says so and why, in place of a count of lines.
TEST_F(Document, UnreadableFilesSayWhy)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder.did"));
    const QString fifo = file("pipe.did");
    // An ordinary open for reading would wait for a writer that never comes, so the document has
    // to recognise a pipe without one, or this test hangs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A link to itself: following it ends in ELOOP.
    QFile::link(file("loop.did"), file("loop.did"));
    ASSERT_TRUE(saveDid(song, file("locked.did")));
    QFile::setPermissions(file("locked.did"), QFileDevice::WriteOwner);
    // Tries the rights out instead of assuming them: a superuser can read the file in spite of its
    // mode.
    const bool rootReads = QFile(file("locked.did")).open(QIODevice::ReadOnly);
    // The first three reasons are the program's own words for folder, named pipe and device. The
    // others are the system's error texts, taken from strerror so that they match in any locale.
    const struct {
        const char *name;
        QString reason;  // a part of the message
    } cases[] = {
        {"folder.did", QStringLiteral("文件夹")},
        {"pipe.did", QStringLiteral("命名管道")},
        {"/dev/null", QStringLiteral("设备")},
        {"loop.did", QString::fromLocal8Bit(std::strerror(ELOOP))},
        {"missing.did", QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"locked.did", QString::fromLocal8Bit(std::strerror(EACCES))},
    };
    for (const auto &c : cases) {
        if (std::string_view(c.name) == "locked.did" && rootReads)
            continue;  // running as a user who may read anything
        const QString path = c.name[0] == '/' ? QString::fromLatin1(c.name) : file(c.name);
        // Cleared for each case, so the count of one applies to this file alone. The song has no
        // changes, so no save question adds to it.
        prompts.messages.clear();
        EXPECT_FALSE(document.openFile(path)) << c.name;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.name;
        const QString text = prompts.messages[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("无法读取这个文件"))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        // The character means "line", which belongs to complaints about a file's content.
        EXPECT_FALSE(text.contains(QStringLiteral("行"))) << text.toStdString();
    }
}

TEST(NoteCommandLine, ThePathTheArgumentsName)
{
    EXPECT_EQ(NoteDocument::commandLinePath({QStringLiteral("/a/b.did")}), QStringLiteral("/a/b.did"));
    EXPECT_EQ(NoteDocument::commandLinePath({QStringLiteral("\"/a/b c.did\"")}), QStringLiteral("/a/b c.did"));
    // An unquoted path with a space arrives as two arguments. They are joined again with one
    // space.
    EXPECT_EQ(NoteDocument::commandLinePath({QStringLiteral("/a/b"), QStringLiteral("c.did")}),
              QStringLiteral("/a/b c.did"));
    // Another extension is kept and none is added, unlike in Save As.
    EXPECT_EQ(NoteDocument::commandLinePath({QStringLiteral("song.txt")}), QStringLiteral("song.txt"));
    EXPECT_TRUE(NoteDocument::commandLinePath({}).isEmpty());
}

// The history keeps its last edits only; once the saved state has fallen
// away, undoing every kept edit still leaves the song unsaved.
TEST_F(Document, HistoryKeepsTheLastEditsAndStaysUnsavedPastThem)
{
    for (int i = 0; i < NoteDocument::HistoryLimit + 5; ++i)
        draw(i % 8, 60 + i % 12, i % 1000, i % 1000);
    EXPECT_EQ(document.history().count(), NoteDocument::HistoryLimit);
    while (document.history().canUndo())
        document.history().undo();
    EXPECT_TRUE(document.isDirty());
    // The five oldest edits stay in the song.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(song.note(i % 1000, i % 8), 60 + i % 12) << i;
}

// A song whose name is no UTF-8 opens, and saves back under the same bytes.
TEST(NoteDocumentNames, ASongNamedInOtherBytesOpensAndSavesInPlace)
{
    test::RawFolder folder;
    NoteSong written;
    written.drawNote(2, 70, 5, 6, 0);
    ASSERT_TRUE(saveDid(written, folder.filePath(QStringLiteral("plain.did"))));
    ASSERT_EQ(::rename((folder.bytes() + "/plain.did").constData(), (folder.bytes() + "/\xe9t\xe9.did").constData()), 0);

    NoteSong song;
    RecordingPrompts prompts;
    NoteDocument document(song, prompts);
    const QString name = nameFromNative(folder.bytes() + "/\xe9t\xe9.did");
    ASSERT_TRUE(document.openFile(name)) << (prompts.messages.empty() ? "" : prompts.messages[0].text.toStdString());
    EXPECT_EQ(song.note(5, 2), 70);
    EXPECT_TRUE(document.caption().endsWith(QStringLiteral("/\uFFFDt\uFFFD.did")));
    document.history().push(new DrawNoteCommand(song, 3, 71, 9, 9, 0));
    ASSERT_TRUE(document.save());
    EXPECT_EQ(folder.names(), QByteArrayList{"\xe9t\xe9.did"});
    NoteSong back;
    ASSERT_TRUE(loadDid(NativeReadPath(name).path(), back));
    EXPECT_EQ(back.note(9, 3), 71);
}
