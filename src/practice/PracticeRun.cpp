#include "practice/PracticeRun.h"

#include "sound/ShortMessage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin {

namespace {

constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
// Results kept beyond the keys expected, for wrong keys; the figures count
// on past it without storing.
constexpr std::size_t SpareResults = 4096;
constexpr int ClickVelocity = 100;

bool containsPitch(const PracticeStep &step, int pitch, std::size_t *index)
{
    const auto at = std::find(step.pitches.begin(), step.pitches.end(), pitch);
    if (at == step.pitches.end())
        return false;
    *index = std::size_t(at - step.pitches.begin());
    return true;
}

}  // namespace

double PracticeRun::rightWindowMs(int speedPercent)
{
    // About a sixty-fourth at a moderate tempo at full speed; slower music
    // leaves more room, though less than in proportion, as the ear keeps
    // its own precision.
    const double speed = std::clamp(speedPercent, LeastSpeed, GreatestSpeed) / 100.0;
    return 70.0 / std::sqrt(speed);
}

double PracticeRun::acceptWindowMs(int speedPercent) { return 2.5 * rightWindowMs(speedPercent); }

PracticeRun::PracticeRun(const PracticeSong &song, PracticeSettings settings) : m_song(song), m_settings(settings)
{
    m_settings.speedPercent = std::clamp(m_settings.speedPercent, LeastSpeed, GreatestSpeed);
    m_speed = m_settings.speedPercent / 100.0;
    const int bars = song.barCount();
    m_settings.firstBar = std::clamp(m_settings.firstBar, 0, bars - 1);
    if (m_settings.lastBar < 0 || m_settings.lastBar >= bars - 1)
        m_settings.lastBar = bars - 1;
    m_settings.lastBar = std::max(m_settings.lastBar, m_settings.firstBar);
    m_rangeStart = song.barStartMs(m_settings.firstBar);
    m_rangeEnd = std::max(m_rangeStart, song.barStartMs(m_settings.lastBar + 1));
    // A range of no length cannot repeat.
    if (m_rangeEnd <= m_rangeStart)
        m_settings.loop = false;

    const auto &steps = song.steps();
    auto byMs = [](const PracticeStep &step, double ms) { return step.ms < ms; };
    m_firstStep = int(std::lower_bound(steps.begin(), steps.end(), m_rangeStart, byMs) - steps.begin());
    m_endStep = int(std::lower_bound(steps.begin(), steps.end(), m_rangeEnd, byMs) - steps.begin());
    if (m_settings.lastBar == bars - 1)
        m_endStep = int(steps.size());  // the last bar runs to the end of the music

    std::size_t keys = 0;
    for (int s = m_firstStep; s < m_endStep; ++s) {
        m_keyOffset.push_back(keys);
        keys += steps[std::size_t(s)].pitches.size();
    }
    m_expected = int(keys);
    m_open.assign(std::size_t(m_endStep - m_firstStep), 0);
    m_keyDone.assign(keys, 0);
    m_stepReal.assign(std::size_t(m_endStep - m_firstStep), Unknown);
    m_results.reserve(keys + SpareResults);

    if (m_settings.countIn && m_settings.mode != PracticeMode::Wait) {
        m_countInBeats = song.beatsInBar(m_settings.firstBar);
        m_countInBeatMs = song.beatMsAt(m_settings.firstBar);
    }
    m_countInStart = m_rangeStart - m_countInBeats * m_countInBeatMs;
}

int PracticeRun::stepAfter(int step) const
{
    if (step < 0)
        return -1;
    for (int s = step + 1; s < m_endStep; ++s)
        if (m_settings.mode == PracticeMode::Listen || !stepDone(s))
            return s;
    return -1;
}

double PracticeRun::songMsAt(double nowMs) const
{
    const double raw = rawSongAt(nowMs);
    if (m_settings.mode == PracticeMode::Wait && m_current >= 0)
        return std::min(raw, m_song.steps()[std::size_t(m_current)].ms);
    return raw;
}

double PracticeRun::heardAt(int step) const
{
    const double reached = m_stepReal[std::size_t(step - m_firstStep)];
    const double real = std::isnan(reached) ? realAt(m_song.steps()[std::size_t(step)].ms) : reached;
    return real + m_settings.outputLatencyMs;
}

void PracticeRun::beginPass()
{
    const auto &steps = m_song.steps();
    for (int s = m_firstStep; s < m_endStep; ++s)
        m_open[std::size_t(s - m_firstStep)] = int(steps[std::size_t(s)].pitches.size());
    std::fill(m_keyDone.begin(), m_keyDone.end(), 0);
    std::fill(m_stepReal.begin(), m_stepReal.end(), Unknown);
    m_results.clear();
    m_counts = RunSummary{};
    m_counts.expected = m_expected;
    m_counts.timed = m_settings.mode == PracticeMode::PlayAlong;
    m_errorMean = m_errorSquares = 0;
    m_timedKeys = 0;
    m_rightRun = 0;

    auto from = [this](const std::vector<PracticeNote> &notes) {
        return std::size_t(std::lower_bound(notes.begin(), notes.end(), m_rangeStart,
                                            [](const PracticeNote &n, double ms) { return n.ms < ms; })
                           - notes.begin());
    };
    m_accCursor = from(m_song.accompaniment());
    m_playerCursor = from(m_song.playerNotes());
    m_listenCursor = m_passedCursor = m_missCursor = m_firstStep;
    m_current = m_firstStep < m_endStep ? m_firstStep : -1;
}

void PracticeRun::start(double nowMs, PracticeOutput &out)
{
    if (m_running)
        return;
    for (const auto &program : m_song.programs()) {
        out.send(midi::bankSelect(program.channel, 0), nowMs);
        out.send(midi::programChange(program.channel, program.program), nowMs);
    }
    m_running = true;
    m_pass = 0;
    m_clicksSent = 0;
    beginPass();
    m_anchorReal = nowMs;
    m_anchorSong = m_countInStart;
    out.stepChanged(m_current);
    advance(nowMs, out);
}

void PracticeRun::sendNote(std::uint32_t message, double dueMs, PracticeOutput &out)
{
    if (m_shift != 0 && midi::channel(message) != midi::PercussionChannel) {
        const int pitch = int(midi::data1(message)) + m_shift;
        if (pitch < 0 || pitch > 127)
            return;  // moved off the MIDI range: left out, as the song's own making does
        message = (message & ~0xFF00u) | std::uint32_t(pitch) << 8;
    }
    if (midi::isNoteOff(message)) {
        // Only notes this run started: a range that begins inside a note
        // never sends its end alone.
        if (!m_sounding.holds(unsigned(midi::channel(message)), midi::data1(message)))
            return;
    } else if (m_sounding.holds(unsigned(midi::channel(message)), midi::data1(message))) {
        out.send(midi::noteOff(midi::channel(message), int(midi::data1(message))), dueMs);
    }
    m_sounding.follow(message);
    out.send(message, dueMs);
}

void PracticeRun::emitUpTo(double songMs, bool inclusive, double, PracticeOutput &out)
{
    auto due = [&](double ms) { return inclusive ? ms <= songMs : ms < songMs; };
    if (m_pass == 0) {
        while (m_clicksSent < m_countInBeats && due(m_countInStart + m_clicksSent * m_countInBeatMs)) {
            const double at = realAt(m_countInStart + m_clicksSent * m_countInBeatMs);
            const int key = m_clicksSent == 0 ? ClickAccent : ClickBeat;
            out.send(midi::noteOn(ClickChannel, key, ClickVelocity), at);
            out.send(midi::noteOff(ClickChannel, key), at);
            ++m_clicksSent;
        }
    }
    const auto &acc = m_song.accompaniment();
    while (m_accCursor < acc.size() && acc[m_accCursor].ms < m_rangeEnd && due(acc[m_accCursor].ms)) {
        sendNote(acc[m_accCursor].message, realAt(acc[m_accCursor].ms), out);
        ++m_accCursor;
    }
    if (m_settings.mode == PracticeMode::Listen) {
        const auto &own = m_song.playerNotes();
        while (m_playerCursor < own.size() && own[m_playerCursor].ms < m_rangeEnd && due(own[m_playerCursor].ms)) {
            sendNote(own[m_playerCursor].message, realAt(own[m_playerCursor].ms), out);
            ++m_playerCursor;
        }
    }
    const auto &steps = m_song.steps();
    while (m_passedCursor < m_endStep && due(steps[std::size_t(m_passedCursor)].ms)) {
        m_stepReal[std::size_t(m_passedCursor - m_firstStep)] = realAt(steps[std::size_t(m_passedCursor)].ms);
        ++m_passedCursor;
    }
}

void PracticeRun::resolve(int step, int pitchIndex, NoteJudgement judgement, double errorMs, PracticeOutput &out)
{
    const std::size_t local = std::size_t(step - m_firstStep);
    m_keyDone[m_keyOffset[local] + std::size_t(pitchIndex)] = 1;
    --m_open[local];
    const NoteResult result{step, m_song.steps()[std::size_t(step)].pitches[std::size_t(pitchIndex)] + m_shift, judgement,
                            errorMs};
    switch (judgement) {
    case NoteJudgement::Right: ++m_counts.right; break;
    case NoteJudgement::Early: ++m_counts.early; break;
    case NoteJudgement::Late: ++m_counts.late; break;
    case NoteJudgement::Missed: ++m_counts.missed; break;
    case NoteJudgement::Wrong: break;
    }
    if (m_counts.timed && judgement != NoteJudgement::Missed) {
        ++m_timedKeys;
        const double delta = errorMs - m_errorMean;
        m_errorMean += delta / m_timedKeys;
        m_errorSquares += delta * (errorMs - m_errorMean);
    }
    m_rightRun = judgement == NoteJudgement::Right ? m_rightRun + 1 : 0;
    m_counts.longestRightRun = std::max(m_counts.longestRightRun, m_rightRun);
    if (m_results.size() < m_results.capacity())
        m_results.push_back(result);
    out.judged(result);
    if (m_open[local] == 0)
        updateCurrent(out);
}

void PracticeRun::updateCurrent(PracticeOutput &out)
{
    int next = m_current < 0 ? m_endStep : m_current;
    while (next < m_endStep && stepDone(next))
        ++next;
    const int current = next < m_endStep ? next : -1;
    if (current != m_current) {
        m_current = current;
        out.stepChanged(current);
    }
}

void PracticeRun::markMissed(double nowMs, bool all, PracticeOutput &out)
{
    const auto &steps = m_song.steps();
    const double window = acceptWindowMs(m_settings.speedPercent);
    while (m_missCursor < m_endStep && stepDone(m_missCursor))
        ++m_missCursor;
    for (int s = m_missCursor; s < (all ? m_endStep : m_passedCursor); ++s) {
        if (stepDone(s))
            continue;
        if (!all && nowMs <= heardAt(s) + window)
            break;  // later steps are heard later
        const std::size_t local = std::size_t(s - m_firstStep);
        for (std::size_t k = 0; k < steps[std::size_t(s)].pitches.size(); ++k)
            if (!m_keyDone[m_keyOffset[local] + k])
                resolve(s, int(k), NoteJudgement::Missed, 0, out);
    }
}

bool PracticeRun::passDone() const
{
    if (m_settings.mode == PracticeMode::Listen)
        return m_listenCursor >= m_endStep;
    return m_current < 0;
}

void PracticeRun::advance(double nowMs, PracticeOutput &out)
{
    const auto &steps = m_song.steps();
    while (m_running) {
        const double raw = rawSongAt(nowMs);
        if (m_settings.mode == PracticeMode::Wait && m_current >= 0) {
            const double hold = steps[std::size_t(m_current)].ms;
            if (raw >= hold) {
                // The song and its accompaniment wait at the step.
                emitUpTo(hold, false, nowMs, out);
                return;
            }
        }
        const double song = std::min(raw, m_rangeEnd);
        emitUpTo(song, true, nowMs, out);
        if (m_settings.mode == PracticeMode::PlayAlong)
            markMissed(nowMs, false, out);
        if (m_settings.mode == PracticeMode::Listen) {
            // A step lights when it is heard, as if it had just been pressed.
            while (m_listenCursor < m_passedCursor
                   && realAt(steps[std::size_t(m_listenCursor)].ms) + m_settings.outputLatencyMs <= nowMs)
                ++m_listenCursor;
            const int current = m_listenCursor < m_endStep ? m_listenCursor : -1;
            if (current != m_current) {
                m_current = current;
                out.stepChanged(current);
            }
        }
        if (raw < m_rangeEnd)
            return;
        if (!m_settings.loop && !passDone())
            return;  // the last keys may still come, within their window
        const double endReal = realAt(m_rangeEnd);
        if (m_settings.mode == PracticeMode::PlayAlong)
            markMissed(nowMs, true, out);
        m_sounding.releaseAll([&](std::uint32_t off) { out.send(off, endReal); });
        if (m_settings.mode != PracticeMode::Listen)
            out.passEnded(summary());
        if (!m_settings.loop) {
            m_running = false;
            out.ended();
            return;
        }
        ++m_pass;
        m_anchorSong = m_rangeStart;
        m_anchorReal = endReal;
        beginPass();
        out.stepChanged(m_current);
    }
}

void PracticeRun::press(int pitch, double atMs, PracticeOutput &out)
{
    if (!m_running || m_settings.mode == PracticeMode::Listen)
        return;
    const auto &steps = m_song.steps();
    const int played = pitch;
    pitch -= m_shift;  // the song's own pitch the key stands for now
    auto wrong = [&] {
        ++m_counts.wrong;
        m_rightRun = 0;
        const NoteResult result{m_current, played, NoteJudgement::Wrong, 0};
        if (m_results.size() < m_results.capacity())
            m_results.push_back(result);
        out.judged(result);
    };

    if (m_settings.mode == PracticeMode::Wait) {
        if (m_current < 0)
            return;  // the song is playing out its end: keys are free
        const int step = m_current;
        std::size_t k = 0;
        if (!containsPitch(steps[std::size_t(step)], pitch, &k)) {
            wrong();
            return;
        }
        if (m_keyDone[m_keyOffset[std::size_t(step - m_firstStep)] + k])
            return;  // a key of the chord again
        const double stepMs = steps[std::size_t(step)].ms;
        const bool waiting = rawSongAt(atMs) >= stepMs;
        resolve(step, int(k), NoteJudgement::Right, 0, out);
        if (stepDone(step) && waiting) {
            // The song goes on from the key that completed the step.
            m_anchorSong = stepMs;
            m_anchorReal = atMs;
        }
        return;
    }

    const double window = acceptWindowMs(m_settings.speedPercent);
    int best = -1;
    std::size_t bestKey = 0;
    double bestError = 0;
    for (int s = m_missCursor; s < m_endStep; ++s) {
        const double error = atMs - heardAt(s);
        if (error < -window)
            break;
        std::size_t k = 0;
        if (stepDone(s) || !containsPitch(steps[std::size_t(s)], pitch, &k)
            || m_keyDone[m_keyOffset[std::size_t(s - m_firstStep)] + k] || std::abs(error) > window)
            continue;
        if (best < 0 || std::abs(error) < std::abs(bestError)) {
            best = s;
            bestKey = k;
            bestError = error;
        }
    }
    if (best < 0) {
        wrong();
        return;
    }
    const NoteJudgement judgement = std::abs(bestError) <= rightWindowMs(m_settings.speedPercent) ? NoteJudgement::Right
                                    : bestError < 0                                                 ? NoteJudgement::Early
                                                                                                    : NoteJudgement::Late;
    resolve(best, int(bestKey), judgement, bestError, out);
}

void PracticeRun::setSpeed(int percent, double nowMs)
{
    const double song = songMsAt(nowMs);
    m_settings.speedPercent = std::clamp(percent, LeastSpeed, GreatestSpeed);
    m_speed = m_settings.speedPercent / 100.0;
    m_anchorSong = song;
    m_anchorReal = nowMs;
}

void PracticeRun::setShift(int semitones, double nowMs, PracticeOutput &out)
{
    if (semitones == m_shift)
        return;
    // What sounds now is in the old key; its own ends would come moved.
    m_sounding.releaseAll([&](std::uint32_t off) { out.send(off, nowMs); });
    m_shift = semitones;
}

void PracticeRun::stop(double nowMs, PracticeOutput &out)
{
    if (!m_running)
        return;
    m_sounding.releaseAll([&](std::uint32_t off) { out.send(off, nowMs); });
    m_running = false;
    out.ended();
}

RunSummary PracticeRun::summary() const
{
    RunSummary s = m_counts;
    const int judged = s.expected + s.wrong;
    s.accuracy = judged > 0 ? 100.0 * s.right / judged : 0;
    if (s.timed && m_timedKeys > 0) {
        s.meanErrorMs = m_errorMean;
        s.spreadErrorMs = std::sqrt(m_errorSquares / m_timedKeys);
    }
    return s;
}

}  // namespace velorin
