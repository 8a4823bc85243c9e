/*
 * Writes a planned level as JSON files under the content root: its sections, its verses, the level
 * definition and the specification. Write builds a Writer for one level, and WriteAll first checks
 * the score's palettes, then saves the sections, whose paths the definition needs, and returns the
 * paths of what it wrote. The helpers before the class turn colours, fades, curves and staffs into
 * JSON fragments. Most colours are mixed from a section's palette, and most periods are worked out
 * from the plan's tempo, so a level follows its palette and its music without settings of its own.
 */
#include "tools/levelgen/LevelAssetWriter.h"

#include "tools/levelgen/AudioVisualSettings.h"
#include "tools/levelgen/ScoreError.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

using Json = nlohmann::ordered_json;

// A weight t of 0 gives a and 1 gives b. Nothing is clamped here; Colour does that when the result
// is written.
Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// t is the part of the way to white: a channel of 0.2 with t = 0.5 becomes 0.6.
Rgb Lighter(const Rgb& c, float t)
{
    return Mix(c, {1, 1, 1}, t);
}

// t is the part taken away: a channel of 0.8 with t = 0.25 becomes 0.6.
Rgb Darker(const Rgb& c, float t)
{
    return Mix(c, {0, 0, 0}, t);
}

// Gives [r, g, b, alpha], each held to 0..1 and rounded to thousandths, so 0.12345 becomes 0.123.
// Keep alpha in the fourth place, as AddLevelScenery overwrites it by index.
Json Colour(const Rgb& c, float alpha = 1)
{
    auto round = [](float v)
    {
        return std::round(std::clamp(v, 0.0f, 1.0f) * 1000.0f) / 1000.0f;
    };
    return Json::array({round(c.r), round(c.g), round(c.b), round(alpha)});
}

// One colour key and two alpha keys: the colour is given once and only the alpha runs, from its
// first value at time 0 to its second at time 1. Unlike in Colour, the channels are neither
// clamped nor rounded.
Json Fade(const Rgb& c, float from, float to)
{
    return {{"colorKeys", Json::array({{{"time", 0}, {"color", Json::array({c.r, c.g, c.b})}}})},
            {"alphaKeys", Json::array({{{"time", 0}, {"alpha", from}}, {{"time", 1}, {"alpha", to}}})}};
}

// The keys are written in the order given, not sorted, so the caller lists them by rising time.
Json Curve(std::initializer_list<std::pair<double, double>> keys)
{
    Json list = Json::array();
    for (const auto& [time, value] : keys)
    {
        list.push_back({{"time", time}, {"value", value}});
    }
    return {{"keys", list}};
}

// Both sides of a section share this recipe and differ only in the note colour. Fade colours keep
// the hue and lower the alpha, highlighted ones move towards white, and disabled ones go three
// quarters of the way to the background: a channel of 1 over a background of 0 becomes 0.25. The
// power notes' outline comes from the accent, so it is the same on both sides.
Json Side(const Rgb& note, const Palette& p)
{
    return {
        {"noteColor", Colour(note)},
        {"noteFadeColor", Colour(note, 0.25f)},
        {"noteOutlineColor", Colour(Lighter(note, 0.55f))},
        {"noteOutlineFadeColor", Colour(Lighter(note, 0.55f), 0.2f)},
        {"noteGlowColor", Colour(note, 0.6f)},
        {"noteGlowFadeColor", Colour(note, 0)},
        {"noteGlowZDistance", 0.1},
        {"noteOutlineWidth", 0.08},
        {"powerNoteColorCoef", 1.3},
        {"powerNoteOutlineColor", Colour(p.accent)},
        {"powerNoteOutlineFadeColor", Colour(p.accent, 0.3f)},
        {"powerNoteOutlineWidth", 0.14},
        {"gizmoColor", Colour(Mix(note, p.planet, 0.35f))},
        {"gizmoDisabledColor", Colour(Mix(note, p.background, 0.75f))},
        {"gizmoHighlightedColor", Colour(Lighter(note, 0.35f))},
        {"gizmoOutlineColor", Colour(p.outline)},
        {"gizmoOutlineWidth", 10},
        {"gizmoGlowColor", Colour(note, 0.5f)},
        {"gizmoGlowDisabledColor", Colour(note, 0.1f)},
        {"gizmoGlowHighlightedColor", Colour(Lighter(note, 0.35f), 0.8f)},
        {"gizmoGlowZDistance", 0.1},
        {"backGradColor", Colour(Mix(p.gradient, note, 0.12f))},
        {"backGradActiveColor", Colour(Mix(p.gradient, note, 0.3f))},
        // The torches add light: soft at rest, so the notes stay the brightest thing on the beam.
        {"torchColor", Colour(note, 0.18f)},
        {"torchMatchColor", Colour(Lighter(note, 0.5f), 0.45f)},
    };
}

// The three trails are told apart by brightness: the plain note colour for a jump, a lighter one
// for a matched jump and a darker one for an explosion. Each ends at alpha 0.
Json SideEffects(const Rgb& note)
{
    return {{"noteTrailConfig",
             {{"jumpTrailDuration", 0.3},
              {"jumpTrailGradient", Fade(note, 0.8f, 0)},
              {"matchedJumpTrailDuration", 0.4},
              {"matchedJumpTrailGradient", Fade(Lighter(note, 0.4f), 1, 0)},
              {"explodeTrailDuration", 0.5},
              {"explodeTrailGradient", Fade(Darker(note, 0.3f), 0.8f, 0)}}},
            {"touchEffectConfig", {{"color", Colour(note, 0.8f)}}},
            {"gizmoEffectsConfig", {{"sparksColor", Colour(Lighter(note, 0.5f))}}}};
}

// Relative luminance of an sRGB colour: each channel is made linear before it is weighted, because
// the stored values are not proportional to light. The weights add up to 1, so black gives 0 and
// white 1 for channels within 0..1.
double Luminance(const Rgb& c)
{
    auto channel = [](double v)
    {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// A staff without notes still gets an empty array, not null, because the list is created as an
// array. Any direction other than Clockwise is written as CounterClockwise.
Json StaffJson(const PlannedStaff& staff)
{
    Json notes = Json::array();
    for (const PlannedNote& note : staff.notes)
    {
        notes.push_back({{"position", note.position},
                         {"duration", note.duration},
                         {"invertedDirection", note.inverted},
                         {"isBrief", note.brief}});
    }
    return {{"direction",
             staff.direction == PlannedStaff::Direction::Clockwise ? "Clockwise" : "CounterClockwise"},
            {"beatsPerCycle", staff.beatsPerCycle},
            {"bpm", staff.bpm},
            {"notes", notes},
            {"audioTrackResource", staff.track}};
}

// Does the work for one level and one call of WriteAll. It keeps references to the score, the plan
// and the entry, so those must outlive it; a second WriteAll would list the same paths again.
class Writer
{
public:
    Writer(const std::filesystem::path& contentRoot, const CatalogueEntry& entry, const Score& score,
           const LevelPlan& plan)
        : score(score)
        , plan(plan)
        , entry(entry)
        , base("Levels/" + entry.pack + "/" + entry.resource)
        , root(contentRoot)
    {
    }

    std::vector<std::filesystem::path> WriteAll()
    {
        // Comes before the first Save, so a palette that fails leaves no half-written level
        // behind.
        CheckPalettes();
        Json sections = Json::array();
        for (std::size_t s = 0; s < plan.sections.size(); ++s)
        {
            // The index keeps the paths apart when two sections have the same name: s0_verse and
            // s2_verse. The definition lists this path without the extension that is added for the
            // file.
            const std::string path = base + "/sections/s" + std::to_string(s) + "_" + plan.sections[s].name;
            Save(path + ".section.json", SectionJson(plan.sections[s], static_cast<int>(s)));
            sections.push_back(path);
        }
        // Sections refer to verses by name, so a verse that several sections play is still saved
        // once, from the plan's own collection.
        for (const auto& [name, verse] : plan.verses)
        {
            Save(base + "/verses/" + name + ".verse.json", VerseJson(verse));
        }
        Json definition = DefinitionJson(sections);
        AddLevelScenery(definition);
        Save(base + "/easy/" + entry.resource + ".level.json", definition);
        Save(base + "/" + entry.resource + "_spec.specification.json", SpecificationJson());
        return written;
    }

private:
    // Creates the folders on the way, replaces an existing file, and records the path only once
    // the stream has taken the text.
    void Save(const std::string& relative, const Json& json)
    {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::trunc);
        stream << json.dump(1, '\t') << '\n';
        // A stream that did not open stays failed through the output, so this test covers the
        // opening too.
        if (!stream)
        {
            throw std::runtime_error("cannot write " + path.string());
        }
        written.push_back(path);
    }

    // Goes through all palettes of the score, whether or not a section uses them, and stops at the
    // first colour too close to its background. The palette's own line goes into the error, so the
    // author of the score finds the place.
    void CheckPalettes() const
    {
        for (const auto& [name, palette] : score.palettes)
        {
            for (const auto& [what, colour] :
                 {std::pair{"left", palette.left}, std::pair{"right", palette.right},
                  std::pair{"accent", palette.accent}})
            {
                const double contrast = LevelAssetWriter::Contrast(colour, palette.background);
                if (contrast < LevelAssetWriter::MIN_CONTRAST)
                {
                    throw ScoreError(score.file, palette.line,
                                     "the " + std::string(what) + " colour of palette '" + name +
                                         "' does not stand out from its background (contrast " +
                                         std::to_string(contrast) + ", at least 3 is needed)");
                }
            }
        }
    }

    // The level's moving layers and weather, chosen for its music: drifting clouds for the daylight
    // and stormy pieces, slowly drifting stars for the night ones; rain over the bossa, the synthwave
    // and the storm, snow (or ash) over the glassy house and the Celtic hall.
    struct SceneryStyle
    {
        bool clouds = false;
        bool stars = false;
        const char* weather = nullptr;
        // The weather's density in the first section and its growth from section to section.
        double weatherBase = 0;
        double weatherGrowth = 0;
        // Bars for the clouds to drift one tile.
        double cloudBars = 24;
    };

    // The values in the table follow the order of SceneryStyle's fields. A level that is not
    // listed gets one layer and no weather: clouds for an even number, stars for an odd one. The
    // catalogue refuses negative numbers, so one of the two always applies to its entries.
    SceneryStyle Style() const
    {
        static const std::map<std::string, SceneryStyle, std::less<>> styles = {
            {"tutorial", {false, true, nullptr, 0, 0, 24}},
            {"dawnfield", {true, false, nullptr, 0, 0, 32}},
            {"tidepool", {true, false, "Rain", 0.12, 0.12, 24}},
            {"emberhall", {false, true, "Snow", 0.3, 0.1, 24}},
            {"neonharbor", {false, true, "Rain", 0.35, 0.1, 24}},
            {"copperline", {true, false, nullptr, 0, 0, 12}},
            {"glassgarden", {false, true, "Snow", 0.3, 0.15, 24}},
            {"stormcrown", {true, false, "Rain", 0.5, 0.2, 6}},
        };
        const auto found = styles.find(entry.resource);
        if (found != styles.end())
        {
            return found->second;
        }
        return {entry.number % 2 == 0, entry.number % 2 == 1, nullptr, 0, 0, 24};
    }

    // Seconds in a bar: at 120 beats a minute and a meter of 4 this is 0.5 * 4 = 2. The tempo must
    // not be zero.
    double Bar() const { return 60.0 / plan.bpm * score.meter; }

    // The section's look of each layer the level has, in the level's order: clouds, then stars.
    Json MovingLayers(const Palette& p, int sectionIndex) const
    {
        const SceneryStyle style = Style();
        // Neighbouring sections drift in opposite directions.
        const double turn = sectionIndex % 2 == 0 ? 1 : -1;
        Json layers = Json::array();
        if (style.clouds)
        {
            // Tiles per second: 24 bars of 2 seconds give 1 / 48, one tile in 48 seconds.
            const double speed = 1 / (style.cloudBars * Bar());
            // Cycles through 1.3, 1.5 and 1.7, then starts again with the fourth section.
            const double tiling = 1.3 + 0.2 * (sectionIndex % 3);
            layers.push_back({{"color", Colour(Mix(p.gradient, {1, 1, 1}, 0.35f),
                                               0.3f + 0.08f * static_cast<float>(sectionIndex % 2))},
                              {"velocity", Json::array({speed * turn, speed * 0.15})},
                              {"tiling", Json::array({tiling, tiling})}});
        }
        if (style.stars)
        {
            // The stars take 64 bars for a tile, whatever the level's style says about its clouds.
            const double speed = 1 / (64 * Bar());
            layers.push_back({{"color", Colour(Lighter(Mix(p.accent, p.right, 0.3f), 0.6f), 0.85f)},
                              {"velocity", Json::array({speed * turn, -speed * 0.5})},
                              {"tiling", Json::array({3, 3})}});
        }
        return layers;
    }

    // Gives one entry for a level with weather and an empty array otherwise, matching the list of
    // effect names in AddLevelScenery. Weather other than "Rain" gets the snow's colour and alpha.
    Json ParticleEffects(const Palette& p, int sectionIndex) const
    {
        const SceneryStyle style = Style();
        if (style.weather == nullptr)
        {
            return Json::array();
        }
        const bool rain = std::string(style.weather) == "Rain";
        // The growth is capped at 1: a base of 0.5 growing by 0.2 gives 0.5, 0.7 and 0.9, then 1
        // from the fourth section on.
        const double intensity = std::min(1.0, style.weatherBase + style.weatherGrowth * sectionIndex);
        const Rgb colour = rain ? Lighter(Mix(p.gradient, p.right, 0.4f), 0.55f) : Lighter(p.accent, 0.6f);
        return Json::array({{{"particleStartColor", Colour(colour, rain ? 0.4f : 0.7f)},
                             {"emittingIntensity", intensity},
                             {"effectSpecificJson", Json::object()}}});
    }

    // The level's layers with their first look fully transparent, so they fade in with the first
    // section, its weather effects by name, and the materials of its planet and gizmos.
    void AddLevelScenery(Json& definition) const
    {
        const SceneryStyle style = Style();
        // The first section's looks serve as the start, so the plan needs at least one section.
        const Json looks = MovingLayers(*plan.sections.front().palette, 0);
        Json layers = Json::array();
        std::size_t look = 0;
        // Each call takes the next look, so the calls below must keep the order in which
        // MovingLayers adds its layers, clouds before stars. Swapped, the clouds' material would
        // get the stars' colour and speed.
        const auto add = [&](const char* material, double distance, int queue)
        {
            Json basic = looks.at(look++);
            // Changes the alpha in a copy; the first section's own file keeps its visible value
            // for the fade to reach.
            basic["color"][3] = 0;
            layers.push_back({{"basicConfig", basic},
                              {"material", material},
                              {"distanceFromCamera", distance},
                              {"materialRenderQueue", queue}});
        };
        if (style.clouds)
        {
            add("Materials/Environment/Clouds", 24, 1003);
        }
        if (style.stars)
        {
            add("Materials/Environment/Stars", 28, 1002);
        }
        definition["movingLayersConfig"] = layers;
        definition["particleEffects"] =
            style.weather != nullptr ? Json::array({style.weather}) : Json::array();
        definition["appearanceConfig"]["planetCrustMaterial"] = "Materials/Environment/PlanetSurface";
        definition["appearanceConfig"]["gizmoMaterial"] = "Materials/Environment/Gizmo";
    }

    // The section's back decorations, chosen by the level and the section so that neighbouring
    // sections and levels differ: blades sweeping once round per two bars, n-gon rings streaming out
    // from the planet one per bar, or both.
    Json Decorations(const Palette& p, int sectionIndex) const
    {
        const double bar = 60.0 / plan.bpm * score.meter;
        // 0 gives blades only, 1 rings only and 2 both, which is why the two tests below are not
        // an either-or. Level 2 gets rings in section 2, as (2 + 2) % 3 = 1.
        const int style = (entry.number + sectionIndex) % 3;
        // Between 3 and 6, for the number of blades as well as the corners of a ring. It steps by
        // two per section, so a level alternates between two values: level 2 has 5, 3, 5, 3.
        const int sides = 3 + (entry.number + 2 * sectionIndex) % 4;
        Json decorations = Json::array();
        if (style != 1)
        {
            decorations.push_back(
                {{"type", "Screw"},
                 {"specificJson",
                  {{"partsCount", sides}, {"startWidth", 0.05}, {"endWidth", 0.9}, {"scaleAll", false}}},
                 {"startVertexColor", Colour({1, 1, 1}, 0.0f)},
                 {"endVertexColor", Colour({1, 1, 1}, 1.0f)},
                 {"colors", Json::array({Colour(Mix(p.gradient, p.left, 0.25f), 0.35f),
                                         Colour(Mix(p.gradient, p.right, 0.25f), 0.35f)})},
                 {"period", bar * 2},
                 {"timeShift", 0},
                 {"isInverted", sectionIndex % 2 == 1}});
        }
        if (style != 0)
        {
            // The speed times the period is 4.5 at any tempo, so a ring covers the same distance
            // in a bar whether the piece is fast or slow. The angle step is half a ring's corner
            // spacing, 45 degrees for four sides, which sets each ring's corners between those of
            // the one before.
            decorations.push_back({{"type", "Central"},
                                   {"specificJson",
                                    {{"type", "Ngon"},
                                     {"n", sides},
                                     {"width", 0.08},
                                     {"speed", 4.5 / bar},
                                     {"angle", 0},
                                     {"angleDif", 360.0 / sides / 2},
                                     {"angleSpeed", 0}}},
                                   {"materials", Json::array({"Materials/Environment/DecorationGlow"})},
                                   {"startVertexColor", Colour({1, 1, 1}, 0.9f)},
                                   {"endVertexColor", Colour({1, 1, 1}, 0.2f)},
                                   {"colors", Json::array({Colour(Mix(p.gradient, p.accent, 0.4f), 0.6f)})},
                                   {"period", bar},
                                   {"timeShift", 0},
                                   {"isInverted", false},
                                   {"colorGradient", Fade({1, 1, 1}, 1, 0)}});
        }
        return decorations;
    }

    Json SectionJson(const PlannedSection& section, int sectionIndex) const
    {
        // The palette is held by pointer and must be set for each section.
        const Palette& p = *section.palette;
        // The pulses below are multiples of this beat, so they stay in time with the music: at 120
        // beats a minute the camera pulses every 0.5 seconds, the light's intensity every second
        // and its rotation every 4. The ambient light and the diamonds take a whole bar and so
        // follow the meter.
        const double beat = 60.0 / plan.bpm;
        Json verses = Json::array();
        for (const std::string& name : section.verses)
        {
            verses.push_back(base + "/verses/" + name);
        }
        return {
            {"preTrackResource", section.preTrack},
            {"verses", verses},
            {"pulseConfig",
             {{"lightInensityPulsePeriod", beat * 2},
              {"lightIntensityInitial", 1.1},
              {"lightIntensityPulse", 0.2},
              {"lightRotationPulsePeriod", beat * 8},
              {"lightRotationPulse", Json::array({4, 6, 0})},
              {"lightColorPulsePeriod", beat * 4},
              {"lightColorHigh", Colour(Lighter(p.accent, 0.6f))},
              {"lightColorLow", Colour(Mix(Lighter(p.accent, 0.3f), p.right, 0.3f))},
              {"ambientLightColorPulsePeriod", beat * score.meter},
              {"ambientLightColorHigh", Colour(Lighter(p.gradient, 0.6f))},
              {"ambientLightColorLow", Colour(Lighter(p.gradient, 0.45f))},
              {"cameraPulsePeriod", beat},
              {"cameraZPulse", 0.12}}},
            {"appearanceConfig",
             {{"leftAppearanceConfig", Side(p.left, p)},
              {"rightAppearanceConfig", Side(p.right, p)},
              {"prizesApearanceConfig",
               {{"diamondColor", Colour(p.accent)},
                {"diamondGlowColor", Colour(p.accent, 0.7f)},
                {"diamondRingColor", Colour(Lighter(p.accent, 0.4f))}}},
              {"planetColor", Colour(p.planet)},
              {"backgroundColor", Colour(p.background)},
              {"backgroundGradColor", Colour(p.gradient)},
              {"outlineColor", Colour(p.outline)}}},
            {"uIApearanceConfig",
             {{"progressBaseColor", Colour(Lighter(p.background, 0.2f))},
              {"progressLeftMatchColor", Colour(p.left)},
              {"progressRightMatchColor", Colour(p.right)},
              {"progressCursorColor", Colour(p.accent)},
              {"energyBarBackColor", Colour(Darker(p.background, 0.3f))},
              {"energyBarBorderColor", Colour(Lighter(p.outline, 0.3f))},
              {"energyColor", Colour(p.accent)},
              {"foreTextColor", Colour(Lighter(p.accent, 0.7f))},
              {"sideForeColor", Colour(Lighter(p.planet, 0.6f))}}},
            {"effectsConfig",
             {{"leftEffectsConfig", SideEffects(p.left)},
              {"rightEffectsConfig", SideEffects(p.right)},
              {"backDecorationsConfig", Decorations(p, sectionIndex)},
              {"movingLayersConfig", MovingLayers(p, sectionIndex)},
              {"particleEffectsConfig", ParticleEffects(p, sectionIndex)}}},
            {"audioVisualConfig",
             {{"leftAudioVisualConfig", AudioVisualSettings::ForSide(entry.resource, p.left, p.accent)},
              {"rightAudioVisualConfig", AudioVisualSettings::ForSide(entry.resource, p.right, p.accent)}}},
            {"prizesConfig", {{"diamondsPulsePeriod", beat * score.meter}}},
        };
    }

    // The tracks, staffs and time shift come from the plan; the brief shift is the same in every
    // verse.
    Json VerseJson(const PlannedVerse& verse) const
    {
        return {{"backTrackResource", verse.backTrack},
                {"leftStaffData", StaffJson(verse.left)},
                {"rightStaffData", StaffJson(verse.right)},
                {"timeShift", verse.timeShift},
                {"briefShift", 0.06}};
    }

    Json DefinitionJson(const Json& sections) const
    {
        // The level's default light takes its colours from the first section's palette, so that
        // section must exist.
        const Palette& first = *plan.sections.front().palette;
        // Whole-number division with a floor for short levels: 200 notes allow 20 fails for two
        // stars and 6 for three, while 45 notes fall back to 6 and 2.
        const int notes = plan.NotesCount();
        // Diamonds come more often and in greater numbers as the levels rise; the tutorial shows its
        // one diamond by itself.
        const double probability = entry.tutorial ? 0 : std::min(0.5, 0.12 + 0.03 * entry.number);
        // Level 5 gets a probability of 0.27 and up to 7 diamonds. The probability stops at 0.5
        // from level 13 on, but this count keeps growing.
        const int maxDiamonds = entry.tutorial ? 1 : 2 + entry.number;
        return {
            {"levelSections", sections},
            {"appearanceConfig", {{"backGradientAnchor", "FillProp"}, {"backGradientScaleRatio", 1}}},
            {"lightConfig",
             {{"defaultRotation", Json::array({50, -30, 0})},
              {"defaultIntensity", 1.1},
              {"defaultColor", Colour(Lighter(first.accent, 0.6f))},
              {"defaultAmbientColor", Colour(Lighter(first.gradient, 0.55f))}}},
            {"audioVisConfig", AudioVisualSettings::ForLevel(entry.resource)},
            {"prizesConfig", {{"diamondEmissionProb", probability}, {"maxDiamondsEmitted", maxDiamonds}}},
            {"audioConfig",
             {{"noteLeftFailClip", plan.effects.noteLeftFail},
              {"noteRightFailClip", plan.effects.noteRightFail},
              {"winBackClip", plan.effects.winBack},
              {"lossBackClip", plan.effects.lossBack},
              {"rewardGainClip", plan.effects.rewardGain},
              {"diamondAppearanceAudioClip", plan.effects.diamondAppearance},
              {"diamondCollectAudioClip", plan.effects.diamondCollect}}},
            // Three stars allow a fail for about every thirty notes, two stars one for about every ten.
            {"evaluationConfig",
             {{"shortNoteFailCost", 1},
              {"longNoteBarFailCost", 0.5},
              {"twoStarsMaxFail", std::max(6, notes / 10)},
              {"threeStarsMaxFail", std::max(2, notes / 30)}}},
            {"postTrackResource", plan.postTrack},
        };
    }

    // What the catalogue and the first section's palette say about the level: the totals that
    // unlock it and the colours and demo track that present it. The pulse lasts one beat, and its
    // curve rises from 1 to 1.06 and returns to 1, so repeated pulses join without a jump.
    Json SpecificationJson() const
    {
        const Palette& p = *plan.sections.front().palette;
        return {
            {"requirements",
             {{"starsCount", entry.stars}, {"badgesCount", entry.badges}, {"diamondsCount", entry.diamonds}}},
            {"appearanceConfig",
             {{"panelColor", Colour(Lighter(p.background, 0.08f), 0.92f)},
              {"panelHorizontalColor", Colour(p.planet)},
              {"panelHorizontalShadowColor", Colour(p.outline, 0.6f)},
              {"foregroundUIColor", Colour(Lighter(p.accent, 0.5f))},
              {"strokeUIColor", Colour(p.outline)},
              {"shadowUIColor", Colour(p.outline, 0.5f)},
              {"disabledColor", Colour(Mix(p.planet, p.background, 0.5f))},
              {"textColor", Colour(Lighter(p.accent, 0.8f))},
              {"rewardsColor", Colour(p.accent)},
              {"prizesColor", Colour(p.right)},
              {"rewardRingColor", Colour(Lighter(p.accent, 0.4f))},
              {"rewardSparksColor", Colour(Lighter(p.accent, 0.6f))},
              {"rewardGlowColor", Colour(p.accent, 0.6f)},
              {"menuBackColor", Colour(p.background)},
              {"menuBackGradientColor", Colour(p.gradient)},
              {"menuNoteColor", Colour(p.left)},
              {"menuNoteStrokeColor", Colour(Lighter(p.left, 0.5f))},
              {"rootForegroundUIColor", Colour(Lighter(p.accent, 0.5f))},
              {"rootStrokeUIColor", Colour(p.outline)},
              {"rootButtonColor", Colour(p.planet)},
              {"titleForegroundUIColor", Colour(p.accent)},
              {"titleStrokeUIColor", Colour(p.outline)}}},
            {"audioConfig",
             {{"demoTrackLoopRes", plan.demoTrack},
              {"pulsePeriod", 60.0 / plan.bpm},
              {"scalePulseCurve", Curve({{0, 1}, {0.12, 1.06}, {1, 1}})}}},
        };
    }

    const Score& score;
    const LevelPlan& plan;
    const CatalogueEntry& entry;
    // Serves both as the folder below the content root and as the start of the paths written into
    // the JSON, so the two cannot drift apart.
    std::string base;
    std::filesystem::path root;
    // In the order of writing: sections, verses, definition, specification.
    std::vector<std::filesystem::path> written;
};

} // namespace

double LevelAssetWriter::Contrast(const Rgb& a, const Rgb& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The Writer lives only for this expression, so the references it holds stay valid throughout; the
// list of paths is returned by value.
std::vector<std::filesystem::path> LevelAssetWriter::Write(const std::filesystem::path& contentRoot,
                                                           const CatalogueEntry& entry, const Score& score,
                                                           const LevelPlan& plan)
{
    return Writer(contentRoot, entry, score, plan).WriteAll();
}

} // namespace Korvale::Tavrine::Tools::LevelGen
