/*
 * Opens a scene holding a single camera, whose clear colour comes from a JSON text resource. A
 * missing resource or an unusable colour throws, and the scene manager's failure handler turns
 * that into the message the player or the run sees.
 */
#include "app/BlankSceneBuilder.h"

#include "engine/render/Camera.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Korvale::Tavrine::App
{

void BlankSceneBuilder::Build(Engine::Scene& scene)
{
    const auto tuning = scene.Context().resources.Load<Engine::TextAsset>(TUNING_PATH);
    if (!tuning)
    {
        throw std::runtime_error(std::string("The tuning values '") + TUNING_PATH + "' are missing.");
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object, so it
    // ends in the clearColor error below instead of a parse exception. The is_object test must
    // come first because value() throws on anything else.
    const auto values = nlohmann::json::parse(tuning->text, nullptr, false);
    const auto color = values.is_object() ? values.value("clearColor", nlohmann::json()) : nlohmann::json();
    // is_number comes before the range test, so a string in the array is refused without being
    // compared. [0, 0.5, 1, 1] passes; three entries, or a 255, do not.
    if (!color.is_array() || color.size() != 4 ||
        !std::all_of(color.begin(), color.end(),
                     [](const auto& c) { return c.is_number() && c >= 0 && c <= 1; }))
    {
        throw std::runtime_error("clearColor must be four numbers from 0 to 1 (r, g, b, a).");
    }
    auto& camera = scene.CreateObject("Main Camera").AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(
        {color[0].get<float>(), color[1].get<float>(), color[2].get<float>(), color[3].get<float>()});
}

} // namespace Korvale::Tavrine::App
