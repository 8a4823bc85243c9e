#include "library/utils/ColorUtils.h"

namespace Korvale::Library::Utils
{

Engine::Color ColorUtils::GetTransparent(Engine::Color source)
{
    return {source.r, source.g, source.b, 0.0F};
}

} // namespace Korvale::Library::Utils
