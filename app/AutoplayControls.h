#pragma once

// The launcher's built-in player, as one more kind of the game's controls: in the controls' slot of
// each running frame it touches a side once that side's next note has reached its beat (shifted by
// the offset), lets a short note go the frame after and holds a long note to its end. It reads the
// level as the planet does and acts through the game's control handler, as a player's touch would.

#include "game/controls/IGameControls.h"
#include "game/level/PartCharacteristic.h"
#include "game/level/StaffType.h"

namespace Korvale::Tavrine::Game::Controls
{
class IGameControlHandler;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class CircularStaffController;
class PlanetController;
} // namespace Korvale::Tavrine::Game::Scene::Planet

namespace Korvale::Tavrine::App
{

class AutoplayControls final : public Game::Controls::IGameControls
{
public:
    // offsetSeconds > 0 presses late, < 0 early.
    AutoplayControls(const Game::Scene::Planet::PlanetController& planet,
                     Game::Controls::IGameControlHandler& handler, double offsetSeconds);

    bool IsLeftActionActive(Engine::Vector2& coords) const override;
    bool IsRightActionActive(Engine::Vector2& coords) const override;
    bool IsMiddleActionActive(Engine::Vector2& coords) const override;
    void Update(bool isRunning) override;

private:
    struct Side
    {
        Game::Level::StaffType staffType;
        Game::Level::PartCharacteristic part = Game::Level::PartCharacteristic::Undefined();
        int noteIndex = -1;
        const Game::Scene::Planet::CircularStaffController* heldStaff = nullptr;
        bool holding = false;
        bool releaseNextFrame = false;
    };

    void UpdateSide(Side& side);
    void Press(const Side& side);
    void Release(Side& side);

    const Game::Scene::Planet::PlanetController& planet;
    Game::Controls::IGameControlHandler& handler;
    double offsetSeconds;
    Side left{Game::Level::StaffType::Left};
    Side right{Game::Level::StaffType::Right};
};

} // namespace Korvale::Tavrine::App
