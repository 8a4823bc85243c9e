/*
 * Checks the localization manager together with the strings assets that ship with the game. The
 * fixture links the shipped folder into a temporary content root, and both the manager and the
 * Table helper load from there through one resource manager. The tests cover the choice of
 * language with its fallback to English, the refusal of a null level, and whether the English and
 * Spanish tables agree. Each manager is initialized with a language before it is asked for a text.
 */
#include "common/localization/LocalizationManager.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "game/level/LevelInfo.h"
#include "library/utils/Exceptions.h"
#include "support/CapturingLogSink.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace Korvale::Tavrine::Common::Localization
{
namespace
{

using Game::Level::LevelInfo;

// The strings assets the game ships, under a content root laid out as the build lays it out.
class ShippedLocalizationTest : public testing::Test
{
protected:
    // A link and not a copy, so the tests read the strings as they stand in the source tree. The
    // link's name has the capital letter that the load paths use, which matters on case-sensitive
    // file systems.
    ShippedLocalizationTest()
    {
        std::filesystem::create_directory_symlink(std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / ".." /
                                                      ".." / "content" / "localization",
                                                  content.Path() / "Localization");
    }

    // Every key of a language's table with the placeholders its text uses.
    std::map<std::string, std::set<std::string>> Table(const std::string& language)
    {
        const auto asset = resources.Load<Engine::TextAsset>("Localization/" + language + "/strings");
        // ASSERT macros return without a value and so cannot be used in a function that returns
        // one. The check below therefore guards the null asset, and the caller gets an empty
        // table.
        EXPECT_NE(asset, nullptr) << language;
        std::map<std::string, std::set<std::string>> table;
        if (asset != nullptr)
        {
            const auto document = nlohmann::json::parse(asset->text);
            for (const auto& item : document.at("items"))
            {
                const auto value = item.at("value").get<std::string>();
                // Adds the key even if its text has no placeholders, so comparing two tables
                // compares their keys as well. Being a set, it ignores the order and repetition of
                // placeholders, which may differ between languages.
                auto& placeholders = table[item.at("key").get<std::string>()];
                // For the text '{0}/{1}' the first pass finds the braces at 0 and 2 and takes 3
                // characters, '{0}'. The search goes on from 1, finds 4 and 6, and takes '{1}'.
                for (std::size_t open = value.find('{'); open != std::string::npos;
                     open = value.find('{', open + 1))
                {
                    placeholders.insert(value.substr(open, value.find('}', open) - open + 1));
                }
            }
        }
        return table;
    }

    // The resource manager below is constructed from the path, the queue and the log, so these
    // three must stay declared before it.
    Testing::TemporaryDirectory content;
    Engine::MainThreadQueue mainThread;
    Testing::CapturingLogSink log;
    Engine::ResourceManager resources{content.Path(), mainThread, log};
    LevelInfo tutorial{0, "tutorial", "tutorial", "basic", LevelInfo::LevelType::Tutorial};
    // The 7 is the number that appears in the level's long and short names. No level type is
    // given, and the default is expected to be named as an ordinary level.
    LevelInfo seventh{7, "stormcrown", "stormcrown", "basic"};
};

TEST_F(ShippedLocalizationTest, NamesLevelsInTheSystemsLanguageWithEnglishForTheRest)
{
    struct Case
    {
        const char* systemLanguage;
        const char* culture;
        const char* levelName;
        const char* tutorialName;
    };
    // The ja row is the fallback: it must end with the en-US culture and English names. 'Tutorial'
    // is the same in both languages, so only the numbered name tells Spanish from English.
    for (const Case& c :
         {Case{"en", "en-US", "Level 7", "Tutorial"}, Case{"es", "es-ES", "Nivel 7", "Tutorial"},
          Case{"ja", "en-US", "Level 7", "Tutorial"}})
    {
        SCOPED_TRACE(c.systemLanguage);
        LocalizationManager manager(resources);
        manager.Initialize(c.systemLanguage);
        EXPECT_EQ(manager.CurrentCulture().Name(), c.culture);
        EXPECT_EQ(manager.GetLevelName(&seventh), c.levelName);
        EXPECT_EQ(manager.GetLevelName(&tutorial), c.tutorialName);
        EXPECT_EQ(manager.GetLevelShortName(&seventh), "7");
        EXPECT_EQ(manager.GetLevelShortName(&tutorial), manager.GetLocalizedText("tutorial_marker"));
    }
}

TEST_F(ShippedLocalizationTest, AMissingLevelIsAnArgumentFailure)
{
    LocalizationManager manager(resources);
    manager.Initialize("en");
    // Each lambda has its own type, so both are wrapped in std::function to give the list one
    // element type.
    for (const auto& call : {std::function<void()>([&] { manager.GetLevelName(nullptr); }),
                             std::function<void()>([&] { manager.GetLevelShortName(nullptr); })})
    {
        try
        {
            call();
            // Does not end the test, so the second call is still tried after the first one fails.
            ADD_FAILURE() << "a missing level was accepted";
        }
        catch (const Library::Utils::ArgumentNullException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "levelInfo");
        }
    }
}

// A text missing from a language, or filled with other placeholders, would fail or mislead only in
// that language.
TEST_F(ShippedLocalizationTest, EveryLanguageHoldsTheKeysTheGameUsesWithTheSamePlaceholders)
{
    const auto english = Table("en");
    const auto spanish = Table("es");
    // Equal in both directions: a key or placeholder found in only one language fails. This is why
    // the list below is checked against English alone.
    EXPECT_EQ(english, spanish);
    const std::map<std::string, std::set<std::string>> used = {
        {LocalizationManager::TUTORIAL_STRING_KEY, {}},
        {LocalizationManager::TUTORIAL_MARKER_STRING_KEY, {}},
        {LocalizationManager::LEVEL_NAME_FORMAT_STRING_KEY, {"{0}"}},
        {"progress_format", {"{0}", "{1}"}},
        {"tutorial_first_right_match_text", {}},
        {"tutorial_first_left_match_text", {}},
        {"tutorial_second_right_match_text", {}},
        {"tutorial_second_left_match_text", {}},
        {"tutorial_section_no_pause_text", {}},
        {"tutorial_power_note_match_text", {}},
        {"tutorial_section_repeats_text", {}},
        {"tutorial_section_gem_start_text", {}},
        {"tutorial_collect_gem_text", {}},
        {"tutorial_gem_collected_text", {}},
        {"tutorial_long_note_pause_text", {}},
    };
    for (const auto& [key, placeholders] : used)
    {
        const auto found = english.find(key);
        // Must stop the test on a missing key, because the next line dereferences the iterator.
        ASSERT_NE(found, english.end()) << key;
        EXPECT_EQ(found->second, placeholders) << key;
    }
    for (const char* language : {"en", "es"})
    {
        LocalizationManager manager(resources);
        EXPECT_NO_THROW(manager.Initialize(language)) << language;
    }
}

} // namespace
} // namespace Korvale::Tavrine::Common::Localization
