/*
 * Reads the scene's tuning from JSON and builds the game scene from it, object by object. Build is
 * the entry point: it turns the document into a GameSceneTuning before the first object exists,
 * then creates the parts so that each one is made before another takes its address. The parts
 * share one table of materials and one played game, and most get their partners as plain pointers
 * in a wiring struct. The game controller comes near the end, because its wiring names nearly
 * everything before it, and GameSceneFrame then drives it each frame.
 */
#include "game/scene/GameSceneBuilder.h"

#include "common/SceneTuningGroup.h"
#include "common/Services.h"
#include "common/debug/DebugManager.h"
#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/stats/IStatsCollector.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiEventSystem.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelRegistry.h"
#include "game/scene/GameRandom.h"
#include "game/scene/GameSceneScenery.h"
#include "game/scene/GameSceneScreens.h"
#include "game/scene/audio/ArtifAudioSpectrumProvider.h"
#include "game/scene/audio/EngineGameAudioManager.h"
#include "game/scene/audio/GameAudioLoadManager.h"
#include "game/scene/audio/visual/AudioVisualController.h"
#include "game/scene/audio/visual/AudioVisualTemplates.h"
#include "game/scene/camera/CameraController.h"
#include "game/scene/diamonds/DiamondController.h"
#include "game/scene/diamonds/DiamondsEmitter.h"
#include "game/scene/diamonds/TutorialDiamondsEmitter.h"
#include "game/scene/environment/AmbientLightController.h"
#include "game/scene/environment/BackDecorationsController.h"
#include "game/scene/environment/BackgroundController.h"
#include "game/scene/environment/EnvironmentController.h"
#include "game/scene/environment/EnvironmentMaterials.h"
#include "game/scene/environment/EnvironmentShaders.h"
#include "game/scene/environment/LightColorController.h"
#include "game/scene/environment/LightController.h"
#include "game/scene/environment/LightDirectionController.h"
#include "game/scene/environment/LightIntensityController.h"
#include "game/scene/game/GameAnalyticsReporter.h"
#include "game/scene/game/GameResultEvaluator.h"
#include "game/scene/game/GameResultHandler.h"
#include "game/scene/game/IGameScreens.h"
#include "game/scene/gizmo/GizmoController.h"
#include "game/scene/gizmo/GizmoGlowController.h"
#include "game/scene/gizmo/GizmoSparksController.h"
#include "game/scene/gizmo/PlanetCrustController.h"
#include "game/scene/planet/PlanetSettings.h"
#include "game/scene/planet/PlanetTemplates.h"
#include "game/scene/pulse/MatchPulseProvider.h"
#include "game/scene/pulse/SceneryClock.h"
#include "game/scene/pulse/StaffPulseProvider.h"
#include "game/scene/stats/GameStatsHandler.h"
#include "game/scene/tutorial/TutorialLayerBuilder.h"
#include "game/scene/ui/FinishMenuController.h"
#include "library/scene/audio/FFTAudioSpectrumProvider.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Korvale::Tavrine::Game::Scene
{
namespace
{

using Common::SceneTuningGroup;
using Engine::ContentJson;
using nlohmann::json;

// The values of the tuning document, as Build and its helpers use them. ReadTuning assigns the
// plain numbers again, so the defaults here do not reach the scene once a document has been read.
// Some nested settings stay incomplete on purpose of order: pointers to materials and templates
// exist only once Build has made them.
struct GameSceneTuning
{
    float fieldOfView = 40.0F;
    float nearClip = 0.3F;
    float farClip = 200.0F;
    Engine::Color backgroundColor;
    Camera::CameraController::Settings camera;
    Engine::Color lightColor;
    float lightIntensity = 0.8F;
    Engine::Vector3 lightRotation;
    Engine::Color ambientColor;

    // Without the note materials at this stage; Build adds them to a copy.
    Planet::PlanetSettings planet;
    float planetDiameter = 4.0F;
    Gizmo::PlanetCrustController::Settings crust;
    float staffPulseChangeDuration = 0.25F;
    float toMatchDuration = 0.1F;
    float fromMatchDuration = 0.2F;

    // Degrees. The two angles have to lie opposite each other, which ReadTuning enforces with a
    // tolerance of half a degree.
    float gizmoLeftAngle = 90.0F;
    float gizmoRightAngle = 270.0F;
    Engine::Vector3 gizmoScale{0.5F, 0.36F, 0.5F};
    float gizmoDepth = 0.3F;
    float gizmoEnablingDuration = 0.3F;
    float gizmoOutlineWidthUnit = 0.004F;
    float glowSize = 1.6F;
    float sparksLifetime = 0.45F;
    float sparksSpeed = 2.2F;
    float sparksSize = 0.09F;

    Diamonds::DiamondController::Settings diamond;
    Diamonds::TutorialDiamondsEmitter::Settings tutorialDiamond;
    float diamondRingSize = 0.08F;
    float diamondRingSpeed = 2.5F;
    float diamondRingLifetime = 0.5F;
    int diamondRingCount = 28;
    float diamondGlowSize = 2.4F;
    float diamondGlowLifetime = 0.6F;

    Tutorial::TutorialLayerBuilder::Settings tutorial;

    // The audio source templates are missing here, because they depend on the player's volume
    // settings and are added by Build.
    Audio::EngineGameAudioManager::Settings audio;
    // From 0 to 1, the level's own balance; Build multiplies each by the player's share for music
    // or effects.
    float trackVolume = 1.0F;
    float effectsVolume = 0.8F;

    Game::GameController::Settings controller;
    GameSceneScenery::Tuning scenery;
};

// The tutorial's timing, hands and text; its diamond lesson follows the tutorial diamond's own section
// and time, so the two cannot disagree.
void ReadTutorialTuning(const json& document, GameSceneTuning& tuning)
{
    const SceneTuningGroup group(document, "tutorial");
    // The list holds exactly the names read below, including the section list that is read
    // straight from the document. Keep both in step when a field is added or dropped.
    group.Known({"touchableSectionIndices",
                 "textAppearanceDuration",
                 "textDisappearanceDuration",
                 "powerNotePauseDuration",
                 "maxTouchingDownDuration",
                 "defaultRotationAngle",
                 "touchRotationAngle",
                 "touchRotationAxis",
                 "releaseColorCurve",
                 "circleStartScale",
                 "circleFinalScale",
                 "handSize",
                 "circleSize",
                 "handColor",
                 "circleColor",
                 "textColor",
                 "textFontSize",
                 "textAnchor",
                 "textOffset",
                 "textSize",
                 "textBackgroundColor"});
    Tutorial::TutorialLayerBuilder::Settings& settings = tuning.tutorial;
    const json& sections = document["tutorial"]["touchableSectionIndices"];
    if (!sections.is_array())
    {
        throw ContentJson::FormatError("tutorial.touchableSectionIndices",
                                       "must be a list of section numbers");
    }
    for (const json& section : sections)
    {
        // Whole numbers from 0 up, kept in the order given and with repeats. [0, 2] is accepted;
        // [-1] is refused, and so is [1.0], which the parser stores as a floating-point number. An
        // empty list passes and leaves no touchable section.
        if (!section.is_number_integer() || section.get<int>() < 0)
        {
            throw ContentJson::FormatError("tutorial.touchableSectionIndices",
                                           "must be a list of section numbers");
        }
        settings.tutorial.touchableSectionIndices.push_back(section.get<int>());
    }
    settings.tutorial.textAppearanceDuration = group.Float("textAppearanceDuration", 0, 10);
    settings.tutorial.textDisappearanceDuration = group.Float("textDisappearanceDuration", 0, 10);
    settings.tutorial.powerNotePauseDuration = group.Float("powerNotePauseDuration", 0, 60);
    // Copied from the diamond group, so that group must have been read before this function runs;
    // otherwise the lesson would get the settings' initial values instead of the document's.
    settings.tutorial.diamondSection = tuning.tutorialDiamond.emitSectionIndex;
    settings.tutorial.diamondEmitTime = tuning.tutorialDiamond.emitTime;
    settings.hand.maxTouchingDownDuration = group.Float("maxTouchingDownDuration", 0.05F, 10);
    settings.hand.defaultRotationAngleDeg = group.Float("defaultRotationAngle", -180, 180);
    settings.hand.touchRotationAngleDeg = group.Float("touchRotationAngle", -180, 180);
    settings.hand.touchRotationAxis = group.Vector3("touchRotationAxis", -1, 1);
    settings.hand.releaseColorCurve = group.Curve("releaseColorCurve");
    settings.circle.startScale = group.Float("circleStartScale", 0, 10);
    settings.circle.finalScale = group.Float("circleFinalScale", 0, 10);
    settings.handSize = group.Float("handSize", 1, 2000);
    settings.circleSize = group.Float("circleSize", 1, 2000);
    settings.handColor = group.Color("handColor");
    settings.circleColor = group.Color("circleColor");
    settings.textColor = group.Color("textColor");
    settings.textFontSize = group.Float("textFontSize", 4, 200);
    settings.textAnchor = group.Vector2("textAnchor", 0, 1);
    settings.textOffset = group.Vector2("textOffset", -4000, 4000);
    settings.textSize = group.Vector2("textSize", 1, 4000);
    settings.textBackgroundColor = group.Color("textBackgroundColor");
}

// Loads the document, checks its shape and reads it group by group, passing the allowed range
// along with each number. A missing asset or text that is not a JSON object throws with the
// asset's path. The groups are not independent: the far clip needs the near clip, and the tutorial
// needs the diamond group, so their order has to be kept.
GameSceneTuning ReadTuning(Engine::ResourceManager& resources)
{
    const auto asset = resources.Load<Engine::TextAsset>(GameSceneBuilder::TUNING_PATH);
    if (!asset)
    {
        throw std::runtime_error(std::string("The tuning values '") + GameSceneBuilder::TUNING_PATH +
                                 "' are missing.");
    }
    // With the last argument false the parser does not throw on malformed text but returns a
    // discarded value. The test below can then give one message with the path for both broken text
    // and a valid document of another kind, such as [1, 2].
    const json document = json::parse(asset->text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        throw std::runtime_error(std::string("The tuning values '") + GameSceneBuilder::TUNING_PATH +
                                 "' are not a JSON object.");
    }
    // The top-level groups of the document. "scenery" is listed although it is not read in this
    // function: GameSceneScenery::ReadTuning takes it from the same document at the end. A new
    // group needs its name here as well.
    ContentJson::RefuseUnknownFields(
        document, "",
        {"camera", "light", "planet", "gizmos", "diamond", "tutorial", "audio", "game", "scenery"});
    GameSceneTuning tuning;

    const SceneTuningGroup camera(document, "camera");
    camera.Known({"fieldOfView", "nearClip", "farClip", "backgroundColor", "isCameraPulsing",
                  "initialTransitionDistanceCoef", "initialTransitionAngle", "initialTransitionCurve"});
    tuning.fieldOfView = camera.Float("fieldOfView", 10, 120);
    tuning.nearClip = camera.Float("nearClip", 0.01F, 10);
    // The lower bound follows the near clip just read: with a near clip of 0.3 the far clip must
    // be at least 1.3, so the two planes cannot meet or swap.
    tuning.farClip = camera.Float("farClip", tuning.nearClip + 1, 10000);
    tuning.backgroundColor = camera.Color("backgroundColor");
    tuning.camera.isCameraPulsing = camera.Bool("isCameraPulsing");
    tuning.camera.initialTransitionDistanceCoef = camera.Float("initialTransitionDistanceCoef", 1, 10);
    tuning.camera.initialTransitionAngle = camera.Float("initialTransitionAngle", -180, 180);
    tuning.camera.initialTransitionCurve = camera.Curve("initialTransitionCurve");

    const SceneTuningGroup light(document, "light");
    light.Known({"color", "intensity", "rotation", "ambientColor"});
    tuning.lightColor = light.Color("color");
    tuning.lightIntensity = light.Float("intensity", 0, 8);
    tuning.lightRotation = light.Vector3("rotation", -360, 360);
    tuning.ambientColor = light.Color("ambientColor");

    const SceneTuningGroup planet(document, "planet");
    planet.Known({"diameter", "startDelay", "appearanceRatio", "disappearanceRatio", "noteFocusTimeSpan",
                  "gizmoTransitionDuration", "outlineWidthUnit", "staffPulseChangeDuration",
                  "toMatchDuration", "fromMatchDuration"});
    tuning.planetDiameter = planet.Float("diameter", 0.5F, 100);
    tuning.planet = Planet::PlanetSettings{};
    tuning.planet.planet.startDelay = planet.Float("startDelay", 0, 10);
    tuning.planet.planet.appearanceRatio = planet.Float("appearanceRatio", 0.1F, 1);
    tuning.planet.planet.disappearanceRatio = planet.Float("disappearanceRatio", 0.1F, 0.5F);
    tuning.planet.planet.noteFocusTimeSpan = planet.Float("noteFocusTimeSpan", 0.02F, 1);
    tuning.planet.planet.gizmoTransitionDuration = planet.Float("gizmoTransitionDuration", 0.01F, 10);
    // These four ranges are fixed in code, so the document cannot change them. Each minimum is no
    // larger than its maximum on every axis, and the centres differ only in x and y.
    tuning.planet.bar.collisionForceMin = {1, 2, 0};
    tuning.planet.bar.collisionForceMax = {2, 4, 1};
    tuning.planet.bar.collisionRelativeCenterMin = {-0.5F, -0.5F, 0};
    tuning.planet.bar.collisionRelativeCenterMax = {0.5F, 0.5F, 0};
    tuning.crust.outlineWidthUnit = planet.Float("outlineWidthUnit", 0, 1);
    // The lower bound keeps this duration, and the two after it, above zero.
    tuning.staffPulseChangeDuration = planet.Float("staffPulseChangeDuration", 0.01F, 5);
    tuning.toMatchDuration = planet.Float("toMatchDuration", 0.01F, 5);
    tuning.fromMatchDuration = planet.Float("fromMatchDuration", 0.01F, 5);

    const SceneTuningGroup gizmos(document, "gizmos");
    gizmos.Known({"leftAngle", "rightAngle", "scale", "depth", "enablingDuration", "outlineWidthUnit",
                  "glowSize", "sparksLifetime", "sparksSpeed", "sparksSize"});
    tuning.gizmoLeftAngle = gizmos.Float("leftAngle", 0, 360);
    tuning.gizmoRightAngle = gizmos.Float("rightAngle", 0, 360);
    tuning.gizmoScale = gizmos.Vector3("scale", 0.05F, 10);
    tuning.gizmoDepth = gizmos.Float("depth", -10, 10);
    tuning.gizmoEnablingDuration = gizmos.Float("enablingDuration", 0, 10);
    tuning.gizmoOutlineWidthUnit = gizmos.Float("outlineWidthUnit", 0, 1);
    tuning.glowSize = gizmos.Float("glowSize", 0.01F, 20);
    tuning.sparksLifetime = gizmos.Float("sparksLifetime", 0.01F, 10);
    tuning.sparksSpeed = gizmos.Float("sparksSpeed", 0, 100);
    tuning.sparksSize = gizmos.Float("sparksSize", 0.001F, 10);
    // Opposite sides of the planet, so that each hand has a half of the screen.
    if (std::abs(Library::Utils::MathUtils::NormalizeAngle(tuning.gizmoRightAngle - tuning.gizmoLeftAngle) -
                 180.0F) > 0.5F)
    {
        // Half a degree is allowed for rounding. Against a left angle of 90, a right angle of 271
        // is a whole degree off and is refused.
        throw ContentJson::FormatError("gizmos.rightAngle", "must stand opposite gizmos.leftAngle");
    }

    const SceneTuningGroup diamond(document, "diamond");
    diamond.Known({"appearanceDuration", "activeDuration", "disappearanceDuration", "zShift",
                   "appearanceRotation", "activeRotation", "disappearanceRotation", "appearanceScale",
                   "activeScale", "disappearanceScale", "ringSize", "ringSpeed", "ringLifetime", "ringCount",
                   "glowSize", "glowLifetime", "tutorialSectionIndex", "tutorialEmitTime"});
    tuning.diamond.appearanceDuration = diamond.Float("appearanceDuration", 0.05F, 10);
    tuning.diamond.activeDuration = diamond.Float("activeDuration", 0.05F, 10);
    tuning.diamond.disappearanceDuration = diamond.Float("disappearanceDuration", 0.05F, 10);
    tuning.diamond.zShift = diamond.Float("zShift", -10, 10);
    tuning.diamond.appearanceRotation = diamond.Curve("appearanceRotation");
    tuning.diamond.activeRotation = diamond.Curve("activeRotation");
    tuning.diamond.disappearanceRotation = diamond.Curve("disappearanceRotation");
    tuning.diamond.appearanceScale = diamond.Curve("appearanceScale");
    tuning.diamond.activeScale = diamond.Curve("activeScale");
    tuning.diamond.disappearanceScale = diamond.Curve("disappearanceScale");
    tuning.diamondRingSize = diamond.Float("ringSize", 0.001F, 10);
    tuning.diamondRingSpeed = diamond.Float("ringSpeed", 0, 100);
    tuning.diamondRingLifetime = diamond.Float("ringLifetime", 0.01F, 10);
    // At least 1. DiamondTemplate uses it twice, as the size of a burst and, doubled, as the room
    // for particles.
    tuning.diamondRingCount = diamond.Int("ringCount", 1, 200);
    tuning.diamondGlowSize = diamond.Float("glowSize", 0.01F, 20);
    tuning.diamondGlowLifetime = diamond.Float("glowLifetime", 0.01F, 10);
    tuning.tutorialDiamond.emitSectionIndex = diamond.Int("tutorialSectionIndex", 0, 1000);
    tuning.tutorialDiamond.emitTime = diamond.Float("tutorialEmitTime", 0, 600);

    // Has to stay after the diamond group, whose section and time it copies for the diamond
    // lesson.
    ReadTutorialTuning(document, tuning);

    const SceneTuningGroup audio(document, "audio");
    audio.Known({"mutedVolumeRatio", "briefNoteDuration", "trackVolume", "effectsVolume"});
    tuning.audio.mutedVolumeRatio = audio.Float("mutedVolumeRatio", 0, 1);
    tuning.audio.briefNoteDuration = audio.Float("briefNoteDuration", 0.01F, 5);
    tuning.trackVolume = audio.Float("trackVolume", 0, 1);
    tuning.effectsVolume = audio.Float("effectsVolume", 0, 1);

    const SceneTuningGroup game(document, "game");
    game.Known({"wakeLockTimeout"});
    tuning.controller.wakeLockTimeout = game.Float("wakeLockTimeout", 1, 3600);
    // Given the whole document rather than a group, as the scenery reads its values by itself.
    tuning.scenery = GameSceneScenery::ReadTuning(document);
    return tuning;
}

// A soft round spot, brightest in the middle, for glows and sparks.
std::shared_ptr<Engine::Texture> CreateSoftSpot(int size)
{
    // White with no alpha. The loop changes only the alpha, so the spot carries shape and no tint
    // of its own.
    auto texture = std::make_shared<Engine::Texture>(size, size, Engine::Color{1, 1, 1, 0});
    // The centre in pixel coordinates, and the distance from it to an edge. For a size of 64 it is
    // 31.5, between the middle pixels, so the spot is symmetric. The size has to be at least 2, as
    // 1 would give 0 here and the loop divides by it.
    const float half = static_cast<float>(size - 1) / 2.0F;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float dx = (static_cast<float>(x) - half) / half;
            const float dy = (static_cast<float>(y) - half) / half;
            // 1 at the centre and 0 from the inscribed circle outwards; the clamp holds the
            // corners, about 1.41 away, at 0 instead of below. Squaring it next makes the edge
            // softer: halfway out the falloff is 0.5 and the alpha 0.25.
            const float falloff = std::clamp(1.0F - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F);
            texture->SetPixel(x, y, {1, 1, 1, falloff * falloff});
        }
    }
    return texture;
}

// A unit quad whose colour fades from opaque along its +Y edge (`towardsTop`) or -Y edge to
// transparent along the other.
std::shared_ptr<Engine::Mesh> CreateFadingQuad(bool towardsTop)
{
    auto mesh = Engine::Mesh::CreateQuad();
    // Colours match vertices by index, so old entries have to go before one is added per vertex;
    // otherwise the new ones would land behind them.
    mesh->Colors().clear();
    for (const Engine::Vector3& vertex : mesh->Vertices())
    {
        // With `towardsTop` false, a vertex at y = -0.5 gives false == false and is opaque, while
        // one at y = 0.5 is transparent. The fade between the edges comes from interpolating the
        // vertex colours.
        const bool opaque = (vertex.y > 0.0F) == towardsTop;
        mesh->Colors().push_back({1, 1, 1, opaque ? 1.0F : 0.0F});
    }
    // The colours were edited in place through a reference, so the mesh has to be told that its
    // data changed.
    mesh->MarkModified();
    return mesh;
}

// The offset sets the drawing order among the background layers, lowest first. Build uses 0, 1, 4,
// 5 and 6 and leaves 2 and 3 for the moving layers, so a new offset has to respect that gap.
std::shared_ptr<Engine::Material> BackgroundMaterial(const char* name, int queueOffset,
                                                     Engine::BlendMode blend)
{
    auto material =
        std::make_shared<Engine::Material>(name, "Unlit", Engine::Material::QUEUE_BACKGROUND + queueOffset);
    material->SetBlend(blend);
    // Behind everything: the planet, staves and notes are drawn over it wherever they stand.
    material->SetDepthWrite(false);
    return material;
}

// The object belongs to the scene, and the returned reference is for wiring it up. Its transform
// stays as CreateObject made it.
Engine::SceneObject& BuildLayer(Engine::Scene& scene, const char* name, std::shared_ptr<Engine::Mesh> mesh,
                                std::shared_ptr<Engine::Material> material)
{
    Engine::SceneObject& layer = scene.CreateObject(name);
    auto& renderer = layer.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterial(std::move(material));
    return layer;
}

// Keeps what the scene's materials point to for as long as the scene lasts.
class SceneAssets final : public Engine::Component
{
public:
    // Materials are given their textures as raw pointers, so these shared pointers are what keeps
    // the textures alive. A texture made in Build and not stored here would be destroyed when
    // Build returns.
    std::vector<std::shared_ptr<const Engine::Texture>> textures;
    // The parts hold the address of this table, so it has to stay in place while they exist; being
    // a member of a component of the scene gives it that lifetime.
    Environment::EnvironmentMaterials materials;
};

// The scene's frame: the frame's time for the frame rate, the interface's touches, so that a press on
// a button is not also a touch of the game, then the game controller's frame.
class GameSceneFrame final : public Engine::Component, public Engine::IFrameUpdater
{
public:
    // Keeps references only, so the event system, the controller and the collector must outlive
    // it. The first two are components of the same scene object.
    GameSceneFrame(Engine::UiEventSystem& uiEvents, Game::GameController& gameController,
                   Common::Stats::IStatsCollector& stats)
        : events(uiEvents)
        , controller(gameController)
        , statsCollector(stats)
    {
    }

    void PerformFrameUpdate() override
    {
        // Takes the unscaled time, so that slowing or stopping the game's clock does not show up
        // as a change of frame rate.
        statsCollector.ReportFrame(Owner().OwningScene().Context().clock.UnscaledDeltaTime());
        events.PerformUpdate();
        controller.PerformFrameUpdate();
    }

private:
    Engine::UiEventSystem& events;
    Game::GameController& controller;
    Common::Stats::IStatsCollector& statsCollector;
};

// Builds one gizmo with its glow and sparks and returns the controller that ties them together.
// The glow and the sparks come first because the controller takes their addresses. `materials` is
// also kept by address and has to outlive the gizmo. The two calls in Build differ only in name
// and base angle.
Gizmo::GizmoController& BuildGizmo(Engine::Scene& scene, const char* name, float baseAngle,
                                   const GameSceneTuning& tuning,
                                   const std::shared_ptr<Engine::Material>& gizmoMaterial,
                                   const std::shared_ptr<Engine::Material>& glowMaterial,
                                   const std::shared_ptr<Engine::Material>& sparkMaterial,
                                   const Environment::EnvironmentMaterials& materials)
{
    const auto quad = Engine::Mesh::CreateQuad();
    // A scene object of its own rather than a child of the gizmo, so the gizmo's uneven scale does
    // not stretch the round glow.
    Engine::SceneObject& glowObject = scene.CreateObject(std::string(name) + "Glow");
    glowObject.GetTransform().SetLocalScale({tuning.glowSize, tuning.glowSize, 1});
    auto& glowRenderer = glowObject.AddComponent<Engine::MeshRenderer>();
    glowRenderer.SetMesh(quad);
    glowRenderer.SetMaterial(glowMaterial);
    auto& glow = glowObject.AddComponent<Gizmo::GizmoGlowController>();

    Engine::SceneObject& gizmoObject = scene.CreateObject(name);
    gizmoObject.GetTransform().SetLocalScale(tuning.gizmoScale);
    gizmoObject.GetTransform().SetLocalPosition({0, 0, tuning.gizmoDepth});
    auto& body = gizmoObject.AddComponent<Engine::MeshRenderer>();
    body.SetMesh(quad);
    body.SetMaterial(gizmoMaterial);

    // The emitter stands at the gizmo's local +X edge: its top for the left gizmo, its bottom for
    // the right one.
    Engine::SceneObject& sparksObject = gizmoObject.CreateChild("Sparks");
    // In the gizmo's local units, so its scale applies: with a scale of 0.5 by 0.36 the emitter
    // sits 0.25 and 0.18 from the centre, before the gizmo is turned.
    sparksObject.GetTransform().SetLocalPosition({0.5F, 0.5F, 0});
    auto& particles = sparksObject.AddComponent<Engine::ParticleSystem>();
    particles.SetMaterial(sparkMaterial);
    // No steady stream: sparks appear only when a burst is asked for.
    particles.SetEmissionRate(0.0F);
    particles.SetStartLifetime(tuning.sparksLifetime);
    particles.SetStartSpeed(tuning.sparksSpeed);
    particles.SetStartSize(tuning.sparksSize);
    particles.SetStartDirection({1, 0.4F, 0}, 0.55F);
    // Room for four bursts at once, so sparks of an earlier hit can live on while new ones start.
    particles.SetMaxParticles(4 * Gizmo::GizmoSparksController::BURST_COUNT);
    // Full size at birth, shrinking to nothing at the end of the lifetime, so that sparks do not
    // vanish abruptly.
    particles.SetSizeOverLifetime(Engine::AnimationCurve({{0, 1, 0, 0}, {1, 0, -1, 0}}));
    auto& sparks = sparksObject.AddComponent<Gizmo::GizmoSparksController>();

    // The gizmo gets its torch as a template and the shared materials as a pointer; both have to
    // be in place before the controller is added, as the settings are passed when it is made.
    Gizmo::GizmoController::Settings settings;
    settings.baseAngle = baseAngle;
    settings.enablingDuration = tuning.gizmoEnablingDuration;
    settings.outlineWidthUnit = tuning.gizmoOutlineWidthUnit;
    settings.torchTemplate = GameSceneScenery::TorchTemplate(tuning.scenery);
    settings.materials = &materials;
    return gizmoObject.AddComponent<Gizmo::GizmoController>(settings, &glow, &sparks);
}

// The diamond: a gem that turns and scales, a ring of sparks thrown outwards when it is collected,
// and a soft glow behind it; the particles stay at full size while the gem shrinks.
Engine::SceneTemplate DiamondTemplate(const GameSceneTuning& tuning,
                                      const std::shared_ptr<Engine::Material>& gemMaterial,
                                      const std::shared_ptr<Engine::Material>& glowMaterial,
                                      const std::shared_ptr<Engine::Material>& sparkMaterial)
{
    // The builder runs when a diamond is made, which can be long after Build returned. It
    // therefore captures copies: the tuning by value and the materials by shared pointer. The
    // gem's mesh is made once, here, and shared by the diamonds built from this template.
    return {"Diamond", [tuning, gemMaterial, glowMaterial, sparkMaterial,
                        mesh = Diamonds::DiamondController::CreateGemMesh()](Engine::SceneObject& root)
            {
                // Filled while the children are made and handed to the controller as the last
                // step, so each pointer in it is set by then.
                Diamonds::DiamondController::Wiring wiring;
                auto& glow = root.CreateChild("Glow").AddComponent<Engine::ParticleSystem>();
                glow.SetMaterial(glowMaterial);
                glow.SetEmissionRate(0.0F);
                glow.SetStartSpeed(0.0F);
                glow.SetStartSize(tuning.diamondGlowSize);
                glow.SetStartLifetime(tuning.diamondGlowLifetime);
                // In local space, live glow particles move along with the diamond instead of
                // staying where they were emitted.
                glow.SetSimulationSpace(Engine::SimulationSpace::Local);
                glow.SetMaxParticles(4);
                // The glow swells from 0.6 to 1.2 times its start size; with a start size of 2.4
                // it grows from 1.44 to 2.88.
                glow.SetSizeOverLifetime(Engine::AnimationCurve({{0, 0.6F, 0, 0}, {1, 1.2F, 0, 0}}));
                // The colour stays white, and only the alpha changes: full for the first 0.3 of
                // the lifetime, then falling to 0 at its end. With a lifetime of 0.6 s the fade
                // begins after 0.18 s.
                glow.SetColorOverLifetime(
                    Engine::Gradient({{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 1}}}, {{0, 1}, {0.3F, 1}, {1, 0}}));
                wiring.glowParticleSystem = &glow;

                Engine::SceneObject& gem = root.CreateChild("Gem");
                auto& gemRenderer = gem.AddComponent<Engine::MeshRenderer>();
                gemRenderer.SetMesh(mesh);
                gemRenderer.SetMaterial(gemMaterial);
                wiring.gem = &gem;
                wiring.gemRenderer = &gemRenderer;

                auto& ring = root.CreateChild("Ring").AddComponent<Engine::ParticleSystem>();
                ring.SetMaterial(sparkMaterial);
                ring.SetEmissionRate(0.0F);
                ring.SetBurstCount(tuning.diamondRingCount);
                ring.SetShape(Engine::ParticleShape::Sphere);
                // A sphere pressed almost flat along z, so the sparks start, and spread, close to
                // the plane that faces the player.
                ring.SetShapeScale({0.4F, 0.4F, 0.01F});
                ring.SetStartSpeed(tuning.diamondRingSpeed);
                ring.SetStartSize(tuning.diamondRingSize);
                ring.SetStartLifetime(tuning.diamondRingLifetime);
                // Room for two whole rings: a ring count of 28 gives 56 particles.
                ring.SetMaxParticles(static_cast<std::size_t>(2 * tuning.diamondRingCount));
                ring.SetSizeOverLifetime(Engine::AnimationCurve({{0, 1, 0, 0}, {1, 0, -1, 0}}));
                wiring.ringParticleSystem = &ring;
                root.AddComponent<Diamonds::DiamondController>(tuning.diamond, wiring);
            }};
}

} // namespace

// The order of the steps is part of the contract. Assets and the played game come first, then
// camera, light and materials, then gizmos and planet, environment, audio and screens, and last
// the controller that joins them. Moving a step up means checking that what it points to already
// exists. A failure throws out of Build and leaves the scene with whatever was created until then.
void GameSceneBuilder::Build(Engine::Scene& scene, const Options& options)
{
    if (options.services == nullptr)
    {
        throw std::invalid_argument("The game scene needs the application's services.");
    }
    Common::Services& services = *options.services;
    // Done before the first service is fetched, so a failure shows up here and not halfway through
    // the scene.
    services.VerifyInitialization();
    Engine::EngineContext& context = scene.Context();
    // Read before the first object is created, so a missing or wrong document throws while the
    // scene still has none of these objects.
    const GameSceneTuning tuning = ReadTuning(context.resources);
    // Owns what the others only point to: the textures behind the materials and the table of named
    // materials.
    auto& assets = scene.CreateObject("Scene Assets").AddComponent<SceneAssets>();
    // Made first so that it goes last: the parts let go of its timeline when they are destroyed.
    auto& playedGame =
        scene.CreateObject("Played Game").AddComponent<General::LoadedGame>(services.GameCharacteristic());

    Engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(tuning.fieldOfView);
    camera.SetClipPlanes(tuning.nearClip, tuning.farClip);
    camera.SetBackgroundColor(tuning.backgroundColor);
    auto& cameraController = cameraObject.AddComponent<Camera::CameraController>(tuning.camera);

    Engine::SceneObject& lightObject = scene.CreateObject("Light");
    lightObject.GetTransform().SetLocalRotation(Library::Utils::MathUtils::FromEuler(tuning.lightRotation));
    auto& light = lightObject.AddComponent<Engine::Light>();
    light.SetColor(tuning.lightColor);
    light.SetIntensity(tuning.lightIntensity);
    // Its address goes on to the ambient light, the decorations and the background, so these work
    // on one set of render settings.
    auto& renderSettings = lightObject.AddComponent<Engine::RenderSettings>();
    renderSettings.SetAmbientColor(tuning.ambientColor);
    lightObject.AddComponent<Environment::AmbientLightController>(&renderSettings);
    lightObject.AddComponent<Environment::LightColorController>(&light);
    lightObject.AddComponent<Environment::LightDirectionController>();
    lightObject.AddComponent<Environment::LightIntensityController>(&light);
    auto& lightController = lightObject.AddComponent<Environment::LightController>();

    // One texture serves the gizmo glow, the sparks, the notes' glow and the weather. The
    // materials get a raw pointer to it, which is why it is stored in the assets right away.
    const auto softSpot = CreateSoftSpot(64);
    assets.textures.push_back(softSpot);
    // The offsets order the transparent things: notes at 0, their glow at 5, the gizmo glow at 10,
    // diamonds at 15 and sparks at 20. A new transparent material needs an offset that fits into
    // this order.
    auto glowMaterial =
        std::make_shared<Engine::Material>("GizmoGlow", "Unlit", Engine::Material::QUEUE_TRANSPARENT + 10);
    glowMaterial->SetBlend(Engine::BlendMode::Additive);
    glowMaterial->Properties().SetTexture("_MainTex", softSpot.get());
    auto sparkMaterial =
        std::make_shared<Engine::Material>("GizmoSparks", "Unlit", Engine::Material::QUEUE_TRANSPARENT + 20);
    sparkMaterial->SetBlend(Engine::BlendMode::Additive);
    sparkMaterial->Properties().SetTexture("_MainTex", softSpot.get());
    auto gizmoMaterial = std::make_shared<Engine::Material>("Gizmo", "Outlined");
    // Notes keep their lit look and blend over what is behind them: the rules fade them by their
    // colours' alpha.
    auto barMaterial =
        std::make_shared<Engine::Material>("NoteBar", "Lit", Engine::Material::QUEUE_TRANSPARENT);
    auto barGlowMaterial =
        std::make_shared<Engine::Material>("NoteBarGlow", "Unlit", Engine::Material::QUEUE_TRANSPARENT + 5);
    barGlowMaterial->SetBlend(Engine::BlendMode::Additive);
    barGlowMaterial->Properties().SetTexture("_MainTex", softSpot.get());
    // Comes before the crust material, the first one to name a shader of this set.
    Environment::EnvironmentShaders::Register();
    auto crustMaterial =
        std::make_shared<Engine::Material>("PlanetCrust", Environment::EnvironmentShaders::PLANET_SURFACE);
    auto crustOutlineMaterial = std::make_shared<Engine::Material>("PlanetCrustOutline", "Unlit");
    // The table fills up in steps: crust and gizmo next, the scenery's entries after them, and the
    // background and decorations further down. The gizmos and the crust are built in between; they
    // hold the table's address and not a copy, so they can reach entries added later.
    Environment::EnvironmentMaterials& materials = assets.materials;
    materials.Add(GameSceneBuilder::MATERIAL_PLANET_SURFACE, crustMaterial);
    materials.Add(GameSceneBuilder::MATERIAL_GIZMO, gizmoMaterial);
    GameSceneScenery::AddMaterials(materials, assets.textures);

    auto& gizmoLeft = BuildGizmo(scene, "GizmoLeft", tuning.gizmoLeftAngle, tuning, gizmoMaterial,
                                 glowMaterial, sparkMaterial, materials);
    auto& gizmoRight = BuildGizmo(scene, "GizmoRight", tuning.gizmoRightAngle, tuning, gizmoMaterial,
                                  glowMaterial, sparkMaterial, materials);

    Engine::SceneObject& planetObject = scene.CreateObject("Planet");
    Engine::SceneObject& crustObject = planetObject.CreateChild("Crust");
    // The scale is set on this child and not on the planet, so the planet's other children are not
    // enlarged with the disc.
    crustObject.GetTransform().SetLocalScale({tuning.planetDiameter, tuning.planetDiameter, 1});
    auto& crustRenderer = crustObject.AddComponent<Engine::MeshRenderer>();
    crustRenderer.SetMesh(Gizmo::PlanetCrustController::CreateDisc(96));
    crustRenderer.SetMaterial(crustMaterial);
    auto& outlineRenderer = crustObject.CreateChild("Outline").AddComponent<Engine::MeshRenderer>();
    // Only the material is set here; the renderer, still without a mesh, goes to the crust
    // controller below.
    outlineRenderer.SetMaterial(crustOutlineMaterial);
    // The tuning is const and has no pointer to the materials, so a copy is completed. The planet
    // and audio settings further down are handled in the same way.
    Gizmo::PlanetCrustController::Settings crustSettings = tuning.crust;
    crustSettings.materials = &materials;
    auto& crust = crustObject.AddComponent<Gizmo::PlanetCrustController>(crustSettings, &outlineRenderer);
    auto& staffPulse = planetObject.AddComponent<Pulse::StaffPulseProvider>(tuning.staffPulseChangeDuration);
    auto& matchPulse = planetObject.AddComponent<Pulse::MatchPulseProvider>(tuning.toMatchDuration,
                                                                            tuning.fromMatchDuration);
    // A given seed makes the run repeatable; without one the system clock supplies it. The
    // visual's own generator is seeded from this one, so a single seed fixes both.
    auto& random = scene.CreateObject("Random").AddComponent<GameRandom>(
        options.seed.has_value() ? *options.seed : GameRandom::ClockSeed());
    auto gemMaterial =
        std::make_shared<Engine::Material>("Diamond", "Unlit", Engine::Material::QUEUE_TRANSPARENT + 15);
    gemMaterial->SetBlend(Engine::BlendMode::Alpha);
    // Both emitters get the same template, so a diamond of the tutorial looks and behaves like one
    // of the game.
    const Engine::SceneTemplate diamondTemplate =
        DiamondTemplate(tuning, gemMaterial, glowMaterial, sparkMaterial);
    auto& diamondsEmitter = planetObject.AddComponent<Diamonds::DiamondsEmitter>(
        diamondTemplate, &random, &services.PersistencyManager());
    auto& tutorialDiamondsEmitter =
        planetObject.AddComponent<Diamonds::TutorialDiamondsEmitter>(tuning.tutorialDiamond, diamondTemplate);
    // The wiring holds plain pointers, so what it names has to last as long as the planet. That is
    // why the emitters, the crust, the gizmos and the pulse providers are made before this point.
    Planet::PlanetController::Wiring planetWiring;
    planetWiring.diamondsEmitter = &diamondsEmitter;
    planetWiring.tutorialDiamondsEmitter = &tutorialDiamondsEmitter;
    planetWiring.crust = &crust;
    planetWiring.gizmoLeft = &gizmoLeft;
    planetWiring.gizmoRight = &gizmoRight;
    planetWiring.sceneCamera = &camera;
    // A separate scene object, so trails placed under it do not inherit the planet's transform.
    planetWiring.trailsParent = &scene.CreateObject("Trails");
    planetWiring.analyticsTracker = &services.AnalyticsTracker();
    planetWiring.staffPulseProvider = &staffPulse;
    planetWiring.matchPulseProvider = &matchPulse;
    planetWiring.playedGame = &playedGame;
    const Common::Persistency::Model::GeneralPersistentInfo& general =
        services.PersistencyManager().GeneralInfo();
    // In seconds: the output's latency plus the player's correction, which is stored in
    // milliseconds. A latency of 0.04 s with a correction of 20 ms gives 0.06. With -100 ms the
    // sum would be -0.06, and it is held at 0, since the lag is not allowed to turn negative.
    planetWiring.audioLag =
        std::max(0.0, context.audio.OutputLatency() + general.AudioOffsetMilliseconds() / 1000.0);
    // Also converted from milliseconds to seconds, but not clamped, so it keeps its sign.
    planetWiring.visualLead = general.VisualOffsetMilliseconds() / 1000.0;
    Planet::PlanetSettings planetSettings = tuning.planet;
    planetSettings.barMaterial = barMaterial;
    planetSettings.barGlowMaterial = barGlowMaterial;
    auto& planet = Planet::PlanetTemplates::Build(planetObject, planetSettings, planetWiring);

    const auto solidMaterial = BackgroundMaterial("BackgroundSolid", 0, Engine::BlendMode::Opaque);
    const auto gradientMaterial = BackgroundMaterial("BackgroundGradient", 1, Engine::BlendMode::Alpha);
    // Queues 1002 and 1003, between the gradient and the side gradients, are the moving layers'.
    const auto sideMaterial = BackgroundMaterial("BackgroundSide", 4, Engine::BlendMode::Alpha);
    const auto decorationMaterial = BackgroundMaterial("Decoration", 5, Engine::BlendMode::Alpha);
    const auto decorationGlowMaterial = BackgroundMaterial("DecorationGlow", 6, Engine::BlendMode::Additive);
    // Entered under their names only now; parts built earlier find them through the address of the
    // same table.
    materials.Add(MATERIAL_BACKGROUND_SOLID, solidMaterial);
    materials.Add(MATERIAL_DECORATION, decorationMaterial);
    materials.Add(MATERIAL_DECORATION_GLOW, decorationGlowMaterial);
    Engine::SceneObject& environmentObject = scene.CreateObject("Environment");
    // One clock for the decorations and the environment controller, so the two cannot run apart.
    // It is made first because both take its address.
    auto& sceneryClock = environmentObject.AddComponent<Pulse::SceneryClock>();
    Environment::BackDecorBase::Resources decorationResources;
    decorationResources.materials = &materials;
    decorationResources.defaultMaterial = decorationMaterial;
    decorationResources.renderSettings = &renderSettings;
    decorationResources.sceneryClock = &sceneryClock;
    Environment::BackgroundController::Wiring backgroundWiring;
    backgroundWiring.sceneCamera = &camera;
    backgroundWiring.solidQuad =
        &BuildLayer(scene, "BackgroundSolid", Engine::Mesh::CreateQuad(), solidMaterial);
    // This fade is opaque along its lower edge, while the two side quads are opaque along their
    // local upper edge. The sides share one material, so a change made to that material shows on
    // both.
    backgroundWiring.gradQuad =
        &BuildLayer(scene, "BackgroundGradient", CreateFadingQuad(false), gradientMaterial);
    backgroundWiring.rightDynoGradQuad =
        &BuildLayer(scene, "BackgroundRightSide", CreateFadingQuad(true), sideMaterial);
    backgroundWiring.leftDynoGradQuad =
        &BuildLayer(scene, "BackgroundLeftSide", CreateFadingQuad(true), sideMaterial);
    backgroundWiring.renderSettings = &renderSettings;
    backgroundWiring.staffPulseProvider = &staffPulse;
    // The decorations sit on a child object and are made while the wiring is filled, because the
    // background controller needs their address when it is constructed.
    backgroundWiring.decorationsController =
        &environmentObject.CreateChild("Decorations")
             .AddComponent<Environment::BackDecorationsController>(decorationResources);
    backgroundWiring.materials = &materials;
    auto& background = environmentObject.AddComponent<Environment::BackgroundController>(
        Environment::BackgroundController::Settings{}, backgroundWiring);
    auto flakeMaterial = std::make_shared<Engine::Material>("Weather", "Unlit",
                                                            Engine::Material::QUEUE_FIRST_TRANSPARENT + 60);
    flakeMaterial->Properties().SetTexture("_MainTex", softSpot.get());
    auto& effects =
        GameSceneScenery::BuildEffects(environmentObject, camera, tuning.scenery, materials, flakeMaterial);
    // Comes after the effects, the lights, the background and the clock, whose addresses it
    // receives.
    auto& environment = environmentObject.AddComponent<Environment::EnvironmentController>(
        &effects, &lightController, &background, &sceneryClock);

    Engine::SceneObject& audioVisualObject = scene.CreateObject("AudioVisual");
    auto& audioVisual = audioVisualObject.AddComponent<Audio::Visual::AudioVisualController>(
        &camera, Audio::Visual::AudioVisualTemplates::Create(
                     {}, Audio::Visual::AudioVisualTemplates::CreateMaterials(&materials)));
    // The artificial spectrum's noise has chances of its own, so it leaves the diamonds' as they were.
    auto& visualRandom = audioVisualObject.AddComponent<GameRandom>(random.Seed() ^ 0x5eedU);
    // Called by its user when a spectrum is needed, so it must work after Build has returned. Its
    // captures refer to components and objects of the scene and to the context's audio, not to
    // variables that end with Build. Each call adds a new provider to the audio visual's object.
    const auto spectrumProviderFactory =
        [&audioVisualObject, &playedGame, &visualRandom,
         &audio = context.audio](Level::AudioVisualBaseConfig::SpectrumProvider provider)
        -> Library::Scene::Audio::AudioSpectrumProvider&
    {
        if (provider == Level::AudioVisualBaseConfig::SpectrumProvider::Artif)
        {
            return audioVisualObject.AddComponent<Audio::ArtifAudioSpectrumProvider>(playedGame,
                                                                                     visualRandom);
        }
        // Any other kind ends up here and gets its spectrum from the audio system, with default
        // settings.
        return audioVisualObject.AddComponent<Library::Scene::Audio::FFTAudioSpectrumProvider>(
            audio, Library::Scene::Audio::FFTAudioSpectrumProvider::Settings{});
    };

    Engine::SceneObject& audioObject = scene.CreateObject("Audio");
    Audio::EngineGameAudioManager::Settings audioSettings = tuning.audio;
    // Takes a volume and returns the function that fills a new source object. The volume is
    // captured by value and the audio system by reference, so the two templates made from it keep
    // separate volumes and share one system.
    const auto sourceTemplate = [&audio = context.audio](float volume)
    {
        return [&audio, volume](Engine::SceneObject& root)
        {
            root.AddComponent<Engine::AudioSource>(audio).SetVolume(volume);
        };
    };
    // The player's volumes scale the level's own balance of music and effects.
    const auto percent = [](int value)
    {
        // The cast keeps the division in floating point, where whole numbers would cut a share
        // below the maximum down to 0. The highest setting gives 1, so the tuned volume is the
        // loudest a source starts with.
        return static_cast<float>(value) /
               Common::Persistency::Model::GeneralPersistentInfo::MAX_VOLUME_PERCENT;
    };
    // The product is computed once, while the scene is built. A later change of the stored
    // percentage does not reach this template, nor the one for effects.
    audioSettings.audioSourceTemplate = {
        "TrackSource", sourceTemplate(tuning.trackVolume * percent(general.MusicVolumePercent()))};
    audioSettings.fxAudioSourceTemplate = {
        "EffectsSource", sourceTemplate(tuning.effectsVolume * percent(general.EffectsVolumePercent()))};
    auto& audioManager = audioObject.AddComponent<Audio::EngineGameAudioManager>(
        context.audio, context.resources, audioSettings, services.Logger(), services.AnalyticsTracker(),
        services.StatsCollector());
    auto& audioLoadManager = audioObject.AddComponent<Audio::GameAudioLoadManager>();

    Engine::SceneObject& gameObject = scene.CreateObject("Game");
    auto& uiEvents = gameObject.AddComponent<Engine::UiEventSystem>();
    // The scene has either its own screens or those supplied by the options. When the options
    // bring a factory, `hud` stays null, and the tests of it below skip what only the built-in
    // screens have.
    GameSceneScreens* hud = options.screens
                                ? nullptr
                                : &GameSceneScreens::Build(scene, playedGame, camera, audioManager,
                                                           services.LocalizationManager());
    Game::IGameScreens& screens = hud != nullptr ? *hud : options.screens(scene);
    if (hud != nullptr)
    {
        hud->FinishMenu().WatchStorageProblems(services.PersistencyManager(), services.LocalizationManager());
    }

    Tutorial::TutorialLayerBuilder::Settings tutorialSettings = tuning.tutorial;
    Tutorial::TutorialLayerBuilder::Parts tutorialParts;
    tutorialParts.planetController = &planet;
    tutorialParts.tutorialDiamondsEmitter = &tutorialDiamondsEmitter;
    tutorialParts.localization = &services.LocalizationManager();
    // Gives the tutorial the same font and the same canvas scaling as the screens, so that its
    // text and hands are sized like the rest of the interface. With supplied screens the font
    // stays unset and the scaling keeps its initial values.
    if (hud != nullptr)
    {
        tutorialParts.font = hud->Kit().Font();
        tutorialSettings.referenceResolution = hud->Kit().Tuning().canvas.referenceResolution;
        tutorialSettings.matchWidthOrHeight = hud->Kit().Tuning().canvas.matchWidthOrHeight;
    }
    auto& tutorial = Tutorial::TutorialLayerBuilder::Build(scene.CreateObject("Tutorial"), tutorialSettings,
                                                           tutorialParts);

    // Collects the parts made so far for the controller. Most entries are addresses of scene
    // components or services, which have to last as long as the controller does.
    Game::GameController::Wiring wiring;
    wiring.tutorialController = &tutorial;
    wiring.playedGame = &playedGame;
    wiring.planet = &planet;
    wiring.gizmoLeft = &gizmoLeft;
    wiring.gizmoRight = &gizmoRight;
    wiring.audioManager = &audioManager;
    wiring.audioLoadManager = &audioLoadManager;
    wiring.screens = &screens;
    wiring.cameraController = &cameraController;
    wiring.environmentController = &environment;
    wiring.audioVisualController = &audioVisual;
    wiring.spectrumProviderFactory = spectrumProviderFactory;
    wiring.touchEffectsController = &GameSceneScenery::BuildTouchEffects(scene, camera, tuning.scenery);
    // Supplied screens bring no reference material, so a plain one in the overlay queue takes its
    // place and the entry is set in both cases.
    wiring.uiMaterial =
        hud != nullptr ? hud->Kit().ReferenceUiMaterial()
                       : std::make_shared<Engine::Material>("UI", "Unlit", Engine::Material::QUEUE_OVERLAY);
    wiring.levelRegistry = &services.LevelRegistry();
    wiring.persistencyManager = &services.PersistencyManager();
    wiring.logger = &services.Logger();
    wiring.analyticsTracker = &services.AnalyticsTracker();
    wiring.appStateManager = &services.AppStateManager();
    wiring.wakeLockManager = &services.WakeLockManager();
    wiring.debugManager = &services.DebugManager();
    // Asks the event system at the time of the call. It refers to the component and not to a
    // variable of Build, so it can be called later.
    wiring.uiHoldsFocus = [&uiEvents]
    {
        return uiEvents.WidgetHoldsFocus();
    };
    wiring.additionalControls = options.additionalControls;
    // This component and the next three are not named in the controller's wiring; what they have
    // in common with the controller is the played game, which each of them is given. They stand on
    // the game object before the controller is added.
    gameObject.AddComponent<Game::GameAnalyticsReporter>(playedGame, &services.AnalyticsTracker(),
                                                         &services.PersistencyManager(),
                                                         &services.SocialSdkManager());
    gameObject.AddComponent<Game::GameResultEvaluator>(playedGame);
    gameObject.AddComponent<Game::GameResultHandler>(playedGame, &services.PersistencyManager(),
                                                     &services.LevelRegistry());
    gameObject.AddComponent<Stats::GameStatsHandler>(playedGame, true, &services.StatsCollector());
    // Added once the wiring is complete; a field set after this line would change only the local
    // struct if the controller keeps its own.
    auto& controller = gameObject.AddComponent<Game::GameController>(tuning.controller, wiring);
    // The buttons need the controller, so they are connected only now. The button for debug
    // statistics is shown or hidden by the debug manager's state at this moment, not by later
    // changes.
    if (hud != nullptr)
    {
        hud->ShowDebugStatsButton(services.DebugManager().IsEnabled());
        hud->ConnectButtons(controller);
    }
    // The last step, so the scene gets its updater only when the parts that a frame touches exist
    // and are connected.
    scene.SetFrameUpdater(
        &gameObject.AddComponent<GameSceneFrame>(uiEvents, controller, services.StatsCollector()));
}

} // namespace Korvale::Tavrine::Game::Scene
