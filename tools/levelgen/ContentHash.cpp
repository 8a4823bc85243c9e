/*
 * Keeps one running 64-bit value into which each added text or file is folded byte by byte. The
 * order of the calls therefore counts, and Hex can be read at any point without ending the hash.
 */
#include "tools/levelgen/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace Korvale::Tavrine::Tools::LevelGen
{

void ContentHash::Add(std::string_view bytes)
{
    // Taken as unsigned, a byte above 127 changes only the low eight bits in the exclusive or; a
    // negative char would flip the upper ones as well.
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
    // The last block is usually short, which makes read fail although bytes arrived; gcount lets
    // the loop handle them before it ends.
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

void ContentHash::AddOggFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        Add(path + " missing");
        return;
    }
    std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // A page: "OggS", version, flags, granule position (8), serial number (4), page number (4),
    // checksum (4), segment count, the segments' lengths, then their bytes.
    constexpr std::size_t HEADER = 27;
    constexpr std::size_t SERIAL_NUMBER = 14;
    constexpr std::size_t CHECKSUM = 22;
    std::size_t page = 0;
    // Stops at the first place that does not start a page, and what follows is hashed unchanged.
    while (page + HEADER <= bytes.size() && bytes.compare(page, 4, "OggS") == 0)
    {
        const std::size_t segments = static_cast<unsigned char>(bytes[page + HEADER - 1]);
        if (page + HEADER + segments > bytes.size())
        {
            break;
        }
        std::size_t size = HEADER + segments;
        for (std::size_t i = 0; i < segments; ++i)
        {
            // Segments of 255 and 10 bytes make a page of 27 + 2 + 265 = 294 bytes.
            size += static_cast<unsigned char>(bytes[page + HEADER + i]);
        }
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page + SERIAL_NUMBER), 4, '\0');
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page + CHECKSUM), 4, '\0');
        // This may point past the end when the last page is cut short; the loop's condition then
        // ends it.
        page += size;
    }
    Add(bytes);
}

std::string ContentHash::Hex() const
{
    char text[17];
    // Sixteen digits and the closing null fill the buffer; leading zeros are kept, so the length
    // never varies.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace Korvale::Tavrine::Tools::LevelGen
