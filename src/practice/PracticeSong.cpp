#include "practice/PracticeSong.h"

#include "sound/ShortMessage.h"

#include <QCryptographicHash>
#include <QDataStream>

#include <algorithm>
#include <map>

namespace velorin {

namespace {

// Channels 0..2 stay with the activity whose keys the player presses (the
// stage's keys, chord and beat), so the song's program changes never
// change the instrument under the player's fingers.
constexpr int FirstSongChannel = 3;

struct Sounding {
    Beats onset;
    Beats end;
    int pitch = 0;
    int velocity = 80;
};

// A voice's notes with ties joined into one sounding note each.
std::vector<Sounding> soundingNotes(const ScorePart &part, int transpose)
{
    std::vector<Sounding> out;
    for (const ScoreVoice &voice : part.voices) {
        std::map<int, std::size_t> tieOpen;  // pitch -> note in `out` that goes on
        for (const ScoreNote &note : voice.notes) {
            if (note.isRest())
                continue;
            const auto open = tieOpen.find(note.pitch);
            if (note.tiedFromPrevious && open != tieOpen.end()) {
                out[open->second].end = std::max(out[open->second].end, note.end());
                if (!note.tieToNext)
                    tieOpen.erase(open);
                continue;
            }
            const int pitch = note.pitch + transpose;
            if (pitch < 0 || pitch > 127)
                continue;
            out.push_back({note.onset, note.end(), pitch, std::clamp(note.velocity, 1, 127)});
            if (note.tieToNext)
                tieOpen[note.pitch] = out.size() - 1;
            else if (open != tieOpen.end())
                tieOpen.erase(open);
        }
    }
    std::sort(out.begin(), out.end(), [](const Sounding &a, const Sounding &b) {
        return a.onset != b.onset ? a.onset < b.onset : a.pitch < b.pitch;
    });
    return out;
}

bool playable(const ScorePart &part) { return !part.drums && part.noteCount() > 0; }

void addNotes(std::vector<PracticeNote> &into, const Score &score, const std::vector<Sounding> &notes, int channel)
{
    for (const Sounding &note : notes) {
        into.push_back({score.msAt(note.onset), midi::noteOn(channel, note.pitch, note.velocity)});
        into.push_back({score.msAt(note.end), midi::noteOff(channel, note.pitch)});
    }
}

void sortNotes(std::vector<PracticeNote> &notes)
{
    // A note-off before a note-on at one time, so a repeated key sounds again.
    std::stable_sort(notes.begin(), notes.end(), [](const PracticeNote &a, const PracticeNote &b) {
        if (a.ms != b.ms)
            return a.ms < b.ms;
        return midi::isNoteOff(a.message) && !midi::isNoteOff(b.message);
    });
}

}  // namespace

std::vector<PracticeSong::PartChoice> PracticeSong::playableParts(const Score &score)
{
    std::vector<PartChoice> out;
    for (std::size_t i = 0; i < score.parts.size(); ++i)
        if (playable(score.parts[i]))
            out.push_back({int(i), score.parts[i].name, score.parts[i].noteCount()});
    return out;
}

int PracticeSong::defaultPart(const Score &score)
{
    const auto parts = playableParts(score);
    return parts.empty() ? -1 : parts.front().part;
}

PracticeSong::PracticeSong(const Score &written, int playerPart, int transpose) : m_transpose(transpose)
{
    const Score score = written.playOrder.empty() ? written : written.unrolled();
    m_title = score.title;
    const bool chosen = playerPart >= 0 && std::size_t(playerPart) < score.parts.size()
                        && playable(score.parts[std::size_t(playerPart)]);
    m_playerPart = chosen ? playerPart : -1;

    int nextChannel = FirstSongChannel;
    auto channelFor = [&nextChannel](const ScorePart &part) {
        if (part.drums)
            return midi::PercussionChannel;
        const int channel = nextChannel;
        if (nextChannel < 15)
            nextChannel += nextChannel + 1 == midi::PercussionChannel ? 2 : 1;
        return channel;
    };

    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (std::size_t i = 0; i < score.parts.size(); ++i) {
        const ScorePart &part = score.parts[i];
        const std::vector<Sounding> notes = soundingNotes(part, part.drums ? 0 : transpose);
        if (notes.empty())
            continue;
        const int channel = channelFor(part);
        if (!part.drums)
            m_programs.push_back({channel, std::clamp(part.program, 0, 127)});
        if (int(i) != m_playerPart) {
            addNotes(m_accompaniment, score, notes, channel);
            continue;
        }
        m_playerChannel = channel;
        addNotes(m_playerNotes, score, notes, channel);
        for (const Sounding &note : notes) {
            if (m_steps.empty() || m_steps.back().onset != note.onset)
                m_steps.push_back({score.msAt(note.onset), note.onset, 0, {}, {}});
            PracticeStep &step = m_steps.back();
            if (std::find(step.pitches.begin(), step.pitches.end(), note.pitch) == step.pitches.end()) {
                step.pitches.push_back(note.pitch);
                step.velocities.push_back(note.velocity);
            }
            const QByteArray line = QByteArray::number(note.onset.num()) + '/' + QByteArray::number(note.onset.den())
                                    + ':' + QByteArray::number(note.pitch - m_transpose) + ';';
            hash.addData(line);
        }
    }
    sortNotes(m_accompaniment);
    sortNotes(m_playerNotes);

    const std::vector<Beats> bars = score.barStarts();
    for (std::size_t b = 0; b < bars.size(); ++b) {
        m_barMs.push_back(score.msAt(bars[b]));
        const ScoreTime &time = score.timeAt(bars[b]);
        m_barBeats.push_back(std::max(1, time.numerator));
        // A beat is the signature's own unit (a quarter in 4/4, an eighth in 6/8).
        const Beats beat(4, std::max(1, time.denominator));
        m_barBeatMs.push_back(score.msAt(bars[b] + beat) - score.msAt(bars[b]));
    }
    if (m_barMs.empty()) {
        m_barMs.push_back(0);
        m_barBeats.push_back(4);
        m_barBeatMs.push_back(500);
    }
    m_endMs = score.msAt(score.end());

    for (PracticeStep &step : m_steps) {
        step.bar = int(std::upper_bound(bars.begin(), bars.end(), step.onset) - bars.begin()) - 1;
        step.bar = std::max(step.bar, 0);
        m_lowest = m_lowest == 0 ? step.pitches.front() : std::min(m_lowest, step.pitches.front());
        m_highest = std::max(m_highest, step.pitches.back());
    }
    // Pitches went in by onset and pitch, so each step is ascending already.
    // The part's notes as written: a song moved to other keys is the same song.
    hash.addData(QByteArray::number(m_playerPart));
    m_identity = hash.result().toHex();
}

double PracticeSong::barStartMs(int bar) const
{
    if (bar <= 0)
        return 0;
    if (bar >= barCount())
        return m_endMs;
    return m_barMs[std::size_t(bar)];
}

int PracticeSong::beatsInBar(int bar) const { return m_barBeats[std::size_t(std::clamp(bar, 0, barCount() - 1))]; }

double PracticeSong::beatMsAt(int bar) const { return m_barBeatMs[std::size_t(std::clamp(bar, 0, barCount() - 1))]; }

}  // namespace velorin
