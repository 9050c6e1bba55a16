#include "drummachine/DrumScoreImport.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velorin {

namespace {

// The hits of one pattern: for each kit note, its loudest velocity at each step.
using PatternHits = std::map<int, std::array<int, DrumStepsPerPattern>>;

}  // namespace

DrumScoreImport drumSongFromScore(const Score &score)
{
    DrumScoreImport result;
    std::map<int, PatternHits> byPattern;  // by sixteen-step block from the start
    const Score played = score.unrolled();
    for (const ScorePart &part : played.parts) {
        if (!part.drums)
            continue;
        for (const ScoreVoice &voice : part.voices)
            for (const ScoreNote &note : voice.notes) {
                if (note.isRest())
                    continue;
                const std::int64_t step = (note.onset * Beats(4)).roundedTo(1).num();
                const std::int64_t block = step / DrumStepsPerPattern;
                if (note.pitch < DrumLeastInst || note.pitch > DrumGreatestInst || step < 0 || block >= DrumSongLength) {
                    ++result.dropped;
                    continue;
                }
                auto &steps = byPattern[int(block)][note.pitch];
                int &velocity = steps[std::size_t(step % DrumStepsPerPattern)];
                if (velocity > 0)
                    continue;  // the same sound twice on one step is one hit
                velocity = std::clamp(note.velocity, 1, DrumGreatestVol);
            }
    }
    if (byPattern.empty())
        return result;

    SongData &song = result.song;
    const double bpm = played.tempos.empty() ? DrumDefaultTempo : played.tempos.front().bpm;
    song.tempo = std::clamp(int(std::lround(bpm)), DrumLeastTempo, DrumGreatestTempo);

    std::vector<PatternHits> stored;  // pattern n + 1 of the song
    const int lastBlock = byPattern.rbegin()->first;
    for (int block = 0; block <= lastBlock; ++block) {
        const auto found = byPattern.find(block);
        PatternHits hits = found == byPattern.end() ? PatternHits{} : found->second;
        // A pattern holds sixteen sounds: the most used stay.
        if (hits.size() > std::size_t(DrumTrackCount)) {
            std::vector<std::pair<int, int>> uses;  // (hits, kit note)
            for (const auto &[inst, steps] : hits)
                uses.push_back({int(std::count_if(steps.begin(), steps.end(), [](int v) { return v > 0; })), inst});
            std::stable_sort(uses.begin(), uses.end(), [](auto a, auto b) { return a.first > b.first; });
            for (std::size_t i = DrumTrackCount; i < uses.size(); ++i) {
                result.dropped += uses[i].first;
                hits.erase(uses[i].second);
            }
        }
        for (const auto &[inst, steps] : hits)
            result.hits += int(std::count_if(steps.begin(), steps.end(), [](int v) { return v > 0; }));
        auto same = std::find(stored.begin(), stored.end(), hits);
        if (same == stored.end()) {
            stored.push_back(hits);
            same = stored.end() - 1;
        }
        song.songList[std::size_t(block)] = std::int16_t(same - stored.begin() + 1);
        ++result.patterns;
    }

    for (std::size_t p = 0; p < stored.size(); ++p) {
        // A kit note keeps the track the default kit gives it, so the
        // patterns of one song read alike; others take the free tracks.
        std::array<int, DrumTrackCount> trackInst{};
        trackInst.fill(-1);
        std::vector<int> homeless;
        for (const auto &[inst, steps] : stored[p]) {
            const auto home = std::find(DrumDefaultKit.begin(), DrumDefaultKit.end(), inst);
            if (home != DrumDefaultKit.end())
                trackInst[std::size_t(home - DrumDefaultKit.begin())] = inst;
            else
                homeless.push_back(inst);
        }
        for (int inst : homeless)
            *std::find(trackInst.begin(), trackInst.end(), -1) = inst;
        for (int track = 0; track < DrumTrackCount; ++track) {
            const int inst = trackInst[std::size_t(track)];
            const int shownInst = inst >= 0 ? inst : DrumDefaultKit[std::size_t(track)];
            // The file keeps one volume per track of a pattern: the loudest hit's.
            int volume = DrumGreatestVol;
            if (inst >= 0) {
                const auto &steps = stored[p].at(inst);
                volume = *std::max_element(steps.begin(), steps.end());
            }
            for (int step = 0; step < DrumStepsPerPattern; ++step) {
                const bool hit = inst >= 0 && stored[p].at(inst)[std::size_t(step)] > 0;
                song.cells[p * DrumStepsPerPattern + std::size_t(step)][std::size_t(track)] =
                    StepCell::make(hit, shownInst, volume);
            }
        }
    }
    return result;
}

}  // namespace velorin
