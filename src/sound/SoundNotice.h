#pragma once
// The one explanation a user gets when the built-in synthesizer finds no
// sound output to play into: what happened and what to do, in plain words,
// with the audio drivers' own errors folded away behind a details button.
// Shown at most once per run, whichever window meets the failure first, so
// a user without sound is told once and not by every activity or key: an
// activity that meets this failure leaves its own device message out (the
// notice says it better, or said it already) unless the activity cannot open
// without the device, which it then says in its own words.

#include <QString>

namespace velorin {

class Prompts;

namespace SoundNotice {

// When code is the device layer's "no audio output" result and the notice
// has not been shown in this run, shows it with driverErrors as its details.
// Returns whether code was that failure (shown now or before): then the
// caller shows nothing of its own about it.
bool report(Prompts &prompts, int code, const QString &driverErrors);
bool wasShown();
// Lets the next report show again (tests).
void resetForTests();

QString caption();
QString text();

}  // namespace SoundNotice

}  // namespace velorin
