/*
 * Builds the menu's four canvases in code: the root menu, the level selection with its card
 * template, the overlay with its dialogs and the room for the banner. Small helpers create one
 * child each and return its component. The Build methods place those children by fixed numbers,
 * collect their addresses in a Wiring struct and add the controller last, once that struct is
 * complete. Scene objects own the components, so the wirings hold plain pointers. Plates and
 * backdrops are created before what lies on them, and this order should be kept when something is
 * added.
 */
#include "menu/MenuScreensBuilder.h"

#include "common/ui/HudKit.h"
#include "common/ui/HudShapes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "library/localization/ILocalizationManager.h"
#include "library/scene/ui/CustomButton.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/UISceneUtils.h"
#include "menu/AdsResolveHelper.h"
#include "menu/CalibrationPanelController.h"
#include "menu/ExitPanelController.h"
#include "menu/MenuOverlayCanvasController.h"
#include "menu/PlayButtonController.h"
#include "menu/PrizesCounterController.h"
#include "menu/ReviewOverlayPanelController.h"
#include "menu/RootMenuController.h"
#include "menu/SettingsPanelController.h"
#include "menu/StartButtonController.h"
#include "menu/levelselection/LastLevelSidePanelController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "menu/levelselection/LevelDetailStarsController.h"
#include "menu/levelselection/LevelLoadingPanelController.h"
#include "menu/levelselection/LockPanelControllerController.h"

#include <algorithm>
#include <array>
#include <string>

namespace Korvale::Tavrine::Menu
{

using Common::UI::HudKit;
namespace
{

using Common::UI::HudShapes;
using Engine::Color;
using Engine::Image;
using Engine::SceneObject;
using Engine::Text;
using Engine::Vector2;
using Library::Scene::UI::CustomButton;
using Library::Scene::UI::ImageButtonController;
using Library::Scene::UI::TextButtonController;
using TexturePtr = std::shared_ptr<Engine::Texture>;

// The layout is made for the kit's square of 720 units scaled to the screen, so a wide 16:9 screen
// has 960 x 540 units and a tall one 540 x 960: everything of a screen fits in the middle 540 x 540,
// and the strips along the edges stretch.
// The card stays clear of the header (with the banner's space) and of its shadow on a 16:9 screen,
// whose 540 units of height leave it 132 units above and below the middle.
constexpr Vector2 CARD_SIZE{360, 264};
// The height of the header's own row. BuildLevelSelection adds the banner's height on top of it.
constexpr float TOP_PANEL_CONTENT = 72.0F;
// Serves as the strip's height, as the offset of the shadow above it and as the height of the
// notice in it, so the three move together.
constexpr float BOTTOM_PANEL_HEIGHT = 44.0F;
constexpr float SHADOW_HEIGHT = 10.0F;
// Fits the narrowest screen's middle square.
constexpr float LEFT_OUT_NOTICE_WIDTH = 520.0F;
constexpr Vector2 SIDE_PANEL_SIZE{80, 250};
// The default of AddDialog, used for the review and exit dialogs; settings and calibration pass
// sizes of their own.
constexpr Vector2 DIALOG_SIZE{440, 300};
// Leaves 30 units free on either side of a dialog, since the three dialog sizes share the width of
// 440.
constexpr float DIALOG_TEXT_WIDTH = 380.0F;
// Its height takes up the full 540 units of a 16:9 screen, so the rows placed in BuildOverlay
// cannot be spread further by making the dialog taller.
constexpr Vector2 SETTINGS_DIALOG_SIZE{440, 540};
constexpr Vector2 CALIBRATION_DIALOG_SIZE{440, 460};
// A volume slider's track; its touch area is taller than the track, for a finger.
constexpr float VOLUME_SLIDER_WIDTH = 320.0F;
constexpr float VOLUME_SLIDER_TOUCH_HEIGHT = 48.0F;
constexpr float VOLUME_TRACK_HEIGHT = 12.0F;
// Three times as tall as the track, yet within the touch height of 48.
constexpr float VOLUME_KNOB_SIZE = 36.0F;
// White without opacity, for images that are there for their rectangle or their touches and not to
// be seen.
constexpr Color CLEAR{1, 1, 1, 0};
// Under "Loading…" on the card, while a level's content arrives.
constexpr Vector2 LOADING_BAR_SIZE{240, 12};
// The side of the generated picture, not the size on screen: the left arrow's ring is drawn 62
// units wide in the level list and 54 in the header.
constexpr int ICON_SIZE = 128;

// The kit's canvas settings go to each canvas made here, so one unit means the same on all four;
// they differ in the sorting order.
Engine::Canvas& MakeCanvas(SceneObject& root, const MenuScreensBuilder::Kit& kit, int sortingOrder)
{
    auto& canvas = root.AddComponent<Engine::Canvas>();
    kit.Canvas().ApplyTo(canvas);
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

// Both anchors sit at one point, so `size` is the plain width and height and `position` counts
// from that point of the parent. Touches are off so that a decoration does not take them from the
// button or panel it lies on.
Image& AddImage(SceneObject& parent, const char* name, const TexturePtr& picture, Vector2 position,
                Vector2 size, Vector2 anchor = {0.5F, 0.5F})
{
    auto& image = parent.CreateChild(name).AddComponent<Image>();
    image.SetAnchors(anchor, anchor);
    image.SetAnchoredPosition(position);
    image.SetSizeDelta(size);
    image.SetTexture(picture);
    image.SetRaycastTarget(false);
    return image;
}

// Follows the parent's size, kept in from its edges by `margin`. Touches are off here as well, and
// a caller that wants a backdrop to catch them has to switch them back on.
Image& AddStretched(SceneObject& parent, const char* name, const TexturePtr& picture, float margin = 0.0F)
{
    auto& image = parent.CreateChild(name).AddComponent<Image>();
    image.SetStretched(margin);
    image.SetTexture(picture);
    image.SetRaycastTarget(false);
    return image;
}

// A strip along the top (anchorY 1) or bottom (anchorY 0) edge, `height` tall, `offset` in from it.
Image& AddStrip(SceneObject& parent, const char* name, const TexturePtr& picture, float anchorY, float offset,
                float height)
{
    auto& image = parent.CreateChild(name).AddComponent<Image>();
    // The anchors span the parent's width, so the 0 in the size below means no difference from
    // that width, not a width of zero.
    image.SetAnchors({0, anchorY}, {1, anchorY});
    image.SetPivot({0.5F, anchorY});
    // The sign is turned for the top edge so that a positive offset leads inwards at both: 44
    // gives y = 44 at the bottom and y = -44 at the top.
    image.SetAnchoredPosition({0, anchorY > 0.5F ? -offset : offset});
    image.SetSizeDelta({0, height});
    image.SetTexture(picture);
    image.SetRaycastTarget(false);
    return image;
}

Text& AddText(SceneObject& parent, const char* name, const MenuScreensBuilder::Kit& kit,
              const std::string& label, float fontSize, Vector2 position, Vector2 size)
{
    auto& text = parent.CreateChild(name).AddComponent<Text>();
    text.SetCenteredRect(position, size);
    text.SetFont(kit.Font());
    text.SetFontSize(fontSize);
    text.SetText(label);
    text.SetRaycastTarget(false);
    return text;
}

Text& AddLabel(SceneObject& parent, const char* name, const MenuScreensBuilder::Kit& kit, const char* key,
               float fontSize, Vector2 position, Vector2 size)
{
    // Created empty, because WrapToWidth works on the Text object and needs its font and size in
    // place before the label can be broken to fit the width.
    Text& text = AddText(parent, name, kit, "", fontSize, position, size);
    Library::Utils::UISceneUtils::WrapToWidth(text, kit.Texts().GetLocalizedText(key), size.x);
    return text;
}

// The object of a button: its plate as the back image that takes the touches, pressed smaller.
SceneObject& AddButtonObject(SceneObject& parent, const char* name, const MenuScreensBuilder::Kit& kit,
                             const TexturePtr& plate, Vector2 position, Vector2 size, Vector2 anchor)
{
    SceneObject& object = parent.CreateChild(name);
    // Not made with AddImage, which would turn touches off: this image is the button's touch area.
    auto& back = object.AddComponent<Image>();
    back.SetAnchors(anchor, anchor);
    back.SetAnchoredPosition(position);
    back.SetSizeDelta(size);
    back.SetTexture(plate);
    // With the default factor of 0.92, a 68-unit button shrinks to about 62.6 units while it is
    // held.
    object.AddComponent<CustomButton>().SetPressedScaleCoef(kit.PressedScaleCoef());
    return object;
}

// A round button: a plate and, above it, its icon.
ImageButtonController& AddIconButton(SceneObject& parent, const char* name,
                                     const MenuScreensBuilder::Kit& kit, const TexturePtr& icon,
                                     Vector2 position, float diameter, Vector2 anchor = {0.5F, 0.5F})
{
    SceneObject& object =
        AddButtonObject(parent, name, kit, kit.HudPictures().disc, position, {diameter, diameter}, anchor);
    // The child carries the controller's own tag constant as its name and is made before the
    // controller, which is given no pointer to it.
    AddStretched(object, ImageButtonController::BUTTON_IMAGE_TAG, icon);
    return object.AddComponent<ImageButtonController>();
}

TextButtonController& AddTextButton(SceneObject& parent, const char* name, const MenuScreensBuilder::Kit& kit,
                                    const char* key, Vector2 position, Vector2 size)
{
    SceneObject& object = AddButtonObject(parent, name, kit, kit.Menu().plate, position, size, {0.5F, 0.5F});
    Text& label = AddText(object, "Label", kit, kit.Texts().GetLocalizedText(key), 28.0F, {}, size);
    // Replaces the rectangle that AddText has just set, so the label follows the plate instead of
    // keeping a size of its own.
    label.SetStretched();
    return object.AddComponent<TextButtonController>();
}

// A slider over a clear touch area: its track, the fill up to the knob, and the knob, which also
// takes touches where it stands out past the ends.
SettingsPanelController::VolumeSlider AddVolumeSlider(SceneObject& parent, const char* name,
                                                      const MenuScreensBuilder::Kit& kit, Vector2 position)
{
    SceneObject& object = parent.CreateChild(name);
    auto& area = object.AddComponent<Image>();
    area.SetCenteredRect(position, {VOLUME_SLIDER_WIDTH, VOLUME_SLIDER_TOUCH_HEIGHT});
    area.SetColor(CLEAR);
    // Track and fill start out alike, both over the full width. Nothing here sets the fill's
    // length or the knob's place; the returned parts go into the settings panel's wiring for that.
    const auto addTrack = [&](const char* part)
    {
        auto& image = object.CreateChild(part).AddComponent<Image>();
        image.SetAnchors({0, 0.5F}, {1, 0.5F});
        image.SetSizeDelta({0, VOLUME_TRACK_HEIGHT});
        image.SetTexture(kit.HudPictures().bar);
        image.SetRaycastTarget(false);
        return &image;
    };
    SettingsPanelController::VolumeSlider parts;
    parts.trackImage = addTrack("Track");
    parts.fillImage = addTrack("Fill");
    parts.knobImage = &object.CreateChild("Knob").AddComponent<Image>();
    parts.knobImage->SetSizeDelta({VOLUME_KNOB_SIZE, VOLUME_KNOB_SIZE});
    parts.knobImage->SetTexture(kit.HudPictures().disc);
    // Sits on the object with the clear image, so a finger has the whole 320 x 48 area and not
    // just the 12-unit track.
    parts.slider = &object.AddComponent<Engine::Slider>();
    return parts;
}

// A panel shaped as a button that never takes touches: it keeps its own colours when not
// interactable.
SceneObject& AddSidePanel(SceneObject& parent, const char* name, const MenuScreensBuilder::Kit& kit)
{
    // The anchor is the middle of the right edge. The centre lies 80 / 2 + 6 = 46 units in from
    // it, which leaves a gap of 6 between the panel and the edge.
    SceneObject& object = AddButtonObject(parent, name, kit, kit.Menu().dialog,
                                          {-SIDE_PANEL_SIZE.x * 0.5F - 6, 0}, SIDE_PANEL_SIZE, {1, 0.5F});
    CustomButton::ColorBlock colors;
    colors.disabled = colors.normal;
    object.GetComponent<CustomButton>()->SetColors(colors);
    object.AddComponent<ImageButtonController>();
    return object;
}

// Returns the object, for the caller to add children to, and hands out its image through
// `panelImage`, which callers point straight at a member of their wiring.
SceneObject& AddDialog(SceneObject& parent, const char* name, const MenuScreensBuilder::Kit& kit,
                       Image*& panelImage, Vector2 size = DIALOG_SIZE)
{
    SceneObject& dialog = parent.CreateChild(name);
    auto& image = dialog.AddComponent<Image>();
    image.SetCenteredRect({0, 0}, size);
    image.SetTexture(kit.Menu().dialog);
    // Touches on the dialog's empty parts stay in the dialog.
    image.SetRaycastTarget(true);
    panelImage = &image;
    return dialog;
}

StartButtonController& AddStartButton(SceneObject& parent, const char* name,
                                      const MenuScreensBuilder::Kit& kit, const TexturePtr& icon,
                                      Vector2 position, float diameter)
{
    // Builds on a complete icon button, so the object ends up with two controllers: the one for
    // the image button and the one for the start button.
    ImageButtonController& button = AddIconButton(parent, name, kit, icon, position, diameter);
    SceneObject& object = button.Owner();
    AddStretched(object, StartButtonController::LOCK_IMAGE_TAG, kit.Menu().lockRing);
    // Sized and placed relative to the button. At a diameter of 68 the badge is about 24.5 units
    // wide and its centre lies about 8.2 in from the top right corner, so it stands out by some 4
    // units on both sides.
    AddImage(object, StartButtonController::BADGE_IMAGE_TAG, kit.Menu().badge,
             {-diameter * 0.12F, -diameter * 0.12F}, {diameter * 0.36F, diameter * 0.36F}, {1, 1});
    return object.AddComponent<StartButtonController>();
}

LevelSelection::LevelDetailStarsController& AddStars(SceneObject& parent, const MenuScreensBuilder::Kit& kit,
                                                     Vector2 position)
{
    SceneObject& stars = parent.CreateChild("Stars");
    stars.AddComponent<Engine::Widget>().SetCenteredRect(position, {220, 64});
    LevelSelection::LevelDetailStarsController::Wiring wiring;
    for (std::size_t i = 0; i < LevelSelection::LevelDetailStarsController::MAX_STARS; ++i)
    {
        // Made for three stars: the subtraction of 1 centres the row at x = -68, 0 and 68, and the
        // middle star is 8 units larger and 4 higher. Another MAX_STARS would need a new offset
        // here.
        const Vector2 place{(static_cast<float>(i) - 1.0F) * 68.0F, i == 1 ? 4.0F : 0.0F};
        const float size = i == 1 ? 60.0F : 52.0F;
        // The outline and the full star share one place, the full one made second, so a place can
        // change from empty to filled without moving anything.
        wiring.stars[i] = &AddImage(stars, "Star", kit.HudPictures().starOutline, place, {size, size});
        wiring.fullStars[i] = &AddImage(stars, "FullStar", kit.HudPictures().star, place, {size, size});
    }
    return stars.AddComponent<LevelSelection::LevelDetailStarsController>(wiring);
}

// Fills the root of one card with two panels that both cover it, the menu panel and the loading
// panel. Neither is switched off here; which of them is seen is left to the card's controller.
void BuildLevelCard(SceneObject& root, const MenuScreensBuilder::Kit& kit)
{
    root.AddComponent<Engine::Widget>().SetCenteredRect({0, 0}, CARD_SIZE);
    const auto& pictures = kit.Menu();
    LevelSelection::LevelDetailMenuController::Wiring wiring;

    SceneObject& body = root.CreateChild("MenuPanel");
    auto& bodyImage = body.AddComponent<Image>();
    bodyImage.SetStretched();
    bodyImage.SetTexture(pictures.card);
    wiring.menuPanel = &body;
    wiring.levelCaptionText = &AddText(body, "LevelCaption", kit, "", 38.0F, {0, 96}, {340, 52});
    // Shares its space with the level caption: this box spans 54 to 114 units above the middle,
    // the other 70 to 122. A card can therefore show just one of them.
    wiring.tutorialCaptionText = &AddText(body, "TutorialCaption", kit, "", 44.0F, {0, 84}, {340, 60});
    wiring.starsController = &AddStars(body, kit, {0, 40});

    constexpr float MODE_BUTTON = 68.0F;
    constexpr float MODE_SPACING = 82.0F;
    // The spacing of 82 puts the centres at -123, -41, 41 and 123. The outer buttons reach 123 +
    // 34 = 157 units from the middle, inside the card's half width of 180.
    const std::array<float, 4> columns{-1.5F * MODE_SPACING, -0.5F * MODE_SPACING, 0.5F * MODE_SPACING,
                                       1.5F * MODE_SPACING};
    constexpr float MODE_Y = -40.0F;
    // A plain icon button without lock ring or badge; the other three modes get theirs through
    // AddStartButton.
    wiring.startSustainedButton =
        &AddIconButton(body, "StartSustained", kit, pictures.playRing, {columns[0], MODE_Y}, MODE_BUTTON);
    wiring.startNotSustainedButton = &AddStartButton(body, "StartNotSustained", kit, pictures.forwardRing,
                                                     {columns[1], MODE_Y}, MODE_BUTTON);
    wiring.startBlindNotSustainedButton = &AddStartButton(
        body, "StartBlindNotSustained", kit, pictures.eyeRing, {columns[2], MODE_Y}, MODE_BUTTON);
    wiring.startPerfectButton =
        &AddStartButton(body, "StartPerfect", kit, pictures.targetRing, {columns[3], MODE_Y}, MODE_BUTTON);
    // In the order of the columns: key i labels the button in column i, so moving a button means
    // moving its key too.
    const std::array<const char*, 4> modeKeys{
        MenuScreensBuilder::MODE_SUSTAINED_KEY, MenuScreensBuilder::MODE_NOT_SUSTAINED_KEY,
        MenuScreensBuilder::MODE_BLIND_KEY, MenuScreensBuilder::MODE_PERFECT_KEY};
    for (std::size_t i = 0; i < modeKeys.size(); ++i)
    {
        // The centre lies at -40 - 34 - 18 = -92, just under the buttons, and the text ends 27
        // units above the card's lower edge. As wide as the spacing, neighbouring labels meet but
        // do not overlap.
        wiring.modeLabels.push_back(
            &AddText(body, "ModeLabel", kit, kit.Texts().GetLocalizedText(modeKeys[i]), 17.0F,
                     {columns[i], MODE_Y - MODE_BUTTON * 0.5F - 18.0F}, {MODE_SPACING, 26}));
    }
    // Covers the inner mode buttons, as it reaches 58 units to either side of the middle. It is an
    // alternative to the row of modes, not an addition to it.
    wiring.startTutorial = &AddIconButton(body, "StartTutorial", kit, pictures.playRing, {0, -30}, 116.0F);

    SceneObject& loading = root.CreateChild("LoadingPanel");
    wiring.loadingPanel = &loading;
    auto& loadingImage = loading.AddComponent<Image>();
    loadingImage.SetStretched();
    loadingImage.SetTexture(pictures.card);
    LevelSelection::LevelLoadingPanelController::Wiring look;
    look.ring = &AddImage(loading, "Ring", kit.HudPictures().ring, {0, 30}, {90, 90}).Owner();
    look.loadingText =
        &AddLabel(loading, "LoadingText", kit, MenuScreensBuilder::LOADING_KEY, 30.0F, {0, -50}, {320, 48});
    look.barTrack = &AddImage(loading, "LoadingBar", kit.HudPictures().bar, {0, -94}, LOADING_BAR_SIZE);
    // A child of the track, so it moves along with it, and it starts at the track's full length.
    look.barFill = &AddStretched(look.barTrack->Owner(), "Fill", kit.HudPictures().bar);
    // This text and the back button below overlap the ring, the loading text and the bar, so the
    // panel can show either the progress or the failure, not both.
    look.failureText = &AddLabel(loading, "FailureText", kit, MenuScreensBuilder::LEVEL_CONTENT_FAILED_KEY,
                                 24.0F, {0, 36}, {320, 120});
    look.backButton = &AddTextButton(loading, "BackButton", kit, MenuScreensBuilder::LEVEL_CONTENT_BACK_KEY,
                                     {0, -76}, {180, 52});
    wiring.loadingLook = &loading.AddComponent<LevelSelection::LevelLoadingPanelController>(look);
    // Moved because the wiring holds a vector of labels; it must not be used after this line.
    root.AddComponent<LevelSelection::LevelDetailMenuController>(std::move(wiring));
}

} // namespace

// Gathers what the screens share and generates the menu's pictures once, so screens and cards use
// the same textures. A copy of the kit shares them too, as they are held by shared pointers. The
// localization is kept as a pointer and must outlive the kit and its copies, including the one
// inside the card template.
MenuScreensBuilder::Kit::Kit(const Common::UI::HudKit& hudKit,
                             const Library::Localization::ILocalizationManager& localization,
                             float pressedScale)
    : font(hudKit.Font())
    , hudPictures(hudKit.Pictures())
    , canvas(hudKit.Tuning().canvas)
    , texts(&localization)
    , pressedScaleCoef(pressedScale)
{
    using Symbol = HudShapes::Symbol;
    pictures.card = HudShapes::Panel(128, 128, 22);
    pictures.dialog = HudShapes::Panel(128, 128, 18);
    pictures.plate = HudShapes::Panel(192, 48, 22);
    // The bare symbol is for the root menu's play button, which brings its own disc; the ringed
    // one is for the start buttons on the cards.
    pictures.play = HudShapes::SymbolIcon(ICON_SIZE, Symbol::Play);
    pictures.playRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Play);
    pictures.forwardRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Forward);
    pictures.eyeRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Eye);
    pictures.targetRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Target);
    pictures.lock = HudShapes::SymbolIcon(ICON_SIZE, Symbol::Lock);
    pictures.lockRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Lock);
    // The badge is shown at 38 units or less, so it gets a picture half as wide as the others.
    pictures.badge = HudShapes::SymbolIcon(64, Symbol::Badge);
    pictures.settings = HudShapes::SymbolIcon(ICON_SIZE, Symbol::Settings);
    pictures.leftRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Left);
    pictures.rightRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Right);
    pictures.confirmRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Confirm);
    pictures.closeRing = HudShapes::RingedSymbolIcon(ICON_SIZE, Symbol::Close);
}

RootMenuController& MenuScreensBuilder::BuildRootMenu(SceneObject& root, const Kit& kit)
{
    MakeCanvas(root, kit, SCREENS_SORTING_ORDER);
    RootMenuController::Wiring wiring;
    Text& logo =
        AddText(root, "Logo", kit, kit.Texts().GetLocalizedText(TITLE_KEY), 104.0F, {0, 135}, {540, 130});
    // The member is named as an image, but what it points to is the Text with the localized title.
    wiring.logoImage = &logo;

    // The play button: a plate, a disc in the root menu's stroke colour and the play symbol on it.
    SceneObject& play =
        AddButtonObject(root, "PlayButton", kit, kit.HudPictures().disc, {0, -40}, {168, 168}, {0.5F, 0.5F});
    // The plate is made invisible and not removed, because it still takes the touches. What is
    // seen is the disc in the child below.
    play.GetComponent<Image>()->SetColor(CLEAR);
    AddStretched(play, ImageButtonController::BUTTON_IMAGE_TAG, kit.HudPictures().disc, 6.0F);
    // On the plate of 168 units, the margin of 6 leaves a disc 156 wide, and the margin of 22 a
    // symbol 124 wide.
    Image& symbol = AddStretched(play, PlayButtonController::PLAY_IMAGE_TAG, kit.Menu().play, 22.0F);
    symbol.Owner().GetTransform().SetLocalPosition({6, 0, 0});
    play.AddComponent<ImageButtonController>();
    wiring.playButton = &play.AddComponent<PlayButtonController>();

    // Anchored to the lower right corner: with its centre 60 units in and a radius of 38, the
    // button keeps 22 units from both edges.
    ImageButtonController& settings =
        AddIconButton(root, "SettingsButton", kit, kit.Menu().settings, {-60, 60}, 76.0F, {1, 0});
    // Hides the plate and leaves the icon alone on the screen, while the full 76 units still react
    // to touches.
    settings.Owner().GetComponent<Image>()->SetColor(CLEAR);
    wiring.settingsButton = &settings;
    // Starts empty, for the controller to fill. Its box lies 148 to 232 units below the middle,
    // clear of the play button, which ends at 124.
    wiring.storageNoticeText = &AddText(root, "StorageNotice", kit, "", 18.0F, {0, -190}, {520, 84});
    return root.AddComponent<RootMenuController>(wiring);
}

// Expects a wiring that already holds the services, such as the level registry, the input and the
// clock, and completes it with the parts of the screen made here.
LevelSelection::LevelSelectionController& MenuScreensBuilder::BuildLevelSelection(
    SceneObject& root, const Kit& kit, LevelSelection::LevelSelectionController::Settings settings,
    LevelSelection::LevelSelectionController::Wiring wiring, float bannerHeight,
    Library::Analytics::IAnalyticsTracker& analytics, Engine::IEngineSettings& engineSettings)
{
    MakeCanvas(root, kit, SCREENS_SORTING_ORDER);
    const auto& pictures = kit.Menu();
    const auto& hudPictures = kit.HudPictures();

    // An invisible widget as large as the canvas. It gives the controller the screen's real
    // rectangle, which changes with the shape of the display and cannot be a constant.
    SceneObject& screen = root.CreateChild("Screen");
    auto& screenRect = screen.AddComponent<Engine::Widget>();
    screenRect.SetStretched();
    wiring.screenRect = &screenRect;
    wiring.cardTemplate = LevelCardTemplate(kit);

    SceneObject& lockPanel = AddSidePanel(root, "LockPanel", kit);
    AddImage(lockPanel, "Lock", pictures.lock, {0, 88}, {40, 40}).SetColor({1, 1, 1, 0.6F});
    LevelSelection::LockPanelControllerController::Wiring lockWiring;
    // Pairs the wiring member to fill with the picture to put there, so one loop can make the
    // three rows. The texts below follow the same order of star, badge and diamond.
    const std::array<std::pair<Image**, const TexturePtr*>, 3> lockIcons{
        std::pair{&lockWiring.starIcon, &hudPictures.star}, std::pair{&lockWiring.badgeIcon, &pictures.badge},
        std::pair{&lockWiring.diamondIcon, &hudPictures.diamond}};
    const std::array<Text**, 3> lockTexts{&lockWiring.starsCountText, &lockWiring.badgesCountText,
                                          &lockWiring.diamondsCountText};
    for (std::size_t i = 0; i < lockIcons.size(); ++i)
    {
        // The rows lie at y = 30, -26 and -82, with the icon 10 above and the count 18 below. The
        // last count ends at -113, inside the panel's lower edge at -125.
        const float y = 30.0F - static_cast<float>(i) * 56.0F;
        *lockIcons[i].first = &AddImage(lockPanel, "Icon", *lockIcons[i].second, {0, y + 10}, {30, 30});
        *lockTexts[i] = &AddText(lockPanel, "Count", kit, "", 22.0F, {0, y - 18}, {76, 26});
    }
    wiring.rightLockPanel =
        &lockPanel.AddComponent<LevelSelection::LockPanelControllerController>(lockWiring);

    // Takes the same place as the lock panel, since AddSidePanel fixes it. The controller has to
    // choose between the two.
    SceneObject& comingSoon = AddSidePanel(root, "ComingSoonPanel", kit);
    Text& moreLevels = AddLabel(comingSoon, "MoreLevels", kit, MORE_LEVELS_KEY, 18.0F, {0, 0}, {70, 220});
    wiring.comingSoonPanel = &comingSoon.AddComponent<LevelSelection::LastLevelSidePanelController>(
        std::vector<Text*>{&moreLevels});

    wiring.listLeftButton =
        &AddIconButton(root, "ListLeftButton", kit, pictures.leftRing, {44, 0}, 62.0F, {0, 0.5F});
    // Lies over the side panels: it covers 13 to 75 units from the right edge, they cover 6 to 86.
    // For that reason it is created after them.
    wiring.listRightButton =
        &AddIconButton(root, "ListRightButton", kit, pictures.rightRing, {-44, 0}, 62.0F, {1, 0.5F});

    // With a banner of 60 units the header is 60 + 72 = 132 tall.
    const float topHeight = bannerHeight + TOP_PANEL_CONTENT;
    // The offset equals the panel's height, so the shadow begins where the panel ends, from 44 to
    // 54 units above the screen's lower edge.
    wiring.bottomShadowPanel =
        &AddStrip(root, "BottomShadow", hudPictures.panel, 0, BOTTOM_PANEL_HEIGHT, SHADOW_HEIGHT);
    wiring.bottomPanel = &AddStrip(root, "BottomPanel", hudPictures.panel, 0, 0, BOTTOM_PANEL_HEIGHT);
    wiring.leftOutNotice = &AddText(wiring.bottomPanel->Owner(), "LeftOutNotice", kit, "", 20.0F, {0, 0},
                                    {LEFT_OUT_NOTICE_WIDTH, BOTTOM_PANEL_HEIGHT});
    wiring.topShadowPanel = &AddStrip(root, "TopShadow", hudPictures.panel, 1, topHeight, SHADOW_HEIGHT);
    Image& topPanel = AddStrip(root, "TopPanel", hudPictures.panel, 1, 0, topHeight);
    wiring.topPanel = &topPanel;
    // Counted up from the header's lower edge, to which its contents are anchored. They stay in
    // the middle of the lower 72 units however tall the banner's part above them is.
    const float contentY = TOP_PANEL_CONTENT * 0.5F;
    wiring.backButton =
        &AddIconButton(topPanel.Owner(), "BackButton", kit, pictures.leftRing, {44, contentY}, 54.0F, {0, 0});

    SceneObject& counter = topPanel.Owner().CreateChild("PrizesCounter");
    auto& counterArea = counter.AddComponent<Engine::Widget>();
    counterArea.SetAnchors({0.5F, 0}, {0.5F, 0});
    // Shifted 30 units to the right, which keeps it off the back button: on a screen 540 units
    // wide the button ends 199 units left of the middle and this area starts at 135.
    counterArea.SetAnchoredPosition({30, contentY});
    counterArea.SetSizeDelta({330, 56});
    PrizesCounterController::Wiring counterWiring;
    const std::array<const TexturePtr*, 3> counterIcons{&hudPictures.star, &pictures.badge,
                                                        &hudPictures.diamond};
    const std::array<Image**, 3> counterImages{&counterWiring.starImage, &counterWiring.badgeImage,
                                               &counterWiring.diamondImage};
    const std::array<Text**, 3> counterTexts{&counterWiring.starsCountText, &counterWiring.badgesCountText,
                                             &counterWiring.diamondsCountText};
    for (std::size_t i = 0; i < counterIcons.size(); ++i)
    {
        // Gives x = -110, 0 and 110, with the icon to the left of each point and the count to the
        // right.
        const float x = (static_cast<float>(i) - 1.0F) * 110.0F;
        *counterImages[i] = &AddImage(counter, "Icon", *counterIcons[i], {x - 24, 0}, {38, 38});
        Text& count = AddText(counter, "Count", kit, "", 28.0F, {x + 26, 0}, {60, 40});
        // Keeps the first digit next to its icon; a centred number would move away from it or
        // towards it as its length changes.
        count.SetAlignment(Engine::TextAlignment::MiddleLeft);
        *counterTexts[i] = &count;
    }
    wiring.prizesCounterController = &counter.AddComponent<PrizesCounterController>(counterWiring);

    SceneObject& review = root.CreateChild("ReviewPanel");
    review.AddComponent<Engine::Widget>().SetStretched();
    ReviewOverlayPanelController::Wiring reviewWiring;
    Image& reviewBack = AddStretched(review, "Overlay", hudPictures.panel);
    // AddStretched has turned touches off. They are needed here so that the level list cannot be
    // used behind the open review dialog.
    reviewBack.SetRaycastTarget(true);
    reviewWiring.overlayPanelImage = &reviewBack;
    SceneObject& reviewDialog = AddDialog(review, "Dialog", kit, reviewWiring.dialogPanelImage);
    reviewWiring.reviewText =
        &AddLabel(reviewDialog, "ReviewText", kit, REVIEW_KEY, 28.0F, {0, 68}, {DIALOG_TEXT_WIDTH, 120});
    reviewWiring.rateButtonController =
        &AddTextButton(reviewDialog, "RateButton", kit, REVIEW_RATE_KEY, {0, -32}, {240, 58});
    reviewWiring.cancelButtonController =
        &AddTextButton(reviewDialog, "CancelButton", kit, REVIEW_CANCEL_KEY, {0, -104}, {240, 58});
    reviewWiring.analyticsTracker = &analytics;
    reviewWiring.engineSettings = &engineSettings;
    wiring.reviewOverlayPanel = &review.AddComponent<ReviewOverlayPanelController>(reviewWiring);

    return root.AddComponent<LevelSelection::LevelSelectionController>(std::move(settings),
                                                                       std::move(wiring));
}

MenuOverlayCanvasController& MenuScreensBuilder::BuildOverlay(SceneObject& root, const Kit& kit,
                                                              Engine::Color overlayColor,
                                                              float overlayDialogAlpha,
                                                              const OverlayServices& services)
{
    MakeCanvas(root, kit, OVERLAY_SORTING_ORDER);
    MenuOverlayCanvasController::Wiring wiring;
    Image& panel = AddStretched(root, "OverlayPanel", kit.HudPictures().panel);
    panel.SetColor(overlayColor);
    // The overlay is modal: nothing behind it takes touches.
    panel.SetRaycastTarget(true);
    wiring.overlayPanel = &panel;

    // The calibration dialog comes before the settings dialog because the latter is wired to the
    // click source made here.
    CalibrationPanelController::Wiring calibrationWiring;
    SceneObject& calibration =
        AddDialog(root, "CalibrationPanel", kit, calibrationWiring.panelImage, CALIBRATION_DIALOG_SIZE);
    calibrationWiring.titleText =
        &AddLabel(calibration, "TitleText", kit, CalibrationPanelController::TITLE_KEY, 28.0F, {0, 170},
                  {DIALOG_TEXT_WIDTH, 80});
    SceneObject& mark = calibration.CreateChild("Mark");
    calibrationWiring.markImage = &mark.AddComponent<Image>();
    calibrationWiring.markImage->SetCenteredRect({0, 60}, {90, 90});
    calibrationWiring.markImage->SetTexture(kit.HudPictures().disc);
    calibrationWiring.markImage->SetRaycastTarget(false);
    calibrationWiring.statusText =
        &AddText(calibration, "StatusText", kit, "", 26.0F, {0, -50}, {DIALOG_TEXT_WIDTH, 90});
    calibrationWiring.startButtonController = &AddTextButton(
        calibration, "StartButton", kit, CalibrationPanelController::START_KEY, {-100, -160}, {180, 58});
    calibrationWiring.backButtonController = &AddTextButton(
        calibration, "BackButton", kit, CalibrationPanelController::BACK_KEY, {100, -160}, {180, 58});
    auto& clickSource =
        calibration.CreateChild("ClickSource").AddComponent<Engine::AudioSource>(services.audio);
    // The click is generated and not loaded, at the sample rate that the audio system reports.
    clickSource.SetClip(CalibrationPanelController::CreateClickClip(services.audio.SampleRate()));
    calibrationWiring.clickSource = &clickSource;
    calibrationWiring.audio = &services.audio;
    calibrationWiring.input = &services.input;
    calibrationWiring.persistencyManager = &services.persistencyManager;
    calibrationWiring.texts = &kit.Texts();
    wiring.calibrationPanel = &calibration.AddComponent<CalibrationPanelController>(calibrationWiring);

    SettingsPanelController::Wiring settingsWiring;
    SceneObject& settings =
        AddDialog(root, "SettingsPanel", kit, settingsWiring.panelImage, SETTINGS_DIALOG_SIZE);
    settingsWiring.aboutText =
        &AddLabel(settings, "AboutText", kit, ABOUT_KEY, 28.0F, {0, 190}, {DIALOG_TEXT_WIDTH, 110});
    // Both volume captions start empty. The panel writes them itself and gets the localization in
    // its wiring for this.
    settingsWiring.musicVolumeText =
        &AddText(settings, "MusicVolumeText", kit, "", 28.0F, {0, 120}, {VOLUME_SLIDER_WIDTH, 40});
    settingsWiring.musicSlider = AddVolumeSlider(settings, "MusicSlider", kit, {0, 82});
    settingsWiring.effectsVolumeText =
        &AddText(settings, "EffectsVolumeText", kit, "", 28.0F, {0, 40}, {VOLUME_SLIDER_WIDTH, 40});
    settingsWiring.effectsSlider = AddVolumeSlider(settings, "EffectsSlider", kit, {0, 2});
    // The three buttons lie 74 units apart, which leaves 16 between them. The last one ends at y =
    // -239, inside the dialog's lower edge at -270.
    settingsWiring.calibrateButtonController =
        &AddTextButton(settings, "CalibrateButton", kit, CALIBRATE_KEY, {0, -62}, {320, 58});
    settingsWiring.privacyPolicyButtonController =
        &AddTextButton(settings, "PrivacyPolicyButton", kit, PRIVACY_POLICY_KEY, {0, -136}, {320, 58});
    settingsWiring.okButtonController =
        &AddTextButton(settings, "OkButton", kit, SETTINGS_OK_KEY, {0, -210}, {180, 58});
    // The calibration's click source, shared and not owned by the settings panel.
    settingsWiring.effectsSource = &clickSource;
    settingsWiring.menuAudioManager = &services.menuAudioManager;
    settingsWiring.persistencyManager = &services.persistencyManager;
    settingsWiring.texts = &kit.Texts();
    wiring.settingsPanel = &settings.AddComponent<SettingsPanelController>(settingsWiring);

    ExitPanelController::Wiring exitWiring;
    SceneObject& exit = AddDialog(root, "ExitPanel", kit, exitWiring.panelImage);
    exitWiring.exitText =
        &AddLabel(exit, "ExitText", kit, EXIT_KEY, 34.0F, {0, 64}, {DIALOG_TEXT_WIDTH, 100});
    exitWiring.confirmButtonController =
        &AddIconButton(exit, "ConfirmButton", kit, kit.Menu().confirmRing, {-80, -56}, 92.0F);
    exitWiring.cancelButtonController =
        &AddIconButton(exit, "CancelButton", kit, kit.Menu().closeRing, {80, -56}, 92.0F);
    wiring.exitPanel = &exit.AddComponent<ExitPanelController>(exitWiring);

    wiring.engineSettings = &services.engineSettings;
    wiring.overlayDialogAlpha = overlayDialogAlpha;
    return root.AddComponent<MenuOverlayCanvasController>(wiring);
}

AdsResolveHelper& MenuScreensBuilder::BuildBannerSpace(SceneObject& root, const Kit& kit, float height)
{
    MakeCanvas(root, kit, BANNER_SORTING_ORDER);
    // Without a picture and without opacity, the strip shows nothing and takes no touches. It
    // merely marks the banner's rectangle for the helper that receives it.
    Image& space = AddStrip(root, "BannerPanel", nullptr, 1, 0, height);
    space.SetColor(CLEAR);
    return root.AddComponent<AdsResolveHelper>(&space);
}

Engine::SceneTemplate MenuScreensBuilder::LevelCardTemplate(const Kit& kit)
{
    // The kit is captured by value because the template outlives the call that made it: cards can
    // be built after the kit in MenuSceneBuilder::Build, a local there, is gone. A capture by
    // reference would dangle.
    return Engine::SceneTemplate("LevelCard", [kit](SceneObject& root) { BuildLevelCard(root, kit); });
}

} // namespace Korvale::Tavrine::Menu
