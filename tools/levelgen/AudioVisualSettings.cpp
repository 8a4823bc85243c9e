#include "tools/levelgen/AudioVisualSettings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Korvale::Tavrine::Tools::LevelGen
{
namespace
{

using Json = nlohmann::ordered_json;

enum class Kind
{
    Quads,
    Bands,
};

struct Choice
{
    Kind kind;
    // Impulses from the matched notes rather than the measured spectrum.
    bool artificial;
};

// The tutorial answers the player's own presses, so that the ring visibly reacts to each match;
// the dense pieces (many voices at once) do the same, where the measured spectrum would light every
// band at once.
const std::map<std::string, Choice>& Choices()
{
    static const std::map<std::string, Choice> choices{
        {"tutorial", {Kind::Quads, true}},    {"dawnfield", {Kind::Quads, false}},
        {"tidepool", {Kind::Bands, false}},   {"emberhall", {Kind::Quads, false}},
        {"neonharbor", {Kind::Bands, true}},  {"copperline", {Kind::Bands, false}},
        {"glassgarden", {Kind::Quads, true}}, {"stormcrown", {Kind::Bands, true}},
    };
    return choices;
}

Choice ChoiceFor(const std::string& resource)
{
    const auto found = Choices().find(resource);
    return found != Choices().end() ? found->second : Choice{Kind::Quads, false};
}

Json Colour(const Rgb& c, float alpha)
{
    const auto round = [](float v)
    {
        return std::round(std::clamp(v, 0.0f, 1.0f) * 1000.0f) / 1000.0f;
    };
    return Json::array({round(c.r), round(c.g), round(c.b), round(alpha)});
}

Json Curve(std::initializer_list<std::pair<double, double>> keys)
{
    Json list = Json::array();
    for (const auto& [time, value] : keys)
    {
        list.push_back({{"time", time}, {"value", value}});
    }
    return {{"keys", list}};
}

} // namespace

Json AudioVisualSettings::ForSide(const std::string& resource, const Rgb& note, const Rgb& accent)
{
    // A pulse that rises at once and ebbs over most of a beat, with a little shimmer while it lasts.
    const bool artificial = ChoiceFor(resource).artificial;
    return {{"impulseCurve", Curve({{0, 1}, {1, artificial ? 0.35 : 0.0}})},
            {"impulseOverTime", Curve({{0, 0}, {0.1, 1}, {1, 0}})},
            {"impulseLength", artificial ? 0.45 : 0.25},
            {"noiseAddInterval", 0.1},
            {"noiseAddProb", 0.3},
            {"noiseAbsMaxAdd", 0.05},
            {"noiseMax", 0.2},
            {"noiseMin", 0},
            {"startColor", Colour(note, 0.6f)},
            {"endColor", Colour(accent, 0.2f)},
            {"colorChangeRelativeStart", 0.2},
            {"colorChangeRelativeEnd", 0.8}};
}

Json AudioVisualSettings::ForLevel(const std::string& resource)
{
    const Choice choice = ChoiceFor(resource);
    Json config;
    if (choice.kind == Kind::Quads)
    {
        config = {{"type", "CircularQuads"}, {"audioVisualTemplate", QUADS_TEMPLATE},
                  {"angleFillRatio", 0.8},   {"circularMax", 0.55},
                  {"quadHeight", 0.09},      {"quadRadialSpacing", 0.02},
                  {"startGradient", false}};
    }
    else
    {
        // Bars reach back along the view axis: 24 units from the rim draw about two thirds of the way
        // to the planet's centre from where the camera stands.
        config = {{"type", "CircularBands"},
                  {"audioVisualTemplate", BANDS_TEMPLATE},
                  {"angleFillRatio", 0.7},
                  {"maxLenght", 24},
                  {"initPartLength", 0.8}};
    }
    config["freqBandsCount"] = 32;
    config["spectrumProvider"] = choice.artificial ? "Artif" : "FFT";
    return config;
}

} // namespace Korvale::Tavrine::Tools::LevelGen
