#include "game/scene/environment/EnvironmentShaders.h"

#include "engine/render/GlShaders.h"
#include "library/utils/Exceptions.h"

#include <string>
#include <string_view>

namespace Korvale::Tavrine::Game::Scene::Environment
{
namespace
{

// The disc's texture coordinates run from 0 to 1 across it, so twice them less one is the point on
// the unit disc, and the half sphere's normal there follows. The camera looks along +Z, so the
// sphere bulges towards -Z.
constexpr std::string_view PLANET_SURFACE_FRAGMENT = R"(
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
    vec2 p = v_ObjectUv * 2.0 - 1.0;
    float r2 = min(dot(p, p), 1.0);
    vec3 normal = normalize(vec3(p, -sqrt(1.0 - r2)));
    vec3 toLight = -normalize(u_LightDirection);
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 halfway = normalize(toLight + vec3(0.0, 0.0, -1.0));
    float highlight = pow(max(dot(normal, halfway), 0.0), 24.0) * 0.25;
    float rim = mix(1.0, 0.72, smoothstep(0.55, 1.0, r2));
    vec4 albedo = _Color * v_Color * texture(_MainTex, v_Uv);
    vec3 lit = albedo.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse) * rim + u_LightColor.rgb * highlight;
    o_Color = vec4(lit, albedo.a);
}
)";

} // namespace

void EnvironmentShaders::Register()
{
    if (!Engine::GlShaders::Register(PLANET_SURFACE, Engine::GlShaders::StandardVertex(),
                                     PLANET_SURFACE_FRAGMENT))
    {
        throw Library::Utils::InvalidOperationException(std::string("Unable to register shader '") +
                                                        PLANET_SURFACE + "'.");
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
