/*
 * Defines functions with the names and signatures of the POSIX locking calls, so that the
 * program's calls to them arrive here first. Each wrapper looks up the next definition of its name
 * on its first call, keeps the pointer in a local static, adds one to a shared tally and returns
 * what the real function returns. LockCounter::Count reads that tally, which is never reset, so
 * the locks of one stretch of code are the difference between two readings.
 */
#include "bench/support/LockCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

namespace
{

// Constant-initialised, so locks taken by static constructors before main are tallied too.
std::atomic<long long> locks{0};

// The C library's own function of that name, found once; the dynamic linker resolves it without
// locking through these functions.
template <class Function> Function Next(const char* name)
{
    // RTLD_NEXT starts the search after the object that holds this code; a default lookup could
    // find the wrapper itself and recurse without end. The cast is unchecked, so Function must
    // match the real signature.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Counted()
{
    // Relaxed order is enough for a tally that guards no other data: no increment is lost.
    locks.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C"
{

    int pthread_mutex_lock(pthread_mutex_t* mutex)
    {
        static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
        Counted();
        return next(mutex);
    }

    int pthread_mutex_trylock(pthread_mutex_t* mutex)
    {
        static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_trylock");
        // Added before the attempt, so a try that finds the mutex taken counts as well.
        Counted();
        return next(mutex);
    }

    int pthread_mutex_timedlock(pthread_mutex_t* mutex, const struct timespec* until)
    {
        static const auto next =
            Next<int (*)(pthread_mutex_t*, const struct timespec*)>("pthread_mutex_timedlock");
        Counted();
        return next(mutex, until);
    }

    int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
    {
        static const auto next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_rdlock");
        Counted();
        return next(lock);
    }

    int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
    {
        static const auto next = Next<int (*)(pthread_rwlock_t*)>("pthread_rwlock_wrlock");
        Counted();
        return next(lock);
    }

    int pthread_spin_lock(pthread_spinlock_t* lock)
    {
        static const auto next = Next<int (*)(pthread_spinlock_t*)>("pthread_spin_lock");
        Counted();
        return next(lock);
    }

    int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        static const auto next = Next<int (*)(pthread_cond_t*, pthread_mutex_t*)>("pthread_cond_wait");
        // The whole wait adds one here, although the real function also releases the mutex and
        // takes it again before it returns.
        Counted();
        return next(condition, mutex);
    }

    int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex,
                               const struct timespec* until)
    {
        static const auto next = Next<int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*)>(
            "pthread_cond_timedwait");
        Counted();
        return next(condition, mutex, until);
    }

    int pthread_cond_clockwait(pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                               const struct timespec* until)
    {
        static const auto next =
            Next<int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*)>(
                "pthread_cond_clockwait");
        Counted();
        return next(condition, mutex, clock, until);
    }

    int pthread_mutex_clocklock(pthread_mutex_t* mutex, clockid_t clock, const struct timespec* until)
    {
        static const auto next =
            Next<int (*)(pthread_mutex_t*, clockid_t, const struct timespec*)>("pthread_mutex_clocklock");
        Counted();
        return next(mutex, clock, until);
    }

    int sem_wait(sem_t* semaphore)
    {
        static const auto next = Next<int (*)(sem_t*)>("sem_wait");
        Counted();
        return next(semaphore);
    }

    int sem_timedwait(sem_t* semaphore, const struct timespec* until)
    {
        static const auto next = Next<int (*)(sem_t*, const struct timespec*)>("sem_timedwait");
        Counted();
        return next(semaphore, until);
    }

} // extern "C"

namespace Korvale::Bench
{

long long LockCounter::Count()
{
    return locks.load(std::memory_order_relaxed);
}

} // namespace Korvale::Bench
