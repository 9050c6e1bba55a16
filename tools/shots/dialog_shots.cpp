// Draws every kind of box and popup over the real window that opens it, as
// the user sees it (the window and the box laid together where the screen
// has them), with Qt's translation loaded as the program loads it:
// dialog_shots OUTPUT_FOLDER. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; QT_SCALE_FACTOR=2 gives the 2x pictures.

#include "ShotSupport.h"
#include "core/AppPaths.h"
#include "drummachine/DrumMachine.h"
#include "drummachine/window/FrmBeatCell.h"
#include "launcher/window/SoundSettings.h"
#include "launcher/window/Start.h"
#include "minigame/window/sztcs.h"
#include "noteeditor/window/mu1.h"
#include "piano/window/quanynFRM.h"
#include "sound/ManualStepTimer.h"
#include "sound/MidiOut.h"
#include "ui/DialogPrompts.h"
#include "sound/SoundNotice.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QMessageBox>
#include <QTimer>

#include <functional>

using namespace velorin;

namespace {

// Set once by main() before the first shot; both shoot functions build their file paths from it.
QString g_out;
// Once a picture fails this stays false, and main() returns 1 at the end.
bool g_ok = true;

// A window that never becomes active only gets a line on stderr; the pictures are still taken and
// the exit code is not affected.
void show(QWidget &window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        std::fprintf(stderr, "%s never became active\n", qPrintable(window.objectName()));
}

// Runs ask(), which opens a modal box over the window; once the box has
// laid out (and a file dialog has listed its folder), saves both, then
// dismisses the box.
void shootModal(QWidget &window, const char *name, const std::function<void()> &ask,
                const std::function<void(QDialog *)> &before = {})
{
    bool done = false;
    QTimer look;
    look.setInterval(30);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (done || !dialog)
            return;
        done = true;
        look.stop();
        if (before)
            before(dialog);
        QTest::qWait(500);
        g_ok = shots::saveOver(window, {dialog}, g_out + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")) && g_ok;
        dialog->done(0);
    });
    look.start();
    ask();
}

// Saves the open popups (a menu and its sub-menu, a list) over the window, then closes them.
void shootPopups(QWidget &window, const char *name, const QList<QWidget *> &popups)
{
    // Popups do not block the caller as a modal box does, so a plain wait here gives them time to
    // appear and paint.
    QTest::qWait(200);
    g_ok = shots::saveOver(window, popups, g_out + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")) && g_ok;
    // The active popup is the one opened last, so a sub-menu closes before the menu under it,
    // until none is left.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

}  // namespace

int main(int argc, char **argv)
{
    const auto program = shots::start(argc, argv);
    if (!program)
        return 2;
    g_out = program->folder;

    // A folder with a few songs for the file dialogs to list.
    QTemporaryDir songs;
    for (const char *file : {"夜曲.did", "Groove 1.did", "练习 8 拍.did", "新的鼓曲.bcf"}) {
        QFile f(songs.path() + u'/' + QString::fromUtf8(file));
        f.open(QIODevice::WriteOnly);
    }
    QDir(songs.path()).mkdir(QStringLiteral("旧的"));

    shots::SilentMidi midi({QStringLiteral("内置合成器 (GM)"), QStringLiteral("USB MIDI Out")});
    setMidiSystem(&midi);
    ManualStepTimer timer;
    setStepTimer(&timer);
    DialogPrompts prompts;

    {
        mu1 editor(midi, timer, prompts);
        show(editor);
        shootModal(editor, "noteeditor-unsaved-question", [&] {
            prompts.message(Prompts::Icon::Question, QStringLiteral("音乐编辑器"),
                            QStringLiteral("是否保存对当前乐曲的修改？"),
                            Prompts::Buttons(Prompts::Yes | Prompts::No | Prompts::Cancel));
        });
        shootModal(editor, "noteeditor-refusal", [&] {
            prompts.message(Prompts::Icon::Critical, QStringLiteral("音乐编辑器"),
                            QStringLiteral("文件只有 3 行，不是音乐编辑器的文件。"));
        });
        shootModal(editor, "noteeditor-open-dialog", [&] {
            Prompts::FileRequest request;
            request.caption = QStringLiteral("打开音乐文件");
            request.filter = QStringLiteral("音乐文件 (*.did)");
            request.folder = songs.path();
            prompts.chooseFile(request);
        });
        auto *instruments = editor.findChild<QComboBox *>(QStringLiteral("Combo1"));
        instruments->showPopup();
        shootPopups(editor, "noteeditor-instruments", QList<QWidget *>{instruments->view()->window()});
        auto *fileMenu = editor.findChild<QMenu *>(QStringLiteral("FileMenu"));
        fileMenu->popup(editor.mapToGlobal(QPoint(12, 56)));
        shootPopups(editor, "noteeditor-file-menu", {fileMenu});
        auto *deviceMenu = editor.findChild<QMenu *>(QStringLiteral("DeviceMenu"));
        deviceMenu->popup(editor.mapToGlobal(QPoint(110, 56)));
        shootPopups(editor, "noteeditor-device-menu", {deviceMenu});
        editor.close();
    }
    {
        SoundSettings settings(prompts, midi);
        show(settings);
        shootModal(settings, "sound-settings-soundfont-dialog", [&] { settings.chooseSoundFont(); });
        shootModal(settings, "sound-settings-test-error", [&] {
            prompts.message(Prompts::Icon::Warning, QStringLiteral("声音设置"),
                            QStringLiteral("无法打开“USB MIDI Out”：\n设备已被另一个程序占用。"));
        });
        auto *outputs = settings.findChild<QComboBox *>(QStringLiteral("DefaultOutput"));
        outputs->showPopup();
        shootPopups(settings, "sound-settings-outputs", QList<QWidget *>{outputs->view()->window()});
        settings.close();
    }
    {
        auto *piano = new quanynFRM(PianoWindow::Devices{prompts, midi, timer, songs.filePath(QStringLiteral("config.dat"))});
        show(*piano);
        QMenu *menu = piano->instrumentMenu();
        menu->popup(piano->mapToGlobal(QPoint(560, 500)));
        QTest::qWait(100);
        QAction *family = menu->actions().value(3);
        menu->setActiveAction(family);
        family->menu()->popup(menu->mapToGlobal(menu->actionGeometry(family).topRight()));
        shootPopups(*piano, "piano-instrument-menu", {menu, family->menu()});
        shootModal(*piano, "piano-device-error", [&] {
            prompts.message(Prompts::Icon::Critical, QStringLiteral("节奏钢琴"), QStringLiteral("无法打开 MIDI 输出设备。"));
        });
        piano->close();
    }
    {
        FrmBeatCell drums(std::make_unique<DrumMachine>(midi, timer), prompts);
        show(drums);
        auto *popup = drums.findChild<QMenu *>(QStringLiteral("DrumPopup"));
        popup->popup(drums.mapToGlobal(QPoint(40, 40)));
        shootPopups(drums, "drum-menu", {popup});
        shootModal(drums, "drum-save-dialog", [&] {
            Prompts::FileRequest request;
            request.caption = QStringLiteral("另存为");
            request.filter = QStringLiteral("鼓点编辑器 文件 (*.bcf)");
            request.folder = songs.path();
            request.forSave = true;
            prompts.chooseFile(request);
        });
        drums.close();
    }
    {
        sztcs game(prompts, sharedMidiOut());
        show(game);
        shootModal(game, "game-refusal", [&] {
            prompts.message(Prompts::Icon::Warning, QStringLiteral("音乐小游戏"), QStringLiteral("MIDI 设备无法打开。"));
        });
        game.close();
    }
    {
        Start launcher(prompts);
        show(launcher);
        shootModal(launcher, "launcher-no-sound-notice", [&] {
            prompts.messageWithDetails(Prompts::Icon::Warning, SoundNotice::caption(), SoundNotice::text(),
                                       QStringLiteral("pulseaudio: Connection refused\njack: server not running"));
        });
        // The details open: the toggle then reads 隐藏详细信息, whole.
        shootModal(
            launcher, "launcher-no-sound-notice-details",
            [&] {
                prompts.messageWithDetails(Prompts::Icon::Warning, SoundNotice::caption(), SoundNotice::text(),
                                           QStringLiteral("pulseaudio: Connection refused\njack: server not running"));
            },
            [](QDialog *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>())
                    if (box->buttonRole(b) == QMessageBox::ActionRole)
                        b->click();
            });
        launcher.close();
    }
    setStepTimer(nullptr);
    setMidiSystem(nullptr);
    return g_ok ? 0 : 1;
}
