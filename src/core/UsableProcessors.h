#pragma once
// How many processors this process may run on: its CPU affinity (taskset, a
// container's cpuset), not how many the machine has.

namespace velorin {

// At least 1.
int usableProcessors();

}  // namespace velorin
