#pragma once
// Music as a score: parts of voices of notes placed in beats (quarter
// notes from the start of the piece, exact fractions, so triplets stay
// exact), with the tempo map, time and key signatures, the pickup and the
// lyrics. Every reader of the suite makes one (Standard MIDI Files,
// MusicXML, the note editor's songs, drum songs, stage performances) and
// every writer takes one; the note editor's grid is one projection of it
// (a column is a sixteenth, a quarter of a beat).
//
// A score is as written: repeats stay repeats (playOrder says how they are
// played) and unrolled() gives the score as played.

#include "score/Beats.h"

#include <QString>

#include <vector>

namespace velorin {

// No reader makes a score longer than this (about fourteen hours at 120
// bpm), so walking its bars or beats always ends soon.
inline constexpr std::int64_t ScoreLongestBeats = 100'000;

struct ScoreLyric {
    // How a syllable joins its word, as MusicXML says it: a syllable
    // alone, or the first, a middle or the last of a word.
    enum class Syllabic { Single, Begin, Middle, End };
    int verse = 1;  // 1, 2, ...
    QString text;   // the syllable without hyphens
    Syllabic syllabic = Syllabic::Single;
    bool operator==(const ScoreLyric &) const = default;
};

struct ScoreNote {
    Beats onset;     // from the start of the piece
    Beats duration;  // sounding length, > 0
    int pitch = -1;  // MIDI key 0..127; -1 for a rest
    int velocity = 80;
    bool tieToNext = false;  // the same pitch goes on in this voice's next note
    bool tiedFromPrevious = false;
    // A tuplet's ratio: 3 in the time of 2 for a triplet; 1:1 otherwise.
    int tupletActual = 1;
    int tupletNormal = 1;
    std::vector<ScoreLyric> lyrics = {};  // by verse
    bool isRest() const { return pitch < 0; }
    Beats end() const { return onset + duration; }
    bool operator==(const ScoreNote &) const = default;
};

// One line of a part. Notes are in onset order; notes of one onset and one
// duration form a chord (rests stand alone). Voice 0 is the part's melody
// (the top line where a reader had to split one).
struct ScoreVoice {
    std::vector<ScoreNote> notes = {};
    bool operator==(const ScoreVoice &) const = default;
};

struct ScoreProgramChange {
    Beats at;
    int program = 0;
    bool operator==(const ScoreProgramChange &) const = default;
};

// The sustain pedal held from `down` to `up`.
struct ScorePedal {
    Beats down;
    Beats up;
    bool operator==(const ScorePedal &) const = default;
};

struct ScorePart {
    QString name;
    int program = 0;     // General MIDI 0..127 at the start
    int channel = 0;     // 0..15; 9 for a drum part
    bool drums = false;  // pitches are the kit's notes, not a melody
    std::vector<ScoreVoice> voices;
    std::vector<ScoreProgramChange> programChanges;  // after the start, by time
    std::vector<ScorePedal> pedals;
    int noteCount() const;  // sounding notes, chords counted note by note
    bool operator==(const ScorePart &) const = default;
};

struct ScoreTempo {
    Beats at;
    double bpm = 120;  // quarter notes a minute
    bool operator==(const ScoreTempo &) const = default;
};

struct ScoreTime {
    Beats at;  // where a bar begins
    int numerator = 4;
    int denominator = 4;
    Beats barLength() const { return Beats(4 * numerator, denominator); }
    bool operator==(const ScoreTime &) const = default;
};

struct ScoreKey {
    Beats at;
    int fifths = 0;  // sharps (> 0) or flats (< 0) in the signature, -7..7
    bool minor = false;
    // Pitch class of the tonic (0 = C ... 11 = B): fifths 2, minor -> B.
    int tonic() const;
    // The tonic of the major key with this signature (a minor key's relative major).
    int majorTonic() const;
    // The signature of the major key on this tonic (0 = C): sharps for a
    // tonic spelt with one (spelling > 0), flats for one spelt with a flat;
    // unspelt, the fewer accidentals, F♯ rather than ♭G as the sheets write it.
    static int fifthsOfMajor(int tonic, int spelling = 0);
    bool operator==(const ScoreKey &) const = default;
};

// A span of the written score played in turn: playing a score walks its
// playOrder; an empty playOrder plays it once from start to end.
struct ScoreSpan {
    Beats from;
    Beats to;
    bool operator==(const ScoreSpan &) const = default;
};

// A first, second... time bar as written: the bracket with its number over
// [from, to). playOrder already says which pass plays it; this is for
// drawing and writing it back.
struct ScoreEnding {
    Beats from;
    Beats to;
    int number = 1;
    bool operator==(const ScoreEnding &) const = default;
};

class Score {
public:
    QString title;
    std::vector<ScorePart> parts;
    std::vector<ScoreTempo> tempos;  // by time; the first at 0
    std::vector<ScoreTime> times;    // by time; the first at 0 (4/4 when a file has none)
    std::vector<ScoreKey> keys;      // by time; empty when the source names no key
    // Length of a short first bar (an upbeat); 0 when the first bar is whole.
    // The second bar begins here, with the first time signature's length.
    Beats pickup;
    // Where each written bar begins, when the source says (MusicXML);
    // empty when the bars follow from the time signatures and the pickup.
    std::vector<Beats> measures;
    std::vector<ScoreSpan> playOrder;
    std::vector<ScoreEnding> endings;  // by time; none once unrolled

    // Where the music ends: the latest note end (rests count), at least 0.
    Beats end() const;
    int noteCount() const;  // sounding notes of every part
    // Milliseconds from the start to a moment, through the tempo map.
    double msAt(Beats at) const;
    // The moment of a millisecond (the inverse of msAt, as a double).
    double beatsAtMs(double ms) const;
    // Where each bar begins up to end() (the pickup bar first when there is
    // one), following time signature changes.
    std::vector<Beats> barStarts() const;
    // The time signature and the key in force at a moment (the first key
    // when none is; nullptr when the score has no key).
    const ScoreTime &timeAt(Beats at) const;
    const ScoreKey *keyAt(Beats at) const;
    // The score as played: the spans of playOrder laid one after the
    // other, notes, tempos, signatures and lyrics moved with them.
    Score unrolled() const;
    // Puts every list in time order and fills what must be there (a tempo
    // and a time signature at 0). Readers call it last.
    void normalise();

    bool operator==(const Score &) const = default;
};

}  // namespace velorin
