/*
 * Runs the menu's backdrop from setup to per-frame work. The constructor checks the wiring and
 * sets each edge's throw directions; Initialize must follow before the first PerformUpdate, since
 * it supplies the audio manager and the bar pool. An update steps the shared note visibility, ages
 * the flying bars and returns expired ones, then throws new bars, so a bar returned in one frame
 * can fly again in that same frame. Colours take a separate path: transitions blend from stored
 * base colours, the planes are written at once, and the bars read the note colours themselves.
 */
#include "menu/MenuEnvironmentController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/scene/SceneObject.h"
#include "game/level/LevelSpecification.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "library/utils/RendererUtils.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/MenuNoteBarController.h"
#include "menu/MenuNoteBarsReservoir.h"
#include "menu/audio/IMenuAudioManager.h"

#include <algorithm>

namespace Korvale::Tavrine::Menu
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::RendererUtils;
using Library::Utils::SceneUtils;

constexpr Engine::Vector3 FORWARD{0, 0, 1};
constexpr Engine::Vector3 BACK{0, 0, -1};
constexpr Engine::Vector3 RIGHT{1, 0, 0};
constexpr Engine::Vector3 LEFT{-1, 0, 0};

// Linear per channel, alpha included, and not clamped here: the caller keeps t within 0..1.
Engine::Color Blend(Engine::Color from, Engine::Color to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// A quad without a drawable fails under the quad's own name, just as a missing quad does.
Engine::Drawable* DrawableOf(Engine::SceneObject& quad, const char* name)
{
    auto* drawable = quad.GetComponent<Engine::Drawable>();
    ExceptionUtils::AssertArgumentNotNull(drawable, name);
    return drawable;
}

void AssertNotNegative(float value, const char* name)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(value >= 0.0F))
    {
        throw Library::Utils::ArgumentOutOfRangeException(name);
    }
}

} // namespace

// The seed is read from the member, not from the parameter that was just moved from; this relies
// on `settings` being declared before `random`.
MenuEnvironmentController::MenuEnvironmentController(Settings environmentSettings, Wiring sceneWiring,
                                                     const Engine::IFrameClock& frameClock)
    : settings(std::move(environmentSettings))
    , wiring(sceneWiring)
    , clock(frameClock)
    , random(settings.randomSeed)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.sceneCamera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(wiring.solidQuad, "solidQuad");
    ExceptionUtils::AssertArgumentNotNull(wiring.gradQuad, "gradQuad");
    solidDrawable = DrawableOf(*wiring.solidQuad, "solidQuad");
    gradDrawable = DrawableOf(*wiring.gradQuad, "gradQuad");
    // The negated form also turns away NaN.
    if (!(settings.notesDisappearanceDuration > Library::Utils::MathUtils::ZERO_THRESHOLD))
    {
        throw Library::Utils::ArgumentOutOfRangeException("notesDisappearanceDuration");
    }
    AssertNotNegative(settings.noteBarLifetime, "noteBarLifetime");
    AssertNotNegative(settings.noteThrowForce, "noteThrowForce");
    // Every edge throws its bars into the view: along +x from the left, down from the top, along
    // -x from the right and up from the bottom. The depth axis of each edge lies across its throw,
    // so a depth deviation always tilts the bar towards or away from the camera.
    noteBarReleaseSideInfo[static_cast<std::size_t>(Side::Left)] = {0, {}, {}, FORWARD, RIGHT, 270.0F};
    noteBarReleaseSideInfo[static_cast<std::size_t>(Side::Top)] = {0, {}, {}, FORWARD, LEFT, 180.0F};
    noteBarReleaseSideInfo[static_cast<std::size_t>(Side::Right)] = {0, {}, {}, BACK, RIGHT, 270.0F};
    noteBarReleaseSideInfo[static_cast<std::size_t>(Side::Bottom)] = {0, {}, {}, BACK, RIGHT, 0.0F};
}

void MenuEnvironmentController::Initialize(const Audio::IMenuAudioManager* audioManager)
{
    ExceptionUtils::AssertArgumentNotNull(audioManager, "menuAudioManager");
    menuAudioManager = audioManager;
    notesReservoir = Owner().GetComponent<MenuNoteBarsReservoir>();
    if (notesReservoir == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The menu environment needs its note bar pool.");
    }
    notesReservoir->Initialize();
    noteBars.clear();
    // The clamp keeps a negative capacity from becoming a huge unsigned size. With room for the
    // whole pool, later throws need not grow the list.
    noteBars.reserve(static_cast<std::size_t>(std::max(notesReservoir->Capacity(), 0)));
    // The margin keeps starting bars outside the view: a scale of (1, 4, 1) gives 1.5 * 4 = 6
    // units. An empty pool has no template and leaves the margin as it was. It has to be known
    // before ComputeStartSegments uses it.
    if (const MenuNoteBarController* barTemplate = notesReservoir->NoteBarTemplate())
    {
        const Engine::Vector3 scale = barTemplate->OrigScale();
        noteBarBasePosSafeMargin = NOTE_BAR_BASE_POS_SCALE_COEF * std::max({scale.x, scale.y, scale.z});
    }
    notesVisibilityChanger.ChangeImmediate(0.0F);
    // The changer is handed a pointer to the curve inside this object's settings, so the curve
    // lives as long as the controller.
    notesVisibilityChanger.StartChange(1.0F, settings.notesAppearanceDuration,
                                       &settings.notesAppearanceCurve);
    // The order must match the values of Side, because the loop below uses one index for both
    // arrays.
    const std::array periods{settings.leftBarReleasePeriod, settings.topBarReleasePeriod,
                             settings.rightBarReleasePeriod, settings.bottomBarReleasePeriod};
    for (std::size_t side = 0; side < SIDES_COUNT; ++side)
    {
        // Starting with a full period already elapsed makes each enabled edge due on the first
        // update instead of one period later.
        noteBarReleaseSideInfo[side].timeSinceLastRelease = periods[side];
    }
    ComputeStartSegments();
    FitPlanes();
}

// Finds the view's corners on the plane where bars start, pushes them outwards by the safe margin
// and joins them into one segment per edge. Neighbouring edges share a corner.
void MenuEnvironmentController::ComputeStartSegments()
{
    const Engine::Camera& camera = *wiring.sceneCamera;
    const Engine::Transform& view = camera.Owner().GetTransform();
    const Engine::Vector3 basePoint = view.Position() + view.Forward() * settings.noteBaseCamDistance;
    // The plane's depth is converted to viewport terms so that the four corners can be projected
    // back onto that same plane.
    const float depth = camera.WorldToViewportPoint(basePoint).z;
    const float m = noteBarBasePosSafeMargin;
    const Engine::Vector3 bottomLeft =
        camera.ViewportToWorldPoint({0, 0, depth}) + Engine::Vector3{-m, -m, 0};
    const Engine::Vector3 bottomRight =
        camera.ViewportToWorldPoint({1, 0, depth}) + Engine::Vector3{m, -m, 0};
    const Engine::Vector3 topLeft = camera.ViewportToWorldPoint({0, 1, depth}) + Engine::Vector3{-m, m, 0};
    const Engine::Vector3 topRight = camera.ViewportToWorldPoint({1, 1, depth}) + Engine::Vector3{m, m, 0};
    const auto setSegment = [this](Side side, Engine::Vector3 start, Engine::Vector3 end)
    {
        NoteBarReleaseSideInfo& info = noteBarReleaseSideInfo[static_cast<std::size_t>(side)];
        info.positionStart = start;
        info.positionEnd = end;
    };
    setSegment(Side::Left, bottomLeft, topLeft);
    setSegment(Side::Top, topLeft, topRight);
    setSegment(Side::Right, bottomRight, topRight);
    setSegment(Side::Bottom, bottomLeft, bottomRight);
    // Remembered so that PerformUpdate lays the edges out again only when the camera's pixel size
    // changes.
    lastScreenSize = camera.PixelSize();
}

// The solid plane stands further away (250) than the gradient (200), so the gradient is drawn in
// front of it.
void MenuEnvironmentController::FitPlanes()
{
    const Engine::Camera& camera = *wiring.sceneCamera;
    SceneUtils::TransformToFill(*wiring.solidQuad, BACK_CAM_DISTANCE, camera, SceneUtils::Anchor::FillProp,
                                1.0F, 1.0F, MARGIN);
    SceneUtils::TransformToFill(*wiring.gradQuad, GRAD_CAM_DISTANCE, camera, settings.gradientAnchor,
                                settings.horizontalGradientRatio, settings.verticalGradientRatio, MARGIN);
}

void MenuEnvironmentController::PerformUpdate()
{
    if (wiring.sceneCamera->PixelSize() != lastScreenSize)
    {
        ComputeStartSegments();
    }
    // Unlike the start segments, the planes are fitted again every frame.
    FitPlanes();
    // Stepped before the bars are touched, so flying and newly thrown bars use the same visibility
    // within a frame.
    notesVisibilityChanger.PerformUpdate(clock);
    const float scaleCoef = menuAudioManager->PulsingNoteScale();
    UpdateNoteBars(scaleCoef);
    // The edges draw on one pool in this order, so when bars are scarce the left edge is served
    // first and the bottom last.
    ReleaseNoteBars(Side::Left, settings.leftBarReleasePeriod, scaleCoef);
    ReleaseNoteBars(Side::Top, settings.topBarReleasePeriod, scaleCoef);
    ReleaseNoteBars(Side::Right, settings.rightBarReleasePeriod, scaleCoef);
    ReleaseNoteBars(Side::Bottom, settings.bottomBarReleasePeriod, scaleCoef);
}

void MenuEnvironmentController::UpdateNoteBars(float scaleCoef)
{
    const float visibility = notesVisibilityChanger.CurrentValue();
    auto bar = noteBars.begin();
    while (bar != noteBars.end())
    {
        (*bar)->PerformUpdate(visibility, scaleCoef);
        // The bar is stopped and hidden before the pool gets it back. Erasing yields the next bar,
        // so the iterator moves on only in the other branch.
        if ((*bar)->TimeSinceActivated() >= settings.noteBarLifetime)
        {
            (*bar)->Deactivate();
            notesReservoir->ReturnObject(*bar);
            bar = noteBars.erase(bar);
        }
        else
        {
            ++bar;
        }
    }
}

void MenuEnvironmentController::ReleaseNoteBars(Side side, float period, float scaleCoef)
{
    // Without this, a period of zero would never use up the elapsed time and the loop below would
    // empty the pool in one frame.
    if (period <= Library::Utils::MathUtils::ZERO_THRESHOLD)
    {
        return;
    }
    NoteBarReleaseSideInfo& info = noteBarReleaseSideInfo[static_cast<std::size_t>(side)];
    if (info.timeSinceLastRelease < MAX_TIME_SINCE_RELEASE)
    {
        info.timeSinceLastRelease += clock.DeltaTime();
    }
    // Several bars may leave in one frame, and the remainder carries over: 2.5 s elapsed with a
    // period of 1 s throws two bars and keeps 0.5 s. While the pool is empty the time goes on
    // building up, so owed bars leave as soon as others return.
    while (info.timeSinceLastRelease >= period && notesReservoir->Count() > 0)
    {
        info.timeSinceLastRelease -= period;
        ThrowNoteBar(info, scaleCoef);
    }
}

// The caller must have made sure that the pool holds a bar.
void MenuEnvironmentController::ThrowNoteBar(const NoteBarReleaseSideInfo& side, float scaleCoef)
{
    MenuNoteBarController* bar = notesReservoir->GetObject();
    // The random draws are made in a fixed order, so adding, removing or moving one changes every
    // later throw for a given seed.
    const float along = RandomRange(0.0F, 1.0F);
    const Engine::Vector3 position = side.positionStart + (side.positionEnd - side.positionStart) * along;
    const Engine::Quaternion sideTurn = Engine::Quaternion::AngleAxis(
        side.baseSideRotDeg + RandomRange(-settings.maxNoteSideDevAngle, settings.maxNoteSideDevAngle),
        side.sideRotAxis);
    const Engine::Quaternion depthTurn = Engine::Quaternion::AngleAxis(
        RandomRange(-settings.maxNoteFrontDevAngle, settings.maxNoteBackDevAngle), side.depthRotAxis);
    // Each turn is about the bar's own axes as they stand after the turns before it.
    const Engine::Quaternion rotation = sideTurn * depthTurn;
    // Set before the throw, because ThrowInScene keeps this rotation and uses the bar's axes to
    // place the impulse.
    bar->Owner().GetTransform().SetLocalRotation(rotation);
    // The impulse follows the bar's turned up axis: from the left edge, with no deviation and a
    // force of 20, it is (20, 0, 0).
    const Engine::Vector3 force = (rotation * Engine::Vector3{0, 1, 0}) * settings.noteThrowForce;
    const Engine::Vector3 relativeForcePosition{RandomRange(0.0F, 1.0F), RandomRange(0.0F, 1.0F),
                                                RandomRange(0.0F, 1.0F)};
    bar->ThrowInScene(this, position, force, relativeForcePosition, notesVisibilityChanger.CurrentValue(),
                      scaleCoef);
    noteBars.push_back(bar);
}

// Needs min no greater than max, as the standard distribution requires.
float MenuEnvironmentController::RandomRange(float min, float max)
{
    return std::uniform_real_distribution<float>(min, max)(random);
}

void MenuEnvironmentController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto& appearance = menuAppearanceManager.CurrentLevelSpecification().appearanceConfig;
    // Base and shown colours are set together, so a blend that follows without StartTransition
    // still starts from this level's colours.
    solidColor = solidBaseColor = appearance.menuBackColor;
    gradColor = gradBaseColor = appearance.menuBackGradientColor;
    noteColor = noteBaseColor = appearance.menuNoteColor;
    noteOutlineColor = noteOutlineBaseColor = appearance.menuNoteStrokeColor;
    WriteColors();
}

void MenuEnvironmentController::StartTransition()
{
    solidBaseColor = solidColor;
    gradBaseColor = gradColor;
    noteBaseColor = noteColor;
    noteOutlineBaseColor = noteOutlineColor;
}

void MenuEnvironmentController::UpdateTransition(float relativeProgress,
                                                 const Game::Level::LevelSpecification* target)
{
    ExceptionUtils::AssertArgumentNotNull(target, "target");
    const float t = std::clamp(relativeProgress, 0.0F, 1.0F);
    const auto& appearance = target->appearanceConfig;
    // Blending from the fixed base, not from the last shown colour, makes the result depend on the
    // progress alone: 0.2 towards 0.6 at a progress of 0.25 is 0.3, however many calls came
    // before.
    solidColor = Blend(solidBaseColor, appearance.menuBackColor, t);
    gradColor = Blend(gradBaseColor, appearance.menuBackGradientColor, t);
    noteColor = Blend(noteBaseColor, appearance.menuNoteColor, t);
    noteOutlineColor = Blend(noteOutlineBaseColor, appearance.menuNoteStrokeColor, t);
    WriteColors();
}

// Bars go on being released during the fade, and each takes the visibility of the moment it is
// thrown.
void MenuEnvironmentController::StartNotesFadeOut()
{
    notesVisibilityChanger.StartChange(0.0F, settings.notesDisappearanceDuration,
                                       &settings.notesDisappearanceCurve);
}

// Only the planes are written here; the bars fetch the note colours through NoteColor and
// NoteOutlineColor.
void MenuEnvironmentController::WriteColors()
{
    RendererUtils::SetColor(solidColor, solidProperties, *solidDrawable);
    RendererUtils::SetColor(gradColor, gradProperties, *gradDrawable);
}

} // namespace Korvale::Tavrine::Menu
