#pragma once
// What the practice window asks of the keyboard a song is practised on (the
// stage, the rhythm piano): to take the song's key, and to light its keys.
// The keyboard tells the window when the player changes its key
// (PracticeWindow::keyboardKeyChanged).

#include "practice/KeyLight.h"

#include <QString>
#include <vector>

namespace velorin {

class PracticeKeyboard {
public:
    virtual ~PracticeKeyboard() = default;
    // Sets the keyboard's key to this tonic (pitch class, 0 = C) where it
    // can, so its degrees read as the sheet's; the pitch its first key
    // then plays.
    virtual int takeKey(int tonic) = 0;
    // The pitch its first key plays now: its key's tonic, as takeKey sets it.
    virtual int lowestPitch() const = 0;
    virtual int keyCount() const = 0;
    // One light per key, from the first.
    virtual void showPracticeLights(const std::vector<KeyLight> &lights) = 0;
    // The computer key that plays a key ("Q"), empty when none does.
    virtual QString computerKey(int key) const = 0;
};

}  // namespace velorin
