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

// Whether a block comment is still open at the end of the line. Quotes are skipped so that a "/*"
// inside a string opens nothing; an apostrophe after a letter or digit is a digit separator.
bool EndsInBlockComment(std::string_view line, bool inComment)
{
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        if (inComment)
        {
            if (line.substr(i).starts_with("*/"))
            {
                inComment = false;
                ++i;
            }
            continue;
        }
        const char c = line[i];
        if (line.substr(i).starts_with("//"))
        {
            return false;
        }
        if (line.substr(i).starts_with("/*"))
        {
            inComment = true;
            ++i;
        }
        else if (c == '"' ||
                 (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1])))))
        {
            for (++i; i < line.size() && line[i] != c; ++i)
            {
                if (line[i] == '\\')
                {
                    ++i;
                }
            }
        }
    }
    return inComment;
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
        if (!inComment)
        {
            if (std::optional<Include> include = Directive(line))
            {
                include->line = number;
                includes.push_back(*include);
            }
        }
        inComment = EndsInBlockComment(line, inComment);
    }
    return includes;
}

} // namespace Korvale::Tavrine::Tools::LayerCheck
