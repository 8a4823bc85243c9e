#pragma once

// One lit segment of the progress bar, shown over a matched span: it fades in, grows behind the
// cursor the first time it is shown, and fades out when its section is over. The bar's pool hands
// it out and takes it back.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/LinearColorChanger.h"

namespace Korvale::Engine
{
class IFrameClock;
class SpriteRenderer;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::UI
{

class GameProgressController;
class ProgressPartition;

class ProgressPartitionController final : public Engine::Component
{
public:
    // Seconds over which the segment fades in and out.
    ProgressPartitionController(float apperanceTime, float disapperanceTime);

    // Takes the sprite of its own object and hides itself; an argument-null failure naming
    // `progressController`, an invalid-operation failure without a sprite.
    void Initialize(GameProgressController* progressController);
    // Shows the segment over `partition` (argument-null failure naming it), drawn in `orderNumber`,
    // fading in to `color` and growing behind the cursor.
    void Activate(ProgressPartition* partition, Engine::Color color, int orderNumber);
    void StartDissapearance();
    void Deactivate();
    void PerformUpdate(bool isRunning);
    void PlaceInScene();
    // From now on the segment is drawn over its whole span.
    void HandleFirstApperanceDone() { firstTimeAppearance = false; }

    // None while idle.
    ProgressPartition* Partition() const { return partition; }
    bool FirstTimeAppearance() const { return firstTimeAppearance; }
    Engine::SpriteRenderer& Renderer() const { return *rendererComponent; }

private:
    float apperanceTime;
    float disapperanceTime;
    Engine::SpriteRenderer* rendererComponent = nullptr;
    const Engine::IFrameClock* clock = nullptr;
    Library::Utils::LinearColorChanger colorChanger;
    ProgressPartition* partition = nullptr;
    GameProgressController* progressController = nullptr;
    bool firstTimeAppearance = false;
    Engine::Color fullColor;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
