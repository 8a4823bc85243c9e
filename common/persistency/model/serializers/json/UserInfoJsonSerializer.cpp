/*
 * Stores the user record as a JSON object with a version and one boolean, and reads it back.
 * Deserialize works in stages (parse, version, boolean), and each stage ends the call with no
 * value when it fails, so a record is built only after the last one succeeds.
 */
#include "common/persistency/model/serializers/json/UserInfoJsonSerializer.h"

#include "common/persistency/model/serializers/json/JsonRecordDocument.h"
#include "library/logging/ILogger.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{

using Library::Utils::ExceptionUtils;

namespace
{

// Used for both writing and reading; a changed name makes stored records unreadable.
constexpr const char* EU_OR_UNKNOWN_KEY = "euOrUnknown";

} // namespace

UserInfoJsonSerializer::UserInfoJsonSerializer(Library::Logging::ILogger* logger)
    : logger(logger)
{
    // The pointer is later dereferenced without a check, and it is not owned, so the logger must
    // outlive the serializer.
    ExceptionUtils::AssertArgumentNotNull(logger, "logger");
}

std::optional<std::string>
UserInfoJsonSerializer::Serialize(const UserPersistentInfo& userPersistentInfo) const
{
    JsonRecordDocument::Document document = JsonRecordDocument::Create();
    document[EU_OR_UNKNOWN_KEY] = userPersistentInfo.EuOrUnknownLocation();
    return JsonRecordDocument::Write(document);
}

std::optional<UserPersistentInfo> UserInfoJsonSerializer::Deserialize(std::string_view textData) const
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(textData, "textData");
    const auto document = JsonRecordDocument::Parse(
        textData, "User info deserialization error - unable to parse JSON:", *logger);
    if (!document)
    {
        return std::nullopt;
    }
    const auto version = JsonRecordDocument::ReadInt(*document, JsonRecordDocument::VERSION_KEY);
    if (!version)
    {
        logger->LogError("User info deserialization error - unable to retrieve version.");
        return std::nullopt;
    }
    // The version is judged before the location, so a document of another version is reported as
    // such even if its location is absent too.
    if (*version != JsonRecordDocument::VERSION)
    {
        logger->LogError("User info deserialization error - invalid version.");
        return std::nullopt;
    }
    const auto euOrUnknown = JsonRecordDocument::ReadBool(*document, EU_OR_UNKNOWN_KEY);
    if (!euOrUnknown)
    {
        logger->LogError("User info deserialization error - unable to retrieve location.");
        return std::nullopt;
    }
    UserPersistentInfo info;
    info.SetEuOrUnknownLocation(*euOrUnknown);
    return info;
}

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
