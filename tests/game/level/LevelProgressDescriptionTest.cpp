#include "game/level/LevelProgressDescription.h"

#include "game/general/PoweredRulesResolver.h"
#include "library/utils/Exceptions.h"
#include "tests/game/level/TimelineLevels.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using Library::Utils::ArgumentException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;
using PartType = ActivePartDescription::PartType;
using Testing::FakeStaff;

std::string Describe(const ActivePartDescription* part)
{
    return part == nullptr ? "none" : part->GetStringDescription();
}

// Drives a timeline the way the planet does: parts are added once the current one reaches its next
// appearance time (1 s here), verse parts get staves, and the events are written down in order.
class Walk
{
public:
    static constexpr float APPEARANCE_TIME = 1.0F;

    explicit Walk(std::shared_ptr<const LevelDefinition> level = Testing::TwoSectionLevel())
        : progress(std::move(level), power)
    {
        progress.CurrentPartChanged().Subscribe(
            [this](const ActivePartDescription* oldPart, const ActivePartDescription* newPart)
            { events.push_back("part " + Describe(oldPart) + " -> " + Describe(newPart)); });
        progress.ActiveSectionChanged().Subscribe(
            [this](int oldSection, int newSection) {
                events.push_back("section " + std::to_string(oldSection) + " -> " +
                                 std::to_string(newSection));
            });
    }

    ActivePartDescription* Add()
    {
        ActivePartDescription* part = progress.AddNextPart();
        if (part == nullptr)
        {
            return nullptr;
        }
        part->nextAppearanceTime =
            part->type == PartType::Post ? std::numeric_limits<float>::max() : APPEARANCE_TIME;
        if (part->type == PartType::Verse)
        {
            part->staffLeft = &staves.at(usedStaves++);
            part->staffRight = &staves.at(usedStaves++);
        }
        return part;
    }

    void Start()
    {
        Add();
        progress.InitializeCurrentPartToFirst();
    }

    void ReachNextAppearance() { progress.CurrentPart()->UpdateTimeProgress(APPEARANCE_TIME); }

    // The current part reaches its appearance time, the next part is added and then becomes current.
    ActivePartDescription* Advance()
    {
        ReachNextAppearance();
        ActivePartDescription* next = Add();
        progress.SetNextAsCurrent();
        return next;
    }

    static void Finish(ActivePartDescription& part)
    {
        for (auto* staff : {part.staffLeft, part.staffRight})
        {
            static_cast<FakeStaff*>(staff)->done = true;
        }
    }

    std::vector<std::string> RemoveInactive()
    {
        std::vector<std::string> removed;
        progress.RemoveInactive([&removed](ActivePartDescription& part)
                                { removed.push_back(part.GetStringDescription()); });
        return removed;
    }

    std::vector<std::string> PartList() const
    {
        std::vector<std::string> parts;
        for (int i = 0; i < progress.ActivePartsCount(); ++i)
        {
            const ActivePartDescription& part = progress.GetPartDescription(i);
            parts.push_back(part.GetStringDescription() + (part.type == PartType::VerseCanceled ? "x" : "") +
                            (i == progress.CurrentPartIndex() ? "*" : ""));
        }
        return parts;
    }

    General::PoweredRulesResolver power{1, 0, 1, 0};
    LevelProgressDescription progress;
    std::vector<std::string> events;
    std::array<FakeStaff, 24> staves;
    int usedStaves = 0;
};

using Parts = std::vector<std::string>;

TEST(LevelProgressDescriptionTest, WalksTwoSectionsThroughCyclesCancelAndPost)
{
    Walk walk;
    auto& progress = walk.progress;

    walk.Start();
    EXPECT_EQ(walk.PartList(), Parts{"0;-1;0*"});
    EXPECT_EQ(progress.ActiveSection().notesCount, 5);
    EXPECT_EQ(walk.Add(), nullptr) << "too early for the next part";

    walk.Advance();
    EXPECT_EQ(walk.PartList(), (Parts{"0;-1;0", "0;0;0*"}));
    EXPECT_EQ(walk.RemoveInactive(), Parts{"0;-1;0"}) << "a pre part goes at once";

    ActivePartDescription* a0 = progress.CurrentPart();
    walk.Advance();
    EXPECT_EQ(walk.RemoveInactive(), Parts{}) << "A0's staves are still finishing";
    static_cast<FakeStaff*>(a0->staffLeft)->done = true;
    EXPECT_EQ(walk.RemoveInactive(), Parts{}) << "one staff is not enough";
    static_cast<FakeStaff*>(a0->staffRight)->done = true;
    EXPECT_EQ(walk.RemoveInactive(), Parts{"0;0;0"});

    // During B0 one of its notes and one of the next cycle's A1 are matched.
    ActivePartDescription* b0 = progress.CurrentPart();
    EXPECT_FALSE(progress.HandleNoteMatched({0, 1, 0}));
    walk.ReachNextAppearance();
    walk.Add();
    EXPECT_EQ(walk.PartList(), (Parts{"0;1;0*", "0;0;1"}));
    EXPECT_FALSE(progress.HandleNoteMatched({0, 0, 1}));
    EXPECT_EQ(progress.ActiveSection().matchedNotesCount, 1);
    EXPECT_EQ(progress.ActiveSection().nextCycleMatchedNotesCount, 1);

    progress.SetNextAsCurrent();
    EXPECT_EQ(progress.ActiveSection().matchedNotesCount, 1) << "the early match of A1 carries over";
    EXPECT_EQ(progress.ActiveSection().nextCycleMatchedNotesCount, 0);
    Walk::Finish(*b0);
    walk.RemoveInactive();

    EXPECT_FALSE(progress.HandleNoteMatched({0, 0, 1}));
    EXPECT_FALSE(progress.HandleNoteMatched({0, 0, 1}));
    ActivePartDescription* a1 = progress.CurrentPart();
    walk.Advance();
    Walk::Finish(*a1);
    walk.RemoveInactive();

    // B1 reaches its appearance time and A2 is scheduled; a note of A2 matched early is lost when
    // the last note of B1 finishes the section.
    walk.ReachNextAppearance();
    ActivePartDescription* a2 = walk.Add();
    EXPECT_FALSE(progress.HandleNoteMatched({0, 0, 2}));
    EXPECT_FALSE(progress.HandleNoteMatched({0, 1, 1}));
    EXPECT_TRUE(progress.HandleNoteMatched({0, 1, 1}));
    EXPECT_TRUE(progress.ActiveSection().Finished());
    EXPECT_EQ(progress.FinalizeCurrentSection(), a2);
    EXPECT_EQ(a2->type, PartType::VerseCanceled);
    EXPECT_TRUE(static_cast<FakeStaff*>(a2->staffLeft)->collapsing);
    EXPECT_TRUE(static_cast<FakeStaff*>(a2->staffRight)->collapsing);
    EXPECT_EQ(progress.GetNextPart(), nullptr) << "the canceled verse is not a next part";
    walk.Add();
    EXPECT_EQ(walk.PartList(), (Parts{"0;1;1*", "0;0;2x", "1;-1;0"}));

    ActivePartDescription* b1 = progress.CurrentPart();
    progress.SetNextAsCurrent();
    EXPECT_EQ(progress.ActiveSection().notesCount, 2);
    EXPECT_EQ(progress.ActiveSection().matchedNotesCount, 0);
    Walk::Finish(*b1);
    Walk::Finish(*a2);
    EXPECT_EQ(walk.RemoveInactive(), (Parts{"0;1;1", "0;0;2"}));

    // Section 1 is finished before its last verse has scheduled anything: the post part follows.
    walk.Advance();
    walk.RemoveInactive();
    EXPECT_FALSE(progress.HandleNoteMatched({1, 0, 0}));
    EXPECT_TRUE(progress.HandleNoteMatched({1, 0, 0}));
    EXPECT_EQ(progress.FinalizeCurrentSection(), nullptr);
    ActivePartDescription* c0 = progress.CurrentPart();
    ActivePartDescription* post = walk.Advance();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->type, PartType::Post);
    Walk::Finish(*c0);
    walk.RemoveInactive();
    EXPECT_EQ(walk.PartList(), Parts{"-1;0;0*"});
    post->UpdateTimeProgress(1000.0F);
    EXPECT_EQ(walk.Add(), nullptr) << "nothing follows the post part";
    EXPECT_EQ(walk.RemoveInactive(), Parts{});

    EXPECT_EQ(walk.events, (std::vector<std::string>{
                               "part none -> 0;-1;0",
                               "section -1 -> 0",
                               "part 0;-1;0 -> 0;0;0",
                               "part 0;0;0 -> 0;1;0",
                               "part 0;1;0 -> 0;0;1",
                               "part 0;0;1 -> 0;1;1",
                               "part 0;1;1 -> 1;-1;0",
                               "section 0 -> 1",
                               "part 1;-1;0 -> 1;0;0",
                               "part 1;0;0 -> -1;0;0",
                               "section 1 -> -1",
                           }));
}

TEST(LevelProgressDescriptionTest, AOneVerseSectionRepeatsWithoutChangingTheActiveSection)
{
    Walk walk(Testing::MakeLevel({{Testing::MakeVerse({0, 1}, {2})}}));
    auto& progress = walk.progress;
    walk.Start();
    walk.Advance();
    walk.ReachNextAppearance();
    ASSERT_NE(walk.Add(), nullptr);
    EXPECT_EQ(walk.PartList(), (Parts{"0;-1;0", "0;0;0*", "0;0;1"}));
    EXPECT_TRUE(progress.HandleNoteMatched({0, 0, 0}) == false);
    EXPECT_FALSE(progress.HandleNoteMatched({0, 0, 1}));
    progress.SetNextAsCurrent();
    EXPECT_EQ(progress.ActiveSection().matchedNotesCount, 1);
    EXPECT_EQ(walk.events, (std::vector<std::string>{"part none -> 0;-1;0", "section -1 -> 0",
                                                     "part 0;-1;0 -> 0;0;0", "part 0;0;0 -> 0;0;1"}));
}

TEST(LevelProgressDescriptionTest, SettingTheSameCurrentPartAgainDoesNothing)
{
    Walk walk;
    walk.Start();
    walk.progress.SetCurrentPartIndex(0);
    EXPECT_EQ(walk.events.size(), 2U);
}

TEST(LevelProgressDescriptionTest, TheTimingTablesDescribeOneNominalPass)
{
    Walk walk;
    auto& progress = walk.progress;
    progress.SetPartTimingInfo(PartCharacteristic::Pre(0), 2.0F);
    progress.SetPartTimingInfo({0, 0, 0}, 4.0F);
    progress.SetPartTimingInfo({0, 1, 3}, 5.0F);
    progress.SetPartTimingInfo(PartCharacteristic::Pre(1), 1.5F);
    progress.SetPartTimingInfo({1, 0, 0}, 3.0F);
    progress.SetPartTimingInfo(PartCharacteristic::Post(), 6.0F);
    EXPECT_EQ(progress.GetPartStartTime({0, 1, 0}), 6.0F);
    EXPECT_EQ(progress.GetPartStartTime(PartCharacteristic::Pre(1)), 11.0F);
    EXPECT_EQ(progress.GetPartStartTime(PartCharacteristic::Post()), 15.5F);
    EXPECT_EQ(progress.GetPartDuration({0, 1, 7}), 5.0F);
    EXPECT_EQ(progress.CalculateSectionDuration(0), 11.0F);
    EXPECT_EQ(progress.CalculateSectionDuration(-1), 6.0F);
    EXPECT_EQ(progress.GetSectionDuration(0), 11.0F);

    // A verse reports the same progress in its section in every cycle.
    ActivePartDescription part;
    part.UpdateTypeAndCharacteristic({0, 1, 0});
    part.UpdateTimeProgress(0.5F);
    const float cycle0 = progress.GetSectionProgress(&part);
    part.UpdateTypeAndCharacteristic({0, 1, 3});
    EXPECT_EQ(progress.GetSectionProgress(&part), cycle0);
    EXPECT_EQ(cycle0, 6.5F);
    part.UpdateTypeAndCharacteristic(PartCharacteristic::Post());
    EXPECT_EQ(part.type, PartType::Post);
    EXPECT_EQ(progress.GetSectionProgress(&part), 0.5F);
}

TEST(LevelProgressDescriptionTest, EveryNoteHasDataSetUpByThePowerRules)
{
    Walk walk;
    for (const auto& [section, verse, note, left] :
         {std::tuple{0, 0, 1, true}, std::tuple{0, 1, 0, false}, std::tuple{1, 0, 0, true}})
    {
        const NoteDynamicData& data = walk.progress.GetDynamicNoteData(section, verse, note, left);
        ASSERT_TRUE(data.powerData.has_value());
        EXPECT_EQ(data.powerData->power, 0);
    }
    EXPECT_THROW(walk.progress.GetDynamicNoteData(0, 0, 2, true), ArgumentOutOfRangeException);
    EXPECT_THROW(walk.progress.GetDynamicNoteData(0, 2, 0, true), ArgumentOutOfRangeException);
}

TEST(ActivePartDescriptionTest, DescribesAndDerivesItsType)
{
    ActivePartDescription part;
    EXPECT_EQ(part.GetStringDescription(), "-1;-1;-1");
    part.UpdateTypeAndCharacteristic({2, 1, 0});
    EXPECT_EQ(part.GetStringDescription(), "2;1;0");
    EXPECT_EQ(part.type, PartType::Verse);
    part.UpdateTypeAndCharacteristic(PartCharacteristic::Pre(2));
    EXPECT_EQ(part.type, PartType::Pre);
    EXPECT_EQ(part.UpdateTimeProgress(1.5F), 1.5F);
    EXPECT_EQ(part.UpdateTimeProgress(2.0F), 0.5F);
    EXPECT_EQ(PartCharacteristic({2, 1, 0}).ToString(), "Section: 2, Verse: 1, Cycle: 0");
    EXPECT_TRUE(PartCharacteristic::Undefined().IsUndefined());
}

TEST(PartCharacteristicTest, WritesItsWordsIntoABufferCutShortWhereTheBufferEnds)
{
    const int lowest = std::numeric_limits<int>::min();
    std::array<char, PartCharacteristic::TEXT_CAPACITY> room{};
    EXPECT_EQ(PartCharacteristic({lowest, lowest, lowest}).WriteTo(room),
              "Section: -2147483648, Verse: -2147483648, Cycle: -2147483648");
    std::array<char, 12> small{};
    EXPECT_EQ(PartCharacteristic({2, 1, 0}).WriteTo(small), "Section: 2,");
    EXPECT_EQ(PartCharacteristic({2, 1, 0}).WriteTo({}), "");
}

template <class Failure> std::string FailureOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Failure& failure)
    {
        return failure.what();
    }
    return "(no failure of the expected kind)";
}

TEST(LevelProgressDescriptionTest, InconsistentCallsFailWithTheirMessages)
{
    struct Case
    {
        const char* message;
        std::function<void(Walk&)> act;
    };
    const Case invalidOperations[] = {
        {"Unable to add the next part - next part is already present.",
         [](Walk& w)
         {
             w.Start();
             w.ReachNextAppearance();
             w.Add();
             w.Add();
         }},
        {"Unable to add the next part - there is no current part, but there are some parts present.",
         [](Walk& w)
         {
             w.Add();
             w.Add();
         }},
        {"Unable to set next part as current - there is no next part.",
         [](Walk& w)
         {
             w.Start();
             w.progress.SetNextAsCurrent();
         }},
        {"Unable to get the next part - there is no current part.",
         [](Walk& w)
         {
             (void)w.progress.GetNextPart();
         }},
        {"Unable to initialize current part to first when there is already current part.",
         [](Walk& w)
         {
             w.Start();
             w.progress.InitializeCurrentPartToFirst();
         }},
        {"Mathed note can come only from current part or next part.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             w.progress.HandleNoteMatched({0, 1, 1});
         }},
        {"Unable to increment section matched notes counter - all notes already matched.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             for (int i = 0; i < 6; ++i)
             {
                 w.progress.HandleNoteMatched({0, 0, 0});
             }
         }},
        {"Unable to finalize section - current section part/s already finalized.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             w.Advance();
             w.progress.FinalizeCurrentSection();
             w.progress.FinalizeCurrentSection();
         }},
        {"Unable to finalize section - there is invalid part after the current part.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             w.ReachNextAppearance();
             w.Add();
             w.progress.FinalizeCurrentSection();
         }},
        {"Unable to check for next part from next section - current part is not last verse in current "
         "section.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             w.progress.FinalizeCurrentSection();
             w.ReachNextAppearance();
             w.Add();
         }},
        {"Unable to add new part - parts max capacity already reached.",
         [](Walk& w)
         {
             w.Start();
             for (int i = 0; i < LevelProgressDescription::MAX_ACTIVE_PARTS; ++i)
             {
                 w.Advance();
             }
         }},
        {"Unable to set timing info - previous part timing info not set.",
         [](Walk& w)
         {
             w.progress.SetPartTimingInfo(PartCharacteristic::Pre(0), 1.0F);
             w.progress.SetPartTimingInfo({0, 1, 0}, 1.0F);
         }},
        {"Unable to sum durations - duration not set.",
         [](Walk& w)
         {
             w.progress.SetPartTimingInfo(PartCharacteristic::Pre(0), 1.0F);
             w.progress.CalculateSectionDuration(0);
         }},
        {"Unable to get duration - it was not set yet.",
         [](Walk& w)
         {
             (void)w.progress.GetPartDuration({0, 0, 0});
         }},
        {"Unable to get start time - it was not set yet.",
         [](Walk& w)
         {
             (void)w.progress.GetPartStartTime(PartCharacteristic::Post());
         }},
        {"Unable to get duration - it was not set yet.",
         [](Walk& w)
         {
             (void)w.progress.GetSectionDuration(-1);
         }},
        {"Negative track update delta detected.",
         [](Walk& w)
         {
             w.Start();
             w.ReachNextAppearance();
             w.progress.CurrentPart()->UpdateTimeProgress(0.5F);
         }},
        {"Unable to cancel current level part.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             w.progress.CurrentPart()->Cancel(w.progress);
         }},
        {"Unable to cancel non verse part.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             w.progress.GetPartDescription(0).Cancel(w.progress);
         }},
    };
    for (const auto& c : invalidOperations)
    {
        Walk walk;
        EXPECT_EQ(FailureOf<InvalidOperationException>([&] { c.act(walk); }), c.message);
    }

    struct ArgumentCase
    {
        const char* param;
        const char* message;
        std::function<void(Walk&)> act;
    };
    const ArgumentCase argumentFailures[] = {
        {"value", "Current part cannot be canceled.",
         [](Walk& w)
         {
             w.Start();
             w.Advance();
             w.Advance();
             w.ReachNextAppearance();
             w.Add();
             w.progress.FinalizeCurrentSection();
             w.progress.SetCurrentPartIndex(3);
         }},
        {"value", ArgumentOutOfRangeException::DEFAULT_MESSAGE,
         [](Walk& w)
         {
             w.Start();
             w.progress.SetCurrentPartIndex(1);
         }},
        {"duration", ArgumentOutOfRangeException::DEFAULT_MESSAGE,
         [](Walk& w)
         {
             w.progress.SetPartTimingInfo(PartCharacteristic::Pre(0), 0.0F);
         }},
        {"partCharacteristic", "Part characteristic not valid.",
         [](Walk& w)
         {
             w.progress.SetPartTimingInfo({0, 2, 0}, 1.0F);
         }},
        {"partCharacteristic", "Part characteristic not valid.",
         [](Walk& w)
         {
             (void)w.progress.GetPartDuration({0, -1, 1});
         }},
        {"sectionIndex", ArgumentOutOfRangeException::DEFAULT_MESSAGE,
         [](Walk& w)
         {
             (void)w.progress.CalculateSectionDuration(2);
         }},
        {"characteristic", "characteristic cannot be undefined.",
         [](Walk&)
         {
             ActivePartDescription part;
             part.UpdateTypeAndCharacteristic(PartCharacteristic::Undefined());
         }},
        {"part", "Value cannot be null.",
         [](Walk& w)
         {
             (void)w.progress.GetSectionProgress(nullptr);
         }},
    };
    for (const auto& c : argumentFailures)
    {
        Walk walk;
        try
        {
            c.act(walk);
            ADD_FAILURE() << c.message;
        }
        catch (const ArgumentException& failure)
        {
            EXPECT_EQ(failure.ParamName(), c.param);
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

TEST(LevelProgressDescriptionTest, CharacteristicsAreValidOnlyForPartsOfTheLevel)
{
    Walk walk;
    const std::pair<PartCharacteristic, bool> cases[] = {
        {PartCharacteristic::Pre(0), true},
        {PartCharacteristic::Pre(1), true},
        {PartCharacteristic::Post(), true},
        {{0, 1, 5}, true},
        {{-1, 0, 1}, false},
        {{-1, 1, 0}, false},
        {{0, -1, 1}, false},
        {{0, 2, 0}, false},
        {{2, 0, 0}, false},
        {{-2, 0, 0}, false},
        {{0, 0, -1}, false},
    };
    for (const auto& [characteristic, valid] : cases)
    {
        EXPECT_EQ(walk.progress.IsPartCharacteristicValid(characteristic), valid)
            << characteristic.ToString();
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level
