#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardSound.h"
#include "board/GameRandom.h"
#include "board/TapQueue.h"
#include "level/Vec2.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "rules/BoardGrid.h"
#include "common/Const.h"
#include "rules/Game.h"
#include "rules/Undo.h"

namespace platform {
class GameObject;
}

class AutoGenController;
class AutoGenData;
class BoardLevel;
class CameraController;
class LevelData;
class PathSystem;
class TapGuide;
class TilePiece;

// The board controller of a play screen ("GamePlay", and the tutorial board "Help").
//
// It presents one rules model, `game`: its board of `row` × `col` cells indexed [row][column]
// (row 0 at the bottom; rows 0 and row-1 and columns 0 and col-1 form an always-empty ring) is
// the truth, seen here as the cell codes MAP (-1 empty, 0..35 tile kinds, 99 fixed stone, 98
// crate) and the ice marks MAP_FROZEN (-1 or 97). Beside it the controller keeps what only the
// screen needs: the pieces MAP_PIECES standing in the cells and the cell centres POS.
//
// Source files by concern, from the top down: a file calls only the ones below it.
//   MapController.cpp  setup, frame step (with the spawners' ice), game over and recovery
//   MapLoadOld.cpp     the model resuming a saved board over the deal
//   MapSelect.cpp      taps, pair check, timed removal, hint, auto-select
//   MapUpdate.cpp      the post-removal sequence: the model's rule pass shown as slides
//   MapUndo.cpp        the undo item: the model's game before the last take, shown by the pieces
//   MapFill.cpp        deal, shuffle, replay, clear test, AddPiece
//   MapAutoGen.cpp     making spawners, the model's targets, their clocks
//   MapFrozen.cpp      stones and ice: the model's ice shown as overlays and breaks, the dead-end test
//   MapPieces.cpp      piece moves, taking a piece off, the selection and hint marks
//   MapSession.cpp     the calls up (items, score, level log, sounds, offer), the line, play states
//   MapRelayout.cpp, MapShuffleFlight.cpp, MapSearch.cpp (the model's search and pair count),
//   MapGrid.cpp (layout, coordinate conversions, piece lookup, construction)
class Map : public platform::Component {
  public:
    // Play state.
    enum class MapState : int32_t {
        eating = 0,
        playing = 1,
        moving = 2,  // declared; never entered
        none = 3,
        result = 4,
        pause = 5,
        dialog_recover = 6,
    };

    Map();
    ~Map() override;

    // The board's place on the screen (cell size, first tile, turn) is class-wide, in BoardGeometry:
    // laying the cells out sets it.
    // World units kept at the top of the screen for the play screen's bar when it does not say.
    static constexpr float kDefaultTopBar = 48.0f;
    // The board controller of the current play screen; set by the board setup.
    static inline Map* ins = nullptr;

    bool DEBUG = false;  // enables the debug keys; copied from GameConfig::DEBUG_KEY

    // ---------------------------------------------------------------- grids and dimensions
    int32_t row = 10;  // grid rows, ring included
    int32_t col = 18;  // grid columns, ring included
    rules::Game game;  // the model: the board and what its level keeps beside it
    BoardGrid<int32_t>& MAP = game.board.codes;
    BoardGrid<int32_t>& MAP_FROZEN = game.board.ice;
    BoardGrid<platform::GameObject*> MAP_PIECES;
    BoardGrid<platform::Vector3> POS;

    // ---------------------------------------------------------------- connection line
    std::vector<Vec2> LPath;            // the recorded line, first cell to second, each cell once
    std::vector<std::string> keyLPath;  // the keys of LPath's cells

    // ---------------------------------------------------------------- filling and shuffling
    std::string prefab_piece = "item";  // tile-piece template path
    // The model's ice list as the level record shows it: its list_block_frozen_fixed itself
    // (shared), rewritten from the model whenever the ice changes.
    std::shared_ptr<std::vector<Vec2>> list_block_frozen;
    std::vector<AutoGenController*> listAutoGens;  // the level's spawners, in creation order
    bool isReseting = false;                       // a requested reshuffle is waiting to run
    static constexpr float kShuffleFlight = 0.4f;  // seconds the tiles fly to their new cells
    float shuffleFlightLeft = 0;                   // taps wait while the shuffled tiles fly

    // ---------------------------------------------------------------- selection and hints
    std::optional<Vec2> POS1, POS2;            // the selected cells
    std::optional<Vec2> HINT_POS1, HINT_POS2;  // the hinted pair (and the pair count's last candidate)
    std::vector<Vec2> list_piece_can_eat1;   // pair i = (list1[i], list2[i]) from the last count
    std::vector<Vec2> list_piece_can_eat2;
    int32_t numberPieceRemain = 0;  // tiles on the board (iced included) at the last count
    bool checking_pair = false;      // taps are refused while set
    TapQueue pendingTaps;            // taps made during a removal, applied when it is over
    int32_t nextScore = 10;           // points of one removed pair

    // ---------------------------------------------------------------- controller state
    MapState mapState = MapState::none;
    bool isGameOver = false;        // the level can no longer be won
    bool deadTypeTimeOver = false;  // the game over came from the timer
    bool deadTypeNoPair = false;    // the game over came from a board no shuffle could give a pair
    bool levelNotStarted = false;   // the level could not be started (unreadable file, odd deal)
    bool isShowSetting = false;     // the settings panel is open
    bool isTutorial = false;        // this is the tutorial board
    // The menu's demo: the board plays itself and keeps nothing (no save, no result, no
    // statistics, no game over).
    bool isDemo = false;
    float currentTime = 0;          // board clock, seconds of unpaused non-tutorial play
    float lastTime = 0;             // board clock when the ice game over was found
    float time_zoom_to_frozen = 5.0f;
    float countSaveGameTime = 0;     // time autosaves done so far
    bool saveGameFirstTime = false;  // the first full save of this controller is done

    // ---------------------------------------------------------------- ice and spawners
    // The model's last grouping of the ice, as cells: ice with no iced neighbour, and the groups
    // of connected ice.
    std::vector<Vec2> list_block_frozen_normal;
    std::vector<std::map<std::string, Vec2>> list_block_frozen_special;
    float currentAutoGenTime = 0;
    float time_update_list_frozen = 5.0f;

    // ---------------------------------------------------------------- screen wiring (may be null)
    // The running level: its record and movement rules, and the board's one way up to the session.
    BoardLevel* logicLevel = nullptr;
    PathSystem* pathSystem = nullptr;
    CameraController* cameraController = nullptr;
    platform::GameObject* finger = nullptr;
    // World units the screen's bar takes from the top edge now: down to its drawn pieces (the ring's
    // middle stays below), and down to where its buttons take presses (the tiles stay below).
    struct TopRoom {
        float drawn = kDefaultTopBar;
        float touched = kDefaultTopBar;
    };
    std::function<TopRoom()> topBarRoom;  // unset: kDefaultTopBar both
    platform::GameObject* tutorialObj = nullptr;
    TapGuide* tutorial = nullptr;
    std::string prefab_autoGen = "Prefab/AutoGen";  // spawner template path

    // ================================================================ grid and coordinates
    // Lays the board out for the main camera and allocates the four grids, all cells empty.
    void LMap(int32_t row, int32_t col);
    // The cell size, turn and cell centres for the main camera's view and the bar's height now.
    void layOutCells();
    // The screen changed shape: lays the cells out as a fresh start at this shape would and moves
    // and sizes every object on the board to match; the grids and the play are untouched.
    void relayout();
    platform::GameObject* getPiece(int32_t row, int32_t col) const;
    TilePiece* getPieceClass(int32_t row, int32_t col) const;
    // Centre of a cell in interface root panel coordinates, origin at the panel's centre.
    platform::Vector2 getUIPosition(const Vec2& pos) const;
    // Interface x, from the panel's left edge, of the world point (CELL_WIDTH, 0, 0).
    float getUISize() const;
    // The cell under a pointer position in screen pixels (lower-left origin).
    Vec2 getCellFromTouch(platform::Vector2 screenPoint) const;
    // A playable cell: rows 1..row-2, columns 1..col-2, and the grids exist.
    bool isPlayable(int32_t r, int32_t c) const {
        return r >= 1 && c >= 1 && r <= row - 2 && c <= col - 2 && MAP.inside(r, c);
    }
    bool isPlayable(const Vec2& p) const { return isPlayable(p.R, p.C); }
    // A code that is a tile: neither empty nor a stone.
    static bool isTileCode(int32_t code) { return rules::isTile(code); }
    static rules::Cell cellOf(const Vec2& v) { return rules::Cell{v.R, v.C}; }
    static Vec2 vecOf(const rules::Cell& p) { return Vec2(p.r, p.c); }

    // ================================================================ connection search
    // The model's search between two cells; with showPath its line replaces LPath and keyLPath.
    bool checkPaire(const std::optional<Vec2>& POS1, const std::optional<Vec2>& POS2, bool showPath);

    // ================================================================ filling and shuffling
    // The model deals the level; the pieces, ice overlays and spawners are laid for its deal.
    void _randomMap();
    // The model shuffles until a pair can be taken; false when it could not (the level then ends
    // as a dead end, or was already lost to ice). The pieces follow the model's moves.
    bool _resetMap();
    // Lays the pieces and ice overlays of a deal on the model's board, in the deal's order.
    void showDeal(const rules::Deal& deal);
    // Carries each piece the shuffle moved to its new cell, at once.
    void showShuffle(const rules::Shuffle& shuffled);
    // Where every piece on the board sits now (before a shuffle moves them).
    std::map<platform::GameObject*, platform::Vector3> piecePositions() const;
    // Sends each moved piece back to where it was and lets it fly to its new cell; taps wait.
    void flyShuffledPieces(const std::map<platform::GameObject*, platform::Vector3>& before);
    void RandomMap();
    platform::Routine StartResetMap();
    void ItemRandomMap();
    template <class T>
    static std::vector<T> getRandomList(std::vector<T>& listBefore);
    void Replay();
    void _replay();
    void AddPiece(int32_t type, int32_t row, int32_t col, int32_t online_id);
    bool clearMap() const;

    // ================================================================ selection, pairs, hints
    void Select(const Vec2& pos);
    void CheckPair(const Vec2& pos);
    void eat(const Vec2& pos1, const Vec2& pos2, bool isOffline);
    platform::Routine execute_check_pair(Vec2 pos1, Vec2 pos2);
    // The take: the model removes the pair (checked at the tap) and breaks the ice next to it;
    // the pieces leave and the broken ice is shown.
    void takePair(const Vec2& pos1, const Vec2& pos2);
    platform::Routine execute_check_pair_online(Vec2 pos1, Vec2 pos2);
    void DeSelect();
    // Empties a cell of the model and destroys its piece.
    void RemovePiece(const Vec2& POS);
    // Destroys the piece standing in a cell; the model is not changed.
    void destroyPiece(const Vec2& POS);
    void Hint();
    void RemoveHint();
    void removeSelect(const Vec2& pos);
    int32_t getNumberPieceCanEat();
    bool checkGameOver();
    void autoSelect();
    // A tap on a cell as the player makes it: the tutorial's say, then the selection.
    void tapCell(const Vec2& cell);
    // Keeps a tap made while a pair is being removed (a tap on no tile is not kept).
    void keepTapForLater(const Vec2& cell);
    // Once the board takes taps again, applies the kept taps whose cells still hold the tiles
    // that were tapped; drops them when the play is over.
    void applyKeptTaps();

    // ================================================================ controller (frame step, states)
    void awake() override;
    void start() override;   // the board setup
    void update() override;  // the frame step
    // Board setup: lays the board out, starts the level and deals. Does nothing when the grids
    // already exist (a board laid out by hand, as tools and tests do).
    void setupBoard();
    void changeState(MapState state);
    void gameOver(bool timeOver);
    void showRecoverLifePopup();
    // Shows the offer to keep playing on the next fixed tick, or `seconds` later.
    platform::Routine showRecoverLifePopupDelay(float seconds = 0);
    void letMeDieOnClick();
    void recoverLifeOnClick();
    void nextLevel();
    void reloadUI();
    void changeUI();
    void resetCamera();
    void showSetting();
    void hideSetting();
    void test();
    // The developer keys of the frame step (only with DEBUG).
    void debugKeys();
    // A level that cannot be loaded: logged, the player is told, and the level list comes back.
    void levelLoadFailed(const std::string& what);
    // No shuffle finds an arrangement with a takeable pair: the level is lost as a dead end.
    void noPairDeadEnd();
    // The analytics event "gameOver" with the current score and level.
    void reportGameOverEvent();

    // ================================================================ movement rules (post-removal)
    void updateMap(bool isOffline);
    platform::Routine updateLogicLevel(bool isOffline);
    platform::Routine end_update_map(bool isOffline);
    // The checks of end_update_map once the slides are over: save, dead-end test, pair recount,
    // reshuffle request and the return to play.
    void afterRulePass(bool isOffline);
    // The model's rule pass over the level's changed cells (the freed ice, then the selected
    // pair); the pieces slide as the packings say.
    void rulePass();
    // Each packed piece slides to its new cell; a segment where something moved plays the
    // fall-down sound once its slide is over.
    void showPackings(const std::vector<rules::Packing>& packings, float slideSeconds);
    platform::Routine playFallSound(float delay);
    // Instant re-setup of a piece as kind `type` at next_pos; writes MAP, not MAP_PIECES.
    void changePiece(platform::GameObject* piece, int32_t type, const Vec2& next_pos);

    // ================================================================ stones and ice
    void AddSpecialItem(int32_t type, int32_t row, int32_t col);
    platform::GameObject* AddSpecialItem(int32_t type, const std::string& name, int32_t row, int32_t col);
    platform::GameObject* getFrozen(int32_t row, int32_t col) const;
    // Takes the ice off a cell of the model and off the screen.
    void removeFrozen(int32_t row, int32_t col, bool showParticle);
    // The overlay of a cell's ice goes (with the break effect and sound when showParticle), and
    // its piece is no longer shown frozen.
    void showIceGone(int32_t row, int32_t col, bool showParticle);
    // The model breaks the ice next to a removed cell; the screen shows it break.
    void UpdateFrozenState(const Vec2& POS);
    void showBrokenIce(const std::vector<rules::Cell>& freed);
    // The cell leaves the model's blockers.
    void updateDataFrozen(int32_t row, int32_t col);
    // The level record's ice list and blocker list follow the model's.
    void showIceLists();
    // list_block_frozen_normal and _special follow the model's grouping.
    void showIceGroups();
    // The model groups the ice list again (its dead-end test reads the grouping).
    void updateListFrozen();
    bool checkGameOverByAllFrozen() const;
    void zoomToFrozenWhenGameOver(const Vec2& pos);
    bool canPutFrozen(const Vec2& pos) const;
    // Freezes one cell in the model at once and shows it.
    void genFrozen(const Vec2& pos);
    // The ice the model laid on a cell: its overlay and sound; a selection of the cell is dropped.
    void showFreeze(const Vec2& pos);

    // ================================================================ spawners
    void genAutoGen(const AutoGenData& auto_gen_data);
    // A saved spawner whose clock was running, on its cell (none: the run was locked unseen).
    AutoGenController* genAutoGenFix(const AutoGenData& auto_gen_data, float currentTime,
                                     float currentClockTime, const std::optional<Vec2>& pos);
    // A saved spawner that was waiting (also one saved before its first clock picked a cell).
    AutoGenController* genAutoGenWaiting(const AutoGenData& auto_gen_data, float currentTime,
                                         const std::optional<Vec2>& lastCell);
    std::optional<Vec2> getNextAutoGenFrozenPos() const;
    void autoGenFrozen();
    void updateLogicAutoGen();
    void updateClockState(const std::optional<Vec2>& pos);
    // Destroys every spawner of listAutoGens and empties the list (replay, next level).
    void destroyAutoGens();

    // ================================================================ saved board
    // The model resumes a saved board (the parsed "map_data" text) over the fresh deal; the
    // pieces and overlays follow it.
    void _loadOldMap(const std::string& data);
    // Gives every cell of the resumed model its piece (the fresh deal's where it had one) and ice.
    void showResumedBoard();
    // A saved board that cannot be resumed: logged, cleared from the store and the session, and
    // the level goes on from its fresh deal with its full time.
    void refuseSavedBoard(const std::string& why, size_t characters);

    // ================================================================ undo
    // The last take, kept to be taken back: one step, never across a reshuffle, a spawner's tick,
    // broken ice or a spawner's clock the take stopped.
    rules::Undo undo;
    // Why the undo item cannot be used now (none when it can): the model's reason, or `taking`
    // while the board does not stand still (a pair leaving, tiles sliding or flying).
    rules::Undo::Refusal undoRefusal() const;
    // The undo item: the model goes back to the game kept before the last take, the score to what
    // it was, and the pieces follow (the slid ones slide back, the pair comes back); one undo item
    // is spent. False, and a short toast says why, when it cannot.
    bool ItemUndo();
    // Each cell's piece follows the model's codes again: a piece that stands where its kind still
    // is stays, the others slide to a cell that lost a piece of their kind, and what is left over
    // is made or taken off.
    void showUndoneBoard(float slideSeconds);
    // The toast that says why the undo item cannot run.
    void tellUndoRefused(rules::Undo::Refusal why);

    // ================================================================ calls up to the running level
    // One place per call into the sound, items, score and session, all through logicLevel (the
    // board without a running level plays alone), and into the line display.
    void playSound(BoardSound sound);
    void playSelectSound();
    void playDeSelectSound();
    void playCantMoveSound();
    void playEatSound();
    void playShuffleSound();
    void playBackgroundMusic();
    bool useHintItem();                   // spends one hint item; false when none is left
    bool useRandomItem();                 // spends one shuffle item; false when none is left
    bool hasRandomItem() const;           // a shuffle item is there to be spent
    bool useUndoItem();                   // spends one undo item; false when none is left
    bool hasUndoItem() const;             // an undo item is there to be spent
    void addPairScore();                  // the level score rises by nextScore
    void drawLine();                      // shows LPath
    void logLevelLost();                  // the level log entry of a lost level
    LevelData* currentLevelData() const;  // the running level's record, or null
    bool provesBoards() const;            // the running level shows only boards proven clearable (it has no spawners)

  private:
    std::vector<rules::Cell> line_;  // scratch of checkPaire's line
};

// The model's draw of a new order from the game's random stream; listBefore ends empty.
template <class T>
std::vector<T> Map::getRandomList(std::vector<T>& listBefore) {
    GameRandom random;
    std::vector<T> out = rules::drawOrder(std::move(listBefore), random);
    listBefore.clear();
    return out;
}
