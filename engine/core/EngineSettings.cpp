/*
 * Decides from the text alone whether an address counts as a web address: a known scheme in any
 * letter case, something behind it and no unwanted byte.
 */
#include "engine/core/EngineSettings.h"

#include <algorithm>
#include <cctype>

namespace Korvale::Engine
{
namespace
{

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The length is checked first, since std::equal would read past the end of a shorter text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

bool IsWebAddress(std::string_view address)
{
    std::size_t schemeLength = 0;
    if (StartsWithIgnoringCase(address, "https://"))
    {
        schemeLength = 8;
    }
    else if (StartsWithIgnoringCase(address, "http://"))
    {
        schemeLength = 7;
    }
    else
    {
        return false;
    }
    const bool clean = std::none_of(address.begin(), address.end(),
                                    [](char c)
                                    {
                                        // Spaces are refused along with control characters; bytes
                                        // from 0x80 up pass.
                                        const auto byte = static_cast<unsigned char>(c);
                                        return byte < 0x21 || byte == 0x7F;
                                    });
    return clean && address.size() > schemeLength;
}

} // namespace Korvale::Engine
