#pragma once
// Where a window first appears: the suite's windows open centred on the
// screen, the whole screen as the user sees it.

class QWidget;

namespace velorin {

// Moves `window` to the centre of the screen `over` is on (when given), else
// of its own screen, else of the primary one. Uses the window's current size.
void centreOnScreen(QWidget *window, const QWidget *over = nullptr);

}  // namespace velorin
