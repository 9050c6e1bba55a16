#pragma once
// Starting the drum machine: the start-up checks with their messages, the
// program's instance lock, the command line handed over by main, and the
// message boxes, file dialogs, beep and program end the drum windows use
// (replaceable, so tests can answer them).

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace velorin {

class FrmBeatCell;

struct DrumPrompts {
    // A modal message box; returns the button chosen (or the escape button
    // when the box is closed).
    using Message = std::function<QMessageBox::StandardButton(QWidget *parent, QMessageBox::Icon icon,
                                                              const QString &caption, const QString &text,
                                                              QMessageBox::StandardButtons buttons)>;
    // The Open (forSave false) or Save As dialog; the chosen path, empty when
    // cancelled.
    using FileChooser = std::function<QString(QWidget *parent, bool forSave)>;

    Message message;
    FileChooser chooseFile;
    std::function<void()> beep;
    // Ends the whole program (a failed start-up check).
    std::function<void(int code)> endProgram;
};

// The process-wide prompts; the defaults are real message boxes, file
// dialogs, the system beep and leaving the event loop.
DrumPrompts &drumPrompts();
void resetDrumPrompts();

// The program's command line as the drum window reads it when it loads: on
// this platform the program's arguments joined with spaces, so
// "/open /home/me/Beat 1.bcf" opens that song.
void setDrumCommandLine(const QString &commandLine);
QString drumCommandLine();
// The song path the command line names, or an empty string when it is not
// of the form "/open <path ending in .bcf>".
QString drumCommandLinePath(const QString &commandLine);

// True once this process holds the program's instance lock (a lock file in
// the runtime folder); false while another running instance holds it. main
// takes it at start; the drum machine asks again when it starts.
bool holdInstanceLock();
QString instanceLockPath();
// Gives the lock up (tests).
void releaseInstanceLock();

// The launcher's drum entry: the platform and single-instance checks, the
// device start-up (an output device, the step timer, the default device with
// program change 0 on channel 10), then the drum window, loaded and shown.
// When a check fails its message is shown and the program ends; returns
// nullptr then. The window deletes itself when closed.
FrmBeatCell *StartDrumMachine();

}  // namespace velorin
