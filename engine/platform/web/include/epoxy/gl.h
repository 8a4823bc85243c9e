#pragma once

// In the browser the OpenGL functions come from WebGL2 through emscripten's OpenGL ES 3.0 headers;
// there is no loader, and the context is never a desktop one.

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl()
{
    return false;
}
