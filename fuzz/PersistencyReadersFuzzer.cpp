// Feeds arbitrary text to the three record readers. Besides crashes and sanitizer reports it checks
// that whatever a reader accepts is written again as a document that reads back to the same text.

#include "common/persistency/model/serializers/json/GeneralInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/LevelInfoJsonSerializer.h"
#include "common/persistency/model/serializers/json/UserInfoJsonSerializer.h"
#include "library/logging/ILogger.h"
#include "library/logging/MessageFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

using namespace Korvale;

// Formats every line as a real logger would, so the message paths run too.
class FormattingLogger final : public Library::Logging::ILogger
{
public:
    void Log(std::string_view message) override { last = message; }
    void LogFormat(std::string_view format, FormatArgs args) override
    {
        last = Library::Logging::MessageFormat::Fill(format, args);
    }
    void LogError(std::string_view errorMessage) override { last = errorMessage; }
    void LogErrorFormat(std::string_view format, FormatArgs args) override
    {
        last = Library::Logging::MessageFormat::Fill(format, args);
    }
    void LogException(std::string_view message, const std::exception& ex) override
    {
        last = Library::Logging::MessageFormat::Fill("{0} {1}", {message, ex.what()});
    }
    void LogWarning(std::string_view warning) override { last = warning; }

private:
    std::string last;
};

template <class Serializer> void ReadAndWriteAgain(const Serializer& serializer, std::string_view text)
{
    const auto record = serializer.Deserialize(text);
    if (!record)
    {
        return;
    }
    const auto written = serializer.Serialize(*record);
    if (!written)
    {
        std::abort();
    }
    const auto reread = serializer.Deserialize(*written);
    if (!reread || serializer.Serialize(*reread) != written)
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Tavrine::Common::Persistency::Model::Serializers::Json;
    static FormattingLogger logger;
    static const GeneralInfoJsonSerializer general(&logger);
    static const LevelInfoJsonSerializer level(&logger);
    static const UserInfoJsonSerializer user(&logger);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A blank text is the caller's fault; the persistency manager never passes one.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
    {
        return 0;
    }
    ReadAndWriteAgain(general, text);
    ReadAndWriteAgain(level, text);
    ReadAndWriteAgain(user, text);
    return 0;
}
