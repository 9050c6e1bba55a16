#include "drummachine/window/DrumStart.h"

#include "drummachine/window/FrmBeatCell.h"
#include "drummachine/ModBeatCell.h"
#include "sound/MidiSystem.h"
#include "sound/StepTimer.h"
#include "core/AppPaths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QLockFile>

#include <memory>

namespace velorin {

namespace {

DrumPrompts defaultPrompts()
{
    DrumPrompts prompts;
    prompts.message = [](QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                         QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, caption, text, buttons, parent);
        return QMessageBox::StandardButton(box.exec());
    };
    prompts.chooseFile = [](QWidget *parent, bool forSave) {
        QFileDialog dialog(parent, forSave ? QStringLiteral("鼓点编辑器 - 另存为") : QStringLiteral("鼓点编辑器 - 打开"));
        dialog.setNameFilter(QStringLiteral("鼓点编辑器 文件 (*.bcf)"));
        dialog.setDefaultSuffix(QStringLiteral("bcf"));
        // No folder of its own: the dialog starts where the drum window made
        // the current folder when it opened.
        dialog.setDirectory(QDir::currentPath());
        dialog.setAcceptMode(forSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(forSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        QCoreApplication::processEvents();
        return ok ? dialog.selectedFiles().first() : QString();
    };
    prompts.beep = [] { QApplication::beep(); };
    prompts.endProgram = [](int code) { QCoreApplication::exit(code); };
    return prompts;
}

QString &commandLineStore()
{
    static QString line;
    return line;
}

std::unique_ptr<QLockFile> &instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

}  // namespace

DrumPrompts &drumPrompts()
{
    static DrumPrompts prompts = defaultPrompts();
    return prompts;
}

void resetDrumPrompts()
{
    drumPrompts() = defaultPrompts();
}

void setDrumCommandLine(const QString &commandLine)
{
    commandLineStore() = commandLine;
}

QString drumCommandLine()
{
    return commandLineStore();
}

QString drumCommandLinePath(const QString &commandLine)
{
    if (!commandLine.startsWith(QStringLiteral("/open")) || commandLine.right(4).toLower() != QStringLiteral(".bcf"))
        return {};
    // The path starts after "/open" and the one character that separates it.
    return commandLine.mid(6);
}

QString instanceLockPath()
{
    // The runtime folder when the session has one (asking Qt for it without
    // one only prints a warning and falls back to a folder of its own).
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    // Instances that keep their files in different data folders (the tests
    // each have their own) are separate programs as far as songs and
    // settings go, so each data folder has its own lock.
    const QByteArray key =
        QCryptographicHash::hash(dataFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return folder + QStringLiteral("/velorin-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}

bool holdInstanceLock()
{
    std::unique_ptr<QLockFile> &lock = instanceLock();
    if (lock && lock->isLocked())
        return true;
    lock = std::make_unique<QLockFile>(instanceLockPath());
    // A live holder is never taken over however long it has run; a crashed
    // one is (its process is gone).
    lock->setStaleLockTime(0);
    return lock->tryLock(0);
}

void releaseInstanceLock()
{
    instanceLock().reset();
}

FrmBeatCell *StartDrumMachine()
{
    DrumPrompts &prompts = drumPrompts();
    auto fail = [&](QMessageBox::Icon icon, const QString &caption, const QString &text) -> FrmBeatCell * {
        prompts.message(nullptr, icon, caption, text, QMessageBox::Ok);
        prompts.endProgram(1);
        return nullptr;
    };

    // 1. Platform: every platform this program builds for can play.
    // 2. One running instance only: two would fight over the same files.
    if (!holdInstanceLock())
        return fail(QMessageBox::Information, DrumCaption, DrumAlreadyRunningText);

    // 3..5. Output device, step timer, default device and program change.
    auto model = std::make_unique<ModBeatCell>(midiSystem(), stepTimer());
    const DrumStartResult started = model->StartDrumDevice();
    if (!started.ok())
        return fail(QMessageBox::Critical, started.caption, started.message);

    // 6. The window, with its load sequence and the command line.
    auto *window = new FrmBeatCell(std::move(model));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->loadCommandLine(drumCommandLine());
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace velorin
