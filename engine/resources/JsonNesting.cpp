/*
 * Counts open brackets in one pass over the raw text and keeps the highest count, without checking
 * that the text is valid JSON.
 */
#include "engine/resources/JsonNesting.h"

namespace Korvale::Engine
{

std::size_t JsonNesting::Depth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            // A quote after a backslash does not end the string, so the bracket in "a\"[" is not
            // counted.
            if (escaped)
            {
                escaped = false;
            }
            else if (c == '\\')
            {
                escaped = true;
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '{' || c == '[')
        {
            ++depth;
            if (depth > deepest)
            {
                deepest = depth;
                // With a limit of 2, "[[[[" stops at the third bracket and gives 3, which is
                // enough for Exceeds.
                if (deepest > limit)
                {
                    break;
                }
            }
        }
        else if ((c == '}' || c == ']') && depth > 0)
        {
            // A stray closing bracket is the parser's to refuse; it must not hide the levels after it.
            --depth;
        }
    }
    return deepest;
}

} // namespace Korvale::Engine
