/*
 * Colours and places the halo that hangs as a child on a note bar. Initialize ties it to its bar
 * and drawable; ResolveActivation then decides for each note whether it shows and stores the
 * side's colours. UpdateAppearance and UpdateTransform read that stored config, so
 * ResolveActivation has to come before them.
 */
#include "game/scene/planet/NoteBarGlowController.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/general/GameRuleSet.h"
#include "game/general/LoadedGame.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/RendererUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

using Engine::Color;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

constexpr float HIDDEN_ALPHA_THRESHOLD = 0.01F;
// Smallest z share of the camera direction that UpdateTransform will divide by.
constexpr float FACING_THRESHOLD = 0.001F;

// Alpha is mixed like the other channels, and t outside 0 to 1 gives the nearer end colour.
Color Mix(Color from, Color to, float t)
{
    const float k = std::clamp(t, 0.0F, 1.0F);
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

} // namespace

void NoteBarGlowController::Initialize(CircularNoteBarController* bar)
{
    ExceptionUtils::AssertArgumentNotNull(bar, "noteBarController");
    noteBarController = bar;
    drawable = Owner().GetComponent<Engine::MeshRenderer>();
    if (drawable == nullptr)
    {
        throw InvalidOperationException("Unable to initialize note bar glow - its drawable is missing.");
    }
    // Its slot is made now, so that colouring the glow during play allocates nothing.
    Library::Utils::RendererUtils::SetMaterialPropertyColor({0, 0, 0, 0}, drawable->MutableOverrides());
}

void NoteBarGlowController::ResolveActivation(const Level::LevelSection::SideAppearanceConfig* config,
                                              bool hasPower)
{
    ExceptionUtils::AssertArgumentNotNull(config, "apperanceConfig");
    // Stored even if the glow is then hidden, because UpdateTransform reads it without checking
    // Active. Only the pointer is kept, so the config must outlive its use here.
    apperanceConfig = config;
    if (hasPower || config->noteGlowColor.a <= HIDDEN_ALPHA_THRESHOLD)
    {
        Hide();
        return;
    }
    Owner().SetActive(true);
    // Replaces the colour left from an earlier use before the glow is next drawn.
    UpdateAppearance(BarState::Running, 0.0F, false, 0.0F);
}

void NoteBarGlowController::UpdateAppearance(BarState state, float relativeProgress, bool collapsing,
                                             float collapseState)
{
    if (!Active())
    {
        return;
    }
    const auto& config = *apperanceConfig;
    // Stays fully transparent for a state without a case below.
    Color color{0, 0, 0, 0};
    switch (state)
    {
    case BarState::Exploded:
        color = config.noteGlowColor;
        break;
    case BarState::Matched:
        color = Mix(config.noteGlowFadeColor, config.noteGlowColor, relativeProgress);
        break;
    case BarState::Running:
    {
        // The fourth power holds the glow near its fade colour until late: progress 0.5 mixes in
        // about 6 percent, 0.9 about 66 percent. The visibility rules then adjust the result and
        // are given the plain progress.
        const float p2 = relativeProgress * relativeProgress;
        color =
            noteBarController->Staff()
                ->GetPlanetController()
                ->PlayedGame()
                .RuleSet()
                ->VisibilityRulesResolver()
                .GetNoteColor(Mix(config.noteGlowFadeColor, config.noteGlowColor, p2 * p2), relativeProgress);
        break;
    }
    default:
        break;
    }
    // Laid over whichever colour the state gave: a collapseState of 0 leaves it alone and 1
    // replaces it.
    if (collapsing)
    {
        color = Mix(color, config.NoteGlowCollapsedColor(), collapseState);
    }
    Library::Utils::RendererUtils::SetMaterialPropertyColor(color, drawable->MutableOverrides());
}

void NoteBarGlowController::UpdateTransform(const Engine::Camera& sceneCamera, BarState state, float zRotDeg)
{
    Engine::Transform& transform = Owner().GetTransform();
    const Engine::Transform& bar = noteBarController->Owner().GetTransform();
    const Engine::Vector3 barPosition = bar.Position();
    const Engine::Vector3 toCamera =
        (sceneCamera.Owner().GetTransform().Position() - barPosition).Normalized();
    // With the camera almost level with the bar in z, the division below would throw the glow far
    // away, so it sits on the bar instead.
    if (std::abs(toCamera.z) <= FACING_THRESHOLD)
    {
        transform.SetLocalPosition({});
    }
    else
    {
        // Stretches the line to the camera until its z part equals noteGlowZDistance: direction
        // (0.6, 0, -0.8) with a distance of -0.4 gives an offset of (0.3, 0, -0.4).
        transform.SetPosition(barPosition + toCamera * (apperanceConfig->noteGlowZDistance / toCamera.z));
    }
    // An exploded bar's glow keeps its last local rotation and so turns along with the bar.
    if (state != BarState::Exploded)
    {
        // A world turn: the glow is a child of the bar, whose own turn is undone.
        transform.SetLocalRotation(bar.Rotation().Inverse() *
                                   Engine::Quaternion::AngleAxis(zRotDeg, Engine::Vector3{0, 0, 1}));
    }
}

void NoteBarGlowController::Hide()
{
    Owner().SetActive(false);
}

bool NoteBarGlowController::Active() const
{
    return Owner().IsActiveSelf();
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
