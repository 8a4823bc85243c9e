#pragma once

// One bar of a long note's row: it grows a little more steadily than a short note's bar, widens when
// a jump lifts it so that the row stays edge to edge, and can start its jump already under way, in
// phase with the bar matched first.

#include "game/scene/planet/CircularNoteBarController.h"

namespace Korvale::Tavrine::Game::Scene::Planet
{

class LongNoteBarController final : public CircularNoteBarController
{
public:
    static constexpr float SCALE_MULT_Y_DIM_FACTOR = 0.25F;

    explicit LongNoteBarController(Settings settings);

    // Starts the jump initJumpProgress seconds in, and the bar is matched.
    void StartJumpRaw(float initJumpProgress, float jumpDuration);

private:
    void UpdateScaleMultiplier(float jumpShift) override;
    void ApplyScaledScale(Engine::Vector3 newLocalScale) override;
    Engine::Vector3 GetScaleInRunningState(float relativeFrontPos) const override;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
