// Scene flow: the wait overlay and its time-out, the loader's progress line and its session steps,
// the single-copy rule of kept objects, the back key, the main menu and its parade.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "platform/Animator.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MemoryStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "screens/Animal.h"
#include "screens/CustomDebug.h"
#include "screens/DontDestroy.h"
#include "screens/Loading.h"
#include "screens/LoadingScene.h"
#include "screens/MainMenu.h"
#include "screens/MainSceneUI.h"
#include "screens/RatePopup.h"
#include "screens/Splash.h"
#include "screens/Tutorial.h"
#include "screens/TutorialMode.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/PlayOffUI.h"
#include "session/Save.h"

using namespace platform;

namespace {

// Matches a part of any kept log line, so a caller need not know the rest of the line.
bool logHas(const std::string& part) {
    for (const auto& line : Log::recent())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A scene of `steps` build steps; the first creates the root "<name>Root" with a session hub.
SceneManager::Layout testScene(const std::string& name, int steps) {
    // The name and the step count are captured by value, here and in the inner lambdas, because
    // the build steps run frames after testScene() has returned. Counting starts at 1 since the
    // root is the first step: four steps make the root, Part1, Part2 and Part3.
    return [name, steps](SceneBuilder& b) {
        b.step([name] {
            GameObject* root = GameObject::create(name + "Root");
            root->addComponent<GameStatic>();
        });
        for (int i = 1; i < steps; ++i)
            b.step([name, i] { GameObject::create(name + "Part" + std::to_string(i)); });
    };
}

// Scenes here are small stand-alone layouts, and a frame passes only when step() is called. Much
// of what is tested lives in static members of the loader, the overlay and the session, which is
// why the set-up assigns so many of them.
class SceneFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        Storage::useMemoryStore();
        Random::seed(7);
        // Kept objects are counted by name in a static map. An entry left from an earlier test
        // would make the next first copy look like a repeat and have it destroyed.
        DontDestroy::collection.clear();
        CustomDebug::pDocument.clear();
        Loading::loading = nullptr;
        Loading::callback = nullptr;
        Loading::TIME_OUT = Loading::TIME_OUT_DEF;
        Loading::_time = 0;
        TutorialMode::current = 0;
        // Sets the range of levels the loader tests rely on: 7 lies inside it and 99 outside.
        GameConfig::num_level = 29;
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::currentLevel = 1;
        GameStatic::maxLevel = 0;
        GameStatic::mapData.reset();
        // Four build steps per scene make each step worth a quarter of the progress, and they fit
        // well inside the 0.2 s, or 10 frames, that the tests usually wait for a scene.
        for (const char* scene : {"Main", "LevelSence", "GamePlay", "Help", "OnlineMenu", "OnlinePlay"})
            SceneManager::registerScene(scene, testScene(scene, 4));
        LoadingScene::installSessionHook();
        MainMenu::installSessionHook();
    }
    void TearDown() override {
        Engine::initForTests();
        // The session hooks and the wait callback are static, and a callback may hold references
        // to locals of the test that has just ended, so none of them may stay installed.
        GameStatic::loadThroughLoading = nullptr;
        GameStatic::quitGame = nullptr;
        Loading::callback = nullptr;
        GameStatic::mapData.reset();
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    }
    void step(float dt = 0.02f) { Engine::step(dt); }
    void run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) step(dt);
    }
    // A requested scene becomes active in the next frame, hence the step before the check. The
    // fatal assertion leaves only this helper; the calling test goes on with its next line.
    void enter(const std::string& scene) {
        SceneManager::loadScene(scene);
        step();
        ASSERT_EQ(SceneManager::activeSceneName(), scene);
    }
    static int countNamed(const std::string& name) {
        int n = 0;
        // Kept objects live outside the active scene, so both lists are searched. Only roots are
        // compared, and one that is already marked destroyed is not counted even if it is still
        // listed.
        for (Scene* s : {&SceneManager::activeScene(), &SceneManager::keptObjects()})
            for (const auto& root : s->roots())
                if (root->name == name && !root->isDestroyed()) ++n;
        return n;
    }
};

// ------------------------------------------------------------------------------ progress line

TEST(LoadingProgress, TheLineShowsTheWholePercentTruncated) {
    struct Case {
        float progress;
        const char* line;
    };
    // The percentage is cut and not rounded: 0.9999 gives 99.99 and shows 99%, so the line reads
    // 100% only when the load is really complete.
    for (const Case& c :
         {Case{0.0f, "Loading...0%"}, Case{0.25f, "Loading...25%"}, Case{0.7f, "Loading...70%"},
          Case{0.999f, "Loading...99%"}, Case{0.9999f, "Loading...99%"}, Case{1.0f, "Loading...100%"}})
        EXPECT_EQ(LoadingScene::progressText(c.progress), c.line) << c.progress;
}

// ------------------------------------------------------------------------------ wait overlay

TEST_F(SceneFlow, OverlayShowsItsTextAndCountsAsShownWhileItsActiveChildIs) {
    // The overlay object itself stays in place all the time. What counts as loading is whether its
    // "Active" child is switched on, and a new overlay starts with that child off.
    GameObject* overlay = Loading::createOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(Loading::isLoading());
    Loading::showLoading("Buying...");
    EXPECT_TRUE(Loading::isLoading());
    EXPECT_TRUE(overlay->findChild("Active")->activeSelf());
    EXPECT_EQ(overlay->getComponent<Loading>()->text->text, "Buying...");
    Loading::hideLoading();
    EXPECT_FALSE(Loading::isLoading());
    // Found again by its name when the registration is gone.
    Loading::loading = nullptr;
    Loading::showLoading("Again");
    EXPECT_EQ(Loading::loading, overlay);
    EXPECT_TRUE(Loading::isLoading());
}

TEST_F(SceneFlow, AShowWithoutCallbackKeepsTheEarlierOneAndTheTimeOutCallsItOnceWithTrue) {
    Loading::createOverlay();
    std::vector<bool> calls;
    Loading::showLoading("first", [&](bool timedOut) { calls.push_back(timedOut); });
    Loading::showLoading("second");
    // With frames of 1/16 s this is 312 frames, still short of the 20 s limit. The next 16 frames
    // reach 20.5 s, where the callback given to the first call must run although the second call
    // brought none.
    run(19.5f, 0.0625f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Loading::isLoading());
    run(1.0f, 0.0625f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0]);
    EXPECT_FALSE(Loading::isLoading());
    // Waiting longer than another full time-out shows that the callback was dropped after its
    // single call and that a hidden overlay no longer counts time.
    run(25.0f, 0.0625f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SceneFlow, HidingDropsTheCallbackUncalled) {
    Loading::createOverlay();
    int calls = 0;
    Loading::showLoading("wait", 1.0f, [&](bool) { ++calls; });
    Loading::hideLoading();
    EXPECT_FALSE(static_cast<bool>(Loading::callback));
    // The overlay is shown again with no callback and left to time out after 1 s. If hideLoading()
    // had kept the earlier callback, this time-out would call it.
    Loading::showLoading("again", 1.0f);
    run(3.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneFlow, TheDefaultTimeOutFiresOnTheFirstFrameBeyondTwentySecondsAndEachShowRestartsIt) {
    Loading::createOverlay();
    int calls = 0;
    Loading::showLoading("wait", [&](bool) { ++calls; });
    // 1/16 s frames add up exactly: after 320 frames 20 s have passed, which is not beyond.
    run(20.0f, 0.0625f);
    EXPECT_EQ(calls, 0);
    step(0.0625f);
    EXPECT_EQ(calls, 1);

    Loading::showLoading("wait", [&](bool) { ++calls; });
    run(15.0f, 0.0625f);
    // Showing again restarts the clock but keeps the callback. After both runs 30 s have passed
    // since the first showing but only 15 s since this one, so nothing fires until the last run
    // brings it to 20.5 s.
    Loading::showLoading("still waiting");
    run(15.0f, 0.0625f);
    EXPECT_EQ(calls, 1);
    run(5.5f, 0.0625f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneFlow, ACallbackThatShowsTheOverlayAgainKeepsItsNewShowing) {
    Loading::createOverlay();
    int second = 0;
    // The callback opens a new showing from inside the time-out of the old one. If the overlay
    // were hidden, or its callback cleared, after the call instead of before it, the second
    // showing would be lost.
    Loading::showLoading("first", 1.0f,
                         [&](bool) { Loading::showLoading("second", 1.0f, [&](bool) { ++second; }); });
    run(1.2f);
    EXPECT_TRUE(Loading::isLoading());
    // The second showing began just after 1 s, so 1.2 s finds it running for about 0.2 s. Another
    // 1.2 s takes it to about 1.4 s, past its own limit of 1 s.
    run(1.2f);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Loading::isLoading());
}

TEST_F(SceneFlow, WithoutAnOverlayShowingLogsAndNothingElseHappens) {
    Loading::showLoading("nobody sees this");
    EXPECT_TRUE(Log::contains("Can not find loading GameDebug "));
    // The message goes to the log and also to the text collected by CustomDebug, where it begins
    // on a new line.
    EXPECT_NE(CustomDebug::pDocument.find("\nCan not find loading"), std::string::npos);
    EXPECT_FALSE(Loading::isLoading());
    // Hiding must also be harmless when there is no overlay to hide.
    Loading::hideLoading();
    EXPECT_FALSE(Loading::isLoading());
}

// ------------------------------------------------------------------------------ single copy

TEST_F(SceneFlow, ARepeatedKeptObjectIsDestroyedAtCreationSoReEnteringAScreenAddsNoCopy) {
    // The room creates a Keeper each time it is built, so every return to it produces a second
    // object with the name of the one that was kept.
    SceneManager::registerScene("Room", [](SceneBuilder& b) {
        b.step([] {
            GameObject* keeper = GameObject::create("Keeper");
            DontDestroy::keep(keeper);
            GameObject::create("RoomRoot");
        });
    });
    enter("Room");
    GameObject* original = GameObject::find("Keeper");
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(logHas("Dont destroy awake"));
    EXPECT_EQ(DontDestroy::collection.at("Keeper"), 1);
    // Three round trips create three repeats. Each must be destroyed on creation, leaving one
    // Keeper, and it must be the same object as at the beginning and not a newer one that replaced
    // it.
    for (int i = 0; i < 3; ++i) {
        enter("Main");
        enter("Room");
    }
    EXPECT_TRUE(logHas("Destroy awake because repeat object Keeper"));
    EXPECT_EQ(countNamed("Keeper"), 1);
    EXPECT_EQ(GameObject::find("Keeper"), original);

    GameObject* twin = GameObject::create("Keeper");
    // keep() tells the caller with false that the object was a repeat. The twin can still be read
    // afterwards because no frame has run since it was marked destroyed.
    EXPECT_FALSE(DontDestroy::keep(twin));
    EXPECT_TRUE(twin->isDestroyed());
    EXPECT_FALSE(twin->getComponent<DontDestroy>()->isKept());
}

TEST_F(SceneFlow, ARepeatedOverlayDoesNotTakeOverTheWaitState) {
    GameObject* first = Loading::createOverlay();
    // A repeated overlay is reported with a null result. The step then gives the rejected copy
    // time to go, and the wait state must still point to the first one.
    EXPECT_EQ(Loading::createOverlay(), nullptr);
    step();
    EXPECT_EQ(Loading::loading, first);
    Loading::showLoading("still works");
    EXPECT_TRUE(Loading::isLoading());
}

// ------------------------------------------------------------------------------ loaders

TEST_F(SceneFlow, APlayLoaderPreparesTheSessionThenLoadsTheBoardBehindTheCoverWithProgress) {
    enter("Main");
    LoadingScene* loader = LoadingScene::createCover();
    step();
    // The session is prepared inside this call, before any build step of the new scene, so mode,
    // level and stored mode can be checked without running a frame. The board is then built from a
    // session that is already correct.
    loader->loadLevelGamplayHard1();
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_HARD1);
    EXPECT_EQ(GameStatic::currentLevel, 1);
    EXPECT_EQ(Save::getGameMode(), Const::GAME_MODE_HARD1);
    EXPECT_TRUE(loader->background->activeSelf());
    ASSERT_TRUE(loader->async);
    std::vector<std::string> lines;
    std::vector<float> fills;
    // Each frame runs one build step. The fourth finishes the scene and leaves the loop before its
    // line is recorded, which is why 75% is not in the expected list. The limit of 10 only stops
    // the loop if the scene never changes.
    for (int i = 0; i < 10; ++i) {
        step();
        if (SceneManager::activeSceneName() == "GamePlay") break;  // the loader is gone with its screen
        lines.push_back(loader->loadingText->text);
        fills.push_back(loader->fill->fillAmount);
    }
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    // One build step per frame: a quarter of the four steps at a time, shown the frame after.
    const std::vector<std::string> expected = {"Loading...0%", "Loading...25%", "Loading...50%"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(fills, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    // The frame of the change is not shown; the next one shows the cover, full, over the updated
    // new screen; then the cover goes with the loader of the screen that was left.
    EXPECT_TRUE(SceneManager::switchedThisFrame());
    ASSERT_EQ(LoadingScene::loadingScreen, loader);
    // Two frames follow the change: the first shows the full cover over the new screen, the second
    // must no longer have it. Removing it one frame earlier would uncover objects that have not
    // yet been shown to be ready.
    step();
    EXPECT_FALSE(SceneManager::switchedThisFrame());
    ASSERT_EQ(LoadingScene::loadingScreen, loader);
    EXPECT_TRUE(loader->background->activeInHierarchy());
    EXPECT_EQ(loader->loadingText->text, "Loading...100%");
    step();
    EXPECT_EQ(LoadingScene::loadingScreen, nullptr);
    EXPECT_EQ(GameObject::find("LoadingCover"), nullptr);
}

// A screen that is drawn before its objects have started shows their defaults (counters at 0,
// pictures not chosen). Every frame shown after a load starts shows the old screen under the
// cover, the cover, or a new screen whose objects have all run their first update; the cover is
// seen at least once, and also a load without the cover shows no half-built frame.
class FirstUpdate : public Component {
  public:
    // Marks the moment the engine first updates this object. Until then the flag is false, which
    // stands for a board still showing its defaults.
    void update() override { updated = true; }
    bool updated = false;
};

TEST_F(SceneFlow, NoFrameShowsTheNewScreenBeforeItsFirstUpdate) {
    struct Case {
        const char* what;
        int steps;  // build steps of the new screen
        bool immediate;
    };
    const Case cases[] = {{"built in one frame", 1, false},
                          {"built over frames", 3, false},
                          {"loaded at once", 1, true},
                          {"without the cover", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four cases run in one test body, so the fixture's set-up is repeated by hand for
        // each. It registers the small default scenes again, and the two registrations below then
        // replace the ones this case needs.
        Engine::initForTests();
        SetUp();
        // The level list is built in `steps` frames; the tutorial board is loaded at once.
        SceneManager::registerScene("LevelSence", [steps = c.steps](SceneBuilder& b) {
            // The board is made in the first build step. With three steps it therefore exists for
            // some frames before the scene is complete, the situation in which a half-built screen
            // could be seen.
            b.step([] { GameObject::create("Board")->addComponent<FirstUpdate>(); });
            for (int i = 1; i < steps; ++i) b.step([] {});
        });
        SceneManager::registerScene("Help", [](SceneBuilder& b) {
            b.step([] { GameObject::create("Board")->addComponent<FirstUpdate>(); });
        });
        // The tutorial flag chooses the way loadLevelMode() goes: 0 loads "Help" at once, 1 builds
        // "LevelSence" step by step with progress.
        Save::setTutorial(c.immediate ? 0 : 1);
        enter("Main");
        LoadingScene* loader = LoadingScene::createCover();
        step();
        const bool withCover = std::string(c.what) != "without the cover";
        const std::string target = c.immediate ? "Help" : "LevelSence";
        if (withCover)
            loader->loadLevelMode();
        else
            SceneManager::loadScene(target);  // as the menu's own buttons do
        int coverFrames = 0, readyFrames = 0;
        for (int frame = 0; frame < 10 && readyFrames < 3; ++frame) {
            step();
            // The frame in which the scenes change is not displayed, so its half-started objects
            // are allowed and it must not be judged.
            if (SceneManager::switchedThisFrame()) continue;  // not shown
            GameObject* board =
                SceneManager::activeSceneName() == target ? GameObject::find("Board") : nullptr;
            FirstUpdate* first = board ? board->getComponent<FirstUpdate>() : nullptr;
            const bool coverUp = GameObject::find("LoadingCover") != nullptr;
            if (coverUp) ++coverFrames;
            // A frame counts as ready only when the target scene is active, its board exists and
            // that board has had an update.
            const bool ready = first && first->updated;
            if (ready && !coverUp) ++readyFrames;
            // A frame that is shown must either belong to the old screen or have a board that has
            // been updated. There is no third possibility, with or without the cover.
            EXPECT_TRUE(ready || SceneManager::activeSceneName() == "Main") << "frame " << frame;
            // The cover goes right after the new screen has been shown under it once.
            if (readyFrames > 0) {
                EXPECT_FALSE(coverUp) << "frame " << frame;
            }
        }
        EXPECT_EQ(readyFrames, 3);
        if (withCover) {
            EXPECT_GE(coverFrames, 1);
        }
    }
}

TEST_F(SceneFlow, APlayLoaderOnTheBoardScreenRestartsTheSessionWithoutReloading) {
    enter("GamePlay");
    // The root is kept to compare it by identity at the end. A reload would build a new object
    // under the same name, and the 10 frames of waiting are more than the four build steps it
    // would need.
    GameObject* root = GameObject::find("GamePlayRoot");
    LoadingScene* loader = LoadingScene::createCover();
    // The level and score are set to values a new game does not have, so the reset to level 1 and
    // score 0 can be seen.
    GameStatic::currentLevel = 6;
    GameStatic::currentScore = 420;
    loader->loadLevelGamplayHard1();
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_HARD1);
    EXPECT_EQ(GameStatic::currentLevel, 1);
    EXPECT_EQ(GameStatic::currentScore, 0);
    EXPECT_FALSE(loader->background->activeSelf());
    EXPECT_FALSE(loader->async);
    EXPECT_FALSE(SceneManager::isLoading());
    run(0.2f);
    EXPECT_EQ(GameObject::find("GamePlayRoot"), root);
}

TEST_F(SceneFlow, EachLoaderRunsItsSessionStepAndGoesToItsScene) {
    struct Row {
        void (LoadingScene::*load)();
        int mode;
        const char* scene;
        bool cover;
    };
    // A mode of -1 means that the row makes no claim about the mode. Only the way to the main menu
    // runs without the cover, yet it still loads step by step like the others.
    const Row rows[] = {
        {&LoadingScene::loadLevelGamplayNormal, Const::GAME_MODE_NORMAL, "GamePlay", true},
        {&LoadingScene::loadLevelGamplayHard2, Const::GAME_MODE_HARD2, "GamePlay", true},
        {&LoadingScene::loadLevelGamplayEvent, Const::GAME_MODE_EVENT, "GamePlay", true},
        {&LoadingScene::loadOnlineMode, -1, "OnlinePlay", true},
        {&LoadingScene::loadOnlineMenu, -1, "OnlineMenu", true},
        {&LoadingScene::loadMain, -1, "Main", false},
    };
    for (const Row& r : rows) {
        // The start scene must differ from the target, otherwise the final check would pass
        // without any load. The mode is also put back, so a mode left by the previous row cannot
        // satisfy this one.
        enter(r.scene == std::string("Main") ? "LevelSence" : "Main");
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        LoadingScene* loader = LoadingScene::createCover();
        (loader->*r.load)();
        if (r.mode >= 0) {
            EXPECT_EQ(GameStatic::currentMode, r.mode) << r.scene;
        }
        EXPECT_EQ(loader->background->activeSelf(), r.cover) << r.scene;
        EXPECT_TRUE(loader->async) << r.scene;
        run(0.2f);
        EXPECT_EQ(SceneManager::activeSceneName(), r.scene);
    }
    EXPECT_TRUE(logHas("Version app current: 22"));
}

TEST_F(SceneFlow, ResumingLoadsTheStoredGame) {
    // Mode, level and score are stored before the loader exists. They must be in the session as
    // soon as loadOldGame() returns, before the board scene is built.
    Save::saveGameMode(Const::GAME_MODE_HARD2);
    Save::saveLevel(4);
    Save::saveScore(900);
    enter("Main");
    LoadingScene::createCover()->loadOldGame();
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_HARD2);
    EXPECT_EQ(GameStatic::currentLevel, 4);
    EXPECT_EQ(GameStatic::currentScore, 900);
    run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
}

TEST_F(SceneFlow, TheChosenLevelStartsANewNormalGameThere) {
    enter("LevelSence");
    // A score left from an earlier game must not be carried into the chosen level.
    GameStatic::currentScore = 77;
    LoadingScene::createCover()->loadLevelGamplayNormal(7);
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_NORMAL);
    EXPECT_EQ(GameStatic::currentLevel, 7);
    EXPECT_EQ(GameStatic::currentScore, 0);
    EXPECT_EQ(Save::getCurrentLevel(), 7);
    // A number outside the mode starts at level 1.
    LoadingScene::loadingScreen->loadLevelGamplayNormal(99);
    EXPECT_EQ(GameStatic::currentLevel, 1);
}

TEST_F(SceneFlow, TheLevelModeLoaderGoesToTheTutorialUntilItHasBeenStarted) {
    enter("GamePlay");
    // The tutorial page is moved away from 0 so that the loader's reset of it can be seen. The
    // store is empty, so the tutorial counts as not started.
    TutorialMode::current = 1;
    LoadingScene* loader = LoadingScene::createCover();
    loader->loadLevelMode();
    EXPECT_EQ(TutorialMode::current, 0);
    EXPECT_FALSE(loader->async);  // at once, without progress
    step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Help");

    Save::setTutorial(1);
    enter("GamePlay");
    // The cover belongs to the screen it was made on, so after entering the scene again the test
    // needs a new one instead of the old pointer.
    loader = LoadingScene::createCover();
    loader->loadLevelMode();
    EXPECT_TRUE(loader->async);
    run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSence");
}

TEST_F(SceneFlow, TheSessionsSceneChangesGoThroughALoaderEvenOnAScreenWithoutOne) {
    Save::setTutorial(1);
    enter("GamePlay");
    // Makes sure the screen really has no loader, so the one found after goToScene() must have
    // been created by that call. The second change, to "Main", again works without the test
    // supplying one.
    ASSERT_EQ(LoadingScene::loadingScreen, nullptr);
    GameStatic::goToScene("LevelSence");
    ASSERT_NE(LoadingScene::loadingScreen, nullptr);
    EXPECT_TRUE(LoadingScene::loadingScreen->background->activeSelf());
    run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSence");
    GameStatic::goToScene("Main");
    run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
}

// The Levels buttons of the play screen (pause, result and fail panels) lead to the level list,
// also for a player whose tutorial flag is not set.
TEST_F(SceneFlow, LevelsFromThePlayScreenLeadToTheLevelListWhateverTheTutorialFlag) {
    // With the flag at 0, loadLevelMode() would lead to the tutorial. The Levels button must take
    // a different way and reach the list with either value.
    for (const int tutorial : {0, 1}) {
        SCOPED_TRACE(tutorial);
        Save::setTutorial(tutorial);
        enter("GamePlay");
        LoadingScene::createCover();
        GameObject::create("PlayOff")->addComponent<PlayOffUI>()->BackToLevelSelect();
        run(0.2f);
        EXPECT_EQ(SceneManager::activeSceneName(), "LevelSence");
    }
}

// ------------------------------------------------------------------------------ back key

TEST_F(SceneFlow, TheBackKeyLeavesTheListTheTutorialAndTheOnlineMenuForTheMenu) {
    Save::setTutorial(1);
    for (const char* scene : {"LevelSence", "Help", "OnlineMenu"}) {
        enter(scene);
        // The scene gets one more frame before the key arrives, so its objects are running when
        // they have to react to it.
        step();
        Input::injectKeyDown("escape");
        run(0.2f);
        EXPECT_EQ(SceneManager::activeSceneName(), "Main") << scene;
    }
    // Elsewhere it does nothing.
    enter("OnlinePlay");
    step();
    Input::injectKeyDown("escape");
    run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "OnlinePlay");
}

// ------------------------------------------------------------------------------ main menu

class Menu : public SceneFlow {
  protected:
    void SetUp() override {
        SceneFlow::SetUp();
        // Registered after the base set-up because that gives "Main" a small placeholder layout.
        // In the other order the placeholder would replace the real menu.
        SceneManager::registerScene("Main", buildMainScene);
    }
    // Looked up on each call, because every load of the main scene builds a new menu and a stored
    // pointer would go stale.
    MainMenu* menu() const { return MainMenu::current; }
};

TEST_F(Menu, WhileTheTutorialHasNeverStartedTheMenuGoesStraightToIt) {
    // The store holds no tutorial flag here. The page is set to 1 so that the check at the end
    // shows the tutorial opening from its beginning.
    TutorialMode::current = 1;
    SceneManager::loadScene("Main");
    run(0.1f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Help");
    EXPECT_EQ(TutorialMode::current, 0);
}

TEST_F(Menu, OnceTheTutorialHasStartedTheMenuStays) {
    Save::setTutorial(1);
    SceneManager::loadScene("Main");
    run(2.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(GameStatic::mainMenu, menu());
}

namespace {
// A store that counts how often the tutorial's status is read.
class TutorialReadCount : public MemoryStore {
  public:
    // Counts reads of the tutorial key only and passes every read on, so the menu behaves as it
    // does with the ordinary memory store.
    int getInt(const std::string& key, int def) override {
        if (key == Save::key_tutorial) ++reads;
        return MemoryStore::getInt(key, def);
    }
    int reads = 0;
};
}  // namespace

// The menu reads the tutorial's status again only once the store may have changed: a menu left
// alone does not read it on every frame, and a progress reset still takes the player to the tutorial.
TEST_F(Menu, TheMenuReadsTheTutorialsStatusOnlyWhenTheStoreChanged) {
    auto owned = std::make_unique<TutorialReadCount>();
    // Ownership moves to Storage in the next line, so this plain pointer is kept to read the
    // counter. It is valid only while that store stays installed.
    TutorialReadCount* store = owned.get();
    Storage::setStore(std::move(owned));
    Save::setTutorial(1);
    SceneManager::loadScene("Main");
    run(0.5f);
    ASSERT_NE(menu(), nullptr);
    // The reads made while the menu starts are taken as the baseline. Only reads in the 100 quiet
    // frames that follow would raise the count.
    const int reads = store->reads;
    run(2.0f);
    EXPECT_EQ(store->reads, reads) << "100 frames with nothing written";
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    // Emptying the store also removes the tutorial flag. The menu must notice the change by itself
    // and go to the tutorial without being loaded again.
    Storage::deleteAll();
    run(0.2f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Help");
}

TEST_F(Menu, ContinueShowsOnlyWhenARegularGameCanBeResumed) {
    Save::setTutorial(1);
    struct Case {
        int stored;  // -1: no value
        bool shown;
    };
    // A missing key and a stored 0 both hide the button, while 1 and 2 both show it, so the rule
    // is not a comparison with 1 alone. The menu is loaded again for each row because the test
    // reads the button of a newly built menu.
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, true}}) {
        if (c.stored < 0)
            Storage::deleteKey("can_continue");
        else
            Storage::setInt("can_continue", c.stored);
        SceneManager::loadScene("Main");
        run(0.1f);
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->btnContinue->activeSelf(), c.shown) << c.stored;
        EXPECT_EQ(GameObject::find("ContinueButton") != nullptr, c.shown);
    }
}

TEST_F(Menu, QuitShowsTheRatingPromptWhenItIsDueAndOtherwiseDoesNotQuitOffAndroid) {
    Save::setTutorial(1);
    SceneManager::loadScene("Main");
    run(0.1f);
    ASSERT_NE(GameStatic::ratePopup, nullptr);
    // The prompt needs enough levels won and a player who has not rated yet. The three steps cover
    // too few wins, enough wins but already rated, and enough wins with a reminder asked for; only
    // the last opens it.
    menu()->QuitGame();
    EXPECT_FALSE(GameStatic::ratePopup->show);  // fewer than 3 levels won
    EXPECT_FALSE(Device::quitRequested());

    for (int i = 0; i < GameConfig::number_level_pass_to_show_rate; ++i) Save::countLevelPass();
    Save::setRateStatus(Const::STATUS_RATED);
    menu()->QuitGame();
    EXPECT_FALSE(GameStatic::ratePopup->show);

    Save::setRateStatus(Const::STATUS_RATE_REMIND);
    Input::injectKeyDown("escape");  // the back key on the menu is the quit action
    run(0.1f);
    EXPECT_TRUE(GameStatic::ratePopup->show);
    EXPECT_TRUE(GameObject::find("RatePopupBackdrop")->activeSelf());
    EXPECT_FALSE(Device::quitRequested());
}

TEST_F(Menu, TheModePopupShowsAtOnceAndHidesAfterItsAnimation) {
    Save::setTutorial(1);
    SceneManager::loadScene("Main");
    run(0.1f);
    GameObject* popup = menu()->chooseModePopup;
    GameObject* backdrop = popup->parent();
    EXPECT_FALSE(backdrop->activeSelf());
    GameObject::find("PlayButton")->getComponent<UIButton>()->click();
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_EQ(popup->getComponent<Animator>()->currentState(), "showpause");
    run(0.5f);
    menu()->hideChoo2seModePopup();
    EXPECT_EQ(popup->getComponent<Animator>()->currentState(), "hidepause");
    // Seven frames after the hide began the backdrop must still be up, and after twelve, at 0.24
    // s, it must be gone.
    run(0.14f);
    EXPECT_TRUE(backdrop->activeSelf());
    run(0.1f);
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(Menu, AModeButtonSpendsOneEnergyAndStartsItsModeAndDoesNothingWithoutEnergy) {
    Save::setTutorial(1);
    ItemController::setEnergyItem(2);
    SceneManager::loadScene("Main");
    run(0.1f);
    menu()->showChooseModePopup();
    run(0.3f);
    GameObject::find("Hard2Button")->getComponent<UIButton>()->click();
    // The energy is paid and the mode set in the click itself, before the scene changes: 2 becomes
    // 1 with no frame run.
    EXPECT_EQ(ItemController::getNumEnergyItem(), 1);
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_HARD2);
    run(0.3f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");

    ItemController::setEnergyItem(0);
    SceneManager::loadScene("Main");
    run(0.1f);
    menu()->showChooseModePopup();
    run(0.3f);
    auto* hard1 = GameObject::find("Hard1Button")->getComponent<UIButton>();
    EXPECT_FALSE(hard1->interactable);
    // Calls the handler directly, past the check the button makes, so the handler itself has to
    // refuse when there is no energy.
    hard1->onClick();  // even a direct call starts nothing
    // Sets a known mode before waiting, so that a hard game started during the next 15 frames
    // would show in the mode as well as in the scene.
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    run(0.3f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_NORMAL);
    // Normal goes to the level list, which spends nothing yet.
    GameObject::find("NormalButton")->getComponent<UIButton>()->click();
    run(0.1f);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSence");
}

TEST_F(Menu, TheEventButtonPaysFromTheEventCountersAndTheOthersFromTheRegularOnes) {
    Save::setTutorial(1);
    ItemController::setEnergyItem(3);  // the regular counter (the session is in the normal mode)
    // The current mode decides which counter ItemController reads and writes. Switching it around
    // the call stores 5 for the event while the regular counter keeps its 3.
    GameStatic::currentMode = Const::GAME_MODE_EVENT;
    ItemController::setEnergyItem(5);
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    SceneManager::loadScene("Main");
    run(0.1f);
    menu()->showChooseModePopup();
    ASSERT_NE(GameObject::find("EventButton"), nullptr);
    GameObject::find("EventButton")->getComponent<UIButton>()->click();
    // The click must select the event mode before it charges. The event counter then goes from 5
    // to 4, while charging first would have taken the energy from the regular 3.
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_EVENT);
    EXPECT_EQ(ItemController::getNumEnergyItem(), 4);
    run(0.3f);
    ASSERT_EQ(SceneManager::activeSceneName(), "GamePlay");

    // Back on the menu after the event game: a regular mode pays from the regular counter.
    SceneManager::loadScene("Main");
    run(0.1f);
    menu()->showChooseModePopup();
    ASSERT_NE(GameObject::find("Hard1Button"), nullptr);
    GameObject::find("Hard1Button")->getComponent<UIButton>()->click();
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_HARD1);
    // The regular counter goes from 3 to 2, although the game played before was an event game.
    // Switching the mode below is only a way to read the other counter, which must still be 4.
    EXPECT_EQ(ItemController::getNumEnergyItem(), 2);
    GameStatic::currentMode = Const::GAME_MODE_EVENT;
    EXPECT_EQ(ItemController::getNumEnergyItem(), 4);
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
}

TEST_F(Menu, ContinueResumesTheSavedGameForFree) {
    Save::setTutorial(1);
    // With no energy at all, a mode button would refuse to start. Resuming must work all the same,
    // since it costs nothing.
    ItemController::setEnergyItem(0);
    Storage::setInt("can_continue", 1);
    Save::saveGameMode(Const::GAME_MODE_HARD1);
    Save::saveLevel(3);
    SceneManager::loadScene("Main");
    run(0.1f);
    GameObject::find("ContinueButton")->getComponent<UIButton>()->click();
    run(0.3f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_HARD1);
    EXPECT_EQ(GameStatic::currentLevel, 3);
}

TEST_F(Menu, ThirtyCreaturesParadeTwoSecondsApartAndEachGoesWhenItsWalkEnds) {
    Save::setTutorial(1);
    SceneManager::loadScene("Main");
    // Two frames of 0.1 s build and start the menu, so the parade's clock is already at 0.2 s when
    // the longer runs begin.
    step(0.1f);
    step(0.1f);
    GameObject* parade = GameObject::find("MainSceneUI");
    ASSERT_NE(parade, nullptr);
    std::vector<GameObject*> creatures;
    for (const auto& child : parade->children())
        if (child->getComponent<Animal>()) creatures.push_back(child.get());
    ASSERT_EQ(creatures.size(), 30u);
    std::set<std::string> known;
    for (const auto& name : Resources::spriteNames("parade")) known.insert(name);
    for (size_t n = 0; n < creatures.size(); ++n) {
        // Creature n sets off 2n seconds after the start and walks for 30 s. The first one
        // therefore lives 30 s and the last, n = 29, lives 88 s.
        EXPECT_FLOAT_EQ(creatures[n]->getComponent<Animal>()->TimeLive, 2.0f * n + 30.0f);
        const SpritePtr& s = creatures[n]->getComponent<UIImage>()->sprite;
        ASSERT_TRUE(s);
        EXPECT_TRUE(known.count(s->name)) << s->name;
    }
    // The first sets off at once, the last 58 seconds later.
    const Vector3 lastStart = creatures.back()->transform.localPosition;
    run(10.0f, 0.1f);
    EXPECT_NE(creatures.front()->transform.localPosition, lastStart);
    EXPECT_EQ(creatures.back()->transform.localPosition, lastStart);
    run(20.5f, 0.1f);  // 30.7 s: only the first is gone
    // Looked up by name, because the pointer collected earlier is no longer valid for a creature
    // that has gone.
    EXPECT_EQ(GameObject::find("Mochi0"), nullptr);
    EXPECT_NE(GameObject::find("Mochi1"), nullptr);
    // The clock reaches 90.7 s, past the 88 s of the last creature, so none may be left among the
    // children.
    run(60.0f, 0.1f);
    for (const auto& child : parade->children()) EXPECT_EQ(child->getComponent<Animal>(), nullptr);
}

// A creature still waiting beyond the edge costs no picture: each takes its own as it sets off, so
// the menu's first frame decodes none of the thirty.
TEST_F(Menu, ParadeCreaturesTakeTheirPicturesAsTheySetOff) {
    Save::setTutorial(1);
    Resources::clearCache();
    // Its address serves as the texture for every picture: all that matters is that it is not
    // null. It is static so that the address stays valid for as long as something refers to it.
    static int handle = 0;
    std::set<std::string> loaded;
    Resources::setTextureLoader([&](const std::string& path, int& w, int& h) -> void* {
        // Only the creatures' pictures are recorded, since the menu loads others too. A set counts
        // a picture once even if it is asked for several times.
        if (path.find("item/item") != std::string::npos) loaded.insert(path);
        w = h = 192;
        return &handle;
    });
    SceneManager::loadScene("Main");
    step(0.1f);
    step(0.1f);
    EXPECT_LE(loaded.size(), 2u);  // the creatures' common template and the first one's own
    GameObject* parade = GameObject::find("MainSceneUI");
    ASSERT_NE(parade, nullptr);
    run(9.0f, 0.1f);  // 9.2 s: five have set off (at 0, 2, 4, 6 and 8 s)
    int waiting = 0, off = 0;
    for (const auto& child : parade->children()) {
        const Animal* a = child->getComponent<Animal>();
        if (!a) continue;
        // Start times are 2 s apart, so 9.0 falls between the fifth at 8 s and the sixth at 10 s,
        // and the exact clock of 9.2 s does not matter.
        if (a->setOff <= 9.0f) {
            ++off;
            // A creature gives up its picture name when it takes the picture, so an empty name
            // marks one that has set off and a filled name one that still waits.
            EXPECT_TRUE(a->picture.empty()) << child->name;
            const SpritePtr& sp = child->getComponent<UIImage>()->sprite;
            ASSERT_TRUE(sp);
            EXPECT_NE(sp->texture, nullptr) << child->name;
        } else {
            ++waiting;
            EXPECT_FALSE(a->picture.empty()) << child->name;
        }
    }
    EXPECT_EQ(off, 5);
    EXPECT_EQ(waiting, 25);
    // At most one picture for the common template and one for each of the five that have set off.
    // Two creatures may share a picture, hence an upper limit and not an exact number.
    EXPECT_LE(loaded.size(), 6u);
    Resources::setTextureLoader(nullptr);
    Resources::clearCache();
}

// ------------------------------------------------------------------------------ splash

class CountingAds : public AdNetwork {
  public:
    // The counts live in the test and are reached through pointers, because the network object
    // itself is handed over to Services.
    int* inits;
    int* splashes;
    CountingAds(int* i, int* s) : inits(i), splashes(s) {}
    void initialize(const std::map<std::string, std::string>&) override { ++*inits; }
    void loadInterstitial() override {}
    bool isInterstitialReady() const override { return false; }
    void showInterstitial(std::function<void(bool)> closed) override {
        // Reports at once that nothing was shown, so a caller waiting for the ad to close is not
        // left waiting.
        if (closed) closed(false);
    }
    void showBanner(bool) override {}
    void showSplash() override { ++*splashes; }
};

TEST_F(SceneFlow, TheSplashStartsTheSecondaryNetworkOnceAndShowsItsSplashEveryFrame) {
    int inits = 0, splashes = 0;
    Services::setSecondaryAds(std::make_unique<CountingAds>(&inits, &splashes));
    GameObject::create("Splash")->addComponent<Splash>();
    // No frame has run yet, so the network is started as the component is added. The 5 frames that
    // follow must add 5 splash calls but no second start.
    EXPECT_EQ(inits, 1);
    run(0.1f);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(splashes, 5);
    // The network holds pointers to the two local counters, so it is taken out before they go out
    // of scope.
    Services::setSecondaryAds(nullptr);
}

TEST(MenuParade, EveryDrawNamesOneOfTheThirtyPictures) {
    struct Case {
        float draw;
        const char* picture;
    };
    // The draw is multiplied by 30 and cut to a whole number: 0.034 gives 1.02 and picture 1, and
    // 0.999 gives 29.97 and picture 29. A draw of exactly 1 would give 30, which does not exist,
    // so it is held at 29.
    for (const Case& c : {Case{0.0f, "item/item0"}, Case{0.034f, "item/item1"}, Case{0.5f, "item/item15"},
                          Case{0.999f, "item/item29"}, Case{1.0f, "item/item29"}})
        EXPECT_EQ(MainSceneUI::pictureFor(c.draw), c.picture) << c.draw;
}

}  // namespace
