#include "score/MidiScore.h"

#include "score/ScoreText.h"
#include "score/Voices.h"
#include "sound/MidiFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace velorin {

namespace {

constexpr int DrumChannel = 9;

struct RawNote {
    qint64 tick = 0;
    qint64 endTick = 0;
    int pitch = 0;
    int velocity = 0;
};

struct RawPart {
    int track = 0;
    int channel = 0;
    int program = 0;
    std::vector<RawNote> notes;
    std::vector<std::pair<qint64, int>> programChanges;
    std::vector<std::pair<qint64, qint64>> pedals;
};

struct RawLyric {
    qint64 tick = 0;
    QString text;
};

// Beats from ticks: the division's quarter notes, or for SMPTE time the
// seconds at 120 bpm (such a file has no beats of its own).
class TickBeats {
public:
    explicit TickBeats(int division)
    {
        if (division & 0x8000) {
            const int frames = 256 - (division >> 8);
            const int ticksPerFrame = division & 0xFF;
            // Two beats a second; 29 stands for 29.97 frames (30000 / 1001).
            m_num = frames == 29 ? 2 * 1001 : 2;
            m_den = (frames == 29 ? 30000 : frames) * std::int64_t(ticksPerFrame);
        } else {
            m_den = division;
        }
    }
    Beats operator()(qint64 tick) const { return Beats(tick * m_num, m_den); }
    double ticksPerBeat() const { return double(m_den) / double(m_num); }

private:
    std::int64_t m_num = 1;
    std::int64_t m_den = 1;
};

// The grid of each beat: triplet eighths where they place the beat's
// starts closer than sixteenths do.
class BeatGrid {
public:
    explicit BeatGrid(const std::vector<Beats> &onsets)
    {
        std::map<std::int64_t, std::pair<double, double>> errors;  // beat -> sixteenth, triplet
        for (const Beats &onset : onsets) {
            auto &[sixteenth, triplet] = errors[beatOf(onset)];
            sixteenth += std::abs((onset - onset.roundedTo(4)).toDouble());
            triplet += std::abs((onset - onset.roundedTo(3)).toDouble());
        }
        for (const auto &[beat, error] : errors)
            if (error.second + 1e-9 < error.first)
                m_triplets.push_back(beat);
    }
    std::int64_t stepsAt(Beats at) const
    {
        return std::binary_search(m_triplets.begin(), m_triplets.end(), beatOf(at)) ? 3 : 4;
    }
    Beats snap(Beats at) const { return at.roundedTo(stepsAt(at)); }

private:
    // A start just before a beat belongs to it.
    static std::int64_t beatOf(Beats at) { return (at + Beats(1, 24)).floor(); }
    std::vector<std::int64_t> m_triplets;  // in order
};

int signedByte(char byte)
{
    return int(static_cast<signed char>(byte));
}

bool isWhole(Beats b)
{
    return b.den() == 1;
}

// How far the first bar line is from the start when the music begins with
// an upbeat: the offset (in beats of the meter) that puts the most stressed
// and long notes on bar lines, when it does so clearly better than none.
Beats findPickup(const std::vector<ScorePart> &parts, const ScoreTime &time)
{
    const Beats bar = time.barLength();
    const Beats unit(4, time.denominator);
    Beats firstOnset(std::int64_t(1) << 40);
    for (const ScorePart &part : parts)
        if (!part.drums)
            for (const ScoreVoice &voice : part.voices)
                for (const ScoreNote &note : voice.notes)
                    if (!note.isRest())
                        firstOnset = std::min(firstOnset, note.onset);
    auto weightAt = [&](Beats offset) {
        double weight = 0;
        for (const ScorePart &part : parts) {
            if (part.drums)
                continue;
            for (const ScoreVoice &voice : part.voices)
                for (const ScoreNote &note : voice.notes)
                    if (!note.isRest() && note.onset >= offset && isWhole((note.onset - offset) / bar))
                        weight += std::min(note.duration, bar).toDouble() + note.velocity / 127.0;
        }
        return weight;
    };
    const double none = weightAt(Beats());
    Beats best;
    double bestWeight = none;
    for (Beats offset = unit; offset < bar && firstOnset < offset; offset += unit) {
        const double weight = weightAt(offset);
        if (weight > bestWeight)
            best = offset, bestWeight = weight;
    }
    return bestWeight > 1.5 * none + 0.5 ? best : Beats();
}

}  // namespace

bool readMidiScore(const QByteArray &bytes, Score *score, QString *why)
{
    MidiFileEvents file;
    QString reason;
    if (!readMidiFileEvents(bytes, &file, &reason)) {
        if (why)
            *why = reason;
        return false;
    }
    const TickBeats beats(file.division);
    const bool smpte = file.division & 0x8000;

    Score result;
    std::map<std::pair<int, int>, RawPart> raw;  // by track, channel
    std::map<int, QString> trackNames;
    std::vector<std::pair<int, ScoreKey>> keys;            // with the track that holds each
    std::map<int, std::vector<RawLyric>> lyrics, karaoke;  // by track
    bool isKaraoke = false;
    std::array<int, 16> programs{};
    std::map<std::tuple<int, int, int>, std::size_t> sounding;  // track, channel, key -> note
    std::array<qint64, 16> pedalDown;
    pedalDown.fill(-1);
    std::array<int, 16> pedalTrack{};
    qint64 lastTick = 0;

    for (const MidiFileEvent &e : file.events) {
        lastTick = std::max(lastTick, e.tick);
        if (e.meta >= 0) {
            const Beats at = beats(e.tick).roundedTo(48);
            switch (e.meta) {
            case 0x51:
                if (e.data.size() >= 3 && !smpte) {
                    const quint32 us =
                        quint32(quint8(e.data[0])) << 16 | quint32(quint8(e.data[1])) << 8 | quint8(e.data[2]);
                    if (us > 0)
                        result.tempos.push_back({at, 60e6 / us});
                }
                break;
            case 0x58:
                if (e.data.size() >= 2 && quint8(e.data[0]) >= 1 && quint8(e.data[1]) <= 6)
                    result.times.push_back({at, int(quint8(e.data[0])), 1 << quint8(e.data[1])});
                break;
            case 0x59:
                if (e.data.size() >= 2 && signedByte(e.data[0]) >= -7 && signedByte(e.data[0]) <= 7)
                    keys.push_back({e.track, {at, signedByte(e.data[0]), e.data[1] != 0}});
                break;
            case 0x03:
                if (!trackNames.count(e.track))
                    trackNames[e.track] = scoreText(e.data).trimmed();
                break;
            case 0x05:
                lyrics[e.track].push_back({e.tick, scoreText(e.data)});
                break;
            case 0x01:
                if (e.data.startsWith("@K"))
                    isKaraoke = true;
                else if (!e.data.startsWith('@'))
                    karaoke[e.track].push_back({e.tick, scoreText(e.data)});
                break;
            default:
                break;
            }
            continue;
        }
        const int channel = int(e.message & 0x0F);
        const int kind = int(e.message & 0xF0);
        const int first = int((e.message >> 8) & 0x7F);
        const int second = int((e.message >> 16) & 0x7F);
        if (kind == 0xC0) {
            programs[std::size_t(channel)] = first;
            for (auto &[key, part] : raw)
                if (key.second == channel && !part.notes.empty())
                    part.programChanges.push_back({e.tick, first});
        } else if (kind == 0xB0 && first == 64) {
            qint64 &down = pedalDown[std::size_t(channel)];
            if (second >= 64 && down < 0) {
                down = e.tick;
                pedalTrack[std::size_t(channel)] = e.track;
            } else if (second < 64 && down >= 0) {
                raw[{pedalTrack[std::size_t(channel)], channel}].pedals.push_back({down, e.tick});
                down = -1;
            }
        } else if (kind == 0x90 || kind == 0x80) {
            const auto sound = std::make_tuple(e.track, channel, first);
            RawPart &part = raw[{e.track, channel}];
            if (auto it = sounding.find(sound); it != sounding.end()) {
                part.notes[it->second].endTick = e.tick;
                sounding.erase(it);
            }
            if (kind == 0x90 && second > 0) {
                if (part.notes.empty()) {
                    part.track = e.track;
                    part.channel = channel;
                    part.program = programs[std::size_t(channel)];
                }
                sounding[sound] = part.notes.size();
                part.notes.push_back({e.tick, e.tick, first, second});
            }
        }
    }
    // A note never released lasts to the end of the file.
    for (const auto &[sound, index] : sounding)
        raw[{std::get<0>(sound), std::get<1>(sound)}].notes[index].endTick = lastTick;
    for (std::size_t channel = 0; channel < 16; ++channel)
        if (pedalDown[channel] >= 0)
            raw[{pedalTrack[channel], int(channel)}].pedals.push_back({pedalDown[channel], lastTick});

    // Lyric events where the file has them, else a karaoke file's texts.
    const bool anyLyrics = std::any_of(lyrics.begin(), lyrics.end(), [](const auto &l) { return !l.second.empty(); });
    const std::map<int, std::vector<RawLyric>> none;
    const auto &lyricTexts = anyLyrics ? lyrics : isKaraoke ? karaoke : none;

    for (auto &[key, part] : raw) {
        if (part.notes.empty())
            continue;
        for (const RawNote &note : part.notes)
            if (beats(note.endTick) > Beats(ScoreLongestBeats)) {
                if (why)
                    *why = QCoreApplication::translate("Score", "MIDI 文件里的音符超出了 %1 拍，不像一首乐曲")
                               .arg(ScoreLongestBeats);
                return false;
            }
        ScorePart into;
        into.channel = part.channel;
        into.program = part.program;
        into.drums = part.channel == DrumChannel;
        if (auto name = trackNames.find(part.track); name != trackNames.end())
            into.name = name->second;
        if (into.name.isEmpty())
            into.name = into.drums ? QCoreApplication::translate("Score", "鼓")
                                   : QCoreApplication::translate("Score", "声部 %1").arg(result.parts.size() + 1);
        std::vector<Beats> onsets;
        onsets.reserve(part.notes.size());
        for (const RawNote &note : part.notes)
            onsets.push_back(beats(note.tick));
        const BeatGrid grid(onsets);
        std::vector<ScoreNote> notes;
        notes.reserve(part.notes.size());
        for (const RawNote &rawNote : part.notes) {
            ScoreNote note;
            note.pitch = rawNote.pitch;
            note.velocity = rawNote.velocity;
            note.onset = grid.snap(beats(rawNote.tick));
            const Beats step(1, grid.stepsAt(note.onset));
            // A drum hit has no length worth keeping: one step, so hits
            // that fall together make one chord.
            Beats end = into.drums ? note.onset + step : grid.snap(beats(rawNote.endTick));
            if (end <= note.onset)
                end = note.onset + step;
            note.duration = end - note.onset;
            if (step == Beats(1, 3) && (!isWhole(note.onset * 2) || !isWhole(note.duration * 2)))
                note.tupletActual = 3, note.tupletNormal = 2;
            notes.push_back(std::move(note));
        }
        into.voices = splitVoices(std::move(notes));
        for (const auto &[tick, program] : part.programChanges)
            into.programChanges.push_back({grid.snap(beats(tick)), program});
        for (const auto &[down, up] : part.pedals)
            into.pedals.push_back({grid.snap(beats(down)), grid.snap(beats(up))});

        // A lyric stands under the melody note that starts at it or just after.
        if (auto found = lyricTexts.find(part.track); found != lyricTexts.end() && !into.voices.empty()) {
            std::vector<ScoreNote> &melody = into.voices.front().notes;
            std::vector<std::pair<std::size_t, QString>> placed;
            const qint64 tolerance = qint64(beats.ticksPerBeat() / 4);
            for (const RawLyric &lyric : found->second) {
                const Beats earliest = grid.snap(beats(lyric.tick));
                const Beats latest = grid.snap(beats(lyric.tick + tolerance));
                auto it = std::lower_bound(melody.begin(), melody.end(), earliest,
                                           [](const ScoreNote &n, Beats b) { return n.onset < b; });
                while (it != melody.end() && it->isRest())
                    ++it;
                if (it == melody.end() || it->onset > latest)
                    continue;
                const std::size_t index = std::size_t(it - melody.begin());
                if (!placed.empty() && placed.back().first == index)
                    placed.back().second = lyric.text;  // of two texts at one note, the later is its own
                else
                    placed.push_back({index, lyric.text});
            }
            const std::vector<ScoreLyric> syllables =
                lyricSyllables(placed, anyLyrics ? LyricStyle::Lyric : LyricStyle::Karaoke);
            for (std::size_t i = 0; i < placed.size(); ++i)
                if (!syllables[i].text.isEmpty())
                    melody[placed[i].first].lyrics = {syllables[i]};
        }
        result.parts.push_back(std::move(into));
    }

    // Writers give each track a key, a drum track too (C major, as a drum
    // staff has none): of the keys at one moment, the first melodic
    // track's holds.
    for (const auto &entry : keys) {
        const int track = entry.first;
        const ScoreKey &key = entry.second;
        const bool drumsOnly = std::none_of(raw.begin(), raw.end(), [&](const auto &p) {
            return p.first.first == track && p.first.second != DrumChannel && !p.second.notes.empty();
        });
        const bool hasNotes = std::any_of(
            raw.begin(), raw.end(), [&](const auto &p) { return p.first.first == track && !p.second.notes.empty(); });
        if (hasNotes && drumsOnly)
            continue;
        if (std::none_of(result.keys.begin(), result.keys.end(), [&](const ScoreKey &k) { return k.at == key.at; }))
            result.keys.push_back(key);
    }
    // A type 1 file's first track holds no notes; its name is the song's.
    if (auto name = trackNames.find(0);
        file.format == 1 && name != trackNames.end() && std::none_of(raw.begin(), raw.end(), [](const auto &p) {
            return p.first.first == 0 && !p.second.notes.empty();
        }))
        result.title = name->second;
    result.normalise();
    // One short bar before the real meter begins is an upbeat.
    if (result.times.size() >= 2 && result.times[1].at <= result.times[0].barLength() &&
        result.times[1].at < result.times[1].barLength()) {
        result.pickup = result.times[1].at;
        result.times.erase(result.times.begin());
        result.times.front().at = Beats();
    } else if (result.times.size() == 1) {
        result.pickup = findPickup(result.parts, result.times.front());
    }
    *score = std::move(result);
    return true;
}

}  // namespace velorin
