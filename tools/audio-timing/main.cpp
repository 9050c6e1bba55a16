// audio_timing: the parts of tools/audio-timing.sh, which starts the private
// PulseAudio server and runs them in order.
//
//   audio_timing clicks LOG             clock clicks on the sink's aux0 until SIGTERM
//   audio_timing drums LOG [SECONDS]    drum pattern on the step timer (default 30)
//   audio_timing keys LOG [COUNT]       stage keys (default 30)
//   audio_timing analyse DIR            figures from DIR/capture.raw (left, right, aux0) and
//                                       DIR/{clicks,drums,keys}.txt
//   audio_timing selftest DIR           the finders against known onsets
// AUDIO_TIMING_DEBUG=1 makes analyse list every drum hit more than 5 ms off the grid.

#include "Commands.h"

#include "core/AppPaths.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace audiotiming {

namespace {

constexpr double NsPerFrame = 1e9 / Rate;

// Drum hits are found on the right channel (the pad is to the left): a hit is
// a crossing of 30 % of the loudest hit after 30 ms below 10 % (the claves
// ring on at a few per cent for a while).
OnsetRule drumRule(const std::vector<std::int16_t> &x, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        peak = std::max(peak, std::abs(int(x[i])));
    OnsetRule rule;
    rule.threshold = std::max(1, peak * 3 / 10);
    rule.quietLevel = std::max(1, peak / 10);
    rule.quietMs = 30;
    rule.holdMs = 10;
    return rule;
}

// A key's onset: the first frame at a fifth of the note's peak, in the span
// from the send to the next key (the woodblock is silent again by then).
constexpr double KeyFraction = 0.2;
constexpr int KeyMinPeak = 3000;

struct Stats {
    double p50, p90, p99, max;
};

Stats stats(const std::vector<double> &v)
{
    return {quantile(v, 0.5), quantile(v, 0.9), quantile(v, 0.99), quantile(v, 1.0)};
}

// Lines of a log file as whitespace-split words.
std::vector<std::vector<std::string>> readLog(const std::string &path)
{
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string s;
        while (words >> s)
            w.push_back(s);
        if (!w.empty())
            lines.push_back(std::move(w));
    }
    return lines;
}

std::size_t clampFrame(double f, const Recording &rec)
{
    return std::size_t(std::clamp(f, 0.0, double(rec.frames())));
}

// How far after each note's true start the key finder lands, on the offline
// render of the key sequence (ms); *gaps counts notes with a zero run.
std::vector<double> keyFinderOffsets(int count, int *gaps)
{
    std::vector<std::size_t> notes;
    const Recording rec = renderKeyReference(count, &notes);
    std::vector<double> offsets;
    *gaps = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::size_t to = i + 1 < notes.size() ? notes[i + 1] : rec.frames();
        const std::size_t onset = findNoteOnset(rec, notes[i] - Rate / 200, to, KeyFraction, KeyMinPeak);
        if (onset == std::numeric_limits<std::size_t>::max())
            continue;
        offsets.push_back((double(onset) - double(notes[i])) * 1000.0 / Rate);
        if (!zeroRuns(rec, onset, onset + std::size_t(0.14 * Rate)).empty())
            ++*gaps;
    }
    return offsets;
}

}  // namespace

int analyse(const std::string &dir)
{
    Recording rec;
    std::string error;
    if (!readRecording(dir + "/capture.raw", &rec, &error, true)) {
        std::fprintf(stderr, "analyse: %s\n", error.c_str());
        return 1;
    }
    // The clock: the clicks on aux0 against the moments their stream gave.
    // A click whose timing reading came back late (over 0.5 ms) was read from
    // a busy server; it still has to be matched, as a step in the sequence,
    // but leaves the clock afterwards.
    std::vector<double> due;
    std::vector<bool> slowQuery;
    for (const auto &w : readLog(dir + "/clicks.txt"))
        if (w.size() >= 4 && w[0] == "click") {
            due.push_back(std::atof(w[2].c_str()));
            slowQuery.push_back(std::atof(w[3].c_str()) > 0.5e6);
        }
    ClickClock clock;
    clock.fit(due, findOnsets(rec.marker, 0, rec.frames(), OnsetRule{10000, 500, 100, 10}));
    const std::size_t found = clock.matched();
    const int slow = clock.dropMoments([&](double ns) {
        const auto it = std::lower_bound(due.begin(), due.end(), ns);
        return it != due.end() && *it == ns && slowQuery[std::size_t(it - due.begin())];
    });
    if (!clock.valid()) {
        std::fprintf(stderr, "analyse: the clock clicks were not found in the recording\n");
        return 1;
    }
    const int pruned = clock.prune(1.0);
    const std::vector<double> residuals = clock.residualsMs();
    std::printf("recording: %.1f s; clock: %zu of %zu clicks found, %d left out for a late reading and %d for lying "
                "more than 1 ms off, the rest off the line through their neighbours by p50 %.3f p90 %.3f max %.3f "
                "ms; the sink ran %.0f ppm %s the clock\n",
                rec.frames() / double(Rate), found, due.size(), slow, pruned, quantile(residuals, 0.5),
                quantile(residuals, 0.9), quantile(residuals, 1.0), std::abs(clock.rate() / Rate - 1) * 1e6,
                clock.rate() >= Rate ? "ahead of" : "behind");
    auto soundNs = [&](std::size_t frame) { return clock.timeNs(double(frame)); };
    auto frameOfSound = [&](double ns) { return clock.frameAt(ns); };

    std::map<std::string, double> row;
    // Drums.
    {
        double start = 0, padStart = 0, padEnd = 0, period = StepMs;
        std::vector<double> sent;
        for (const auto &w : readLog(dir + "/drums.txt")) {
            if (w[0] == "start" && w.size() >= 3)
                start = std::atof(w[1].c_str()), period = std::atof(w[2].c_str());
            else if (w[0] == "pad" && w.size() >= 3)
                padStart = std::atof(w[1].c_str()), padEnd = std::atof(w[2].c_str());
            else if (w[0] == "step" && w.size() >= 3)
                sent.push_back(std::atof(w[2].c_str()));
        }
        if (sent.empty()) {
            std::printf("drums: no steps logged\n");
        } else {
            std::vector<double> late;
            for (std::size_t k = 0; k < sent.size(); ++k)
                late.push_back((sent[k] - (start + (k + 1) * period * 1e6)) / 1e6);
            const Stats l = stats(late);
            std::printf("drums: %zu steps sent; step timer lateness p50 %.2f p99 %.2f max %.2f ms\n", sent.size(),
                        l.p50, l.p99, l.max);

            const std::size_t from = clampFrame(frameOfSound(start), rec);
            const std::size_t to = clampFrame(frameOfSound(sent.back()) + 0.3 * Rate, rec);
            const OnsetRule rule = drumRule(rec.right, from, to);
            const auto onsets = findOnsets(rec.right, from, to, rule);
            // On the clock, from the first step sent; and in plain frames,
            // which shows the sink's own pace.
            std::vector<double> onsetMs, onsetFrameMs;
            for (std::size_t o : onsets) {
                onsetMs.push_back((soundNs(o) - sent.front()) / 1e6);
                onsetFrameMs.push_back(o * 1000.0 / Rate);
            }
            const GridFit fit = fitGrid(onsetMs, period, int(sent.size()));
            // In plain frames, against a grid with the frames' own fitted period:
            // a check that needs no clock.
            const double framesPeriod = fitGrid(onsetFrameMs, period, int(sent.size())).fittedPeriodMs;
            const GridFit framesFit = fitGrid(onsetFrameMs, framesPeriod, int(sent.size()));
            const Stats d = stats(fit.deviationsMs);
            if (std::getenv("AUDIO_TIMING_DEBUG"))
                for (double t : onsetMs) {
                    const double dev = t - (fit.phaseMs + std::lround((t - fit.phaseMs) / period) * period);
                    if (std::abs(dev) > 5)
                        std::printf("  onset at %.2f ms is %.2f ms off the grid\n", t, dev);
                }
            // Sent to heard, per step, for the hits the grid matched.
            std::vector<double> lag;
            for (std::size_t i = 0; i < onsets.size(); ++i) {
                const long k = std::lround((onsetMs[i] - fit.phaseMs) / period);
                if (k >= 0 && k < long(sent.size()))
                    lag.push_back(onsetMs[i] - (sent[k] - sent.front()) / 1e6);
            }
            const Stats g = stats(lag);
            const auto runs = zeroRuns(rec, clampFrame(frameOfSound(padStart) + 0.2 * Rate, rec),
                                       clampFrame(frameOfSound(padEnd), rec));
            double silentMs = 0;
            for (const auto &r : runs)
                silentMs += r.second * 1000.0 / Rate;
            // A drop-out's lasting shift: the hits from the second step after it
            // on (up to 2 s or the next drop-out) against the 2 s before it.
            double worstShift = 0;
            {
                std::vector<double> dropMs;
                for (const auto &r : runs)
                    dropMs.push_back((soundNs(r.first) - sent.front()) / 1e6);
                auto deviation = [&](double t) {
                    return t - (fit.phaseMs + std::lround((t - fit.phaseMs) / period) * period);
                };
                for (std::size_t i = 0; i < dropMs.size(); ++i) {
                    const double from = i > 0 ? std::max(dropMs[i - 1] + 1.5 * period, dropMs[i] - 2000) : dropMs[i] - 2000;
                    const double to = i + 1 < dropMs.size() ? dropMs[i + 1] : dropMs[i] + 2000;
                    std::vector<double> before, after;
                    for (double t : onsetMs) {
                        if (t >= from && t < dropMs[i])
                            before.push_back(deviation(t));
                        else if (t >= dropMs[i] + 1.5 * period && t < to)
                            after.push_back(deviation(t));
                    }
                    if (before.empty() || after.empty())
                        continue;
                    const double shift = quantile(after, 0.5) - quantile(before, 0.5);
                    if (std::abs(shift) > std::abs(worstShift))
                        worstShift = shift;
                }
                if (std::getenv("AUDIO_TIMING_DEBUG")) {
                    for (double t : dropMs)
                        std::printf("  drop-out at %.0f ms\n", t);
                    // The hits that set the p99, and how near a drop-out each is.
                    for (double t : onsetMs) {
                        if (std::abs(deviation(t)) <= 1.2)
                            continue;
                        double nearest = 1e9;
                        for (double drop : dropMs)
                            if (std::abs(t - drop) < std::abs(nearest))
                                nearest = t - drop;
                        std::printf("  hit at %.0f ms is %.2f ms off the grid, %.0f ms from the nearest drop-out\n", t,
                                    deviation(t), nearest);
                    }
                    // Per second: off the grid on the clock; off a grid in plain
                    // recorded frames; and where the clock leaves a straight
                    // line through it. The first is about the second plus the
                    // third, so they tell whether a wander is in the frames the
                    // synth wrote or in the clock that places them.
                    double sf = 0, sc = 0, sff = 0, sfc = 0;
                    for (std::size_t o : onsets) {
                        const double f = double(o), c = soundNs(o) / 1e6;
                        sf += f, sc += c, sff += f * f, sfc += f * c;
                    }
                    const double n = double(onsets.size());
                    const double slope = (n * sfc - sf * sc) / (n * sff - sf * sf), intercept = (sc - slope * sf) / n;
                    auto framesDeviation = [&](double t) {
                        return t - (framesFit.phaseMs + std::lround((t - framesFit.phaseMs) / framesPeriod) * framesPeriod);
                    };
                    for (std::size_t second = 0; second * 1000 < std::size_t(sent.size() * period); ++second) {
                        std::vector<double> in, inFrames, clockOff;
                        for (std::size_t i = 0; i < onsets.size(); ++i)
                            if (onsetMs[i] >= second * 1000.0 && onsetMs[i] < (second + 1) * 1000.0) {
                                in.push_back(deviation(onsetMs[i]));
                                inFrames.push_back(framesDeviation(onsetFrameMs[i]));
                                clockOff.push_back(soundNs(onsets[i]) / 1e6 - (intercept + slope * double(onsets[i])));
                            }
                        if (!in.empty())
                            std::printf("  second %zu: median off the grid %.2f ms; in plain frames %.2f ms; the clock "
                                        "off its line %.2f ms\n",
                                        second, quantile(in, 0.5), quantile(inFrames, 0.5), quantile(clockOff, 0.5));
                    }
                }
            }
            const Stats df = stats(framesFit.deviationsMs);
            std::printf("drums: %zu onsets; against the grid p50 %.2f p99 %.2f max %.2f ms; fitted period %.4f ms; "
                        "missing %d, extra %d\n",
                        onsets.size(), d.p50, d.p99, d.max, fit.fittedPeriodMs, fit.missing, fit.extra);
            std::printf("drums: in recorded frames (no clock), fitted period %.4f ms, against that grid p50 %.2f "
                        "p99 %.2f max %.2f ms\n",
                        framesFit.fittedPeriodMs, df.p50, df.p99, df.max);
            std::printf("drums: sent to sound p50 %.2f p99 %.2f max %.2f ms; drop-outs (>= 32 zero frames under "
                        "the pad) %zu, %.1f ms in all\n",
                        g.p50, g.p99, g.max, runs.size(), silentMs);
            std::printf("drums: the largest shift a drop-out left behind (median of the hits after it against "
                        "those before) %.2f ms\n",
                        worstShift);
            row["shift"] = worstShift;
            row["grid_p50"] = d.p50, row["grid_p99"] = d.p99, row["grid_max"] = d.max;
            row["missing"] = fit.missing, row["extra"] = fit.extra, row["dropouts"] = double(runs.size());
            row["dropout_ms"] = silentMs, row["period"] = fit.fittedPeriodMs;
        }
    }
    // Keys.
    {
        std::vector<double> sent;
        double padStart = 0, padEnd = 0;
        for (const auto &w : readLog(dir + "/keys.txt")) {
            if (w[0] == "key" && w.size() >= 3)
                sent.push_back(std::atof(w[2].c_str()));
            else if (w[0] == "pad" && w.size() >= 3)
                padStart = std::atof(w[1].c_str()), padEnd = std::atof(w[2].c_str());
        }
        std::vector<double> latency;
        int gaps = 0, notFound = 0;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // Look from just before the send (an onset before it would show a
            // clock error) to the next key, at most 300 ms on.
            const double from = frameOfSound(sent[i]) - 0.005 * Rate;
            double to = frameOfSound(sent[i]) + 0.3 * Rate;
            if (i + 1 < sent.size())
                to = std::min(to, frameOfSound(sent[i + 1]));
            const std::size_t onset =
                findNoteOnset(rec, clampFrame(from, rec), clampFrame(to, rec), KeyFraction, KeyMinPeak);
            if (onset == std::numeric_limits<std::size_t>::max()) {
                ++notFound;
                continue;
            }
            latency.push_back((soundNs(onset) - sent[i]) / 1e6);
            if (!zeroRuns(rec, onset, onset + std::size_t(0.14 * Rate)).empty())
                ++gaps;
        }
        const Stats s = stats(latency);
        const auto runs = zeroRuns(rec, clampFrame(frameOfSound(padStart) + 0.2 * Rate, rec),
                                   clampFrame(frameOfSound(padEnd), rec));
        int offlineGaps = 0;
        const double attack = quantile(keyFinderOffsets(10, &offlineGaps), 0.5);
        std::printf("keys: %zu sent, %zu found; key to sound p50 %.2f p90 %.2f p99 %.2f max %.2f ms; "
                    "notes with gaps %d; not found %d; drop-outs in the whole key run %zu\n",
                    sent.size(), latency.size(), s.p50, s.p90, s.p99, s.max, gaps, notFound, runs.size());
        std::printf("keys: of that, %.2f ms is the instrument's own rise to the finder's level (offline render)\n",
                    attack);
        row["key_p50"] = s.p50, row["key_p90"] = s.p90, row["key_p99"] = s.p99, row["key_max"] = s.max;
        row["key_gaps"] = gaps + notFound;
    }
    std::printf("row:");
    for (const auto &[k, v] : row)
        std::printf(" %s=%.2f", k.c_str(), v);
    std::printf("\n");
    return 0;
}

int selftest(const std::string &dir)
{
    int failures = 0;
    auto check = [&](bool ok, const char *what) {
        if (!ok) {
            std::printf("selftest: FAIL: %s\n", what);
            ++failures;
        }
    };

    // 1. A synthetic recording written to a WAV and read back: noise bursts
    // on the right at known frames (a 125 ms grid, some hits moved by known
    // amounts, two steps left out, one stray burst), a steady tone on the
    // left with silences planted where both channels are zero.
    {
        constexpr int Steps = 80;
        const std::size_t grid0 = Rate / 2;
        const std::map<int, double> moved{{5, 1.0}, {17, -0.7}, {30, 2.5}, {41, 0.3}};
        const std::vector<int> left_out{12, 60};
        Recording rec;
        const std::size_t frames = grid0 + std::size_t((Steps + 4) * 0.125 * Rate);
        rec.left.resize(frames);
        rec.right.assign(frames, 0);
        for (std::size_t i = 0; i < frames; ++i)
            rec.left[i] = std::int16_t(std::lround(3000 * std::sin(2 * M_PI * 110 * i / Rate + 0.3)));
        std::uint32_t noise = 1;
        auto burst = [&](std::size_t at) {
            for (std::size_t i = 0; i < std::size_t(0.05 * Rate) && at + i < frames; ++i) {
                noise = noise * 1664525u + 1013904223u;
                const double n = (int((noise >> 16) & 0xFFFF) - 32768) / 32768.0;
                // A 20-frame rise: the 30 % threshold is crossed 6 frames (0.14 ms) in.
                const double rise = std::min(1.0, (i + 1) / 20.0);
                const double v = rise * (i < 20 ? 1.0 : n) * 20000 * std::exp(-double(i) / (0.008 * Rate));
                rec.right[at + i] = std::int16_t(std::lround(v));
            }
        };
        std::vector<double> truth;
        for (int k = 0; k < Steps; ++k) {
            if (std::find(left_out.begin(), left_out.end(), k) != left_out.end())
                continue;
            const double shift = moved.count(k) ? moved.at(k) : 0.0;
            const std::size_t at = grid0 + std::size_t(std::lround((k * 125.0 + shift) * Rate / 1000));
            burst(at);
            truth.push_back(at * 1000.0 / Rate);
        }
        burst(grid0 + std::size_t(std::lround((50 * 125.0 + 62.0) * Rate / 1000)));   // the stray
        // Planted drop-outs: 40 and 100 zero frames count, 20 do not.
        const std::vector<std::pair<double, std::size_t>> planted{{2.07, 40}, {4.07, 100}, {6.07, 20}};
        for (const auto &[sec, n] : planted)
            for (std::size_t i = 0; i < n; ++i) {
                rec.left[std::size_t(sec * Rate) + i] = 0;
                rec.right[std::size_t(sec * Rate) + i] = 0;
            }
        const std::string path = dir + "/synthetic.wav";
        Recording back;
        std::string error;
        check(writeWav(path, rec) && readRecording(path, &back, &error), "the synthetic WAV reads back");
        const OnsetRule rule = drumRule(back.right, 0, back.frames());
        const auto onsets = findOnsets(back.right, 0, back.frames(), rule);
        std::vector<double> ms;
        for (std::size_t o : onsets)
            ms.push_back(o * 1000.0 / Rate);
        const GridFit fit = fitGrid(ms, 125.0, Steps);
        const auto runs = zeroRuns(back, 0, back.frames());
        double worst = 0;
        for (double t : truth) {
            double nearest = 1e9;
            for (double m : ms)
                nearest = std::min(nearest, std::abs(m - t));
            worst = std::max(worst, nearest);
        }
        std::printf("selftest synthetic: %zu onsets (%zu true + 1 stray); worst onset error %.3f ms; grid max %.3f ms "
                    "(planted 2.5); missing %d (planted 2); extra %d (planted 1); zero runs %zu (planted 2 of >= 32)\n",
                    onsets.size(), truth.size(), worst, quantile(fit.deviationsMs, 1.0), fit.missing, fit.extra,
                    runs.size());
        check(onsets.size() == truth.size() + 1, "one onset per burst");
        check(worst < 0.2, "onsets within 0.2 ms of the truth");
        check(std::abs(quantile(fit.deviationsMs, 1.0) - 2.5) < 0.1, "the largest deviation is the planted 2.5 ms");
        check(fit.missing == 2 && fit.extra == 1, "missing and extra steps");
        check(std::abs(fit.fittedPeriodMs - 125.0) < 0.01, "fitted period");
        check(runs.size() == 2 && runs[0].second == 40 && runs[1].second == 100, "zero runs");
    }

    // 2. The clock: clicks on a marker track from a sink that runs 0.1 % fast,
    // one click lost and one stray click in between.
    {
        const double t0 = 5e12;   // ns, somewhere on the monotonic clock
        auto frameOf = [&](double ns) { return 1000 + (ns - t0) * Rate * 1.001 / 1e9; };
        std::vector<double> due;
        for (int i = 0; i < 200; ++i)
            due.push_back(t0 + 1e9 * (0.2 + i * 0.25 + 0.05 * ((i * 37) % 7) / 7.0));
        Recording rec;
        rec.marker.assign(std::size_t(frameOf(due.back())) + Rate, 0);
        auto click = [&](double frame) {
            for (std::size_t i = 0; i < 32; ++i)
                rec.marker[std::size_t(std::lround(frame)) + i] = 20000;
        };
        for (std::size_t i = 0; i < due.size(); ++i)
            if (i != 50)
                click(frameOf(due[i]));
        click(frameOf((due[120] + due[121]) / 2));
        ClickClock clock;
        clock.fit(due, findOnsets(rec.marker, 0, rec.marker.size(), OnsetRule{10000, 500, 100, 10}));
        double worst = 0;
        for (double ns = due[3]; ns < due[190]; ns += 7.3e6)
            worst = std::max(worst, std::abs(clock.timeNs(frameOf(ns)) - ns) / 1e6);
        std::printf("selftest clock: %zu of %zu clicks matched (one lost, one stray); worst time error %.4f ms; "
                    "rate %.1f (true %.1f)\n",
                    clock.matched(), due.size(), worst, clock.rate(), Rate * 1.001);
        check(clock.matched() == due.size() - 1, "every click in the recording matched, the stray left out");
        check(worst < 0.02, "clock times within 0.02 ms");
        check(std::abs(clock.rate() - Rate * 1.001) < 0.5, "clock rate");
        // A click reported 3 ms off is left out, and the times stay right.
        due[100] += 3e6;
        clock.fit(due, findOnsets(rec.marker, 0, rec.marker.size(), OnsetRule{10000, 500, 100, 10}));
        const int pruned = clock.prune(1.0);
        check(pruned == 1 && std::abs(clock.timeNs(frameOf(due[100] - 3e6)) - (due[100] - 3e6)) < 2e4,
              "a click reported off the line is left out");
    }

    // 3. The drum pattern rendered offline with every hit at a known frame.
    {
        std::vector<std::size_t> hits;
        std::size_t padFrom = 0, padTo = 0;
        const Recording rec = renderDrumReference(30, &hits, &padFrom, &padTo);
        writeWav(dir + "/drums-reference.wav", rec);
        const OnsetRule rule = drumRule(rec.right, 0, rec.frames());
        const auto onsets = findOnsets(rec.right, 0, rec.frames(), rule);
        std::vector<double> errors;   // onset minus hit, ms
        std::vector<double> ms;
        for (std::size_t o : onsets)
            ms.push_back(o * 1000.0 / Rate);
        for (std::size_t h : hits) {
            double best = 1e9;
            for (std::size_t o : onsets)
                if (std::abs(double(o) - double(h)) < std::abs(best))
                    best = double(o) - double(h);
            errors.push_back(best * 1000.0 / Rate);
        }
        const GridFit fit = fitGrid(ms, StepMs, int(hits.size()));
        const auto runs = zeroRuns(rec, padFrom + Rate / 5, padTo);
        int padLeft = 0, padRight = 0;   // the pad alone, before the first hit
        for (std::size_t i = padFrom + Rate / 5; i < hits.front(); ++i) {
            padLeft = std::max(padLeft, std::abs(int(rec.left[i])));
            padRight = std::max(padRight, std::abs(int(rec.right[i])));
        }
        std::printf("selftest drums offline: %zu hits, %zu onsets (threshold %d); onset minus hit min %.3f max %.3f ms; "
                    "grid max %.3f ms; missing %d, extra %d; zero runs under the pad %zu; pad alone peaks at %d left, "
                    "%d right\n",
                    hits.size(), onsets.size(), rule.threshold, quantile(errors, 0.0), quantile(errors, 1.0),
                    quantile(fit.deviationsMs, 1.0), fit.missing, fit.extra, runs.size(), padLeft, padRight);
        check(onsets.size() == hits.size() && fit.missing == 0 && fit.extra == 0, "one onset per drum hit");
        // Hits start on the synth's 64-frame blocks, so the grid itself is off by up to 0.73 ms.
        check(quantile(errors, 1.0) - quantile(errors, 0.0) < 0.3, "the same onset delay on every hit");
        check(quantile(fit.deviationsMs, 1.0) < 1.0, "offline hits on the grid");
        check(runs.empty(), "no zero runs under the pad");
    }

    // 4. The key sequence rendered offline: how far the key finder lands
    // from each note's true start.
    {
        int gaps = 0;
        const std::vector<double> errors = keyFinderOffsets(30, &gaps);
        const std::size_t notes = 30;
        std::printf("selftest keys offline: %zu/%zu onsets found; onset minus note start min %.3f p50 %.3f max %.3f "
                    "ms; notes with zero runs %d\n",
                    errors.size(), notes, quantile(errors, 0.0), quantile(errors, 0.5), quantile(errors, 1.0),
                    gaps);
        check(errors.size() == notes, "every key found");
        check(!errors.empty() && quantile(errors, 0.0) >= 0 && quantile(errors, 1.0) < 3.0,
              "key onsets within 3 ms after the note starts");
        check(gaps == 0, "no zero runs in offline keys");
    }
    std::printf("selftest: %s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}

}  // namespace audiotiming

namespace {

// A steady 440 Hz tone, raw s16le stereo at 44100 Hz, for the plain client's
// reference run (pacat): any drop-out of its stream shows in the server log.
int tone(const std::string &path, int seconds)
{
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 1;
    const long frames = long(seconds) * audiotiming::Rate;
    for (long i = 0; i < frames; ++i) {
        const auto v = std::int16_t(std::lround(8000 * std::sin(2 * M_PI * 440.0 * double(i) / audiotiming::Rate)));
        const std::int16_t frame[2] = {v, v};
        std::fwrite(frame, sizeof frame, 1, out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    using namespace audiotiming;
    QCoreApplication app(argc, argv);   // the sound layer reads settings
    velorin::setUpApplication();        // from the program's own settings file
    const QStringList args = app.arguments();
    auto arg = [&](int i, const char *fallback = "") {
        return i < args.size() ? args[i].toStdString() : std::string(fallback);
    };
    const std::string command = arg(1);
    if (command == "clicks" && args.size() >= 3)
        return clicks(arg(2));
    if (command == "drums" && args.size() >= 3)
        return drums(arg(2), std::max(1, std::atoi(arg(3, "30").c_str())));
    if (command == "keys" && args.size() >= 3)
        return keys(arg(2), std::max(1, std::atoi(arg(3, "30").c_str())));
    if (command == "tone" && args.size() >= 3)
        return tone(arg(2), std::max(1, std::atoi(arg(3, "10").c_str())));
    if (command == "analyse" && args.size() >= 3)
        return analyse(arg(2));
    if (command == "selftest" && args.size() >= 3)
        return selftest(arg(2));
    std::fprintf(stderr,
                 "usage: audio_timing clicks LOG | drums LOG [SECONDS] | keys LOG [COUNT] | tone FILE [SECONDS] |\n"
                 "       analyse DIR |\n"
                 "       selftest DIR\n");
    return 2;
}
