#include "engine/resources/JsonNesting.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvale::Engine
{
namespace
{

struct NestingCase
{
    const char* text;
    std::size_t depth;
};

TEST(JsonNestingTest, CountsTheDeepestArrayOrObjectOutsideStrings)
{
    for (const NestingCase& row : {
             NestingCase{"1", 0},
             NestingCase{"{}", 1},
             NestingCase{R"({"a": [1, {"b": []}], "c": {}})", 4},
             // Brackets in strings, also after an escaped quote, are text.
             NestingCase{R"(["[[[", "\"{{"])", 1},
             NestingCase{R"(["\\", [2]])", 2},
             // A stray closing bracket does not hide the levels after it.
             NestingCase{"]][[", 2},
         })
    {
        EXPECT_EQ(JsonNesting::Depth(row.text, 16), row.depth) << row.text;
    }
}

TEST(JsonNestingTest, StopsOneLevelBeyondTheLimit)
{
    const std::string atLimit = std::string(8, '[') + std::string(8, ']');
    EXPECT_FALSE(JsonNesting::Exceeds(atLimit, 8));
    EXPECT_TRUE(JsonNesting::Exceeds("[" + atLimit + "]", 8));
    EXPECT_EQ(JsonNesting::Depth(std::string(1000000, '{'), 256), 257U);
}

} // namespace
} // namespace Korvale::Engine
