// Draws the end of every export over the window that ran it (the message
// that says where the file went), and an audio export's progress dialog
// while it renders: export_shots OUTPUT_FOLDER. The exports are real: their
// files are written into a folder of songs beside the data folder. Runs
// offscreen unless QT_QPA_PLATFORM says otherwise; QT_SCALE_FACTOR=2 gives
// the 2x pictures.

#include "ShotSupport.h"
#include "drummachine/DrumMachine.h"
#include "drummachine/window/FrmBeatCell.h"
#include "noteeditor/window/JianpuWindow.h"
#include "noteeditor/window/mu1.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "stage/window/Form1.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <deque>

using namespace velorin;

namespace {

QString g_out;
bool g_ok = true;

// Save dialogs answered from a list; any other message printed.
class ScriptedPrompts final : public Prompts {
public:
    std::deque<QString> files;
    Button message(Icon, const QString &caption, const QString &text, Buttons, Button) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        g_ok = false;
        return Ok;
    }
    QString chooseFile(const FileRequest &request) override
    {
        std::printf("save dialog at %s\n", qPrintable(request.folder));
        if (files.empty())
            return {};
        const QString path = files.front();
        files.pop_front();
        return path;
    }
    void beep() override {}
    bool openUrl(const QUrl &) override { return true; }
};

void show(QWidget &window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "%s never showed\n", qPrintable(window.objectName()));
}

// Waits for the export over window to end in its message, saves both, closes it.
void shootDone(QWidget &window, const char *name)
{
    QMessageBox *box = nullptr;
    if (!QTest::qWaitFor([&] { return (box = window.findChild<QMessageBox *>()) && box->isVisible(); }, 60000)) {
        std::fprintf(stderr, "%s: no message at the end of the export\n", name);
        g_ok = false;
        return;
    }
    QTest::qWait(300);
    g_ok = shots::saveOver(window, {box}, g_out + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")) && g_ok;
    box->done(0);
    QTest::qWait(50);
}

void shootProgress(QWidget &window, const char *name)
{
    QProgressDialog *progress = nullptr;
    if (!QTest::qWaitFor([&] { return (progress = window.findChild<QProgressDialog *>()) && progress->isVisible() &&
                                      progress->value() > 50; },
                         60000)) {
        std::fprintf(stderr, "%s: no progress dialog\n", name);
        g_ok = false;
        return;
    }
    g_ok = shots::saveOver(window, {progress}, g_out + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")) &&
           g_ok;
    progress->findChild<QPushButton *>()->click();
    if (!QTest::qWaitFor([&] { return window.findChild<QProgressDialog *>() == nullptr; }, 20000)) {
        std::fprintf(stderr, "%s: the cancelled export goes on\n", name);
        g_ok = false;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    g_out = program->folder;
    QTemporaryDir songs;
    shots::SilentMidi midi;
    setMidiSystem(&midi);
    ManualStepTimer timer;
    setStepTimer(&timer);
    ScriptedPrompts prompts;

    {
        prompts.files = {songs.filePath(QStringLiteral("夜曲.did"))};
        mu1 editor(midi, timer, prompts);
        show(editor);
        QWidget *grid = editor.findChild<QWidget *>(QStringLiteral("MusicBox"));
        for (int row : {12, 10, 8}) {
            QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(8 + row * 16, row * 16 + 8));
            QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(8 + (row + 3) * 16, row * 16 + 8));
        }
        editor.SaveAs();
        prompts.files = {songs.filePath(QStringLiteral("夜曲.mid"))};
        editor.ExportMidi();
        shootDone(editor, "export-noteeditor-midi");
        prompts.files = {songs.filePath(QStringLiteral("夜曲.wav"))};
        editor.ExportAudio();
        shootDone(editor, "export-noteeditor-audio");

        QTest::mouseClick(editor.findChild<QWidget *>(QStringLiteral("JianpuBut")), Qt::LeftButton);
        if (JianpuWindow *sheet = editor.jianpuWindow()) {
            QTest::qWait(200);
            prompts.files = {songs.filePath(QStringLiteral("夜曲.pdf"))};
            sheet->findChild<QPushButton *>(QStringLiteral("JianpuExport"))->click();
            shootDone(*sheet, "export-jianpu-sheet");
            sheet->close();
        }
        editor.close();
    }
    {
        FrmBeatCell drums(std::make_unique<DrumMachine>(midi, timer), prompts);
        show(drums);
        prompts.files = {songs.filePath(QStringLiteral("新的鼓曲.mid"))};
        drums.ExportMidi();
        shootDone(drums, "export-drum-midi");
        drums.close();
    }
    {
        Form1 stage(prompts, sharedMidiOut());
        show(stage);
        // An hour of playing: long enough to see the render's progress.
        QString hour;
        for (int i = 0; i < 36000; ++i)
            hour += QString::asprintf("%02d", (i * 11) % 65);
        prompts.files = {songs.filePath(QStringLiteral("小星星.mid"))};
        stage.exportPerformance(hour, QStringLiteral("小星星"), false);
        shootDone(stage, "export-stage-midi");
        prompts.files = {songs.filePath(QStringLiteral("小星星.ogg"))};
        stage.exportPerformance(hour, QStringLiteral("小星星"), true);
        shootProgress(stage, "export-stage-audio-progress");
        stage.close();
    }
    setStepTimer(nullptr);
    setMidiSystem(nullptr);
    return g_ok ? 0 : 1;
}
