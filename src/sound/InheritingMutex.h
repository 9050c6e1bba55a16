#pragma once
// A mutex with priority inheritance: while a real-time thread (the step
// timer's) waits for it, the thread holding it runs at that priority. A
// window thread caught holding it by the scheduler then finishes its short
// stretch at once, instead of the timer waiting for whatever else the
// machine runs first. Use it for locks a timer callback shares with the
// window thread; hold it only for short, bounded work.
//
// Where the system offers no priority inheritance it is a plain mutex.

#include <pthread.h>

namespace velorin {

class InheritingMutex {
public:
    InheritingMutex()
    {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
        if (pthread_mutex_init(&m_mutex, &attr) != 0)
            pthread_mutex_init(&m_mutex, nullptr);
        pthread_mutexattr_destroy(&attr);
    }
    ~InheritingMutex() { pthread_mutex_destroy(&m_mutex); }
    InheritingMutex(const InheritingMutex &) = delete;
    InheritingMutex &operator=(const InheritingMutex &) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

}  // namespace velorin
