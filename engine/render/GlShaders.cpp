/*
 * Holds the GLSL of three built-in shaders in a constant table and keeps shaders added at run time
 * in a process-wide map behind a mutex. A lookup scans the table first without locking and takes
 * the lock only for names the table lacks. Registration checks the table too, so a built-in name
 * cannot be shadowed. Both kinds are handed out as string views: the built-in ones point at
 * literals, the registered ones at strings owned by their map entry.
 */
#include "engine/render/GlShaders.h"

#include <map>
#include <mutex>
#include <string>

namespace Korvale::Engine
{
namespace
{

// _MainTex_ST scales by xy and shifts by zw: with (2, 2, 0.5, 0) the corner at (1, 1) samples
// (2.5, 2). v_ObjectUv keeps the untouched coordinates, because the outline is measured across the
// object whatever the tiling.
constexpr std::string_view VERTEX = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _MainTex_ST;
out vec4 v_Color;
out vec2 v_Uv;
out vec2 v_ObjectUv;
out vec3 v_Normal;
void main()
{
    v_Color = a_Color;
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_ObjectUv = a_Uv;
    v_Normal = mat3(u_Model) * a_Normal;
    gl_Position = u_ViewProjection * (u_Model * vec4(a_Position, 1.0));
}
)";

constexpr std::string_view UNLIT = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_Uv;
in vec2 v_ObjectUv;
in vec3 v_Normal;
layout(location = 0) out vec4 o_Color;
void main()
{
    o_Color = _Color * v_Color * texture(_MainTex, v_Uv);
}
)";

// u_LightDirection is the way the light travels, hence the minus sign, and needs unit length for
// the diffuse term to stay within 0..1. Faces turned away get the ambient part alone.
constexpr std::string_view LIT = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 u_LightDirection;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
in vec4 v_Color;
in vec2 v_Uv;
in vec2 v_ObjectUv;
in vec3 v_Normal;
layout(location = 0) out vec4 o_Color;
void main()
{
    vec4 albedo = _Color * v_Color * texture(_MainTex, v_Uv);
    float diffuse = max(dot(normalize(v_Normal), -u_LightDirection), 0.0);
    o_Color = vec4(albedo.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse), albedo.a);
}
)";

// The distance to the nearest border is turned into object units by the scale, so the outline is
// equally wide on both axes. With scale (4, 1) and uv (0.05, 0.5) the distances are 0.2 and 0.5:
// an _Outline of 0.25 covers that point, one of 0.1 does not.
constexpr std::string_view OUTLINED = R"(
uniform vec4 _Color;
uniform vec4 _OutlineColor;
uniform float _Outline;
uniform vec4 _ObjectScale;
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_Uv;
in vec2 v_ObjectUv;
in vec3 v_Normal;
layout(location = 0) out vec4 o_Color;
void main()
{
    vec2 scale = max(abs(_ObjectScale.xy), vec2(0.0001));
    vec2 edge = min(v_ObjectUv, vec2(1.0) - v_ObjectUv) * scale;
    float outline = step(min(edge.x, edge.y), _Outline);
    vec4 fill = _Color * v_Color * texture(_MainTex, v_Uv);
    o_Color = mix(fill, _OutlineColor, outline);
}
)";

constexpr GlShaderSource SHADERS[] = {
    {"Unlit", VERTEX, UNLIT},
    {"Lit", VERTEX, LIT},
    {"Outlined", VERTEX, OUTLINED},
};

struct RegisteredShader
{
    std::string name;
    std::string vertex;
    std::string fragment;
    GlShaderSource source;
};

// Entries are never removed, so the sources handed out stay where they are.
struct Registry
{
    std::mutex lock;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, RegisteredShader, std::less<>> shaders;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

const GlShaderSource* FindBuiltIn(std::string_view name)
{
    for (const GlShaderSource& shader : SHADERS)
    {
        if (shader.name == name)
        {
            return &shader;
        }
    }
    return nullptr;
}

} // namespace

const GlShaderSource* GlShaders::Find(std::string_view name)
{
    if (const GlShaderSource* builtIn = FindBuiltIn(name))
    {
        return builtIn;
    }
    Registry& registry = TheRegistry();
    const std::scoped_lock guard(registry.lock);
    const auto found = registry.shaders.find(name);
    return found != registry.shaders.end() ? &found->second.source : nullptr;
}

bool GlShaders::Register(std::string_view name, std::string_view vertex, std::string_view fragment)
{
    if (FindBuiltIn(name) != nullptr)
    {
        return false;
    }
    Registry& registry = TheRegistry();
    const std::scoped_lock guard(registry.lock);
    if (const auto found = registry.shaders.find(name); found != registry.shaders.end())
    {
        return found->second.vertex == vertex && found->second.fragment == fragment;
    }
    auto& entry = registry.shaders[std::string(name)];
    entry.name = name;
    entry.vertex = vertex;
    entry.fragment = fragment;
    // The views must be taken from the strings inside the map entry. Views of the arguments would
    // dangle once the caller's text is gone.
    entry.source = {entry.name, entry.vertex, entry.fragment};
    return true;
}

std::string_view GlShaders::StandardVertex()
{
    return VERTEX;
}

} // namespace Korvale::Engine
