// The recorder and the performance library through the real window: record,
// stop, play back at one token per play tick, save, list, load and delete.

#include "form1_fixture.h"
#include "sound/InstrumentCatalogue.h"
#include "stage/window/StageWidgets.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>

using namespace velorin;
using namespace velorin::test;
using Messages = std::vector<std::uint32_t>;

namespace {

class Recording : public StageWindow {
protected:
    int litLamp()
    {
        int lit = 0;
        for (int i = 0; i < 5; ++i)
            if (form->findChild<Lamp *>(StageNames::lamp(i + 1))->isLit())
                lit = lit ? -1 : i + 1;
        return lit;
    }
    bool enabled(const char *name) { return child(QString::fromLatin1(name))->isEnabled(); }
    QString recoMid() { return child<QPlainTextEdit>(StageNames::Recording)->toPlainText(); }
    // Records Q, W, one record tick, E, and stops.
    void recordATune()
    {
        click(StageNames::Record);
        key(Qt::Key_Q);
        key(Qt::Key_W);
        tick(timer(StageNames::RecordTimer));
        key(Qt::Key_E);
        click(StageNames::Stop);
    }
    QString musica() { return home.path() + QStringLiteral("/musica"); }
};
}  // namespace

TEST_F(Recording, RecordStopAndPlayBackOneTokenPerTick)
{
    open();
    EXPECT_EQ(litLamp(), 4);
    click(StageNames::Record);
    EXPECT_EQ(litLamp(), 1);
    EXPECT_TRUE(timer(StageNames::RecordTimer)->isActive());
    EXPECT_EQ(timer(StageNames::RecordTimer)->interval(), 200);
    EXPECT_TRUE(enabled(StageNames::Record));
    EXPECT_FALSE(enabled(StageNames::Play));
    EXPECT_FALSE(enabled(StageNames::Library));
    EXPECT_EQ(text(StageNames::TimeStamp).size(), 6);
    key(Qt::Key_Q);
    key(Qt::Key_W);
    tick(timer(StageNames::RecordTimer));
    key(Qt::Key_E);
    EXPECT_EQ(recoMid(), QStringLiteral("1213xx14"));
    click(StageNames::Stop);
    EXPECT_EQ(litLamp(), 4);
    EXPECT_FALSE(timer(StageNames::RecordTimer)->isActive());
    EXPECT_TRUE(enabled(StageNames::Play) && enabled(StageNames::Record) && enabled(StageNames::Library));

    capture.clear();
    click(StageNames::Play);
    EXPECT_EQ(litLamp(), 2);
    QTimer *play = timer(StageNames::PlayTimer);
    EXPECT_TRUE(play->isActive());
    EXPECT_EQ(play->interval(), 100);
    EXPECT_FALSE(enabled(StageNames::Record));
    EXPECT_FALSE(enabled(StageNames::Library));
    const int logLines = child<QPlainTextEdit>(StageNames::NoteLog)->blockCount();
    // "12" "13" "xx" "14": one token per tick, the time token plays nothing
    const int base = 36;
    tick(play);
    EXPECT_EQ(capture.messages(), (Messages{noteOff(0, 14 + base), noteOn(0, 12 + base, 127)}));
    tick(play);
    tick(play);
    EXPECT_EQ(capture.messages().size(), 4u);
    EXPECT_TRUE(play->isActive());
    // the last token reaches the end of the text: silence, the list comes
    // back, the mode stays "playing"
    capture.clear();
    tick(play);
    const Messages last = capture.messages();
    ASSERT_EQ(last.size(), 2u + 65u);
    EXPECT_EQ(last[1], noteOn(0, 14 + base, 127));
    EXPECT_EQ(last[2], noteOff(0, base));
    EXPECT_FALSE(play->isActive());
    EXPECT_TRUE(enabled(StageNames::Library));
    EXPECT_FALSE(enabled(StageNames::Record));
    EXPECT_EQ(litLamp(), 2);
    EXPECT_EQ(child<QPlainTextEdit>(StageNames::NoteLog)->blockCount(), logLines);  // playback writes no log
    EXPECT_EQ(text(StageNames::LastKey), QStringLiteral("14"));
}

TEST_F(Recording, HandEditsChangeWhatPlays)
{
    open();
    recordATune();
    auto *reco = child<QPlainTextEdit>(StageNames::Recording);
    click(StageNames::EditRecording);
    EXPECT_FALSE(timer(StageNames::FocusTimer)->isActive());
    reco->selectAll();
    QTest::keyClicks(reco, "30xx31");
    EXPECT_EQ(form->recorder().text(), QStringLiteral("30xx31"));
    capture.clear();
    click(StageNames::Play);
    tick(timer(StageNames::PlayTimer), 3);
    Messages m = capture.messages();
    ASSERT_GE(m.size(), 4u);
    m.resize(4);
    EXPECT_EQ(m, (Messages{noteOff(0, 14 + 36), noteOn(0, 30 + 36, 127), noteOff(0, 30 + 36), noteOn(0, 31 + 36, 127)}));
}

TEST_F(Recording, SaveListsItDoubleClickLoadsItDeleteRemovesIt)
{
    open();
    recordATune();
    auto *name = child<QLineEdit>(StageNames::PerformanceName);
    QTest::mouseClick(name, Qt::LeftButton);
    name->insert(QStringLiteral("小星星"));  // typed through an input method
    QTest::keyClick(name, Qt::Key_Return);
    click(StageNames::Save);
    EXPECT_EQ(litLamp(), 5);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    auto *list = child<QListWidget>(StageNames::Library);
    ASSERT_EQ(list->count(), 1);
    const QString listed = list->item(0)->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^小星星\\d{6}$")).match(listed).hasMatch()) << listed.toStdString();
    EXPECT_EQ(text(StageNames::LibraryCount), QStringLiteral("1"));
    QFile file(musica() + QLatin1Char('/') + listed + QStringLiteral(".tnr"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1213xx14\r\n"));

    // A new recording replaces the text; a double click brings the saved one back.
    click(StageNames::Record);
    key(Qt::Key_A);
    click(StageNames::Stop);
    EXPECT_EQ(form->recorder().text(), QStringLiteral("24"));
    clickItem(StageNames::Library, 0, true);
    EXPECT_EQ(form->recorder().text(), QStringLiteral("1213xx14\r\n"));
    EXPECT_TRUE(recoMid().startsWith(QStringLiteral("1213xx14")));
    EXPECT_EQ(text(StageNames::LibrarySelected), QStringLiteral("0"));
    EXPECT_EQ(text(StageNames::LoadedName), listed);

    // Delete: the entry and its file go, and the last instrument is chosen.
    capture.clear();
    click(StageNames::DeleteSelected);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(text(StageNames::LibraryCount), QStringLiteral("0"));
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(capture.messages(), programChange(0, 127));
    EXPECT_EQ(text(StageNames::InstrumentText), QStringLiteral("所选音色：") + InstrumentCatalogue::melodicName(127));
    EXPECT_EQ(child<QListWidget>(StageNames::InstrumentList)->currentRow(), 127);

    // What was saved survives a new window.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    EXPECT_EQ(child<QListWidget>(StageNames::Library)->count(), 0);
}

TEST_F(Recording, ARejectedNameSaysSoAndWritesNothing)
{
    open();
    recordATune();
    child<QLineEdit>(StageNames::PerformanceName)->setText(QStringLiteral("../escape"));
    click(StageNames::Save);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Velorin"));
    EXPECT_EQ(child<QListWidget>(StageNames::Library)->count(), 0);
    EXPECT_EQ(QDir(musica()).entryList(QDir::Files), QStringList{QStringLiteral("lb.tnr")});
    EXPECT_NE(litLamp(), 5);
}

TEST_F(Recording, LibraryListedAtLoad)
{
    QDir().mkpath(musica());
    QFile list(musica() + QStringLiteral("/lb.tnr"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("first101010\r\n\r\nsecond202020");  // no closing line break on the last name
    list.close();
    open();
    auto *midList = child<QListWidget>(StageNames::Library);
    ASSERT_EQ(midList->count(), 2);
    EXPECT_EQ(midList->item(1)->text(), QStringLiteral("second202020"));
    EXPECT_EQ(text(StageNames::LibraryCount), QStringLiteral("2"));
    // a listed performance whose file is gone says so on a double click
    clickItem(StageNames::Library, 1, true);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(form->recorder().text().isEmpty());
}

// A long recording is shown whole in short lines, and hand edits anywhere in
// it reach the recording without the box's line breaks.
TEST_F(Recording, LongRecordingShownInShortLinesAndEditedByHand)
{
    open();
    click(StageNames::Record);
    QString expected;
    for (int i = 0; i < 300; ++i) {
        tick(timer(StageNames::RecordTimer));
        key(i % 2 ? Qt::Key_Q : Qt::Key_W);
        expected += i % 2 ? QStringLiteral("xx12") : QStringLiteral("xx13");
    }
    click(StageNames::Stop);
    EXPECT_EQ(form->recorder().text(), expected);
    auto *reco = child<QPlainTextEdit>(StageNames::Recording);
    EXPECT_GT(reco->blockCount(), 20);
    EXPECT_EQ(recoMid().remove(QLatin1Char('\n')), expected);
    // each short line fits the box: the soft breaks fall where it would wrap
    reco->moveCursor(QTextCursor::Start);
    reco->viewport()->repaint();
    const QTextBlock first = reco->document()->firstBlock();
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.layout()->lineCount(), 1);
    EXPECT_GE(first.length() - 1, 12);  // and uses most of the width

    click(StageNames::EditRecording);
    QTextCursor c(reco->document());
    c.setPosition(0);
    reco->setTextCursor(c);
    QTest::keyClicks(reco, "30");
    EXPECT_EQ(form->recorder().text(), QStringLiteral("30") + expected);
    c.movePosition(QTextCursor::End);
    reco->setTextCursor(c);
    QTest::keyClick(reco, Qt::Key_Backspace);
    QTest::keyClick(reco, Qt::Key_Backspace);
    EXPECT_EQ(form->recorder().text(), QStringLiteral("30") + expected.chopped(2));
}

// The largest list a library may hold shows its whole count; a list beyond
// it is refused with one message and the stage opens on an empty library.
TEST_F(Recording, CountShownWholeAndAnOversizedListRefused)
{
    QDir().mkpath(musica());
    QByteArray names;
    for (int i = 0; i < PerformanceLibrary::MaxListNames; ++i)
        names += "n" + QByteArray::number(i) + "\r\n";
    for (const bool oversized : {false, true}) {
        SCOPED_TRACE(oversized ? "oversized" : "largest");
        QFile list(musica() + QStringLiteral("/lb.tnr"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(names);
        if (oversized)
            list.write("one more\r\n");
        list.close();
        prompts.messages.clear();
        open();
        QCoreApplication::processEvents();  // the stage tells of a library problem once it shows
        auto *count = child<QLabel>(QString::fromLatin1(StageNames::LibraryCount));
        const QString expected = oversized ? QStringLiteral("0") : QString::number(PerformanceLibrary::MaxListNames);
        EXPECT_EQ(count->text(), expected);
        EXPECT_LE(count->fontMetrics().horizontalAdvance(expected), count->contentsRect().width());
        EXPECT_EQ(messages().size(), oversized ? 1 : 0);
        if (!oversized) {
            // The last entry's position is as wide as the count, beside the delete button.
            auto *list = child<QListWidget>(QString::fromLatin1(StageNames::Library));
            emit list->itemClicked(list->item(list->count() - 1));
            auto *selected = child<QLabel>(QString::fromLatin1(StageNames::LibrarySelected));
            const QString last = QString::number(list->count() - 1);  // positions count from 0
            EXPECT_EQ(selected->text(), last);
            EXPECT_EQ(last.size(), 5);
            EXPECT_LE(selected->fontMetrics().horizontalAdvance(last), selected->contentsRect().width());
            EXPECT_FALSE(selected->geometry().intersects(child(QString::fromLatin1(StageNames::DeleteSelected))->geometry()));
        }
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = nullptr;
    }
}
