/*
 * Ties each scene name to the function that builds it, so that scenes can be opened by name later.
 * The short overload registers the two scenes that work without services; the long one calls it,
 * then adds the scenes that need them. The builders run after registration has returned, so their
 * callbacks hold copies of the options but only references or pointers to the services and the
 * video module.
 */
#include "app/GameScenes.h"

#include "app/BlankSceneBuilder.h"
#include "app/RenderCheckSceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "intro/HelpSceneBuilder.h"
#include "intro/TutorialIntroSceneBuilder.h"
#include "loading/LoadingSceneBuilder.h"
#include "menu/MenuSceneBuilder.h"

namespace Korvale::Tavrine::App
{

using Game::Scene::GameSceneBuilder;

void RegisterGameScenes(Engine::SceneManager& scenes)
{
    scenes.RegisterScene(BlankSceneBuilder::SCENE_NAME, BlankSceneBuilder::Build);
    scenes.RegisterScene(RenderCheckSceneBuilder::SCENE_NAME, RenderCheckSceneBuilder::Build);
}

void RegisterGameScenes(Engine::SceneManager& scenes, Common::Services& services,
                        Game::Scene::GameSceneBuilder::Options options, IntroOptions intro)
{
    RegisterGameScenes(scenes);
    // Must precede the game scene's registration, whose callback copies the options as they are at
    // that moment. It replaces whatever the caller had put in this field.
    options.services = &services;
    scenes.RegisterScene(Loading::LoadingSceneBuilder::SCENE_NAME, [&services](Engine::Scene& scene)
                         { Loading::LoadingSceneBuilder::Build(scene, services); });
    scenes.RegisterScene(GameSceneBuilder::SCENE_NAME,
                         [options](Engine::Scene& scene) { GameSceneBuilder::Build(scene, options); });
    scenes.RegisterScene(Menu::MenuSceneBuilder::SCENE_NAME,
                         [&services](Engine::Scene& scene) {
                             Menu::MenuSceneBuilder::Build(scene, {&services, {}, nullptr});
                         });
    // Captured by value below, since the intro parameter is gone by the time the scene is built.
    // Only the pointers inside are shared with the caller.
    const TutorialIntro::TutorialIntroSceneBuilder::Options introOptions{&services, intro.videoModule,
                                                                         nullptr, intro.waitForDecoder};
    scenes.RegisterScene(TutorialIntro::TutorialIntroSceneBuilder::SCENE_NAME,
                         [introOptions](Engine::Scene& scene)
                         { TutorialIntro::TutorialIntroSceneBuilder::Build(scene, introOptions); });
    scenes.RegisterScene(TutorialIntro::HelpSceneBuilder::SCENE_NAME, [&services](Engine::Scene& scene)
                         { TutorialIntro::HelpSceneBuilder::Build(scene, services); });
}

} // namespace Korvale::Tavrine::App
