#include "score/Voices.h"

#include <algorithm>
#include <cstdlib>

namespace velorin {

namespace {

struct OpenVoice {
    ScoreVoice voice;
    std::size_t chordFirst = 0;  // index of the last chord's first (top) note
    Beats chordOnset;
    Beats chordDuration;
    double pitchSum = 0;
    Beats end() const { return chordOnset + chordDuration; }
    int lastTop() const { return voice.notes[chordFirst].pitch; }
};

// Two lengths a player meant to be one: within a quarter of the shorter.
bool alike(Beats a, Beats b)
{
    const Beats shorter = std::min(a, b);
    const Beats apart = a > b ? a - b : b - a;
    return apart * 4 <= shorter;
}

}  // namespace

std::vector<ScoreVoice> splitVoices(std::vector<ScoreNote> notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote &a, const ScoreNote &b) {
        return a.onset != b.onset   ? a.onset < b.onset
               : a.pitch != b.pitch ? a.pitch > b.pitch
                                    : a.duration > b.duration;
    });
    notes.erase(
        std::unique(notes.begin(), notes.end(),
                    [](const ScoreNote &a, const ScoreNote &b) { return a.onset == b.onset && a.pitch == b.pitch; }),
        notes.end());

    std::vector<OpenVoice> open;
    for (ScoreNote &note : notes) {
        OpenVoice *into = nullptr;
        // A chord goes on where it began.
        for (OpenVoice &voice : open)
            if (voice.chordOnset == note.onset && alike(voice.chordDuration, note.duration)) {
                note.duration = voice.chordDuration;
                into = &voice;
                break;
            }
        if (into) {
            into->voice.notes.push_back(note);
            into->pitchSum += note.pitch;
            continue;
        }
        // Else the free voice whose line is nearest in pitch; a voice still
        // sounding for at most a sixteenth (legato) counts as nearly free.
        int bestDistance = 1 << 20;
        for (OpenVoice &voice : open) {
            const bool free = voice.end() <= note.onset;
            const bool legato = !free && voice.chordOnset < note.onset && voice.end() - note.onset <= Beats(1, 4);
            if (!free && !legato)
                continue;
            const int distance = std::abs(voice.lastTop() - note.pitch) + (legato ? 2 : 0);
            if (distance < bestDistance)
                bestDistance = distance, into = &voice;
        }
        if (!into) {
            open.emplace_back();
            into = &open.back();
        } else if (into->end() > note.onset) {
            into->chordDuration = note.onset - into->chordOnset;
            for (std::size_t n = into->chordFirst; n < into->voice.notes.size(); ++n)
                into->voice.notes[n].duration = into->chordDuration;
        }
        into->chordFirst = into->voice.notes.size();
        into->chordOnset = note.onset;
        into->chordDuration = note.duration;
        into->pitchSum += note.pitch;
        into->voice.notes.push_back(note);
    }
    // The highest line first: the melody.
    std::stable_sort(open.begin(), open.end(), [](const OpenVoice &a, const OpenVoice &b) {
        return a.pitchSum / double(a.voice.notes.size()) > b.pitchSum / double(b.voice.notes.size());
    });
    std::vector<ScoreVoice> voices;
    voices.reserve(open.size());
    for (OpenVoice &voice : open)
        voices.push_back(std::move(voice.voice));
    return voices;
}

}  // namespace velorin
