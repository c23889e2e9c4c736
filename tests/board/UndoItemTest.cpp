// The undo item on the play board: the last pair comes back with the tiles its movement moved and
// the score it had, and the stored game is what it was before the take; it never crosses a
// reshuffle, a spawner's tick, broken ice or a spawner's clock the take stopped (a short toast says
// why, nothing is spent), it waits for the pair to leave, and each use spends one undo item.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/AutoGenController.h"
#include "level/BoardText.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "rules/BoardText.h"
#include "common/StringUtils.h"
#include "common/Texts.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "session/Toast.h"
#include "session/ToastManager.h"
#include "session/UndoButton.h"

namespace {

using State = Map::MapState;
using Refusal = rules::Undo::Refusal;

class UndoItem : public TextBoardFixture {
  protected:
    void SetUp() override {
        TextBoardFixture::SetUp();
        AutoGenController::registerTemplate();
        ASSERT_TRUE(Texts::setLanguage("en"));
        // Tiles slide left over the whole board after each removal.
        level().list_constraint.emplace_back(Const::DIRECTION_LEFT, Vec2(8, 16), Vec2(1, 1));
    }
    void TearDown() override {
        Texts::setLanguage("en");
        TextBoardFixture::TearDown();
    }
    // The board in the saved game's text, and the stored game as the board's saves write it.
    std::string boardText() const { return rules::BoardText::write(map->game.board); }
    std::string storedGame() const { return Save::getMapData(); }
    static std::string lastToastText() {
        platform::GameObject* t = ToastManager::lastToast();
        auto* toast = t ? t->getComponent<Toast>() : nullptr;
        return toast ? toast->infoText : std::string();
    }
    static void haveUndos(int n) { ItemController::addUndoItem(n - ItemController::getNumUndoItem()); }
    // Lays the board and starts play on it, saved as it stands.
    void start(const std::vector<std::string>& rows) {
        layText(rows);
        // Each piece drawn in its cell's place, as a deal orders them.
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c)
                if (TilePiece* p = map->getPieceClass(r, c)) p->setOrder();
        map->changeState(State::playing);
        map->getNumberPieceCanEat();
        logic->saveGame();
    }
    // Takes the pair (a, b) as taps do and lets its removal and movement end.
    void take(const Vec2& a, const Vec2& b) {
        map->Select(a);
        map->Select(b);
        ASSERT_EQ(map->mapState, State::eating);
        run(0.8f);
        ASSERT_EQ(map->mapState, State::playing);
    }
};

TEST_F(UndoItem, TakesBackThePairItsMovementAndItsScoreExactly) {
    const std::vector<std::string> rows = {"", "", "", "", "", "", "yy", "ab.cXb.dac"};
    start(rows);
    haveUndos(3);
    logic->setScore(40);
    logic->saveGame();
    const size_t pairsBefore = map->list_piece_can_eat1.size();
    const std::string before = boardText(), storedBefore = storedGame();
    const rules::Game kept = map->game;
    // The pieces of the row the take moves, by cell.
    std::set<platform::GameObject*> rowPieces;
    for (int c = 1; c <= 16; ++c)
        if (map->MAP_PIECES[1][c]) rowPieces.insert(map->MAP_PIECES[1][c]);

    take(Vec2(1, 2), Vec2(1, 6));  // the b pair: c, the crate, d, a and c slide left
    ASSERT_EQ(boardtext::joined(text()),
              boardtext::joined(boardtext::normal({"", "", "", "", "", "", "yy", "acXdac"})));
    ASSERT_NE(storedGame(), storedBefore);
    ASSERT_EQ(logic->score, 50);
    ASSERT_EQ(logic->pairsTaken, 1);
    const float clock = map->currentTime;

    ASSERT_EQ(map->undoRefusal(), Refusal::none);
    ASSERT_TRUE(map->ItemUndo());
    EXPECT_EQ(boardText(), before);
    EXPECT_EQ(boardtext::joined(text()), boardtext::joined(boardtext::normal(rows)));
    EXPECT_EQ(map->game.blockers, kept.blockers);
    EXPECT_EQ(map->game.iceCells, kept.iceCells);
    EXPECT_EQ(storedGame(), storedBefore) << "the stored game is the one before the take";
    EXPECT_EQ(logic->score, 40);
    EXPECT_EQ(logic->pairsTaken, 0);
    EXPECT_EQ(map->currentTime, clock);  // no pair carries time: the clock is not touched
    EXPECT_EQ(ItemController::getNumUndoItem(), 2);
    EXPECT_EQ(map->list_piece_can_eat1.size(), pairsBefore) << "the pairs are counted again";
    run(0.3f);  // the slid pieces are back, the pair's new pieces stand
    EXPECT_TRUE(piecesAgreeWithModel());
    // Every piece of the row draws its picture over its plate, the pair's new ones too.
    for (int c = 1; c <= 16; ++c) {
        const TilePiece* piece = map->getPieceClass(1, c);
        if (!piece || piece->isSpecial()) continue;
        const auto* plate = piece->back ? piece->back->getComponent<platform::SpriteRenderer>() : nullptr;
        ASSERT_TRUE(plate && piece->picture()) << c;
        EXPECT_GT(piece->picture()->sortingOrder, plate->sortingOrder) << "the picture under its plate in column " << c;
    }
    // The tiles that slid went back themselves; only the pair's two pieces are new.
    int kept_ = 0;
    for (int c = 1; c <= 16; ++c) kept_ += rowPieces.count(map->MAP_PIECES[1][c]);
    EXPECT_EQ(kept_, 6);

    // The board plays on: the same pair can be taken again, and taken back once more.
    take(Vec2(1, 2), Vec2(1, 6));
    EXPECT_EQ(logic->score, 50);
    ASSERT_TRUE(map->ItemUndo());
    // One step only: the take-back cannot be taken back twice.
    EXPECT_EQ(map->undoRefusal(), Refusal::nothing);
    EXPECT_FALSE(map->ItemUndo());
    EXPECT_EQ(lastToastText(), "No pair to take back");
    EXPECT_EQ(ItemController::getNumUndoItem(), 1);
    EXPECT_EQ(boardText(), before);
    EXPECT_EQ(storedGame(), storedBefore);
}

TEST_F(UndoItem, NeverCrossesAReshuffleASpawnersTickBrokenIceOrAStoppedClockAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        std::function<void()> before;  // what happens before the take of the a pair
        std::function<void()> after;   // what happens between the take and the undo
        Refusal why;
        std::string toast;
        bool playsOn = true;  // a later take can be taken back (its tiles are where the test knows)
    };
    const auto noSpawner = [] {};
    const Case cases[] = {
        {"a reshuffle", {"", "", "", "", "", "", "yyzz", "aa.b.c.cb"}, noSpawner,
         [this] {
             ItemController::setRandomItem(1);
             map->ItemRandomMap();
             run(Map::kShuffleFlight + 0.1f);
         },
         Refusal::reshuffled, "Cannot undo: the board was reshuffled", false},
        {"a spawner's clock starting", {"", "", "", "", "", "yyzz", "wwxx", "aa.b.c.cb"}, noSpawner,
         [this] {
             map->genAutoGen(AutoGenData(Const::AUTO_GEN_FROZEN, 0.1f, 100));
             AutoGenController* gen = map->listAutoGens.back();
             run(0.2f);
             ASSERT_EQ(gen->state, AutoGenController::STATE_RUNNING);
         },
         Refusal::spawner, "Cannot undo: a spawner has ticked", false},
        {"a spawner's freeze", {"", "", "", "", "", "yyzz", "wwxx", "aa.b.c.cb"}, noSpawner,
         [this] { map->genFrozen(Vec2(3, 1)); }, Refusal::spawner,
         "Cannot undo: a spawner has ticked"},
        {"ice the pair broke", {"", "", "", "", "", "", "Byy", "aa.b.c.cb"}, noSpawner, [] {},
         Refusal::ice, "Cannot undo: that pair broke ice"},
        {"a clock the pair stopped", {"", "", "", "", "", "", "ddyy", "aa.b.c.cb"},
         [this] {
             // A running clock over the d above the first a.
             AutoGenController* gen = map->genAutoGenFix(AutoGenData(Const::AUTO_GEN_FROZEN, 5, 100), 0, 0,
                                                           Vec2(2, 1));
             ASSERT_TRUE(gen);
             ASSERT_EQ(gen->state, AutoGenController::STATE_RUNNING);
             step();
         },
         [this] { EXPECT_TRUE(map->listAutoGens.back()->isLock); }, Refusal::clockStopped,
         "Cannot undo: that pair stopped a spawner's clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        start(c.board);
        haveUndos(3);
        c.before();
        take(Vec2(1, 1), Vec2(1, 2));
        c.after();
        const std::string now = boardText(), stored = storedGame();
        const int32_t score = logic->score;
        EXPECT_EQ(map->undoRefusal(), c.why);
        EXPECT_FALSE(map->ItemUndo());
        EXPECT_EQ(lastToastText(), c.toast);
        EXPECT_EQ(boardText(), now);
        EXPECT_EQ(storedGame(), stored);
        EXPECT_EQ(logic->score, score);
        EXPECT_EQ(ItemController::getNumUndoItem(), 3) << "nothing is spent";
        // A later take is a new last take, which can be taken back.
        if (!c.playsOn) continue;
        const std::string beforeNext = boardText();
        take(Vec2(1, 2), Vec2(1, 3));  // the c pair, slid left between the b pair
        EXPECT_TRUE(map->ItemUndo());
        EXPECT_EQ(boardText(), beforeNext);
    }
}

TEST_F(UndoItem, WaitsForThePairToLeaveAndSpendsNothingWithoutAnUndoLeft) {
    start({"", "", "", "", "", "", "yy", "aa.b.c.cb"});
    haveUndos(1);
    EXPECT_FALSE(map->ItemUndo());
    EXPECT_EQ(lastToastText(), "No pair to take back");
    map->Select(Vec2(1, 1));
    map->Select(Vec2(1, 2));
    ASSERT_EQ(map->mapState, State::eating);
    EXPECT_EQ(map->undoRefusal(), Refusal::taking);
    EXPECT_FALSE(map->ItemUndo());
    EXPECT_EQ(lastToastText(), "Wait until the pair has gone");
    run(0.8f);
    ItemController::addUndoItem(-1);
    const std::string now = boardText();
    EXPECT_FALSE(map->ItemUndo());
    EXPECT_EQ(lastToastText(), StringUtils::not_enough_item());
    EXPECT_EQ(boardText(), now);
    // Bought again, the same take can still be taken back.
    ItemController::addUndoItem(1);
    EXPECT_TRUE(map->ItemUndo());
    EXPECT_EQ(ItemController::getNumUndoItem(), 0);
}

TEST_F(UndoItem, TheButtonIsOffWhileTheBoardCannotUndoAndATapOnItSaysWhyInEitherLanguage) {
    start({"", "", "", "", "", "", "yy", "aa.b.c.cb"});
    haveUndos(2);
    platform::GameObject* obj = platform::GameObject::create("UndoButton");
    auto* button = obj->addComponent<platform::UIButton>();
    bool ran = false;
    button->onClick = [&] { ran = map->ItemUndo(); };
    obj->addComponent<UndoButton>()->map = map;
    step();
    EXPECT_FALSE(button->interactable) << "no pair taken yet";
    map->Select(Vec2(1, 1));
    map->Select(Vec2(1, 2));
    step();
    EXPECT_FALSE(button->interactable) << "the pair is leaving";
    run(0.8f);
    EXPECT_TRUE(button->interactable);
    button->click();
    EXPECT_TRUE(ran);
    step();
    EXPECT_FALSE(button->interactable) << "one step only";
    ASSERT_TRUE(button->onRefusedClick);
    for (const auto& [language, text] : {std::pair<std::string, std::string>{"en", "No pair to take back"},
                                         {"vi", "Chưa có cặp nào để hoàn tác"}}) {
        ASSERT_TRUE(Texts::setLanguage(language));
        button->onRefusedClick();
        EXPECT_EQ(lastToastText(), text) << language;
    }
}

TEST_F(UndoItem, EveryRefusalHasItsTextInBothLanguages) {
    const Refusal all[] = {Refusal::nothing, Refusal::taking,       Refusal::reshuffled,
                           Refusal::spawner, Refusal::ice,          Refusal::clockStopped};
    for (const std::string language : {"en", "vi"}) {
        ASSERT_TRUE(Texts::setLanguage(language));
        std::set<std::string> texts;
        for (const Refusal why : all) {
            ToastManager::hideLastToast();
            map->tellUndoRefused(why);
            const std::string shown = lastToastText();
            EXPECT_FALSE(shown.empty() || shown.rfind("undo.", 0) == 0) << language << " " << static_cast<int>(why);
            texts.insert(shown);
        }
        EXPECT_EQ(texts.size(), std::size(all)) << language << ": each reason says its own";
    }
}

}  // namespace
