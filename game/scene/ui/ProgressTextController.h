#pragma once

// The section number beside the progress bar, "2 / 4", in the active section's side colour and
// written as the player's language writes numbers.

#include "engine/scene/Component.h"
#include "game/scene/ui/IProgressTextController.h"

#include <string>

namespace Korvale::Engine
{
class Text;
}

namespace Korvale::Tavrine::Common::UI
{
class IHudTexts;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class ProgressTextController final : public Engine::Component, public IProgressTextController
{
public:
    // `texts` and `playedGame` must be given (argument-null failures naming them).
    ProgressTextController(const Common::UI::IHudTexts* texts, const General::LoadedGame* playedGame);

    // Takes the text of its own object and empties it; an invalid-operation failure without one.
    void Initialize() override;
    void HandleSectionUpdate(int sectionIndex, const Level::LevelSection& levelSection) override;

    Engine::Text& ProgressText() const { return *progressText; }

private:
    const Common::UI::IHudTexts* texts;
    const General::LoadedGame* playedGame;
    Engine::Text* progressText = nullptr;
    // Kept, so a new section writes its number without allocating.
    std::string number;
    std::string count;
    std::string label;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
