#pragma once

// The layers of the source tree and the way an include may point between them: within a layer or
// down to a lower one, never up, never across between the scenes, and never from a layer above the
// engine into a platform library's headers.

#include "tools/layercheck/IncludeScanner.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Tools::LayerCheck
{

struct Layer
{
    std::string_view name;
    int rank = 0; // layers of the same rank are siblings and never include each other
};

// Where a file or an included header lies: its layer, and whether it is test code of that layer.
struct Place
{
    const Layer* layer = nullptr;
    bool test = false;
};

class LayerRules
{
public:
    // The place of a path written from the source root; none outside the checked layers.
    static std::optional<Place> Locate(std::string_view path);
    // Why a file at `from` may not have this include; none when it may.
    static std::optional<std::string> Refusal(const Place& from, const Include& include);
};

} // namespace Korvale::Tavrine::Tools::LayerCheck
