#pragma once

// Where the folders of the content come from when they are not all on hand from the start. Asked for
// a folder again while it arrives or once it is ready, the source gives the same package, so nothing
// is fetched twice in a run; a folder that failed is fetched anew. Called on the main thread.

#include "engine/resources/ContentPackage.h"

#include <memory>
#include <string_view>

namespace Korvale::Engine
{

class IContentPackages
{
public:
    virtual ~IContentPackages() = default;
    virtual std::shared_ptr<const ContentPackage> Request(std::string_view folder) = 0;
};

} // namespace Korvale::Engine
