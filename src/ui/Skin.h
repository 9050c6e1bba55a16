#pragma once
// Style-sheet pieces the skinned windows share, so a scroll bar, a menu or a
// list popup is drawn the same way wherever it sits, in the colours of its
// window. Each piece uses bare type selectors: set it on the widget it styles
// (it reaches that widget's own children, such as a list's scroll bars or a
// combo box's popup), never on a whole window, whose dialogs would inherit it.

#include <QColor>
#include <QString>

class QComboBox;
class QListView;

namespace velorin::Skin {

// The few colours a window gives its controls.
struct Scheme {
    QColor text;        // on the face
    QColor face;        // menus, popups, fields
    QColor rim;         // borders, separators, scroll bar handles
    QColor accent;      // the selected or pointed-at item
    QColor accentText;  // text on the accent
    QColor disabled;    // text of an item that cannot be chosen
};

// Ivory on night blue with an amber selection: the suite's windows.
Scheme night();
// Ink on paper: dialogs and message boxes.
Scheme paper();

// A slim handle on a quiet groove, both orientations, no arrow buttons.
QString scrollBars(const Scheme &s);
// A menu and its items, separators and sub-menu arrows.
QString menu(const Scheme &s);
// A combo box's list popup: readable items, a scroll bar, and as many rows
// as the box's maxVisibleItems (the style's menu-like popup would ignore
// that and grow to the screen's height).
QString listPopup(const Scheme &s);

// Styles the combo box's popup and bounds it to the given number of rows.
void boundPopup(QComboBox *box, const Scheme &s, int rows = 16);

// Rows of one height that fill the list's visible height exactly, as many as
// fit at the font's natural row height: no half row at the bottom.
void fitWholeRows(QListView *list);

}  // namespace velorin::Skin
