#pragma once
// Reading a recording (raw s16le stereo at 44100 Hz, or a 16-bit stereo WAV)
// and finding what the timing figures are made of: note onsets, the fit of
// onsets to a step grid, and runs of digital silence where sound should be.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace audiotiming {

inline constexpr int Rate = 44100;

struct Recording {
    std::vector<std::int16_t> left, right;
    std::vector<std::int16_t> marker;   // the clock clicks (aux0); empty when there is none
    std::size_t frames() const { return left.size(); }
};

// A .wav name reads the 16-bit stereo data chunk; any other name is raw s16le
// with 2 channels, or 3 when withMarker (left, right, aux0).
bool readRecording(const std::string &path, Recording *out, std::string *error, bool withMarker = false);
bool writeWav(const std::string &path, const Recording &rec);

// An onset is the first sample at or above `threshold` after at least `quietMs`
// below `quietLevel`; after an onset the next one is looked for `holdMs` later.
struct OnsetRule {
    int threshold = 8000;
    int quietLevel = 1000;
    double quietMs = 20;
    double holdMs = 60;
};
// Sample positions of onsets in x[from, to).
std::vector<std::size_t> findOnsets(const std::vector<std::int16_t> &x, std::size_t from, std::size_t to,
                                    const OnsetRule &rule);

// The onset of one note expected in [from, to): the first frame where either
// channel reaches `fraction` of the loudest frame of the span, which must
// itself reach `minPeak`. Returns SIZE_MAX when the span holds no such note.
std::size_t findNoteOnset(const Recording &rec, std::size_t from, std::size_t to, double fraction, int minPeak);

// Runs of at least `minRun` frames where both channels are exactly zero, in
// frames [from, to). Each run is (first frame, length).
std::vector<std::pair<std::size_t, std::size_t>> zeroRuns(const Recording &rec, std::size_t from, std::size_t to,
                                                          std::size_t minRun = 32);

// Onsets (in ms) against a grid phase + k * period for steps k = 0..steps-1.
// The phase is the median of (onset - k * period) over onsets matched to the
// nearest step, so a few late hits do not move the grid; the fitted period is
// the least-squares slope over the matched onsets.
struct GridFit {
    std::vector<double> deviationsMs;   // |onset - grid| of the first onset of each matched step
    int missing = 0;                    // steps without an onset within half a period
    int extra = 0;                      // onsets beyond the first in a step, or outside the steps
    double fittedPeriodMs = 0;
    double phaseMs = 0;
};
GridFit fitGrid(const std::vector<double> &onsetsMs, double periodMs, int steps);

// Recording frames against the monotonic clock, from clicks whose frames
// were found in the recording and whose moments at the sink are known:
// straight lines between neighbouring clicks, the nominal rate beyond the
// first and last. It holds even where the sink's frame count runs off the
// clock, as the null sink's does while a stream keeps running dry.
class ClickClock {
public:
    // Pairs click moments (ns, in order) with onsets (frames, in order),
    // allowing for clicks that did not make it into the recording.
    void fit(const std::vector<double> &dueNs, const std::vector<std::size_t> &onsetFrames);
    // Leaves out, worst first, clicks further than limitMs from the line
    // through their neighbours (a click stream that ran dry reports a wrong
    // moment for the next click or two). Returns how many it left out.
    int prune(double limitMs);
    // Leaves out the clicks whose moment `drop` picks; returns how many.
    int dropMoments(const std::function<bool(double ns)> &drop);
    bool valid() const { return m_frames.size() >= 2; }
    std::size_t matched() const { return m_frames.size(); }
    double timeNs(double frame) const;
    double frameAt(double ns) const;
    // How far each inner click lies from the line through its neighbours, in ms.
    std::vector<double> residualsMs() const;
    // Frames per second of monotonic time, first click to last.
    double rate() const;

private:
    std::vector<double> m_frames, m_ns;
};

// The q-quantile (0..1) of values, nearest rank; NaN when empty.
double quantile(std::vector<double> values, double q);

}  // namespace audiotiming
