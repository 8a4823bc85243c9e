#pragma once

// The shaders of the game's own looks, registered by name with the renderer's shaders before the
// scene's materials name them. GLSL that compiles for OpenGL 3.3 core and OpenGL ES 3.0 alike.

namespace Korvale::Tavrine::Game::Scene::Environment
{

class EnvironmentShaders
{
public:
    // The planet's face: a disc shaded as the half sphere it stands for, lit by the scene's light
    // and ambient colour, with a soft highlight and a darker rim. Reads "_Color" and "_MainTex".
    static constexpr const char* PLANET_SURFACE = "Tavrine/PlanetSurface";

    // An invalid operation "Unable to register shader '{name}'." when another shader holds the name.
    static void Register();
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
