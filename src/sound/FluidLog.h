#pragma once
// fluidsynth logs every failed driver attempt and every soundfont quirk to
// stderr. Its warnings and errors are kept here instead, so an error text
// can quote the reason and the terminal stays quiet.

#include <QString>

#include <cstdint>

namespace velorin {

// Routes fluidsynth's log here; once per process, safe from any thread.
void installFluidLog();
// A mark for fluidLogSince: the messages logged from now on.
std::uint64_t fluidLogMark();
// The most recent fluidsynth message since mark, or an empty string.
QString fluidLogSince(std::uint64_t mark);

}  // namespace velorin
