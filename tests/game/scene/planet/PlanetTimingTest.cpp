// When a press counts: judged at the moment it happened, with the window's edges where the focus span
// puts them, whatever the frame rate.

#include "library/utils/MathUtils.h"
#include "tests/game/scene/planet/PlanetRig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>

namespace Korvale::Tavrine::Game::Scene::Planet::Testing
{
namespace
{

using Level::PartCharacteristic;
using Kind = NoteRecord::Kind;

// The shipped levels' focus span: ±120 ms around a note's beat.
constexpr float FOCUS_SPAN = 0.24F;

RigOptions Timed(int fps, double offsetMilliseconds)
{
    RigOptions options;
    options.settings.planet.noteFocusTimeSpan = FOCUS_SPAN;
    options.frameTime = 1.0 / fps;
    options.autoplayOffset = offsetMilliseconds / 1000.0;
    return options;
}

bool InFirstCycle(const PartCharacteristic& part)
{
    return part.sectionIndex == 0 && part.cycleIndex == 0;
}

// Whole notes matched or failed in the first cycle of the first section, in the order they were judged.
std::vector<NoteRecord> FirstCycleJudgements(PlanetRig& rig)
{
    EXPECT_TRUE(rig.RunUntil(
        [&rig]
        {
            const PartCharacteristic& part = rig.CurrentPart().characteristic;
            return part == PartCharacteristic::Pre(1) || (part.sectionIndex == 0 && part.cycleIndex == 1);
        }));
    EXPECT_FALSE(rig.failure.has_value()) << rig.failure.value_or("");
    std::vector<NoteRecord> judged;
    for (const NoteRecord& note : rig.notes)
    {
        if ((note.kind == Kind::Matched || note.kind == Kind::Failed) && InFirstCycle(note.part))
        {
            judged.push_back(note);
        }
    }
    return judged;
}

std::string Describe(const std::vector<NoteRecord>& notes)
{
    std::ostringstream text;
    for (const NoteRecord& note : notes)
    {
        text << (note.kind == Kind::Matched ? "match " : "miss ") << note.part.verseIndex
             << (note.isLeft ? " L#" : " R#") << note.noteIndex << "; ";
    }
    return text.str();
}

TEST(PlanetTiming, EveryFrameRateJudgesEveryNoteAlikeAndTheWindowEndsAtHalfTheFocusSpanOnBothSides)
{
    constexpr int FIRST_CYCLE_NOTES = 13;
    const struct
    {
        double offsetMilliseconds;
        bool matched;
    } cases[] = {
        {-125.0, false}, {-121.0, false}, {-119.0, true}, {0.0, true},
        {119.0, true},   {121.0, false},  {125.0, false},
    };
    for (const auto& c : cases)
    {
        std::optional<std::vector<NoteRecord>> first;
        for (const int fps : {30, 60, 144, 240})
        {
            SCOPED_TRACE(testing::Message() << c.offsetMilliseconds << " ms at " << fps << " fps");
            PlanetRig rig(Timed(fps, c.offsetMilliseconds));
            const std::vector<NoteRecord> judged = FirstCycleJudgements(rig);
            ASSERT_EQ(judged.size(), static_cast<std::size_t>(FIRST_CYCLE_NOTES)) << Describe(judged);
            for (const NoteRecord& note : judged)
            {
                EXPECT_EQ(note.kind, c.matched ? Kind::Matched : Kind::Failed) << Describe(judged);
            }
            if (!first)
            {
                first = judged;
            }
            EXPECT_EQ(Describe(judged), Describe(*first));
        }
    }
}

TEST(PlanetTiming, TheStavesRunTheAudioLagBehindTheMixAndTheVisualLeadMovesOnlyWhatIsDrawn)
{
    struct Run
    {
        int framesToFirstMatch = 0;
        float angleThen = 0.0F;
        float angleIncrementPerBeat = 0.0F;
        std::vector<NoteRecord> judged;
    };
    const auto run = [](double audioLag, double visualLead)
    {
        RigOptions options = Timed(60, 0.0);
        options.audioLag = audioLag;
        options.visualLead = visualLead;
        PlanetRig rig(options);
        Run result;
        EXPECT_TRUE(rig.RunUntil(
            [&]
            {
                ++result.framesToFirstMatch;
                return !rig.notes.empty();
            }));
        const auto& staff = static_cast<const CircularStaffController&>(
            *rig.CurrentPart().GetStaffController(Level::StaffType::Left));
        result.angleThen = staff.AngleDeg();
        result.angleIncrementPerBeat = staff.AngleIncrementPerBeatDeg();
        result.judged = FirstCycleJudgements(rig);
        return result;
    };
    const Run plain = run(0.0, 0.0);
    const Run lagging = run(0.2, 0.0);
    const Run leading = run(0.0, 0.05);

    // 0.2 s is 12 frames at 60 a second: every note is judged that much later, and still matched.
    EXPECT_EQ(lagging.framesToFirstMatch, plain.framesToFirstMatch + 12);
    EXPECT_EQ(Describe(lagging.judged), Describe(plain.judged));
    EXPECT_EQ(std::count_if(plain.judged.begin(), plain.judged.end(),
                            [](const NoteRecord& note) { return note.kind == Kind::Matched; }),
              static_cast<std::ptrdiff_t>(plain.judged.size()));
    // Drawn 0.05 s (0.1 beats) ahead, judged as before.
    EXPECT_EQ(leading.framesToFirstMatch, plain.framesToFirstMatch);
    EXPECT_EQ(Describe(leading.judged), Describe(plain.judged));
    using Library::Utils::MathUtils;
    EXPECT_NEAR(MathUtils::NormalizeAngle(leading.angleThen - plain.angleThen),
                MathUtils::NormalizeAngle(0.1F * plain.angleIncrementPerBeat), 1e-3F);
}

// FNV-1a, so that the expected value does not depend on the standard library.
std::uint64_t Fingerprint(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text)
    {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

struct ScriptedPress
{
    int verseIndex;
    bool isLeft;
    // On the staff's own beat axis; the press is let go at releaseBeat (or the frame after it began).
    double beat;
    double releaseBeat = 0.0;
};

TEST(PlanetTiming, AScriptedRunOfTimedPressesGivesItsFixedJudgements)
{
    // Verse a: left notes at 1, 3 (long, 2 beats) and 6.5; right at 2, 4, 5.5 and 7. Verse b: left at
    // 0.5, 2.5 and 4.5 (long, 1.5 beats); right at 1.5, 3.5 and 6. 120 bpm, so a beat is 500 ms and
    // the window ±0.24 beats. The presses come in order of time.
    const std::vector<ScriptedPress> script = {
        {0, true, 1.1},           // 50 ms late
        {0, false, 2.238},        // 119 ms late
        {0, true, 2.5},           // 250 ms early: a hop
        {0, true, 2.9, 5.1},      // after the hop: the long note 50 ms early, held to its end
        {0, false, 4.25},         // 125 ms late: that note is missed and the next one hops
        {0, false, 5.262},        // 119 ms early
        {0, false, 6.75},         // 125 ms early: a hop, then the note is missed
        {1, true, 0.4},           // verse b: 50 ms early
        {1, false, 1.5},          // on the beat
        {1, false, 3.5 + 0.2399}, // just inside the late edge
        {1, true, 4.5, 6.0},      // a long note on its beat, held to its end
    };
    RigOptions options = Timed(60, 0.0);
    options.autoplay = false;
    PlanetRig rig(options);
    std::ostringstream log;
    const auto staffOf = [&rig](int verseIndex, bool isLeft) -> CircularStaffController*
    {
        auto& timeline = rig.Timeline();
        for (int i = 0; i < timeline.ActivePartsCount(); ++i)
        {
            const auto& part = timeline.GetPartDescription(i);
            if (part.type == Level::ActivePartDescription::PartType::Verse &&
                part.characteristic == PartCharacteristic{0, verseIndex, 0})
            {
                return static_cast<CircularStaffController*>(
                    part.GetStaffController(isLeft ? Level::StaffType::Left : Level::StaffType::Right));
            }
        }
        return nullptr;
    };
    // Every note event as it is raised; one that a press decided says how far from the note's beat the
    // press was.
    bool pressing = false;
    const auto logEvent = [&](const char* what, const Level::StaffData::Note& note, int index,
                              const PartCharacteristic& part, bool isLeft)
    {
        if (!InFirstCycle(part))
        {
            return;
        }
        log << "  " << part.verseIndex << (isLeft ? "L#" : "R#") << index << ' ' << what;
        if (pressing)
        {
            const CircularStaffController* staff = staffOf(part.verseIndex, isLeft);
            log << ' ' << std::lround((staff->JudgedBeat() - note.position) / staff->Bps() * 1000.0) << " ms";
        }
        log << '\n';
    };
    auto& timeline = rig.Timeline();
    timeline.NoteMatched().Subscribe(
        [&](const Level::StaffData::Note& note, int index, PartCharacteristic part, bool isLeft)
        { logEvent("matched", note, index, part, isLeft); });
    timeline.NoteFailed().Subscribe(
        [&](const Level::StaffData::Note& note, int index, PartCharacteristic part, bool isLeft)
        { logEvent("failed", note, index, part, isLeft); });
    timeline.NoteLongBarMatched().Subscribe(
        [&](const Level::StaffData::Note& note, int index, PartCharacteristic part, bool isLeft, int)
        { logEvent("bar matched", note, index, part, isLeft); });
    timeline.NoteLongBarFailed().Subscribe(
        [&](const Level::StaffData::Note& note, int index, PartCharacteristic part, bool isLeft, int)
        { logEvent("bar failed", note, index, part, isLeft); });
    std::size_t next = 0;
    std::optional<ScriptedPress> held[2];
    rig.scriptedControls = [&]
    {
        for (bool isLeft : {true, false})
        {
            std::optional<ScriptedPress>& hold = held[isLeft ? 0 : 1];
            if (hold)
            {
                const CircularStaffController* staff = staffOf(hold->verseIndex, isLeft);
                if (staff == nullptr || staff->BeatsElapsed() >= hold->releaseBeat)
                {
                    isLeft ? rig.HandleActionLeftEnd() : rig.HandleActionRightEnd();
                    hold.reset();
                }
            }
        }
        while (next < script.size())
        {
            const ScriptedPress& press = script[next];
            CircularStaffController* staff = staffOf(press.verseIndex, press.isLeft);
            if (staff == nullptr || staff->BeatsElapsed() < press.beat || held[press.isLeft ? 0 : 1])
            {
                break;
            }
            const float energy = rig.Stats().Energy();
            log << "press " << press.verseIndex << (press.isLeft ? 'L' : 'R') << " at beat " << press.beat
                << '\n';
            const double age = (staff->BeatsElapsed() - press.beat) / staff->Bps();
            pressing = true;
            press.isLeft ? rig.HandleActionLeftStart(age) : rig.HandleActionRightStart(age);
            pressing = false;
            if (rig.Stats().Energy() < energy)
            {
                log << "  hop\n";
            }
            held[press.isLeft ? 0 : 1] = press;
            ++next;
        }
    };
    ASSERT_TRUE(rig.RunUntil(
        [&rig] {
            return rig.CurrentPart().characteristic == PartCharacteristic{0, 0, 1};
        }));
    ASSERT_FALSE(rig.failure.has_value()) << *rig.failure;
    ASSERT_EQ(next, script.size());

    // Changes only when a judging rule, the fixture level or the window's width changes on purpose.
    EXPECT_EQ(Fingerprint(log.str()), 1583714712904529688ULL) << log.str();
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Planet::Testing
