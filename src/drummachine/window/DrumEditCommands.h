#pragma once
// The drum window's Edit menu as one table: caption, shortcut and the
// operation on the shown pattern. The window runs every entry the same way
// (stop playback, the operation, redraw).

#include "drummachine/PatternEdits.h"

#include <QKeySequence>
#include <QtGlobal>

#include <array>

namespace velorin {

struct DrumEditCommand {
    const char *caption;  // shown through QCoreApplication::translate("DrumEditCommands", caption)
    QKeySequence keys;
    PatternEdits::Operation operation;
    bool startsGroup;  // a separator goes before it
};

inline const std::array<DrumEditCommand, 10> &drumEditCommands()
{
    static const std::array<DrumEditCommand, 10> commands = {{
        {QT_TRANSLATE_NOOP("DrumEditCommands", "Cu&t Pattern"), QKeySequence(Qt::CTRL | Qt::Key_X), &PatternEdits::cut, false},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "&Copy Pattern"), QKeySequence(Qt::CTRL | Qt::Key_C), &PatternEdits::copy, false},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "&Paste Pattern"), QKeySequence(Qt::CTRL | Qt::Key_V), &PatternEdits::paste, false},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "&Delete Pattern"), QKeySequence(Qt::Key_Delete), &PatternEdits::remove, false},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "Shift Pattern &Left"), QKeySequence(Qt::CTRL | Qt::Key_L), &PatternEdits::shiftLeft, true},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "Shift Pattern &Right"), QKeySequence(Qt::CTRL | Qt::Key_R), &PatternEdits::shiftRight, false},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "Randomi&ze Pattern"), QKeySequence(Qt::CTRL | Qt::Key_Z), &PatternEdits::randomizePattern, true},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "Randomize &Kit"), QKeySequence(Qt::CTRL | Qt::Key_K), &PatternEdits::randomizeKit, false},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "Randomize &Volumes"), QKeySequence(Qt::CTRL | Qt::Key_U), &PatternEdits::randomizeVolumes,
         false},
        {QT_TRANSLATE_NOOP("DrumEditCommands", "&Optimize Pattern"), QKeySequence(Qt::CTRL | Qt::Key_M), &PatternEdits::optimize, true},
    }};
    return commands;
}

}  // namespace velorin
