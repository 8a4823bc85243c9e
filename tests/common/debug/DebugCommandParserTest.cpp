// The developer command line reads only its few commands, each in one exact shape, and says what
// was wrong with anything else.

#include "common/debug/DebugCommandParser.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvale::Tavrine::Common::Debug
{
namespace
{

using Kind = DebugCommand::Kind;

// A line that must parse and the command it must give. A command without a level or a number is
// expected to leave them as the empty text and 0, so the test can compare all three fields for
// every row.
struct GoodLine
{
    const char* line;
    Kind kind;
    const char* level;
    int value;
};

class DebugCommandParserGoodTest : public ::testing::TestWithParam<GoodLine>
{
};

TEST_P(DebugCommandParserGoodTest, ReadsTheCommandItsLevelAndItsNumber)
{
    const GoodLine& good = GetParam();
    const DebugCommandParser::Result result = DebugCommandParser::Parse(good.line);
    // Stops the test here on a refusal, because the lines below dereference the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(result.command.has_value()) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.command->kind, good.kind);
    EXPECT_EQ(result.command->level, good.level);
    EXPECT_EQ(result.command->value, good.value);
}

// The number rows sit on the edges of the allowed ranges: 0 and 3 for stars, 0 and 10000 for
// diamonds. The padded row shows that several spaces separate words as one does and that spaces at
// the ends are ignored. The digit, underscore and hyphen in 'neon_harbor-2' are legal in a level
// name. Test names may hold only letters, digits and underscores, so rows are named by index, from
// Line0.
INSTANTIATE_TEST_SUITE_P(
    Lines, DebugCommandParserGoodTest,
    ::testing::Values(GoodLine{"help", Kind::Help, "", 0},
                      GoodLine{"unlock tidepool", Kind::Unlock, "tidepool", 0},
                      GoodLine{"  stars   dawnfield  3 ", Kind::SetStars, "dawnfield", 3},
                      GoodLine{"stars dawnfield 0", Kind::SetStars, "dawnfield", 0},
                      GoodLine{"diamonds neon_harbor-2 10000", Kind::SetDiamonds, "neon_harbor-2", 10000},
                      GoodLine{"diamonds emberhall 0", Kind::SetDiamonds, "emberhall", 0}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

struct BadLine
{
    const char* line;
    // A part of the message that says what was expected.
    const char* says;
};

class DebugCommandParserBadTest : public ::testing::TestWithParam<BadLine>
{
};

TEST_P(DebugCommandParserBadTest, RefusesTheLineAndSaysWhy)
{
    const BadLine& bad = GetParam();
    const DebugCommandParser::Result result = DebugCommandParser::Parse(bad.line);
    EXPECT_FALSE(result.command.has_value());
    // Only a part of the message has to match; the full message is printed when that part is not
    // found.
    EXPECT_NE(result.error.find(bad.says), std::string::npos) << result.error;
}

// Word counts have two answers: 'unlock dawnfield now' gets the usage of unlock, but a fourth word
// gets 'Too many words'. Command names are case-sensitive, as 'Stars' shows. 99999999999 does not
// fit a 32-bit int, so it must be refused and not wrapped into range. The tab row is refused for
// its level name, so a tab does not separate words as a space does. The last row holds a two-byte
// UTF-8 letter.
INSTANTIATE_TEST_SUITE_P(
    Lines, DebugCommandParserBadTest,
    ::testing::Values(BadLine{"", "Type a command"}, BadLine{"   ", "Type a command"},
                      BadLine{"lock dawnfield", "Unknown command 'lock'"},
                      BadLine{"Stars dawnfield 3", "Unknown command 'Stars'"},
                      BadLine{"unlock", "Write it as: unlock LEVEL"}, BadLine{"help me", "Write it as: help"},
                      BadLine{"stars dawnfield", "Write it as: stars LEVEL 0-3"},
                      BadLine{"unlock dawnfield now", "Write it as: unlock LEVEL"},
                      BadLine{"stars dawnfield 3 4", "Too many words"},
                      // Out of range, signed, not whole, not a number at all.
                      BadLine{"stars dawnfield 4", "from 0 to 3, not '4'"},
                      BadLine{"stars dawnfield -1", "from 0 to 3, not '-1'"},
                      BadLine{"stars dawnfield +2", "not '+2'"}, BadLine{"stars dawnfield 2.5", "not '2.5'"},
                      BadLine{"diamonds dawnfield 10001", "from 0 to 10000, not '10001'"},
                      BadLine{"diamonds dawnfield 99999999999", "not '99999999999'"},
                      BadLine{"diamonds dawnfield 0x10", "not '0x10'"},
                      // A level is a name, never a path or anything a shell would read.
                      BadLine{"unlock ../general", "not '../general'"},
                      BadLine{"unlock basic/dawnfield", "not 'basic/dawnfield'"},
                      BadLine{"unlock dawnfield;rm", "not 'dawnfield;rm'"},
                      BadLine{"unlock $(id)", "not '$(id)'"}, BadLine{"unlock dawn\tfield", "plain letters"},
                      BadLine{"unlock dawnf\xc3\xa9ld", "plain letters"}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

} // namespace
} // namespace Korvale::Tavrine::Common::Debug
