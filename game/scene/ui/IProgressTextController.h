#pragma once

// The section number beside the progress bar ("2 / 4"), as the HUD drives it: told of every new
// active section.

namespace Korvale::Tavrine::Game::Level
{
struct LevelSection;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class IProgressTextController
{
public:
    virtual ~IProgressTextController() = default;

    virtual void Initialize() = 0;
    virtual void HandleSectionUpdate(int sectionIndex, const Level::LevelSection& levelSection) = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
