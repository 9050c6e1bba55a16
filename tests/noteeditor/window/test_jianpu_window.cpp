// The 简谱 window over the note editor: opened by its button and menu entry,
// following edits, undo and the tempo; its cursor following playback bar by
// bar; a click on a note scrolling the editor there; the key, time and part
// choices; and the export through the file dialog, which suggests the
// song's name and says where the sheet went.

#include "noteeditor/window/JianpuSheetView.h"
#include "noteeditor/window/JianpuWindow.h"
#include "noteeditor/window/mu1.h"
#include "score/JianpuText.h"
#include "score/Score.h"
#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "NoteEditorNames.h"
#include "RecordingPrompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace velorin;
using namespace velorin::test;
namespace names = velorin::test::noteeditor;

namespace {

class Jianpu : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    template <class T = QWidget>
    T *control(QWidget *in, const char *name) const
    {
        T *w = in->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A note drawn with the mouse on view row 12 (middle C) over columns first..last.
    void draw(int first, int last)
    {
        QWidget *grid = control(editor.get(), names::MusicBox);
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(first * 16 + 8, 12 * 16 + 8));
        QTest::mouseMove(grid, QPoint(last * 16 + 8, 12 * 16 + 8));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(last * 16 + 8, 12 * 16 + 8));
    }
    JianpuWindow *open()
    {
        QTest::mouseClick(control<QPushButton>(editor.get(), names::JianpuBut), Qt::LeftButton);
        JianpuWindow *w = editor->jianpuWindow();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static int noteCount(const JianpuSheet &sheet)
    {
        int n = 0;
        for (const JianpuPart &part : sheet.parts)
            for (const JianpuBar &bar : part.bars)
                for (const JianpuNote &note : bar.notes)
                    n += !note.isRest() && !note.tieToNext;
        return n;
    }

    CaptureMidi midi;
    ManualStepTimer timer;
    RecordingPrompts prompts;
    std::unique_ptr<mu1> editor = std::make_unique<mu1>(midi, timer, prompts);
};

}  // namespace

TEST_F(Jianpu, OpensFromTheButtonAndTheMenuAndFollowsEdits)
{
    draw(0, 3);
    JianpuWindow *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const JianpuSheet &sheet = window->sheetView().sheet();
    ASSERT_EQ(sheet.parts.size(), 1u);
    EXPECT_EQ(sheet.parts[0].bars[0].notes[0].text(), QStringLiteral("1"));
    EXPECT_EQ(sheet.title, QStringLiteral("新的音乐文件"));

    control<QAction>(editor.get(), names::MnuJianpu)->trigger();
    EXPECT_EQ(editor->jianpuWindow(), window) << "one window per editor";

    draw(20, 23);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->sheetView().sheet().barCount, 2);
    EXPECT_EQ(noteCount(window->sheetView().sheet()), 2);

    editor->Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->sheetView().sheet().barCount, 1);

    editor->findChild<QScrollBar *>(QString::fromLatin1(names::HScroll2))->setValue(88);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->sheetView().sheet().tempo, 88);

    // Saved under a name, the sheet takes it; the editor closing closes it.
    QTemporaryDir dir;
    prompts.chosenFiles.push_back(dir.filePath(QStringLiteral("晚风.did")));
    editor->SaveAs();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->sheetView().sheet().title, QStringLiteral("晚风"));
    EXPECT_TRUE(editor->close());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Jianpu, CursorFollowsPlaybackBarByBarAndAClickShowsTheColumn)
{
    draw(0, 3);
    draw(36, 39);
    JianpuWindow *window = open();
    ASSERT_NE(window, nullptr);
    JianpuSheetView &view = window->sheetView();
    EXPECT_EQ(view.cursorBar(), -1);

    editor->Play();
    timer.advance(125 * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.cursorBar(), 0);
    timer.advance(125 * 18);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.cursorBar(), 1);
    editor->Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.cursorBar(), -1);

    const QPoint at = view.columnPoint(36);
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    EXPECT_EQ(editor->editor().firstColumn(), 36);
}

TEST_F(Jianpu, KeyTimeAndPartChoicesAndExport)
{
    draw(0, 3);
    JianpuWindow *window = open();
    ASSERT_NE(window, nullptr);
    auto *key = control<QComboBox>(window, names::JianpuKey);
    EXPECT_EQ(key->itemText(0), QStringLiteral("自动（1=C）"));
    key->setCurrentIndex(1 + 7);
    EXPECT_EQ(window->sheetView().sheet().key, 7);
    EXPECT_EQ(window->sheetView().sheet().parts[0].bars[0].notes[0].text(), QStringLiteral("4"));

    control<QComboBox>(window, names::JianpuMeter)->setCurrentIndex(2);
    EXPECT_EQ(window->sheetView().sheet().meter, JianpuMeter::ThreeFour);

    editor->findChild<QPushButton *>(QStringLiteral("TrackSel1"))->click();
    draw(8, 9);
    QCoreApplication::processEvents();
    auto *part = control<QComboBox>(window, names::JianpuPart);
    ASSERT_EQ(part->count(), 3);  // 全部音轨, 音轨 1, 音轨 2
    EXPECT_EQ(window->sheetView().sheet().parts.size(), 2u);
    part->setCurrentIndex(2);
    ASSERT_EQ(window->sheetView().sheet().parts.size(), 1u);
    EXPECT_EQ(window->sheetView().sheet().parts[0].track, 1);
    EXPECT_EQ(window->sheetView().sheet().key, 7) << "the chosen key stays";

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("谱.svg"));
    prompts.chosenFiles.push_back(out);
    control<QPushButton>(window, names::JianpuExport)->click();
    // The sheet is written beside the window; its end is a message over it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<QMessageBox *>() != nullptr; }, 20000));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));
    EXPECT_TRUE(prompts.messages.empty());
}

// The text written is the music as the sheet shows it: its key, its time
// and its part; an empty sheet is said and writes nothing.
TEST_F(Jianpu, ExportsTheTextOfTheSheetAsItIsShown)
{
    draw(0, 3);
    editor->findChild<QPushButton *>(QStringLiteral("TrackSel1"))->click();
    draw(8, 9);
    JianpuWindow *window = open();
    ASSERT_NE(window, nullptr);
    control<QComboBox>(window, names::JianpuKey)->setCurrentIndex(1 + 7);
    control<QComboBox>(window, names::JianpuMeter)->setCurrentIndex(2);
    control<QComboBox>(window, names::JianpuPart)->setCurrentIndex(2);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("谱.jianpu"));
    prompts.chosenFiles.push_back(out);
    control<QPushButton>(window, names::JianpuExportText)->click();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    Score score;
    QString why;
    ASSERT_TRUE(readJianpuFile(bytes, &score, &why)) << why.toStdString() << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("1=G")) << bytes.toStdString();
    ASSERT_EQ(score.parts.size(), 1u) << "the second track alone";
    ASSERT_FALSE(score.parts[0].voices.empty());
    std::vector<ScoreNote> sounding;
    for (const ScoreNote &n : score.parts[0].voices[0].notes)
        if (!n.isRest())
            sounding.push_back(n);
    ASSERT_EQ(sounding.size(), 1u) << bytes.toStdString();
    EXPECT_EQ(sounding[0].pitch, 60);
    EXPECT_EQ(sounding[0].onset, Beats(2));
    EXPECT_EQ(sounding[0].duration, Beats(1, 2));
    EXPECT_EQ(score.timeAt(Beats()).numerator, 3);
    EXPECT_EQ(score.timeAt(Beats()).denominator, 4);
    EXPECT_TRUE(prompts.messages.empty());

    mu1 empty(midi, timer, prompts);
    empty.show();
    QTest::mouseClick(empty.findChild<QPushButton *>(QString::fromLatin1(names::JianpuBut)), Qt::LeftButton);
    ASSERT_NE(empty.jianpuWindow(), nullptr);
    const std::size_t asked = prompts.fileRequests.size();
    control<QPushButton>(empty.jianpuWindow(), names::JianpuExportText)->click();
    EXPECT_EQ(prompts.fileRequests.size(), asked) << "no file is asked for";
    ASSERT_EQ(prompts.messages.size(), 1u);
    empty.close();
}

TEST_F(Jianpu, ExportSuggestsTheSongsNameAndSaysWhereTheSheetWent)
{
    draw(0, 3);
    QTemporaryDir dir;
    prompts.chosenFiles.push_back(dir.filePath(QStringLiteral("晚风.did")));
    editor->SaveAs();
    JianpuWindow *window = open();
    ASSERT_NE(window, nullptr);

    const QString out = dir.filePath(QStringLiteral("晚风.pdf"));
    prompts.chosenFiles.push_back(out);
    control<QPushButton>(window, names::JianpuExport)->click();
    EXPECT_EQ(prompts.fileRequests.back().folder, out) << "beside the song, with its name";
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = window->findChild<QMessageBox *>()) != nullptr; }, 20000));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(out))) << box->text().toStdString();
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("打开所在文件夹"))
            button->click();
    ASSERT_EQ(prompts.openedUrls.size(), 1u);
    EXPECT_EQ(prompts.openedUrls[0], QUrl::fromLocalFile(QDir(dir.path()).absolutePath()));

    // A sheet that cannot be written is said, and nothing says it went anywhere.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<QMessageBox *>() == nullptr; }));
    prompts.chosenFiles.push_back(dir.filePath(QStringLiteral("没有的文件夹/晚风.pdf")));
    control<QPushButton>(window, names::JianpuExport)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.empty(); }, 20000));
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("晚风.pdf"))) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(window->findChild<QMessageBox *>(), nullptr);
}

// Every way to close the sheet works without a window manager: its own ×,
// Esc, Ctrl+W, Ctrl+J and the editor's 简谱 button, which opens it again.
TEST_F(Jianpu, ClosesByItsCrossItsKeysAndTheEditorsButton)
{
    draw(0, 3);
    const std::vector<std::function<void(JianpuWindow *)>> ways = {
        [](JianpuWindow *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("JianpuClose")), Qt::LeftButton); },
        [](JianpuWindow *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](JianpuWindow *w) { QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier); },
        [](JianpuWindow *w) { QTest::keyClick(w, Qt::Key_J, Qt::ControlModifier); },
        [this](JianpuWindow *) { QTest::mouseClick(control<QPushButton>(editor.get(), names::JianpuBut), Qt::LeftButton); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        QPointer<JianpuWindow> window = open();
        ASSERT_TRUE(window && window->isVisible()) << i;
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << "draws its own ×";
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ways[i](window);
        EXPECT_TRUE(!window || !window->isVisible()) << "way " << i;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // And the button opens it once more.
    EXPECT_TRUE(open()->isVisible());
}

// Opened while the first bar plays: the first page from its top, the
// title and the lit bar in view, not a blank page scrolled to its foot;
// later bars come into view whole as playback reaches them.
TEST_F(Jianpu, OpenedDuringPlaybackShowsThePlayingBarWithItsPagesHead)
{
    draw(0, 3);
    const int row = NoteSong::rowOf(editor->editor().song().note(0, 0));
    for (int bar = 1; bar < 24; ++bar)
        editor->editor().song().drawNote(0, row, bar * 16, bar * 16 + 3, 0);
    editor->Play();
    timer.advance(125 * 2);
    QCoreApplication::processEvents();
    control<QAction>(editor.get(), names::MnuJianpu)->trigger();
    JianpuWindow *window = editor->jianpuWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    JianpuSheetView &view = window->sheetView();
    auto *scroll = control<QScrollArea>(window, "JianpuScroll");
    auto inView = [&](const QRect &r) {
        const QRect shown(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value(),
                          scroll->viewport()->width(), scroll->viewport()->height());
        return shown.contains(r);
    };
    EXPECT_EQ(view.cursorBar(), 0);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "the page's head, title and all";
    EXPECT_TRUE(inView(view.barRect(0)));

    // Bar by bar to the last: each lit bar is whole in view when it lights.
    for (int bar = 1; bar < 24; ++bar) {
        timer.advance(125 * 16);
        QCoreApplication::processEvents();
        ASSERT_EQ(view.cursorBar(), bar);
        EXPECT_TRUE(inView(view.barRect(bar))) << "bar " << bar;
    }
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the sheet followed";
    editor->Stop();
}

// Where the sheet opens on the screens users have: never over the editor's
// controls, inside the screen, at least its least size.
struct PlaceCase {
    const char *name;
    QSize screen;
    bool besideTheEditor;  // else over its grid, below the controls
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class JianpuPlacementOn : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(JianpuPlacementOn, LeavesTheEditorsControlsInView)
{
    const PlaceCase &c = GetParam();
    const QRect room(QPoint(0, 0), c.screen);
    const QRect editor = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(712, 586), room);
    const JianpuPlacement at = JianpuWindow::place(room, editor, JianpuWindow::EditorControlsHeight);
    EXPECT_TRUE(room.contains(at.sheet)) << at.sheet.x() << "," << at.sheet.y() << " " << at.sheet.width() << "x" << at.sheet.height();
    EXPECT_TRUE(room.contains(at.editor));
    EXPECT_EQ(at.editor.size(), editor.size());
    EXPECT_GE(at.sheet.width(), JianpuWindow::LeastSize.width());
    EXPECT_GE(at.sheet.height(), JianpuWindow::LeastSize.height());
    EXPECT_LE(at.sheet.width(), JianpuWindow::WantedSize.width());
    const QRect controls(at.editor.topLeft(), QSize(at.editor.width(), JianpuWindow::EditorControlsHeight));
    EXPECT_FALSE(at.sheet.intersects(controls));
    EXPECT_EQ(!at.sheet.intersects(at.editor), c.besideTheEditor);
}

INSTANTIATE_TEST_SUITE_P(Screens, JianpuPlacementOn,
                         ::testing::Values(PlaceCase{"Large", {2560, 1440}, true},
                                           PlaceCase{"Tall", {1600, 1200}, true},
                                           PlaceCase{"Laptop", {1280, 800}, true},
                                           PlaceCase{"FullHd", {1920, 1080}, true},
                                           PlaceCase{"Small", {1024, 768}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Jianpu, AnImportedScoreShowsItsOwnBarsUntilTheFirstEdit)
{
    // The feature score: 3/4 with an upbeat, a triplet, two verses, chords,
    // drums (which go beside it as a drum song: not beside the fixture).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("features.musicxml"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_SOURCE_DIR "/tests/score/fixtures/features.musicxml"), path));
    prompts.answers.push_back(Prompts::No);
    editor->openSong(path);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("features.bcf"))));
    JianpuWindow *window = open();
    ASSERT_NE(window, nullptr);
    const JianpuSheet &sheet = window->sheetView().sheet();
    EXPECT_EQ(sheet.title, QStringLiteral("Features"));
    EXPECT_EQ(sheet.meterText(), QStringLiteral("3/4"));
    EXPECT_EQ(sheet.keyText(), QStringLiteral("1=G"));
    ASSERT_FALSE(sheet.parts.empty());
    EXPECT_LT(sheet.parts[0].bars[0].columns, sheet.parts[0].bars[1].columns) << "the upbeat bar is short";
    EXPECT_EQ(sheet.verses, 2);
    for (const JianpuPart &part : sheet.parts)
        EXPECT_NE(part.name, QStringLiteral("Drums"));
    // The window's part list is the file's.
    auto *parts = control<QComboBox>(window, "JianpuPart");
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->itemText(1), QStringLiteral("Voice"));
    parts->setCurrentIndex(1);
    EXPECT_EQ(window->sheetView().sheet().parts.size(), 1u);

    // Playback's column (a sixteenth) lights the bar that holds it: column 4
    // is beat 1, the first beat of the first whole bar.
    window->setPlayingColumn(4);
    EXPECT_EQ(window->sheetView().cursorBar(), 1);

    // An edit leaves the file behind: the sheet is the grid's again.
    draw(200, 203);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->sheetView().sheet().beatColumns, 4);
}
