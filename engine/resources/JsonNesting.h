#pragma once

// How deeply a JSON text nests its arrays and objects, read from the raw text before anything parses
// it: the JSON parser and every copy of a parsed value recurse once per level, so a damaged or hostile
// file must be refused by its depth while it is still text.

#include <cstddef>
#include <string_view>

namespace Korvale::Engine
{

class JsonNesting
{
public:
    JsonNesting() = delete;

    // The deepest nesting of arrays and objects, brackets inside strings skipped; counting stops at
    // the first level beyond `limit`, so the result is at most limit + 1 and the scan ends there.
    static std::size_t Depth(std::string_view text, std::size_t limit);
    static bool Exceeds(std::string_view text, std::size_t limit) { return Depth(text, limit) > limit; }
};

} // namespace Korvale::Engine
