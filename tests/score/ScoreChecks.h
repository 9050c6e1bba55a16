#pragma once
// What the score tests look at: a score as readable text for failure
// messages, and its notes as plain tuples to compare with what a source
// meant.

#include "score/Score.h"

#include <QString>

#include <ostream>

#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace velorin {
inline void PrintTo(Beats b, std::ostream *out)
{
    *out << b.num();
    if (b.den() != 1)
        *out << '/' << b.den();
}
}  // namespace velorin

namespace velorin::test {

inline std::string beatsText(Beats b)
{
    std::ostringstream out;
    out << b.num();
    if (b.den() != 1)
        out << '/' << b.den();
    return out.str();
}

// One line a part: its kind and its voices' notes as onset:pitch+duration.
inline std::string describe(const Score &score, std::size_t most = 40)
{
    std::ostringstream out;
    out << "pickup " << beatsText(score.pickup) << ", time " << score.timeAt(Beats()).numerator << '/'
        << score.timeAt(Beats()).denominator << '\n';
    for (const ScorePart &part : score.parts) {
        out << part.name.toStdString() << " ch" << part.channel << (part.drums ? " drums" : "") << " program "
            << part.program << '\n';
        for (std::size_t v = 0; v < part.voices.size(); ++v) {
            out << "  voice " << v << ':';
            std::size_t shown = 0;
            for (const ScoreNote &note : part.voices[v].notes) {
                if (shown++ == most) {
                    out << " ...";
                    break;
                }
                out << ' ' << beatsText(note.onset) << ':' << note.pitch << '+' << beatsText(note.duration);
            }
            out << '\n';
        }
    }
    return out.str();
}

// (channel, pitch, onset) of every sounding note.
using NoteAt = std::tuple<int, int, Beats>;
inline std::multiset<NoteAt> soundingNotes(const Score &score, bool mergeTies = false)
{
    std::multiset<NoteAt> notes;
    for (const ScorePart &part : score.parts)
        for (const ScoreVoice &voice : part.voices)
            for (const ScoreNote &note : voice.notes)
                if (!note.isRest() && !(mergeTies && note.tiedFromPrevious))
                    notes.insert({part.channel, note.pitch, note.onset});
    return notes;
}

// The lyrics of a verse in reading order (the first part that has any),
// words apart, a word's syllables joined by "-".
inline QString lyricLine(const Score &score, int verse = 1)
{
    for (const ScorePart &part : score.parts) {
        QString line;
        for (const ScoreVoice &voice : part.voices)
            for (const ScoreNote &note : voice.notes)
                for (const ScoreLyric &lyric : note.lyrics) {
                    if (lyric.verse != verse)
                        continue;
                    using S = ScoreLyric::Syllabic;
                    line += lyric.text;
                    line += lyric.syllabic == S::Begin || lyric.syllabic == S::Middle ? QStringLiteral("-")
                                                                                      : QStringLiteral(" ");
                }
        if (!line.isEmpty())
            return line.trimmed();
    }
    return {};
}

}  // namespace velorin::test
