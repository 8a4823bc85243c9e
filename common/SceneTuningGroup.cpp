#include "common/SceneTuningGroup.h"

#include "engine/resources/ContentJson.h"

#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Common
{

using Engine::ContentJson;

namespace
{

std::string Number(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
    {
        text.pop_back();
    }
    return text;
}

const nlohmann::json& Member(const nlohmann::json& object, const std::string& objectPath,
                             const std::string& name)
{
    const auto found = object.find(name);
    if (found == object.end())
    {
        throw ContentJson::FormatError(ContentJson::Member(objectPath, name), "is missing");
    }
    return *found;
}

void RequireRange(float value, float min, float max, const std::string& fieldPath, const char* what)
{
    if (!(value >= min && value <= max))
    {
        throw ContentJson::FormatError(fieldPath,
                                       std::string(what) + " from " + Number(min) + " to " + Number(max));
    }
}

} // namespace

SceneTuningGroup::SceneTuningGroup(const nlohmann::json& document, const std::string& name)
    : path(name)
    , values(ContentJson::RequireObject(Member(document, "", name), name))
{
}

const nlohmann::json& SceneTuningGroup::Field(const char* name) const
{
    return Member(values, path, name);
}

float SceneTuningGroup::Float(const char* name, float min, float max) const
{
    const std::string fieldPath = ContentJson::Member(path, name);
    const float value = ContentJson::ReadFloat(Field(name), fieldPath);
    RequireRange(value, min, max, fieldPath, "must be");
    return value;
}

int SceneTuningGroup::Int(const char* name, int min, int max) const
{
    const std::string fieldPath = ContentJson::Member(path, name);
    const int value = ContentJson::ReadInt(Field(name), fieldPath);
    if (value < min || value > max)
    {
        throw ContentJson::FormatError(fieldPath,
                                       "must be from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

bool SceneTuningGroup::Bool(const char* name) const
{
    return ContentJson::ReadBool(Field(name), ContentJson::Member(path, name));
}

std::string SceneTuningGroup::Text(const char* name) const
{
    return ContentJson::ReadString(Field(name), ContentJson::Member(path, name));
}

Engine::Color SceneTuningGroup::Color(const char* name) const
{
    return ContentJson::ReadColor(Field(name), ContentJson::Member(path, name));
}

Engine::Vector2 SceneTuningGroup::Vector2(const char* name, float min, float max) const
{
    const std::string fieldPath = ContentJson::Member(path, name);
    const Engine::Vector2 value = ContentJson::ReadVector2(Field(name), fieldPath);
    for (const float component : {value.x, value.y})
    {
        RequireRange(component, min, max, fieldPath, "components must be");
    }
    return value;
}

Engine::Vector3 SceneTuningGroup::Vector3(const char* name, float min, float max) const
{
    const std::string fieldPath = ContentJson::Member(path, name);
    const Engine::Vector3 value = ContentJson::ReadVector3(Field(name), fieldPath);
    for (const float component : {value.x, value.y, value.z})
    {
        RequireRange(component, min, max, fieldPath, "components must be");
    }
    return value;
}

Engine::AnimationCurve SceneTuningGroup::Curve(const char* name) const
{
    return ContentJson::ReadAnimationCurve(Field(name), ContentJson::Member(path, name));
}

void SceneTuningGroup::Known(std::initializer_list<std::string_view> names) const
{
    ContentJson::RefuseUnknownFields(values, path, names);
}

} // namespace Korvale::Tavrine::Common
