#pragma once
// Finds text a user cannot read in a window as it is drawn: for every
// visible, enabled widget that shows text (labels, buttons, fields, list,
// header and menu items), the window is rendered and the colour of the text
// is measured against what lies behind it (the most common colour of the
// text's area). Also finds a label whose text needs more room than it has,
// a list whose last visible row is cut, and a picture drawn for a lower
// pixel ratio than its window (it blurs).

#include <QString>
#include <QWidget>

#include <vector>

namespace velorin::test {

struct TextFault {
    QString where;  // class and object name of the widget, and the item
    QString text;
    QString fault;  // e.g. "contrast 1.03:1"
};

// The faults in a top-level window (a window, a dialog, a menu, a popup).
std::vector<TextFault> unreadableText(QWidget *window, double leastContrast = 4.5);

// Whether the window lies inside its screen's available area; otherwise
// a description of where it runs off.
QString offScreen(const QWidget *window);

// One line per fault, for a test's failure message.
QString describe(const std::vector<TextFault> &faults);

}  // namespace velorin::test
