#pragma once

// The words that tell the player about the run's storage problems, in the language in use (English
// while the localization is not initialized), one line per problem.

#include "common/persistency/StorageProblem.h"

#include <string>
#include <vector>

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Tavrine::Common::Persistency
{

class StorageNoticeText
{
public:
    // {0} is the reason.
    static constexpr const char* NOT_SAVED_FORMAT_KEY = "storage_not_saved_format";
    // {0} is the reason, {1} the file.
    static constexpr const char* NOT_READ_FORMAT_KEY = "storage_not_read_format";
    // {0} is the name the file was kept under.
    static constexpr const char* SET_ASIDE_FORMAT_KEY = "storage_set_aside_format";
    static constexpr const char* ACCESS_REASON_KEY = "storage_reason_access";
    static constexpr const char* DEVICE_REASON_KEY = "storage_reason_device";

    static std::string Describe(const StorageProblem& problem,
                                const Library::Localization::ILocalizationManager& localization);
    // Every problem on a line of its own; empty without problems.
    static std::string DescribeAll(const std::vector<StorageProblem>& problems,
                                   const Library::Localization::ILocalizationManager& localization);
};

} // namespace Korvale::Tavrine::Common::Persistency
