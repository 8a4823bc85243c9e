#pragma once

// Fills numbered placeholders ({0}, {1}, optionally with a specifier such as {0:f2}, which text
// arguments ignore) the way the game's messages, file names and analytics data are written.
// "{{" and "}}" stand for literal braces; a placeholder without an argument is kept as written.

#include <initializer_list>
#include <string>
#include <string_view>

namespace Korvale::Library::Logging
{

class MessageFormat
{
public:
    static std::string Fill(std::string_view format, std::initializer_list<std::string_view> args);
};

} // namespace Korvale::Library::Logging
