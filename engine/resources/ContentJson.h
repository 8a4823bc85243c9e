#pragma once

// The one JSON form of the content's values, read the same way by every content reader:
//
//   number         a JSON number; integers must be written without a fraction
//   Vector2/3/4    [x, y], [x, y, z], [x, y, z, w]
//   Color          [r, g, b, a], each from 0 to 1
//   Gradient       {"colorKeys": [{"time": t, "color": [r, g, b]}, ...],
//                   "alphaKeys": [{"time": t, "alpha": a}, ...]}
//                  at least one key of each kind; times, components and alphas from 0 to 1
//   AnimationCurve {"keys": [{"time": t, "value": v, "inTangent": i, "outTangent": o}, ...]}
//                  at least one key; the tangents may be left out and are then 0
//
// A value of another form is refused with a FormatError that names the field by its path from the
// document's root, such as "verses[1].leftStaff.notes[3].duration". Objects of these forms refuse
// fields they do not know, so a misspelt field never passes silently.

#include "engine/core/Vector.h"

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvale::Engine
{

class Gradient;
class AnimationCurve;

class ContentJson
{
public:
    class FormatError : public std::runtime_error
    {
    public:
        FormatError(std::string fieldPath, std::string problem);
        // Empty for the document itself.
        const std::string& FieldPath() const { return fieldPath; }
        const std::string& Problem() const { return problem; }

    private:
        std::string fieldPath;
        std::string problem;
    };

    // The path of a field of the object at `path`, and of an element of the array at `path`; the
    // document's root has the empty path.
    static std::string Member(std::string_view path, std::string_view name);
    static std::string Element(std::string_view path, std::size_t index);

    static bool ReadBool(const nlohmann::json& value, std::string_view path);
    static int ReadInt(const nlohmann::json& value, std::string_view path);
    static float ReadFloat(const nlohmann::json& value, std::string_view path);
    static double ReadDouble(const nlohmann::json& value, std::string_view path);
    static std::string ReadString(const nlohmann::json& value, std::string_view path);
    static Vector2 ReadVector2(const nlohmann::json& value, std::string_view path);
    static Vector3 ReadVector3(const nlohmann::json& value, std::string_view path);
    static Vector4 ReadVector4(const nlohmann::json& value, std::string_view path);
    static Color ReadColor(const nlohmann::json& value, std::string_view path);
    static Gradient ReadGradient(const nlohmann::json& value, std::string_view path);
    static AnimationCurve ReadAnimationCurve(const nlohmann::json& value, std::string_view path);

    // The value itself when it is an object (or an array); a FormatError otherwise.
    static const nlohmann::json& RequireObject(const nlohmann::json& value, std::string_view path);
    static const nlohmann::json& RequireArray(const nlohmann::json& value, std::string_view path);
    // Refuses the first field of the object whose name is not among the known ones.
    static void RefuseUnknownFields(const nlohmann::json& object, std::string_view path,
                                    std::initializer_list<std::string_view> known);
};

} // namespace Korvale::Engine
