#pragma once
// The words of the jianpu text, one at a time: a line cut into words with
// their places, a note, chord or rest word read into its tones and length,
// a key name. The reader puts the words together into a score.

#include "score/Beats.h"
#include "score/JianpuText.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace velorin::jianpu {

struct Word {
    QString text;
    JianpuSpot spot;
};

// The words of a line from column `from` on, with their places.
std::vector<Word> splitWords(const QString &line, int from, int lineNo, int lineOffset);

// A character that is a syllable by itself, spaces or not.
bool isCjk(QChar c);

// A note, chord or rest word. A note is a digit with its marks in any
// order (jianpu-ly writes "#1" and "1#", "'1" and "1'" alike); a chord is
// several digits in one word, each with its own marks: sharps and flats
// before their digit, octave marks after it (those before the first digit
// are its own, so jianpu-ly's ",135'" reads as there). The length, the
// dots and "\\" go with the whole word; slur brackets are ignored.
struct Tone {
    int degree = 1;
    int accidental = 0;
    int octave = 0;
};

struct NoteWord {
    std::vector<Tone> tones;  // empty for a rest; more than one for a chord
    Beats length = 1;
};

enum class NoteParse { Ok, NotANote, RestWithMarks, TooManyDots, RestInChord, ChordSignAfter };

// Fills *out in place, so a reader reuses its tones' room word after word.
NoteParse parseNote(const QString &text, NoteWord *out);

// "G", "bB", "Bb", "#F", "F#", "♭B": the pitch class and how it is spelt
// (1 sharp, -1 flat, 0 a plain letter).
std::optional<std::pair<int, int>> parseKeyName(const QString &name);

}  // namespace velorin::jianpu
