/*
 * Turns single words of a level source into numbers: pitch classes, MIDI keys, chords and
 * percussion keys. Pitches and chords share one reader for the letter and its accidentals, which
 * hands back the unread rest of the word; each caller decides what that rest may be. A word must
 * match to its last character, and failure is an empty optional, so the caller words the error.
 */
#include "tools/levelgen/MusicNotation.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// Reads the letter and accidentals at the front of text; rest is what follows them.
std::optional<int> ReadPitchClass(std::string_view text, std::string_view& rest)
{
    static constexpr std::array<int, 7> LETTER_CLASSES{9, 11, 0, 2, 4, 5, 7}; // A..G
    if (text.empty())
    {
        return std::nullopt;
    }
    // Either case of the letter is accepted. The cast to unsigned char is needed because toupper
    // is undefined for negative values.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
    {
        return std::nullopt;
    }
    int pitchClass = LETTER_CLASSES[static_cast<std::size_t>(letter - 'A')];
    std::size_t i = 1;
    // Takes as many accidentals as follow, so a 'b' right after the letter is a flat and not the
    // start of a chord quality.
    while (i < text.size() && (text[i] == '#' || text[i] == 'b'))
    {
        pitchClass += text[i] == '#' ? 1 : -1;
        ++i;
    }
    rest = text.substr(i);
    // The remainder of a negative number is negative in C++, so 12 is added before the second one:
    // Cb is 0 - 1 = -1 and becomes 11.
    return (pitchClass % 12 + 12) % 12;
}

} // namespace

std::optional<int> MusicNotation::ParsePitchClass(std::string_view text)
{
    std::string_view rest;
    auto pitchClass = ReadPitchClass(text, rest);
    // Anything left over, such as an octave, makes this more than a pitch class.
    if (!pitchClass || !rest.empty())
    {
        return std::nullopt;
    }
    return pitchClass;
}

std::optional<int> MusicNotation::ParsePitch(std::string_view text)
{
    std::string_view rest;
    const auto pitchClass = ReadPitchClass(text, rest);
    // Without a rest there is no octave, and a key cannot be told.
    if (!pitchClass || rest.empty())
    {
        return std::nullopt;
    }
    // The accidental may cross the octave: Cb4 is B3 and B#3 is C4.
    int accidental = 0;
    // Counts the accidentals again, between the letter and the octave, because the pitch class was
    // wrapped into 0..11 and no longer tells whether they crossed an octave.
    for (std::size_t i = 1; i < text.size() - rest.size(); ++i)
    {
        accidental += text[i] == '#' ? 1 : -1;
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    if (error != std::errc() || end != rest.data() + rest.size() || octave < -1 || octave > 9)
    {
        return std::nullopt;
    }
    static constexpr std::array<int, 7> LETTER_CLASSES{9, 11, 0, 2, 4, 5, 7};
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // C#4 is (4 + 1) * 12 + 0 + 1 = 61.
    const int key = (octave + 1) * 12 + LETTER_CLASSES[static_cast<std::size_t>(letter - 'A')] + accidental;
    // An octave in range can still leave MIDI's keys: G9 is 127, the highest, A9 would be 129 and
    // Cb-1 would be -1.
    if (key < 0 || key > 127)
    {
        return std::nullopt;
    }
    return key;
}

std::optional<Chord> MusicNotation::ParseChord(std::string_view text)
{
    static const std::array<std::pair<std::string_view, std::vector<int>>, 19> QUALITIES{{
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},
        {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},
        {"m7b5", {0, 3, 6, 10}},
        {"aug", {0, 4, 8}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}},
        {"5", {0, 7}},
    }};
    std::string_view symbol = text;
    std::optional<int> slashBass;
    if (const auto slash = text.find('/'); slash != std::string_view::npos)
    {
        // The bass must be a bare pitch class, so a second slash or an octave after the first
        // slash makes the chord unknown.
        slashBass = ParsePitchClass(text.substr(slash + 1));
        if (!slashBass)
        {
            return std::nullopt;
        }
        symbol = text.substr(0, slash);
    }
    std::string_view quality;
    const auto root = ReadPitchClass(symbol, quality);
    if (!root)
    {
        return std::nullopt;
    }
    // The quality must match a name exactly, case included: "Am7" is root 9 with "m7".
    for (const auto& [name, intervals] : QUALITIES)
    {
        if (name == quality)
        {
            // "F/A" has root 5 and bass 9; without a slash the bass is the root.
            return Chord{*root, slashBass.value_or(*root), intervals};
        }
    }
    return std::nullopt;
}

std::optional<int> MusicNotation::ParseDrum(std::string_view text)
{
    // The array's size must follow its entries: a larger one would add entries with an empty name
    // and key 0.
    static const std::array<std::pair<std::string_view, int>, 28> DRUMS{{
        {"kick", 36},    {"kick2", 35},  {"rim", 37},      {"snare", 38},  {"clap", 39},   {"snare2", 40},
        {"tom3", 41},    {"hat", 42},    {"tom2", 45},     {"phat", 44},   {"tom1", 48},   {"ohat", 46},
        {"crash", 49},   {"ride", 51},   {"china", 52},    {"bell", 53},   {"tamb", 54},   {"splash", 55},
        {"cowbell", 56}, {"bongo", 60},  {"bongo2", 61},   {"conga", 63},  {"conga2", 64}, {"cabasa", 69},
        {"shaker", 70},  {"claves", 75}, {"triangle", 81}, {"chimes", 84},
    }};
    for (const auto& [name, key] : DRUMS)
    {
        if (name == text)
        {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace Korvale::Tavrine::Tools::LevelGen
