/*
 * Edits the rig's level files on disk and supplies the arithmetic for predicting the light they
 * should give. SceneryOptions hands AddScenery to the rig as its alterContent hook, and AddScenery
 * reads both section files, puts the new values in and writes them back. Shape turns a pulse's
 * phase into a weight and Mix applies that weight to two colours, so a test can work out a pulsing
 * colour without the code it checks.
 */
#pragma once

// The rig's level "orbit" with scenery of its own: each of its two sections pulses every light
// property at its own period and has its own background colours and back decorations (three screw
// blades in the first, streaming pentagon rings in the second), so that a test sees the values move
// and change from section to section.

#include "tests/game/scene/game/GameSceneRig.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Environment::Testing
{

using Game::Testing::GameSceneRig;
using Game::Testing::GameSceneRigOptions;
using nlohmann::json;

// A file that cannot be opened leaves nothing to parse, so the parser throws here and the caller
// gets no empty document.
inline json ReadJson(const std::filesystem::path& path)
{
    std::ifstream stream(path);
    return json::parse(stream);
}

inline void WriteJson(const std::filesystem::path& path, const json& document)
{
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a later ReadJson of the same path.
    std::ofstream(path, std::ios::trunc) << document.dump(1);
}

inline json Scenery(int index)
{
    // The index shifts the values apart: the intensity starts at 0.9 with a period of 1.0 for
    // index 0, and at 0.6 with a period of 1.5 for index 1.
    const float k = static_cast<float>(index);
    return {{"lightInensityPulsePeriod", 1.0 + 0.5 * k},
            {"lightIntensityInitial", 0.9 - 0.3 * k},
            {"lightIntensityPulse", 0.4},
            {"lightRotationType", "Tick"},
            {"lightRotationPulsePeriod", 1.5},
            {"lightRotationInitial", json::array({20.0 + 30 * k, -10, 0})},
            {"lightRotationPulse", json::array({10, 20, 0})},
            {"lightColorPulsePeriod", 2.0},
            {"lightColorHigh", json::array({1, 0.9 - 0.5 * k, 0.8, 1})},
            {"lightColorLow", json::array({0.2, 0.3, 1 - 0.6 * k, 1})},
            {"ambientLightColorPulsePeriod", 0.5 + k},
            {"ambientLightColorHigh", json::array({0.9, 0.8, 0.7 - 0.4 * k, 1})},
            {"ambientLightColorLow", json::array({0.5, 0.6 + 0.2 * k, 0.7, 1})}};
}

inline void AddScenery(const std::filesystem::path& root)
{
    const std::filesystem::path sections = root / "Levels/planet/orbit/sections";
    json first = ReadJson(sections / "first.section.json");
    json second = ReadJson(sections / "second.section.json");
    first["pulseConfig"] = Scenery(0);
    second["pulseConfig"] = Scenery(1);
    // This is a copy, so later changes to it do not reach the first section's document. The second
    // section gets the same copy with one colour changed, which replaces the appearance it had.
    json appearance = first["appearanceConfig"];
    appearance["backgroundColor"] = {0.2, 0.1, 0.4, 1};
    appearance["backgroundGradColor"] = {0.5, 0.2, 0.3, 1};
    appearance["leftAppearanceConfig"]["backGradColor"] = {0.3, 0.3, 0.1, 1};
    appearance["leftAppearanceConfig"]["backGradActiveColor"] = {0.9, 0.8, 0.2, 1};
    appearance["rightAppearanceConfig"]["backGradColor"] = {0.1, 0.2, 0.3, 1};
    appearance["rightAppearanceConfig"]["backGradActiveColor"] = {0.2, 0.6, 0.9, 1};
    first["appearanceConfig"] = appearance;
    appearance["backgroundColor"] = {0.6, 0.5, 0.1, 1};
    second["appearanceConfig"] = appearance;
    json effects = first["effectsConfig"];
    effects["backDecorationsConfig"] = json::array(
        {{{"type", "Screw"},
          {"specificJson", {{"partsCount", 3}, {"startWidth", 0.1}, {"endWidth", 0.8}, {"scaleAll", false}}},
          {"colors", json::array({{1, 0.5, 0.5, 0.4}})},
          {"period", 2.0},
          {"timeShift", 0}}});
    first["effectsConfig"] = effects;
    // The copy still holds the first section's screw. Assigning the whole list replaces it, so the
    // second section has the rings alone.
    effects["backDecorationsConfig"] =
        json::array({{{"type", "Central"},
                      {"specificJson", {{"type", "Ngon"}, {"n", 5}, {"width", 0.1}, {"speed", 3}}},
                      {"colors", json::array({{0.5, 1, 0.5, 0.6}, {0.5, 0.5, 1, 0.6}})},
                      {"period", 1.0},
                      {"timeShift", 0.25}}});
    second["effectsConfig"] = effects;
    WriteJson(sections / "first.section.json", first);
    WriteJson(sections / "second.section.json", second);
}

inline GameSceneRigOptions SceneryOptions(bool autoplay = true)
{
    GameSceneRigOptions options;
    options.autoplay = autoplay;
    options.alterContent = AddScenery;
    return options;
}

// sin(pi * p), written out again so that the tests do not lean on the controllers' own helper.
inline float Shape(float relativePulse)
{
    // The weight is 0 at phase 0, 1 at phase 0.5 and back to about 0 at phase 1, so each period
    // has one smooth swing with no jump where it repeats.
    return std::sin(std::numbers::pi_v<float> * relativePulse);
}

inline Engine::Color Mix(Engine::Color a, Engine::Color b, float t)
{
    // The weight is not clamped and alpha is mixed like the other channels. Going from 1 to 0.2
    // with a weight of 0.5 gives 0.6.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline void ExpectColorNear(Engine::Color actual, Engine::Color expected, float tolerance = 1e-4F)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

} // namespace Korvale::Tavrine::Game::Scene::Environment::Testing
