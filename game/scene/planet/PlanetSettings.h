#pragma once

// Every tuning value of the planet and of what it is made of: the planet's timing, the sizes of its
// pools, and the looks and motions of notes, bars, jumps and trails. The game scene reads them with
// its other tuning values; PlanetTemplates builds the planet from them.

#include "engine/core/Vector.h"
#include "engine/physics/RigidBodySettings.h"
#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/CircularNoteJumpController.h"
#include "game/scene/planet/NoteBarTrailController.h"
#include "game/scene/planet/PlanetController.h"

#include <memory>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

struct PlanetSettings
{
    PlanetController::Settings planet;

    // The most notes one staff may hold.
    int maxControlledNotesCount = 64;
    // Two per verse part on screen: finishing, current, canceled and next parts.
    int staffPoolCapacity = 10;
    int shortNotePoolCapacity = 96;
    int longNotePoolCapacity = 24;
    int longNoteBarPoolCapacity = 192;

    // Share of a staff's back span that a canceled cycle's notes take to fade out.
    float collapseTimeRatio = 0.5F;

    // The full sizes of the bars: x along the rim, y outwards, z in depth.
    Engine::Vector3 shortNoteBarScale{0.3F, 0.18F, 0.1F};
    Engine::Vector3 longNoteBarScale{0.16F, 0.18F, 0.1F};
    CircularNoteBarController::Settings bar;
    CircularNoteJumpController::Settings jump;
    NoteBarTrailController::Settings trail;
    float trailWidth = 0.08F;
    // The bars' block and the halo over it. Both must blend by their colour's alpha, or notes that the
    // rules fade (blind mode, collapsing cycles) are drawn in full; none draws with the default
    // opaque look.
    std::shared_ptr<Engine::Material> barMaterial;
    std::shared_ptr<Engine::Material> barGlowMaterial;
    // An exploded bar's body.
    float barMass = 0.2F;
    float barLinearDrag = 0.5F;
    float barAngularDrag = 0.5F;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet
