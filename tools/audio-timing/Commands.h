#pragma once
// The parts of audio_timing, one per command (see main.cpp for the usage).
// Every time written to a log is CLOCK_MONOTONIC in nanoseconds, the clock
// the step timer, std::chrono::steady_clock and PulseAudio all run on.

#include "Analysis.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiotiming {

std::int64_t monotonicNs();

// Plays a click every 200..300 ms on the sink's aux0 channel through a plain
// PulseAudio stream until SIGTERM, logging "click <i> <ns> <age ns>": the
// moment each click is due at the sink by the server's timing reading, and
// how old that reading was when it arrived. The clicks put the monotonic
// clock into the recording.
int clicks(const std::string &logPath);

// The drum run: a 16th-note pattern at 120 BPM on the step timer through
// device 0, with a sustained pad on another channel so drop-outs show.
int drums(const std::string &logPath, int seconds);
// The key run: stage keys sent from the main thread as the stage sends them.
int keys(const std::string &logPath, int count);

// The same drum pattern and key sequence rendered offline by the built-in
// synth with every note at a known frame; fills the frames where the notes
// start. Used to check the onset finders on the instruments they measure.
Recording renderDrumReference(int seconds, std::vector<std::size_t> *hitFrames, std::size_t *padFrom,
                              std::size_t *padTo);
Recording renderKeyReference(int count, std::vector<std::size_t> *noteFrames);

// The drum pattern and key sequence shared by the live and offline runs.
inline constexpr int StepMs = 125;              // 16th notes at 120 BPM
inline constexpr int DrumNote = 75;             // claves: one short, sharp hit
inline constexpr int PadChannel = 1;
inline constexpr int PadProgram = 16;           // drawbar organ: holds a steady level
inline constexpr int PadNote = 48;
inline constexpr int PadVolume = 20;            // about -30 dB
inline constexpr int KeyBaseNote = 36;          // the stage's base note
// A woodblock: its sharp attack gives a clean onset and it dies away before
// the next key, where the stage's opening piano (program 2) rings on.
inline constexpr int KeyProgram = 115;
inline constexpr int KeyVelocity = 127;
std::vector<std::uint32_t> drumSetupMessages();
std::vector<std::uint32_t> padSetupMessages();
std::uint32_t padOn();
std::uint32_t padOff();
std::uint32_t drumHit();
std::uint32_t drumHitRelease();
// The key index and the gap before each key press, irregular but the same every run.
struct KeyPress {
    int index;
    int gapMs;
};
std::vector<KeyPress> keySequence(int count);

// Analysing a finished run folder; prints the report, returns 0.
int analyse(const std::string &dir);
// Checks the finders on synthetic recordings with known onsets and drop-outs
// and on the offline renders; returns non-zero when they miss.
int selftest(const std::string &dir);

}  // namespace audiotiming
