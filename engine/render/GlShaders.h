#pragma once

// The shaders' sources by name, written once for OpenGL 3.3 core and OpenGL ES 3.0: the renderer
// puts the version line of the context in front of each. Besides the built-in ones, a part of the
// game registers its own before its materials name them.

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

    // Unlit, Lit, Outlined and the registered ones; the sources stay valid for the whole run.
    static const GlShaderSource* Find(std::string_view name);
    // Adds a shader under its name. Registering the same sources again does nothing; a name already
    // taken by other sources (a built-in one among them) is refused, and false returned, so that no
    // part replaces a shader that others draw with.
    static bool Register(std::string_view name, std::string_view vertex, std::string_view fragment);
    // The vertex stage of the built-in shaders, for registered shaders that need nothing else.
    static std::string_view StandardVertex();
};

} // namespace Korvale::Engine
