#pragma once
// Where a jianpu sheet's bars go: into lines of a given width, justified,
// and lines into pages of a given height. Parts stay aligned: inside a bar
// every column where any part starts a note (or holds one by a dash) gets
// one slot, so notes that sound together stand one above the other. The
// sizes come from the painter's font as plain numbers, so this stays model
// code and the screen, the printer and the exports share it.

#include "noteeditor/JianpuSheet.h"

#include <vector>

namespace velorin {

struct JianpuMetrics {
    double slotWidth = 18;        // a digit with the room around it
    double accidentalWidth = 8;   // a ♯ or ♭ before the digit
    double barPadding = 7;        // inside each bar line
    double partHeight = 46;       // one part: dots above, digit, underlines and dots below
    double lineGap = 22;          // between lines (systems)
    double labelWidth = 40;       // the part names before a score's lines
    double firstPageTop = 80;     // the title block on the first page
    double toneHeight = 22;       // each further note of a chord, under the digit
    double lyricHeight = 16;      // each verse of lyrics
    double lyricCharWidth = 6;    // a Latin letter of a lyric (a CJK character is about twice that)
    double lyricGap = 5;          // between two syllables
};

struct JianpuSlot {
    int column = 0;
    double x = 0;  // left edge of the digit, from the line's left
};

struct JianpuPlacedBar {
    int bar = 0;
    double x = 0;  // the opening bar line, from the line's left
    double width = 0;
    std::vector<JianpuSlot> places;
    double xOf(int column) const;  // the slot of a column (the last at or before it)
};

struct JianpuLine {
    int page = 0;
    double y = 0;  // top, inside the page's content area
    double height = 0;
    std::vector<JianpuPlacedBar> bars;
};

struct JianpuLayout {
    double width = 0;
    double pageHeight = 0;
    int pageCount = 1;
    double labelWidth = 0;  // left of the first bar line, 0 for one part
    double partHeight = 0;  // a part without chords
    // Where each part begins inside a line, and its height (its chords add rows).
    std::vector<double> partTops;
    std::vector<double> partHeights;
    std::vector<JianpuLine> lines;

    // The line and bar that show `bar`; false when it is not laid out.
    bool find(int bar, int *line, int *placed) const;
    // The column (and part) under a point of a page's content area; -1 when
    // the point is on no note.
    int columnAt(int page, double x, double y, int *part = nullptr) const;
};

// Lays out the sheet at `width`; pageHeight <= 0 puts everything on one page.
JianpuLayout layoutJianpu(const JianpuSheet &sheet, const JianpuMetrics &metrics, double width, double pageHeight);

}  // namespace velorin
