#pragma once

// The content as an installed game or a build tree has it: every folder is on disk, so each one asked
// for is ready at once.

#include "engine/resources/IContentPackages.h"

namespace Korvale::Engine
{

class LocalContentPackages final : public IContentPackages
{
public:
    std::shared_ptr<const ContentPackage> Request(std::string_view folder) override;
};

} // namespace Korvale::Engine
