// The typed-tune window: the sheet follows each key typed, a problem is
// underlined where it is and said where the cursor stands, the sheet and
// the text lead to each other, closing with unsaved work asks first, and
// the music goes out as it is heard.

#include "noteeditor/window/JianpuSheetView.h"
#include "noteeditor/window/JianpuTextWindow.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/window/mu1.h"
#include "score/JianpuText.h"
#include "score/MidiScore.h"

#include "sound/ManualStepTimer.h"

#include "CaptureMidi.h"
#include "RecordingPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::test;

namespace {

QString degrees(const JianpuSheet &sheet)
{
    QStringList bars;
    if (!sheet.parts.empty())
        for (const JianpuBar &bar : sheet.parts[0].bars) {
            QString text;
            for (const JianpuNote &n : bar.notes)
                text += n.text();
            bars << text;
        }
    return bars.join(u'|');
}

}  // namespace

TEST(JianpuTextWindow, TheSheetFollowsEachKeyAndProblemsAreUnderlinedWhereTheyAre)
{
    RecordingPrompts prompts;
    CaptureMidi midi;
    ManualStepTimer timer;
    JianpuTextWindow window(midi, timer, prompts);
    window.show();
    QPlainTextEdit &edit = window.editor();
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral("1 2 3 4 | 5"));
    EXPECT_EQ(degrees(window.sheetView().sheet()), QStringLiteral("1234|5000"));  // the last bar filled out
    EXPECT_TRUE(edit.extraSelections().isEmpty());
    QTest::keyClicks(&edit, QStringLiteral(" x"));
    EXPECT_EQ(degrees(window.sheetView().sheet()), QStringLiteral("1234|5000"));  // the word left out, the rest kept

    const QList<QTextEdit::ExtraSelection> marks = edit.extraSelections();
    ASSERT_EQ(marks.size(), 1);
    const int x = int(edit.toPlainText().lastIndexOf(u'x'));
    EXPECT_EQ(marks[0].cursor.selectionStart(), x);
    EXPECT_EQ(marks[0].cursor.selectionEnd(), x + 1);
    EXPECT_TRUE(window.problemText().contains(QStringLiteral("“x”"))) << window.problemText().toStdString();
    // Away from it, the count and where the first one is.
    edit.moveCursor(QTextCursor::Start);
    EXPECT_TRUE(window.problemText().startsWith(QStringLiteral("共 1 处问题，第一处在第3行"))) << window.problemText().toStdString();
    QTest::keyClick(&edit, Qt::Key_Backspace);  // nothing before the start: nothing changes
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("6 - - |"));
    EXPECT_TRUE(edit.extraSelections().isEmpty());
    EXPECT_EQ(degrees(window.sheetView().sheet()), QStringLiteral("1234|56"));
}

TEST(JianpuTextWindow, TheSheetAndTheTextLeadToEachOther)
{
    RecordingPrompts prompts;
    CaptureMidi midi;
    ManualStepTimer timer;
    JianpuTextWindow window(midi, timer, prompts);
    window.show();
    window.editor().setPlainText(QStringLiteral("1=D 3/4\n1 2 3 | q5 q6 7 1' |\n"));
    // A click on the second bar's 6 (beat 3.5: column 42) selects its word.
    emit window.sheetView().columnClicked(42);
    EXPECT_EQ(window.editor().textCursor().selectedText(), QStringLiteral("q6"));
    EXPECT_EQ(window.sheetView().cursorBar(), 1);
    // The cursor on the first bar lights it.
    QTextCursor cursor = window.editor().textCursor();
    cursor.setPosition(int(window.editor().toPlainText().indexOf(u'2')));
    window.editor().setTextCursor(cursor);
    EXPECT_EQ(window.sheetView().cursorBar(), 0);
}

TEST(JianpuTextWindow, ClosingWithUnsavedWorkAsksFirst)
{
    RecordingPrompts prompts;
    CaptureMidi midi;
    ManualStepTimer timer;
    JianpuTextWindow window(midi, timer, prompts);
    window.show();
    EXPECT_TRUE(window.windowTitle().startsWith(JianpuTextDocument::windowCaption()));
    QTest::keyClicks(&window.editor(), QStringLiteral("1 "));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" *")));
    prompts.answers.push_back(Prompts::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompts.messages.back().text, JianpuTextDocument::askSaveText());
    prompts.answers.push_back(Prompts::Discard);
    EXPECT_TRUE(window.close());
}

TEST(JianpuTextWindow, PlaysWithTheChosenInstrumentAndTempoTheCursorFollowing)
{
    RecordingPrompts prompts;
    CaptureMidi midi;
    ManualStepTimer timer;
    JianpuTextWindow window(midi, timer, prompts);
    window.show();
    window.editor().setPlainText(QStringLiteral("1=C 2/4 4=60\n|: 1 2 :| 3 4 |\n"));
    window.findChild<QComboBox *>(QStringLiteral("JianpuTextInstrument"))->setCurrentIndex(73);  // a flute
    window.findChild<QSpinBox *>(QStringLiteral("JianpuTextTempo"))->setValue(120);
    ASSERT_TRUE(window.play());
    EXPECT_EQ(window.playingNote(), std::make_pair(0, 0));
    // At 120 the repeat's second 2 sounds at 1.5 s: the written note 1, the second bar unlit.
    timer.advance(1600);
    window.followPlayback();
    EXPECT_EQ(window.playingNote(), std::make_pair(0, 1));
    EXPECT_EQ(window.sheetView().cursorBar(), 0);
    timer.advance(500);
    window.followPlayback();
    EXPECT_EQ(window.playingNote(), std::make_pair(0, 2));
    EXPECT_EQ(window.sheetView().cursorBar(), 1);
    // The word being played is lit in the text.
    const int three = int(window.editor().toPlainText().indexOf(u'3'));
    bool lit = false;
    for (const QTextEdit::ExtraSelection &mark : window.editor().extraSelections())
        lit = lit || (mark.cursor.selectionStart() == three && mark.format.background().style() != Qt::NoBrush);
    EXPECT_TRUE(lit);
    timer.advance(2000);
    window.followPlayback();
    EXPECT_FALSE(window.isPlaying());
    EXPECT_EQ(window.playingNote(), std::make_pair(-1, -1));

    std::vector<std::uint32_t> keys;
    bool flute = false;
    for (std::uint32_t m : midi.messages()) {
        if ((m & 0xF0) == 0x90 && (m >> 16) != 0)
            keys.push_back((m >> 8) & 0x7F);
        flute = flute || ((m & 0xF0) == 0xC0 && ((m >> 8) & 0x7F) == 73);
    }
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{60, 62, 60, 62, 64, 65}));
    EXPECT_TRUE(flute);
}

TEST(JianpuTextWindow, ATuneNamedToTheEditorOpensAsTextBesideItsSong)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("小星星.jianpu"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("title=小星星\n1 1 5 5 | 6 6 5 - |\n");
    }
    RecordingPrompts prompts;
    CaptureMidi midi;
    ManualStepTimer timer;
    mu1 editor(midi, timer, prompts);
    editor.openSong(path);
    auto *window = editor.findChild<JianpuTextWindow *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->document().path(), path);
    EXPECT_TRUE(window->editor().toPlainText().startsWith(QStringLiteral("title=小星星")));
    EXPECT_FALSE(window->document().isDirty());
    EXPECT_EQ(window->sheetView().sheet().barCount, 2);
    EXPECT_TRUE(prompts.messages.empty());

    // Unsaved typing is asked about when the editor closes, and a Cancel keeps both open.
    editor.show();
    QTest::keyClicks(&window->editor(), QStringLiteral("1 "));
    prompts.answers.push_back(Prompts::Cancel);
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().text, JianpuTextDocument::askSaveText());
    prompts.answers.push_back(Prompts::Discard);
    EXPECT_TRUE(editor.close());
}

TEST(JianpuTextWindow, TheEditorsSongIsWrittenAsJianpuText)
{
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("tune.did"));
    {
        auto tune = std::make_unique<NoteSong>();
        tune->drawNote(0, 127 - 60, 0, 3, 0);
        tune->drawNote(0, 127 - 67, 4, 11, 0);
        ASSERT_TRUE(saveDid(*tune, song));
    }
    RecordingPrompts prompts;
    CaptureMidi midi;
    ManualStepTimer timer;
    mu1 editor(midi, timer, prompts);
    editor.openSong(song);
    prompts.chosenFiles.push_back(dir.filePath(QStringLiteral("tune")));
    editor.findChild<QAction *>(QStringLiteral("MnuExportJianpuText"))->trigger();
    ASSERT_FALSE(prompts.fileRequests.empty());
    EXPECT_TRUE(prompts.fileRequests.back().folder.endsWith(QStringLiteral("tune.jianpu")));
    QFile written(dir.filePath(QStringLiteral("tune.jianpu")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const JianpuReading reading = readJianpuText(QString::fromUtf8(written.readAll()));
    ASSERT_FALSE(reading.hasErrors()) << reading.firstError().toStdString();
    ASSERT_EQ(reading.score.parts.size(), 1u);
    const std::vector<ScoreNote> &notes = reading.score.parts[0].voices.at(0).notes;
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[0].pitch, 60);
    EXPECT_EQ(notes[0].duration, Beats(1));
    EXPECT_EQ(notes[1].pitch, 67);
    EXPECT_EQ(notes[1].duration, Beats(2));
}

// MIDI and MusicXML carry the tune as it is heard: the repeat played, the
// instrument chosen; with no notes nothing is asked for.
TEST(JianpuTextWindow, TheMusicIsExportedAsItIsHeard)
{
    RecordingPrompts prompts;
    CaptureMidi midi;
    ManualStepTimer timer;
    JianpuTextWindow window(midi, timer, prompts);
    window.show();
    auto *menu = window.findChild<QMenu *>(QStringLiteral("JianpuTextExportMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 5);
    auto trigger = [&](const char *name) { window.findChild<QAction *>(QString::fromLatin1(name))->trigger(); };

    window.editor().setPlainText(QString());
    trigger("JianpuTextExportMidi");
    EXPECT_TRUE(prompts.fileRequests.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);

    window.editor().setPlainText(QStringLiteral("title=练习\n1=D 2/4 4=90\n|: 1 2 :| 3 4 |\n"));
    window.findChild<QComboBox *>(QStringLiteral("JianpuTextInstrument"))->setCurrentIndex(73);
    QTemporaryDir dir;
    auto written = [&](const char *action, const QString &name) {
        prompts.chosenFiles.push_back(dir.filePath(name));
        trigger(action);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.findChild<QMessageBox *>() != nullptr; }, 20000)) << name.toStdString();
        delete window.findChild<QMessageBox *>();
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    };
    Score heard;
    QString why;
    ASSERT_TRUE(readMidiScore(written("JianpuTextExportMidi", QStringLiteral("练习.mid")), &heard, &why)) << why.toStdString();
    EXPECT_TRUE(prompts.fileRequests.back().folder.endsWith(QStringLiteral("/练习.mid"))) << "named after the title";
    std::vector<int> keys;
    ASSERT_EQ(heard.parts.size(), 1u);
    for (const ScoreVoice &voice : heard.parts[0].voices)
        for (const ScoreNote &n : voice.notes)
            if (!n.isRest())
                keys.push_back(n.pitch);
    EXPECT_EQ(keys, (std::vector<int>{62, 64, 62, 64, 66, 67}));
    EXPECT_EQ(heard.parts[0].program, 73);

    const QByteArray xml = written("JianpuTextExportMusicXml", QStringLiteral("练习.musicxml"));
    EXPECT_TRUE(xml.contains("<score-partwise")) << xml.left(200).toStdString();
    // A notation program plays the signed repeat, so the notes stand as written.
    EXPECT_EQ(xml.count("<note>") - xml.count("<rest"), 4);
    EXPECT_TRUE(xml.contains("<repeat direction=\"backward\"/>")) << xml.toStdString();

    // As the note editor's song: the repeat played out on its grid, at the tune's tempo.
    written("JianpuTextExportSong", QStringLiteral("练习.did"));
    NoteSong song;
    ASSERT_TRUE(loadDid(dir.filePath(QStringLiteral("练习.did")), song, &why)) << why.toStdString();
    std::vector<int> starts;
    for (int column = 0; column <= song.lastUsedColumn(0); ++column)
        if (NoteSong::isStart(song.note(column, 0)))
            starts.push_back(127 - NoteSong::rowOf(song.note(column, 0)));
    EXPECT_EQ(starts, (std::vector<int>{62, 64, 62, 64, 66, 67}));
    EXPECT_EQ(song.program(0, 0), 73);
    EXPECT_EQ(prompts.messages.size(), 1u) << "nothing failed";
}
