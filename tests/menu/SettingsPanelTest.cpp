// The settings dialog's volume sliders, on their own: what the menu hears while a slider is dragged
// and what reaches the player's record when it is let go.

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "library/localization/ILocalizationManager.h"
#include "library/scene/ui/CustomButton.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/Exceptions.h"
#include "menu/SettingsPanelController.h"
#include "support/HeadlessEngine.h"
#include "tests/menu/MenuTestDoubles.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvale::Tavrine::Menu
{
namespace
{

using Common::Persistency::Model::GeneralPersistentInfo;

// The general record in memory, counting the writes asked for.
class CountingPersistency final : public Common::Persistency::IPersistencyManager
{
public:
    // Both flags are true from the start, so code that asks sees a store that is ready without any
    // loading.
    bool BasicInitialized() const override { return true; }
    bool Initialized() const override { return true; }
    GeneralPersistentInfo& GeneralInfo() override { return general; }
    // The user, level and aggregate records throw when touched, so a panel that reached for one
    // would fail the test instead of working on made-up data.
    Common::Persistency::Model::UserPersistentInfo& UserInfo() override { throw Unused(); }
    Common::Persistency::Model::LevelPersistentInfo& GetLevelInfo(std::string_view) override
    {
        throw Unused();
    }
    Common::Persistency::Model::AggregateModel& AggregateModel() override { throw Unused(); }
    void BasicInitialize() override {}
    Engine::Task Initialize() override { return {}; }
    // Takes the music volume as it stands at the call, not at the end of the test. A write caused
    // by the effects slider adds an entry too, holding the music volume, so tests of the effects
    // slider compare the number of entries and not their content.
    void UpdateGeneralInfoAsync() override { writtenVolumes.push_back(general.MusicVolumePercent()); }
    void UpdateUserInfoAsync() override {}
    void UpdateLevelInfoAsync(std::string_view) override {}
    const std::vector<Common::Persistency::StorageProblem>& StorageProblems() const override
    {
        return problems;
    }
    Library::Utils::Event<const Common::Persistency::StorageProblem&>& StorageProblemAdded() override
    {
        return added;
    }

    GeneralPersistentInfo general = GeneralPersistentInfo::Default();
    // The music volume at each write.
    std::vector<int> writtenVolumes;

private:
    // Returns the exception instead of throwing it, so that the throw stands in the caller and a
    // function returning a reference needs no return statement after it.
    static Library::Utils::NotImplementedException Unused()
    {
        return Library::Utils::NotImplementedException();
    }

    std::vector<Common::Persistency::StorageProblem> problems;
    Library::Utils::Event<const Common::Persistency::StorageProblem&> added;
};

// Gives the music key its own word and answers every other key with "Effects", so a label's text
// shows whether the music key was used. The words are members because the interface returns
// references, which must stay valid after the call.
class NamedTexts final : public Library::Localization::ILocalizationManager
{
public:
    const Library::Localization::CultureInfo& CurrentCulture() const override
    {
        throw Library::Utils::NotImplementedException();
    }
    bool Initialized() const override { return true; }
    void Initialize(std::string_view) override {}
    const std::string& GetLocalizedText(std::string_view key) const override
    {
        return key == SettingsPanelController::MUSIC_VOLUME_KEY ? music : effects;
    }

private:
    std::string music = "Music";
    std::string effects = "Effects";
};

// The dialog's parts on a 1280 x 720 screen: each slider's track is 400 wide from x 440 to x 840,
// the music one on the row y 300, the effects one on y 420 (screen rows count up from the bottom).
class SettingsPanelTest : public ::testing::Test, public Engine::IFrameUpdater
{
protected:
    static constexpr float MUSIC_ROW = 300.0F;
    static constexpr float EFFECTS_ROW = 420.0F;

    // Builds the whole dialog by hand. The wiring has to be filled before the panel component is
    // created from it, and the stored volumes have to be set before Initialize, which puts the
    // sliders at them.
    SettingsPanelTest()
        : scene(engine.OpenScene("Settings", [](Engine::Scene&) {}))
    {
        Engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        SettingsPanelController::Wiring wiring;
        wiring.okButtonController = &AddButton(canvas, {0, -300});
        wiring.privacyPolicyButtonController = &AddButton(canvas, {200, -300});
        wiring.calibrateButtonController = &AddButton(canvas, {-200, -300});
        // Positions are relative to the middle of the 720 high screen, so the row at 300 becomes
        // 300 - 360 = -60 and the one at 420 becomes 60. The buttons at -300 lie around screen row
        // 60, clear of both sliders.
        wiring.musicSlider = AddSlider(canvas, MUSIC_ROW - 360.0F);
        wiring.effectsSlider = AddSlider(canvas, EFFECTS_ROW - 360.0F);
        wiring.musicVolumeText = &canvas.CreateChild("MusicText").AddComponent<Engine::Text>();
        wiring.effectsVolumeText = &canvas.CreateChild("EffectsText").AddComponent<Engine::Text>();
        wiring.aboutText = &canvas.CreateChild("About").AddComponent<Engine::Text>();
        wiring.panelImage = &canvas.CreateChild("Panel").AddComponent<Engine::Image>();
        // The panel image must not take touches that are meant for the sliders.
        wiring.panelImage->SetRaycastTarget(false);
        effects = &canvas.AddComponent<Engine::AudioSource>(engine.Context().audio);
        wiring.effectsSource = effects;
        wiring.menuAudioManager = &canvas.AddComponent<Testing::RecordingMenuAudio>();
        wiring.persistencyManager = &persistency;
        wiring.texts = &texts;
        // The wiring knows only the interface; the cast gets the recorder back and is valid
        // because the component added above is exactly that type.
        audio = static_cast<Testing::RecordingMenuAudio*>(wiring.menuAudioManager);
        // Two different volumes, so that a panel mixing up music and effects would show the wrong
        // number.
        persistency.general.SetMusicVolumePercent(60);
        persistency.general.SetEffectsVolumePercent(30);
        panel = &canvas.AddComponent<SettingsPanelController>(wiring);
        panel->Initialize();
        events = &scene.CreateObject("Events").AddComponent<Engine::UiEventSystem>();
        scene.SetFrameUpdater(this);
    }

    // The scene calls this during engine.RunFrame, which is how a touch set on the input reaches
    // the sliders. Without it, the drags in these tests would move nothing.
    void PerformFrameUpdate() override { events->PerformUpdate(); }

    Library::Scene::UI::TextButtonController& AddButton(Engine::SceneObject& parent, Engine::Vector2 position)
    {
        Engine::SceneObject& object = parent.CreateChild("Button");
        object.AddComponent<Engine::Image>().SetCenteredRect(position, {100, 50});
        object.AddComponent<Library::Scene::UI::CustomButton>();
        // The label lies on the button and is kept out of raycasts, so a touch there still hits
        // the button's own image.
        object.CreateChild("Label").AddComponent<Engine::Text>().SetRaycastTarget(false);
        return object.AddComponent<Library::Scene::UI::TextButtonController>();
    }

    // The slider object's own 400 x 40 image catches the touches, so track and fill are taken out
    // of raycasts. Centred on x 0, it spans 440 to 840 on the 1280 wide screen, which makes one
    // percent 4 pixels: x 540 is (540 - 440) / 4 = 25%.
    SettingsPanelController::VolumeSlider AddSlider(Engine::SceneObject& parent, float y)
    {
        Engine::SceneObject& object = parent.CreateChild("Slider");
        object.AddComponent<Engine::Image>().SetCenteredRect({0, y}, {400, 40});
        SettingsPanelController::VolumeSlider parts;
        parts.trackImage = &object.CreateChild("Track").AddComponent<Engine::Image>();
        parts.fillImage = &object.CreateChild("Fill").AddComponent<Engine::Image>();
        parts.knobImage = &object.CreateChild("Knob").AddComponent<Engine::Image>();
        parts.trackImage->SetRaycastTarget(false);
        parts.fillImage->SetRaycastTarget(false);
        parts.knobImage->SetSizeDelta({40, 40});
        parts.slider = &object.AddComponent<Engine::Slider>();
        return parts;
    }

    // Runs one frame after each step, so every position is seen by the slider and not just the
    // last one. The finger is lifted where it last was; with an empty path that is fromX.
    void Drag(float row, float fromX, std::initializer_list<float> path)
    {
        engine.Input().BeginTouch(1, {fromX, row});
        engine.RunFrame();
        float lastX = fromX;
        for (float x : path)
        {
            engine.Input().MoveTouch(1, {x, row});
            engine.RunFrame();
            lastX = x;
        }
        engine.Input().EndTouch(1, {lastX, row});
        engine.RunFrame();
    }

    // The engine must be declared before the scene reference, since members are initialized in
    // declaration order and the scene is opened from the engine. The pointers further down refer
    // to components added to scene objects; the fixture does not delete them.
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    CountingPersistency persistency;
    NamedTexts texts;
    Engine::AudioSource* effects = nullptr;
    Testing::RecordingMenuAudio* audio = nullptr;
    SettingsPanelController* panel = nullptr;
    Engine::UiEventSystem* events = nullptr;
};

TEST_F(SettingsPanelTest, TheSlidersStartAtTheStoredVolumes)
{
    const auto& parts = panel->Parts();
    EXPECT_FLOAT_EQ(parts.musicSlider.slider->Value(), 60);
    EXPECT_FLOAT_EQ(parts.effectsSlider.slider->Value(), 30);
    EXPECT_FLOAT_EQ(parts.musicSlider.knobImage->AnchorMin().x, 0.6F);
    EXPECT_EQ(parts.musicVolumeText->GetText(), "Music  60%");
    EXPECT_EQ(parts.effectsVolumeText->GetText(), "Effects  30%");
    // Exactly one entry: Initialize passes the stored volume on once, as the ratio 60 / 100.
    EXPECT_EQ(audio->musicVolumes, std::vector<float>{0.6F});
    EXPECT_FLOAT_EQ(effects->Volume(), 0.3F);
    EXPECT_TRUE(persistency.writtenVolumes.empty());
}

// Covers one gesture from touch to release. The audio must follow each frame, while the record and
// its write must wait for the release.
TEST_F(SettingsPanelTest, TheMusicFollowsTheDragAndTheRecordTakesTheReleasedVolumeOnce)
{
    const auto& parts = panel->Parts();
    engine.Input().BeginTouch(1, {540, MUSIC_ROW});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(audio->musicVolumes.back(), 0.25F) << "a touch on the track jumps there";
    for (float x : {560.0F, 600.0F, 641.0F})
    {
        engine.Input().MoveTouch(1, {x, MUSIC_ROW});
        engine.RunFrame();
    }
    // The first entry comes from Initialize, the others from the frames of the drag. x 560 gives
    // 30% and 600 gives 40%; 641 is 50.25%, which is passed on as the whole percent 50.
    EXPECT_EQ(audio->musicVolumes, (std::vector<float>{0.6F, 0.25F, 0.3F, 0.4F, 0.5F}));
    EXPECT_EQ(parts.musicVolumeText->GetText(), "Music  50%");
    EXPECT_EQ(persistency.general.MusicVolumePercent(), 60) << "the record stays as it was while dragging";
    EXPECT_TRUE(persistency.writtenVolumes.empty());

    // Released where the last move ended, so the volume stored is the one already heard.
    engine.Input().EndTouch(1, {641, MUSIC_ROW});
    engine.RunFrame();
    EXPECT_EQ(persistency.general.MusicVolumePercent(), 50);
    EXPECT_EQ(persistency.writtenVolumes, std::vector<int>{50}) << "one write, with the released volume";
    EXPECT_EQ(persistency.general.EffectsVolumePercent(), 30);
}

// The three gestures share one panel and one record, so the number of writes runs on: the first
// gesture makes it 1 and the other two must leave it there.
TEST_F(SettingsPanelTest, TheEffectsSliderStoresItsOwnVolumeAndALeftValueWritesNothing)
{
    // The touch at 700 sets 65%; 300 is left of the track's start at 440, so the value stops at 0
    // instead of going negative.
    Drag(EFFECTS_ROW, 700, {300});
    EXPECT_EQ(persistency.general.EffectsVolumePercent(), 0) << "dragged past the left end";
    EXPECT_FLOAT_EQ(effects->Volume(), 0.0F);
    EXPECT_EQ(panel->Parts().effectsVolumeText->GetText(), "Effects  0%");
    EXPECT_EQ(persistency.writtenVolumes.size(), 1U);
    EXPECT_EQ(persistency.general.MusicVolumePercent(), 60);

    // 680 is (680 - 440) / 4 = 60%, the stored volume. The drag passes through 65% at 700 and
    // returns, so at the release there is no difference to store.
    Drag(MUSIC_ROW, 680, {700, 680});
    EXPECT_EQ(persistency.writtenVolumes.size(), 1U) << "a drag back to the stored volume writes nothing";

    // 800 is 90%, which the touch makes audible at once. Cancelling must return to the stored 60%
    // and, unlike a release, must not store the 90%.
    engine.Input().BeginTouch(1, {800, MUSIC_ROW});
    engine.RunFrame();
    engine.Input().CancelTouch(1, {800, MUSIC_ROW});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(audio->musicVolumes.back(), 0.6F) << "a cancelled drag puts the music back";
    EXPECT_EQ(persistency.writtenVolumes.size(), 1U);
}

} // namespace
} // namespace Korvale::Tavrine::Menu
