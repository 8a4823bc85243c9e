/*
 * Checks an arranged level against the rules of its kind and stops at the first rule broken by
 * throwing a ScoreError that carries the score's file and line. A tutorial is checked for the
 * shape its lessons rely on, any other level for its tempo and length. Notes and timings come from
 * the plan, while the score supplies the line numbers, the tempo and the length of a beat. Nothing
 * is changed or returned, so a call that comes back means that the level passed.
 */
#include "tools/levelgen/LevelRules.h"

#include "tools/levelgen/ScoreError.h"

#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// Fixed notation makes the precision count decimals, so 90 gives "90.000 s".
std::string Seconds(double value)
{
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << value << " s";
    return text.str();
}

// Keeps references to the score and the plan, so both must outlive the checker.
class RulesChecker
{
public:
    RulesChecker(const Score& score, const LevelPlan& plan)
        : score(score)
        , plan(plan)
        , spb(score.SecondsPerBeat())
    {
    }

    [[noreturn]] void Fail(const std::string& message, int line) const
    {
        throw ScoreError(score.file, line, message);
    }

    // Counts both hands over one cycle of the section; a verse listed twice counts twice. With
    // longOnly, only notes with a duration above 0 count.
    int SectionNotes(const PlannedSection& section, bool longOnly) const
    {
        int count = 0;
        for (const std::string& name : section.verses)
        {
            const PlannedVerse& verse = plan.verses.at(name);
            for (const PlannedStaff* staff : {&verse.left, &verse.right})
            {
                for (const PlannedNote& note : staff->notes)
                {
                    count += !longOnly || note.duration > 0 ? 1 : 0;
                }
            }
        }
        return count;
    }

    // The in-game tutorial teaches matching in section 0, the power note (the second right note of
    // section 1's first verse) in section 1, the diamond in section 2 and long notes in section 3.
    void CheckTutorial() const
    {
        // Must come first, as the checks below index sections 1 to 3 directly.
        if (plan.sections.size() < 4)
        {
            Fail("the tutorial needs four sections: matching, the power note, the diamond and long notes", 0);
        }
        for (std::size_t s = 0; s < plan.sections.size(); ++s)
        {
            // The plan's sections are matched to the score's by index, so both lists must keep the
            // same order.
            const Section& source = score.sections[s];
            const PlannedSection& section = plan.sections[s];
            if (s < 3 && SectionNotes(section, true) > 0)
            {
                Fail("tutorial section '" + section.name +
                         "' comes before long notes are taught; it has none",
                     source.line);
            }
            for (const std::string& name : section.verses)
            {
                const PlannedVerse& verse = plan.verses.at(name);
                for (const PlannedStaff* staff : {&verse.left, &verse.right})
                {
                    for (const PlannedNote& note : staff->notes)
                    {
                        if (note.inverted)
                        {
                            Fail("the tutorial teaches no inverted notes", score.GetBlock(name).line);
                        }
                    }
                }
            }
            // Fails both when section 2 has no diamond and when another section has one; the
            // default of -1 means none. CheckDiamondGap can therefore rely on a time of 0 or more.
            if ((s == 2) != (section.diamondSeconds >= 0))
            {
                Fail("the tutorial's diamond shows in its third section, and only there", source.line);
            }
        }
        const PlannedVerse& powerVerse = plan.verses.at(plan.sections[1].verses[0]);
        if (powerVerse.right.notes.size() < 2)
        {
            Fail("the first verse of the tutorial's second section needs a second right note for the power "
                 "note",
                 score.sections[1].line);
        }
        if (SectionNotes(plan.sections[3], true) < 3)
        {
            Fail("the tutorial's fourth section needs at least three long notes", score.sections[3].line);
        }
        CheckDiamondGap(plan.sections[2], score.sections[2]);
    }

    // The diamond is collected with a touch in the middle of the screen, so no note may need the
    // player's hands while it is shown.
    void CheckDiamondGap(const PlannedSection& section, const Section& source) const
    {
        constexpr double CLEAR_SECONDS = LevelRules::DIAMOND_CLEAR_SECONDS;
        const PlannedVerse& verse = plan.verses.at(section.verses[0]);
        double cycle = 0;
        for (const std::string& name : section.verses)
        {
            cycle += plan.verses.at(name).seconds;
        }
        // Keeps the whole clear window before the cycle's end, so checking the notes of one cycle
        // is enough.
        if (section.diamondSeconds >= cycle - CLEAR_SECONDS)
        {
            Fail("the diamond has to show inside the section's first cycle", source.line);
        }
        // Counted from the start of the first verse, as diamondSeconds is, so the pre part is left
        // out.
        double verseStart = 0;
        for (const std::string& name : section.verses)
        {
            const PlannedVerse& v = plan.verses.at(name);
            for (const PlannedStaff* staff : {&v.left, &v.right})
            {
                for (const PlannedNote& note : staff->notes)
                {
                    const double start = verseStart + note.position * spb;
                    const double end = verseStart + (note.position + note.duration) * spb;
                    // An overlap test with open ends: a note that only touches the window's edge
                    // passes. With spb 0.5, a note at beat 4 held for 2 beats in a verse starting
                    // at 8 s spans 10 to 11 s.
                    if (end > section.diamondSeconds - CLEAR_SECONDS &&
                        start < section.diamondSeconds + CLEAR_SECONDS)
                    {
                        Fail("a note lies within " + Seconds(CLEAR_SECONDS) + " of the diamond", source.line);
                    }
                }
            }
            verseStart += v.seconds;
        }
        (void)verse;
    }

    void CheckNormalLevel() const
    {
        // Both limits are themselves allowed, here and for the length below.
        if (score.tempo < LevelRules::MIN_BPM || score.tempo > LevelRules::MAX_BPM)
        {
            Fail("a level's tempo lies between 70 and 140 bpm", 0);
        }
        const double length = plan.LengthSeconds();
        if (length < LevelRules::MIN_LEVEL_SECONDS || length > LevelRules::MAX_LEVEL_SECONDS)
        {
            Fail("the level lasts " + Seconds(length) + "; a level lasts 90 to 150 s", 0);
        }
    }

    const Score& score;
    const LevelPlan& plan;
    double spb;
};

} // namespace

// LevelGenerator::Generate calls this before it creates folders or renders clips, so a refused
// level leaves its content untouched.
void LevelRules::Check(const Score& score, const LevelPlan& plan, bool tutorial)
{
    RulesChecker checker(score, plan);
    if (tutorial)
    {
        checker.CheckTutorial();
    }
    else
    {
        checker.CheckNormalLevel();
    }
}

} // namespace Korvale::Tavrine::Tools::LevelGen
