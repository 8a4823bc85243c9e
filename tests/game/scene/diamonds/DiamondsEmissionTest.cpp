/*
 * Plays whole levels in a headless game scene and checks when diamonds are emitted, how many come
 * and how they are collected. Generous gives the rig an edit of the level's settings that makes
 * diamonds frequent enough to test. PlayToTheEnd steps the rig to the win and records the moments
 * at which a diamond becomes active, which the first two tests compare with the spacing, the seed
 * and the limits. The other two tests stop the rig at a chosen moment and inspect the diamond the
 * emitter holds at that point.
 */
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/input/ScriptedInput.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/diamonds/DiamondController.h"
#include "game/scene/diamonds/DiamondsEmitter.h"
#include "tests/game/scene/game/GameSceneRig.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Diamonds
{
namespace
{

using Game::Testing::GameSceneRig;
using Game::Testing::GameSceneRigOptions;
using State = Game::GameController::State;

// Works on plain text, not on parsed JSON, so the searched string must match the file's spacing
// and key order exactly. Just the first match is changed. Without a match the assertion records a
// failure and returns before the write, so the file keeps its content while the caller carries on.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    std::stringstream text;
    // The temporary stream closes at the end of this statement, so the file is no longer open for
    // reading when it is truncated and rewritten below.
    text << std::ifstream(file).rdbuf();
    std::string content = text.str();
    const std::size_t at = content.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    content.replace(at, from.size(), to);
    std::ofstream(file) << content;
}

// "orbit" as generous as a level may be: a chance of 0.5 on every beat, at most `maxDiamonds`.
GameSceneRigOptions Generous(int maxDiamonds, std::uint64_t seed, std::string sceneChange = {})
{
    GameSceneRigOptions options;
    options.seed = seed;
    // Captured by value because the rig calls this after Generous has returned, when its
    // parameters no longer exist.
    options.alterContent = [maxDiamonds, sceneChange](const std::filesystem::path& root)
    {
        Replace(root / "Levels/planet/orbit/easy/orbit.level.json",
                R"("diamondEmissionProb": 0.2, "maxDiamondsEmitted": 10)",
                R"("diamondEmissionProb": 0.5, "maxDiamondsEmitted": )" + std::to_string(maxDiamonds));
        if (!sceneChange.empty())
        {
            Replace(root / "scenes/GameScene.json", R"("disappearanceDuration": 0.5)", sceneChange);
        }
    };
    return options;
}

// What one played level showed: the level time of each emission and the diamonds collected.
struct Emissions
{
    // In seconds, as a frame number divided by 60: an emission first seen at frame 90 is stored as
    // 1.5.
    std::vector<double> times;
    int collected = 0;
};

// Counts emissions by watching the diamond from outside: the condition passed to RunUntil runs
// once per check, and its captured variables carry the previous state from one check to the next.
Emissions PlayToTheEnd(GameSceneRig& rig)
{
    Emissions seen;
    const DiamondsEmitter& emitter = rig.Find<DiamondsEmitter>();
    bool wasActive = false;
    int frame = 0;
    const bool finished = rig.RunUntil(
        [&]
        {
            const bool active = emitter.Diamond() != nullptr && emitter.Diamond()->IsActive();
            // Only the change from inactive to active is an emission. Without the comparison, a
            // diamond shown for 60 frames would be recorded 60 times.
            if (active && !wasActive)
            {
                seen.times.push_back(frame / 60.0);
            }
            wasActive = active;
            ++frame;
            return rig.Controller().GetState() == State::Win;
        },
        120.0);
    EXPECT_TRUE(finished) << rig.Controller().FailureMessage();
    // The -1 can't equal a number of emissions, so a missing timeline fails the comparison instead
    // of looking like a level without diamonds.
    seen.collected = rig.Timeline() != nullptr ? rig.Timeline()->CollectedDiamondsCount() : -1;
    return seen;
}

TEST(DiamondsEmissionTest, TheBuiltInPlayerCollectsEveryDiamondAndASeedRepeatsTheRun)
{
    Emissions first;
    {
        GameSceneRig rig(Generous(10, 7));
        first = PlayToTheEnd(rig);
        // The saved count must agree with the timeline's count once the level is won.
        EXPECT_EQ(rig.Services().PersistencyManager().GetLevelInfo("orbit").DiamondsCount(), first.collected);
    }
    // An empty record would let the count check and the spacing loop below pass without testing
    // anything.
    ASSERT_FALSE(first.times.empty());
    EXPECT_EQ(first.collected, static_cast<int>(first.times.size()));
    for (std::size_t i = 1; i < first.times.size(); ++i)
    {
        // Times are known only to a whole frame, about 0.017 s, so a spacing that is exactly the
        // minimum can measure slightly short. The 0.02 s covers that.
        EXPECT_GE(first.times[i] - first.times[i - 1], DiamondsEmitter::MIN_EMISSION_TIME_DIF - 0.02)
            << "emission " << i;
    }
    GameSceneRig again(Generous(10, 7));
    const Emissions second = PlayToTheEnd(again);
    // Exact comparison of doubles is sound here, since equal frame numbers divided by 60.0 give
    // identical values.
    EXPECT_EQ(second.times, first.times);
    EXPECT_EQ(second.collected, first.collected);
}

// The expected maximum is the smaller of the level's limit and the room left below a total of 999.
// With 10 allowed and 998 held, 999 - 998 leaves 1; with 999 held, nothing is left and the level
// must emit none.
TEST(DiamondsEmissionTest, NoLevelEmitsMoreThanItsLimitOrThanThePlayersTotalHasRoomFor)
{
    struct Case
    {
        int levelLimit;
        int heldElsewhere;
        int most;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{10, 998, 1}, Case{10, 999, 0}})
    {
        SCOPED_TRACE(testing::Message() << "limit " << c.levelLimit << ", held " << c.heldElsewhere);
        GameSceneRig rig(Generous(c.levelLimit, 7));
        // Before the first frame, which starts the level and reads the totals.
        Common::Persistency::IPersistencyManager& persistency = rig.Services().PersistencyManager();
        persistency.GetLevelInfo("gated").SetDiamondsCount(c.heldElsewhere);
        // The total is kept apart from the single levels' counts, so it is recomputed after the
        // edit above.
        persistency.AggregateModel().Update(&persistency);
        const Emissions seen = PlayToTheEnd(rig);
        // An upper bound, because chance may emit fewer than allowed. The limit the emitter worked
        // out is compared exactly on the next line.
        EXPECT_LE(static_cast<int>(seen.times.size()), c.most);
        EXPECT_EQ(rig.Find<DiamondsEmitter>().MaxDiamonds(), c.most);
    }
}

TEST(DiamondsEmissionTest, ADiamondStillShownWhenItsSectionEndsGoesWithIt)
{
    // Each collected diamond stays on its clock for 9 s more, past the end of its section.
    GameSceneRig rig(Generous(10, 7, R"("disappearanceDuration": 9)"));
    const DiamondsEmitter& emitter = rig.Find<DiamondsEmitter>();
    ASSERT_TRUE(
        rig.RunUntil([&] { return emitter.Diamond() != nullptr && emitter.Diamond()->IsActive(); }, 20.0));
    // Remembered while the diamond is shown, so that the wait below ends at the first part
    // belonging to a different section.
    const int section = rig.Timeline()->CurrentPart()->characteristic.sectionIndex;
    ASSERT_TRUE(rig.RunUntil(
        [&] { return rig.Timeline()->CurrentPart()->characteristic.sectionIndex != section; }, 30.0));
    rig.RunFrame();
    EXPECT_FALSE(emitter.Diamond()->IsActive());
}

// The player's middle action, from each device: a touch (or the mouse's click) on the middle of the
// screen, the Down arrow and a gamepad face button. Nobody plays the notes, so the section repeats.
TEST(DiamondsEmissionTest, TheMiddleActionCollectsTheDiamondShownAndNothingElse)
{
    struct Case
    {
        const char* device;
        std::function<void(Engine::ScriptedInput&)> press;
        std::function<void(Engine::ScriptedInput&)> release;
    };
    const Case cases[] = {
        {"touch",
         [](Engine::ScriptedInput& input) {
             input.BeginTouch(0, {640, 360});
         },
         [](Engine::ScriptedInput& input)
         {
             input.EndTouch(0, {640, 360});
         }},
        {"keyboard", [](Engine::ScriptedInput& input) { input.PressKey(Engine::Key::Down); },
         [](Engine::ScriptedInput& input)
         {
             input.ReleaseKey(Engine::Key::Down);
         }},
        {"gamepad",
         [](Engine::ScriptedInput& input) { input.PressGamepadButton(Engine::GamepadButton::South); },
         [](Engine::ScriptedInput& input)
         {
             input.ReleaseGamepadButton(Engine::GamepadButton::South);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.device);
        GameSceneRigOptions options = Generous(10, 7);
        // The built-in player would collect the diamonds itself and hide whether the device's
        // press did.
        options.autoplay = false;
        GameSceneRig rig(options);
        Engine::ScriptedInput& input = rig.Headless().Input();
        // Makes {640, 360} the exact centre of the screen for the touch case.
        input.SetScreen({1280, 720}, 1.0F);
        ASSERT_TRUE(rig.RunUntilState(State::Running, 2.0));
        // The first press comes before a diamond has been shown, so it proves that the action
        // alone adds nothing to the count.
        c.press(input);
        rig.RunFrames(2);
        c.release(input);
        rig.RunFrames(2);
        EXPECT_EQ(rig.Timeline()->CollectedDiamondsCount(), 0) << "no diamond was shown";

        const DiamondsEmitter& emitter = rig.Find<DiamondsEmitter>();
        ASSERT_TRUE(rig.RunUntil([&] { return emitter.Diamond()->IsActive(); }, 40.0));
        c.press(input);
        rig.RunFrames(2);
        EXPECT_EQ(rig.Timeline()->CollectedDiamondsCount(), 1);
        EXPECT_TRUE(emitter.Diamond()->Collected());
        c.release(input);
        rig.RunFrames(2);
        // The button has been released in between, so this is a new press and not the old one
        // still held.
        c.press(input);
        rig.RunFrames(2);
        EXPECT_EQ(rig.Timeline()->CollectedDiamondsCount(), 1) << "a collected diamond counts once";
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Diamonds
