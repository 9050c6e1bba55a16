#include "sound/FluidLog.h"

#include <fluidsynth.h>

#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace velorin {

namespace {

struct FluidLogLines {
    std::mutex mutex;
    std::deque<std::pair<std::uint64_t, std::string>> lines;
    std::uint64_t next = 0;
};

// Never destroyed: a synth torn down during static destruction may still log.
FluidLogLines &fluidLog()
{
    static FluidLogLines *log = new FluidLogLines;
    return *log;
}

void keepFluidMessage(int level, const char *message, void *)
{
    if (level > FLUID_WARN || !message)
        return;
    FluidLogLines &log = fluidLog();
    std::lock_guard lock(log.mutex);
    log.lines.emplace_back(log.next++, message);
    while (log.lines.size() > 32)
        log.lines.pop_front();
}

}  // namespace

void installFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, keepFluidMessage, nullptr);
    });
}

std::uint64_t fluidLogMark()
{
    FluidLogLines &log = fluidLog();
    std::lock_guard lock(log.mutex);
    return log.next;
}

QString fluidLogSince(std::uint64_t mark)
{
    FluidLogLines &log = fluidLog();
    std::lock_guard lock(log.mutex);
    if (log.lines.empty() || log.lines.back().first < mark)
        return {};
    return QString::fromLocal8Bit(log.lines.back().second).trimmed();
}

}  // namespace velorin
