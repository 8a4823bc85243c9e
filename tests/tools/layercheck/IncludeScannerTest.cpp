// The scanner finds the includes the preprocessor would see, with their lines, and none that a comment
// or a string only mentions.

#include "tools/layercheck/IncludeScanner.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LayerCheck::Tests
{

namespace
{

// A table of small sources is run through the scanner, and what it finds is flattened into one
// string and compared with the expected listing. One comparison thus catches a missing, extra,
// reordered or misnumbered include.
std::string Listed(const std::vector<Include>& includes)
{
    std::string text;
    for (const Include& include : includes)
    {
        text.append(std::to_string(include.line))
            .append(include.angled ? " <" : " \"")
            .append(include.path)
            .append(include.angled ? ">\n" : "\"\n");
    }
    return text;
}

// Each entry of the expected listing ends with a newline, as Listed writes it; an empty listing
// means that the scanner must find nothing.
struct ScanCase
{
    const char* name;
    const char* text;
    const char* includes; // one "line <path>" or "line \"path\"" each
};

// A failing case is named, not dumped as bytes.
void PrintTo(const ScanCase& c, std::ostream* out)
{
    *out << c.name;
}

class IncludeScannerTest : public testing::TestWithParam<ScanCase>
{
};

TEST_P(IncludeScannerTest, FindsTheIncludesThePreprocessorSees)
{
    EXPECT_EQ(Listed(IncludeScanner::Scan(GetParam().text)), GetParam().includes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeScannerTest,
    testing::Values(
        ScanCase{"QuotedAndAngledWithTheirLines", "#pragma once\n\n#include \"menu/X.h\"\n#include <SDL.h>\n",
                 "3 \"menu/X.h\"\n4 <SDL.h>\n"},
        ScanCase{"BlanksAroundTheHashAndATrailingComment",
                 "  #  include\t\"a/B.h\" // why\r\n\t#include<c.h>\n", "1 \"a/B.h\"\n2 <c.h>\n"},
        ScanCase{"NotInABlockComment", "/* before\n#include \"a.h\"\n*/\n#include \"b.h\"\n", "4 \"b.h\"\n"},
        ScanCase{
            "BlockCommentsAroundDirectives",
            "#include \"a.h\" /* it needs\n#include \"b.h\"\n*/ #include \"c.h\"\n/* x */ #include \"d.h\"\n",
            "1 \"a.h\"\n3 \"c.h\"\n4 \"d.h\"\n"},
        ScanCase{
            "NotInALineCommentOrAString",
            "// #include \"a.h\"\nconst char* s = \"#include \\\"b.h\\\"\";\n#define X #include \"c.h\"\n",
            ""},
        ScanCase{"NoCommentOpensInAString", "auto glob = \"levels/*\";\n#include \"a.h\"\n", "2 \"a.h\"\n"},
        ScanCase{"AQuoteInACharacterOpensNoString",
                 "char quote = '\"'; /* a real comment\n#include \"a.h\"\n*/\n", ""},
        ScanCase{"AQuoteInAStringEndsNothing", "auto s = \"\\\" /*\";\n#include \"a.h\"\n", "2 \"a.h\"\n"},
        ScanCase{"ADigitSeparatorOpensNoCharacter", "int n = 1'000; /* counted\n#include \"a.h\"\n*/\n", ""},
        ScanCase{"ALineCommentOpensNoBlockComment", "// see /*\n#include \"a.h\"\n", "2 \"a.h\"\n"},
        ScanCase{"NoPathIsNoInclude", "#include MACRO_HEADER\n#include \"unclosed.h\n#include_next <x.h>\n",
                 ""}),
    [](const auto& info) { return info.param.name; });

} // namespace

} // namespace Korvale::Tavrine::Tools::LayerCheck::Tests
