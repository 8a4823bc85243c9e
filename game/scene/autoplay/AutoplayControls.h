#pragma once

// The built-in player, as one more kind of the game's controls: it touches a side at the exact moment
// each of that side's notes reaches its beat shifted by the offset (the press carries that moment, so
// the frame rate changes nothing), lets a short note go the frame after and holds a long note to its
// end, and it collects every diamond it sees in the middle of its active phase. It reads the level
// as the planet does and acts through the game's control handler, as a player's touch would. The
// launcher's autoplay and the whole-level tests and benchmarks play with it; a rule may make it let
// chosen notes go by. In a tutorial break it does what the tutorial's hand shows: it touches the
// side the break holds (and holds a long note), or collects the diamond.

#include "game/controls/IGameControls.h"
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
class IGizmoController;
class PlanetController;
} // namespace Korvale::Tavrine::Game::Scene::Planet

namespace Korvale::Tavrine::Game::Scene::Game
{
class ITutorialController;
}

namespace Korvale::Tavrine::Game::Scene::Autoplay
{

class AutoplayControls final : public Tavrine::Game::Controls::IGameControls
{
public:
    // True to let the note of that part, side and index go by untouched.
    using MissRule = std::function<bool(const Level::PartCharacteristic& part, bool isLeft, int noteIndex)>;

    // offsetSeconds > 0 presses late, < 0 early.
    AutoplayControls(const Planet::PlanetController& planet,
                     Tavrine::Game::Controls::IGameControlHandler& handler, double offsetSeconds = 0.0,
                     MissRule missRule = {}, const Game::ITutorialController* tutorial = nullptr);

    bool IsLeftActionActive(Engine::Vector2& coords) const override;
    bool IsRightActionActive(Engine::Vector2& coords) const override;
    bool IsMiddleActionActive(Engine::Vector2& coords) const override;
    // Plays while the level runs; between the planet's update and its post-update.
    void Update(bool isRunning) override;

    void SetMissRule(MissRule rule) { missRule = std::move(rule); }
    // Touches begun so far, on both sides.
    int TouchesCount() const { return touches; }

private:
    struct Side
    {
        Level::StaffType staffType;
        // The note last seen reaching its beat, touched or let go by.
        Level::PartCharacteristic part = Level::PartCharacteristic::Undefined();
        int noteIndex = -1;
        // The touch of that note, while it lasts.
        const Planet::CircularStaffController* heldStaff = nullptr;
        bool holding = false;
        bool releaseNextFrame = false;
    };

    void UpdateSide(Side& side);
    bool IsSideActive(const Side& side, const Planet::IGizmoController* gizmo, Engine::Vector2& coords) const;
    // Presses every note of the staff whose moment lies in this frame's step, which ends at the
    // staff's current beat and is `stepBeats` long.
    void PressNotesInStep(Side& side, const Planet::CircularStaffController& staff, double stepBeats);
    void UpdateMiddle();
    void FollowTutorialBreak();
    void Hold(Side& side, const Planet::CircularStaffController& staff, int noteIndex);
    void Press(const Side& side, double secondsBeforePoll);
    void Release(Side& side);

    const Planet::PlanetController& planet;
    Tavrine::Game::Controls::IGameControlHandler& handler;
    double offsetSeconds;
    MissRule missRule;
    const Game::ITutorialController* tutorial;
    Side left{Level::StaffType::Left};
    Side right{Level::StaffType::Right};
    int touches = 0;
    bool middleHeld = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Autoplay
