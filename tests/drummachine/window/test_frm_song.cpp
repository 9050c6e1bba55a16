// The song window: its list texts, editing the list (add, replace, delete,
// the 100-entry limit), the loop box and playing the song.

#include "drummachine/window/DrumWidgets.h"
#include "drummachine/window/FrmSong.h"
#include "drummachine/DrumMachine.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "DrumNames.h"
#include "NoteMessages.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::RecordingPrompts;
namespace names = velorin::test::drum;

namespace {

class SongWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_machine->sequencer().startDevice().ok()); }

    // Opens the window on the model's current song list.
    FrmSong &open()
    {
        m_song = std::make_unique<FrmSong>(*m_machine, m_prompts, nullptr);
        m_song->show();
        return *m_song;
    }
    template <class T>
    T *control(const char *name)
    {
        auto *c = m_song->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char *name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    QStringList entries()
    {
        QStringList texts;
        auto *list = control<QListWidget>(names::LstSong);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    void addPatterns(std::initializer_list<int> patterns)
    {
        for (int p : patterns) {
            control<QAbstractSlider>(names::VsbSongPtrn)->setValue(p);
            click(names::CmdAdd);
        }
    }
    std::vector<int> songList(int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(m_machine->song().songEntry(i));
        return v;
    }

    CaptureMidi m_capture;
    ManualStepTimer m_timer;
    RecordingPrompts m_prompts;
    std::unique_ptr<DrumMachine> m_machine = std::make_unique<DrumMachine>(m_capture, m_timer);
    std::unique_ptr<FrmSong> m_song;
};

}  // namespace

TEST_F(SongWindow, OpensWithThePartsOfTheSongAsWritten)
{
    m_machine->song().setSongEntry(0, 5);
    m_machine->song().setSongEntry(2, 7);
    m_machine->song().setLoop(true);
    m_machine->song().setDirty(false);  // a song as loaded
    open();
    EXPECT_EQ(m_song->windowTitle(), QStringLiteral("鼓点编辑器 - 声音模式"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Part Number: 001 ---> Pattern Number: 005"),
                                      QStringLiteral("Part Number: 003 ---> Pattern Number: 007")}));
    EXPECT_TRUE(control<QCheckBox>(names::ChkLoop)->isChecked());
    EXPECT_EQ(control<QLabel>(names::LblSongPtrn)->text(), QStringLiteral("001"));
    EXPECT_FALSE(control<QPushButton>(names::CmdSongStop)->isEnabled());
    EXPECT_FALSE(m_machine->song().isDirty()) << "opening is not an edit";

    // The first edit rebuilds the song list without the gap; the new part is
    // numbered by the count of entries.
    addPatterns({9});
    EXPECT_EQ(entries().last(), QStringLiteral("Part Number: 003 ---> Pattern Number: 009"));
    EXPECT_EQ(songList(4), (std::vector<int>{5, 7, 9, 0}));
    EXPECT_TRUE(m_machine->song().isDirty());
}

TEST_F(SongWindow, AddReplaceAndDeleteEditTheSongList)
{
    open();
    addPatterns({4, 9, 2});
    EXPECT_EQ(control<QListWidget>(names::LstSong)->currentRow(), 2) << "the new entry is selected";
    EXPECT_EQ(songList(4), (std::vector<int>{4, 9, 2, 0}));

    control<QListWidget>(names::LstSong)->setCurrentRow(1);
    click(names::CmdDelete);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Part Number: 001 ---> Pattern Number: 004"),
                                      QStringLiteral("Part Number: 002 ---> Pattern Number: 002")}));
    EXPECT_EQ(songList(3), (std::vector<int>{4, 2, 0}));

    control<QListWidget>(names::LstSong)->setCurrentRow(0);
    control<QAbstractSlider>(names::VsbSongPtrn)->setValue(17);
    click(names::CmdReplace);
    EXPECT_EQ(entries().first(), QStringLiteral("Part Number: 001 ---> Pattern Number: 017"));
    EXPECT_EQ(songList(2), (std::vector<int>{17, 2}));

    // Nothing selected: Replace and Delete only beep.
    control<QListWidget>(names::LstSong)->clearSelection();
    control<QListWidget>(names::LstSong)->setCurrentRow(-1);
    const QStringList before = entries();
    click(names::CmdReplace);
    click(names::CmdDelete);
    EXPECT_EQ(m_prompts.beeps, 2);
    EXPECT_EQ(entries(), before);
}

TEST_F(SongWindow, UndoAndRedoReachTheListAndTheLoopBox)
{
    open();
    QApplication::setActiveWindow(m_song.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_song.get()));
    addPatterns({4, 9});
    click(names::ChkLoop);
    const QStringList two = entries();
    QTest::keyClick(m_song.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_FALSE(control<QCheckBox>(names::ChkLoop)->isChecked());
    EXPECT_FALSE(m_machine->song().loops());
    QTest::keyClick(m_song.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(entries(), two.mid(0, 1));
    EXPECT_EQ(songList(2), (std::vector<int>{4, 0}));
    QTest::keyClick(m_song.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(entries(), two);
    EXPECT_EQ(songList(3), (std::vector<int>{4, 9, 0}));
    for (int i = 0; i < 4 && m_machine->history().canUndo(); ++i)
        QTest::keyClick(m_song.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(m_machine->song().isDirty());
    EXPECT_EQ(m_prompts.beeps, 0);
    QTest::keyClick(m_song.get(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(m_prompts.beeps, 1) << "nothing left to undo";
}

TEST_F(SongWindow, TheHundredAndFirstPartIsRefused)
{
    for (int i = 0; i < 100; ++i)
        m_machine->song().setSongEntry(i, std::int16_t(i % 100 + 1));
    open();
    click(names::CmdAdd);
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0].text, QStringLiteral("Sorry, A maximum of 100 entries has been reached."));
    EXPECT_EQ(m_prompts.messages[0].caption, QStringLiteral("鼓点编辑器 - 错误状态"));
    EXPECT_EQ(m_prompts.messages[0].icon, Prompts::Icon::Warning);
    EXPECT_EQ(entries().size(), 100);
}

TEST_F(SongWindow, LoopBoxMarksTheSongChanged)
{
    open();
    click(names::ChkLoop);
    EXPECT_TRUE(m_machine->song().loops());
    EXPECT_TRUE(m_machine->song().isDirty());
    click(names::ChkLoop);
    EXPECT_FALSE(m_machine->song().loops());
}

TEST_F(SongWindow, PlayLocksEditingUntilStop)
{
    open();
    click(names::CmdSongRun);
    EXPECT_EQ(m_prompts.beeps, 1) << "an empty song beeps";
    EXPECT_FALSE(m_song->SongPlaying());

    m_machine->toggleCell(0, 0);
    addPatterns({1});
    click(names::CmdSongRun);
    EXPECT_TRUE(m_song->SongPlaying());
    for (const char *name : {names::CmdSongRun, names::CmdAdd, names::CmdReplace, names::CmdDelete})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(control<QWidget>(names::VsbSongPtrn)->isEnabled());
    EXPECT_TRUE(control<QWidget>(names::CmdSongStop)->isEnabled());
    EXPECT_TRUE(control<QWidget>(names::ChkLoop)->isEnabled());

    m_capture.clear();
    m_timer.advance(125);
    EXPECT_EQ(m_capture.messages(), (std::vector<std::uint32_t>{test::drumHit(35, 127), test::drumRelease(35)}));

    // Closing while playing stops first.
    m_song->close();
    EXPECT_FALSE(m_machine->sequencer().isSongPlaying());
    m_capture.clear();
    m_timer.advance(2000);
    EXPECT_TRUE(m_capture.messages().empty());
}


TEST_F(SongWindow, AnEmptyListSaysWhatGoesInIt)
{
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_song.get()));
    auto *line = control<QLabel>("LstSongEmpty");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().contains(QStringLiteral("Add")));
    addPatterns({3});
    EXPECT_FALSE(line->isVisible()) << "the entries take its place";
    control<QListWidget>(names::LstSong)->setCurrentRow(0);
    click(names::CmdDelete);
    EXPECT_TRUE(line->isVisible());
    m_song->Undo();
    EXPECT_FALSE(line->isVisible()) << "undo brings the entry back";
}
