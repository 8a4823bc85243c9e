#include "tools/layercheck/IncludeScanner.h"

#include <cctype>
#include <optional>

namespace Korvale::Tavrine::Tools::LayerCheck
{

namespace
{

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    {
        text.remove_prefix(1);
    }
    return text;
}

// The include of a line that holds a directive from its start, as the preprocessor reads it.
std::optional<Include> Directive(std::string_view line)
{
    line = SkipBlanks(line);
    if (!line.starts_with('#'))
    {
        return std::nullopt;
    }
    line = SkipBlanks(line.substr(1));
    if (!line.starts_with("include"))
    {
        return std::nullopt;
    }
    line = SkipBlanks(line.substr(7));
    if (line.empty() || (line.front() != '"' && line.front() != '<'))
    {
        return std::nullopt;
    }
    const bool angled = line.front() == '<';
    const std::size_t end = line.find(angled ? '>' : '"', 1);
    if (end == std::string_view::npos)
    {
        return std::nullopt;
    }
    return Include{0, std::string(line.substr(1, end - 1)), angled};
}

// The line as the preprocessor reads it, with its comments blanked out; `inComment` carries a block
// comment over to the next line. Strings are kept whole, so a "/*" inside one opens nothing; an
// apostrophe after a letter or a digit is a digit separator, not a character.
std::string Code(std::string_view line, bool& inComment)
{
    std::string code(line);
    for (std::size_t i = 0; i < code.size(); ++i)
    {
        if (inComment)
        {
            if (code.compare(i, 2, "*/") == 0)
            {
                inComment = false;
                code[i++] = ' ';
            }
            code[i] = ' ';
            continue;
        }
        if (code.compare(i, 2, "//") == 0)
        {
            code.resize(i);
            break;
        }
        const char c = code[i];
        if (code.compare(i, 2, "/*") == 0)
        {
            inComment = true;
            code[i++] = ' ';
            code[i] = ' ';
        }
        else if (c == '"' ||
                 (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1])))))
        {
            for (++i; i < code.size() && code[i] != c; ++i)
            {
                if (code[i] == '\\')
                {
                    ++i;
                }
            }
        }
    }
    return code;
}

} // namespace

std::vector<Include> IncludeScanner::Scan(std::string_view text)
{
    std::vector<Include> includes;
    bool inComment = false;
    int number = 0;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (std::optional<Include> include = Directive(Code(line, inComment)))
        {
            include->line = number;
            includes.push_back(*include);
        }
    }
    return includes;
}

} // namespace Korvale::Tavrine::Tools::LayerCheck
