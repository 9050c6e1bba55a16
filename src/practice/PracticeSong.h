#pragma once
// A song made ready for practice: one part of a score is the player's, as
// steps (the keys that start together, a chord being one step), and the
// other parts are the accompaniment, as note messages on a time line. All
// times are milliseconds of the score at full speed, through its tempo map,
// the repeats played out.

#include "score/Score.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace velorin {

// The keys to press at one moment of the player's part.
struct PracticeStep {
    double ms = 0;              // at full speed, from the start
    Beats onset;
    int bar = 0;                // 0-based bar the step falls in
    std::vector<int> pitches;   // ascending, no repeats
    std::vector<int> velocities;  // the score's, by pitch
};

// One message of the accompaniment (or of the player's part, which listen
// mode plays itself).
struct PracticeNote {
    double ms = 0;
    std::uint32_t message = 0;  // a note-on or note-off, on the part's channel
};

class PracticeSong {
public:
    // A part the player may choose: its index in the score, name and notes.
    struct PartChoice {
        int part = 0;
        QString name;
        int notes = 0;
    };
    // The non-drum parts with notes, in score order.
    static std::vector<PartChoice> playableParts(const Score &score);
    // The melody: the first playable part; -1 when there is none.
    static int defaultPart(const Score &score);

    PracticeSong() = default;
    // playerPart: a score part index from playableParts(); any other value
    // leaves every part as accompaniment and no steps (isPlayable() false).
    // transpose moves every part but the drums by semitones (to bring the
    // song within an instrument's keys); a note moved off the MIDI range
    // is left out.
    PracticeSong(const Score &score, int playerPart, int transpose = 0);

    bool isPlayable() const { return !m_steps.empty(); }
    QString title() const { return m_title; }
    int playerPart() const { return m_playerPart; }
    int transpose() const { return m_transpose; }

    const std::vector<PracticeStep> &steps() const { return m_steps; }
    // Accompaniment and player's notes, each in time order; at one time the
    // note-offs come first.
    const std::vector<PracticeNote> &accompaniment() const { return m_accompaniment; }
    const std::vector<PracticeNote> &playerNotes() const { return m_playerNotes; }
    // Program changes sent before the first note: part channels and programs.
    struct ChannelProgram {
        int channel = 0;
        int program = 0;
    };
    const std::vector<ChannelProgram> &programs() const { return m_programs; }
    int playerChannel() const { return m_playerChannel; }

    // Bars: where each begins (ms), the end of the music closing the last.
    int barCount() const { return int(m_barMs.size()); }
    double barStartMs(int bar) const;  // bar == barCount() gives endMs()
    double endMs() const { return m_endMs; }
    // The beats of a bar (its time signature's numerator) and their length
    // in ms at full speed, for a count-in before that bar.
    int beatsInBar(int bar) const;
    double beatMsAt(int bar) const;
    // Lowest and highest key of the player's part; 0 when there is none.
    int lowestPitch() const { return m_lowest; }
    int highestPitch() const { return m_highest; }

    // Names this song and part for the results store: the same notes of
    // the same part give the same identity, wherever the file lies.
    QByteArray identity() const { return m_identity; }

private:
    QString m_title;
    int m_playerPart = -1;
    int m_transpose = 0;
    int m_playerChannel = 0;
    std::vector<PracticeStep> m_steps;
    std::vector<PracticeNote> m_accompaniment;
    std::vector<PracticeNote> m_playerNotes;
    std::vector<ChannelProgram> m_programs;
    std::vector<double> m_barMs;
    std::vector<int> m_barBeats;
    std::vector<double> m_barBeatMs;
    double m_endMs = 0;
    int m_lowest = 0;
    int m_highest = 0;
    QByteArray m_identity;
};

}  // namespace velorin
