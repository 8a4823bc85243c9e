#pragma once

// Finds the #include directives of a source file's text, leaving out the ones that only appear inside
// a block comment, a line comment or a string.

#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Tavrine::Tools::LayerCheck
{

struct Include
{
    int line = 0;
    std::string path; // as written between the quotes or the angle brackets
    bool angled = false;
};

class IncludeScanner
{
public:
    static std::vector<Include> Scan(std::string_view text);
};

} // namespace Korvale::Tavrine::Tools::LayerCheck
