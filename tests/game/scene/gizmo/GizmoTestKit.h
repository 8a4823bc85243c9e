/*
 * Prepares a game scene with known gizmo colours and finds its live objects for the tests.
 * GizmoOptions passes AddGizmoColors to the rig as its content change, which writes the table in
 * Colors into the section files; tests then compare the running scene with that same table. Tuning
 * values come instead from the shipped scene file, so expectations follow it when it is retuned.
 * The lookups return references into the rig's scene and throw std::logic_error when a gizmo or
 * glow is not there, so a test stops at the lookup and not at a later null.
 */
#pragma once

// The game scene rig's level "orbit" with gizmo and crust colours of its own: the two sections give
// each side its own gizmo, glow and crust colours, the left glow shines only in the first section
// and the right one only in the second, so that a test sees every value move and every glow come and
// go. Also finds the scene's real gizmos, glows and crust.

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/gizmo/GizmoController.h"
#include "game/scene/gizmo/GizmoGlowController.h"
#include "game/scene/gizmo/PlanetCrustController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/RendererUtils.h"
#include "tests/game/scene/environment/EnvironmentTestKit.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Korvale::Tavrine::Game::Scene::Gizmo::Testing
{

using Environment::Testing::ExpectColorNear;
using Environment::Testing::Mix;
using Game::Testing::GameSceneRig;
using Game::Testing::GameSceneRigOptions;
using nlohmann::json;

// The order red, green, blue, alpha is the form in which all the colours below go into the section
// files.
inline json Rgba(const Engine::Color& color)
{
    return json::array({color.r, color.g, color.b, color.a});
}

// One side's gizmo colours in one section.
struct SideColors
{
    // The tables in Colors fill these fields by position, not by name. Reordering the fields or
    // adding one in the middle would still compile in many cases but put colours in the wrong
    // place.
    Engine::Color gizmo;
    Engine::Color disabled;
    Engine::Color highlighted;
    Engine::Color outline;
    float outlineWidth;
    Engine::Color glow;
    Engine::Color glowDisabled;
    // Its alpha also decides whether the side has a glow at all in the section, apart from the
    // alpha of the glow colour itself.
    Engine::Color glowHighlighted;
};

struct SectionColors
{
    SideColors left;
    SideColors right;
    // These three belong to the section as a whole, so they are written beside the two side
    // configurations and not into them.
    Engine::Color planet;
    Engine::Color planetOutline;
    float planetOutlineWidth;
};

// A highlighted glow colour of alpha 0.01 leaves that side without a glow in that section.
inline const SectionColors& Colors(int section)
{
    // Both tables are built once, on the first call, and live until the program ends, so tests may
    // keep references such as Colors(0).left across frames.
    static const SectionColors FIRST{{{0.8F, 0.2F, 0.1F, 1},
                                      {0.3F, 0.1F, 0.1F, 1},
                                      {1, 0.9F, 0.5F, 1},
                                      {0.1F, 0.1F, 0.4F, 1},
                                      8.0F,
                                      {0.9F, 0.4F, 0.2F, 0.6F},
                                      {0.2F, 0.2F, 0.2F, 0.3F},
                                      {1, 1, 0.6F, 0.9F}},
                                     {{0.1F, 0.3F, 0.9F, 1},
                                      {0.1F, 0.1F, 0.3F, 1},
                                      {0.6F, 0.9F, 1, 1},
                                      {0.4F, 0.1F, 0.1F, 1},
                                      6.0F,
                                      {0.2F, 0.5F, 0.9F, 0.5F},
                                      {0.1F, 0.1F, 0.2F, 0.2F},
                                      {0.7F, 0.9F, 1, 0.01F}},
                                     {0.2F, 0.6F, 0.3F, 1},
                                     {0.9F, 0.9F, 0.2F, 1},
                                     0.4F};
    // The values differ from the first section in both directions: the left outline widens from 8
    // to 12 while the right one narrows from 6 to 3, so a change that only works one way shows up.
    static const SectionColors SECOND{{{0.2F, 0.8F, 0.3F, 1},
                                       {0.1F, 0.3F, 0.1F, 1},
                                       {0.7F, 1, 0.7F, 1},
                                       {0.5F, 0.5F, 0.1F, 1},
                                       12.0F,
                                       {0.3F, 0.9F, 0.4F, 0.7F},
                                       {0.1F, 0.2F, 0.1F, 0.3F},
                                       {0.8F, 1, 0.8F, 0.01F}},
                                      {{0.9F, 0.7F, 0.1F, 1},
                                       {0.3F, 0.2F, 0.1F, 1},
                                       {1, 1, 0.6F, 1},
                                       {0.1F, 0.4F, 0.4F, 1},
                                       3.0F,
                                       {1, 0.8F, 0.2F, 0.8F},
                                       {0.3F, 0.3F, 0.1F, 0.4F},
                                       {1, 1, 0.7F, 0.9F}},
                                      {0.7F, 0.2F, 0.5F, 1},
                                      {0.1F, 0.8F, 0.9F, 1},
                                      1.2F};
    // Any index other than 0 gives the second section's colours; there is no range check.
    return section == 0 ? FIRST : SECOND;
}

// Sets only the listed keys and leaves the rest of the side's configuration as it was read. A key
// that is not there yet is created, so a misspelt name would add an entry without any error.
inline void WriteSide(json& side, const SideColors& colors)
{
    side["gizmoColor"] = Rgba(colors.gizmo);
    side["gizmoDisabledColor"] = Rgba(colors.disabled);
    side["gizmoHighlightedColor"] = Rgba(colors.highlighted);
    side["gizmoOutlineColor"] = Rgba(colors.outline);
    side["gizmoOutlineWidth"] = colors.outlineWidth;
    side["gizmoGlowColor"] = Rgba(colors.glow);
    side["gizmoGlowDisabledColor"] = Rgba(colors.glowDisabled);
    side["gizmoGlowHighlightedColor"] = Rgba(colors.glowHighlighted);
    // The same distance is used for both sides and both sections, so it plays no part in the
    // differences the tests look for.
    side["gizmoGlowZDistance"] = 0.5;
}

inline void AddGizmoColors(const std::filesystem::path& root)
{
    // The scenery is added before the section files are read, so that whatever this step puts into
    // them is kept when they are written back below.
    Environment::Testing::AddScenery(root);
    const std::filesystem::path sections = root / "Levels/planet/orbit/sections";
    // The position in this list is the index into Colors, so the order of the files must match the
    // order of the sections in the level.
    const char* files[2] = {"first.section.json", "second.section.json"};
    for (int index = 0; index < 2; ++index)
    {
        json section = Environment::Testing::ReadJson(sections / files[index]);
        // A reference into the document just read: the edits below land in section itself, which
        // is why writing section back is enough.
        json& appearance = section["appearanceConfig"];
        WriteSide(appearance["leftAppearanceConfig"], Colors(index).left);
        WriteSide(appearance["rightAppearanceConfig"], Colors(index).right);
        appearance["planetColor"] = Rgba(Colors(index).planet);
        appearance["outlineColor"] = Rgba(Colors(index).planetOutline);
        appearance["planetOutlineWidth"] = Colors(index).planetOutlineWidth;
        Environment::Testing::WriteJson(sections / files[index], section);
    }
}

inline GameSceneRigOptions GizmoOptions(bool autoplay = true)
{
    GameSceneRigOptions options;
    options.autoplay = autoplay;
    // Only the function is stored here; the files are changed when the rig calls it with the
    // content root it works on.
    options.alterContent = AddGizmoColors;
    return options;
}

// The shipped scene's tuning value under "gizmos".
inline float GizmoTuning(const char* name)
{
    // Read from the shipped content directory, not from the rig's altered copy. A name that is not
    // under "gizmos" makes at() throw instead of giving a default.
    const json scene = Environment::Testing::ReadJson(std::filesystem::path(TAVRINE_CONTENT_DIR) / "scenes" /
                                                      "GameScene.json");
    return scene.at("gizmos").at(name).get<float>();
}

// The shipped scene's tuning value under "planet".
inline float PlanetTuning(const char* name)
{
    // The file is parsed again on every call, so a test should take the value once and not inside
    // its frame loop.
    const json scene = Environment::Testing::ReadJson(std::filesystem::path(TAVRINE_CONTENT_DIR) / "scenes" /
                                                      "GameScene.json");
    return scene.at("planet").at(name).get<float>();
}

inline Planet::PlanetController& PlanetOf(GameSceneRig& rig)
{
    return rig.Find<Planet::PlanetController>();
}

inline GizmoController& GizmoOf(GameSceneRig& rig, bool left)
{
    Planet::PlanetController& planet = PlanetOf(rig);
    // The planet's gizmo is cast down to the game's own class. The cast gives null both for a
    // missing gizmo and for one of another class, so a single check covers both.
    auto* gizmo = dynamic_cast<GizmoController*>(left ? planet.GizmoLeft() : planet.GizmoRight());
    if (gizmo == nullptr)
    {
        throw std::logic_error("The scene's gizmos are not the game's own.");
    }
    return *gizmo;
}

// Looks only at the scene's top-level objects, not at their children, and returns the first one
// whose name matches exactly.
inline Engine::SceneObject& RootNamed(GameSceneRig& rig, const std::string& name)
{
    Engine::Scene& scene = rig.GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
    {
        if (scene.Root(i).Name() == name)
        {
            return scene.Root(i);
        }
    }
    throw std::logic_error("The scene has no object " + name + ".");
}

inline GizmoGlowController& GlowOf(GameSceneRig& rig, bool left)
{
    // The glow is found by the name of its own top-level object and not through its gizmo, so
    // renaming these objects in the scene breaks the lookup.
    auto* glow =
        RootNamed(rig, left ? "GizmoLeftGlow" : "GizmoRightGlow").GetComponent<GizmoGlowController>();
    if (glow == nullptr)
    {
        throw std::logic_error("The gizmo has no glow.");
    }
    return *glow;
}

// The colour last written into a drawable's "_Color".
inline Engine::Color WrittenColor(const Engine::Component& component)
{
    // The component's object must also carry a MeshRenderer, since the pointer is used unchecked.
    // The value comes from that renderer's own overrides, not from a shared material.
    const auto* drawable = component.Owner().GetComponent<Engine::MeshRenderer>();
    return drawable->Overrides().GetColor(Library::Utils::RendererUtils::COLOR_IDENTIFIER);
}

} // namespace Korvale::Tavrine::Game::Scene::Gizmo::Testing
