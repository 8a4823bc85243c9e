/*
 * Copies the format from left to right in one pass, replacing placeholders as it meets them;
 * inserted arguments are not scanned again, so braces inside them stay as they are.
 */
#include "library/logging/MessageFormat.h"

#include <charconv>

namespace Korvale::Library::Logging
{

std::string MessageFormat::Fill(std::string_view format, std::initializer_list<std::string_view> args)
{
    std::string result;
    result.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives the text "{0}" and not
        // the first argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c)
        {
            result.push_back(c);
            i += 2;
            continue;
        }
        if (c == '{')
        {
            const std::size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos)
            {
                const std::string_view inside = format.substr(i + 1, close - i - 1);
                // For "{0:f2}" this leaves "0"; without a colon the whole inside is kept.
                const std::string_view digits = inside.substr(0, inside.find(':'));
                std::size_t index = 0;
                const auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The number must fill all of the digits, so "{1x}" and "{}" fall through and are
                // copied as plain text.
                if (error == std::errc{} && end == digits.data() + digits.size() && !digits.empty() &&
                    index < args.size())
                {
                    result.append(*(args.begin() + index));
                    i = close + 1;
                    continue;
                }
            }
        }
        result.push_back(c);
        ++i;
    }
    return result;
}

} // namespace Korvale::Library::Logging
