// The performance library against kills, hostile files and names in other
// encodings: what is on disk after each must load, whole, quickly refused or
// byte for byte as it was.
#include "stage/PerformanceLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toHex(' ').toStdString() << '"'; }
QT_END_NAMESPACE

using namespace velorin;

namespace {

using Operation = std::function<void(PerformanceLibrary &)>;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs operation on a library loaded from folder in a child process that
// is killed (SIGKILL: no clean-up of any kind) before its file step number
// `step`. Returns whether the kill happened, false when the operation ended
// with fewer steps.
bool killedBeforeStep(const QString &folder, int step, const Operation &operation)
{
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        PerformanceLibrary library(folder);
        library.load();
        int seen = 0;
        library.setFileStepHook([&](const char *) {
            if (seen++ == step)
                ::kill(::getpid(), SIGKILL);
        });
        operation(library);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What the next start sees: every listed name loads.
QStringList listedAndLoadable(const QString &folder)
{
    PerformanceLibrary library(folder);
    library.load();
    for (int i = 0; i < library.count(); ++i) {
        library.select(i);
        const PerformanceLibrary::LoadResult loaded = library.Duqu();
        EXPECT_EQ(loaded.message, "") << library.entries()[i].toStdString();
        EXPECT_FALSE(loaded.text.isEmpty()) << library.entries()[i].toStdString();
    }
    return library.entries();
}

class Durability : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        PerformanceLibrary library(folder);
        ASSERT_EQ(library.load(), "");
        for (const char *name : {"a", "b", "c"})
            ASSERT_TRUE(library.save(QStringLiteral("1213xx"), QString::fromUtf8(name), QStringLiteral("100000")).stored);
        // A name in GBK, as an older library holds it, and its file.
        QByteArray list = readFile(listPath());
        list += QByteArray("\xd0\xa1\xd0\xc7\xd0\xc7" "140509\r\n");
        writeFile(listPath(), list);
        writeFile(folder + QStringLiteral("/小星星140509.tnr"), "14\r\n");
        // Written a while ago: the kill test below must not depend on
        // timestamps of the setup falling into the same clock tick.
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            QFile f(folder + QLatin1Char('/') + name);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(name == "lb.tnr" ? -60 : -120),
                                      QFileDevice::FileModificationTime));
        }
        original = copy(QStringLiteral("original"));
    }

    QString listPath() const { return folder + QStringLiteral("/lb.tnr"); }
    // A copy of the library folder as it is now (file times kept).
    QString copy(const QString &as)
    {
        const QString to = dir.filePath(as);
        QDir().mkpath(to);
        for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
            const QString target = to + QLatin1Char('/') + f.fileName();
            EXPECT_TRUE(QFile::copy(f.filePath(), target));
            QFile t(target);
            EXPECT_TRUE(t.open(QIODevice::ReadWrite));
            t.setFileTime(f.lastModified(), QFileDevice::FileModificationTime);
        }
        return to;
    }
    void restore(const QString &into)
    {
        QDir(into).removeRecursively();
        QDir().mkpath(into);
        for (const QFileInfo &f : QDir(original).entryInfoList(QDir::Files)) {
            const QString target = into + QLatin1Char('/') + f.fileName();
            EXPECT_TRUE(QFile::copy(f.filePath(), target));
            QFile t(target);
            EXPECT_TRUE(t.open(QIODevice::ReadWrite));
            t.setFileTime(f.lastModified(), QFileDevice::FileModificationTime);
        }
    }

    // Kills operation before each of its file steps in turn and checks the
    // folder each kill leaves; returns how many steps the operation has.
    int killAtEveryStep(const Operation &operation, const std::function<void(const QString &folder, int step)> &check)
    {
        const QString scratch = dir.filePath(QStringLiteral("scratch"));
        int step = 0;
        for (;; ++step) {
            restore(scratch);
            const bool killed = killedBeforeStep(scratch, step, operation);
            SCOPED_TRACE(killed ? "killed before step " + std::to_string(step) : "ran to the end");
            check(scratch, step);
            if (!killed)
                break;
            if (step > 50) {
                ADD_FAILURE() << "the operation never ends";
                break;
            }
        }
        return step;
    }

    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("musica"));
    QString original;
    const QStringList before{"a100000", "b100000", "c100000", "小星星140509"};
};

}  // namespace

TEST_F(Durability, AKillDuringASaveLosesNeitherTheOldNamesNorTheNewRecording)
{
    // A new name, and a second save under an existing name (one file, two lines).
    for (const QString &stem : {QStringLiteral("new"), QStringLiteral("b")}) {
        SCOPED_TRACE(stem.toStdString());
        const QString name = stem + QStringLiteral("100000");
        const int steps = killAtEveryStep(
            [&](PerformanceLibrary &library) { library.save(QStringLiteral("6364"), stem, QStringLiteral("100000")); },
            [&](const QString &scratch, int) {
                const QStringList listed = listedAndLoadable(scratch);
                for (const QString &old : before)
                    EXPECT_TRUE(listed.contains(old)) << old.toStdString();
                // Whatever the kill left on disk of the recording is listed.
                if (readFile(scratch + QLatin1Char('/') + name + QStringLiteral(".tnr")).contains("6364")) {
                    EXPECT_TRUE(listed.contains(name));
                }
                EXPECT_EQ(listed.count(name), stem == "b" ? 1 + (listed.size() - before.size()) : listed.size() - before.size());
                // The old names keep their bytes.
                EXPECT_TRUE(readFile(scratch + QStringLiteral("/lb.tnr")).startsWith(readFile(original + QStringLiteral("/lb.tnr"))));
            });
        EXPECT_GE(steps, 6);  // two reads and two replaced files at least
    }
}

TEST_F(Durability, AKillDuringADeleteLeavesNoListedNameWithoutItsFile)
{
    const QByteArray gbkLine("\xd0\xa1\xd0\xc7\xd0\xc7" "140509\r\n");
    const int steps = killAtEveryStep(
        [](PerformanceLibrary &library) {
            library.select(1);
            library.deleteSelected();
        },
        [&](const QString &scratch, int) {
            const QStringList listed = listedAndLoadable(scratch);
            for (const char *kept : {"a100000", "c100000", "小星星140509"})
                EXPECT_TRUE(listed.contains(QString::fromUtf8(kept))) << kept;
            // The other names keep their bytes, the GBK one too.
            EXPECT_TRUE(readFile(scratch + QStringLiteral("/lb.tnr")).contains("\r\n" + gbkLine));
        });
    EXPECT_GE(steps, 4);
    // Run to its end, the delete took the entry and its file.
    EXPECT_EQ(listedAndLoadable(dir.filePath(QStringLiteral("scratch"))), (QStringList{"a100000", "c100000", "小星星140509"}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("scratch/b100000.tnr"))));
}

TEST_F(Durability, AnUnlistedPerformanceNewerThanTheListIsListedAgainOnce)
{
    writeFile(folder + QStringLiteral("/lost100000.tnr"), "63\r\n");         // newer than the list
    writeFile(folder + QStringLiteral("/old.tnr"), "62\r\n");                // older: a delete cut off
    QFile old(folder + QStringLiteral("/old.tnr"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    PerformanceLibrary library(folder);
    const QString message = library.load();
    EXPECT_TRUE(message.contains(QStringLiteral("lost100000"))) << message.toStdString();
    EXPECT_EQ(library.entries(), before + QStringList{"lost100000"});
    EXPECT_TRUE(readFile(listPath()).endsWith("c100000\r\n\xd0\xa1\xd0\xc7\xd0\xc7" "140509\r\nlost100000\r\n"));
    // Listed now, it is not listed a second time.
    PerformanceLibrary again(folder);
    EXPECT_EQ(again.load(), "");
    EXPECT_EQ(again.entries(), library.entries());
}

TEST_F(Durability, DeletingKeepsEveryOtherLineByteForByte)
{
    const QByteArray lines[] = {
        QByteArray("\xff\xfe\x80\x81"),                  // neither UTF-8 nor GBK throughout
        QStringLiteral("名").toUtf8() + "\xe5\x90",      // a UTF-8 line cut off inside a character
        QByteArray("\xd0\xa1\xd0\xc7"),                  // GBK
        QByteArray("plain"),
        QByteArray("victim"),
    };
    QByteArray list;
    for (const QByteArray &line : lines)
        list += line + "\r\n";
    writeFile(listPath(), list);
    PerformanceLibrary library(folder);
    library.load();
    ASSERT_EQ(library.count(), 5);
    // The cut-off line falls back to GBK like any other undecodable line.
    EXPECT_EQ(library.entries()[1], PerformanceLibrary::decodeLine(QByteArray("\xe5\x90\x8d\xe5\x90")));
    EXPECT_NE(library.entries()[1], QStringLiteral("名"));
    EXPECT_FALSE(PerformanceLibrary::isUtf8(QStringLiteral("名").toUtf8().chopped(1)));
    library.select(4);
    EXPECT_EQ(library.deleteSelected().message, "");
    EXPECT_EQ(readFile(listPath()), list.chopped(QByteArray("victim\r\n").size()) + "\r\n");
}

TEST_F(Durability, HostileFilesAreRefusedWithAMessageAndLeftAlone)
{
    const QByteArray names = [] {
        QByteArray b;
        for (int i = 0; i <= PerformanceLibrary::MaxListNames; ++i)
            b += "n" + QByteArray::number(i) + "\r\n";
        return b;
    }();
    const struct {
        const char *what;
        QByteArray bytes;
    } lists[] = {
        {"bigger than a list may be", QByteArray(PerformanceLibrary::MaxListBytes + 1, 'a')},
        {"one line longer than a name", QByteArray(PerformanceLibrary::MaxNameLineBytes + 1, 'a') + "\r\n"},
        {"NUL bytes", QByteArray(1024 * 1024, '\0')},
        {"too many names", names},
    };
    for (const auto &c : lists) {
        SCOPED_TRACE(c.what);
        writeFile(listPath(), c.bytes);
        PerformanceLibrary library(folder);
        EXPECT_FALSE(library.load().isEmpty());
        EXPECT_EQ(library.count(), 0);
        EXPECT_EQ(library.Label53(), "0");
        // Closed: neither a save nor a delete writes the list it could not read.
        const PerformanceLibrary::SaveResult saved = library.save(QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("000000"));
        EXPECT_FALSE(saved.stored);
        EXPECT_FALSE(saved.message.isEmpty());
        EXPECT_FALSE(library.deleteSelected().message.isEmpty());
        EXPECT_TRUE(readFile(listPath()) == c.bytes);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/x000000.tnr")));
    }
    // A list just within the limits still reads.
    writeFile(listPath(), names.left(names.indexOf("n" + QByteArray::number(PerformanceLibrary::MaxListNames) + "\r\n")));
    PerformanceLibrary full(folder);
    EXPECT_EQ(full.load(), "");
    EXPECT_EQ(full.count(), PerformanceLibrary::MaxListNames);
    EXPECT_EQ(full.Label53(), QString::number(PerformanceLibrary::MaxListNames));
    // ...and is full.
    EXPECT_FALSE(full.save(QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("000000")).stored);

    // Performances: too big, or not a file at all (a fifo would never end).
    writeFile(listPath(), "big\r\nfifo\r\nnul\r\n");
    writeFile(folder + QStringLiteral("/big.tnr"), QByteArray(PerformanceLibrary::MaxPerformanceBytes + 1, '1'));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.tnr")).constData(), 0600), 0);
    writeFile(folder + QStringLiteral("/nul.tnr"), QByteArray(PerformanceLibrary::MaxPerformanceBytes, '\0'));
    PerformanceLibrary library(folder);
    ASSERT_EQ(library.load(), "");
    for (int i : {0, 1}) {
        library.select(i);
        const PerformanceLibrary::LoadResult loaded = library.Duqu();
        EXPECT_FALSE(loaded.message.isEmpty()) << i;
        EXPECT_EQ(loaded.text, "") << i;
    }
    library.select(2);  // within the limit: read, however strange
    EXPECT_EQ(library.Duqu().text.size(), PerformanceLibrary::MaxPerformanceBytes);
}
