/*
 * Writes a clip as lines of text, one per channel, note and gate interval after a first line for
 * the whole clip. The lists keep their order, so the same notes in another order give another
 * text; the name is not written, so it does not affect the key.
 */
#include "tools/levelgen/ClipRecipe.h"

#include <cstdio>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// Hexadecimal notation loses no bits, while a stream's default six digits would give two nearly
// equal times the same text.
std::string Exact(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

} // namespace

std::string ClipRecipe::Describe() const
{
    std::ostringstream text;
    text << "clip " << Exact(seconds) << " loop " << loop << " overlap " << Exact(loopOverlapSeconds)
         << " fade " << Exact(fadeOutSeconds) << '\n';
    for (const ClipChannel& c : channels)
    {
        const PartSound& s = c.sound;
        text << "channel " << c.channel << ' ' << s.bank << ' ' << s.program << ' ' << s.volume << ' '
             << s.pan << ' ' << s.reverb << ' ' << s.chorus << '\n';
    }
    for (const ClipNote& n : notes)
    {
        text << "note " << Exact(n.start) << ' ' << Exact(n.end) << ' ' << n.channel << ' ' << n.key << ' '
             << n.velocity << '\n';
    }
    for (const auto& [from, to] : gate)
    {
        text << "gate " << Exact(from) << ' ' << Exact(to) << '\n';
    }
    return text.str();
}

} // namespace Korvale::Tavrine::Tools::LevelGen
