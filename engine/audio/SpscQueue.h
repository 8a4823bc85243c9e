#pragma once

// A bounded lock-free queue between exactly one producer thread and one consumer thread. Neither side
// ever locks, allocates or waits: a full queue refuses the push, an empty one the pop. The audio
// mixer receives its commands through one.

#include <atomic>
#include <bit>
#include <cstddef>
#include <vector>

namespace Korvale::Engine
{

template <class T> class SpscQueue
{
public:
    // `capacity` is rounded up to a power of two; the storage is allocated here, once.
    explicit SpscQueue(std::size_t capacity)
        : slots(std::bit_ceil(capacity < 2 ? std::size_t{2} : capacity))
        , mask(slots.size() - 1)
    {
    }

    std::size_t Capacity() const { return slots.size(); }

    // Producer only.
    bool TryPush(const T& item)
    {
        const std::size_t tail = tailIndex.load(std::memory_order_relaxed);
        if (tail - cachedHead == slots.size())
        {
            cachedHead = headIndex.load(std::memory_order_acquire);
            if (tail - cachedHead == slots.size())
            {
                return false;
            }
        }
        slots[tail & mask] = item;
        tailIndex.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer only.
    bool TryPop(T& item)
    {
        const std::size_t head = headIndex.load(std::memory_order_relaxed);
        if (head == cachedTail)
        {
            cachedTail = tailIndex.load(std::memory_order_acquire);
            if (head == cachedTail)
            {
                return false;
            }
        }
        item = slots[head & mask];
        headIndex.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::size_t LINE = 64;

    std::vector<T> slots;
    std::size_t mask;
    // The consumer's index and the producer's cached copy of it live apart from the producer's side,
    // so the two threads do not share a cache line.
    alignas(LINE) std::atomic<std::size_t> headIndex{0};
    std::size_t cachedTail = 0;
    alignas(LINE) std::atomic<std::size_t> tailIndex{0};
    std::size_t cachedHead = 0;
};

} // namespace Korvale::Engine
