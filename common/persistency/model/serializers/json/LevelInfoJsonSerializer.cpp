/*
 * Turns a level record into compact JSON and back. Deserialize takes the text through parsing and
 * a version check, then pulls the members through one MemberReader, which remembers the first
 * failure, so a single test after the last read decides whether the record is returned or refused.
 * Serialize starts from an object that already holds the version and adds the members under the
 * same keys. The logger pointer is the only state, so one call leaves nothing behind for the next.
 */
#include "common/persistency/model/serializers/json/LevelInfoJsonSerializer.h"

#include "common/persistency/model/serializers/json/JsonRecordDocument.h"
#include "library/logging/ILogger.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <limits>

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{

using Library::Utils::ExceptionUtils;

namespace
{

// Reader and writer share these names, so changing one makes records stored under the old name
// fail to load.
constexpr const char* LOCKED_KEY = "locked";
constexpr const char* STARS_KEY = "stars";
constexpr const char* DIAMONDS_KEY = "diamonds";
constexpr const char* NS_FINISHED_KEY = "nsFinished";
constexpr const char* BLIND_NS_FINISHED_KEY = "blindNSFinished";
constexpr const char* PERF_FINISHED_KEY = "perfFinished";
constexpr const char* STARTS_KEY = "starts";
constexpr const char* FINISHES_KEY = "finishes";
constexpr const char* MISSING_MEMBER_FORMAT = "Level info deserialization error - unable to retrieve {0}.";

// Reads the members in the document's order; the first one missing or of the wrong type ends it.
class MemberReader
{
public:
    explicit MemberReader(const JsonRecordDocument::Document& document)
        : document(document)
    {
    }

    // Once a read has failed, nothing more is looked up and false comes back as a filler, which
    // the caller must discard when Missing gives a name.
    bool Bool(const char* key)
    {
        const auto value = missing == nullptr ? JsonRecordDocument::ReadBool(document, key) : std::nullopt;
        Note(key, value.has_value());
        return value.value_or(false);
    }
    int Int(const char* key, int minimum, int maximum)
    {
        const auto value = missing == nullptr ? JsonRecordDocument::ReadInt(document, key) : std::nullopt;
        Note(key, value.has_value());
        // With bounds 0 and 3, a stored 7 becomes 3 and -2 becomes 0; a value that was not read
        // goes in as 0.
        return std::clamp(value.value_or(0), minimum, maximum);
    }
    // The first member that was missing or of the wrong type; none when all were read.
    const char* Missing() const { return missing; }

private:
    void Note(const char* key, bool found)
    {
        // Skipped reads also arrive here as not found. If "stars" is absent, they must not replace
        // it as the name that gets reported.
        if (!found && missing == nullptr)
        {
            missing = key;
        }
    }

    // Held by reference, so the document must outlive the reader.
    const JsonRecordDocument::Document& document;
    const char* missing = nullptr;
};

} // namespace

LevelInfoJsonSerializer::LevelInfoJsonSerializer(Library::Logging::ILogger* logger)
    : logger(logger)
{
    // Deserialize dereferences the pointer without a check of its own, so null has to be stopped
    // here.
    ExceptionUtils::AssertArgumentNotNull(logger, "logger");
}

std::optional<LevelPersistentInfo> LevelInfoJsonSerializer::Deserialize(std::string_view textData) const
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(textData, "textData");
    const auto document = JsonRecordDocument::Parse(
        textData, "Level info deserialization error - unable to parse JSON:", *logger);
    if (!document)
    {
        return std::nullopt;
    }
    const auto version = JsonRecordDocument::ReadInt(*document, JsonRecordDocument::VERSION_KEY);
    if (!version)
    {
        logger->LogError("Level info deserialization error - unable to retrieve version.");
        return std::nullopt;
    }
    // Lower and higher versions are both refused; no other form is converted.
    if (*version != JsonRecordDocument::VERSION)
    {
        logger->LogError("Level info deserialization error - invalid version.");
        return std::nullopt;
    }
    constexpr int MAX_INT = std::numeric_limits<int>::max();
    MemberReader reader(*document);
    LevelPersistentInfo info;
    info.SetLocked(reader.Bool(LOCKED_KEY));
    info.SetStarsCount(reader.Int(STARS_KEY, 0, MAX_STARS));
    info.SetDiamondsCount(reader.Int(DIAMONDS_KEY, 0, LevelPersistentInfo::MAX_DIAMONDS));
    info.SetNotSustainedFinished(reader.Bool(NS_FINISHED_KEY));
    info.SetBlindNotSustainedFinished(reader.Bool(BLIND_NS_FINISHED_KEY));
    info.SetPerfectFinished(reader.Bool(PERF_FINISHED_KEY));
    // The upper bound is the largest int, so here the clamp only turns negative counts into 0.
    info.SetStartedCount(reader.Int(STARTS_KEY, 0, MAX_INT));
    info.SetFinishedCount(reader.Int(FINISHES_KEY, 0, MAX_INT));
    // Tested before the record can leave, because the fields from the failed one onwards hold
    // fillers.
    if (reader.Missing() != nullptr)
    {
        logger->LogErrorFormat(MISSING_MEMBER_FORMAT, {reader.Missing()});
        return std::nullopt;
    }
    return info;
}

std::optional<std::string>
LevelInfoJsonSerializer::Serialize(const LevelPersistentInfo& levelPersistentInfo) const
{
    JsonRecordDocument::Document document = JsonRecordDocument::Create();
    // A count beyond the reader's range changes on a round trip: 5 stars are written as 5 and read
    // back as 3.
    document[LOCKED_KEY] = levelPersistentInfo.Locked();
    document[STARS_KEY] = levelPersistentInfo.StarsCount();
    document[DIAMONDS_KEY] = levelPersistentInfo.DiamondsCount();
    document[NS_FINISHED_KEY] = levelPersistentInfo.NotSustainedFinished();
    document[BLIND_NS_FINISHED_KEY] = levelPersistentInfo.BlindNotSustainedFinished();
    document[PERF_FINISHED_KEY] = levelPersistentInfo.PerfectFinished();
    document[STARTS_KEY] = levelPersistentInfo.StartedCount();
    document[FINISHES_KEY] = levelPersistentInfo.FinishedCount();
    return JsonRecordDocument::Write(document);
}

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
