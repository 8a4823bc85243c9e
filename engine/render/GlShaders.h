#pragma once

// The built-in shaders' sources, written once for OpenGL 3.3 core and OpenGL ES 3.0: the renderer
// puts the version line of the context in front of each.

#include <string_view>

namespace Korvale::Engine
{

struct GlShaderSource
{
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

class GlShaders
{
public:
    static constexpr std::string_view DESKTOP_HEADER = "#version 330 core\n";
    static constexpr std::string_view ES_HEADER = "#version 300 es\nprecision highp float;\n";
    // The shader drawn when a material names one that does not exist.
    static constexpr std::string_view FALLBACK = "Unlit";

    // Unlit, Lit and Outlined.
    static const GlShaderSource* Find(std::string_view name);
};

} // namespace Korvale::Engine
