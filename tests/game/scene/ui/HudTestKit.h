/*
 * Runs the game's screens headless. HudScene owns the engine and the kit that the builders take; a
 * GameSetup made on it then chooses a game and loads a small level, and until that happens
 * playedGame has no level. RunFrame advances the engine and then the event system, so touches
 * given to the engine's input reach widgets through it, and Tap and RunFor are built on it.
 * Effects go to a mocked audio manager whose default action appends to played.
 */
#pragma once

// What the tests of the game's screens share: a headless scene with a camera and the event system,
// the shipped tuning values and font, texts that show their keys, an audio manager that writes down
// the effects it is asked to play (with the game time), and a small level with its own colours per
// section and sound effects written as WAV files into the test's content folder.

#include "common/ui/GameHudTuning.h"
#include "common/ui/HudKit.h"
#include "common/ui/IHudTexts.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Widget.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelVerse.h"
#include "game/scene/audio/GameAudioManager.h"
#include "library/utils/Exceptions.h"
#include "support/ContentFile.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClips.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::UI::Testing
{

using Engine::Color;

using Korvale::Testing::ReadContentFile;

// Parsed anew on each call and returned by value, so a test can change its own copy, such as one
// duration, without touching another test.
inline Common::UI::GameHudTuning ShippedTuning()
{
    return Common::UI::GameHudTuning::Parse(ReadContentFile("scenes/GameHud.json"));
}

// Labels show their keys, counts plain digits.
class KeyTexts final : public Common::UI::IHudTexts
{
public:
    // The brackets show that a label's text came through this lookup and is not the bare key.
    std::string GetLocalizedText(std::string_view key) const override { return "<" + std::string(key) + ">"; }
    void FormatCount(int count, std::string& target) const override { target = std::to_string(count); }
};

// Calls without an action return gMock's defaults: false, 0 or a null pointer. HudScene gives an
// action to PlaySfx alone, so a screen that relies on another answer needs an ON_CALL in its test.
class MockGameAudioManager : public Audio::GameAudioManager
{
public:
    using Paths = std::vector<std::string_view>;
    MOCK_METHOD(bool, Initialized, (), (const, override));
    MOCK_METHOD(void, Initialize, (), (override));
    MOCK_METHOD(std::shared_ptr<const Engine::AudioClip>, GetAudioClip, (std::string_view),
                (const, override));
    MOCK_METHOD(float, GetAudioClipLogicalLength, (std::string_view, Level::AudioTrackType),
                (const, override));
    MOCK_METHOD(void, Tick, (), (override));
    MOCK_METHOD(void, LoadAudioClip, (std::string_view), (override));
    MOCK_METHOD(std::shared_ptr<const Engine::IAsyncOperation>, LoadAudioClipAsync, (std::string_view),
                (override));
    MOCK_METHOD(bool, IsLoaded, (std::string_view), (const, override));
    MOCK_METHOD(bool, IsBeingLoaded, (std::string_view), (const, override));
    MOCK_METHOD(void, UnloadClip, (std::string_view), (override));
    MOCK_METHOD(void, ResolveClipsLoadUnload, (const Paths&, Paths&, Paths&), (const, override));
    MOCK_METHOD(bool, IsScheduledUnsafe, (int, Level::AudioTrackType), (const, override));
    MOCK_METHOD(bool, IsScheduledUnsafe, (int), (const, override));
    MOCK_METHOD(bool, IsPlaying, (int, Level::AudioTrackType), (const, override));
    MOCK_METHOD(bool, IsPlaying, (int), (const, override));
    MOCK_METHOD(bool, IsPlayingLogical, (int, Level::AudioTrackType, float, float), (const, override));
    MOCK_METHOD(bool, IsPlayingLogical, (int, Level::AudioTrackType), (const, override));
    MOCK_METHOD(bool, IsPlayingLogical, (int), (const, override));
    MOCK_METHOD(int, GetOtherSubIndex, (int), (const, override));
    MOCK_METHOD(void, PlayScheduled, (Level::AudioTrackType, int, std::string_view, float), (override));
    MOCK_METHOD(void, PlaySchelduledAfter, (Level::AudioTrackType, int, std::string_view), (override));
    MOCK_METHOD(void, StopPlayback, (int), (override));
    MOCK_METHOD(void, StopPlayback, (), (override));
    MOCK_METHOD(float, GetSubProgress, (int, float, float, bool&), (override));
    MOCK_METHOD(bool, Mute, (Level::AudioTrackType), (override));
    MOCK_METHOD(bool, Unmute, (Level::AudioTrackType, Audio::BriefInfo), (override));
    MOCK_METHOD(void, PlaySfx, (std::shared_ptr<const Engine::AudioClip>), (override));
    MOCK_METHOD(float, GetBriefDuration, (), (const, override));
    MOCK_METHOD(void, ClearBriefNotFromPart, (Level::PartCharacteristic), (override));
    MOCK_METHOD(void, ResolveMuteState, (float), (override));
};

// The sound effects of the test level.
inline constexpr const char* WIN_CLIP = "Sfx/win";
inline constexpr const char* LOSS_CLIP = "Sfx/loss";
inline constexpr const char* REWARD_CLIP = "Sfx/reward";

// Distinct colours, so a test can tell which record a widget took its colour from.
inline Color Shade(float r, float g, float b, float a = 1.0F)
{
    return {r, g, b, a};
}

// Only panelColor and shadowUIColor have an alpha below 1, so a test can also see whether alpha is
// taken over.
inline Level::LevelSpecification::AppearanceConfig LevelAppearance()
{
    Level::LevelSpecification::AppearanceConfig appearance;
    appearance.panelColor = Shade(0.2F, 0.1F, 0.3F, 0.9F);
    appearance.foregroundUIColor = Shade(0.9F, 0.8F, 0.7F);
    appearance.strokeUIColor = Shade(0.1F, 0.1F, 0.1F);
    appearance.shadowUIColor = Shade(0.0F, 0.0F, 0.0F, 0.5F);
    appearance.textColor = Shade(1.0F, 0.95F, 0.9F);
    appearance.rewardsColor = Shade(1.0F, 0.9F, 0.4F);
    appearance.prizesColor = Shade(0.4F, 0.9F, 1.0F);
    appearance.rewardRingColor = Shade(1.0F, 0.8F, 0.5F);
    appearance.rewardSparksColor = Shade(1.0F, 1.0F, 0.8F);
    appearance.rewardGlowColor = Shade(0.9F, 0.6F, 0.2F);
    return appearance;
}

// Section s has its own energy bar and text colours.
inline Level::LevelSection::UIApearanceConfig SectionColors(int section)
{
    // One channel per colour grows by 0.1 per section: foreTextColor is (0.5, 0.5, 0.5) in section
    // 0 and (0.6, 0.5, 0.5) in section 1. In section 0 sideForeColor has that same value, so
    // telling those two apart takes section 1 or later. Past section 5 the channels that start at
    // 0.5 would exceed 1.
    const float s = static_cast<float>(section) * 0.1F;
    Level::LevelSection::UIApearanceConfig colors;
    colors.energyBarBackColor = Shade(0.1F + s, 0.0F, 0.0F);
    colors.energyBarBorderColor = Shade(0.0F, 0.1F + s, 0.0F);
    colors.energyColor = Shade(0.0F, 0.0F, 0.1F + s);
    colors.foreTextColor = Shade(0.5F + s, 0.5F, 0.5F);
    colors.sideForeColor = Shade(0.5F, 0.5F + s, 0.5F);
    return colors;
}

// Builds a level with one verse per section and one note in both staffs; a count of 0 gives a
// level without sections. HudScene writes sound files for the three effects but not for the tracks
// named back, track, pre and post.
inline std::shared_ptr<const Level::LevelDefinition> HudLevel(int sectionsCount)
{
    auto level = std::make_shared<Level::LevelDefinition>();
    for (int s = 0; s < sectionsCount; ++s)
    {
        auto verse = std::make_shared<Level::LevelVerse>();
        verse->backTrackResource = "back";
        // Both staff slots start empty; emplace creates the value in place, so the two are filled
        // alike through one pointer.
        for (auto* slot : {&verse->leftStaffData, &verse->rightStaffData})
        {
            Level::StaffData* staff = &slot->emplace();
            staff->bpm = 120;
            staff->beatsPerCycle = 8;
            staff->notes.push_back({0.0, 0.0F, false, false});
            staff->audioTrackResource = "track";
        }
        auto section = std::make_shared<Level::LevelSection>();
        section->preTrackResource = "pre";
        section->verses.push_back(verse);
        section->uIApearanceConfig = SectionColors(s);
        level->levelSections.push_back(section);
    }
    level->postTrackResource = "post";
    level->audioConfig.emplace();
    level->audioConfig->winBackClip = WIN_CLIP;
    level->audioConfig->lossBackClip = LOSS_CLIP;
    level->audioConfig->rewardGainClip = REWARD_CLIP;
    return level;
}

// Members are initialized in the order they are declared, and that order carries the dependencies:
// chosen before playedGame, content before engine, engine before scene, and font and texts before
// kit. The PlaySfx action captures this, so a HudScene must stay where it was built.
class HudScene
{
public:
    explicit HudScene(Common::UI::GameHudTuning tuning = ShippedTuning())
        : engine(content.Path())
        , scene(engine.OpenScene("HudTest", [](Engine::Scene&) {}))
        , playedGame(scene.CreateObject("Played Game").AddComponent<General::LoadedGame>(chosen))
        , font(Engine::Font::Decode(ReadContentFile("fonts/DejaVuSans.ttf")))
        , kit(std::move(tuning), font, texts)
        , camera(scene.CreateObject("Main Camera").AddComponent<Engine::Camera>())
        , events(scene.CreateObject("EventSystem").AddComponent<Engine::UiEventSystem>())
        , effectsRoot(scene.CreateObject("Effects"))
    {
        for (const char* clip : {WIN_CLIP, LOSS_CLIP, REWARD_CLIP})
        {
            WriteClip(clip);
        }
        // An ON_CALL sets no expectation, so tests that ignore sound are unaffected and others may
        // add their own EXPECT_CALL.
        ON_CALL(audio, PlaySfx(::testing::_))
            .WillByDefault(
                [this](std::shared_ptr<const Engine::AudioClip> clip) {
                    played.push_back({std::move(clip), Clock().GameTime()});
                });
    }

    struct PlayedEffect
    {
        std::shared_ptr<const Engine::AudioClip> clip;
        // Game time stands still while the time scale is 0, so effects played during a pause share
        // one value.
        double gameTime = 0.0;
    };

    Engine::SceneObject& CreateObject(const std::string& name) { return scene.CreateObject(name); }
    // A read-only view; a test that changes the time scale goes through engine.Context().clock.
    const Engine::IFrameClock& Clock() { return engine.Context().clock; }
    Engine::ResourceManager& Resources() { return engine.Context().resources; }
    std::shared_ptr<const Engine::AudioClip> Clip(const char* path)
    {
        return Resources().Load<Engine::AudioClip>(path);
    }
    std::shared_ptr<Engine::Material>
    UiMaterial(const Level::LevelSpecification::AppearanceConfig& appearance)
    {
        return appearance.CreateUIMaterial(kit.ReferenceUiMaterial().get());
    }

    // A frame, then the touches reach the buttons as the game controller lets them first.
    void RunFrame(double seconds = Korvale::Testing::HeadlessEngine::FRAME_TIME)
    {
        engine.RunFrame(seconds);
        events.PerformUpdate();
    }
    void RunFor(double seconds)
    {
        // Measured in real time so that the loop also ends when the game clock is stopped. Whole
        // frames are run, so the last one may overshoot end a little.
        const double end = Clock().RealTime() + seconds;
        while (Clock().RealTime() + 1e-9 < end)
        {
            RunFrame();
        }
    }
    // A tap in the middle of a widget, pressed in one frame and lifted in the next.
    void Tap(const Engine::Widget& widget)
    {
        const auto corners = widget.GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so half their sum is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        Engine::Vector3 middle = (corners[0] + corners[2]) * 0.5F;
        // A canvas a camera draws lays out in the world.
        if (const Engine::Camera* view = widget.GetCanvas()->RenderCamera())
        {
            // Touches are given in screen coordinates, hence the conversion; with no camera the
            // corners are used as they are. The widget must sit under a canvas.
            middle = view->WorldToScreenPoint(middle);
        }
        const Engine::Vector2 centre{middle.x, middle.y};
        // The frame between the two calls lets the event system see the press before the release.
        // Touch id 1 is taken here, so a second finger in a test needs another id.
        engine.Input().BeginTouch(1, centre);
        RunFrame();
        engine.Input().EndTouch(1, centre);
        RunFrame();
    }

    // The game the screens show: none until a GameSetup chooses and loads one.
    General::GameCharacteristic chosen;
    // Declared before engine, so it exists when the engine starts on its path and is destroyed
    // after it.
    Korvale::Testing::TemporaryDirectory content;
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    General::LoadedGame& playedGame;
    KeyTexts texts;
    std::shared_ptr<const Engine::Font> font;
    Common::UI::HudKit kit;
    Engine::Camera& camera;
    Engine::UiEventSystem& events;
    Engine::SceneObject& effectsRoot;
    ::testing::NiceMock<MockGameAudioManager> audio;
    std::vector<PlayedEffect> played;

private:
    void WriteClip(const std::string& path)
    {
        // 4800 samples at 48000 per second are 0.1 s of a constant level.
        const std::vector<float> samples(4800, 0.25F);
        Korvale::Testing::WriteMonoWav(content.Path() / (path + ".wav"), samples, 48000);
    }
};

// The game of one test, chosen and loaded in its screens' scene.
class GameSetup
{
public:
    // The scene must outlive this object, which keeps a reference to its played game. The default
    // of two sections lets a test change from section 0 to 1.
    explicit GameSetup(HudScene& scene,
                       Level::LevelInfo::LevelType type = Level::LevelInfo::LevelType::Normal,
                       General::GameMode mode = General::GameMode::Sustained, int sectionsCount = 2)
        : info(3, "hud-level", "hudlevel", "basic", type)
        , playedGame(scene.playedGame)
    {
        // The game is chosen before its level is handed over as loaded. The choice is given the
        // address of info, which stays valid only as long as this object.
        scene.chosen.SetupGame(&info, General::GameDifficulty::Easy, mode);
        playedGame.SetupLoaded(HudLevel(sectionsCount));
    }
    // A copy would carry a second info, while the scene was set up with the address of the first.
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    Level::LevelProgressDescription& Progress() { return *playedGame.LevelProgressDescription(); }
    // The first part of the level becomes current: section 0 becomes active.
    void StartLevel(float preDuration = 2.0F)
    {
        // The part is added and given its duration first, so that there is a part to make current
        // and its length is set by then.
        Level::ActivePartDescription* part = Progress().AddNextPart();
        part->duration = preDuration;
        Progress().InitializeCurrentPartToFirst();
    }

    Level::LevelInfo info;
    General::LoadedGame& playedGame;
};

// A headless scene with a camera at the origin looking along +Z, the event system, and the kit.

} // namespace Korvale::Tavrine::Game::Scene::UI::Testing
