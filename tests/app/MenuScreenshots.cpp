// Screenshots of the menu scene of the shipped game, drawn by the real renderer in a hidden window
// and driven by scripted touches: the main menu with the scenery's note bars flying behind it, level
// selection on a level the player has opened (with its stars, a won mode and a locked one, and
// neighbours on both sides), halfway through the turn to the next level, and on the last level the
// player can open (with the lock panel telling what the next level asks for), the settings, and
// the calibration screen while the player taps along and with its result. Each picture is
// then read back and probed where its parts were laid out, in the selected level's colours.
//   menu_screenshots WIDTH HEIGHT CONTENT_DIR OUT_DIR
// Prints one line per check and exits with 0 when all of them pass.

#include "app/GameScenes.h"
#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/HiddenWindowEngine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/scene/ui/TextButtonController.h"
#include "menu/CalibrationPanelController.h"
#include "menu/MenuController.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/MenuNoteBarController.h"
#include "menu/MenuOverlayCanvasController.h"
#include "menu/MenuSceneBuilder.h"
#include "menu/PlayButtonController.h"
#include "menu/RootMenuController.h"
#include "menu/SettingsPanelController.h"
#include "menu/StartButtonController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "menu/levelselection/LevelDetailStarsController.h"
#include "menu/levelselection/LevelSelectionController.h"
#include "menu/levelselection/LockPanelControllerController.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace Korvale;
using Engine::Color;
using Engine::Vector2;
using Tavrine::Menu::LevelSelection::LevelSelectionController;

// A point of a picture and what must be seen there.
struct Probe
{
    // Printed with the result of the check, so it says in words what is expected at the point.
    std::string name;
    // In screen pixels with y growing upwards, the same space in which widgets are laid out and
    // touches are given.
    Vector2 point;
    // Gets the colour read from the saved picture, channels from 0 to 1, and returns whether it is
    // acceptable.
    std::function<bool(Color)> test;
};

// A saved picture with the probes to run on it. Probes are gathered while the scene still stands
// in the pictured state, because their points come from live widgets, but they are tested only
// after the whole walk through the menu.
struct Shot
{
    std::filesystem::path file;
    std::vector<Probe> probes;
};

// Averages two opposite corners, which gives the middle of a rectangle even if it is rotated. The
// corners are used directly as screen pixels, so the result serves both as a probe point and as a
// touch position.
Vector2 ScreenCentre(const Engine::Widget& widget)
{
    const auto corners = widget.GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5F, (corners[0].y + corners[2].y) * 0.5F};
}

// Sum of the three channel differences, from 0 for equal colours to 3 for black against white;
// alpha is ignored. A limit of 0.06 therefore allows about 15 steps of 255, shared between the
// three channels.
float Distance(Color a, Color b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The colour, or the colour darkened by the panels' top-to-bottom shading.
std::function<bool(Color)> Shaded(Color expected, float minShade)
{
    // Tries each shade from minShade up to full brightness in steps of 0.01. With 0.75 that is
    // 0.75, 0.76 and so on to 1. The limit of 1.0001 absorbs the rounding of the repeated
    // additions, so the unshaded colour is still tried. The values are captured by copy because
    // the test runs long after this function has returned.
    return [expected, minShade](Color seen)
    {
        for (float shade = minShade; shade <= 1.0001F; shade += 0.01F)
        {
            if (Distance(seen, {expected.r * shade, expected.g * shade, expected.b * shade, 1}) < 0.06F)
            {
                return true;
            }
        }
        return false;
    };
}

std::function<bool(Color)> Near(Color expected)
{
    // Starting at full brightness leaves a single pass of the loop, so only the colour itself is
    // accepted, within the same 0.06.
    return Shaded(expected, 1.0F);
}

// Linear blend: t = 0 gives a, t = 1 gives b. The result is opaque whatever the alpha of the
// inputs.
Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A colour on the way from `from` to `to`: the background where the gradient lies over it.
std::function<bool(Color)> Between(Color from, Color to)
{
    // Samples 51 blends, 0.02 apart. Two colours differ by at most 3 in Distance, so neighbouring
    // samples are at most 0.06 apart and a true blend lies within about 0.03 of one of them. The
    // tolerance of 0.06 thus leaves no gaps along the way.
    return [from, to](Color seen)
    {
        for (float t = 0.0F; t <= 1.0001F; t += 0.02F)
        {
            if (Distance(seen, Mix(from, to, t)) < 0.06F)
            {
                return true;
            }
        }
        return false;
    };
}

// The opposite of Near, with a margin: a colour closer than 0.06 passes Near, one farther than
// 0.15 passes this, and one in between passes neither, so a doubtful colour fails whichever test
// is used.
std::function<bool(Color)> FarFrom(Color other)
{
    return [other](Color seen)
    {
        return Distance(seen, other) > 0.15F;
    };
}

// Holds the engine, the services and the pictures taken so far. Progress must be seeded before the
// menu is opened, and the menu opened before anything is found, tapped or photographed.
class MenuShots
{
public:
    // Throws when the hidden window cannot be opened. The destructor does not run for an object
    // whose constructor threw, so it can rely on the engine being there.
    MenuShots(int width, int height, const std::filesystem::path& content, const std::filesystem::path& out)
        : size{static_cast<float>(width), static_cast<float>(height)}
        , outDirectory(out)
    {
        std::string reason;
        engine = Engine::HiddenWindowEngine::Open({width, height, 96.0F, content, out / "data"}, reason);
        if (!engine)
        {
            throw std::runtime_error(reason);
        }
        Tavrine::Common::Services::Options serviceOptions;
        serviceOptions.developmentMode = true;
        // Built on the engine's context, so the engine has to exist first and has to outlive the
        // services.
        services = std::make_unique<Tavrine::Common::Services>(Host().Context(), std::move(serviceOptions));
        services->VerifyInitialization();
    }

    ~MenuShots()
    {
        // The scenes were registered with a reference to the services, so the open scene is closed
        // while they still exist. The services go next, and the engine, whose context they use, is
        // destroyed last with the members.
        Host().Scenes().CloseActiveScene();
        services.reset();
    }

    // Two stars and a won Strict mode on the first level, the second level opened with one star:
    // three stars in all, one short of the third level.
    void SeedProgress()
    {
        auto& persistency = services->PersistencyManager();
        Record("tutorial").SetFinishedCount(1);
        auto& first = Record("dawnfield");
        first.SetStarsCount(2);
        first.SetNotSustainedFinished(true);
        first.AddDiamondsSafe(7);
        auto& second = Record("tidepool");
        second.SetLocked(false);
        second.SetStarsCount(1);
        // The root and first level pictures are probed in this level's colours, so the menu has to
        // open on it.
        persistency.GeneralInfo().SetLastLevelId(Level("dawnfield").Id());
        // Comes after the individual records are filled in, because the aggregate is brought up to
        // date from the persistency manager handed to it.
        persistency.AggregateModel().Update(&persistency);
    }

    // Loading is only requested by the asynchronous call; applying the pending changes makes the
    // menu the active scene, which Find depends on. The frames that follow let it start up before
    // it is used.
    void OpenMenu()
    {
        Tavrine::App::RegisterGameScenes(Host().Scenes(), *services);
        Host().Scenes().LoadSceneAsync(Tavrine::Menu::MenuSceneBuilder::SCENE_NAME);
        Host().Scenes().ApplyPendingChanges();
        Run(20);
    }

    // The active scene must contain a T, as the result is dereferenced directly. The reference
    // belongs to that scene and is good only while the scene stays open.
    template <class T> T& Find() { return *Host().Scenes().ActiveScene()->FindComponent<T>(true); }

    // Each frame advances the engine by a fixed sixtieth of a second, so waits are counted in
    // frames: 30 are half a second, 300 are five seconds.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine->RunFrame(1.0 / 60.0);
        }
    }

    // Press and release fall in separate frames, so the interface sees the finger down before it
    // is lifted. The point is taken once, so the release lands where the press did even if the
    // widget moves or changes size in between.
    void Tap(const Engine::Widget& widget)
    {
        const Vector2 point = ScreenCentre(widget);
        engine->Input().BeginTouch(1, point);
        Run(1);
        engine->Input().EndTouch(1, point);
        Run(1);
    }

    // Presses Space about `lag` seconds after each click of the running calibration is heard, from
    // click `begin` until
    // click `end` has been tapped or the run ends.
    void TapAlong(Tavrine::Menu::CalibrationPanelController& calibration, double lag, int begin, int end)
    {
        Engine::AudioSystem& audio = Host().Context().audio;
        int next = begin;
        while (calibration.IsRunning() && next < end)
        {
            // Odd clicks are answered 8 ms later than even ones, so the taps are not perfectly
            // even: with a lag of 0.045 they come 45 and 53 ms after the click is heard. The
            // output latency is added because a click is heard later than the clock says it is
            // played.
            const double due = calibration.ClickTime(next) + audio.OutputLatency() + lag + (next % 2) * 0.008;
            const double clockNextFrame = audio.ClockTime() + 1.0 / 60.0;
            // Presses in the frame within which the due time falls, passing how far the due time
            // lies before that frame's end. With the clock at 10.000 and a tap due at 10.010, the
            // next frame is at about 10.017 and the key is given 0.007, so the timing is finer
            // than a frame.
            if (clockNextFrame >= due)
            {
                engine->Input().PressKey(Engine::Key::Space, clockNextFrame - due);
                Run(1);
                // Released before the next click is awaited, so that the next tap counts as a new
                // press and not as a key held down.
                engine->Input().ReleaseKey(Engine::Key::Space);
                ++next;
            }
            Run(1);
        }
    }

    // Goes from the name to the registry's own entry, from its address to the index, and from the
    // index to the specification. An unknown name throws in Level.
    const Tavrine::Game::Level::LevelSpecification& Specification(const char* resourceName)
    {
        const auto& registry = services->LevelRegistry();
        return registry.GetLevelSpecification(registry.GetLevelIndex(&Level(resourceName)));
    }

    // Draws one more frame into the file; the probes were laid out on the frame before.
    bool Take(Shot& shot)
    {
        // The request has to come before the frame that is to be captured, and the result can be
        // collected only once that frame has run.
        Host().Renderer().RequestScreenshot(shot.file);
        Run(1);
        const auto result = Host().Renderer().TakeScreenshotResult();
        // Without a result there is no message to print, so the two kinds of failure are told
        // apart. A failed picture is not added to the list, and the caller stops the walk.
        if (!result || !result->succeeded)
        {
            std::printf("FAIL %s: %s\n", shot.file.filename().c_str(),
                        result ? result->message.c_str() : "no picture");
            return false;
        }
        // Stores a copy, so all probes must be added to the shot before it is taken; later ones
        // would not be checked.
        shots.push_back(shot);
        return true;
    }

    const std::vector<Shot>& Shots() const { return shots; }
    Engine::EngineHost& Host() const { return engine->Host(); }
    std::filesystem::path Out(const char* name) const { return outDirectory / name; }
    Vector2 Size() const { return size; }

private:
    // Searches the registry by resource name and returns its own entry, whose address
    // Specification relies on. A missing level throws, which ends the program with exit code 1.
    const Tavrine::Game::Level::LevelInfo& Level(const char* resourceName)
    {
        const auto& registry = services->LevelRegistry();
        for (int i = 0; i < registry.LevelsCount(); ++i)
        {
            if (registry.GetLevelInfo(i).ResourceName() == resourceName)
            {
                return registry.GetLevelInfo(i);
            }
        }
        throw std::runtime_error(std::string("There is no level ") + resourceName);
    }
    // The stored progress of a level, open to change. Records are kept by level id, so the name is
    // resolved first.
    Tavrine::Common::Persistency::Model::LevelPersistentInfo& Record(const char* resourceName)
    {
        return services->PersistencyManager().GetLevelInfo(Level(resourceName).Id());
    }

    Vector2 size;
    std::filesystem::path outDirectory;
    // Declared before the services so that it is destroyed after them: members go in reverse
    // order.
    std::unique_ptr<Engine::HiddenWindowEngine> engine;
    std::unique_ptr<Tavrine::Common::Services> services;
    std::vector<Shot> shots;
};

// Expects four bytes per pixel in the order red, green, blue, alpha, which Check arranges. Points
// are cut to whole pixels and clamped to the picture, so one outside reads the nearest edge pixel.
// In a picture 720 high, a point at y = 3 reads row 716.
Color PixelAt(const SDL_Surface& image, Vector2 point)
{
    const int x = std::clamp(static_cast<int>(point.x), 0, image.w - 1);
    // Screen points grow upwards, picture rows downwards.
    const int y = std::clamp(image.h - 1 - static_cast<int>(point.y), 0, image.h - 1);
    // Rows are stepped by the pitch, their length in bytes, which may include padding beyond the
    // width times four.
    const auto* bytes = static_cast<const Uint8*>(image.pixels) + y * image.pitch + x * 4;
    return {bytes[0] / 255.0F, bytes[1] / 255.0F, bytes[2] / 255.0F, 1};
}

// Returns the number of failed probes. An unreadable file counts as one failure, and its probes
// are not run.
int Check(const Shot& shot)
{
    SDL_Surface* loaded = IMG_Load(shot.file.c_str());
    if (loaded == nullptr)
    {
        std::printf("FAIL %s: unreadable: %s\n", shot.file.filename().c_str(), IMG_GetError());
        return 1;
    }
    // The loader chooses a layout to suit the file, for example three bytes per pixel without
    // alpha, so the picture is brought to the one layout PixelAt reads. The format's name runs
    // from the highest byte to the lowest, which on a little-endian machine puts red first in
    // memory. The conversion makes a new surface, so the loaded one is released straight after.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    int failures = 0;
    for (const Probe& probe : shot.probes)
    {
        const Color seen = PixelAt(*image, probe.point);
        const bool passed = probe.test(seen);
        failures += passed ? 0 : 1;
        std::printf("%s %s: %s at (%.0f, %.0f) is (%.0f, %.0f, %.0f)\n", passed ? "ok  " : "FAIL",
                    shot.file.filename().c_str(), probe.name.c_str(), probe.point.x, probe.point.y,
                    seen.r * 255, seen.g * 255, seen.b * 255);
    }
    SDL_FreeSurface(image);
    return failures;
}

// Walks through the menu in one session, so each picture starts from the state the previous one
// left. A picture that cannot be taken ends the walk with 1. The saved files are read back only at
// the end, which works because the probes carry their points and expected colours with them.
int Run(int width, int height, const std::filesystem::path& content, const std::filesystem::path& out)
{
    MenuShots menu(width, height, content, out);
    menu.SeedProgress();
    menu.OpenMenu();
    const Vector2 corner{3, 3};
    // Long enough for the scenery's notes to fade in and stream across the view.
    menu.Run(300);

    const auto& root = menu.Find<Tavrine::Menu::RootMenuController>().Parts();
    const auto& first = menu.Specification("dawnfield").appearanceConfig;
    // Pixels per canvas unit, so that offsets given in the layout's units land on the same part of
    // a widget at any window size.
    const float rootScale =
        root.playButton->Owner().Parent()->GetComponent<Engine::Canvas>()->CurrentScaleFactor();
    Shot rootShot{menu.Out("root.png"), {}};
    // The gradient lies along the bottom of the view and fades out before the top.
    rootShot.probes.push_back({"background at the bottom between the level's menu and gradient colours",
                               corner, Between(first.menuBackColor, first.menuBackGradientColor)});
    rootShot.probes.push_back({"background at the top in the level's menu colour",
                               {3, menu.Size().y - 3},
                               Near(first.menuBackColor)});
    const auto& environment = menu.Find<Tavrine::Menu::MenuEnvironmentController>();
    const Engine::Camera& camera = menu.Find<Engine::Camera>();
    int barsProbed = 0;
    // The bars move, so suitable ones are looked for at this moment, and two are enough.
    for (const Tavrine::Menu::MenuNoteBarController* bar : environment.NoteBars())
    {
        const Engine::Vector3 place = camera.WorldToScreenPoint(bar->Owner().GetTransform().Position());
        // Only the top and bottom fifths count, away from the menu's own parts in the middle. With
        // the 20 pixel margin below, a view 1000 high leaves 20 to 200 and 800 to 980.
        const bool clearOfTheScreens = place.y < menu.Size().y * 0.2F || place.y > menu.Size().y * 0.8F;
        // A bar that is still fading would be mixed with the background and miss its note colours,
        // so nearly full visibility is required.
        if (bar->DepthVisibility() > 0.99F && place.x > 20 && place.x < menu.Size().x - 20 && place.y > 20 &&
            place.y < menu.Size().y - 20 && clearOfTheScreens && barsProbed < 2)
        {
            ++barsProbed;
            rootShot.probes.push_back({"a note bar in the level's note colours",
                                       {place.x, place.y},
                                       Between(first.menuNoteColor, first.menuNoteStrokeColor)});
        }
    }
    // Without this, a picture with no bars at all would pass, since no probe would ask for one.
    if (barsProbed == 0)
    {
        std::printf("FAIL root.png: no note bar flies in plain sight\n");
        return 1;
    }
    const Vector2 play = ScreenCentre(*root.playButton->ImageButton().BackImage());
    // Probed 50 units left of the centre, because the centre itself is covered by the play symbol,
    // which has a probe of its own.
    rootShot.probes.push_back(
        {"play button's disc", {play.x - 50 * rootScale, play.y}, Near(first.rootStrokeUIColor)});
    rootShot.probes.push_back(
        {"play symbol", ScreenCentre(*root.playButton->PlayImage()), Near(first.rootForegroundUIColor)});
    if (!menu.Take(rootShot))
    {
        return 1;
    }

    menu.Tap(*root.playButton->ImageButton().BackImage());
    menu.Run(30);
    auto& selection = menu.Find<LevelSelectionController>();
    const auto& card = selection.SelectedLevelDetail().Parts();
    // Level selection has its own canvas, so its scale is read afresh and not taken from the root
    // menu.
    const float scale = selection.Owner().GetComponent<Engine::Canvas>()->CurrentScaleFactor();
    const Vector2 side{3, menu.Size().y * 0.5F};
    Shot unlocked{menu.Out("level-unlocked.png"), {}};
    unlocked.probes.push_back({"background between the level's menu and gradient colours", side,
                               Between(first.menuBackColor, first.menuBackGradientColor)});
    unlocked.probes.push_back({"top panel in the level's panel colour",
                               ScreenCentre(*selection.Parts().topPanel),
                               Shaded(first.panelHorizontalColor, 0.75F)});
    const Vector2 cardCentre = ScreenCentre(*card.menuPanel->GetComponent<Engine::Image>());
    // Only asks that the card stands out from the background.
    unlocked.probes.push_back({"card body",
                               {cardCentre.x - 150 * scale, cardCentre.y + 100 * scale},
                               FarFrom(first.menuBackColor)});
    // Each place holds an empty and a full star, in this order.
    const Engine::SceneObject& stars = card.starsController->Owner();
    // Steps over pairs, so i / 2 is the place: children 0 and 1 share the first, 2 and 3 the
    // second. With two stars seeded, the first two places must show the prize colour. At i = 4 the
    // place is the third, which must not.
    for (std::size_t i = 0; i < stars.ChildCount(); i += 2)
    {
        const Vector2 place = ScreenCentre(*stars.Child(i).GetComponent<Engine::Image>());
        const bool won = i / 2 < 2;
        unlocked.probes.push_back({std::string(won ? "full" : "empty") + " star " + std::to_string(i / 2 + 1),
                                   place, won ? Near(first.prizesColor) : FarFrom(first.prizesColor)});
    }
    const Vector2 badge = ScreenCentre(*card.startNotSustainedButton->BadgeImage());
    unlocked.probes.push_back(
        {"won Strict mode's badge", {badge.x, badge.y + 7 * scale}, Near(first.prizesColor)});
    const Vector2 lockPoint = ScreenCentre(*card.startPerfectButton->LockImage());
    // In the level's colour for closed modes, lightened where the card would swallow it.
    const Color lockColor = card.startPerfectButton->LockImage()->GetColor();
    unlocked.probes.push_back({"closed Perfect mode's lock, legible on the card",
                               {lockPoint.x, lockPoint.y - 8 * scale},
                               Near(lockColor)});
    unlocked.probes.push_back({"closed Perfect mode's lock, not the level's own closed colour",
                               {lockPoint.x, lockPoint.y - 8 * scale},
                               FarFrom(first.disabledColor)});
    if (!menu.Take(unlocked))
    {
        return 1;
    }

    menu.Tap(*selection.Parts().listRightButton->BackImage());
    // Ten frames stop the turn while it is still under way; the colours are then read from the
    // environment as they stand at that moment.
    menu.Run(10);
    const auto& second = menu.Specification("tidepool").appearanceConfig;
    Shot browsing{menu.Out("level-browsing.png"), {}};
    const Color halfwaySolid = environment.SolidColor();
    browsing.probes.push_back({"background blending towards the next level's colours", side,
                               Between(halfwaySolid, environment.GradientColor())});
    // If the turn had not begun or were already over, the probe above would still pass, as it
    // compares the picture with the environment's own colours. This makes sure that the blend is
    // away from both ends.
    if (Distance(halfwaySolid, first.menuBackColor) < 0.02F ||
        Distance(halfwaySolid, second.menuBackColor) < 0.02F)
    {
        std::printf("FAIL level-browsing.png: the colours are not between the two levels'\n");
        return 1;
    }
    if (!menu.Take(browsing))
    {
        return 1;
    }
    // Lets the turn finish, so that the second level's colours are in place.
    menu.Run(30);
    const auto& lock = selection.Parts().rightLockPanel->Parts();
    Shot locked{menu.Out("level-locked.png"), {}};
    locked.probes.push_back({"background between the second level's menu and gradient colours", side,
                             Between(second.menuBackColor, second.menuBackGradientColor)});
    // The seeded progress has three stars, one fewer than the next level asks for, so the star
    // keeps the full prize colour while the diamond, already satisfied, must look different.
    locked.probes.push_back(
        {"lock panel's star, a requirement not met", ScreenCentre(*lock.starIcon), Near(second.prizesColor)});
    locked.probes.push_back({"lock panel's diamond, a requirement met and faded",
                             ScreenCentre(*lock.diamondIcon), FarFrom(second.prizesColor)});
    if (!menu.Take(locked))
    {
        return 1;
    }

    // Level selection is left first, because the settings button belongs to the root menu. Its
    // parts, found at the start, are still good since the scene has not changed.
    menu.Tap(*selection.Parts().backButton->BackImage());
    menu.Run(30);
    menu.Tap(*root.settingsButton->BackImage());
    menu.Run(10);
    auto& overlay = menu.Find<Tavrine::Menu::MenuOverlayCanvasController>();
    const auto& settings = overlay.Parts().settingsPanel->Parts();
    Shot settingsShot{menu.Out("settings.png"), {}};
    // The overlay dims the menu to near black; the dialog stands out from it.
    settingsShot.probes.push_back({"settings dialog lighter than the dimmed menu",
                                   ScreenCentre(*settings.panelImage),
                                   [](Color seen)
                                   {
                                       return seen.r + seen.g + seen.b > 0.3F;
                                   }});
    // Both volumes start full: each knob at its track's right end, the track filled.
    for (const auto* volume : {&settings.musicSlider, &settings.effectsSlider})
    {
        // The knob's centre follows the volume, so this finds it wherever it stands on the track.
        settingsShot.probes.push_back({"volume slider's knob in the text colour",
                                       ScreenCentre(*volume->knobImage),
                                       Near(volume->knobImage->GetColor())});
        // At full volume the fill covers the middle of the track and the knob is away at the end,
        // so the centre shows the fill colour. Some darkening is allowed for shading.
        settingsShot.probes.push_back({"volume slider's filled track", ScreenCentre(*volume->trackImage),
                                       Shaded(volume->fillImage->GetColor(), 0.8F)});
    }
    // The corner lies outside the dialog. Its limit of 0.2 and the dialog's of 0.3, on a sum that
    // runs to 3, keep the two apart.
    settingsShot.probes.push_back({"dimmed menu at the corner", corner,
                                   [](Color seen)
                                   {
                                       return seen.r + seen.g + seen.b < 0.2F;
                                   }});
    if (!menu.Take(settingsShot))
    {
        return 1;
    }

    // Calibration is reached through the settings dialog, which is still open from the picture
    // before.
    menu.Tap(*settings.calibrateButtonController->ButtonText());
    auto& calibration = *overlay.Parts().calibrationPanel;
    menu.Tap(*calibration.Parts().startButtonController->ButtonText());
    // Answers the first twelve clicks, numbers 0 to 11, and returns with the calibration still
    // going, so the picture shows it in progress.
    menu.TapAlong(calibration, 0.045, 0, 12);
    const Engine::Color markColor = calibration.Parts().markImage->GetColor();
    Shot tapping{menu.Out("calibration-tapping.png"), {}};
    tapping.probes.push_back(
        {"pulsing mark in the text colour", ScreenCentre(*calibration.Parts().markImage), Near(markColor)});
    if (!menu.Take(tapping))
    {
        return 1;
    }
    // Resumes at click 12, where the first call stopped, so no click is answered twice. It returns
    // after click 31 or as soon as the run ends, and a few more frames let the result appear.
    menu.TapAlong(calibration, 0.045, 12, 32);
    menu.Run(5);
    Shot result{menu.Out("calibration-result.png"), {}};
    result.probes.push_back(
        {"mark at rest in the text colour", ScreenCentre(*calibration.Parts().markImage), Near(markColor)});
    if (!menu.Take(result))
    {
        return 1;
    }

    // All pictures are checked even after one has failed, so a single run reports each wrong
    // probe.
    int failures = 0;
    for (const Shot& shot : menu.Shots())
    {
        failures += Check(shot);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

// Exits with 2 for a wrong number of arguments and with 1 when a check or a picture fails or an
// exception is thrown, such as when the window cannot be opened.
int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "Usage: menu_screenshots WIDTH HEIGHT CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    try
    {
        return Run(std::atoi(argv[1]), std::atoi(argv[2]), argv[3], argv[4]);
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "menu_screenshots: %s\n", failure.what());
        return 1;
    }
}
