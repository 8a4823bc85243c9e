// The verse pulse and the section pulse followed frame by frame through the rig's two-section level:
// their phase in each kind of part, across each pre part and across the change of section.

#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "game/scene/pulse/PulseProvider.h"
#include "game/scene/pulse/SectionPulseProvider.h"
#include "library/utils/Exceptions.h"
#include "tests/game/scene/environment/EnvironmentTestKit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Pulse
{
namespace
{

using Environment::Testing::GameSceneRig;
using Environment::Testing::SceneryOptions;
using Level::ActivePartDescription;
using PartType = ActivePartDescription::PartType;

// Shared by the recording callback and the expectations, which must agree on it for the phases to
// match.
constexpr float PERIOD = 0.7F;

// Floating remainder brought into [0, 1) of the period.
float Phase(float time, float period)
{
    // fmod gives a negative result for a negative time, so one period is added. Phase(-0.25, 0.7)
    // is (-0.25 + 0.7) / 0.7, about 0.643.
    const float wrapped = std::fmod(time, period);
    return (wrapped < 0.0F ? wrapped + period : wrapped) / period;
}

// The distance between two phases on the circle, so that 0.999 and 0.001 are close.
float PhaseDistance(float a, float b)
{
    // Both arguments must lie in [0, 1). The result is then at most 0.5, since the shorter way
    // round is taken.
    const float d = std::abs(a - b);
    return std::min(d, 1.0F - d);
}

// Every call the provider makes, as one line each frame.
class RecordingCallback final : public PulseProvider::IPulseCallback
{
public:
    // True for every section, so the provider has a pulse to report in both of them and the
    // expected calls need no case for a silent section.
    bool IsPulsing(const Level::LevelSection&) const override { return true; }
    float GetPulsePeriod(const Level::LevelSection&) const override { return PERIOD; }
    void UpdatePulseTransition(const ActivePartDescription&) override { calls += "update-transition "; }
    void StartPulseTransition(float relativePulse, const Level::LevelSection& section,
                              const ActivePartDescription&) override
    {
        calls += "start-transition ";
        // Kept until the next transition starts, so the first verse frame can still be compared
        // with the pulse its transition aimed at.
        startPulse = relativePulse;
        startSection = &section;
    }
    void EndPulseTransition() override { calls += "end-transition "; }
    void UpdateControlledProperty(float relativePulse, const Level::LevelSection& section) override
    {
        calls += "pulse ";
        pulse = relativePulse;
        pulseSection = &section;
    }

    // Grows with each call until the test clears it. Each entry ends in a space, and so do the
    // expected strings, which makes the order and the number of calls part of the comparison.
    std::string calls;
    // No phase is ever negative, so -1 shows that a value was not delivered.
    float startPulse = -1.0F;
    float pulse = -1.0F;
    const Level::LevelSection* startSection = nullptr;
    const Level::LevelSection* pulseSection = nullptr;
};

// The scenery level with its first verse shifted by a quarter of a second, so that the phase has a
// shift to follow.
Game::Testing::GameSceneRigOptions ShiftedOptions()
{
    Game::Testing::GameSceneRigOptions options = SceneryOptions();
    // Assigning the hook replaces one that the options may already carry, so the scenery is added
    // here again, before the verse is edited.
    options.alterContent = [](const std::filesystem::path& root)
    {
        Environment::Testing::AddScenery(root);
        const std::filesystem::path verse = root / "Levels/planet/orbit/verses/a.verse.json";
        auto document = Environment::Testing::ReadJson(verse);
        document["timeShift"] = 0.25;
        Environment::Testing::WriteJson(verse, document);
    };
    return options;
}

class PulsePhaseTest : public ::testing::Test
{
protected:
    PulsePhaseTest()
        : rig(ShiftedOptions())
    {
        // The timeline and its current part may not exist at first. The tests build their
        // providers after this wait, when there is a part to follow.
        rig.RunUntil([this] { return Part() != nullptr; }, 10.0);
    }

    const ActivePartDescription* Part()
    {
        return rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
    }
    const Level::LevelSection& Section(int index)
    {
        return *rig.PlayedGame().LevelDefinition()->levelSections[static_cast<std::size_t>(index)];
    }
    // Takes the first verse without a check, so every section asked about needs at least one.
    float FirstVerseShift(int section) { return Section(section).verses.front()->timeShift; }

    GameSceneRig rig;
};

TEST_F(PulsePhaseTest, TheVersePulseGlidesThroughEachPreAndBeatsWithEachVerse)
{
    RecordingCallback callback;
    PulseProvider provider(&callback, rig.PlayedGame());
    // Post ends the loop before it is ever processed and no section is -1, so the first frame
    // always counts as the start of a part.
    ActivePartDescription::PartType lastType = PartType::Post;
    int lastSection = -1;
    // What each kind of frame must show, one row a kind, with how many such frames were seen.
    struct Row
    {
        const char* frame;
        const char* calls;
        int seen = 0;
    };
    Row preFirst{"first frame of a pre part", "start-transition "};
    Row preLater{"later frame of a pre part", "update-transition "};
    Row verseAfterPre{"first frame of a section's first verse", "end-transition pulse "};
    Row verse{"verse frame", "pulse "};
    int sectionsSeen = 0;
    // The limit keeps the test finite if the level never reaches its post part; normally the break
    // below ends the loop.
    for (int frame = 0; frame < 60 * 60; ++frame)
    {
        const ActivePartDescription* part = Part();
        if (part == nullptr || part->type == PartType::Post)
        {
            break;
        }
        const int sectionIndex = part->characteristic.sectionIndex;
        // A change from one verse to the next in the same section does not count here. None is
        // needed, since a verse frame picks its row by whether a pre part came just before.
        const bool partChanged = part->type != lastType || sectionIndex != lastSection;
        // Cleared before the update, so the string holds the calls of this frame alone.
        callback.calls.clear();
        provider.PerformUpdate();
        SCOPED_TRACE(testing::Message() << "section " << sectionIndex << ", part type "
                                        << static_cast<int>(part->type) << " at " << part->timeProgress);
        Row* row = nullptr;
        if (part->type == PartType::Pre)
        {
            row = partChanged ? &preFirst : &preLater;
            if (partChanged)
            {
                ++sectionsSeen;
                EXPECT_EQ(callback.startSection, &Section(sectionIndex));
                // The first verse begins at progress 0, where its pulse is the phase of minus its
                // shift. With the shift of 0.25 that is about 0.643, the value the glide has to
                // reach.
                EXPECT_NEAR(callback.startPulse, Phase(-FirstVerseShift(sectionIndex), PERIOD), 1e-5F)
                    << "the transition aims at the pulse the first verse begins with";
            }
        }
        else if (part->type == PartType::Verse)
        {
            const bool afterPre = lastType == PartType::Pre;
            row = afterPre ? &verseAfterPre : &verse;
            const float verseShift = rig.Timeline()->GetVerse(part->characteristic)->timeShift;
            // The shift delays the beat: with 0.25 the phase is 0 at a progress of 0.25 s and 0.5
            // at 0.6 s.
            EXPECT_NEAR(callback.pulse, Phase(part->timeProgress - verseShift, PERIOD), 1e-4F);
            EXPECT_EQ(callback.pulseSection, &Section(sectionIndex));
            if (afterPre)
            {
                // The first verse frame falls a little after the verse's start, and the pulse has
                // moved on by that time divided by the period. It may be no further than this from
                // the transition's target; a larger distance would be a visible jump.
                EXPECT_LT(PhaseDistance(callback.pulse, callback.startPulse),
                          part->timeProgress / PERIOD + 1e-4F)
                    << "the verse picks up the pulse where the transition left it";
            }
        }
        // Parts other than pre and verse have no row, and their calls are left unchecked.
        if (row != nullptr)
        {
            EXPECT_EQ(callback.calls, row->calls) << row->frame;
            ++row->seen;
        }
        // Noted before the next frame runs, so the comparison at the top of the loop is between
        // two neighbouring frames.
        lastType = part->type;
        lastSection = sectionIndex;
        rig.RunFrame();
    }
    EXPECT_EQ(sectionsSeen, 2) << "both sections' pre parts";
    EXPECT_FLOAT_EQ(FirstVerseShift(0), 0.25F) << "the shifted verse was read";
    for (const Row* row : {&preFirst, &preLater, &verseAfterPre, &verse})
    {
        // Without this, a kind of frame that never occurred would pass unnoticed, as its
        // expectations would never have been run.
        EXPECT_GT(row->seen, 0) << row->frame;
    }
}

struct SectionPulseRecorder final : SectionPulseProvider::IPulseCallback
{
    void UpdateControlledProperty(float relativePulse) override { pulse = relativePulse; }
    float pulse = -1.0F;
};

TEST_F(PulsePhaseTest, TheSectionPulseCountsFromTheReferenceSectionsFirstVerseAcrossEveryPart)
{
    struct Case
    {
        const char* name;
        int referenceSection;
        float period;
        float timeShift;
    };
    // The second section as reference makes the provider work before its reference has been
    // played. The last row adds a shift of its own, which moves the pulse forward, unlike a
    // verse's shift.
    const std::vector<Case> cases = {
        {"the first section, period 2 s", 0, 2.0F, 0.0F},
        {"the second section, period 2 s", 1, 2.0F, 0.0F},
        {"the second section shifted by 0.3 s", 1, 0.9F, 0.3F},
    };
    // Sized once and not grown afterwards, because each provider is given the address of its
    // recorder and a reallocation would leave it dangling.
    std::vector<SectionPulseRecorder> recorders(cases.size());
    std::vector<SectionPulseProvider> providers;
    providers.reserve(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        providers.emplace_back(&recorders[i], rig.PlayedGame(), cases[i].referenceSection, cases[i].period,
                               cases[i].timeShift);
    }
    // The length of each section's pre part, which is how far into that section its first verse
    // begins.
    const float preDurations[2] = {rig.Timeline()->GetPartDuration(Level::PartCharacteristic::Pre(0)),
                                   rig.Timeline()->GetPartDuration(Level::PartCharacteristic::Pre(1))};
    int checked = 0;
    for (int frame = 0; frame < 60 * 60; ++frame)
    {
        const ActivePartDescription* part = Part();
        if (part == nullptr || part->type == PartType::Post)
        {
            break;
        }
        const float sectionProgress = rig.Timeline()->GetSectionProgress(part);
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            const Case& c = cases[i];
            SCOPED_TRACE(testing::Message() << c.name << ", section " << part->characteristic.sectionIndex
                                            << " at " << sectionProgress);
            providers[i].PerformUpdate();
            // Time since the reference section's first verse began (or, in another section, since as
            // far into that section), shifted; before it, the pulse runs on backwards.
            float sinceVerse = sectionProgress - FirstVerseShift(c.referenceSection) + c.timeShift;
            // Only in the reference section is the pre part taken off. If it lasted 2 s, with a
            // verse shift of 0.25 s and a period of 2 s, a progress of 1 s would give 1 - 0.25 - 2
            // = -1.25 s, which wraps to 0.75 s, a phase of 0.375. In the other section the same
            // progress gives 0.75 s directly.
            if (part->characteristic.sectionIndex == c.referenceSection)
            {
                sinceVerse -= preDurations[c.referenceSection];
            }
            EXPECT_NEAR(recorders[i].pulse, Phase(sinceVerse, c.period), 2e-4F);
        }
        ++checked;
        rig.RunFrame();
    }
    // Guards against a loop that ends early and has compared next to nothing.
    EXPECT_GT(checked, 300);
}

TEST_F(PulsePhaseTest, ASectionPulseWithoutAPlaceToCountFromIsRefused)
{
    SectionPulseRecorder recorder;
    const auto& game = rig.PlayedGame();
    // The other arguments are valid here, so the missing callback alone must be the cause.
    EXPECT_THROW(SectionPulseProvider(nullptr, game, 0, 1.0F, 0.0F), Library::Utils::ArgumentNullException);
    struct Bad
    {
        int section;
        float period;
        float shift;
        const char* parameter;
    };
    // The level has sections 0 and 1, so -1 and 2 are the nearest indices outside it. Each row
    // spoils one argument, which ties the reported parameter name to that argument.
    for (const Bad& bad :
         {Bad{-1, 1.0F, 0.0F, "referenceSectionIndex"}, Bad{2, 1.0F, 0.0F, "referenceSectionIndex"},
          Bad{0, 0.001F, 0.0F, "pulsePeriod"}, Bad{0, 1.0F, -0.1F, "timeShift"}})
    {
        try
        {
            SectionPulseProvider(&recorder, game, bad.section, bad.period, bad.shift);
            // Reached only when the constructor returned normally. It records the failure without
            // leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << bad.parameter << " was taken";
        }
        catch (const Library::Utils::ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), bad.parameter);
        }
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Pulse
