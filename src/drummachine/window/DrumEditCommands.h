#pragma once
// The drum window's Edit menu as one table: caption, shortcut and the
// operation on the shown pattern. The window runs every entry the same way
// (stop playback, the operation, redraw).

#include "drummachine/PatternEdits.h"

#include <QKeySequence>
#include <QString>

#include <array>

namespace velorin {

struct DrumEditCommand {
    QString caption;
    QKeySequence keys;
    PatternEdits::Operation operation;
    bool startsGroup;  // a separator goes before it
};

inline const std::array<DrumEditCommand, 10> &drumEditCommands()
{
    static const std::array<DrumEditCommand, 10> commands = {{
        {QStringLiteral("Cu&t Pattern"), QKeySequence(Qt::CTRL | Qt::Key_X), &PatternEdits::cut, false},
        {QStringLiteral("&Copy Pattern"), QKeySequence(Qt::CTRL | Qt::Key_C), &PatternEdits::copy, false},
        {QStringLiteral("&Paste Pattern"), QKeySequence(Qt::CTRL | Qt::Key_V), &PatternEdits::paste, false},
        {QStringLiteral("&Delete Pattern"), QKeySequence(Qt::Key_Delete), &PatternEdits::remove, false},
        {QStringLiteral("Shift Pattern &Left"), QKeySequence(Qt::CTRL | Qt::Key_L), &PatternEdits::shiftLeft, true},
        {QStringLiteral("Shift Pattern &Right"), QKeySequence(Qt::CTRL | Qt::Key_R), &PatternEdits::shiftRight, false},
        {QStringLiteral("Randomi&ze Pattern"), QKeySequence(Qt::CTRL | Qt::Key_Z), &PatternEdits::randomizePattern, true},
        {QStringLiteral("Randomize &Kit"), QKeySequence(Qt::CTRL | Qt::Key_K), &PatternEdits::randomizeKit, false},
        {QStringLiteral("Randomize &Volumes"), QKeySequence(Qt::CTRL | Qt::Key_U), &PatternEdits::randomizeVolumes,
         false},
        {QStringLiteral("&Optimize Pattern"), QKeySequence(Qt::CTRL | Qt::Key_M), &PatternEdits::optimize, true},
    }};
    return commands;
}

}  // namespace velorin
