#pragma once

// Room for the frames of a task that starts again and again during play (a section's loading, say):
// a fixed number of blocks of one size, reserved when the pool is made, so that starting the task
// allocates nothing. A task takes its frame from a pool that is one of its parameters (see Task). Main
// thread only, as tasks are. A frame may outlive its pool: the blocks are given back to the heap once
// the last such frame has gone.

#include <cstddef>

namespace Korvale::Engine
{

class TaskFramePool
{
public:
    TaskFramePool(std::size_t blockCount, std::size_t blockSize);
    ~TaskFramePool();
    TaskFramePool(const TaskFramePool&) = delete;
    TaskFramePool& operator=(const TaskFramePool&) = delete;

    std::size_t BlockSize() const;
    std::size_t FreeBlocks() const;

    // A frame of `size` bytes from the pool, or from the heap when it does not fit a block or every
    // block is in use; what it is given back to is written in front of it.
    static void* AllocateFrame(std::size_t size, TaskFramePool* pool);
    static void FreeFrame(void* frame, std::size_t size) noexcept;

private:
    struct Blocks;

    Blocks* blocks;
};

} // namespace Korvale::Engine
