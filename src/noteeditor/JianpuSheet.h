#pragma once
// Numbered notation (jianpu) of a note-editor song, as data: the header,
// and for every part its bars of notes with scale degree, octave dots,
// accidental, underlines, dashes, dots and ties. Durations are absolute on
// the editor's grid (a column is a sixteenth, a quarter is four columns):
// a quarter is a plain digit, an eighth one underline, a sixteenth two, a
// note of k whole beats the digit and k - 1 dashes; what does not fit a
// beat or a bar is split and tied. Rests never take dashes: one 0 a beat.
//
// Painting, printing and export sit on top of this and JianpuLayout.

#include <QString>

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
    bool isRest() const { return degree == 0; }
    // The degree as read: "♯4", "0", "5".
    QString text() const;
};

struct JianpuBar {
    int firstColumn = 0;
    std::vector<JianpuNote> notes;
};

struct JianpuPart {
    int track = 0;  // 0..7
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
    std::vector<JianpuPart> parts;

    QString keyText() const { return jianpuKeyText(key); }
    QString meterText() const { return jianpuMeterText(meter); }
    QString tempoText() const;  // "♩ = 120"
    int barColumns() const { return jianpuBarColumns(meter); }
    // The bar that holds a column, -1 past the end.
    int barOf(int column) const;
};

// Tracks that hold at least one note.
std::vector<int> jianpuTracksWithNotes(const NoteSong &song);
// The sheet of a song. A track that ends early is filled with rests to the
// end of the last bar of the longest.
JianpuSheet buildJianpuSheet(const NoteSong &song, const QString &title, const JianpuOptions &options = {});
// The title for a song file: its name without folder and suffix; "未命名"
// for a song never saved.
QString jianpuTitle(const QString &path);

}  // namespace velorin
