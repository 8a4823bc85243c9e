#include "tools/levelgen/AudioVisualSettings.h"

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

} // namespace

Json AudioVisualSettings::ForLevel(const std::string& resource)
{
    const auto found = Choices().find(resource);
    const Choice choice = found != Choices().end() ? found->second : Choice{Kind::Quads, false};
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
