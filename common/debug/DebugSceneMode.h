#pragma once

// Which scene the developer overlay is drawn for; each has its own shown flag.

namespace Korvale::Tavrine::Common::Debug
{

enum class DebugSceneMode
{
    Menu = 0,
    InGame = 1,
};

} // namespace Korvale::Tavrine::Common::Debug
