#include "score/Voices.h"

#include <algorithm>

namespace velorin {

namespace {

struct OpenVoice {
    ScoreVoice voice;
    std::size_t chordFirst = 0;  // index of the last chord's first note
    Beats chordOnset;
    Beats chordDuration;
    Beats end() const { return chordOnset + chordDuration; }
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
        return a.onset != b.onset ? a.onset < b.onset : a.pitch != b.pitch ? a.pitch > b.pitch : a.duration > b.duration;
    });
    notes.erase(std::unique(notes.begin(), notes.end(),
                            [](const ScoreNote &a, const ScoreNote &b) { return a.onset == b.onset && a.pitch == b.pitch; }),
                notes.end());

    std::vector<OpenVoice> open;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        ScoreNote &note = notes[i];
        const bool top = i == 0 || notes[i - 1].onset != note.onset;
        OpenVoice *into = nullptr;
        for (OpenVoice &voice : open) {
            if (voice.chordOnset == note.onset && alike(voice.chordDuration, note.duration)) {
                note.duration = voice.chordDuration;
                voice.voice.notes.push_back(note);
                into = &voice;
                break;
            }
            const bool legato = top && voice.chordOnset < note.onset && voice.end() > note.onset &&
                                voice.end() - note.onset <= Beats(1, 4);
            if (voice.end() <= note.onset || legato) {
                if (legato) {
                    voice.chordDuration = note.onset - voice.chordOnset;
                    for (std::size_t n = voice.chordFirst; n < voice.voice.notes.size(); ++n)
                        voice.voice.notes[n].duration = voice.chordDuration;
                }
                into = &voice;
                break;
            }
        }
        if (!into) {
            open.emplace_back();
            into = &open.back();
        }
        if (into->voice.notes.empty() || into->chordOnset != note.onset) {
            into->chordFirst = into->voice.notes.size();
            into->chordOnset = note.onset;
            into->chordDuration = note.duration;
            into->voice.notes.push_back(note);
        }
    }
    std::vector<ScoreVoice> voices;
    voices.reserve(open.size());
    for (OpenVoice &voice : open)
        voices.push_back(std::move(voice.voice));
    return voices;
}

}  // namespace velorin
