/*
 * Tells the resource manager how to turn the bytes of each rendering asset into a shared constant
 * object. Textures and fonts are decoded directly, while gradients and curves go through Parse and
 * then through the matching ContentJson reader.
 */
#include "engine/render/RenderAssets.h"

#include "engine/render/AnimationCurve.h"
#include "engine/render/Font.h"
#include "engine/render/Gradient.h"
#include "engine/render/Texture.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"

#include <nlohmann/json.hpp>

namespace Korvale::Engine
{
namespace
{

// Turns the JSON library's parse_error into ContentJson's own error, so for bad syntax the loaders
// do not expose the library's exception type.
nlohmann::json Parse(const std::string& bytes)
{
    try
    {
        return nlohmann::json::parse(bytes);
    }
    catch (const nlohmann::json::parse_error& error)
    {
        throw ContentJson::FormatError("", std::string("The file is not JSON: ") + error.what());
    }
}

} // namespace

void RenderAssets::Register(ResourceManager& resources)
{
    resources.RegisterType<Texture>("texture", {".png"},
                                    [](const std::string& bytes)
                                    { return std::shared_ptr<const Texture>(Texture::Decode(bytes)); });
    resources.RegisterType<Font>("font", {".ttf", ".otf"},
                                 [](const std::string& bytes)
                                 { return std::shared_ptr<const Font>(Font::Decode(bytes)); });
    // Gradients and curves both use the .json extension, so the extension alone cannot tell which
    // reader a file needs.
    resources.RegisterType<Gradient>(
        "gradient", {".json"},
        [](const std::string& bytes)
        { return std::make_shared<const Gradient>(ContentJson::ReadGradient(Parse(bytes), "")); });
    resources.RegisterType<AnimationCurve>("curve", {".json"},
                                           [](const std::string& bytes) {
                                               return std::make_shared<const AnimationCurve>(
                                                   ContentJson::ReadAnimationCurve(Parse(bytes), ""));
                                           });
}

} // namespace Korvale::Engine
