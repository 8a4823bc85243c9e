/*
 * Checks a level's specification and builds the coloured materials of its user interface. The two
 * material methods work alike: they copy a reference material and write this level's colours into
 * the copy, which the caller receives. Validate stops at the first failing check, and its order
 * matters because later checks read parts that earlier ones found present.
 */
#include "game/level/LevelSpecification.h"

#include "engine/render/Material.h"
#include "game/level/LevelValidationException.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cctype>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

// Shortest pulse period accepted, in seconds: 0.001 itself passes, while 0.0005 and the default of
// 0 are refused.
constexpr float ZERO_THRESHOLD = 0.001F;

// An empty text counts as blank, since all_of is true for an empty range. The cast is needed
// because isspace is undefined for negative values, which a plain char can hold.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

using Library::Utils::ExceptionUtils;

std::shared_ptr<Engine::Material>
LevelSpecification::AppearanceConfig::CreateUIMaterial(const Engine::Material* refMaterial) const
{
    ExceptionUtils::AssertArgumentNotNull(refMaterial, "refMaterial");
    auto material = refMaterial->Copy();
    auto& properties = material->Properties();
    properties.SetColor(UI_MAT_COLOR_NAME, panelColor);
    properties.SetColor(UI_MAT_FOREGROUND_COLOR_NAME, foregroundUIColor);
    properties.SetColor(UI_MAT_STROKE_COLOR_NAME, strokeUIColor);
    properties.SetColor(UI_MAT_SHADOW_COLOR_NAME, shadowUIColor);
    return material;
}

// Sets three of the four colour properties: the title's foreground goes into the main colour, and
// the foreground property keeps what the reference had.
std::shared_ptr<Engine::Material>
LevelSpecification::AppearanceConfig::CreateTitleMaterial(const Engine::Material* refMaterial) const
{
    ExceptionUtils::AssertArgumentNotNull(refMaterial, "refMaterial");
    auto material = refMaterial->Copy();
    auto& properties = material->Properties();
    properties.SetColor(UI_MAT_COLOR_NAME, titleForegroundUIColor);
    properties.SetColor(UI_MAT_STROKE_COLOR_NAME, titleStrokeUIColor);
    properties.SetColor(UI_MAT_SHADOW_COLOR_NAME, titleStrokeUIColor);
    return material;
}

void LevelSpecification::Validate() const
{
    LevelValidationException::InAsset(
        assetFile, "",
        [this]
        {
            if (!requirements)
            {
                throw LevelValidationException("Level specification does not contain requirements.");
            }
            // Zero is valid and means that the total asks for nothing, as AreMet then holds for a
            // player who has none.
            if (requirements->starsCount < 0 || requirements->badgesCount < 0 ||
                requirements->diamondsCount < 0)
            {
                throw LevelValidationException("Level specification requirements are invalid.");
            }
            if (!audioConfig)
            {
                throw LevelValidationException("Level specification does not contain audio config.");
            }
            if (IsBlank(audioConfig->demoTrackLoopRes))
            {
                throw LevelValidationException("Level specification has to have demo track resource set.");
            }
            if (audioConfig->pulsePeriod < ZERO_THRESHOLD)
            {
                throw LevelValidationException(
                    "Level specification audio pulse period has to be > zero threshold.");
            }
            if (!audioConfig->scalePulseCurve)
            {
                throw LevelValidationException(
                    "Level specification does not contain audio scale pulse curve.");
            }
        });
}

} // namespace Korvale::Tavrine::Game::Level
