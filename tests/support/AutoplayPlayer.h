#pragma once

// A scripted player for whole-level runs: in the controls' slot of each frame it touches a side as
// soon as that side's next note has reached its beat, lets a short note go the frame after, and holds
// a long note until its end. It sees the level as the planet does and acts through the game's control
// handler, so a touch takes the same way as a real one. A rule may make it let chosen notes go by.

#include "game/level/PartCharacteristic.h"
#include "game/level/StaffType.h"

#include <functional>

namespace Korvale::Tavrine::Game::Controls
{
class IGameControlHandler;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class CircularStaffController;
class PlanetController;
} // namespace Korvale::Tavrine::Game::Scene::Planet

namespace Korvale::Testing
{

class AutoplayPlayer
{
public:
    // True to let the note of that part, side and index go by untouched.
    using MissRule =
        std::function<bool(const Tavrine::Game::Level::PartCharacteristic& part, bool isLeft, int noteIndex)>;

    AutoplayPlayer(const Tavrine::Game::Scene::Planet::PlanetController& planet,
                   Tavrine::Game::Controls::IGameControlHandler& handler, MissRule missRule = {});

    // Once per frame, after the planet's update and before its post-update.
    void PerformUpdate();
    void SetMissRule(MissRule rule) { missRule = std::move(rule); }
    // Touches begun so far, on both sides.
    int TouchesCount() const { return touches; }

private:
    struct Side
    {
        explicit Side(Tavrine::Game::Level::StaffType type)
            : staffType(type)
        {
        }

        Tavrine::Game::Level::StaffType staffType;
        // The note last seen reaching its beat, touched or let go by.
        Tavrine::Game::Level::PartCharacteristic part;
        int noteIndex = -1;
        // The touch of that note, while it lasts.
        const Tavrine::Game::Scene::Planet::CircularStaffController* heldStaff = nullptr;
        bool holding = false;
        bool releaseNextFrame = false;
    };

    void Update(Side& side);
    void Press(const Side& side);
    void Release(Side& side);

    const Tavrine::Game::Scene::Planet::PlanetController& planet;
    Tavrine::Game::Controls::IGameControlHandler& handler;
    MissRule missRule;
    Side left{Tavrine::Game::Level::StaffType::Left};
    Side right{Tavrine::Game::Level::StaffType::Right};
    int touches = 0;
};

} // namespace Korvale::Testing
