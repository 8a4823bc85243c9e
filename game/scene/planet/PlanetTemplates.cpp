/*
 * Describes each planet object as a template, a name with a function that adds components to the
 * object it is given, and assembles the pools and the controller from these templates. Build takes
 * the physics world from the planet's scene, hands each pool the template it copies and puts the
 * controller on the same object as the parts it looks up there. The templates copy the values they
 * need out of the settings, but the bar templates hold the physics world by reference, so it must
 * outlive them and the pools that keep them.
 */
#include "game/scene/planet/PlanetTemplates.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/level/LevelValidator.h"
#include "game/scene/planet/CircularStaffReservoir.h"
#include "game/scene/planet/LongNoteController.h"
#include "game/scene/planet/NoteBarGlowController.h"
#include "game/scene/planet/NotesReservoir.h"
#include "game/scene/planet/PlanetSettings.h"
#include "game/scene/planet/ShortNoteController.h"
#include "game/scene/planet/reservoir/LongNoteBarsReservoir.h"
#include "game/scene/planet/reservoir/LongNotesReservoir.h"
#include "game/scene/planet/reservoir/ShortNotesReservoir.h"

#include <memory>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

// Every copy draws its own explosion, so that bars fly apart differently yet the same in every run.
template <class Bar>
Engine::SceneTemplate BarTemplate(const char* name, const PlanetSettings& settings,
                                  Engine::PhysicsWorld& physics, Engine::Vector3 scale)
{
    auto quad = Engine::Mesh::CreateQuad();
    // The count sits behind a shared pointer so that every copy of this template continues the
    // same count. A plain captured number would be copied with the function, and each holder of a
    // copy would start again at the same seed.
    auto copies = std::make_shared<unsigned int>(0);
    return {name, [settings, &physics, scale, quad, copies](Engine::SceneObject& root)
            {
                root.GetTransform().SetLocalScale(scale);
                CircularNoteBarController::Settings barSettings = settings.bar;
                // With a configured seed of 100 the first bar gets 101 and the second 102. The sum
                // goes into a local copy of the settings, so the base seed stays at 100.
                barSettings.randomSeed += ++*copies;
                root.AddComponent<Bar>(barSettings);
                auto& block = root.AddComponent<Engine::MeshRenderer>();
                block.SetMesh(quad);
                block.SetMaterial(settings.barMaterial);
                Engine::RigidBodySettings body;
                // The body starts kinematic with collisions off, so forces and contacts do not
                // move the bar until its body is switched over.
                body.kinematic = true;
                body.mass = settings.barMass;
                body.linearDrag = settings.barLinearDrag;
                body.angularDrag = settings.barAngularDrag;
                body.detectCollisions = false;
                root.AddComponent<Engine::RigidBody>(physics, body);
                root.AddComponent<CircularNoteJumpController>(settings.jump);
                Engine::SceneObject& trail = root.CreateChild("Trail");
                trail.AddComponent<Engine::TrailRenderer>().SetWidth(settings.trailWidth);
                trail.AddComponent<NoteBarTrailController>(settings.trail);
                Engine::SceneObject& glow = root.CreateChild("Glow");
                auto& halo = glow.AddComponent<Engine::MeshRenderer>();
                halo.SetMesh(quad);
                halo.SetMaterial(settings.barGlowMaterial);
                glow.AddComponent<NoteBarGlowController>();
            }};
}

} // namespace

Engine::SceneTemplate PlanetTemplates::ShortNoteBar(const PlanetSettings& settings,
                                                    Engine::PhysicsWorld& physics)
{
    return BarTemplate<CircularNoteBarController>("ShortNoteBar", settings, physics,
                                                  settings.shortNoteBarScale);
}

// This call starts a seed count of its own, so the first long bar gets the same seed as the first
// short one.
Engine::SceneTemplate PlanetTemplates::LongNoteBar(const PlanetSettings& settings,
                                                   Engine::PhysicsWorld& physics)
{
    return BarTemplate<LongNoteBarController>("LongNoteBar", settings, physics, settings.longNoteBarScale);
}

Engine::SceneTemplate PlanetTemplates::ShortNote(const PlanetSettings& settings,
                                                 Engine::PhysicsWorld& physics)
{
    // The bar template is made once, when this function runs, and each note receives a copy of it,
    // so all short bars share one quad and one seed count. If it were made anew for each note,
    // every bar would be its template's first copy and get the same seed.
    return {"ShortNote", [ratio = settings.collapseTimeRatio,
                          bar = ShortNoteBar(settings, physics)](Engine::SceneObject& root)
            {
                root.AddComponent<ShortNoteController>(ratio, bar);
            }};
}

Engine::SceneTemplate PlanetTemplates::LongNote(const PlanetSettings& settings)
{
    return {"LongNote", [ratio = settings.collapseTimeRatio](Engine::SceneObject& root)
            {
                root.AddComponent<LongNoteController>(ratio);
            }};
}

Engine::SceneTemplate PlanetTemplates::Staff(const PlanetSettings& settings)
{
    return {"Staff", [maxNotes = settings.maxControlledNotesCount](Engine::SceneObject& root)
            {
                root.AddComponent<CircularStaffController>(maxNotes);
            }};
}

PlanetController& PlanetTemplates::Build(Engine::SceneObject& planetObject, const PlanetSettings& settings,
                                         PlanetController::Wiring wiring)
{
    Engine::PhysicsWorld& physics = planetObject.OwningScene().Context().physics;
    Engine::SceneObject& shortNotes = planetObject.CreateChild("ShortNotes");
    auto& shortPool = shortNotes.AddComponent<Reservoir::ShortNotesReservoir>(ShortNote(settings, physics),
                                                                              settings.shortNotePoolCapacity);
    Engine::SceneObject& longNotes = planetObject.CreateChild("LongNotes");
    auto& longPool = longNotes.AddComponent<Reservoir::LongNotesReservoir>(LongNote(settings),
                                                                           settings.longNotePoolCapacity);
    // The bars' pool must be on the same object as the long notes' pool, which looks it up there
    // when it initializes; adding it second is fine because that lookup comes later. With the
    // default sizes, 192 bars for 24 long notes come to 8 bars a note when all notes are in use.
    longNotes.AddComponent<Reservoir::LongNoteBarsReservoir>(LongNoteBar(settings, physics),
                                                             settings.longNoteBarPoolCapacity);
    // The controller looks up the components added below in its Initialize, so they may follow it
    // here but must be present before that call.
    auto& planet = planetObject.AddComponent<PlanetController>(settings.planet, wiring);
    planetObject.AddComponent<NotesReservoir>(&shortPool, &longPool);
    planetObject.AddComponent<CircularStaffReservoir>(Staff(settings), settings.staffPoolCapacity);
    planetObject.AddComponent<Level::LevelValidator>();
    return planet;
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
