// A window that takes dropped files: a drag carrying a local file is
// accepted and its path arrives once, after the drop is over; a drag with no
// local file is refused and opens nothing; a window deleted before the drop
// is taken up opens nothing.

#include "core/NativeName.h"
#include "ui/DroppedFile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace velorin;

namespace {

// Drags mime over the window and drops it; returns whether enter, move and
// drop were each accepted.
struct DropOutcome {
    bool enter, move, drop;
};

DropOutcome dragAndDrop(QWidget &window, const QMimeData &mime)
{
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return {enter.isAccepted(), move.isAccepted(), drop.isAccepted()};
}

TEST(FileDropTarget, ALocalFileArrivesOnceAfterTheDropAndAnythingElseIsRefused)
{
    QWidget window;
    window.resize(200, 100);
    QStringList opened;
    FileDropTarget::attach(&window, [&opened](const QString &path) { opened << path; });
    EXPECT_TRUE(window.acceptDrops());

    QMimeData file;
    file.setUrls({QUrl(QStringLiteral("https://example.org/a.bcf")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.did")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/c.did"))});
    const DropOutcome taken = dragAndDrop(window, file);
    EXPECT_TRUE(taken.enter && taken.move && taken.drop);
    EXPECT_TRUE(opened.isEmpty()) << "not while the drag is still being delivered";
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/b.did")});

    QMimeData text;
    text.setText(QStringLiteral("/tmp/b.did"));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/a.bcf"))});
    for (const QMimeData *refused : {&text, &remote}) {
        const DropOutcome outcome = dragAndDrop(window, *refused);
        EXPECT_FALSE(outcome.enter || outcome.move || outcome.drop);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.size(), 1);

    // A name that is no UTF-8 arrives as its bytes; a plain one as it is.
    for (const QByteArray &name : {QByteArray("/tmp/\xe9 t.did"), QByteArray("/tmp/\xe6\x9b\xb2 %.did")}) {
        QMimeData named;
        named.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(name.toPercentEncoding("/")))});
        EXPECT_TRUE(dragAndDrop(window, named).drop);
        QCoreApplication::processEvents();
        EXPECT_EQ(nameToNative(opened.back()), name);
    }
}

TEST(FileDropTarget, AWindowDeletedBeforeTheDropIsTakenUpOpensNothing)
{
    auto window = std::make_unique<QWidget>();
    int opened = 0;
    FileDropTarget::attach(window.get(), [&opened](const QString &) { ++opened; });
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/b.did"))});
    EXPECT_TRUE(dragAndDrop(*window, file).drop);
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);
}

// An activity's window opens its own files and those of no known type (its
// reader says why it cannot read them); another activity's go on.
TEST(FileDropTarget, AFileOfAnotherActivityGoesThere)
{
    const struct {
        FileActivity own;
        const char *path;
        bool here;
    } cases[] = {
        {FileActivity::NoteEditor, "/t/tune.did", true},   {FileActivity::NoteEditor, "/t/take.MID", true},
        {FileActivity::NoteEditor, "/t/notes.txt", true},  {FileActivity::NoteEditor, "/t/groove.bcf", false},
        {FileActivity::DrumMachine, "/t/groove.BCF", true}, {FileActivity::DrumMachine, "/t/noext", true},
        {FileActivity::DrumMachine, "/t/tune.did", false}, {FileActivity::DrumMachine, "/t/take.midi", false},
    };
    for (const auto &c : cases) {
        QWidget window;
        window.resize(200, 100);
        QStringList here, elsewhere;
        FileDropTarget::attach(
            &window, c.own, [&here](const QString &path) { here << path; },
            [&elsewhere](const QString &path) { elsewhere << path; });
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(QString::fromUtf8(c.path))});
        EXPECT_TRUE(dragAndDrop(window, file).drop);
        QCoreApplication::processEvents();
        EXPECT_EQ(here.size(), c.here ? 1 : 0) << c.path;
        EXPECT_EQ(elsewhere.size(), c.here ? 0 : 1) << c.path;
    }
}

}  // namespace
