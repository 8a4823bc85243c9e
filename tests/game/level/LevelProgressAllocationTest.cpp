// Counts the heap allocations made while a timeline plays, through a replacement of the global
// allocation functions that counts only while a test asks it to. It is the one replacement in this
// test binary.

#include "game/general/PowerlessRulesResolver.h"
#include "game/level/LevelProgressDescription.h"
#include "tests/game/level/TimelineLevels.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace
{

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

// Every form of the ordinary allocation functions is replaced, so that each allocation is freed by
// its own kind.
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using PartType = ActivePartDescription::PartType;

TEST(LevelProgressAllocationTest, PlayingALevelAllocatesNothing)
{
    const General::PowerlessRulesResolver power;
    LevelProgressDescription progress(Testing::TwoSectionLevel(), power);
    int changes = 0;
    progress.CurrentPartChanged().Subscribe(
        [&changes](const ActivePartDescription*, const ActivePartDescription*) { ++changes; });
    progress.ActiveSectionChanged().Subscribe([&changes](int, int) { ++changes; });
    progress.NoteMatched().Subscribe([&changes](const StaffData::Note&, int, PartCharacteristic, bool)
                                     { ++changes; });
    std::array<Testing::FakeStaff, 2> staves;
    for (auto& staff : staves)
    {
        staff.done = true;
    }
    const StaffData::Note note{};

    counting = true;
    progress.AddNextPart();
    progress.InitializeCurrentPartToFirst();
    // Three cycles of section 0, finished in the last; then section 1 and the post part.
    int cycle = 0;
    for (int step = 0; step < 40 && progress.CurrentPart()->type != PartType::Post; ++step)
    {
        ActivePartDescription& current = *progress.CurrentPart();
        current.UpdateTimeProgress(current.timeProgress + 1.0F);
        const PartCharacteristic playing = current.characteristic;
        if (current.type == PartType::Verse)
        {
            progress.OnNoteMatched(note, 0, playing, true);
            const bool finishing = playing.sectionIndex == 1 || cycle == 2;
            const int notes = progress.GetVerse(playing)->NotesCount();
            for (int i = 0; finishing && i < notes; ++i)
            {
                if (progress.HandleNoteMatched(playing))
                {
                    progress.FinalizeCurrentSection();
                }
            }
        }
        if (progress.GetNextPart() == nullptr)
        {
            if (ActivePartDescription* added = progress.AddNextPart())
            {
                added->nextAppearanceTime = added->type == PartType::Post ? 1e30F : 0.5F;
                added->staffLeft = &staves[0];
                added->staffRight = &staves[1];
            }
        }
        cycle = playing.verseIndex == 1 ? cycle + 1 : cycle;
        progress.SetNextAsCurrent();
        progress.RemoveInactive([](ActivePartDescription&) {});
    }
    counting = false;

    EXPECT_EQ(progress.CurrentPart()->type, PartType::Post);
    EXPECT_GT(changes, 10);
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level
