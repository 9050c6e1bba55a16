#pragma once
// The font family PDF sheets (and prints) draw their text in: the suite's
// own glyphs, under a family of its own whose character map leaves out the
// code points that share a glyph with a common character.
//
// A PDF carries, for each glyph, the one character it stands for, and Qt
// picks the lowest code point the font maps to that glyph. The CJK fonts
// map the Kangxi radicals (⽂ U+2F42) and the radical supplement (⻚
// U+2EDA) to the glyphs of 文 and 页, so a copied or searched sheet gave
// back the radicals. Their glyph substitutions are left out too: beside a
// Latin letter they swap a digit for an alternate no code point maps to,
// which a PDF cannot give back at all ("Fugue_1" came back "Fugue_").
// Needs a QGuiApplication.

#include <QString>

namespace velorin::JianpuPrintFont {

// The family, made on first use from the suite's font file into a
// temporary folder of this run, and registered with Qt; the suite's family
// when its file cannot be found or copied (then the text is as it was).
QString family();

}  // namespace velorin::JianpuPrintFont
