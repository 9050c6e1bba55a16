// The processors counted are the ones this process may run on (as under
// taskset), not all the machine has.
#include "core/UsableProcessors.h"

#include <gtest/gtest.h>

#include <sched.h>

using namespace velorin;

TEST(UsableProcessors, FollowsTheAffinityOfTheProcess)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(usableProcessors(), CPU_COUNT(&all));

    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = usableProcessors();
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(pinned, 1);
}
