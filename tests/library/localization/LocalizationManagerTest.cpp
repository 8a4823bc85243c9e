/*
 * Checks how string tables are chosen, loaded and switched, and how a culture writes whole
 * numbers. The fixture writes JSON tables under a temporary content root, and the manager reads
 * them through the engine's resource manager. Initialize must come first and succeeds once;
 * SetLanguage may then switch the table. An unconfigured language leads to the fallback "en",
 * while a configured one with a faulty table is a failure that leaves the previous state in place.
 */
#include "library/localization/LocalizationManager.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "library/utils/Exceptions.h"
#include "support/CapturingLogSink.h"
#include "support/ExpectFailure.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Korvale::Library::Localization
{
namespace
{

using LanguageInfo = LocalizationManager::LanguageInfo;

constexpr const char* ENGLISH = R"({"items": [{"key": "play", "value": "Play"},
                                              {"key": "level_name_format", "value": "Level {0}"}]})";
// Lacks level_name_format, which lets a test show what happens to a key that only the fallback
// language has.
constexpr const char* GERMAN = R"({"items": [{"key": "play", "value": "Spielen"}]})";

// String tables under a temporary content root, read through the engine's resources.
class LocalizationManagerTest : public testing::Test
{
protected:
    LocalizationManagerTest()
    {
        WriteAsset("Localization/en/strings", ENGLISH);
        WriteAsset("Localization/de/strings", GERMAN);
    }

    // The path has no extension, as in a LanguageInfo; the file on disk gets ".json". An existing
    // file is overwritten, so a test can replace a table of the fixture.
    void WriteAsset(const std::string& path, const std::string& text)
    {
        const auto file = content.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Builds an uninitialised manager with "en" as its fallback. An empty list stands for English
    // and German, so a test of an incomplete configuration has to pass at least one language.
    LocalizationManager Manager(std::vector<LanguageInfo> languages = {})
    {
        if (languages.empty())
        {
            languages = {LanguageInfo("en", CultureInfo("en-US"), "Localization/en/strings"),
                         LanguageInfo("de", CultureInfo("de-DE"), "Localization/de/strings")};
        }
        return LocalizationManager("en", languages, resources);
    }

    // The resource manager is declared last because it is built from the three members above it
    // and has to be destroyed before them.
    Testing::TemporaryDirectory content;
    Engine::MainThreadQueue mainThread;
    Testing::CapturingLogSink log;
    Engine::ResourceManager resources{content.Path(), mainThread, log};
};

TEST_F(LocalizationManagerTest, RefusesAConfigurationWithoutTheFallbackLanguageOrWithAnEmptyPath)
{
    try
    {
        // German alone is a valid entry; what is refused is that "en" is missing from the list.
        Manager({LanguageInfo("de", CultureInfo("de-DE"), "Localization/de/strings")});
        FAIL() << "a configuration without the fallback language was accepted";
    }
    catch (const Utils::ArgumentException& failure)
    {
        EXPECT_STREQ(failure.what(), "localizationFiles has to contain fallback language");
        EXPECT_EQ(failure.ParamName(), "localizationFiles");
    }
    try
    {
        // The entry checks its own path, so this fails before any manager is involved.
        LanguageInfo("en", CultureInfo("en-US"), "");
        FAIL() << "an empty resource path was accepted";
    }
    catch (const Utils::ArgumentException& failure)
    {
        EXPECT_STREQ(failure.what(), "Argument cannot be null or empty.");
        EXPECT_EQ(failure.ParamName(), "resourcePath");
    }
}

TEST_F(LocalizationManagerTest, NothingCanBeReadBeforeInitialisation)
{
    LocalizationManager manager = Manager();
    EXPECT_FALSE(manager.Initialized());
    // Changing the language counts as well: SetLanguage cannot stand in for Initialize.
    const std::vector<std::function<void()>> calls = {
        [&] { manager.RequestedLanguage(); }, [&] { manager.CurrentLanguage(); },
        [&] { manager.CurrentCulture(); },    [&] { manager.GetLocalizedText("play"); },
        [&] { manager.SetLanguage("de"); },
    };
    for (const auto& call : calls)
    {
        Korvale::Testing::ExpectFailure<Utils::InvalidOperationException>(call, "Not initialized.");
    }
}

TEST_F(LocalizationManagerTest, LoadsTheSystemsLanguageOrFallsBackToEnglish)
{
    struct Case
    {
        const char* systemLanguage;
        const char* current;
        const char* culture;
        const char* play;
    };
    // French is not configured, so the English table is loaded, but the requested language stays
    // "fr". Keeping the two apart shows whether the fallback was taken.
    for (const Case& c : {Case{"de", "de", "de-DE", "Spielen"}, Case{"en", "en", "en-US", "Play"},
                          Case{"fr", "en", "en-US", "Play"}})
    {
        LocalizationManager manager = Manager();
        manager.Initialize(c.systemLanguage);
        EXPECT_TRUE(manager.Initialized());
        EXPECT_EQ(manager.RequestedLanguage(), c.systemLanguage);
        EXPECT_EQ(manager.CurrentLanguage(), c.current);
        EXPECT_EQ(manager.CurrentCulture().Name(), c.culture);
        EXPECT_EQ(manager.GetLocalizedText("play"), c.play);
    }
}

TEST_F(LocalizationManagerTest, InitialisesOnceAndSwitchesLanguagesAfterwards)
{
    LocalizationManager manager = Manager();
    manager.Initialize("en");
    Korvale::Testing::ExpectFailure<Utils::InvalidOperationException>(
        [&] { manager.Initialize("de"); }, "Localization manager already initialized.");
    manager.SetLanguage("de");
    EXPECT_EQ(manager.GetLocalizedText("play"), "Spielen");
    // The fallback works for whole languages, not for single keys. German is in use and lacks this
    // key, so the lookup throws although English has it.
    EXPECT_THROW(manager.GetLocalizedText("level_name_format"), Utils::KeyNotFoundException);
    // Unlike a faulty table, an unconfigured language is no error after the start either; it
    // switches to English.
    manager.SetLanguage("it");
    EXPECT_EQ(manager.RequestedLanguage(), "it");
    EXPECT_EQ(manager.CurrentLanguage(), "en");
    EXPECT_EQ(manager.GetLocalizedText("level_name_format"), "Level {0}");
}

TEST_F(LocalizationManagerTest, AFaultyStringsAssetFailsAndLeavesTheTableInUse)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Null means that no file is written, and it fails just like an empty file. The other texts
    // break one rule each: complete JSON, an object at the top, an "items" array that is present
    // and not empty, and entries that are objects with a text for both key and value.
    const Case cases[] = {
        {nullptr, "Invalid localized strings asset."},
        {"", "Invalid localized strings asset."},
        {"{\"items\": [", "Localized strings asset parsing error."},
        {"[]", "Localized strings asset parsing error."},
        {"{\"entries\": []}", "Localized strings asset parsing error."},
        {"{\"items\": []}", "Localized strings asset parsing error."},
        {"{\"items\": {\"key\": \"a\", \"value\": \"b\"}}", "Localized strings asset parsing error."},
        {"{\"items\": [{\"key\": \"a\"}]}", "Localized strings asset parsing error."},
        {"{\"items\": [{\"key\": 1, \"value\": \"b\"}]}", "Localized strings asset parsing error."},
        {"{\"items\": [\"a\"]}", "Localized strings asset parsing error."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text == nullptr ? "(no asset)" : c.text);
        const std::string path = "Localization/xx/strings";
        // Clears the table of the previous case, without which the case for a missing asset would
        // depend on its place in the list.
        std::filesystem::remove(content.Path() / (path + ".json"));
        if (c.text != nullptr)
        {
            WriteAsset(path, c.text);
        }
        LocalizationManager manager =
            Manager({LanguageInfo("en", CultureInfo("en-US"), "Localization/en/strings"),
                     LanguageInfo("xx", CultureInfo("xx-XX"), path)});
        Korvale::Testing::ExpectFailure<Utils::InvalidOperationException>([&] { manager.Initialize("xx"); },
                                                                          c.message);
        // A failed Initialize leaves the manager uninitialised, so the call with "en" below is
        // accepted as the first one.
        EXPECT_FALSE(manager.Initialized());

        manager.Initialize("en");
        // The same fault during a switch must not touch the current table. The new one may replace
        // it only after it has been read completely.
        Korvale::Testing::ExpectFailure<Utils::InvalidOperationException>([&] { manager.SetLanguage("xx"); },
                                                                          c.message);
        EXPECT_EQ(manager.CurrentLanguage(), "en");
        EXPECT_EQ(manager.GetLocalizedText("play"), "Play");
    }
}

TEST_F(LocalizationManagerTest, AKeyGivenTwiceIsAFailureOfTheTable)
{
    WriteAsset("Localization/de/strings",
               R"({"items": [{"key": "play", "value": "Spielen"}, {"key": "play", "value": "Los"}]})");
    LocalizationManager manager = Manager();
    manager.Initialize("en");
    try
    {
        manager.SetLanguage("de");
        FAIL() << "a duplicate key was accepted";
    }
    catch (const Utils::ArgumentException& failure)
    {
        // A duplicate is reported with another exception type than a malformed table, and its
        // message names the key. Neither of the two values wins.
        EXPECT_STREQ(failure.what(), "An item with the same key has already been added. Key: play");
    }
    EXPECT_EQ(manager.GetLocalizedText("play"), "Play");
}

TEST(CultureInfo, WritesWholeNumbersAsPlainDigitsAfterItsMinusSign)
{
    const CultureInfo english("en-US");
    EXPECT_EQ(english.FormatInteger(7), "7");
    EXPECT_EQ(english.FormatInteger(0), "0");
    // No grouping separators are written, even though the culture is en-US.
    EXPECT_EQ(english.FormatInteger(1234567), "1234567");
    EXPECT_EQ(english.FormatInteger(-42), "-42");
    // The smallest value has no positive counterpart in 64 bits: its magnitude is one more than
    // the largest value. Formatting it by plain negation would overflow.
    EXPECT_EQ(english.FormatInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // A culture may bring its own minus sign, here U+2212 instead of the ASCII hyphen. Only the
    // sign changes, not the digits.
    EXPECT_EQ(CultureInfo("sv-SE", "\u2212").FormatInteger(-3), "\u22123");
    EXPECT_THROW(CultureInfo(""), Utils::ArgumentException);
}

} // namespace
} // namespace Korvale::Library::Localization
