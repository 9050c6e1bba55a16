#pragma once
// What the stage's panels ask of the window that holds them, for the things
// that cross from one panel to another.

class QString;

namespace velorin {

class StageHost {
public:
    virtual ~StageHost() = default;
    // The keys go to the stage (the dancer picture takes the focus).
    virtual void focusStage() = 0;
    // Run or stop Timer4, which keeps taking the focus back to the stage.
    virtual void keepKeysOnStage(bool on) = 0;
    // A message box captioned "Velorin".
    virtual void showMessage(const QString &text) = 0;
    // The player chose another key: what follows the key goes with it.
    virtual void keyChosen() = 0;
    // Selects entry program of the instrument list, as a click on it does.
    virtual void selectInstrument(int program) = 0;
    // A saved performance's text exported as a MIDI file or as audio, with
    // the stage's instrument, key and volume.
    virtual void exportPerformance(const QString &text, const QString &name, bool audio) = 0;
};

}  // namespace velorin
