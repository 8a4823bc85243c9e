/*
 * Serves task frames from blocks carved out of one allocation and falls back to the heap. A header
 * in front of the frame holds the pointer to its owning Blocks, or null for the heap, so FreeFrame
 * needs no pool to find the way back. Blocks is separate from the pool object so that it can
 * outlive it: whichever goes last, the pool or its final frame, deletes it.
 */
#include "engine/core/TaskFramePool.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Korvale::Engine
{
namespace
{
// In front of every frame, so that the frame itself keeps the alignment the heap gives.
constexpr std::size_t HEADER = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
} // namespace

struct TaskFramePool::Blocks
{
    std::size_t blockSize;
    std::unique_ptr<std::byte[]> storage;
    std::vector<std::byte*> free;
    std::size_t taken = 0;
    // The pool has gone while frames were out; the last one to come back ends the blocks.
    bool orphaned = false;
};

// With a 16-byte header, a blockSize of 100 becomes 131 / 16 * 16 = 128, which keeps the blocks
// aligned; BlockSize then reports 112.
TaskFramePool::TaskFramePool(std::size_t blockCount, std::size_t blockSize)
    : blocks(new Blocks{(blockSize + HEADER + HEADER - 1) / HEADER * HEADER, nullptr, {}})
{
    blocks->storage = std::make_unique<std::byte[]>(blockCount * blocks->blockSize);
    blocks->free.reserve(blockCount);
    // Pushed from last to first, so that the first block is taken first.
    for (std::size_t i = blockCount; i > 0; --i)
    {
        blocks->free.push_back(blocks->storage.get() + (i - 1) * blocks->blockSize);
    }
}

TaskFramePool::~TaskFramePool()
{
    if (blocks->taken == 0)
    {
        delete blocks;
        return;
    }
    blocks->orphaned = true;
}

std::size_t TaskFramePool::BlockSize() const
{
    return blocks->blockSize - HEADER;
}

std::size_t TaskFramePool::FreeBlocks() const
{
    return blocks->free.size();
}

void* TaskFramePool::AllocateFrame(std::size_t size, TaskFramePool* pool)
{
    std::byte* memory = nullptr;
    Blocks* owner = nullptr;
    if (pool != nullptr && size + HEADER <= pool->blocks->blockSize && !pool->blocks->free.empty())
    {
        owner = pool->blocks;
        memory = owner->free.back();
        owner->free.pop_back();
        ++owner->taken;
    }
    else
    {
        memory = static_cast<std::byte*>(::operator new(size + HEADER));
    }
    std::memcpy(memory, &owner, sizeof owner);
    return memory + HEADER;
}

void TaskFramePool::FreeFrame(void* frame, std::size_t size) noexcept
{
    std::byte* memory = static_cast<std::byte*>(frame) - HEADER;
    Blocks* owner = nullptr;
    std::memcpy(&owner, memory, sizeof owner);
    if (owner == nullptr)
    {
        ::operator delete(memory, size + HEADER);
        return;
    }
    // This cannot allocate, as room for all blocks was reserved; a noexcept function must not
    // throw here.
    owner->free.push_back(memory);
    --owner->taken;
    if (owner->orphaned && owner->taken == 0)
    {
        delete owner;
    }
}

} // namespace Korvale::Engine
