#include "tools/levelgen/ContentHash.h"

#include <cstdio>
#include <fstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

void ContentHash::Add(std::string_view bytes)
{
    for (unsigned char c : bytes)
    {
        value = (value ^ c) * 1099511628211ull;
    }
    // The length closes each piece, so "ab" + "c" and "a" + "bc" differ.
    const std::string length = std::string("|").append(std::to_string(bytes.size())).append("|");
    for (unsigned char c : length)
    {
        value = (value ^ c) * 1099511628211ull;
    }
}

void ContentHash::AddFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        Add(path + " missing");
        return;
    }
    std::string buffer(1 << 16, '\0');
    while (stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || stream.gcount() > 0)
    {
        for (std::streamsize i = 0; i < stream.gcount(); ++i)
        {
            value =
                (value ^ static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])) * 1099511628211ull;
        }
    }
    Add("");
}

std::string ContentHash::Hex() const
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace Korvale::Tavrine::Tools::LevelGen
