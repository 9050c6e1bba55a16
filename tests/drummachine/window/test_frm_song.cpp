// The song window: its list texts, editing the list (add, replace, delete,
// the 100-entry limit), the loop box and playing the song.

#include "drummachine/window/DrumWidgets.h"
#include "drummachine/window/FrmSong.h"
#include "drummachine/ModBeatCell.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "FrmTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::test::CaptureMidi;
using velorin::test::DrumRecordingPrompts;

namespace {

class SongWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_model->StartDrumDevice().ok()); }

    // Opens the window on the model's current song list.
    FrmSong &open()
    {
        m_song = std::make_unique<FrmSong>(*m_model, nullptr);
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
        auto *list = control<QListWidget>("LstSong");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    void addPatterns(std::initializer_list<int> patterns)
    {
        for (int p : patterns) {
            control<QAbstractSlider>("VsbSongPtrn")->setValue(p);
            click("CmdAdd");
        }
    }
    std::vector<int> songList(int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(m_model->SongList[i].load());
        return v;
    }

    CaptureMidi m_capture;
    ManualStepTimer m_timer;
    DrumRecordingPrompts m_prompts;
    std::unique_ptr<ModBeatCell> m_model = std::make_unique<ModBeatCell>(m_capture, m_timer);
    std::unique_ptr<FrmSong> m_song;
};

}  // namespace

TEST_F(SongWindow, OpensWithThePartsOfTheSongAsWritten)
{
    m_model->SongList[0] = 5;
    m_model->SongList[2] = 7;
    m_model->LoopSong = true;
    open();
    EXPECT_EQ(m_song->windowTitle(), QStringLiteral("鼓点编辑器 - 声音模式"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Part Number: 001 ---> Pattern Number: 005"),
                                      QStringLiteral("Part Number: 003 ---> Pattern Number: 007")}));
    EXPECT_TRUE(control<QCheckBox>("ChkLoop")->isChecked());
    EXPECT_EQ(control<QLabel>("LblSongPtrn")->text(), QStringLiteral("001"));
    EXPECT_FALSE(control<QPushButton>("CmdSongStop")->isEnabled());
    EXPECT_FALSE(m_model->Dirty) << "opening is not an edit";

    // The first edit rebuilds the song list without the gap; the new part is
    // numbered by the count of entries.
    addPatterns({9});
    EXPECT_EQ(entries().last(), QStringLiteral("Part Number: 003 ---> Pattern Number: 009"));
    EXPECT_EQ(songList(4), (std::vector<int>{5, 7, 9, 0}));
    EXPECT_TRUE(m_model->Dirty);
}

TEST_F(SongWindow, AddReplaceAndDeleteEditTheSongList)
{
    open();
    addPatterns({4, 9, 2});
    EXPECT_EQ(control<QListWidget>("LstSong")->currentRow(), 2) << "the new entry is selected";
    EXPECT_EQ(songList(4), (std::vector<int>{4, 9, 2, 0}));

    control<QListWidget>("LstSong")->setCurrentRow(1);
    click("CmdDelete");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Part Number: 001 ---> Pattern Number: 004"),
                                      QStringLiteral("Part Number: 002 ---> Pattern Number: 002")}));
    EXPECT_EQ(songList(3), (std::vector<int>{4, 2, 0}));

    control<QListWidget>("LstSong")->setCurrentRow(0);
    control<QAbstractSlider>("VsbSongPtrn")->setValue(17);
    click("CmdReplace");
    EXPECT_EQ(entries().first(), QStringLiteral("Part Number: 001 ---> Pattern Number: 017"));
    EXPECT_EQ(songList(2), (std::vector<int>{17, 2}));

    // Nothing selected: Replace and Delete only beep.
    control<QListWidget>("LstSong")->clearSelection();
    control<QListWidget>("LstSong")->setCurrentRow(-1);
    const QStringList before = entries();
    click("CmdReplace");
    click("CmdDelete");
    EXPECT_EQ(m_prompts.beeps, 2);
    EXPECT_EQ(entries(), before);
}

TEST_F(SongWindow, TheHundredAndFirstPartIsRefused)
{
    for (int i = 0; i < 100; ++i)
        m_model->SongList[i] = std::int16_t(i % 100 + 1);
    open();
    click("CmdAdd");
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0].text, QStringLiteral("Sorry, A maximum of 100 entries has been reached."));
    EXPECT_EQ(m_prompts.messages[0].caption, QStringLiteral("鼓点编辑器 - 错误状态"));
    EXPECT_EQ(m_prompts.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(entries().size(), 100);
}

TEST_F(SongWindow, LoopBoxMarksTheSongChanged)
{
    open();
    click("ChkLoop");
    EXPECT_TRUE(m_model->LoopSong);
    EXPECT_TRUE(m_model->Dirty);
    click("ChkLoop");
    EXPECT_FALSE(m_model->LoopSong);
}

TEST_F(SongWindow, PlayLocksEditingUntilStop)
{
    open();
    click("CmdSongRun");
    EXPECT_EQ(m_prompts.beeps, 1) << "an empty song beeps";
    EXPECT_FALSE(m_song->SongPlaying());

    m_model->ToggleCell(0, 0);
    addPatterns({1});
    click("CmdSongRun");
    EXPECT_TRUE(m_song->SongPlaying());
    for (const char *name : {"CmdSongRun", "CmdAdd", "CmdReplace", "CmdDelete"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(control<QWidget>("VsbSongPtrn")->isEnabled());
    EXPECT_TRUE(control<QWidget>("CmdSongStop")->isEnabled());
    EXPECT_TRUE(control<QWidget>("ChkLoop")->isEnabled());

    m_capture.clear();
    m_timer.advance(125);
    EXPECT_EQ(m_capture.messages(), (std::vector<std::uint32_t>{0x7F2399, 0x2389}));

    // Closing while playing stops first.
    m_song->close();
    EXPECT_FALSE(m_model->SongPlaying);
    m_capture.clear();
    m_timer.advance(2000);
    EXPECT_TRUE(m_capture.messages().empty());
}

