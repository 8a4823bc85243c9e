/*
 * Builds the object trees of the in-game screens in code and hands their parts to the controllers.
 * The builders share one pattern: a canvas with its sorting order, then images, texts and buttons
 * made by the small helpers, whose addresses are collected in a wiring, and last the controller on
 * the root. The controller comes last because it receives pointers to parts that must already
 * exist. These pointers own nothing, so the played game, the kit's texts and the cameras have to
 * outlive the screens. Nothing here calls a controller's Initialize; that remains for the caller.
 */
#include "game/scene/ui/GameHudBuilder.h"

#include "common/ui/HudKit.h"
#include "common/ui/HudShapes.h"
#include "common/ui/IHudTexts.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/ui/AppearEffectController.h"
#include "game/scene/ui/DiamondsCounterController.h"
#include "game/scene/ui/EnergyController.h"
#include "game/scene/ui/ErrorMenuController.h"
#include "game/scene/ui/FinishMenuController.h"
#include "game/scene/ui/GameMenuController.h"
#include "game/scene/ui/GameProgressController.h"
#include "game/scene/ui/GameResumeUIController.h"
#include "game/scene/ui/GameUIController.h"
#include "game/scene/ui/LevelFinishStarController.h"
#include "game/scene/ui/LevelFinishStarsController.h"
#include "game/scene/ui/LevelFinishTickController.h"
#include "game/scene/ui/ProgressPartitionController.h"
#include "game/scene/ui/ProgressTextController.h"
#include "library/scene/ui/CustomButton.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/UISceneUtils.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::HudKit;
using Common::UI::IHudTexts;
using Library::Scene::UI::CustomButton;
using Library::Scene::UI::ImageButtonController;
namespace
{

using Engine::Color;
using Engine::Image;
using Engine::SceneObject;
using Engine::Text;
using Engine::Vector2;
using TexturePtr = std::shared_ptr<Engine::Texture>;

// The layout is made for a square of 720 units scaled to the screen's area, so the shorter side of
// a 20:9 phone has about 480 units: everything of a screen fits in a centred 460 x 440.
constexpr float MARGIN = 56.0F;
constexpr float TITLE_FONT_SIZE = 46.0F;
constexpr float BODY_FONT_SIZE = 34.0F;
constexpr float COUNT_FONT_SIZE = 34.0F;
constexpr float NOTICE_FONT_SIZE = 20.0F;
// White with alpha 0: an image in this colour draws nothing but still gives its object a rectangle
// in which children can be laid out.
constexpr Color CLEAR{1, 1, 1, 0};
constexpr Color GLOW_TINT{1, 1, 1, 0.35F};

Engine::Canvas& MakeCanvas(SceneObject& root, const HudKit& kit, int sortingOrder)
{
    auto& canvas = root.AddComponent<Engine::Canvas>();
    kit.Tuning().canvas.ApplyTo(canvas);
    // Set after the tuning has been applied, so that the order given by the caller is the one that
    // stands.
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

// An image centred on `position` from its anchor point (the parent's centre unless given).
Image& AddImage(SceneObject& parent, const char* name, const TexturePtr& picture, Vector2 position,
                Vector2 size, Vector2 anchor = {0.5F, 0.5F})
{
    auto& image = parent.CreateChild(name).AddComponent<Image>();
    // Both anchors are the same point, so the image does not stretch with its parent and the size
    // delta is its full size.
    image.SetAnchors(anchor, anchor);
    image.SetAnchoredPosition(position);
    image.SetSizeDelta(size);
    image.SetTexture(picture);
    // Decoration must not catch touches meant for the button or the play field behind it.
    image.SetRaycastTarget(false);
    return image;
}

Image& AddStretched(SceneObject& parent, const char* name, const TexturePtr& picture, float margin = 0.0F)
{
    auto& image = parent.CreateChild(name).AddComponent<Image>();
    image.SetStretched(margin);
    image.SetTexture(picture);
    image.SetRaycastTarget(false);
    return image;
}

Image& AddGlow(SceneObject& parent, const HudKit& kit, float margin)
{
    // The margin is negated so that the glow reaches out beyond its parent instead of being inset.
    Image& glow = AddStretched(parent, "Glow", kit.Pictures().softGlow, -margin);
    glow.SetMaterial(kit.GlowMaterial());
    glow.SetColor(GLOW_TINT);
    return glow;
}

Text& AddText(SceneObject& parent, const char* name, const HudKit& kit, const std::string& label,
              float fontSize, Vector2 position, Vector2 size)
{
    // The label is set as it is, without wrapping. Several callers pass an empty one for a text
    // that a controller fills in later.
    auto& text = parent.CreateChild(name).AddComponent<Text>();
    text.SetCenteredRect(position, size);
    text.SetFont(kit.Font());
    text.SetFontSize(fontSize);
    text.SetText(label);
    text.SetRaycastTarget(false);
    return text;
}

Text& AddLabel(SceneObject& parent, const char* name, const HudKit& kit, const std::string& key,
               float fontSize, Vector2 position, Vector2 size)
{
    // Created empty, because wrapping depends on the font and its size, and these have to be set
    // before the words are fitted into the width.
    Text& text = AddText(parent, name, kit, "", fontSize, position, size);
    // The words are looked up once, while the screen is being built; the label keeps no link to
    // its key.
    Library::Utils::UISceneUtils::WrapToWidth(text, kit.Texts().GetLocalizedText(key), size.x);
    return text;
}

// A round button: a plate that takes the menu's material and an outlined icon above it.
ImageButtonController& AddButton(SceneObject& parent, const char* name, const TexturePtr& icon,
                                 Vector2 position, float diameter, const TexturePtr& plate,
                                 Vector2 anchor = {0.5F, 0.5F})
{
    SceneObject& object = parent.CreateChild(name);
    // Unlike the pictures made by the helpers, the plate is not taken out of raycasts: it is the
    // part of the button that receives touches.
    auto& back = object.AddComponent<Image>();
    back.SetAnchors(anchor, anchor);
    back.SetAnchoredPosition(position);
    back.SetSizeDelta({diameter, diameter});
    back.SetTexture(plate);
    object.AddComponent<CustomButton>();
    // The icon's object carries the name the controller defines for it, so the name has to be
    // taken from that constant rather than written out here.
    AddStretched(object, ImageButtonController::BUTTON_IMAGE_TAG, icon);
    // The controller is added after the plate, the button and the icon, so that all of them are
    // present when it starts to work with its object.
    return object.AddComponent<ImageButtonController>();
}

SceneObject& AddPanel(SceneObject& root, const char* name, const HudKit& kit)
{
    SceneObject& panel = root.CreateChild(name);
    auto& image = panel.AddComponent<Image>();
    image.SetStretched();
    image.SetTexture(kit.Pictures().panel);
    // The menus are modal: their panels keep touches from the play field.
    image.SetRaycastTarget(true);
    return panel;
}

SceneObject& AddLoadingPanel(SceneObject& root, const HudKit& kit, Text*& loadingText)
{
    SceneObject& panel = AddPanel(root, "LoadingPanel", kit);
    AddImage(panel, "Ring", kit.Pictures().ring, {0, 40}, {96, 96});
    // Hands the text back through the reference parameter, while the panel itself is the return
    // value; callers fill two wiring fields with one call.
    loadingText = &AddLabel(panel, "LoadingText", kit, kit.Tuning().labels.loading, BODY_FONT_SIZE, {0, -40},
                            {440, 56});
    return panel;
}

DiamondsCounterController& AddDiamondsCounter(SceneObject& parent, const HudKit& kit,
                                              const General::LoadedGame& playedGame, Vector2 position)
{
    SceneObject& counter = parent.CreateChild("DiamondsCounter");
    // An invisible image that serves as the counter's area. The icon and the count are placed
    // relative to its centre.
    auto& area = counter.AddComponent<Engine::Image>();
    area.SetCenteredRect(position, {180, 56});
    area.SetColor(CLEAR);
    area.SetRaycastTarget(false);
    Image& icon = AddImage(counter, "Diamond", kit.Pictures().diamond, {-34, 0}, {48, 48});
    // The icon is 48 wide around -34 and so ends at -10; the count is 100 wide around 40 and so
    // begins at -10. With the left alignment below, the number starts right beside the diamond
    // however many digits it has.
    Text& count = AddText(counter, "Count", kit, "", COUNT_FONT_SIZE, {40, 0}, {100, 48});
    count.SetAlignment(Engine::TextAlignment::MiddleLeft);
    return counter.AddComponent<DiamondsCounterController>(&count, &icon, &kit.Texts(), &playedGame);
}

LevelFinishRewardController::Wiring RewardSymbol(SceneObject& object, const HudKit& kit,
                                                 const General::LoadedGame& playedGame,
                                                 SceneObject& effectsRoot, const TexturePtr& outline,
                                                 const TexturePtr& full, float staticShowDelay)
{
    LevelFinishRewardController::Wiring wiring;
    wiring.image = &AddStretched(object, "Outline", outline);
    wiring.fullImage = &AddStretched(object, "Full", full);
    // The glow is a child of the full symbol rather than of the outline, so it is hidden along
    // with the full symbol's object.
    AddGlow(wiring.fullImage->Owner(), kit, 40.0F);
    wiring.effectTemplate = GameHudBuilder::AppearEffectTemplate(kit);
    wiring.effectsParent = &effectsRoot;
    // BuildFinishMenu derives the clip planes of the effects camera from this same setting. If the
    // two differed, the bursts could fall outside what that camera sees.
    wiring.effectDistanceFromCamera = kit.Tuning().finish.effectDistanceFromCamera;
    wiring.staticShowDelay = staticShowDelay;
    wiring.playedGame = &playedGame;
    return wiring;
}

LevelFinishStarController& AddStar(SceneObject& parent, const char* name, const HudKit& kit,
                                   const General::LoadedGame& playedGame, SceneObject& effectsRoot,
                                   Vector2 position, float size)
{
    SceneObject& object = parent.CreateChild(name);
    // The clear image gives the star its size; the outline and the full picture are stretched over
    // it, so both always cover the same square.
    auto& area = object.AddComponent<Engine::Image>();
    area.SetCenteredRect(position, {size, size});
    area.SetColor(CLEAR);
    area.SetRaycastTarget(false);
    return object.AddComponent<LevelFinishStarController>(
        RewardSymbol(object, kit, playedGame, effectsRoot, kit.Pictures().starOutline, kit.Pictures().star,
                     kit.Tuning().finish.staticStarShowDelay));
}

Engine::Gradient FadeOut(float peak)
{
    // The colour stays white and only the alpha changes: it holds the peak for the first fifth of
    // the lifetime and then falls to 0. With a peak of 1 it is down to 0.5 at 0.6 of the lifetime,
    // halfway between the last two keys.
    return Engine::Gradient({{0.0F, {1, 1, 1, 1}}, {1.0F, {1, 1, 1, 1}}},
                            {{0.0F, peak}, {0.2F, peak}, {1.0F, 0.0F}});
}

// A particle look with the picture it draws, which the look holds only by address.
struct ParticleLook
{
    TexturePtr picture;
    std::shared_ptr<Engine::Material> material;
};

Engine::ParticleSystem& AddBurst(SceneObject& parent, const char* name, const ParticleLook& look, int count,
                                 float lifetime, float size, float speed)
{
    // The picture is written into the look's material, so two looks with different pictures must
    // not share one material object.
    look.material->Properties().SetTexture("_MainTex", look.picture.get());
    auto& system = parent.CreateChild(name).AddComponent<Engine::ParticleSystem>();
    system.SetMaterial(look.material);
    system.SetSimulationSpace(Engine::SimulationSpace::Local);
    // There is room for exactly the burst. The count must not be negative, as the cast would turn
    // it into a huge number.
    system.SetMaxParticles(static_cast<std::size_t>(count));
    // With a rate of 0 nothing trickles out over time; all particles come from the burst.
    system.SetEmissionRate(0.0F);
    system.SetBurstCount(count);
    system.SetStartLifetime(lifetime);
    system.SetStartSize(size);
    system.SetStartSpeed(speed);
    system.SetStartDirection({0, 1, 0}, 0.0F);
    return system;
}

// The progress bar lies in the world, on the interface plane in front of the scene camera, over
// everything the camera sees. Its strip and lit spans are plain quads, its cursor a rounded pill.
GameProgressController& BuildProgressBar(SceneObject& bar, const HudKit& kit,
                                         const General::LoadedGame& playedGame)
{
    const auto& tuning = kit.Tuning().progressBar;
    // One material serves the strip, the cursor and every partition made from the template below,
    // so a change to it affects the whole bar.
    auto material =
        std::make_shared<Engine::Material>("ProgressBar", "Unlit", Engine::Material::QUEUE_OVERLAY);
    // Without this, anything nearer to the camera than the interface plane would cover parts of
    // the bar, in spite of the late queue.
    material->SetDepthTest(false);

    auto& background = bar.CreateChild("Background").AddComponent<Engine::SpriteRenderer>();
    background.SetMaterial(material);
    auto& cursor = bar.CreateChild("Cursor").AddComponent<Engine::SpriteRenderer>();
    cursor.SetMaterial(material);
    cursor.SetSprite(Common::UI::HudShapes::Panel(12, 48, 6));

    GameProgressController::Wiring wiring;
    wiring.background = &background;
    wiring.cursor = &cursor;
    // Converted by number alone, so the values used in the tuning have to follow the numbering of
    // ProgressAnchor.
    wiring.anchor = static_cast<GameProgressController::ProgressAnchor>(tuning.anchor);
    wiring.referenceHeightCoef = tuning.referenceHeightCoef;
    // The function runs later, whenever a partition is made, so it captures what it needs by
    // value: the shared pointer keeps the material alive and the two times are copies rather than
    // references into the tuning.
    wiring.partitionTemplate =
        Engine::SceneTemplate("ProgressPartition",
                              [material, appearance = tuning.partitionAppearanceTime,
                               disappearance = tuning.partitionDisappearanceTime](SceneObject& root)
                              {
                                  root.AddComponent<Engine::SpriteRenderer>().SetMaterial(material);
                                  root.AddComponent<ProgressPartitionController>(appearance, disappearance);
                              });
    wiring.partitionObjectsCapacity = tuning.partitionObjectsCapacity;
    wiring.playedGame = &playedGame;
    // Hidden until the level is loaded and the HUD shows it.
    bar.SetActive(false);
    return bar.AddComponent<GameProgressController>(std::move(wiring));
}

} // namespace

GameUIController& GameHudBuilder::BuildGameUI(SceneObject& root, const HudKit& kit,
                                              const General::LoadedGame& playedGame,
                                              Engine::Camera& sceneCamera)
{
    MakeCanvas(root, kit, HUD_SORTING_ORDER);
    const auto& pictures = kit.Pictures();

    // The overlay lies under the HUD's controls and lets touches through to the play field.
    Image& overlay = AddStretched(root, "Overlay", nullptr);
    // The overlay has no texture, so this colour is all that it shows.
    overlay.SetColor(kit.Tuning().hud.overlayColor);

    // Anchored to the top left corner, with its centre 56 units in from both edges. At a diameter
    // of 76 the button covers the units from 18 to 94.
    ImageButtonController& pause =
        AddButton(root, "PauseButton", pictures.pauseIcon, {MARGIN, -MARGIN}, 76.0F, pictures.disc, {0, 1});
    // Only the icon is to be seen here; the plate stays as the button's area, larger than the
    // lines of the icon.
    pause.Owner().GetComponent<Image>()->SetColor(CLEAR);

    SceneObject& energy = root.CreateChild("EnergyBar");
    auto& background = energy.AddComponent<Image>();
    background.SetAnchors({1, 1}, {1, 1});
    // The position is that of the centre, so half the width of 180 is added to the margin: the bar
    // reaches from 236 to 56 units off the right edge and its end keeps the margin.
    background.SetAnchoredPosition({-MARGIN - 90.0F, -MARGIN});
    background.SetSizeDelta({180, 28});
    background.SetTexture(pictures.bar);
    background.SetRaycastTarget(false);
    Image& fill = AddStretched(energy, "Fill", pictures.bar, 5.0F);
    // The energy controller drives the fill amount, which has an effect only on an image of the
    // filled type.
    fill.SetType(Engine::ImageType::Filled);
    fill.SetFillMethod(Engine::FillMethod::Horizontal);
    Image& frame = AddStretched(energy, "Frame", pictures.barOutline);
    // The wiring is filled by position, in the order of its fields. The two speeds are both
    // floats, so exchanging them would go unnoticed by the compiler.
    auto& energyController = energy.AddComponent<EnergyController>(EnergyController::Wiring{
        &fill, &frame, kit.Tuning().hud.energyFillSpeed, kit.Tuning().hud.energyFillMinSpeed, &playedGame});

    // Under the energy bar rather than over the middle, where the planet's top reaches up to the
    // top row on wide screens.
    Text& section =
        AddText(root, SECTION_NUMBER_NAME, kit, "", 24.0F, {-MARGIN - 90.0F, -MARGIN - 38.0F}, {180, 34});
    // AddText lays its text out from the parent's centre. The anchors are moved to the top right
    // corner afterwards, which makes the negative offsets count from there, as they do for the
    // energy bar.
    section.SetAnchors({1, 1}, {1, 1});

    GameUIController::Wiring wiring;
    // Outside every canvas, at the scene's root as the camera is, so it can be fitted to the view.
    wiring.gameProgressController =
        &BuildProgressBar(root.OwningScene().CreateObject(PROGRESS_BAR_NAME), kit, playedGame);
    // The progress text controller sits on the text's own object, not on the root with the main
    // controller.
    wiring.progressTextController =
        &section.Owner().AddComponent<ProgressTextController>(&kit.Texts(), &playedGame);
    wiring.pauseButton = &pause;
    wiring.overlay = &overlay;
    wiring.energyController = &energyController;
    wiring.sceneCamera = &sceneCamera;
    wiring.overlayDuration = kit.Tuning().hud.overlayDuration;
    wiring.uiPlaneCameraDistance = kit.Tuning().hud.uiPlaneCameraDistance;
    wiring.playedGame = &playedGame;
    return root.AddComponent<GameUIController>(wiring);
}

GameResumeUIController& GameHudBuilder::BuildResumeUI(SceneObject& root, const HudKit& kit,
                                                      const General::LoadedGame& playedGame)
{
    MakeCanvas(root, kit, COUNTDOWN_SORTING_ORDER);
    SceneObject& dial = root.CreateChild("Dial");
    auto& area = dial.AddComponent<Image>();
    // The dial is an invisible square that keeps the glow, the rings and the number centred on one
    // point.
    area.SetCenteredRect({0, 0}, {220, 220});
    area.SetColor(CLEAR);
    area.SetRaycastTarget(false);
    AddGlow(dial, kit, 70.0F);
    // A faint full circle of the same size and place as the ring below, so that the part the ring
    // leaves unfilled can still be seen.
    AddImage(dial, "Track", kit.Pictures().ring, {0, 0}, {220, 220}).SetColor({1, 1, 1, 0.18F});
    Image& ring = AddImage(dial, "Ring", kit.Pictures().ring, {0, 0}, {220, 220});
    // The ring has to be of the filled type for the radial method to cut it into an arc.
    ring.SetType(Engine::ImageType::Filled);
    ring.SetFillMethod(Engine::FillMethod::Radial360);
    Text& number = AddText(dial, "Countdown", kit, "", 120.0F, {0, 0}, {200, 160});

    GameResumeUIController::Wiring wiring;
    wiring.countdownText = &number;
    wiring.texts = &kit.Texts();
    wiring.duration = kit.Tuning().countdownDuration;
    wiring.countdownRing = &ring;
    wiring.playedGame = &playedGame;
    return root.AddComponent<GameResumeUIController>(wiring);
}

GameMenuController& GameHudBuilder::BuildGameMenu(SceneObject& root, const HudKit& kit,
                                                  const General::LoadedGame& playedGame)
{
    MakeCanvas(root, kit, GAME_MENU_SORTING_ORDER);
    const auto& pictures = kit.Pictures();
    GameMenuController::Wiring wiring;
    SceneObject& normal = AddPanel(root, "NormalPanel", kit);
    wiring.normalPanel = &normal;
    wiring.pausedText = &AddLabel(normal, "PausedText", kit, kit.Tuning().labels.paused, TITLE_FONT_SIZE,
                                  {0, 150}, {460, 64});
    // The three buttons stand in a row with equal gaps: restart spans -188 to -92, the larger
    // resume button -64 to 64 and the return button 92 to 188, which leaves 28 units between
    // neighbours. A new diameter needs new positions.
    wiring.restartButton =
        &AddButton(normal, "RestartButton", pictures.restartIcon, {-140, 10}, 96.0F, pictures.disc);
    wiring.resumeButton =
        &AddButton(normal, "ResumeButton", pictures.resumeIcon, {0, 10}, 128.0F, pictures.disc);
    wiring.returnToMenuButton =
        &AddButton(normal, "ReturnToMenuButton", pictures.menuIcon, {140, 10}, 96.0F, pictures.disc);
    // Placed from the top right corner instead of the centre, which keeps it clear of the main
    // row.
    wiring.debugStatsButton = &AddButton(normal, "DebugStatsButton", pictures.statsIcon, {-MARGIN, -MARGIN},
                                         64.0F, pictures.disc, {1, 1});
    wiring.diamondsCounterController = &AddDiamondsCounter(normal, kit, playedGame, {0, -130});
    // The loading panel lies beside the normal panel under the root, not inside it, so it can stay
    // active while the other is switched off. The call also fills in the loading text.
    wiring.loadingPanel = &AddLoadingPanel(root, kit, wiring.loadingText);
    return root.AddComponent<GameMenuController>(wiring);
}

ErrorMenuController& GameHudBuilder::BuildErrorMenu(SceneObject& root, const HudKit& kit,
                                                    const General::LoadedGame& playedGame)
{
    MakeCanvas(root, kit, ERROR_MENU_SORTING_ORDER);
    const auto& pictures = kit.Pictures();
    ErrorMenuController::Wiring wiring;
    SceneObject& normal = AddPanel(root, "NormalPanel", kit);
    wiring.normalPanel = &normal;
    // The box is high enough for a message wrapped to several lines: it spans 50 to 170, while the
    // buttons below end at 12.
    wiring.errorText =
        &AddLabel(normal, "ErrorText", kit, kit.Tuning().labels.error, BODY_FONT_SIZE, {0, 110}, {460, 120});
    wiring.restartButton =
        &AddButton(normal, "RestartButton", pictures.restartIcon, {-80, -40}, 104.0F, pictures.disc);
    wiring.returnToMenuButton =
        &AddButton(normal, "ReturnToMenuButton", pictures.menuIcon, {80, -40}, 104.0F, pictures.disc);
    wiring.loadingPanel = &AddLoadingPanel(root, kit, wiring.loadingText);
    // Copied into the wiring, so the menu has something to wear even when no level can be found.
    wiring.defaultAppearance = kit.Tuning().defaultAppearance;
    wiring.playedGame = &playedGame;
    // Moved, since this wiring holds a whole appearance by value and not just pointers.
    return root.AddComponent<ErrorMenuController>(std::move(wiring));
}

FinishMenuController& GameHudBuilder::BuildFinishMenu(SceneObject& root, SceneObject& effectsRoot,
                                                      const HudKit& kit,
                                                      const General::LoadedGame& playedGame,
                                                      Engine::Camera& sceneCamera,
                                                      Audio::GameAudioManager& gameAudioManager)
{
    Engine::Canvas& canvas = MakeCanvas(root, kit, FINISH_MENU_SORTING_ORDER);
    // This canvas is drawn by the scene camera at a set distance, which lets the effects camera,
    // drawing later, put the bursts on top of it.
    canvas.SetRenderCamera(&sceneCamera, kit.Tuning().hud.uiPlaneCameraDistance);
    const auto& pictures = kit.Pictures();
    const auto& labels = kit.Tuning().labels;
    FinishMenuController::Wiring wiring;

    SceneObject& win = AddPanel(root, "WinPanel", kit);
    wiring.winPanel = &win;
    wiring.winText = &AddLabel(win, "WinText", kit, labels.win, TITLE_FONT_SIZE, {0, 175}, {460, 64});
    // Takes the same rectangle as the ordinary win text; the controller keeps one of the two
    // active.
    wiring.tutorialWinText =
        &AddLabel(win, "TutorialWinText", kit, labels.tutorialWin, TITLE_FONT_SIZE, {0, 175}, {460, 64});
    SceneObject& stars = win.CreateChild("Stars");
    auto& starsArea = stars.AddComponent<Image>();
    // The stars and the tick below are both centred at 45 because a win shows one or the other.
    // The column of the win panel runs from 207, the top of the title, down to -218, the bottom of
    // the buttons, and so stays within a height of 440.
    starsArea.SetCenteredRect({0, 45}, {440, 160});
    starsArea.SetColor(CLEAR);
    starsArea.SetRaycastTarget(false);
    LevelFinishStarsController::Wiring starsWiring;
    // The outer stars span 196 to 84 units from the middle and the larger middle star reaches 72,
    // which leaves gaps of 12. The middle one is also set higher, so the three form a slight arch.
    starsWiring.star1 = &AddStar(stars, "Star1", kit, playedGame, effectsRoot, {-140, -14}, 112.0F);
    starsWiring.star2 = &AddStar(stars, "Star2", kit, playedGame, effectsRoot, {0, 8}, 144.0F);
    starsWiring.star3 = &AddStar(stars, "Star3", kit, playedGame, effectsRoot, {140, -14}, 112.0F);
    starsWiring.initDelay = kit.Tuning().finish.starsInitDelay;
    starsWiring.betweenStarDelay = kit.Tuning().finish.betweenStarDelay;
    wiring.starsControllerWin = &stars.AddComponent<LevelFinishStarsController>(starsWiring);
    SceneObject& tick = win.CreateChild("Tick");
    auto& tickArea = tick.AddComponent<Image>();
    tickArea.SetCenteredRect({0, 45}, {150, 150});
    tickArea.SetColor(CLEAR);
    tickArea.SetRaycastTarget(false);
    // The tick is wired by the same helper as a star, but takes its start delay as a separate
    // argument; for the stars, the delays belong to the controller of the group.
    wiring.tickControllerWin = &tick.AddComponent<LevelFinishTickController>(
        RewardSymbol(tick, kit, playedGame, effectsRoot, pictures.tickOutline, pictures.tick,
                     kit.Tuning().finish.staticTickShowDelay),
        kit.Tuning().finish.tickInitDelay);
    wiring.winDiamondsCounterController = &AddDiamondsCounter(win, kit, playedGame, {0, -75});
    wiring.restartButtonWin =
        &AddButton(win, "RestartButton", pictures.restartIcon, {-80, -170}, 96.0F, pictures.disc);
    wiring.returnToMenuButtonWin =
        &AddButton(win, "ReturnToMenuButton", pictures.menuIcon, {80, -170}, 96.0F, pictures.disc);

    SceneObject& loss = AddPanel(root, "LossPanel", kit);
    wiring.lossPanel = &loss;
    // The loss panel has no reward symbol, so its title, counter and buttons stand closer to the
    // middle than on the win panel.
    wiring.lossText = &AddLabel(loss, "LossText", kit, labels.loss, TITLE_FONT_SIZE, {0, 120}, {460, 64});
    wiring.lossDiamondsCounterController = &AddDiamondsCounter(loss, kit, playedGame, {0, 20});
    wiring.restartButtonLoss =
        &AddButton(loss, "RestartButton", pictures.restartIcon, {-80, -100}, 96.0F, pictures.disc);
    wiring.returnToMenuButtonLoss =
        &AddButton(loss, "ReturnToMenuButton", pictures.menuIcon, {80, -100}, 96.0F, pictures.disc);

    wiring.loadingPanel = &AddLoadingPanel(root, kit, wiring.loadingText);
    // Under the panels, for the win and the loss alike.
    wiring.storageNoticeText =
        &AddText(root, "StorageNotice", kit, "", NOTICE_FONT_SIZE, {0, -262}, {520, 72});

    // Sees only the depths of the bursts, so it draws them over this screen and nothing of the world.
    const float effectDistance = kit.Tuning().finish.effectDistanceFromCamera;
    // A child of the scene camera's object, so it follows every movement of that camera without
    // any code of its own.
    auto& effectsCamera = sceneCamera.Owner().CreateChild(EFFECTS_CAMERA_NAME).AddComponent<Engine::Camera>();
    effectsCamera.SetFieldOfView(sceneCamera.FieldOfView());
    // The near plane lies at half the bursts' distance and the far plane halfway between the
    // bursts and the interface plane. With distances of 4 and 10 it sees from 2 to 7: the bursts
    // at 4 are in, the interface at 10 is out. This works only while the bursts are nearer than
    // the interface.
    effectsCamera.SetClipPlanes(effectDistance * 0.5F,
                                (effectDistance + kit.Tuning().hud.uiPlaneCameraDistance) * 0.5F);
    // Clears the depth but not the colours, so the picture of the scene camera stays underneath.
    effectsCamera.SetClearFlags(Engine::CameraClear::DepthOnly);
    // The greater depth makes this camera draw after the scene camera, whatever value that one
    // has.
    effectsCamera.SetDepth(sceneCamera.Depth() + 1.0F);
    // Stays off until FinishMenuController::Show enables it.
    effectsCamera.SetEnabled(false);

    wiring.sceneCamera = &sceneCamera;
    wiring.gameAudioManager = &gameAudioManager;
    wiring.playedGame = &playedGame;
    wiring.effectsCamera = &effectsCamera;
    return root.AddComponent<FinishMenuController>(wiring);
}

Engine::SceneTemplate GameHudBuilder::AppearEffectTemplate(const HudKit& kit)
{
    const auto& pictures = kit.Pictures();
    // Each look asks for its material separately, because AddBurst writes the look's picture into
    // it.
    const ParticleLook star{pictures.star, kit.ParticleMaterial()};
    const ParticleLook spark{pictures.spark, kit.ParticleMaterial()};
    const ParticleLook ring{pictures.ring, kit.ParticleMaterial()};
    const ParticleLook glow{pictures.softGlow, kit.ParticleMaterial()};
    return Engine::SceneTemplate(
        "AppearEffect",
        [star, spark, ring, glow](SceneObject& root)
        {
            // Sizes and speeds are in the symbol's heights: the effect is scaled to cover it.
            Engine::ParticleSystem& flash = AddBurst(root, "StarAppear", star, 1, 0.45F, 1.0F, 0.0F);
            // The single star swells from 0.7 to 1.6 times its size. The curve leaves the first
            // key steeply and reaches the last one level, so the growth is quick at first and then
            // eases out.
            flash.SetSizeOverLifetime(
                Engine::AnimationCurve({{0.0F, 0.7F, 0.0F, 2.0F}, {1.0F, 1.6F, 0.0F, 0.0F}}));
            flash.SetColorOverLifetime(FadeOut(1.0F));
            // A speed of 1.6 over 0.8 s carries a spark about 1.3 symbol heights outwards, well
            // past the edge of the symbol.
            Engine::ParticleSystem& sparks = AddBurst(root, "Sparks", spark, 28, 0.8F, 0.09F, 1.6F);
            sparks.SetShape(Engine::ParticleShape::Sphere);
            // The sphere is flattened in depth, so the sparks start close to the plane of the
            // symbol instead of far in front of it or behind it.
            sparks.SetShapeScale({0.5F, 0.5F, 0.05F});
            sparks.SetGravityModifier(0.08F);
            sparks.SetColorOverLifetime(FadeOut(1.0F));
            sparks.SetSizeOverLifetime(
                Engine::AnimationCurve({{0.0F, 1.0F, 0.0F, 0.0F}, {1.0F, 0.3F, 0.0F, 0.0F}}));
            // One ring that stands still and grows to 2.4 times its size, which reads as a wave
            // running outwards; no speed is needed for that.
            Engine::ParticleSystem& wave = AddBurst(root, "Ring", ring, 1, 0.6F, 1.0F, 0.0F);
            wave.SetSizeOverLifetime(
                Engine::AnimationCurve({{0.0F, 0.6F, 0.0F, 3.0F}, {1.0F, 2.4F, 0.0F, 0.0F}}));
            wave.SetColorOverLifetime(FadeOut(0.9F));
            // The halo keeps its size and only fades. Its 0.9 s is the longest lifetime of the
            // four, so it is the last to disappear.
            Engine::ParticleSystem& halo = AddBurst(root, "Glow", glow, 1, 0.9F, 2.6F, 0.0F);
            halo.SetColorOverLifetime(FadeOut(0.7F));
            // Filled by position with four pointers of the same type, so the order must match the
            // fields of the wiring; the compiler would not notice a swap.
            AppearEffectController::Wiring wiring{&flash, &sparks, &wave, &halo};
            root.AddComponent<AppearEffectController>(wiring);
        });
}

} // namespace Korvale::Tavrine::Game::Scene::UI
