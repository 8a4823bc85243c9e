#pragma once

// A 64-bit FNV-1a hash of text or of a file, written as 16 hexadecimal digits: the key of the clip
// cache. It tells apart the few hundred clips of a build, not an attacker's inputs.

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Tools::LevelGen
{

class ContentHash
{
public:
    void Add(std::string_view bytes);
    // A file that cannot be read adds its path and the word "missing".
    void AddFile(const std::string& path);
    // An Ogg file without each page's stream serial number and checksum: the encoder picks a new
    // serial number for every file it writes, so the same sound encoded twice differs only there.
    // Bytes that are not whole Ogg pages are added as they are.
    void AddOggFile(const std::string& path);
    std::string Hex() const;

private:
    std::uint64_t value = 14695981039346656037ull;
};

} // namespace Korvale::Tavrine::Tools::LevelGen
