#pragma once

// Reads one group of a scene's tuning values (a JSON object of the scene's tuning file), each value
// checked against its range and refused with the field's path (Engine::ContentJson::FormatError).

#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Common
{

class SceneTuningGroup
{
public:
    // The object `name` of `document`; missing or not an object is a format error.
    SceneTuningGroup(const nlohmann::json& document, const std::string& name);

    float Float(const char* name, float min, float max) const;
    int Int(const char* name, int min, int max) const;
    bool Bool(const char* name) const;
    std::string Text(const char* name) const;
    Engine::Color Color(const char* name) const;
    Engine::Vector2 Vector2(const char* name, float min, float max) const;
    Engine::Vector3 Vector3(const char* name, float min, float max) const;
    Engine::AnimationCurve Curve(const char* name) const;
    // Any other field is refused, so a misspelt value never passes silently.
    void Known(std::initializer_list<std::string_view> names) const;

private:
    const nlohmann::json& Field(const char* name) const;

    std::string path;
    const nlohmann::json& values;
};

} // namespace Korvale::Tavrine::Common
