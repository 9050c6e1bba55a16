#pragma once
// What the two rhythm piano windows share: the frameless fixed window, the
// model's load and unload, key events from whatever control has the focus,
// letting go of every key when the window loses the keyboard, the eight
// instrument buttons and the instrument menu, the exit and switch buttons.
//
// Switching: the window the launcher opened stays, hidden and unloaded,
// until the piano is left, so the launcher hears closed() from the window it
// knows however often the player switched. A practice window goes over to
// the window switched to, its run going on there.

#include "core/Prompts.h"
#include "piano/RhythmPiano.h"
#include "practice/window/PracticeKeyboard.h"
#include "ui/MidiInputHookup.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QMenu;

namespace velorin {

class MidiOut;
class PictureButton;
class PracticeWindow;

class PianoWindow : public QWidget, protected PracticeKeyboard {
    Q_OBJECT
public:
    // The devices a window plays through and the settings file it keeps.
    struct Devices {
        Prompts &prompts;
        MidiSystem &midi;
        StepTimerService &timer;
        QString configPath;
    };
    // The process-wide ones, as the launcher opens the piano.
    static Devices shared(Prompts &prompts);

    ~PianoWindow() override;

    RhythmPiano &piano() { return *m_piano; }
    QMenu *instrumentMenu() const { return m_menu; }  // mnuPiano
    // The lit instrument button: the one whose program sounds, -1 when the
    // menu chose another.
    int shownInstrumentButton() const { return m_shownInstrument; }
    // The practice window over this one, made on first use.
    PracticeWindow *openPractice();
    PracticeWindow *practiceWindow() const { return m_practice; }

signals:
    // The piano was left (exit, or any close that is not a switch).
    void closed();

protected:
    PianoWindow(PianoLayout layout, const Devices &devices, QWidget *parent);

    // Builds the shared controls and loads the model; called by the windows
    // once their own controls exist.
    void buildShared(const QString &switchCaption);
    // The other window, made over the same devices.
    virtual PianoWindow *makeOther(const Devices &devices) = 0;
    virtual void showKey(int table, int index, bool pressed) = 0;
    virtual void showBaseKey(int key) = 0;
    virtual void paintArt(QPainter &p) = 0;

    // Where the shared controls go.
    virtual QRect instrumentPanel() const = 0;  // 常用乐器, eight buttons inside
    virtual QRect menuButtonRect() const = 0;

    Devices devices() const { return m_devices; }

    // PracticeKeyboard: the key indices of PianoKeys, from note 36 at base key 0.
    int takeKey(int tonic) override;
    int lowestPitch() const override { return m_piano->keyboard().note(0); }
    int keyCount() const override { return PianoKeys::PianoKeyCount; }

    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void changeEvent(QEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switchWindow();
    // The practice window of the window switched from, its run going on here.
    void takePractice(PracticeWindow *practice);
    void endSession();
    void unloadOnce();
    void buildInstruments();
    void buildMenu();
    void showProgram(int program);
    void letGo();

    Devices m_devices;
    std::unique_ptr<RhythmPiano> m_piano;
    std::unique_ptr<MidiInputHookup> m_midiHookup;   // after the piano it plays
    PictureButton *Picture6 = nullptr;   // exit
    PictureButton *Picture14 = nullptr;  // switch
    PictureButton *Picture10 = nullptr;  // instrument menu
    std::array<PictureButton *, 8> m_instrumentButtons{};  // Picture22..Picture29
    QMenu *m_menu = nullptr;
    QLabel *m_instrumentNow = nullptr;  // the sounding instrument's number and name
    int m_shownInstrument = 0;
    bool m_switching = false;
    bool m_unloaded = false;
    QPointer<PianoWindow> m_root;  // the window the launcher opened
    PictureButton *m_practiceButton = nullptr;
    PracticeWindow *m_practice = nullptr;
    // Key indices shown pressed, so a key that shows on several caps is
    // played once.
    std::array<bool, PianoKeys::TableLength> m_shownDown{};
};

}  // namespace velorin
