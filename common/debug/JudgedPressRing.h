#pragma once

// The last judged presses, newest first, in a fixed ring: a new press pushes the oldest out, and
// nothing is allocated while the game runs.

#include "common/debug/JudgedPress.h"

#include <array>
#include <cstddef>

namespace Korvale::Tavrine::Common::Debug
{

class JudgedPressRing
{
public:
    static constexpr std::size_t CAPACITY = 20;

    void Add(const JudgedPress& press);
    void Clear() { count = 0; }
    std::size_t Count() const { return count; }
    // 0 is the newest; argument-out-of-range failure naming `index` at Count() or beyond.
    const JudgedPress& At(std::size_t index) const;

private:
    std::array<JudgedPress, CAPACITY> presses{};
    // Where the next press goes.
    std::size_t next = 0;
    std::size_t count = 0;
};

} // namespace Korvale::Tavrine::Common::Debug
