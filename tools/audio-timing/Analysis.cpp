/*
 * Loads 16-bit PCM recordings into per-channel sample arrays, finds note attacks and silent
 * stretches in them, and measures how they lie against a regular grid or a clock. Positions are
 * frame indices throughout, and a search range is half open, with its end clipped to the
 * recording. The click clock keeps two parallel arrays, frames and nanoseconds, which its fit
 * fills and its pruning methods shorten in step; the conversions then interpolate between entries.
 * So fit comes first, and the conversions need at least one matched click.
 */
#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace audiotiming {

namespace {

std::uint32_t get32(const unsigned char *p)
{
    // The top byte is widened to unsigned before the shift; as a promoted int, a value of 128 or
    // more would be shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

void put32(unsigned char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (v >> (8 * i)) & 0xFF;
}

int peakAbs(std::int16_t s)
{
    // Widening to int first lets -32768 give 32768, which a 16-bit result could not hold.
    return std::abs(int(s));
}

}  // namespace

// On failure only the error text is set; the recording is not touched until every check has
// passed.
bool readRecording(const std::string &path, Recording *out, std::string *error, bool withMarker)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);

    std::size_t begin = 0, end = bytes.size();
    const bool wav = path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
    if (wav) {
        // Walk the chunks to "data"; only 16-bit stereo PCM is accepted.
        if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
            *error = path + " is not a WAV file";
            return false;
        }
        std::size_t pos = 12;
        bool formatOk = false;
        for (;;) {
            if (pos + 8 > bytes.size()) {
                *error = path + " has no data chunk";
                return false;
            }
            const std::uint32_t size = get32(&bytes[pos + 4]);
            // The 24 bytes cover the 8-byte chunk header and the fields up to the bit depth at
            // offset 22, so the reads below stay inside the buffer.
            if (!std::memcmp(&bytes[pos], "fmt ", 4) && pos + 24 <= bytes.size()) {
                const int channels = bytes[pos + 10] | (bytes[pos + 11] << 8);
                const int bits = bytes[pos + 22] | (bytes[pos + 23] << 8);
                formatOk = channels == 2 && bits == 16 && get32(&bytes[pos + 12]) == std::uint32_t(Rate);
            }
            if (!std::memcmp(&bytes[pos], "data", 4)) {
                begin = pos + 8;
                // A declared size larger than what the file holds is cut to the bytes present, so
                // a truncated recording still loads.
                end = std::min(bytes.size(), begin + size);
                break;
            }
            // Chunks are padded to an even length: a 3-byte body advances 8 + 3 + 1 = 12 bytes.
            pos += 8 + size + (size & 1);
        }
        // The walk stops at the data chunk, so a format chunk placed after it does not count.
        if (!formatOk) {
            *error = path + " is not 16-bit stereo at 44100 Hz";
            return false;
        }
    }
    const std::size_t channels = !wav && withMarker ? 3 : 2;
    // Division drops an incomplete last frame: 10 bytes of stereo give 2 frames and leave 2 bytes
    // unread.
    const std::size_t frames = (end - begin) / (2 * channels);
    out->left.resize(frames);
    out->right.resize(frames);
    out->marker.resize(channels == 3 ? frames : 0);
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char *p = &bytes[begin + 2 * channels * i];
        out->left[i] = std::int16_t(p[0] | (p[1] << 8));
        out->right[i] = std::int16_t(p[2] | (p[3] << 8));
        if (channels == 3)
            out->marker[i] = std::int16_t(p[4] | (p[5] << 8));
    }
    return true;
}

bool writeWav(const std::string &path, const Recording &rec)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const std::uint32_t data = std::uint32_t(rec.frames() * 4);
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence the 44-byte header counts as 36.
    put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    h[20] = 1, h[21] = 0;   // PCM
    h[22] = 2, h[23] = 0;   // stereo
    put32(h + 24, Rate);
    put32(h + 28, Rate * 4);
    h[32] = 4, h[33] = 0;
    h[34] = 16, h[35] = 0;
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
    bool ok = std::fwrite(h, 1, sizeof h, f) == sizeof h;
    for (std::size_t i = 0; ok && i < rec.frames(); ++i) {
        const std::int16_t s[2] = {rec.left[i], rec.right[i]};
        unsigned char b[4] = {std::uint8_t(s[0] & 0xFF), std::uint8_t((s[0] >> 8) & 0xFF), std::uint8_t(s[1] & 0xFF),
                              std::uint8_t((s[1] >> 8) & 0xFF)};
        ok = std::fwrite(b, 1, 4, f) == 4;
    }
    // Closing comes first in the condition so that it happens even after a failed write, and an
    // error while flushing also makes the result false.
    return std::fclose(f) == 0 && ok;
}

std::vector<std::size_t> findOnsets(const std::vector<std::int16_t> &x, std::size_t from, std::size_t to,
                                    const OnsetRule &rule)
{
    std::vector<std::size_t> onsets;
    to = std::min(to, x.size());
    const auto quiet = std::size_t(rule.quietMs * Rate / 1000);
    const auto hold = std::size_t(rule.holdMs * Rate / 1000);
    std::size_t quietRun = 0;
    // Starting unarmed means a sound already under way at the start of the range is not reported
    // as an onset.
    bool armed = false;   // a quiet stretch was seen since the last onset
    for (std::size_t i = from; i < to; ++i) {
        const int a = peakAbs(x[i]);
        if (a >= rule.threshold && armed) {
            onsets.push_back(i);
            armed = false;
            quietRun = 0;
            // With the loop's own increment the scan resumes hold + 1 samples on. Quiet inside the
            // hold is not counted, so with 60 ms and 20 ms (2646 and 882 samples) the next onset
            // can come 3529 samples later at the earliest.
            i += hold;
            continue;
        }
        // A level between the two limits restarts the quiet count but does not disarm, so a slow
        // rise after silence still gives an onset once it reaches the threshold.
        quietRun = a < rule.quietLevel ? quietRun + 1 : 0;
        armed = armed || quietRun >= quiet;
    }
    return onsets;
}

std::size_t findNoteOnset(const Recording &rec, std::size_t from, std::size_t to, double fraction, int minPeak)
{
    to = std::min(to, rec.frames());
    auto level = [&](std::size_t i) { return std::max(peakAbs(rec.left[i]), peakAbs(rec.right[i])); };
    int peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, level(i));
    if (peak < minPeak)
        return std::numeric_limits<std::size_t>::max();
    // The bar scales with the note's own loudness: a peak of 10000 and a fraction of 0.25 pick the
    // first frame at 2500 or more.
    for (std::size_t i = from; i < to; ++i)
        if (level(i) >= fraction * peak)
            return i;
    return std::numeric_limits<std::size_t>::max();
}

std::vector<std::pair<std::size_t, std::size_t>> zeroRuns(const Recording &rec, std::size_t from, std::size_t to,
                                                          std::size_t minRun)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    to = std::min(to, rec.frames());
    std::size_t start = from, length = 0;
    // The extra pass at i == to closes a run that reaches the end of the range; the bounds test
    // comes first, so that index is never read.
    for (std::size_t i = from; i <= to; ++i) {
        if (i < to && rec.left[i] == 0 && rec.right[i] == 0) {
            if (length++ == 0)
                start = i;
            continue;
        }
        if (length >= minRun)
            runs.emplace_back(start, length);
        length = 0;
    }
    return runs;
}

GridFit fitGrid(const std::vector<double> &onsetsMs, double periodMs, int steps)
{
    GridFit fit;
    if (onsetsMs.empty() || steps <= 0) {
        fit.missing = std::max(steps, 0);
        fit.extra = int(onsetsMs.size());
        return fit;
    }
    // Start from the first onset, then settle the phase on the median twice,
    // so a first hit that came late does not skew every step.
    double phase = onsetsMs.front();
    std::vector<int> stepOf(onsetsMs.size());
    // Each round reassigns onsets to steps with the latest phase. For onsets 30, 125, 250 and
    // period 125, phase 30 gives steps 0, 1, 2 and offsets 30, 0, 0, so the median moves the phase
    // to 0.
    for (int round = 0; round < 3; ++round) {
        std::vector<double> offsets;
        for (std::size_t i = 0; i < onsetsMs.size(); ++i) {
            stepOf[i] = int(std::lround((onsetsMs[i] - phase) / periodMs));
            if (stepOf[i] >= 0 && stepOf[i] < steps)
                offsets.push_back(onsetsMs[i] - stepOf[i] * periodMs);
        }
        if (offsets.empty())
            break;
        phase = quantile(offsets, 0.5);
    }
    fit.phaseMs = phase;

    std::vector<int> firstOnset(steps, -1);
    for (std::size_t i = 0; i < onsetsMs.size(); ++i) {
        const int k = stepOf[i];
        // The range test must precede the lookup, as a step number can be negative. The first
        // onset in list order claims a step, which is the earliest one when the input is
        // ascending.
        if (k < 0 || k >= steps || firstOnset[k] >= 0)
            ++fit.extra;
        else
            firstOnset[k] = int(i);
    }
    double sk = 0, st = 0, skk = 0, skt = 0;
    int n = 0;
    for (int k = 0; k < steps; ++k) {
        if (firstOnset[k] < 0) {
            ++fit.missing;
            continue;
        }
        const double t = onsetsMs[firstOnset[k]];
        fit.deviationsMs.push_back(std::abs(t - (phase + k * periodMs)));
        sk += k, st += t, skk += double(k) * k, skt += k * t;
        ++n;
    }
    // A slope needs two different steps, otherwise the period stays 0. Steps 0, 1, 2 at 30, 125,
    // 250 give (3 * 625 - 3 * 405) / (3 * 5 - 9) = 110.
    if (n >= 2)
        fit.fittedPeriodMs = (n * skt - sk * st) / (n * skk - sk * sk);
    return fit;
}

void ClickClock::fit(const std::vector<double> &dueNs, const std::vector<std::size_t> &onsetFrames)
{
    // A new fit replaces the old one; if either list is empty the clock stays empty and is not
    // valid.
    m_frames.clear();
    m_ns.clear();
    // Try the first few clicks against the first few onsets; from each start,
    // walk on predicting each click's frame from the last match. Keep the walk
    // that matches most.
    const double tolerance = 0.01 * Rate;   // clicks are 200 ms or more apart
    for (std::size_t c0 = 0; c0 < std::min<std::size_t>(3, dueNs.size()); ++c0) {
        for (std::size_t o0 = 0; o0 < std::min<std::size_t>(3, onsetFrames.size()); ++o0) {
            std::vector<double> frames{double(onsetFrames[o0])}, ns{dueNs[c0]};
            std::size_t o = o0 + 1;
            for (std::size_t c = c0 + 1; c < dueNs.size(); ++c) {
                // Predicting from the last match keeps drift from adding up, and a click with no
                // onset leaves that reference in place. A gap of 250 ms predicts 11025 frames.
                const double predicted = frames.back() + (dueNs[c] - ns.back()) * Rate / 1e9;
                // Onsets too early for this click are passed over for good, while one that is too
                // late stays available for the next click.
                while (o < onsetFrames.size() && double(onsetFrames[o]) < predicted - tolerance)
                    ++o;
                if (o < onsetFrames.size() && std::abs(double(onsetFrames[o]) - predicted) <= tolerance) {
                    frames.push_back(double(onsetFrames[o]));
                    ns.push_back(dueNs[c]);
                    ++o;
                }
            }
            // The strict comparison keeps the earliest starting pair when two walks match equally
            // many.
            if (frames.size() > m_frames.size()) {
                m_frames = std::move(frames);
                m_ns = std::move(ns);
            }
        }
    }
}

int ClickClock::prune(double limitMs)
{
    int removed = 0;
    for (;;) {
        // Residuals are recomputed after each removal, because one bad click also bends the lines
        // its good neighbours are measured against.
        const std::vector<double> r = residualsMs();
        const auto worst = std::max_element(r.begin(), r.end());
        if (worst == r.end() || *worst <= limitMs)
            return removed;
        // Residuals start at the second click, so the index shifts by one. The first and last
        // clicks have no residual and are never removed here.
        const std::size_t k = std::size_t(worst - r.begin()) + 1;
        m_frames.erase(m_frames.begin() + long(k));
        m_ns.erase(m_ns.begin() + long(k));
        ++removed;
    }
}

int ClickClock::dropMoments(const std::function<bool(double ns)> &drop)
{
    int removed = 0;
    for (std::size_t k = 0; k < m_ns.size();) {
        // Two clicks are always left if there were that many, so once down to two, the rest stay
        // whatever the callback would say.
        if (m_ns.size() > 2 && drop(m_ns[k])) {
            m_frames.erase(m_frames.begin() + long(k));
            m_ns.erase(m_ns.begin() + long(k));
            ++removed;
        } else {
            // Advance only when nothing was erased; an erase moves the next click into this
            // position.
            ++k;
        }
    }
    return removed;
}

double ClickClock::timeNs(double frame) const
{
    // Finds the first click strictly after the frame, so k - 1 and k enclose it. Between clicks at
    // frames 1000 and 12000, frame 6500 gives f = 0.5, the midpoint of their two times.
    const auto it = std::upper_bound(m_frames.begin(), m_frames.end(), frame);
    std::size_t k = std::size_t(it - m_frames.begin());
    if (k == 0)
        return m_ns.front() + (frame - m_frames.front()) * 1e9 / Rate;
    if (k == m_frames.size())
        return m_ns.back() + (frame - m_frames.back()) * 1e9 / Rate;
    const double f = (frame - m_frames[k - 1]) / (m_frames[k] - m_frames[k - 1]);
    return m_ns[k - 1] + f * (m_ns[k] - m_ns[k - 1]);
}

double ClickClock::frameAt(double ns) const
{
    // The inverse of timeNs over the same segments, searching the times instead, which therefore
    // have to be ascending.
    const auto it = std::upper_bound(m_ns.begin(), m_ns.end(), ns);
    std::size_t k = std::size_t(it - m_ns.begin());
    if (k == 0)
        return m_frames.front() + (ns - m_ns.front()) * Rate / 1e9;
    if (k == m_ns.size())
        return m_frames.back() + (ns - m_ns.back()) * Rate / 1e9;
    const double f = (ns - m_ns[k - 1]) / (m_ns[k] - m_ns[k - 1]);
    return m_frames[k - 1] + f * (m_frames[k] - m_frames[k - 1]);
}

std::vector<double> ClickClock::residualsMs() const
{
    std::vector<double> r;
    // Writing the bound as k + 1 avoids unsigned wraparound on an empty clock; fewer than three
    // clicks give no residuals.
    for (std::size_t k = 1; k + 1 < m_frames.size(); ++k) {
        const double f = (m_frames[k] - m_frames[k - 1]) / (m_frames[k + 1] - m_frames[k - 1]);
        const double line = m_ns[k - 1] + f * (m_ns[k + 1] - m_ns[k - 1]);
        r.push_back(std::abs(m_ns[k] - line) / 1e6);
    }
    return r;
}

double ClickClock::rate() const
{
    if (!valid())
        return std::numeric_limits<double>::quiet_NaN();
    return (m_frames.back() - m_frames.front()) / ((m_ns.back() - m_ns.front()) / 1e9);
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    // Nearest rank counts from 1: q = 0.5 over four values takes the second smallest. The clamp
    // below turns rank 0, from q = 0, into the smallest value.
    const auto rank = std::size_t(std::ceil(q * values.size()));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace audiotiming
