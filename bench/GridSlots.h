#pragma once
// Which slot of a periodic grid (start + s * period, s = 1, 2, ...) each
// tick of a timer belongs to, for benchmarks that report lateness.
//
// A tick belongs to the slot after the previous tick's unless the timer
// skipped slots. A skip shows in the ticks that follow: a late tick is
// followed by ticks back on the grid, a skip by ticks that are each a whole
// period (or more) after their unskipped slot. So each tick gets the latest
// slot that leaves every later tick at or after its own slot, and never a
// slot after its own time; one late tick is then late for its own slot and
// the ticks after it stay on theirs.

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

// times: each tick's time since the grid's start, in any unit; period in the
// same unit. Returns each tick's slot (1-based, strictly increasing).
inline std::vector<long> gridSlots(const std::vector<double> &times, double period)
{
    const std::size_t n = times.size();
    std::vector<long> latest(n);
    // latest[k]: the latest slot tick k may take so that ticks k.. each
    // stay at or after their own slot.
    for (std::size_t i = n; i-- > 0;) {
        latest[i] = long(std::floor(times[i] / period));
        if (i + 1 < n)
            latest[i] = std::min(latest[i], latest[i + 1] - 1);
    }
    std::vector<long> assigned(n);
    long previous = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // An early tick (before its slot) keeps the next slot, and so is
        // counted as early.
        previous = std::max(previous + 1, latest[k]);
        assigned[k] = previous;
    }
    return assigned;
}

}  // namespace bench
