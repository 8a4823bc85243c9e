// How opaque the notes of a shipped level are drawn by the real renderer, in the blind mode and in
// the default one, at the same moments of the level: when a note is 85 % of its way to its gizmo and
// when a note has reached it. At each moment the frame is drawn again without time passing, with
// only the notes' blocks over a black and then a white background (a block's opacity is how little
// the background shows through it), and with only their halos over black.
//   blind_note_shots WIDTH HEIGHT CONTENT_DIR OUT_DIR
// Prints one line per check and exits with 0 when all of them pass.

#include "app/GameScenes.h"
#include "common/Services.h"
#include "engine/host/HiddenWindowEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawGroup.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/CircularNoteController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/NoteBarGlowController.h"
#include "tests/app/Screenshot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{

using namespace Korvale;
using Engine::Color;
using Engine::Vector2;
using Tavrine::Game::General::GameMode;
using Tavrine::Game::Scene::Planet::CircularNoteBarController;

constexpr const char* LEVEL = "dawnfield";
constexpr int MAX_FRAMES = 60 * 60;

// A short note's bar that is on its way, found by its staff's side and its beat so that the same
// bar is found again in the other mode's run.
struct BarKey
{
    bool left = false;
    double beat = 0.0;
};

// A moment of the level: the frame, the bar looked at and how far it was on its way.
struct Moment
{
    const char* name;
    int frame = 0;
    BarKey bar;
    float way = 0.0F;
};

// What one mode's run saw of a bar at a moment.
struct Seen
{
    float way = 0.0F;
    float opacity = 0.0F;
    int halo = 0;
};

class GameShots
{
public:
    GameShots(int width, int height, const std::filesystem::path& content, const std::filesystem::path& out,
              GameMode mode)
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
        services = std::make_unique<Tavrine::Common::Services>(Host().Context(), std::move(serviceOptions));
        services->VerifyInitialization();
        services->GameCharacteristic().SetupGame(&Level(LEVEL), Tavrine::Game::General::GameDifficulty::Easy,
                                                 mode);
        Tavrine::App::RegisterGameScenes(Host().Scenes(), *services);
        Host().Scenes().LoadSceneAsync(Tavrine::Game::Scene::GameSceneBuilder::SCENE_NAME);
        Host().Scenes().ApplyPendingChanges();
    }

    ~GameShots()
    {
        Host().Scenes().CloseActiveScene();
        services.reset();
    }

    GameShots(const GameShots&) = delete;
    GameShots& operator=(const GameShots&) = delete;

    int Frame() const { return frame; }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine->RunFrame(1.0 / 60.0);
            ++frame;
        }
    }

    // The running short-note bars of a note that is not collapsing with a canceled cycle.
    std::vector<CircularNoteBarController*> RunningBars() const
    {
        std::vector<CircularNoteBarController*> bars;
        ForEachObject(
            [&bars](Engine::SceneObject& object)
            {
                auto* bar = object.GetComponent<CircularNoteBarController>();
                if (bar != nullptr && typeid(*bar) == typeid(CircularNoteBarController) && bar->IsRunning() &&
                    !bar->NoteController()->IsCollapsing())
                {
                    bars.push_back(bar);
                }
            });
        return bars;
    }

    static BarKey KeyOf(const CircularNoteBarController& bar)
    {
        return {bar.Staff()->IsLeft(), bar.BeatPosition()};
    }

    CircularNoteBarController* Find(BarKey key) const
    {
        for (CircularNoteBarController* bar : RunningBars())
        {
            const BarKey seen = KeyOf(*bar);
            if (seen.left == key.left && std::abs(seen.beat - key.beat) < 1e-6)
            {
                return bar;
            }
        }
        return nullptr;
    }

    // Draws the frame again without time passing, with only the bars' blocks or only their halos
    // over the given background; everything else of the world and the interface is left out.
    std::unique_ptr<Testing::Screenshot> Redraw(const std::string& name, bool blocks, Color background)
    {
        std::vector<std::function<void()>> restore;
        ForEachObject(
            [&](Engine::SceneObject& object)
            {
                if (object.GetComponent<Engine::DrawGroup>() != nullptr && object.IsActiveSelf())
                {
                    object.SetActive(false);
                    restore.emplace_back([&object] { object.SetActive(true); });
                }
                auto* drawable = object.GetComponent<Engine::Drawable>();
                if (drawable == nullptr || !drawable->IsEnabled())
                {
                    return;
                }
                const bool isBlock = object.GetComponent<CircularNoteBarController>() != nullptr;
                const bool isHalo =
                    object.GetComponent<Tavrine::Game::Scene::Planet::NoteBarGlowController>() != nullptr;
                if ((blocks && isBlock) || (!blocks && isHalo))
                {
                    return;
                }
                drawable->SetEnabled(false);
                restore.emplace_back([drawable] { drawable->SetEnabled(true); });
            });
        Engine::Camera& camera = *Host().Scenes().ActiveScene()->FindComponent<Engine::Camera>();
        const Color ownBackground = camera.BackgroundColor();
        camera.SetBackgroundColor(background);
        const std::filesystem::path file = outDirectory / (name + ".png");
        Host().Renderer().RequestScreenshot(file);
        Host().RunFrame();
        camera.SetBackgroundColor(ownBackground);
        for (const auto& undo : restore)
        {
            undo();
        }
        const auto result = Host().Renderer().TakeScreenshotResult();
        if (!result || !result->succeeded)
        {
            throw std::runtime_error("No picture " + file.string() + ": " +
                                     (result ? result->message : std::string("none")));
        }
        return Testing::Screenshot::Load(file.c_str());
    }

    // The bar's centre in the picture, rows from the top.
    std::pair<int, int> PictureCentre(const CircularNoteBarController& bar) const
    {
        const Engine::Camera& camera = *Host().Scenes().ActiveScene()->FindComponent<Engine::Camera>();
        const Engine::Vector3 screen = camera.WorldToScreenPoint(bar.Owner().GetTransform().Position());
        return {static_cast<int>(screen.x), static_cast<int>(size.y) - 1 - static_cast<int>(screen.y)};
    }

    // The bar's opacity and its halo's brightness (summed channels) at its centre, from three
    // redraws of the current frame.
    Seen Look(const std::string& name, BarKey key)
    {
        CircularNoteBarController* bar = Find(key);
        if (bar == nullptr)
        {
            throw std::runtime_error("The bar of " + name + " is not running in this run.");
        }
        const float way = bar->GetRelativeFrontPosition();
        const auto [x, y] = PictureCentre(*bar);
        const auto overBlack = Redraw(name + "-blocks-black", true, {0, 0, 0, 1});
        const auto overWhite = Redraw(name + "-blocks-white", true, {1, 1, 1, 1});
        const auto halos = Redraw(name + "-halos", false, {0, 0, 0, 1});
        if (Find(key) == nullptr || bar->GetRelativeFrontPosition() != way)
        {
            throw std::runtime_error("The bar of " + name + " moved while its frame was drawn again.");
        }
        const Testing::Pixel black = overBlack->At(x, y);
        const Testing::Pixel white = overWhite->At(x, y);
        const Testing::Pixel halo = halos->At(x, y);
        // Over white the background shows through by (1 - opacity) more than over black.
        const float showsThrough =
            static_cast<float>((white.r - black.r) + (white.g - black.g) + (white.b - black.b)) /
            (3.0F * 255.0F);
        return {way, 1.0F - showsThrough, halo.r + halo.g + halo.b};
    }

private:
    Engine::EngineHost& Host() const { return engine->Host(); }

    const Tavrine::Game::Level::LevelInfo& Level(const char* resourceName) const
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

    void ForEachObject(const std::function<void(Engine::SceneObject&)>& visit) const
    {
        const std::function<void(Engine::SceneObject&)> walk = [&](Engine::SceneObject& object)
        {
            visit(object);
            for (std::size_t i = 0; i < object.ChildCount(); ++i)
            {
                walk(object.Child(i));
            }
        };
        const Engine::Scene& scene = *Host().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
        {
            walk(scene.Root(i));
        }
    }

    Vector2 size;
    std::filesystem::path outDirectory;
    std::unique_ptr<Engine::HiddenWindowEngine> engine;
    std::unique_ptr<Tavrine::Common::Services> services;
    int frame = 0;
};

// Plays on until a bar is within [from, to] of its way.
std::optional<Moment> FindMoment(GameShots& game, const char* name, float from, float to)
{
    while (game.Frame() < MAX_FRAMES)
    {
        game.Run(1);
        for (CircularNoteBarController* bar : game.RunningBars())
        {
            const float way = bar->GetRelativeFrontPosition();
            if (way >= from && way <= to)
            {
                return Moment{name, game.Frame(), GameShots::KeyOf(*bar), way};
            }
        }
    }
    return std::nullopt;
}

struct Check
{
    std::string what;
    bool passed;
    float figure;
};

int RunShots(int width, int height, const std::filesystem::path& content, const std::filesystem::path& out)
{
    std::vector<Moment> moments;
    std::vector<Seen> blind;
    {
        GameShots game(width, height, content, out / "blind", GameMode::BlindNotSustained);
        for (const auto& [name, from, to] :
             {std::tuple{"way85", 0.84F, 0.86F}, std::tuple{"atGizmo", 1.0F, 1.0F}})
        {
            const std::optional<Moment> moment = FindMoment(game, name, from, to);
            if (!moment)
            {
                std::printf("FAIL no bar came to %s in %d frames\n", name, MAX_FRAMES);
                return 1;
            }
            moments.push_back(*moment);
            blind.push_back(game.Look(name, moment->bar));
        }
    }
    std::vector<Seen> sustained;
    {
        GameShots game(width, height, content, out / "sustained", GameMode::Sustained);
        for (const Moment& moment : moments)
        {
            game.Run(moment.frame - game.Frame());
            sustained.push_back(game.Look(moment.name, moment.bar));
        }
    }
    for (std::size_t i = 0; i < moments.size(); ++i)
    {
        std::printf("%-8s frame %4d, way %.3f: blind opacity %.3f halo %3d, sustained way %.3f opacity %.3f "
                    "halo %3d\n",
                    moments[i].name, moments[i].frame, blind[i].way, blind[i].opacity, blind[i].halo,
                    sustained[i].way, sustained[i].opacity, sustained[i].halo);
    }
    const Seen& way85Blind = blind[0];
    const Seen& way85Sustained = sustained[0];
    const Seen& gizmoBlind = blind[1];
    const Seen& gizmoSustained = sustained[1];
    const float share = way85Sustained.opacity > 0 ? way85Blind.opacity / way85Sustained.opacity : 0;
    const Check checks[] = {
        {"both runs see the bars at the same places of their way",
         std::abs(way85Blind.way - way85Sustained.way) < 1e-4F &&
             std::abs(gizmoBlind.way - gizmoSustained.way) < 1e-4F,
         gizmoSustained.way},
        {"at 85 % a blind note is drawn at about a quarter of its opacity", share > 0.18F && share < 0.32F,
         share},
        {"at 85 % its halo is dimmed as much or more", way85Blind.halo * 3 < way85Sustained.halo + 3,
         static_cast<float>(way85Blind.halo)},
        {"at the gizmo a blind note is not drawn", gizmoBlind.opacity < 0.02F, gizmoBlind.opacity},
        {"at the gizmo a blind note has no halo", gizmoBlind.halo <= 3, static_cast<float>(gizmoBlind.halo)},
        {"at the gizmo a note of the default mode is fully opaque", gizmoSustained.opacity > 0.98F,
         gizmoSustained.opacity},
        {"at the gizmo a note of the default mode has its halo", gizmoSustained.halo > 30,
         static_cast<float>(gizmoSustained.halo)},
    };
    int failed = 0;
    for (const Check& check : checks)
    {
        std::printf("%s %s (%.3f)\n", check.passed ? "ok  " : "FAIL", check.what.c_str(), check.figure);
        failed += check.passed ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "Usage: blind_note_shots WIDTH HEIGHT CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    try
    {
        return RunShots(std::atoi(argv[1]), std::atoi(argv[2]), argv[3], argv[4]);
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "blind_note_shots: %s\n", failure.what());
        return 1;
    }
}
