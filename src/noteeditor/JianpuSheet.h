#pragma once
// Numbered notation (jianpu) of a note-editor song, as data: the header,
// and for every part its bars of notes with scale degree, octave dots,
// accidental, underlines, dashes, dots and ties. Durations are absolute on
// a grid of columns (the editor's: a column is a sixteenth, a quarter four
// columns; a score's sheet has twelve a quarter, so triplets fit):
// a quarter is a plain digit, an eighth one underline, a sixteenth two, a
// note of k whole beats the digit and k - 1 dashes; what does not fit a
// beat or a bar is split and tied. Rests never take dashes: one 0 a beat.
//
// Painting, printing and export sit on top of this and JianpuLayout.

#include <QString>
#include <QStringList>

#include <vector>

namespace velorin {

class NoteSong;

enum class JianpuMeter { FourFour, TwoFour, ThreeFour, SixEight };

// Columns in a bar, and in the group that a beam may not cross (a beat in
// x/4, a dotted quarter in 6/8).
int jianpuBarColumns(JianpuMeter meter);
int jianpuGroupColumns(JianpuMeter meter);
QString jianpuMeterText(JianpuMeter meter);  // "4/4"

// A major key by its tonic's pitch class (0 = C ... 11 = B).
QString jianpuKeyText(int tonic);  // "1=C", "1=♭B", "1=♯F"
// Whether a key spells its chromatic notes with flats.
bool jianpuKeyUsesFlats(int tonic);
// The key needing the fewest accidentals for these MIDI notes; ties go to
// the key with fewer sharps or flats in its signature, so C first.
int jianpuBestKey(const std::vector<int> &midiNotes);

// A lower note of a chord, written under the note's digit.
struct JianpuTone {
    int degree = 1;
    int octave = 0;
    int accidental = 0;
    int midi = -1;
    bool operator==(const JianpuTone &) const = default;
};

struct JianpuNote {
    int column = 0;      // first column of the song it stands for
    int length = 0;      // columns covered, dashes and dot included
    int degree = 0;      // 1..7, 0 for a rest
    int octave = 0;      // dots: > 0 above, < 0 below
    int accidental = 0;  // +1 sharp, -1 flat
    int underlines = 0;  // 0, 1 (eighth) or 2 (sixteenth)
    int dashes = 0;      // each one a further beat
    bool dotted = false;
    bool tieToNext = false;     // the same pitch goes on in the next note
    bool beamWithNext = false;  // the underline runs on under the next note
    int midi = -1;              // -1 for a rest
    std::vector<JianpuTone> lower;  // a chord's other notes, from the top down
    // A triplet's notes carry a 3 over them, from the first to the last.
    bool tupletStart = false;
    bool tupletEnd = false;
    bool inTuplet = false;
    QStringList lyrics;  // by verse (empty texts where a verse has none)
    // By verse: the syllable before is held on under this note (drawn as a line).
    std::vector<bool> holdsLyric;
    bool isRest() const { return degree == 0; }
    // The degree as read: "♯4", "0", "5".
    QString text() const;
};

struct JianpuBar {
    int firstColumn = 0;
    int columns = 0;      // its length; 0: the sheet's barColumns()
    QString meterChange;  // "3/4" where the meter changes at this bar (not the first)
    // Under a first, second... ending's bracket: its number (0: none), and
    // whether the bracket begins over this bar and closes after it (the
    // last ending's stays open).
    int ending = 0;
    bool endingBegins = false;
    bool endingCloses = false;
    std::vector<JianpuNote> notes;
};

struct JianpuPart {
    int track = 0;  // 0..7
    QString name;   // a score's part; empty: the track's own label
    int chordRows = 0;  // most lower notes of its chords
    std::vector<JianpuBar> bars;
};

struct JianpuOptions {
    int key = -1;    // tonic pitch class; -1 chooses the best key
    JianpuMeter meter = JianpuMeter::FourFour;
    int track = -1;  // -1: every track with notes; else that track alone
};

struct JianpuSheet {
    QString title;
    int key = 0;
    JianpuMeter meter = JianpuMeter::FourFour;
    int tempo = 120;
    int barCount = 0;  // every part has this many bars
    int beatColumns = 4;  // columns a quarter (a dash stands for this many)
    QString meterLabel;   // the first meter when no JianpuMeter names it ("3/8")
    int verses = 0;       // lyric lines under each part
    int chordRows = 0;    // most lower notes of any chord
    std::vector<JianpuPart> parts;

    QString keyText() const { return jianpuKeyText(key); }
    QString meterText() const { return meterLabel.isEmpty() ? jianpuMeterText(meter) : meterLabel; }
    QString tempoText() const;  // "♩ = 120"
    int barColumns() const { return jianpuBarColumns(meter); }
    // Where a bar ends (its columns, or the meter's).
    int barEnd(int bar) const;
    // The bar that holds a column, -1 past the end.
    int barOf(int column) const;
};

// Columns (sixteenths) the next written piece of a note (or rest) takes,
// at `offset` sixteenths into its bar with `left` still to write there.
int jianpuPieceLength(JianpuMeter meter, int offset, int left, bool rest);
// Underlines, dot and dashes of a note of n.length sixteenths.
void jianpuShapeDuration(JianpuNote &n);

// Tracks that hold at least one note.
std::vector<int> jianpuTracksWithNotes(const NoteSong &song);
// The sheet of a song. A track that ends early is filled with rests to the
// end of the last bar of the longest.
// Marks the notes a syllable is held over: in each verse of each part, the
// sounding notes without a syllable between one syllable and the next (a
// rest ends a held syllable; a tie alone holds nothing, its arc says it;
// after a verse's last syllable nothing is held).
void markHeldSyllables(JianpuSheet &sheet);

JianpuSheet buildJianpuSheet(const NoteSong &song, const QString &title, const JianpuOptions &options = {});
// The title for a song file: its name without folder and suffix; "未命名"
// for a song never saved.
QString jianpuTitle(const QString &path);

}  // namespace velorin
