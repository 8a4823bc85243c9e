#pragma once

// How a side's bars are divided along their length: the fade-in at the rim, then the start colour,
// the blend and the end colour, the blend's place moving from section to section.

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class IBandsDivisionInfo
{
public:
    virtual ~IBandsDivisionInfo() = default;
    virtual float InitPartLength() const = 0;
    // Where the blend starts and ends, past the fade-in.
    virtual float DynamicStartOffset() const = 0;
    virtual float DynamicEndOffset() const = 0;
    // The length of a bar at value 1.
    virtual float TotalLength() const = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
