#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/LaunchOptions.h"
#include "app/Scenes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "screens/MainMenu.h"
#include "session/GameStatic.h"
#include "common/Texts.h"
#include "store/StoreServices.h"

namespace {
constexpr int kExitDataFolderInUse = 3;
}

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "twinlink";
    CommandLine cl = CommandLine::parse(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "twinlink: %s\n\n%s", cl.error.c_str(), CommandLine::usage(program).c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", CommandLine::usage(program).c_str());
        return 0;
    }
    LaunchOptions::current() = cl.launch;
    platform::Log::levelFromEnvironment();
    if (cl.verbose) platform::Log::setLevel(platform::Log::Level::Debug);

    registerScenes();
    const std::string scene =
        cl.engine.scene.empty() ? (cl.launch.continueGame ? "GamePlay" : "Main") : cl.engine.scene;
    if (!platform::SceneManager::hasScene(scene)) {
        std::string known;
        for (const auto& name : platform::SceneManager::sceneNames())
            known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "twinlink: unknown scene '%s' (scenes: %s)\n\n%s", scene.c_str(), known.c_str(),
                     CommandLine::usage(program).c_str());
        return 2;
    }

    if (!platform::Engine::init(cl.engine)) {
        platform::Engine::shutdown();
        return 1;
    }
    Texts::start();          // the stored language or the system's, before any screen is built
    if (platform::Engine::dataFolderInUse()) {
        // The store is the other game's; this run shows nothing that could write it.
        platform::Engine::showMessage("Twinlink", Texts::get("msg.already_running"));
        platform::Engine::shutdown();
        return kExitDataFolderInUse;
    }
    installStoreServices();  // the shop's services need the store that init() opened
    // Resuming reads the saved game from the store, which init() opened.
    if (cl.launch.continueGame) GameStatic::loadOldGameRegular();
    platform::SceneManager::loadScene(MainMenu::sceneToStart(scene));
    const int code = platform::Engine::run();
    platform::Engine::shutdown();
    return code;
}
