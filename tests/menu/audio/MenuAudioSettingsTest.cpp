// The menu audio's tuning values: the shipped file reads and names the theme the build rendered, at the
// mixer's rate, and every value that would not play is refused with the field it is in.

#include "engine/resources/ContentJson.h"
#include "tests/menu/audio/MenuAudioTestKit.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Korvale::Tavrine::Menu::Audio::Testing
{
namespace
{

// Writes tuning texts as JSON and checks what MenuAudioManager::ReadSettings makes of them. One
// valid text is the base, and most refusal cases are that text with one passage swapped, so the
// expected message can be pinned to that change. The first test reads the real content folder,
// while the others write scenes/MenuAudio.json into a MenuAudioScene's own folder and read it back
// through that scene's resources.
constexpr const char* VALID = R"({
  "rootMusicClip": "Menu/audio/root",
  "rootPulsePeriod": 0.5,
  "rootScalePulseCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1.2}]},
  "audioSourceVolume": 0.9,
  "unMuteDuration": 1.5,
  "muteDuration": 1.0,
  "maxLoadedClipsCount": 3
})";

// Swaps the first exact match, spaces included, so `from` has to be spelled as in VALID.
std::string Replaced(const std::string& from, const std::string& to)
{
    std::string text = VALID;
    const auto at = text.find(from);
    if (at == std::string::npos)
    {
        // Without this throw, a case whose passage had drifted from VALID could not say why it
        // failed.
        throw std::logic_error("the valid tuning has no '" + from + "'");
    }
    return text.replace(at, from.size(), to);
}

TEST(MenuAudioSettings, TheShippedValuesNameTheRootThemeTheBuildRendered)
{
    Korvale::Testing::HeadlessEngine engine(TAVRINE_CONTENT_DIR);
    const MenuAudioManager::Settings settings =
        MenuAudioManager::ReadSettings(engine.Context().resources, MenuAudioManager::TUNING_PATH);
    EXPECT_EQ(settings.rootMusicClipPath, "Menu/audio/root");
    // Reading the values decodes nothing: the manager loads the theme beside the menu's frames.
    EXPECT_EQ(settings.rootMusicClip, nullptr);
    // Has to come before the Load below, which brings in the clip itself.
    EXPECT_FALSE(engine.Context().resources.IsLoaded(settings.rootMusicClipPath));
    const auto root = engine.Context().resources.Load<Engine::AudioClip>(settings.rootMusicClipPath);
    ASSERT_NE(root, nullptr);
    // Sixteen bars at 96 bpm, and the overlap under which its next pass starts.
    EXPECT_NEAR(root->Length(), 40.15, 0.001);
    EXPECT_EQ(root->SampleRate(), engine.Host().Audio().SampleRate());
    // Together with the line above, this holds the clip's source rate to the mixer's.
    EXPECT_EQ(root->SourceSampleRate(), root->SampleRate());
    EXPECT_GT(settings.maxLoadedClipsCount, 1);
}

TEST(MenuAudioSettings, RefusesValuesThatWouldNotPlayNamingTheirField)
{
    struct Case
    {
        std::string text;
        // A part of the error text that has to appear, not the whole of it.
        std::string message;
    };
    const Case cases[] = {
        {Replaced("\"muteDuration\": 1.0", "\"muteDuration\": 0"),
         "muteDuration: has to be above 0.001 and at most 60"},
        {Replaced("\"unMuteDuration\": 1.5,", ""), "unMuteDuration: is missing"},
        {Replaced("\"rootPulsePeriod\": 0.5", "\"rootPulsePeriod\": -1"),
         "rootPulsePeriod: has to be above 0.001 and at most 60"},
        {Replaced("\"maxLoadedClipsCount\": 3", "\"maxLoadedClipsCount\": 1"),
         "maxLoadedClipsCount: has to be from 2 to 64"},
        {Replaced("\"audioSourceVolume\": 0.9", "\"audioSourceVolume\": 1.2"),
         "audioSourceVolume: has to be from 0 to 1"},
        {Replaced("\"Menu/audio/root\"", "\"Menu/audio/none\""),
         "rootMusicClip: names no audio clip that loads ('Menu/audio/none')"},
        // A resource path stays inside the content.
        {Replaced("\"Menu/audio/root\"", "\"../outside/root\""),
         "rootMusicClip: names no audio clip that loads ('../outside/root')"},
        {Replaced("\"Menu/audio/root\"", "\"\""), "rootMusicClip: cannot be empty"},
        {Replaced("{\"keys\": [{\"time\": 0, \"value\": 1}, {\"time\": 1, \"value\": 1.2}]}",
                  "{\"keys\": []}"),
         "rootScalePulseCurve"},
        {Replaced("\"muteDuration\": 1.0,", "\"muteDuration\": 1.0, \"volume\": 1,"), "volume"},
        {"[1, 2]", "The tuning values 'scenes/MenuAudio' are not a JSON object."},
        {"{\"rootMusicClip\": ", "The tuning values 'scenes/MenuAudio' are not a JSON object."},
    };
    // The manager stays uninitialized, as only the content folder and resources are used. The
    // scene's constructor still writes Menu/audio/root.wav, which the unchanged rootMusicClip
    // names.
    MenuAudioScene scene({.initialize = false});
    // An ofstream creates no folders, and the writes below are not checked for failure.
    std::filesystem::create_directories(scene.Content() / "scenes");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(scene.Content() / "scenes" / "MenuAudio.json", std::ios::trunc) << c.text;
        // Every case reuses one resource path, so what an earlier case left under it is let go
        // first.
        scene.Resources().Release(MenuAudioManager::TUNING_PATH);
        try
        {
            MenuAudioManager::ReadSettings(scene.Resources(), MenuAudioManager::TUNING_PATH);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        }
        catch (const std::runtime_error& error)
        {
            // The search is case-sensitive: "volume" matches the unknown key but not
            // "audioSourceVolume".
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }

    // The file still holds the last case's cut-off JSON. Removing it separates "missing" from "not
    // a JSON object".
    std::filesystem::remove(scene.Content() / "scenes" / "MenuAudio.json");
    scene.Resources().Release(MenuAudioManager::TUNING_PATH);
    try
    {
        MenuAudioManager::ReadSettings(scene.Resources(), MenuAudioManager::TUNING_PATH);
        ADD_FAILURE() << "a missing file was accepted";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "The tuning values 'scenes/MenuAudio' are missing.");
    }
}

TEST(MenuAudioSettings, ValidValuesReadIntoTheManagersSettings)
{
    MenuAudioScene scene({.initialize = false});
    std::filesystem::create_directories(scene.Content() / "scenes");
    std::ofstream(scene.Content() / "scenes" / "MenuAudio.json") << VALID;
    const MenuAudioManager::Settings settings =
        MenuAudioManager::ReadSettings(scene.Resources(), MenuAudioManager::TUNING_PATH);
    EXPECT_EQ(settings.rootMusicClipPath, ROOT_PATH);
    EXPECT_FLOAT_EQ(settings.rootPulsePeriod, 0.5F);
    // Time 1 is the last key, so the expected 1.2 is that key's own value and needs no
    // interpolation.
    EXPECT_FLOAT_EQ(settings.rootScalePulseCurve.Evaluate(1.0F), 1.2F);
    // The scene's own tuning has 0.8 here, so 0.9 can only come from the file.
    EXPECT_FLOAT_EQ(settings.audioSourceVolume, 0.9F);
    EXPECT_FLOAT_EQ(settings.unMuteDuration, 1.5F);
    EXPECT_FLOAT_EQ(settings.muteDuration, 1.0F);
    EXPECT_EQ(settings.maxLoadedClipsCount, 3);
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Audio::Testing
