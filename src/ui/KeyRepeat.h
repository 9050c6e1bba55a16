#pragma once
// Tells a key the player pressed or released from the system repeating a
// held key, whatever Qt marks. On X11 a held key repeats as release + press
// pairs that Qt 6.4 marks isAutoRepeat() only when the press is already in
// its queue as the release is read, so some pairs look like real releases.
// We ask the X server for detectable auto-repeat (XKB): it then sends no
// release until the key really comes up, only more presses, which Qt does not
// mark; a press of a key that is already down is therefore a repeat.
//
// One watcher per program sees every key event as it reaches a window, before
// any widget, and keeps which keys are down; it forgets them whenever the
// keyboard moves to another window, since a release there never reaches us.

class QKeyEvent;

namespace velorin::KeyRepeat {

// Starts the watcher and, on X11, the server's detectable auto-repeat. The
// program calls it once as it starts, before any window; later calls do
// nothing. Needs the QGuiApplication.
void install();

// True when the event is the system repeating a held key: marked so by Qt,
// or a press of a key the watcher saw go down and not come up. Events that
// never passed a window (sent straight to a widget) count as Qt marks them.
bool isRepeat(const QKeyEvent *event);

// Whether the X server agreed to send no release while a key is held (false
// off X11, or before install()).
bool serverRepeatsPressesOnly();

}  // namespace velorin::KeyRepeat
