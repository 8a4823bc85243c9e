#pragma once

// Reads one group of a scene's tuning values (a JSON object of the scene's tuning file, or the file
// itself), each value checked against its range and refused with the field's path
// (Engine::ContentJson::FormatError).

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
    // The document itself, for the values kept outside any group; not an object is a format error.
    explicit SceneTuningGroup(const nlohmann::json& document);
    // The object `name` of `document`; missing or not an object is a format error.
    SceneTuningGroup(const nlohmann::json& document, const std::string& name);

    // The object `name` of this group, whose fields are named by their path through this group.
    SceneTuningGroup Group(const char* name) const;

    float Float(const char* name, float min, float max) const;
    // Without an upper bound.
    float FloatAtLeast(const char* name, float min) const;
    float FloatAbove(const char* name, float min) const;
    int Int(const char* name, int min, int max) const;
    bool Bool(const char* name) const;
    std::string Text(const char* name) const;
    // For keys and paths, which an empty text would leave pointing nowhere.
    std::string NonEmptyText(const char* name) const;
    Engine::Color Color(const char* name) const;
    Engine::Vector2 Vector2(const char* name, float min, float max) const;
    Engine::Vector2 Vector2Above(const char* name, float min) const;
    Engine::Vector3 Vector3(const char* name, float min, float max) const;
    Engine::AnimationCurve Curve(const char* name) const;
    // Any other field is refused, so a misspelt value never passes silently.
    void Known(std::initializer_list<std::string_view> names) const;

private:
    SceneTuningGroup(const nlohmann::json& parent, std::string_view parentPath, std::string_view name);

    const nlohmann::json& Field(const char* name) const;

    std::string path;
    const nlohmann::json& values;
};

} // namespace Korvale::Tavrine::Common
