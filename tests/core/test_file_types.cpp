// The file-type table that the command line, drops, dialogs and the desktop
// entry read, and names that pass through as the system gives them.
#include "core/FileTypes.h"
#include "core/NativeName.h"

#include "RawFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace velorin;

TEST(FileTypes, EachSuffixHasOneRowFoundInAnyCase)
{
    QStringList seen;
    for (const FileType &type : fileTypes()) {
        for (const QString &suffix : type.suffixes) {
            EXPECT_EQ(suffix, suffix.toLower());
            EXPECT_FALSE(seen.contains(suffix)) << suffix.toStdString() << " is in two rows";
            seen << suffix;
            EXPECT_EQ(fileTypeOf(QStringLiteral("/a.b/Song.") + suffix.toUpper()), &type);
        }
        EXPECT_FALSE(type.filterName.isEmpty());
    }
    const struct {
        const char *path;
        FileActivity opensIn;
    } cases[] = {
        {"/x/Groove 1.BCF", FileActivity::DrumMachine}, {"tune.did", FileActivity::NoteEditor},
        {"take.MIDI", FileActivity::NoteEditor},        {"take.mid", FileActivity::NoteEditor},
        {"/x/Tune.JIANPU", FileActivity::JianpuText},
        {"take.tnr", FileActivity::None},               {"sheet.pdf", FileActivity::None},
        {"notes.txt", FileActivity::None},              {"/x/did", FileActivity::None},
        {"/x.bcf/noname", FileActivity::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(activityFor(QString::fromUtf8(c.path)), c.opensIn) << c.path;
    EXPECT_EQ(fileTypeFor(FileContent::MidiFile).dialogFilter(), QStringLiteral("MIDI 文件 (*.mid *.midi)"));
    EXPECT_EQ(fileTypeFor(FileContent::NoteSong).dialogFilter(), QStringLiteral("所有音乐文件 (*.did)"));
    EXPECT_TRUE(isFileOf(QStringLiteral("a.Wav"), FileContent::Audio));
    EXPECT_FALSE(isFileOf(QStringLiteral("a.wav"), FileContent::Sheet));
}

// The command line reads the table before the application and its
// translation exist: the filter names still follow the translation, and the
// MIME type file's Chinese comments never do.
TEST(FileTypes, NamesAreTranslatedWhereShownNotWhenTheTableIsMade)
{
    const FileType &midi = fileTypeFor(FileContent::MidiFile);
    int argc = 1;
    char name[] = "test_file_types";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    struct Marking final : QTranslator {
        bool isEmpty() const override { return false; }
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            return qstrcmp(context, "FileTypes") == 0 ? QStringLiteral("EN ") + QString::fromUtf8(source) : QString();
        }
    } english;
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    EXPECT_EQ(midi.dialogFilter(), QStringLiteral("EN MIDI 文件 (*.mid *.midi)"));
    EXPECT_EQ(fileTypeFor(FileContent::DrumSong).commentZh, QStringLiteral("Velorin 鼓曲"));
    EXPECT_EQ(fileTypeFor(FileContent::NoteSong).commentZh, QStringLiteral("Velorin 乐曲"));
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(midi.dialogFilter(), QStringLiteral("MIDI 文件 (*.mid *.midi)"));
}

// Bytes that are no UTF-8 come back as the same bytes; UTF-8 names are
// what Qt itself makes of them.
TEST(NativeName, BytesSurviveTheRoundTrip)
{
    const QByteArray cases[] = {
        "plain.did",      "\xe6\x9b\xb2.did",  // 曲
        "\xff\xfe.wav",   "\xe9.did",          "a\xc3(.mid",  // a lead byte without its continuation
        "\xed\xa0\x80.x",  // an encoded surrogate is no UTF-8
        "\xc0\xaf.x",      // nor an overlong slash
        "\xf4\x90\x80\x80", "end\xe2\x82",
    };
    for (const QByteArray &bytes : cases) {
        const QString name = nameFromNative(bytes);
        EXPECT_EQ(nameToNative(name), bytes) << bytes.toHex().constData();
        EXPECT_EQ(isPlainName(name), QString::fromUtf8(bytes).toUtf8() == bytes) << bytes.toHex().constData();
        if (isPlainName(name)) {
            EXPECT_EQ(name, QString::fromUtf8(bytes));
        }
        EXPECT_TRUE(isPlainName(displayName(name)));
    }
}

TEST(NativeName, ReadAndWriteANameQtCannotSpell)
{
    test::RawFolder dir;
    const QByteArray folder = dir.bytes();
    const QString name = nameFromNative(folder + "/\xe9.did");
    {
        NativeWritePath out(name);
        ASSERT_NE(out.path(), name);
        QFile file(out.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("song");
        file.close();
        EXPECT_EQ(::access((folder + "/\xe9.did").constData(), F_OK), -1) << "not before the commit";
        QString why;
        ASSERT_TRUE(out.commit(&why)) << why.toStdString();
    }
    {
        NativeReadPath in(name);
        QFile file(in.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("song"));
    }
    // An uncommitted write leaves nothing, and the file written before stays.
    {
        NativeWritePath out(name);
        QFile file(out.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    EXPECT_EQ(dir.names(), QByteArrayList{"\xe9.did"});
    const QString link = dir.filePath(QStringLiteral("link.mid"));
    ASSERT_EQ(::symlink((folder + "/\xe9.did").constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(isSameFile(link, name));
    EXPECT_FALSE(isSameFile(link, dir.filePath(QStringLiteral("other.did"))));
}
