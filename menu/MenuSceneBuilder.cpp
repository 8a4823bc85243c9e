/*
 * Assembles the menu scene in one pass: it checks the services, reads the tuning, prepares the
 * drawing kit, creates the objects and hands them to a menu controller that becomes the scene's
 * frame updater. The order follows the dependencies, as the environment needs the camera, the
 * overlay needs the audio manager and the controller needs pointers to the parts made before it.
 * Tuning and kit are loaded before the first object is created, so bad values end in an exception
 * with nothing added to the scene. The builder itself keeps no state.
 */
#include "menu/MenuSceneBuilder.h"

#include "common/Services.h"
#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/ui/HudKit.h"
#include "common/ui/LocalizedHudTexts.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiEventSystem.h"
#include "menu/AdsResolveHelper.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/MenuController.h"
#include "menu/MenuEnvironmentBuilder.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/MenuOverlayCanvasController.h"
#include "menu/MenuSceneTuning.h"
#include "menu/MenuScreensBuilder.h"
#include "menu/RootMenuController.h"
#include "menu/audio/MenuAudioManager.h"
#include "menu/levelselection/LevelSelectionController.h"

#include <stdexcept>
#include <string>

namespace Korvale::Tavrine::Menu
{

using Common::UI::HudKit;
using Common::UI::LocalizedHudTexts;
namespace
{

// Both ways to fail, a missing asset and invalid contents, end in a std::runtime_error that names
// the path.
MenuSceneTuning ReadTuning(Engine::ResourceManager& resources)
{
    const auto asset = resources.Load<Engine::TextAsset>(MenuSceneTuning::TUNING_PATH);
    if (!asset)
    {
        throw std::runtime_error(std::string("The tuning values '") + MenuSceneTuning::TUNING_PATH +
                                 "' are missing.");
    }
    // The parser sees bare text and can report just the field, so the asset's path is added here.
    // Exceptions of other types pass through unchanged.
    try
    {
        return MenuSceneTuning::Parse(asset->text);
    }
    catch (const Engine::ContentJson::FormatError& failure)
    {
        throw std::runtime_error(std::string("The tuning values '") + MenuSceneTuning::TUNING_PATH +
                                 "' are invalid: " + failure.what());
    }
}

// The fallback for an unset Options::audioManager, with the same shape as that factory. The audio
// object owns the component, and the returned reference is good for as long as that object lives.
Audio::IMenuAudioManager& CreateAudioManager(Engine::SceneObject& audioObject)
{
    Engine::EngineContext& context = audioObject.OwningScene().Context();
    return audioObject.AddComponent<Audio::MenuAudioManager>(
        context.audio, context.resources,
        Audio::MenuAudioManager::ReadSettings(context.resources, Audio::MenuAudioManager::TUNING_PATH));
}

} // namespace

void MenuSceneBuilder::Build(Engine::Scene& scene, const Options& options)
{
    // The pointer is null by default in Options, so a caller that forgets it is stopped here,
    // before the dereference below.
    if (options.services == nullptr)
    {
        throw std::invalid_argument("The menu scene needs the application's services.");
    }
    Common::Services& services = *options.services;
    services.VerifyInitialization();
    Engine::EngineContext& context = scene.Context();
    const MenuSceneTuning tuning = ReadTuning(context.resources);
    auto& localization = services.LocalizationManager();
    // The menu draws with the game's screen kit; its own texts come straight from the localization.
    const Common::UI::LocalizedHudTexts hudTexts(localization);
    const Common::UI::HudKit hudKit = Common::UI::HudKit::Load(context.resources, hudTexts);
    // The kit keeps a pointer to the localization, which comes from the services and outlives the
    // scene. The adapter hudTexts is a local and would not.
    const MenuScreensBuilder::Kit kit(hudKit, localization, tuning.pressedScaleCoef);

    Engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(tuning.fieldOfView);
    camera.SetClipPlanes(tuning.nearClip, tuning.farClip);
    // The camera already has its tuned field of view and clip planes at this point, so whatever
    // the environment takes from it starts from those values.
    auto& environment =
        MenuEnvironmentBuilder::Build(scene.CreateObject("Environment"), tuning.environment, camera);

    Engine::SceneObject& audioObject = scene.CreateObject("Audio");
    // An empty std::function counts as false and selects the default. A custom factory must return
    // an object that lives as long as the scene, since its address goes into the controller's
    // wiring.
    Audio::IMenuAudioManager& audio =
        options.audioManager ? options.audioManager(audioObject) : CreateAudioManager(audioObject);

    // The level selection gets the same height further down. The two must match, or its header
    // would leave more or less room than the banner's strip takes.
    auto& adsResolveHelper =
        MenuScreensBuilder::BuildBannerSpace(scene.CreateObject("BannerSpace"), kit, tuning.bannerHeight);
    auto& rootMenu = MenuScreensBuilder::BuildRootMenu(scene.CreateObject("RootMenu"), kit);
    LevelSelection::LevelSelectionController::Wiring selectionWiring;
    selectionWiring.levelRegistry = &services.LevelRegistry();
    selectionWiring.persistencyManager = &services.PersistencyManager();
    selectionWiring.localization = &localization;
    selectionWiring.levelNames = &localization;
    selectionWiring.input = &context.input;
    selectionWiring.clock = &context.clock;
    auto& levelSelection = MenuScreensBuilder::BuildLevelSelection(
        scene.CreateObject("LevelSelection"), kit, tuning.levelSelection, std::move(selectionWiring),
        tuning.bannerHeight, services.AnalyticsTracker(), context.settings);
    // Comes after the audio object because the settings dialog inside works on the same audio
    // manager that the menu controller is given.
    auto& overlay = MenuScreensBuilder::BuildOverlay(
        scene.CreateObject("Overlay"), kit, tuning.overlayColor, tuning.overlayDialogAlpha,
        {context.settings, context.audio, context.input, services.PersistencyManager(), audio});

    Engine::SceneObject& menuObject = scene.CreateObject("Menu");
    auto& uiEvents = menuObject.AddComponent<Engine::UiEventSystem>();
    auto& appearance = menuObject.AddComponent<MenuAppearanceManager>(hudKit.ReferenceUiMaterial(),
                                                                      hudKit.ReferenceUiMaterial());
    MenuController::Wiring wiring;
    wiring.rootMenuController = &rootMenu;
    wiring.levelSelectionControllerBasic = &levelSelection;
    wiring.overlayCanvas = &overlay;
    wiring.environmentController = &environment;
    wiring.audioManager = &audio;
    wiring.adsResolveHelper = &adsResolveHelper;
    wiring.appearanceManager = &appearance;
    wiring.uiEvents = &uiEvents;
    wiring.services = &services;
    wiring.adsManager = options.adsManager;
    // Last, because the wiring holds pointers to the parts made above. From here on the menu is
    // run by this controller and no longer by the builder.
    scene.SetFrameUpdater(&menuObject.AddComponent<MenuController>(tuning.controller, wiring));
}

} // namespace Korvale::Tavrine::Menu
