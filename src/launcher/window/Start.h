#pragma once
// The launcher: the program's first window. A title picture with a start
// button that opens the menu of activities, a help button and an exit
// button that ends the program.

#include "core/Prompts.h"
#include "launcher/StartArguments.h"

#include <QPointer>
#include <QThread>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

namespace velorin {

class FrmBeatCell;
class PictureButton;
class SoundSettings;
class mu1;

class Start : public QWidget {
    Q_OBJECT
public:
    // The launcher asks the user through real dialogs, and hands the same
    // prompts to every window it opens.
    explicit Start(QWidget *parent = nullptr);
    // Asks through the prompts given instead (tests); they must outlive the launcher.
    explicit Start(Prompts &prompts, QWidget *parent = nullptr);
    ~Start() override;

    Prompts &prompts() { return m_prompts; }

    bool menuExpanded() const;

public slots:
    void expandMenu();
    void collapseMenu();
    // An activity window closed: come back with the menu collapsed.
    void activityClosed();
    // Shows the home page and ends the program at once, without any
    // window's close handling; an open drum window with unsaved changes
    // asks first, and Cancel keeps the program running.
    void exitProgram();
    // The drum entry, on the song given (an absolute path) or a new one.
    // When the drum machine cannot start, the launcher stays.
    void openDrumMachine(const QString &song = {});
    // The note editor entry, on the song given (any file: its reader says
    // why it cannot read one) or a new one.
    void openNoteEditor(const QString &song = {});
    // The gear button: the sound settings window (one at a time).
    void openSoundSettings();
    // Opens and closes the built-in synth once, off the window thread, and
    // explains a missing sound output (once per run). The program calls it
    // after the launcher shows.
    void checkSoundOutput();
    // Opens what the program's arguments name: a drum song starts the drum
    // machine with it, or is read into the open drum window (which asks
    // first about unsaved changes, as for a dropped file).
    void openDocuments(const velorin::StartDocuments &documents);
    // A later start handed its arguments over: the program comes forward
    // and opens what they name (once no dialog is waiting for an answer).
    void takeHandOver(const velorin::StartDocuments &documents);
    // A file dropped on the launcher or on an activity that is not its own:
    // opens it where its type belongs, as when it is named on the command line.
    void openDroppedFile(const QString &path);
    // Brings the program's window to the front: the launcher, or while it is
    // hidden the activity that hid it, or a dialog waiting for an answer.
    void bringForward();

signals:
    // The start-up sound check is over (and its notice, if any, was shown).
    void soundChecked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The activities, in the order of the table in Start.cpp.
    enum Entry { NoteEditor, DrumMachine, Stage, RhythmPiano, MiniGame, Help, JianpuText, EntryCount };
    void openEntry(int index, const QString &document);
    // The open note editor or drum window, or nullptr.
    mu1 *noteEditor() const;
    FrmBeatCell *drumMachine() const;
    void openWhenAnswered(const velorin::StartDocuments &documents);
    // The buttons the arrow keys step through from where the focus is: the
    // open menu's entries, or the buttons outside the menu.
    std::vector<PictureButton *> arrowGroup() const;
    void stepFocus(int direction);
    // Gives `to` the focus, with its ring when the keyboard led there.
    static void moveFocus(PictureButton *to, bool ring);

    // Controls, named as the rest of the suite refers to them.
    PictureButton *Picture1 = nullptr;  // start button
    QWidget *Picture5 = nullptr;        // menu panel
    PictureButton *Image6 = nullptr;    // note editor
    PictureButton *Image8 = nullptr;    // drum machine
    PictureButton *Image1 = nullptr;    // stage
    PictureButton *Picture6 = nullptr;  // rhythm piano
    PictureButton *Image7 = nullptr;    // mini-game
    PictureButton *Image3 = nullptr;    // help
    PictureButton *Image4 = nullptr;    // exit
    PictureButton *m_jianpuTextButton = nullptr;  // the typed tune
    PictureButton *m_soundButton = nullptr;  // sound settings
    QPointer<SoundSettings> m_soundSettings;
    QThread *m_soundCheck = nullptr;

    std::array<PictureButton *, 5> m_entries{};
    std::array<PictureButton *, EntryCount> m_controls{};  // by Entry
    // The window each entry opened, by Entry, while it is open: choosing the
    // entry again brings that window forward instead of opening a second one.
    std::array<QPointer<QWidget>, EntryCount> m_opened;
    std::unique_ptr<Prompts> m_ownPrompts;  // the real ones, unless prompts were given
    Prompts &m_prompts;
    QPixmap m_backdrop;
};

}  // namespace velorin
