/*
 * Checks how a controller fills the text label on its own scene object from a localization key. A
 * small in-memory table stands in for the localization manager, and the controller gets it through
 * Initialize, where the text is set and where failures come out. The cases are a known key, no
 * key, an unknown key and an object without a label.
 */
#include "library/scene/LocalizedTextController.h"

#include "engine/ui/Text.h"
#include "library/localization/CultureInfo.h"
#include "library/localization/ILocalizationManager.h"
#include "library/utils/Exceptions.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>
#include <map>

namespace Korvale::Library::Scene
{
namespace
{

class TableLocalization final : public Localization::ILocalizationManager
{
public:
    const Localization::CultureInfo& CurrentCulture() const override { return culture; }
    bool Initialized() const override { return true; }
    void Initialize(std::string_view) override {}
    const std::string& GetLocalizedText(std::string_view key) const override
    {
        // The map's transparent comparison lets the view be looked up without building a string
        // first.
        const auto found = texts.find(key);
        if (found == texts.end())
        {
            throw Utils::KeyNotFoundException();
        }
        return found->second;
    }

private:
    Localization::CultureInfo culture{"en-US"};
    std::map<std::string, std::string, std::less<>> texts{{"game_paused_text", "Paused"}};
};

TEST(LocalizedTextController, PutsTheTextOfItsKeyIntoTheLabel)
{
    Testing::TestScene scene;
    const TableLocalization localization;

    Engine::SceneObject& paused = scene.CreateObject("Paused");
    auto& pausedLabel = paused.AddComponent<Engine::Text>();
    paused.AddComponent<LocalizedTextController>("game_paused_text").Initialize(localization);
    EXPECT_EQ(pausedLabel.GetText(), "Paused");

    Engine::SceneObject& free = scene.CreateObject("Free");
    auto& freeLabel = free.AddComponent<Engine::Text>();
    freeLabel.SetText("3");
    // Without a key the controller must leave the label alone, so text set by other code, here
    // "3", stays.
    free.AddComponent<LocalizedTextController>().Initialize(localization);
    EXPECT_EQ(freeLabel.GetText(), "3");

    Engine::SceneObject& unknown = scene.CreateObject("Unknown");
    unknown.AddComponent<Engine::Text>();
    EXPECT_THROW(unknown.AddComponent<LocalizedTextController>("no_such_key").Initialize(localization),
                 Utils::KeyNotFoundException);
    // The key is a known one, so the failure can only come from the label that this object lacks.
    EXPECT_THROW(scene.CreateObject("Bare")
                     .AddComponent<LocalizedTextController>("game_paused_text")
                     .Initialize(localization),
                 Utils::InvalidOperationException);
}

} // namespace
} // namespace Korvale::Library::Scene
