/*
 * Runs MessageFormat::Fill over a table of formats with the same two arguments, "IOException" and
 * "general.dat", and compares the filled text.
 */
#include "library/logging/MessageFormat.h"

#include <gtest/gtest.h>

namespace Korvale::Library::Logging
{
namespace
{

struct FormatCase
{
    const char* format;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the format when a case fails.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.format;
}

class MessageFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(MessageFormatTest, FillsNumberedPlaceholders)
{
    EXPECT_EQ(MessageFormat::Fill(GetParam().format, {"IOException", "general.dat"}), GetParam().expected);
}

// {0:f2} gives the bare argument, {{0}} gives a literal {0}, and an index without an argument, a
// non-number, an empty pair or an unclosed brace stays as written.
INSTANTIATE_TEST_SUITE_P(Cases, MessageFormatTest,
                         ::testing::Values(FormatCase{"{0} - {1}", "IOException - general.dat"},
                                           FormatCase{"{1}{0}{1}", "general.datIOExceptiongeneral.dat"},
                                           FormatCase{"{0:f2}!", "IOException!"},
                                           FormatCase{"{{0}} {0}", "{0} IOException"},
                                           FormatCase{"{2} {x} {} {0", "{2} {x} {} {0"},
                                           FormatCase{"no placeholders", "no placeholders"}));

} // namespace
} // namespace Korvale::Library::Logging
