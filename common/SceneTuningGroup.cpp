/*
 * Turns named fields of a parsed JSON object into checked values. A getter finds its field, lets
 * ContentJson convert it to the wanted type and, where a range is given, compares the result, so a
 * type error comes before a range error. The path grows along with the nesting and goes into the
 * error, which ends the read as an exception. A group keeps a reference to the JSON, not a copy,
 * so the parsed document has to outlive the groups read from it.
 */
#include "common/SceneTuningGroup.h"

#include "engine/resources/ContentJson.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Common
{

using Engine::ContentJson;

namespace
{

// std::to_string writes six decimals, so the padding is cut: 0.25 goes from "0.250000" to "0.25",
// and 100 from "100.000000" through "100." to "100". The point stops the search, which keeps the
// zeros of the whole part.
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

// The result refers into `object`, so it is valid no longer than that JSON.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view objectPath, std::string_view name)
{
    const auto found = object.find(std::string(name));
    if (found == object.end())
    {
        throw ContentJson::FormatError(ContentJson::Member(objectPath, name), "is missing");
    }
    return *found;
}

// The numbers a value may take, as the error says them.
class Bounds
{
public:
    static Bounds Between(float min, float max) { return {min, max, true}; }
    static Bounds AtLeast(float min) { return {min, std::numeric_limits<float>::infinity(), true}; }
    static Bounds Above(float min) { return {min, std::numeric_limits<float>::infinity(), false}; }

    void Require(float value, const std::string& fieldPath, const char* what) const
    {
        // Written as a negated test so that NaN, for which the comparisons are false, is refused
        // as well.
        if (!((minIncluded ? value >= min : value > min) && value <= max))
        {
            throw ContentJson::FormatError(fieldPath, std::string(what) + " " + Describe());
        }
    }

private:
    Bounds(float lowest, float highest, bool lowestIncluded)
        : min(lowest)
        , max(highest)
        , minIncluded(lowestIncluded)
    {
    }

    std::string Describe() const
    {
        // Tested before the upper bound, which is infinite for `Above` too: with the checks
        // swapped, `Above(0)` would read "at least 0" instead of "above 0".
        if (!minIncluded)
        {
            return "above " + Number(min);
        }
        if (max == std::numeric_limits<float>::infinity())
        {
            return "at least " + Number(min);
        }
        return "from " + Number(min) + " to " + Number(max);
    }

    float min;
    float max;
    bool minIncluded;
};

float ReadFloat(const nlohmann::json& value, const std::string& fieldPath, const Bounds& bounds)
{
    const float number = ContentJson::ReadFloat(value, fieldPath);
    bounds.Require(number, fieldPath, "must be");
    return number;
}

Engine::Vector2 ReadVector2(const nlohmann::json& value, const std::string& fieldPath, const Bounds& bounds)
{
    const Engine::Vector2 vector = ContentJson::ReadVector2(value, fieldPath);
    // Both components share one range and one path, so the error names the vector and not the
    // component that failed.
    for (const float component : {vector.x, vector.y})
    {
        bounds.Require(component, fieldPath, "components must be");
    }
    return vector;
}

} // namespace

SceneTuningGroup::SceneTuningGroup(const nlohmann::json& document)
    : values(ContentJson::RequireObject(document, ""))
{
}

SceneTuningGroup::SceneTuningGroup(const nlohmann::json& document, const std::string& name)
    : SceneTuningGroup(document, "", name)
{
}

// `path` is declared before `values` and so is ready when the second initializer needs it for its
// own error.
SceneTuningGroup::SceneTuningGroup(const nlohmann::json& parent, std::string_view parentPath,
                                   std::string_view name)
    : path(ContentJson::Member(parentPath, name))
    , values(ContentJson::RequireObject(Member(parent, parentPath, name), path))
{
}

// The new group has its own path and refers to the JSON itself, so it may outlive this one.
SceneTuningGroup SceneTuningGroup::Group(const char* name) const
{
    return {values, path, name};
}

const nlohmann::json& SceneTuningGroup::Field(const char* name) const
{
    return Member(values, path, name);
}

float SceneTuningGroup::Float(const char* name, float min, float max) const
{
    return ReadFloat(Field(name), ContentJson::Member(path, name), Bounds::Between(min, max));
}

float SceneTuningGroup::FloatAtLeast(const char* name, float min) const
{
    return ReadFloat(Field(name), ContentJson::Member(path, name), Bounds::AtLeast(min));
}

float SceneTuningGroup::FloatAbove(const char* name, float min) const
{
    return ReadFloat(Field(name), ContentJson::Member(path, name), Bounds::Above(min));
}

int SceneTuningGroup::Int(const char* name, int min, int max) const
{
    const std::string fieldPath = ContentJson::Member(path, name);
    const int value = ContentJson::ReadInt(Field(name), fieldPath);
    // Compared as integers, with both ends allowed; as a float, a limit above 16777216 could be
    // rounded to a neighbour.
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

std::string SceneTuningGroup::NonEmptyText(const char* name) const
{
    std::string text = Text(name);
    // A text of blanks passes, since the length alone counts.
    if (text.empty())
    {
        throw ContentJson::FormatError(ContentJson::Member(path, name), "must not be empty");
    }
    return text;
}

Engine::Color SceneTuningGroup::Color(const char* name) const
{
    return ContentJson::ReadColor(Field(name), ContentJson::Member(path, name));
}

Engine::Vector2 SceneTuningGroup::Vector2(const char* name, float min, float max) const
{
    return ReadVector2(Field(name), ContentJson::Member(path, name), Bounds::Between(min, max));
}

Engine::Vector2 SceneTuningGroup::Vector2Above(const char* name, float min) const
{
    return ReadVector2(Field(name), ContentJson::Member(path, name), Bounds::Above(min));
}

Engine::Vector3 SceneTuningGroup::Vector3(const char* name, float min, float max) const
{
    const std::string fieldPath = ContentJson::Member(path, name);
    const Engine::Vector3 value = ContentJson::ReadVector3(Field(name), fieldPath);
    const Bounds bounds = Bounds::Between(min, max);
    for (const float component : {value.x, value.y, value.z})
    {
        bounds.Require(component, fieldPath, "components must be");
    }
    return value;
}

Engine::AnimationCurve SceneTuningGroup::Curve(const char* name) const
{
    return ContentJson::ReadAnimationCurve(Field(name), ContentJson::Member(path, name));
}

// `names` has to list nested groups along with plain values, as a group is a field of this object
// too.
void SceneTuningGroup::Known(std::initializer_list<std::string_view> names) const
{
    ContentJson::RefuseUnknownFields(values, path, names);
}

} // namespace Korvale::Tavrine::Common
