/*
 * Maps the general record to a JSON document and back, leaving parsing, typed reads and writing to
 * JsonRecordDocument. Serialize omits offsets of 0, full volumes and a blank last level id, and
 * Deserialize fills the same defaults in for missing keys, so the two must change together. Only
 * the version and the run count are required when reading; without them the whole record is
 * refused.
 */
#include "common/persistency/model/serializers/json/GeneralInfoJsonSerializer.h"

#include "common/persistency/model/serializers/json/JsonRecordDocument.h"
#include "library/logging/ILogger.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cctype>

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{

using Library::Utils::ExceptionUtils;

namespace
{

// These keys are the stored format: after a rename, existing records read as if the value were
// missing, which for runCount refuses the record and for the others yields the default.
constexpr const char* RUN_COUNT_KEY = "runCount";
constexpr const char* LAST_LEVEL_ID_KEY = "lastLevelId";
constexpr const char* NS_HELP_SHOWN_KEY = "nsHelpShown";
constexpr const char* BLIND_NS_HELP_SHOWN_KEY = "blindNSHelpShown";
constexpr const char* PERFECT_HELP_SHOWN_KEY = "perfectHelpShown";
constexpr const char* ASKED_FOR_REVIEW_KEY = "askedForReview";
// Written only when not 0, so that a record without offsets reads and writes as it always did.
constexpr const char* AUDIO_OFFSET_KEY = "audioOffsetMs";
constexpr const char* VISUAL_OFFSET_KEY = "visualOffsetMs";
// Likewise written only below full volume.
constexpr const char* MUSIC_VOLUME_KEY = "musicVolume";
constexpr const char* EFFECTS_VOLUME_KEY = "effectsVolume";

// True for an empty text as well, since all_of holds over no characters. The cast is needed
// because isspace is undefined for negative char values.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

} // namespace

GeneralInfoJsonSerializer::GeneralInfoJsonSerializer(Library::Logging::ILogger* logger)
    : logger(logger)
{
    ExceptionUtils::AssertArgumentNotNull(logger, "logger");
}

std::optional<std::string>
GeneralInfoJsonSerializer::Serialize(const GeneralPersistentInfo& generalPersistentInfo) const
{
    JsonRecordDocument::Document document = JsonRecordDocument::Create();
    document[RUN_COUNT_KEY] = generalPersistentInfo.RunCount();
    // A blank id is dropped on writing and again on reading, so a record read back has either a
    // usable id or none.
    if (const auto& lastLevelId = generalPersistentInfo.LastLevelId(); lastLevelId && !IsBlank(*lastLevelId))
    {
        document[LAST_LEVEL_ID_KEY] = *lastLevelId;
    }
    document[NS_HELP_SHOWN_KEY] = generalPersistentInfo.NonSustainedHelpShown();
    document[BLIND_NS_HELP_SHOWN_KEY] = generalPersistentInfo.BlindNonSustainedHelpShown();
    document[PERFECT_HELP_SHOWN_KEY] = generalPersistentInfo.PerfectHelpShown();
    document[ASKED_FOR_REVIEW_KEY] = generalPersistentInfo.AskedForReview();
    if (generalPersistentInfo.AudioOffsetMilliseconds() != 0)
    {
        document[AUDIO_OFFSET_KEY] = generalPersistentInfo.AudioOffsetMilliseconds();
    }
    if (generalPersistentInfo.VisualOffsetMilliseconds() != 0)
    {
        document[VISUAL_OFFSET_KEY] = generalPersistentInfo.VisualOffsetMilliseconds();
    }
    if (generalPersistentInfo.MusicVolumePercent() != GeneralPersistentInfo::MAX_VOLUME_PERCENT)
    {
        document[MUSIC_VOLUME_KEY] = generalPersistentInfo.MusicVolumePercent();
    }
    if (generalPersistentInfo.EffectsVolumePercent() != GeneralPersistentInfo::MAX_VOLUME_PERCENT)
    {
        document[EFFECTS_VOLUME_KEY] = generalPersistentInfo.EffectsVolumePercent();
    }
    // None comes back when the document cannot be dumped, for instance when the last level id is
    // not valid UTF-8.
    return JsonRecordDocument::Write(document);
}

std::optional<GeneralPersistentInfo> GeneralInfoJsonSerializer::Deserialize(std::string_view textData) const
{
    // Blank text counts as a caller's error and fails the assertion; other unusable text is logged
    // and returned as none.
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(textData, "textData");
    const auto document = JsonRecordDocument::Parse(
        textData, "General info deserialization error - unable to parse JSON:", *logger);
    if (!document)
    {
        // Nothing is logged here because Parse has already logged the failure under the message
        // given to it.
        return std::nullopt;
    }
    // A version that is missing and one that is not a number both read as none and are refused
    // alike.
    const auto version = JsonRecordDocument::ReadInt(*document, JsonRecordDocument::VERSION_KEY);
    if (!version)
    {
        logger->LogError("General info deserialization error - unable to retrieve version.");
        return std::nullopt;
    }
    // Older and newer versions are refused equally, so raising VERSION makes existing records
    // unreadable unless their old version is handled here.
    if (*version != JsonRecordDocument::VERSION)
    {
        logger->LogError("General info deserialization error - invalid version.");
        return std::nullopt;
    }
    const auto runCount = JsonRecordDocument::ReadInt(*document, RUN_COUNT_KEY);
    if (!runCount)
    {
        logger->LogError("General info deserialization error - unable to retrieve run count.");
        return std::nullopt;
    }
    GeneralPersistentInfo info;
    // A stored -5 becomes 0 and 250000 becomes 100000. Serialize writes the count unclamped, so a
    // larger one shrinks only when it is next read.
    info.SetRunCount(std::clamp(*runCount, 0, MAX_RUN_COUNT));
    if (auto lastLevelId = JsonRecordDocument::ReadString(*document, LAST_LEVEL_ID_KEY);
        lastLevelId && !IsBlank(*lastLevelId))
    {
        info.SetLastLevelId(std::move(lastLevelId));
    }
    // A flag that is missing or not a JSON boolean, such as the text "true" or the number 1,
    // counts as false and does not refuse the record.
    info.SetNonSustainedHelpShown(JsonRecordDocument::ReadBool(*document, NS_HELP_SHOWN_KEY).value_or(false));
    info.SetBlindNonSustainedHelpShown(
        JsonRecordDocument::ReadBool(*document, BLIND_NS_HELP_SHOWN_KEY).value_or(false));
    info.SetPerfectHelpShown(JsonRecordDocument::ReadBool(*document, PERFECT_HELP_SHOWN_KEY).value_or(false));
    info.SetAskedForReview(JsonRecordDocument::ReadBool(*document, ASKED_FOR_REVIEW_KEY).value_or(false));
    // The default 0 matches the offsets left out on writing. The setters bound what is stored, so
    // 700 becomes 500 and -900 becomes -500.
    info.SetAudioOffsetMilliseconds(JsonRecordDocument::ReadInt(*document, AUDIO_OFFSET_KEY).value_or(0));
    info.SetVisualOffsetMilliseconds(JsonRecordDocument::ReadInt(*document, VISUAL_OFFSET_KEY).value_or(0));
    // A missing volume means full volume, not silence, because Serialize leaves out the value 100.
    // Stored values pass the setter's clamp: 130 becomes 100 and -10 becomes 0.
    info.SetMusicVolumePercent(JsonRecordDocument::ReadInt(*document, MUSIC_VOLUME_KEY)
                                   .value_or(GeneralPersistentInfo::MAX_VOLUME_PERCENT));
    info.SetEffectsVolumePercent(JsonRecordDocument::ReadInt(*document, EFFECTS_VOLUME_KEY)
                                     .value_or(GeneralPersistentInfo::MAX_VOLUME_PERCENT));
    return info;
}

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
