// The level list: the lock written on first start, open and locked buttons, stars, the two-row
// layout and the content width, the scroll position, the level popup and its Play, the rating
// prompt on entry, and the generic vertical list.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "app/LevelScene.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ScriptRunner.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "screens/ChosenLevel.h"
#include "screens/Level.h"
#include "screens/LevelRank.h"
#include "screens/ListLevel.h"
#include "screens/ListVertical.h"
#include "screens/LoadingScene.h"
#include "session/ObjectPool.h"
#include "screens/NoEnergyOffer.h"
#include "screens/RatePopup.h"
#include "screens/Shake.h"
#include "screens/Star.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "store/StoreController.h"

using namespace platform;

namespace {

// Fixture for the level list. It builds the real list scene on an in-memory store, with stubs for
// the scenes that the list leads to. Tests set the saved values first and then call enter(),
// because the list reads them while it is being built. The static helpers look buttons up by
// object name and report what the player would see.
class LevelList : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        Storage::useMemoryStore();
        // These settings are static and outlive a test, so each one is put back to a known value
        // before the next test reads it.
        GameConfig::num_level = 29;
        GameConfig::DEBUG_KEY = false;
        ChosenLevel::number = 1;
        ListLevel::level_lock = 2;
        GameStatic::canShowRatePopup = false;
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::maxLevel = 0;
        GameStatic::mapData.reset();
        SceneManager::registerScene("LevelSence", buildLevelScene);
        // A stub with a single object is enough here, since the tests only ask for the name of the
        // active scene.
        SceneManager::registerScene("GamePlay",
                                    [](SceneBuilder& b) { b.step([] { GameObject::create("Board"); }); });
        SceneManager::registerScene("Main",
                                    [](SceneBuilder& b) { b.step([] { GameObject::create("Menu"); }); });
    }
    void TearDown() override {
        // Restores the static settings that tests in this file change, so they do not leak into
        // the next test.
        GameConfig::DEBUG_KEY = false;
        GameConfig::num_level = 29;
        GameStatic::canShowRatePopup = false;
        Engine::initForTests();
        Storage::deleteAll();
    }
    void run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::step(dt);
    }
    // Enters the list screen and lets it build.
    void enter() {
        SceneManager::loadScene("LevelSence");
        // Building the scene takes frames; five are run before the active scene is checked.
        run(0.1f);
        ASSERT_EQ(SceneManager::activeSceneName(), "LevelSence");
    }
    // Null when the list made no button for that level, which the tests use to check where the
    // list ends. The helpers below expect the button to exist.
    static Level* button(int level) {
        GameObject* o = GameObject::find("Level" + std::to_string(level));
        return o ? o->getComponent<Level>() : nullptr;
    }
    static bool locked(int level) {
        Level* b = button(level);
        return b->gameObject()->findChild("Lock")->activeSelf();
    }
    // The button member is a game object; whether it reacts is a flag of the UIButton component on
    // it.
    static bool tappable(int level) { return button(level)->button->getComponent<UIButton>()->interactable; }
    static std::string background(int level) {
        const SpritePtr& s = button(level)->gameObject()->findChild("Back")->getComponent<UIImage>()->sprite;
        // A missing sprite becomes an empty name, so a comparison fails with a message instead of
        // a crash.
        return s ? s->name : "";
    }
    static int litStars(int level) {
        int lit = 0;
        for (const char* name : {"Star1", "Star2", "Star3"}) {
            auto* star = button(level)->gameObject()->findChild(name)->getComponent<Star>();
            const SpritePtr& shown = star->gameObject()->getComponent<UIImage>()->sprite;
            // Also checks that the picture shown agrees with the star's state, so a count cannot
            // pass with the wrong sprites on screen.
            EXPECT_EQ(shown, star->isLit() ? star->on : star->off);
            if (star->isLit()) ++lit;
        }
        return lit;
    }
    static ListLevel* list() {
        GameObject* o = GameObject::find("LevelContent");
        return o ? o->getComponent<ListLevel>() : nullptr;
    }
};

TEST_F(LevelList, FirstStartOpensOnlyLevelOne) {
    // Makes sure that the lock read after entry was written by the entry itself.
    ASSERT_FALSE(Save::hasLevelLock());
    enter();
    EXPECT_EQ(Save::getLevelLock(0), 2);
    EXPECT_EQ(ListLevel::level_lock, 2);
    for (int i = 1; i <= 29; ++i) {
        ASSERT_NE(button(i), nullptr) << i;
        EXPECT_EQ(button(i)->txtLevel->text, std::to_string(i));
        // The lock is the first closed level, not the last open one: with 2 only level 1 is open.
        EXPECT_EQ(locked(i), i >= 2) << i;
        EXPECT_EQ(tappable(i), i == 1) << i;
        EXPECT_EQ(background(i), i == 1 ? "level_cell" : "level_cell_gray") << i;
    }
    EXPECT_EQ(button(30), nullptr);
    EXPECT_FLOAT_EQ(list()->scrollRect->normalizedPosition.x, 0.0f);
}

TEST_F(LevelList, AStoredLockOpensEveryLevelBelowIt) {
    // The lock must be stored before entering. With 5, levels 1 to 4 are open and 5 and 6 are
    // closed.
    Save::setLevelLock(5);  // level 3 won with a star while the lock was 4
    enter();
    EXPECT_EQ(ListLevel::level_lock, 5);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(locked(i), i >= 5) << i;
    // Three 29ths of the overflow is less than one column: the list opens at its start, with the
    // first column whole rather than cut through.
    EXPECT_FLOAT_EQ(list()->scrollRect->normalizedPosition.x, 0.0f);
}

TEST_F(LevelList, WithTheDeveloperSwitchLockedLevelsStayTappableButLookLocked) {
    // The switch changes only whether a locked button reacts; the lock and the grey background
    // stay.
    GameConfig::DEBUG_KEY = true;
    enter();
    EXPECT_TRUE(tappable(7));
    EXPECT_TRUE(locked(7));
    EXPECT_EQ(background(7), "level_cell_gray");
}

TEST_F(LevelList, EachButtonLightsExactlyItsStoredStars) {
    Save::setLevelLock(10);
    const int stored[] = {3, 0, 1, 2};
    // The arguments are score, stars and level. Level 2 gets a score with no stars, which must
    // light nothing.
    for (int i = 0; i < 4; ++i) Save::saveScore(100, stored[i], i + 1);
    enter();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(litStars(i + 1), stored[i]) << "level " << i + 1;
    // Level 9 is open but has no stored result, so it shows no stars.
    EXPECT_EQ(litStars(9), 0);
}

TEST_F(LevelList, OddLevelsFormTheTopRowAndAnOddCountStillCountsItsLastColumn) {
    GameConfig::num_level = 5;
    Storage::setInt(Save::key_downloaded_level, 5);
    enter();
    // The cell of level 1 gives the origin and the size from which the other positions are worked
    // out.
    const Vector2 first = list()->DEFAULT_POSITON->anchoredPosition;
    const float w = list()->DEFAULT_POSITON->sizeDelta.x, h = list()->DEFAULT_POSITON->sizeDelta.y;
    struct Cell {
        int level;
        int column;
        int row;  // 0 top, 1 bottom
    };
    for (const Cell& c : {Cell{1, 0, 0}, Cell{2, 0, 1}, Cell{3, 1, 0}, Cell{4, 1, 1}, Cell{5, 2, 0}}) {
        const Vector2 at = ui::rect(button(c.level)->gameObject())->anchoredPosition;
        // Columns are one cell width plus 20 apart, and rows one cell height plus 50. Level 4, in
        // column 1 of the bottom row, is one step right and one step down.
        EXPECT_FLOAT_EQ(at.x, first.x + c.column * (w + 20)) << c.level;
        EXPECT_FLOAT_EQ(at.y, first.y - c.row * (h + 50)) << c.level;
    }
    EXPECT_EQ(button(6), nullptr);
    // Three columns: 3 × (w + 20) + 10.
    EXPECT_FLOAT_EQ(list()->panel->sizeDelta.x, 3 * (w + 20) + 10);
}

TEST(LevelListGeometry, WidthPositionAndScrollFormulas) {
    // With two rows, 29 levels need 15 columns, the last one half full: 15 × 170 + 10 = 2560. With
    // 28 levels it is 14 columns and 2390.
    EXPECT_FLOAT_EQ(ListLevel::contentWidth(29, 150), 15 * 170.0f + 10);
    EXPECT_FLOAT_EQ(ListLevel::contentWidth(28, 150), 14 * 170.0f + 10);
    EXPECT_FLOAT_EQ(ListLevel::contentWidth(1, 150), 170.0f + 10);
    const Vector2 first{95, -115};
    EXPECT_EQ(ListLevel::positionOf(1, first, 150, 150), (Vector2{95, -115}));
    // An even level is on the bottom row: -115 - (150 + 50) = -315.
    EXPECT_EQ(ListLevel::positionOf(2, first, 150, 150), (Vector2{95, -315}));
    // Level 29 has 28 levels before it, so 14 full columns, and starts the next one on the top
    // row.
    EXPECT_EQ(ListLevel::positionOf(29, first, 150, 150), (Vector2{95 + 14 * 170, -115}));
    // The fraction is (lock - 2) / levels: 0 for the first lock, and (31 - 2) / 29 = 1 for the
    // highest.
    EXPECT_FLOAT_EQ(ListLevel::scrollFor(2, 29), 0.0f);
    EXPECT_FLOAT_EQ(ListLevel::scrollFor(31, 29), 1.0f);
}

// A tall screen's list holds more rows: levels run down a column, then on to the next.
TEST(LevelListGeometry, MoreRowsFillEachColumnFirst) {
    const Vector2 first{95, -115};
    // Five rows hold 29 levels in six columns, the last with four: 6 × 170 + 10 = 1030.
    EXPECT_FLOAT_EQ(ListLevel::contentWidth(29, 150, 5), 6 * 170.0f + 10);
    EXPECT_EQ(ListLevel::positionOf(1, first, 150, 150, 5), (Vector2{95, -115}));
    // The fifth level ends the first column, four steps of 200 down; the sixth starts the second
    // column at the top.
    EXPECT_EQ(ListLevel::positionOf(5, first, 150, 150, 5), (Vector2{95, -115 - 4 * 200}));
    EXPECT_EQ(ListLevel::positionOf(6, first, 150, 150, 5), (Vector2{95 + 170, -115}));
}

// The list opens at a column's start, so the first column shown is whole.
TEST(LevelListGeometry, TheOpeningScrollStartsAtAWholeColumn) {
    // overflow is how far the content can scroll, and expected is the normalized position from 0
    // to 1.
    struct Case {
        int lock;
        float overflow, expected;
    };
    const Case cases[] = {
        {2, 1000, 0.0f},     // the start
        {5, 1000, 0.0f},     // 3/29 of 1000 = 103: column 0
        {12, 1000, 0.34f},   // 345: column 2 starts at 340
        {31, 1000, 0.85f},   // the end (1000): column 5 starts at 850
        {12, 0, 0.0f},       // nothing to scroll
    };
    for (const Case& k : cases) {
        // For lock 12, 10 / 29 of 1000 is 345; rounded down to a whole column of 170 that is 340,
        // or 0.34 of the overflow. An overflow of 0 must give 0 and not divide by it.
        const float at = ListLevel::columnAlignedScroll(k.lock, 29, 150, k.overflow);
        EXPECT_NEAR(at, k.expected, 1e-5) << k.lock << " " << k.overflow;
        const float offset = at * k.overflow;
        // Turned back into units, the offset must be a multiple of the column step of 150 + 20.
        EXPECT_NEAR(std::fmod(offset, 170.0f), 0.0f, 1e-3) << k.lock;
    }
}

TEST_F(LevelList, TappingAnOpenLevelNamesItInThePopup) {
    // Opens levels 1 to 3, so level 5, used further down, is still closed.
    Save::setLevelLock(4);
    Save::saveScore(2400, 2, 3);
    enter();
    ASSERT_NE(LevelRank::ins, nullptr);
    // The popup sits inside a backdrop, and it is the backdrop that is switched on and off.
    GameObject* backdrop = LevelRank::ins->gameObject()->parent();
    EXPECT_FALSE(backdrop->activeSelf());
    button(3)->button->getComponent<UIButton>()->click();
    EXPECT_EQ(ChosenLevel::number, 3);
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_TRUE(LevelRank::ins->show);
    EXPECT_EQ(LevelRank::ins->level->text, "Level 3");
    // Level 3 was saved with two stars, so index 1, the second star, is lit and index 2 is not.
    EXPECT_TRUE(LevelRank::ins->stars[1]->isLit());
    EXPECT_FALSE(LevelRank::ins->stars[2]->isLit());
    EXPECT_EQ(LevelRank::ins->best->text, "Best score: 2400");
    // A locked level cannot be tapped.
    button(5)->button->getComponent<UIButton>()->click();
    EXPECT_EQ(ChosenLevel::number, 3);
    LevelRank::ins->hidePopup();
    // Hiding takes some time; the backdrop goes off only when it is over.
    run(0.3f);
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(LevelList, PlaySpendsOneEnergyAndStartsANewNormalGameAtTheChosenLevel) {
    Save::setLevelLock(6);
    ItemController::setEnergyItem(2);
    // A different mode is stored first, so the checks prove that Play overwrites it with the
    // normal one.
    Save::saveGameMode(Const::GAME_MODE_HARD2);
    enter();
    button(4)->choose();
    run(0.3f);
    GameObject::find("PlayLevelButton")->getComponent<UIButton>()->click();
    // Energy, mode, level and score are checked before another frame runs: Play sets them at once,
    // and the scene changes afterwards.
    EXPECT_EQ(ItemController::getNumEnergyItem(), 1);
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_NORMAL);
    EXPECT_EQ(GameStatic::currentLevel, 4);
    EXPECT_EQ(GameStatic::currentScore, 0);
    EXPECT_EQ(Save::getGameMode(), Const::GAME_MODE_NORMAL);
    EXPECT_EQ(Save::getCurrentLevel(), 4);
    run(0.3f);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
}

TEST_F(LevelList, WithoutEnergyPlayStartsNothing) {
    ItemController::setEnergyItem(0);
    enter();
    button(1)->choose();
    run(0.3f);
    auto* play = GameObject::find("PlayLevelButton")->getComponent<UIButton>();
    EXPECT_FALSE(play->interactable);
    // Calling play() directly skips the disabled button, so the method must refuse by itself and
    // return false.
    EXPECT_FALSE(LevelRank::ins->play());
    run(0.3f);
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSence");
    EXPECT_EQ(ItemController::getNumEnergyItem(), 0);
}

// A press and release on the named object through the input path, as a finger does.
void tapObject(const std::string& name) {
    std::string why;
    // Gives no point when the object cannot be tapped, with the reason in why, which becomes the
    // failure message.
    const auto p = platform::ScriptRunner::screenPointOf(name, why);
    ASSERT_TRUE(p) << why;
    Input::injectPointerDown(*p);
    // The press and the release each get a frame of their own, so that the input is seen as two
    // separate events.
    Engine::step(0.02f);
    Input::injectPointerUp(*p);
    Engine::step(0.02f);
}

TEST_F(LevelList, ATapOnPlayWithoutEnergySaysWhyAndWhenAndOffersTheEnergyPacks) {
    ItemController::setEnergyItem(0);
    enter();
    button(1)->choose();
    run(0.3f);
    ASSERT_NE(NoEnergyOffer::ins, nullptr);
    EXPECT_FALSE(NoEnergyOffer::ins->isShown());
    // Play is disabled here, so click() would not do; the pointer path still reaches the disabled
    // button and brings up the offer.
    tapObject("PlayLevelButton");
    run(0.3f);
    ASSERT_TRUE(NoEnergyOffer::ins->isShown());
    const std::string text = NoEnergyOffer::ins->text->text;
    EXPECT_NE(text.find("No energy left"), std::string::npos) << text;
    EXPECT_NE(text.find("The next one comes in "), std::string::npos) << text;
    EXPECT_NE(text.find("m "), std::string::npos) << text;  // a countdown such as 14m 59sec
    EXPECT_EQ(SceneManager::activeSceneName(), "LevelSence");
    // The offer leads to the shop's energy packs.
    tapObject("GetEnergyButton");
    run(0.3f);
    ASSERT_NE(StoreController::ins, nullptr);
    EXPECT_TRUE(StoreController::ins->gameObject()->activeInHierarchy());
    // The energy packs are on the item tab, and the offer closes once the shop is open.
    EXPECT_EQ(StoreController::ins->currentTab, StoreController::item);
    EXPECT_FALSE(NoEnergyOffer::ins->isShown());
}

TEST_F(LevelList, ATapOnALockedLevelShakesItWithTheRefusalSound) {
    enter();
    Level* lockedLevel = button(2);
    // On an empty store the lock is 2, which makes level 2 the first closed one.
    ASSERT_FALSE(tappable(2));
    GameObject* target = lockedLevel->button;
    // Taken before the tap, because the shake moves this same position.
    const Vector2 rest = platform::ui::rect(target)->anchoredPosition;
    tapObject("Level2");
    auto* shake = target->getComponent<Shake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_TRUE(shake->isShaking());
    EXPECT_FALSE(LevelRank::ins->show);  // nothing opens
    run(0.06f);
    EXPECT_NE(platform::ui::rect(target)->anchoredPosition.x, rest.x);
    // Added to the frames already run, this takes the time past the whole shake.
    run(Shake::kDuration);
    EXPECT_FALSE(shake->isShaking());
    // Compared exactly, not roughly: repeated shakes must not make the button drift from its
    // place.
    EXPECT_EQ(platform::ui::rect(target)->anchoredPosition.x, rest.x);
    EXPECT_EQ(platform::ui::rect(target)->anchoredPosition.y, rest.y);
}

TEST_F(LevelList, TheRatingPromptAppearsOnEntryAtMostOncePerRun) {
    GameStatic::canShowRatePopup = true;
    // Once the player has rated, no prompt is due, and an entry that shows nothing must not use up
    // the flag.
    Save::setRateStatus(Const::STATUS_RATED);
    enter();
    EXPECT_FALSE(GameStatic::ratePopup->show);
    EXPECT_TRUE(GameStatic::canShowRatePopup);  // not due: the flag stays

    // With a reminder pending, the first entry shows the prompt and clears the flag; the next
    // entry finds it cleared and shows nothing.
    Save::setRateStatus(Const::STATUS_RATE_REMIND);
    enter();
    EXPECT_TRUE(GameStatic::ratePopup->show);
    EXPECT_FALSE(GameStatic::canShowRatePopup);
    enter();
    EXPECT_FALSE(GameStatic::ratePopup->show);
}

TEST_F(LevelList, TheListIsBuiltOnceWithTheValuesOfTheMomentOfEntry) {
    enter();
    // Changed after the list was built, so level 3 stays locked until the screen is entered again
    // and reads 9.
    Save::setLevelLock(9);
    run(0.5f);
    EXPECT_TRUE(locked(3));
    list()->build();  // a second build does nothing
    EXPECT_TRUE(locked(3));
    enter();
    EXPECT_FALSE(locked(3));
}

TEST_F(LevelList, FriendPicturesRefreshOnlyWhenAskedAndTheListIsAlwaysEmpty) {
    // No list scene is entered in this test, so the template has to be registered by hand before
    // it is instantiated.
    Level::registerTemplate();
    GameObject* obj = Resources::instantiate(Level::kTemplate, nullptr);
    Level* lv = obj->getComponent<Level>();
    lv->SetLevel(2);
    lv->friend1 = GameObject::create("Friend1", obj);
    lv->friend2 = GameObject::create("Friend2", obj);
    GameObject* back = GameObject::create("FriendBack", obj);
    lv->friendBack = back->addComponent<UIImage>();
    // A start value other than the expected 0.5 makes the refresh visible.
    lv->friendBack->fillAmount = 0.3f;
    run(0.1f);
    EXPECT_TRUE(lv->friend1->activeSelf());  // nothing asks for a refresh
    EXPECT_FLOAT_EQ(lv->friendBack->fillAmount, 0.3f);
    // This flag is static and reaches all buttons; it is cleared again below so that later tests
    // do not start with a refresh. The button keeps its own mark in _isUpdate.
    Level::isUpdate = true;
    run(0.1f);
    Level::isUpdate = false;
    EXPECT_TRUE(lv->_isUpdate);
    // The refresh finds no friends, so both pictures are hidden.
    EXPECT_FALSE(lv->friend1->activeSelf());
    EXPECT_FALSE(lv->friend2->activeSelf());
    EXPECT_FLOAT_EQ(lv->friendBack->fillAmount, 0.5f);
}

// ------------------------------------------------------------------------------ vertical list

TEST_F(LevelList, TheVerticalListRefreshesOnANewDataVersionAndReturnsItsItems) {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* frame = GameObject::create("Frame", canvas);
    ui::rect(frame)->setAnchor({0.5f, 0.5f}, {0, 0}, {400, 300});
    auto* scroll = frame->addComponent<ScrollList>();
    GameObject* content = GameObject::create("Content", frame);
    ui::rect(content)->setAnchor({0.5f, 1}, {0, 0}, {400, 900});
    scroll->content = content;
    GameObject* cell = GameObject::create("Cell", content);
    ui::rect(cell)->setAnchor({0.5f, 1}, {0, -45}, {380, 80});
    GameObject* busy = GameObject::create("Busy", frame);

    auto* listV = frame->addComponent<ListVertical>();
    ObjectPool pool;
    GameObject* item = GameObject::create("Item", content);
    // Registers the item as in use, which gives the count of 1 until a refresh returns it.
    pool.cacheNew(item);
    listV->pool = &pool;
    listV->cell = ui::rect(cell);
    listV->panel = ui::rect(content);
    listV->scrollRect = scroll;
    listV->loading = busy;

    run(0.1f);
    EXPECT_EQ(pool.inUseCount(), 1u);  // no new version yet
    // The list compares this with its own data_version and refreshes only when they differ;
    // afterwards both are 1.
    listV->DataVersion = 1;
    run(0.1f);
    EXPECT_EQ(listV->data_version, 1);
    EXPECT_EQ(pool.inUseCount(), 0u);
    // An item returned to the pool is also switched off, so it no longer shows in the list.
    EXPECT_FALSE(item->activeSelf());
    // The content shrinks from 900 to the cell's offset of 45, as no items add their height.
    EXPECT_FLOAT_EQ(ui::rect(content)->sizeDelta.y, 45.0f);  // no items: just the cell's offset

    // In the vertical direction 0 is the bottom and 1 the top, so the scroll starts from the far
    // end.
    scroll->normalizedPosition.y = 0;
    listV->scrollToTop();
    EXPECT_FLOAT_EQ(scroll->normalizedPosition.y, 1.0f);
    listV->hideLoading();
    EXPECT_FALSE(busy->activeSelf());
    listV->showLoading();
    EXPECT_TRUE(busy->activeSelf());
}

}  // namespace
