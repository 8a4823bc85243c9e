/*
 * Turns parsed JSON values into engine types, refusing whatever does not have the expected form.
 * Each reader takes the value together with its path; composite readers extend that path with
 * Member and Element before handing parts to the simpler readers, so an error deep inside still
 * names the exact field. Wrong types and ranges go through Refuse, while missing fields, empty key
 * lists and unknown fields throw FormatError directly. The readers keep no state between calls.
 */
#include "engine/resources/ContentJson.h"

#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace Korvale::Engine
{
namespace
{

using Json = nlohmann::json;

// Describes the offending value for an error message: numbers and booleans are shown as written in
// JSON, such as 1.5, and other values by type with a fitting article, such as "an array" or "a
// string".
std::string Found(const Json& value)
{
    if (value.is_number() || value.is_boolean())
    {
        return value.dump();
    }
    const std::string type = value.type_name();
    return type == "array" || type == "object" ? "an " + type : "a " + type;
}

[[noreturn]] void Refuse(std::string_view path, const std::string& expected, const Json& value)
{
    throw ContentJson::FormatError(std::string(path), "expected " + expected + ", found " + Found(value));
}

float ReadUnitFloat(const Json& value, std::string_view path)
{
    // The type test comes first because get<double> throws the library's own exception on a value
    // such as a string. Negating the range test also refuses NaN, which fails both comparisons.
    if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 1.0))
    {
        Refuse(path, "a number from 0 to 1", value);
    }
    return value.get<float>();
}

template <std::size_t N> std::array<float, N> ReadFloats(const Json& value, std::string_view path)
{
    // The length must match exactly, so a Vector2 given three numbers is refused rather than cut
    // short.
    if (!value.is_array() || value.size() != N)
    {
        Refuse(path, "an array of " + std::to_string(N) + " numbers", value);
    }
    std::array<float, N> result{};
    for (std::size_t i = 0; i < N; ++i)
    {
        result[i] = ContentJson::ReadFloat(value[i], ContentJson::Element(path, i));
    }
    return result;
}

// Returns a reference into the object, so the result lives only as long as the document does. A
// missing field is reported under its own path, not its parent's.
const Json& RequireMember(const Json& object, std::string_view path, const char* name)
{
    const auto found = object.find(name);
    if (found == object.end())
    {
        throw ContentJson::FormatError(ContentJson::Member(path, name), "the field is missing");
    }
    return *found;
}

// Walks the keys of a gradient or a curve: a non-empty array of objects.
template <class ReadKey>
void ReadKeys(const Json& object, std::string_view path, const char* name, ReadKey readKey)
{
    const std::string keysPath = ContentJson::Member(path, name);
    const Json& keys = ContentJson::RequireArray(RequireMember(object, path, name), keysPath);
    if (keys.empty())
    {
        throw ContentJson::FormatError(keysPath, "expected at least one key, found none");
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::string keyPath = ContentJson::Element(keysPath, i);
        // Each key is checked to be an object before readKey sees it, so the callbacks can look up
        // members at once.
        readKey(ContentJson::RequireObject(keys[i], keyPath), keyPath);
    }
}

} // namespace

// The base class is initialised first, so the full message is built from both strings before they
// are moved into the fields. With an empty path the message is the problem alone.
ContentJson::FormatError::FormatError(std::string path, std::string what)
    : std::runtime_error(path.empty() ? what : path + ": " + what)
    , fieldPath(std::move(path))
    , problem(std::move(what))
{
}

// Joins with a dot, except at the root: "a" and "b" give "a.b", while an empty path and "b" give
// just "b".
std::string ContentJson::Member(std::string_view path, std::string_view name)
{
    std::string result(path);
    if (!result.empty())
    {
        result += '.';
    }
    result += name;
    return result;
}

std::string ContentJson::Element(std::string_view path, std::size_t index)
{
    return std::string(path) + "[" + std::to_string(index) + "]";
}

bool ContentJson::ReadBool(const Json& value, std::string_view path)
{
    if (!value.is_boolean())
    {
        Refuse(path, "true or false", value);
    }
    return value.get<bool>();
}

int ContentJson::ReadInt(const Json& value, std::string_view path)
{
    constexpr auto MIN = std::numeric_limits<int>::min();
    constexpr auto MAX = std::numeric_limits<int>::max();
    // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
    // branches. 2147483647 passes here; 2147483648 falls through to the refusal, as does 3.0,
    // which is stored as floating point.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(MAX))
    {
        return static_cast<int>(value.get<std::uint64_t>());
    }
    // is_number_integer is also true for unsigned values, so they are excluded:
    // 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass the range
    // test.
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= MIN &&
        value.get<std::int64_t>() <= MAX)
    {
        return static_cast<int>(value.get<std::int64_t>());
    }
    // Refuse never returns, so this path needs no return value.
    Refuse(path, "a whole number", value);
}

double ContentJson::ReadDouble(const Json& value, std::string_view path)
{
    // The parser already refuses NaN and infinities; only numbers remain to be told from the rest.
    if (!value.is_number())
    {
        Refuse(path, "a number", value);
    }
    return value.get<double>();
}

float ContentJson::ReadFloat(const Json& value, std::string_view path)
{
    const double number = ReadDouble(value, path);
    // The range is checked while the number is still a double, because converting one beyond
    // float's range, such as 1e39, is undefined behaviour.
    if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        Refuse(path, "a number within the range of a float", value);
    }
    return static_cast<float>(number);
}

std::string ContentJson::ReadString(const Json& value, std::string_view path)
{
    if (!value.is_string())
    {
        Refuse(path, "a string", value);
    }
    return value.get<std::string>();
}

Vector2 ContentJson::ReadVector2(const Json& value, std::string_view path)
{
    const auto v = ReadFloats<2>(value, path);
    return {v[0], v[1]};
}

Vector3 ContentJson::ReadVector3(const Json& value, std::string_view path)
{
    const auto v = ReadFloats<3>(value, path);
    return {v[0], v[1], v[2]};
}

Vector4 ContentJson::ReadVector4(const Json& value, std::string_view path)
{
    const auto v = ReadFloats<4>(value, path);
    return {v[0], v[1], v[2], v[3]};
}

Color ContentJson::ReadColor(const Json& value, std::string_view path)
{
    // Checked here rather than through ReadFloats so that the message speaks of a colour and each
    // component is held to 0 to 1.
    if (!value.is_array() || value.size() != 4)
    {
        Refuse(path, "a colour [r, g, b, a]", value);
    }
    return {ReadUnitFloat(value[0], Element(path, 0)), ReadUnitFloat(value[1], Element(path, 1)),
            ReadUnitFloat(value[2], Element(path, 2)), ReadUnitFloat(value[3], Element(path, 3))};
}

Gradient ContentJson::ReadGradient(const Json& value, std::string_view path)
{
    // Unknown fields are refused before required ones are looked up, so a misspelt "colorKey" is
    // reported by that name instead of as a missing "colorKeys".
    RefuseUnknownFields(RequireObject(value, path), path, {"colorKeys", "alphaKeys"});
    std::vector<GradientColorKey> colorKeys;
    ReadKeys(value, path, "colorKeys",
             [&colorKeys](const Json& key, const std::string& keyPath)
             {
                 RefuseUnknownFields(key, keyPath, {"time", "color"});
                 const float time =
                     ReadUnitFloat(RequireMember(key, keyPath, "time"), Member(keyPath, "time"));
                 const std::string colorPath = Member(keyPath, "color");
                 const Json& rgb = RequireMember(key, keyPath, "color");
                 if (!rgb.is_array() || rgb.size() != 3)
                 {
                     Refuse(colorPath, "a colour without alpha [r, g, b]", rgb);
                 }
                 // The alpha of a colour key is fixed at 1 here; opacity is given separately by
                 // the alpha keys.
                 colorKeys.push_back({time,
                                      {ReadUnitFloat(rgb[0], Element(colorPath, 0)),
                                       ReadUnitFloat(rgb[1], Element(colorPath, 1)),
                                       ReadUnitFloat(rgb[2], Element(colorPath, 2)), 1.0F}});
             });
    std::vector<GradientAlphaKey> alphaKeys;
    ReadKeys(value, path, "alphaKeys",
             [&alphaKeys](const Json& key, const std::string& keyPath)
             {
                 RefuseUnknownFields(key, keyPath, {"time", "alpha"});
                 alphaKeys.push_back(
                     {ReadUnitFloat(RequireMember(key, keyPath, "time"), Member(keyPath, "time")),
                      ReadUnitFloat(RequireMember(key, keyPath, "alpha"), Member(keyPath, "alpha"))});
             });
    return Gradient(std::move(colorKeys), std::move(alphaKeys));
}

AnimationCurve ContentJson::ReadAnimationCurve(const Json& value, std::string_view path)
{
    RefuseUnknownFields(RequireObject(value, path), path, {"keys"});
    std::vector<CurveKey> keys;
    ReadKeys(value, path, "keys",
             [&keys](const Json& key, const std::string& keyPath)
             {
                 RefuseUnknownFields(key, keyPath, {"time", "value", "inTangent", "outTangent"});
                 CurveKey curveKey;
                 curveKey.time = ReadFloat(RequireMember(key, keyPath, "time"), Member(keyPath, "time"));
                 curveKey.value = ReadFloat(RequireMember(key, keyPath, "value"), Member(keyPath, "value"));
                 // Each name is paired with a pointer to the member it fills, so one loop serves
                 // both tangents. A tangent left out keeps the value CurveKey gave it.
                 for (auto [name, tangent] : {std::pair{"inTangent", &curveKey.inTangent},
                                              std::pair{"outTangent", &curveKey.outTangent}})
                 {
                     const auto found = key.find(name);
                     if (found != key.end())
                     {
                         *tangent = ReadFloat(*found, Member(keyPath, name));
                     }
                 }
                 keys.push_back(curveKey);
             });
    return AnimationCurve(std::move(keys));
}

// Hands back the same reference it was given, so the check can sit inside a larger expression.
const Json& ContentJson::RequireObject(const Json& value, std::string_view path)
{
    if (!value.is_object())
    {
        Refuse(path, "an object", value);
    }
    return value;
}

const Json& ContentJson::RequireArray(const Json& value, std::string_view path)
{
    if (!value.is_array())
    {
        Refuse(path, "an array", value);
    }
    return value;
}

void ContentJson::RefuseUnknownFields(const Json& object, std::string_view path,
                                      std::initializer_list<std::string_view> known)
{
    // Stops at the first stranger in the library's iteration order, which for this JSON type is
    // sorted by key rather than the order in the file.
    for (const auto& field : object.items())
    {
        if (std::find(known.begin(), known.end(), field.key()) == known.end())
        {
            throw FormatError(Member(path, field.key()), "unknown field");
        }
    }
}

} // namespace Korvale::Engine
