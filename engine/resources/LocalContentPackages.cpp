/*
 * Gives a new package, already marked ready, for each request, without looking whether the folder
 * exists.
 */
#include "engine/resources/LocalContentPackages.h"

#include <string>

namespace Korvale::Engine
{

std::shared_ptr<const ContentPackage> LocalContentPackages::Request(std::string_view folder)
{
    auto package = std::make_shared<ContentPackage>(std::string(folder));
    package->MarkReady();
    return package;
}

} // namespace Korvale::Engine
