/*
 * Writes presses round a fixed array and finds them again by age.
 */
#include "common/debug/JudgedPressRing.h"

#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Common::Debug
{

void JudgedPressRing::Add(const JudgedPress& press)
{
    presses[next] = press;
    next = (next + 1) % CAPACITY;
    if (count < CAPACITY)
    {
        ++count;
    }
}

const JudgedPress& JudgedPressRing::At(std::size_t index) const
{
    if (index >= count)
    {
        throw Library::Utils::ArgumentOutOfRangeException("index");
    }
    // CAPACITY is added first so the unsigned arithmetic cannot wrap below zero: with next at 0,
    // index 0 gives slot 19.
    return presses[(next + CAPACITY - 1 - index) % CAPACITY];
}

} // namespace Korvale::Tavrine::Common::Debug
