// Qt key events to the virtual-key codes the activities' key tables use.

#include "core/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>

using namespace velorin;

namespace {

// A table of key events is run through virtualKeyOf, one test per row, and the returned code is
// compared with the row's. The modifiers matter as much as the key: the same Qt key can need a
// different code with the keypad flag, with Shift or with neither. A key that has no code must
// give 0. A new case needs only a new row, since the one test body serves them all.
struct QtKeyCase {
    // Ends up as the test's name through the lambda that closes the instantiation, so it must be
    // unique in the table and hold only letters, digits and underscores.
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
};

class QtKeyTranslation : public testing::TestWithParam<QtKeyCase> {};

TEST_P(QtKeyTranslation, GivesTheVirtualKeyCode)
{
    // A reference is enough, as the parameter outlives the test body.
    const QtKeyCase &c = GetParam();
    EXPECT_EQ(virtualKeyOf(c.key, c.modifiers), c.code);
}

// Short names that keep the table readable. ShiftPad sets both flags, for a keypad key pressed
// with Shift held.
constexpr Qt::KeyboardModifiers None{};
constexpr Qt::KeyboardModifiers Shift{Qt::ShiftModifier};
constexpr Qt::KeyboardModifiers Pad{Qt::KeypadModifier};
constexpr Qt::KeyboardModifiers ShiftPad{Qt::ShiftModifier | Qt::KeypadModifier};

// Keypad digits count from 96 and main-block digits from 48, so Key_7 is 96 + 7 = 103 with Pad but
// 48 + 7 = 55 without. Key_Asterisk splits the same way: 106 from the keypad, but 56 with Shift,
// the code of digit 8. Home with the keypad flag joins Keypad7 at 103, while plain Home is 36.
// Translating by key alone would therefore break several rows.
INSTANTIATE_TEST_SUITE_P(
    TrickyKeys, QtKeyTranslation,
    testing::Values(
        // keypad digits, and the navigation keys the keypad gives with NumLock off or Shift
        QtKeyCase{"Keypad7", Qt::Key_7, Pad, 103}, QtKeyCase{"Keypad0", Qt::Key_0, Pad, 96},
        QtKeyCase{"KeypadHome", Qt::Key_Home, ShiftPad, 103}, QtKeyCase{"KeypadInsert", Qt::Key_Insert, Pad, 96},
        QtKeyCase{"KeypadBegin", Qt::Key_Clear, Pad, 101}, QtKeyCase{"KeypadUp", Qt::Key_Up, Pad, 104},
        QtKeyCase{"KeypadDelete", Qt::Key_Delete, Pad, 110}, QtKeyCase{"KeypadPoint", Qt::Key_Period, Pad, 110},
        QtKeyCase{"KeypadSlash", Qt::Key_Slash, Pad, 111}, QtKeyCase{"KeypadStar", Qt::Key_Asterisk, Pad, 106},
        QtKeyCase{"KeypadMinus", Qt::Key_Minus, Pad, 109}, QtKeyCase{"KeypadPlus", Qt::Key_Plus, Pad, 107},
        QtKeyCase{"KeypadEnter", Qt::Key_Enter, Pad, 13}, QtKeyCase{"Return", Qt::Key_Return, None, 13},
        // the main block's own keys are not keypad keys
        QtKeyCase{"Digit7", Qt::Key_7, None, 55}, QtKeyCase{"Up", Qt::Key_Up, None, 38},
        QtKeyCase{"ShiftLeft", Qt::Key_Left, Shift, 37}, QtKeyCase{"Down", Qt::Key_Down, None, 40},
        QtKeyCase{"Right", Qt::Key_Right, None, 39}, QtKeyCase{"Delete", Qt::Key_Delete, None, 46},
        QtKeyCase{"Home", Qt::Key_Home, None, 36},
        // shifted symbols are their unshifted keys
        QtKeyCase{"Exclam", Qt::Key_Exclam, Shift, 49}, QtKeyCase{"ParenRight", Qt::Key_ParenRight, Shift, 48},
        QtKeyCase{"Star", Qt::Key_Asterisk, Shift, 56}, QtKeyCase{"Underscore", Qt::Key_Underscore, Shift, 189},
        QtKeyCase{"Plus", Qt::Key_Plus, Shift, 187}, QtKeyCase{"BraceLeft", Qt::Key_BraceLeft, Shift, 219},
        QtKeyCase{"BraceRight", Qt::Key_BraceRight, Shift, 221}, QtKeyCase{"Colon", Qt::Key_Colon, Shift, 186},
        QtKeyCase{"QuoteDbl", Qt::Key_QuoteDbl, Shift, 222}, QtKeyCase{"Less", Qt::Key_Less, Shift, 188},
        QtKeyCase{"Greater", Qt::Key_Greater, Shift, 190}, QtKeyCase{"Question", Qt::Key_Question, Shift, 191},
        QtKeyCase{"ShiftQ", Qt::Key_Q, Shift, 81}, QtKeyCase{"ControlQ", Qt::Key_Q, Qt::ControlModifier, 81},
        // the silencing key, plain, shifted and as a dead key
        QtKeyCase{"Grave", Qt::Key_QuoteLeft, None, 192}, QtKeyCase{"Tilde", Qt::Key_AsciiTilde, Shift, 192},
        QtKeyCase{"DeadGrave", Qt::Key_Dead_Grave, None, 192},
        // the function row and the navigation block
        QtKeyCase{"F1", Qt::Key_F1, None, 112}, QtKeyCase{"F12", Qt::Key_F12, None, 123},
        QtKeyCase{"Insert", Qt::Key_Insert, None, 45}, QtKeyCase{"PageDown", Qt::Key_PageDown, None, 34},
        QtKeyCase{"KeypadNumLock", Qt::Key_NumLock, Pad, 144},
        // keys with no code of ours
        QtKeyCase{"Space", Qt::Key_Space, None, 0},
        QtKeyCase{"ShiftAlone", Qt::Key_Shift, Shift, 0}),
    [](const testing::TestParamInfo<QtKeyCase> &info) { return std::string(info.param.name); });

}  // namespace
