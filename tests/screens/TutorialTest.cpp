// The guided tutorial on the real tutorial board (level 9001): the status written at step 1, the
// pointer's placement, only the expected tap accepted, the hint and shuffle steps, the exit, and
// the menu's redirect afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/HelpScene.h"
#include "app/MainScene.h"
#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "board/TilePiece.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "screens/DontDestroy.h"
#include "screens/LoadingScene.h"
#include "screens/MainMenu.h"
#include "screens/Tutorial.h"
#include "screens/TutorialMode.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/Save.h"

using namespace platform;

namespace {

class TutorialBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        Storage::useMemoryStore();
        Random::seed(11);
        DontDestroy::collection.clear();
        TutorialMode::current = 0;
        GameConfig::num_level = 29;
        GameStatic::mapData.reset();
        SceneManager::registerScene("Help", buildHelpScene);
        SceneManager::registerScene("Main", buildMainScene);
        LoadingScene::installSessionHook();
        MainMenu::installSessionHook();
    }
    void TearDown() override {
        Engine::initForTests();
        GameStatic::loadThroughLoading = nullptr;
        GameStatic::quitGame = nullptr;
        Map::ins = nullptr;
    }
    void step(float dt = 0.02f) { Engine::step(dt); }
    void run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) step(dt);
    }
    // Enters the tutorial board and waits for its first step.
    void enter() {
        SceneManager::loadScene("Help");
        run(0.2f);
        ASSERT_EQ(SceneManager::activeSceneName(), "Help");
        map = Map::ins;
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->isTutorial);
        GameObject* pointer = GameObject::find("TutorialFinger");
        ASSERT_NE(pointer, nullptr);
        tutorial = pointer->getComponent<Tutorial>();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_TRUE(tutorial->showStep1);
    }
    // A press on a cell through the input path, as a player's tap.
    void tap(int r, int c) {
        const Vector3 p = Camera::main()->worldToScreen(map->POS[r][c]);
        Input::injectPointerDown({p.x, p.y});
        step();
        Input::injectPointerUp({p.x, p.y});
        step();
    }
    // Taps a pair and waits until the board has taken it.
    void takePair(int r1, int c1, int r2, int c2) {
        tap(r1, c1);
        tap(r2, c2);
        run(1.0f);
    }
    // A tap on the hand reaches the button it points at.
    void tapPointer() { tutorial->gameObject()->parent()->getComponent<UIButton>()->click(); }
    // The fingertip (the middle of the picture's top edge, a little inside) on the tile's square.
    bool pointerOnCell(int r, int c) const {
        GameObject* pointer = tutorial->gameObject();
        const Vector3 tile = map->getPiece(r, c)->transform.position();
        const float size = tutorial->worldPointerSize * pointer->transform.localScale.y;
        const Vector3 tip = pointer->transform.position() + Vector3{0, size * 0.47f, 0};
        const float half = BoardGeometry::CELL_WIDTH * 0.5f - 1;
        return pointer->parent() == map->gameObject() && std::abs(tip.x - tile.x) < half &&
               std::abs(tip.y - tile.y) < half && tutorial->worldPicture->activeSelf() &&
               !tutorial->uiPicture->activeSelf();
    }
    // The fingertip inside the button and the whole hand on the screen.
    bool pointerOnButton(const std::string& name) const {
        GameObject* pointer = tutorial->gameObject();
        if (!pointer->parent() || pointer->parent()->name != name) return false;
        const Rect button = ui::rect(pointer->parent())->worldRect();
        const Rect hand = ui::rect(pointer)->worldRect();
        const Vector2 tip{hand.x + hand.w * 0.5f, hand.y + hand.h * 0.97f};
        Canvas* canvas = Canvas::main();
        const bool onScreen = canvas && hand.x >= 0 && hand.y >= 0 && hand.x + hand.w <= canvas->width() &&
                              hand.y + hand.h <= canvas->height();
        return button.contains(tip) && onScreen && tutorial->uiPicture->activeSelf() &&
               !tutorial->worldPicture->activeSelf() && pointer->transform.localScale == Vector3{1, 1, 1};
    }
    Map* map = nullptr;
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialBoard, TheFirstStepMarksTheTutorialStartedAndPointsAtTheFirstTile) {
    ASSERT_EQ(Save::getTutorialStatus(), 0);
    enter();
    EXPECT_EQ(Save::getTutorialStatus(), 1);
    EXPECT_EQ(tutorial->step, 1);
    EXPECT_TRUE(pointerOnCell(8, 6));
    // The tutorial level puts a matching pair on each of the tour's cells.
    EXPECT_EQ(map->MAP[8][6], map->MAP[8][12]);
    EXPECT_EQ(map->MAP[1][2], map->MAP[1][15]);
    EXPECT_EQ(map->MAP[1][3], map->MAP[1][14]);
    EXPECT_EQ(map->MAP[1][5], map->MAP[1][12]);
}

TEST_F(TutorialBoard, OnlyTheTapOfTheStepIsTaken) {
    enter();
    takePair(8, 6, 8, 12);
    EXPECT_EQ(map->MAP[8][6], -1);
    EXPECT_EQ(map->MAP[8][12], -1);
    ASSERT_EQ(tutorial->step, 3);
    EXPECT_TRUE(pointerOnCell(1, 2));
    tap(1, 15);  // the twin, but not yet
    EXPECT_EQ(tutorial->step, 3);
    EXPECT_FALSE(map->POS1.has_value());
    tap(4, 4);  // any other tile
    EXPECT_EQ(tutorial->step, 3);
    EXPECT_FALSE(map->POS1.has_value());
    tap(1, 2);
    EXPECT_EQ(tutorial->step, 4);
    ASSERT_TRUE(map->POS1.has_value());
    EXPECT_TRUE(map->POS1->sameCell(Vec2(1, 2)));
    EXPECT_TRUE(pointerOnCell(1, 15));
}

TEST_F(TutorialBoard, TheWholeTourEndsOnTheMenu) {
    enter();
    takePair(8, 6, 8, 12);
    takePair(1, 2, 1, 15);
    takePair(1, 3, 1, 14);
    takePair(1, 5, 1, 12);
    for (const auto& [r, c] :
         std::vector<std::pair<int, int>>{{8, 6}, {8, 12}, {1, 2}, {1, 15}, {1, 3}, {1, 14}, {1, 5}, {1, 12}})
        EXPECT_EQ(map->MAP[r][c], -1) << r << "," << c;

    // Step 9: no tile is taken; the pointer stands on the hint button.
    ASSERT_EQ(tutorial->step, 9);
    EXPECT_TRUE(pointerOnButton("HintButton"));
    tap(4, 4);
    EXPECT_EQ(tutorial->step, 9);
    EXPECT_FALSE(map->POS1.has_value());
    tapPointer();
    ASSERT_EQ(tutorial->step, 10);
    ASSERT_TRUE(map->HINT_POS1 && map->HINT_POS2);
    const Vec2 h1 = *map->HINT_POS1, h2 = *map->HINT_POS2;
    EXPECT_TRUE(map->getPieceClass(h1.R, h1.C)->isHint);
    EXPECT_TRUE(pointerOnCell(h1.R, h1.C));
    tap(h2.R, h2.C);  // the second hinted tile first is refused
    EXPECT_EQ(tutorial->step, 10);
    tap(h1.R, h1.C);
    EXPECT_EQ(tutorial->step, 11);
    EXPECT_TRUE(pointerOnCell(h2.R, h2.C));
    tap(h2.R, h2.C);
    run(1.0f);
    EXPECT_EQ(map->MAP[h1.R][h1.C], -1);
    EXPECT_EQ(map->MAP[h2.R][h2.C], -1);

    // Step 12: the pointer's tap reshuffles, then points at the back button.
    ASSERT_EQ(tutorial->step, 12);
    EXPECT_TRUE(pointerOnButton("RandomButton"));
    auto snapshot = [&] {
        std::vector<int> codes;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c) codes.push_back(map->MAP[r][c]);
        return codes;
    };
    const std::vector<int> before = snapshot();
    tapPointer();
    const std::vector<int> after = snapshot();
    EXPECT_NE(before, after);
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), after.begin()));
    ASSERT_EQ(tutorial->step, 13);
    EXPECT_TRUE(pointerOnButton("BackButton"));
    tapPointer();
    run(2.0f);  // the menu builds over about forty frames
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    run(1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");  // the menu no longer redirects
}

TEST_F(TutorialBoard, TheButtonsUnderThePointerActOnlyAtTheirStep) {
    enter();
    GameObject::find("HintButton")->getComponent<UIButton>()->click();
    GameObject::find("RandomButton")->getComponent<UIButton>()->click();
    EXPECT_EQ(tutorial->step, 1);
    EXPECT_FALSE(map->HINT_POS1 && map->getPieceClass(map->HINT_POS1->R, map->HINT_POS1->C)->isHint);
    // The hand has no button of its own: a press on it goes to the tile or button it points at.
    EXPECT_EQ(tutorial->gameObject()->getComponent<UIButton>(), nullptr);
    EXPECT_EQ(tutorial->step, 1);
}

TEST_F(TutorialBoard, AbandoningHalfWayLeavesTheStatusStartedSoTheMenuStays) {
    enter();
    takePair(8, 6, 8, 12);
    takePair(1, 2, 1, 15);
    ASSERT_EQ(tutorial->step, 5);
    Input::injectKeyDown("escape");
    run(0.5f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    EXPECT_EQ(Save::getTutorialStatus(), 1);
    run(1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    // The menu's tutorial button starts the tour again at step 1.
    GameObject::find("TutorialButton")->getComponent<UIButton>()->click();
    run(0.2f);
    ASSERT_EQ(SceneManager::activeSceneName(), "Help");
    EXPECT_EQ(GameObject::find("TutorialFinger")->getComponent<Tutorial>()->step, 1);
}

TEST(TutorialSteps, EachStepAcceptsOnlyItsCell) {
    Engine::initForTests();
    GameObject* pointer = GameObject::create("Pointer");
    auto* t = pointer->addComponent<Tutorial>();
    const int cells[8][2] = {{8, 6}, {8, 12}, {1, 2}, {1, 15}, {1, 3}, {1, 14}, {1, 5}, {1, 12}};
    for (int s = 1; s <= 8; ++s) {
        t->step = s;
        for (int other = 1; other <= 8; ++other) {
            if (other == s) continue;
            EXPECT_FALSE(t->onClick(cells[other - 1][0], cells[other - 1][1])) << s << " " << other;
            EXPECT_EQ(t->step, s);
        }
        EXPECT_TRUE(t->onClick(cells[s - 1][0], cells[s - 1][1])) << s;
        EXPECT_EQ(t->step, s + 1);
    }
    for (int s : {0, 9, 10, 11, 12, 13, 14, 50, 101}) {
        t->step = s;
        for (const auto& c : cells) EXPECT_FALSE(t->onClick(c[0], c[1])) << s;
        EXPECT_EQ(t->step, s);
    }
    Engine::initForTests();
}

TEST(TutorialSteps, TheStoreStepsAreNotOfferedAndTheExitActsOnlyWhereItMay) {
    Engine::initForTests();
    SceneManager::registerScene("Main", [](SceneBuilder& b) { b.step([] { GameObject::create("Menu"); }); });
    SceneManager::registerScene("Here", [](SceneBuilder& b) { b.step([] { GameObject::create("Here"); }); });
    SceneManager::loadScene("Here");
    Engine::step(0.02f);
    GameObject* pointer = GameObject::create("Pointer");
    auto* t = pointer->addComponent<Tutorial>();
    t->step = 5;
    t->onClickToStore();
    EXPECT_EQ(t->step, 5);
    t->step = 100;
    t->onClick();
    EXPECT_EQ(t->step, 100);
    t->onClickToStore();
    EXPECT_EQ(t->step, 101);
    t->onClickToExit();  // inside the store tour: nothing
    for (int i = 0; i < 5; ++i) Engine::step(0.02f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Here");
    t->step = 114;
    t->onClickToExit();
    for (int i = 0; i < 5; ++i) Engine::step(0.02f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    Engine::initForTests();
}

}  // namespace

// On a tall screen (the board turned, smaller cells) the fingertip still rests on the tile of the
// step, and the hand beside the corner buttons stays on the screen.
TEST_F(TutorialBoard, ThePointerRestsOnTheTileOfTheStepOnATallScreen) {
    Input::setScreenSize(390, 844);
    enter();
    ASSERT_TRUE(BoardGeometry::TURNED);
    EXPECT_TRUE(pointerOnCell(8, 6));
    takePair(8, 6, 8, 12);
    EXPECT_TRUE(pointerOnCell(1, 2));
    takePair(1, 2, 1, 15);
    takePair(1, 3, 1, 14);
    takePair(1, 5, 1, 12);
    ASSERT_EQ(tutorial->step, 9);
    EXPECT_TRUE(pointerOnButton("HintButton"));
}
