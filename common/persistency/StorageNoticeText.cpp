/*
 * Builds the player-facing sentences for storage problems by filling a format with a reason, a
 * file name or both. DescribeAll calls Describe for each problem in turn, and Describe chooses the
 * format by the problem's kind. Formats and reasons go through the same lookup, which asks the
 * localization once it is initialized and the built-in English table before that. Nothing is kept
 * between calls, so a text made early stays English until it is built again.
 */
#include "common/persistency/StorageNoticeText.h"

#include "library/localization/ILocalizationManager.h"
#include "library/logging/MessageFormat.h"

#include <string_view>
#include <utility>

namespace Korvale::Tavrine::Common::Persistency
{
namespace
{

using Library::Persistency::FileIOResult;

// The English table's texts, for a problem met before the tables are loaded.
constexpr std::pair<std::string_view, const char*> ENGLISH[] = {
    {StorageNoticeText::NOT_SAVED_FORMAT_KEY, "Progress could not be saved: {0}."},
    {StorageNoticeText::NOT_READ_FORMAT_KEY,
     "Progress could not be read: {0}. The file {1} is left as it is and not saved over."},
    {StorageNoticeText::SET_ASIDE_FORMAT_KEY,
     "A damaged save was set aside as {0}; its progress starts anew."},
    {StorageNoticeText::ACCESS_REASON_KEY, "access to the storage was refused"},
    {StorageNoticeText::DEVICE_REASON_KEY, "the storage failed or is full"},
};

std::string Text(std::string_view key, const Library::Localization::ILocalizationManager& localization)
{
    if (localization.Initialized())
    {
        return localization.GetLocalizedText(key);
    }
    for (const auto& [englishKey, text] : ENGLISH)
    {
        if (englishKey == key)
        {
            return text;
        }
    }
    // A key without an entry in ENGLISH comes back as itself, so a new key needs a row there to
    // read as a sentence before the tables load.
    return std::string(key);
}

// The two refused-access results share one reason; every other cause, OK included, falls to the
// device reason.
const char* ReasonKey(FileIOResult cause)
{
    return cause == FileIOResult::UnauthorizedAccessException || cause == FileIOResult::SecurityException
               ? StorageNoticeText::ACCESS_REASON_KEY
               : StorageNoticeText::DEVICE_REASON_KEY;
}

} // namespace

std::string StorageNoticeText::Describe(const StorageProblem& problem,
                                        const Library::Localization::ILocalizationManager& localization)
{
    using Library::Logging::MessageFormat;
    switch (problem.kind)
    {
    case StorageProblem::Kind::NotSaved:
        return MessageFormat::Fill(Text(NOT_SAVED_FORMAT_KEY, localization),
                                   {Text(ReasonKey(problem.cause), localization)});
    case StorageProblem::Kind::NotRead:
        return MessageFormat::Fill(Text(NOT_READ_FORMAT_KEY, localization),
                                   {Text(ReasonKey(problem.cause), localization), problem.fileName});
    // No reason is filled in, because a set-aside file carries the cause OK, which ReasonKey would
    // turn into a device failure.
    case StorageProblem::Kind::SetAside:
        return MessageFormat::Fill(Text(SET_ASIDE_FORMAT_KEY, localization), {problem.fileName});
    }
    // Reached only when kind holds a value outside the enumerators, since each case returns.
    return {};
}

std::string StorageNoticeText::DescribeAll(const std::vector<StorageProblem>& problems,
                                           const Library::Localization::ILocalizationManager& localization)
{
    std::string text;
    for (const StorageProblem& problem : problems)
    {
        // The break goes in front of every text after the first, so two problems give one break
        // and none trails.
        if (!text.empty())
        {
            text += '\n';
        }
        text += Describe(problem, localization);
    }
    return text;
}

} // namespace Korvale::Tavrine::Common::Persistency
