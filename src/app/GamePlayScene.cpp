/*
 * Builds the play scene in two steps: the first settles which mode and level the session plays,
 * the second creates the camera, background, board and finger and then hands their context to the
 * panels. The same layout gives test scripts three ways to see the board: a pair of marker objects
 * to tap, a locator that turns a cell into screen pixels, and a JSON dump of the state. The last
 * two look up the current map through Map::ins at call time, while the markers hold a pointer set
 * during layout. The session step has to come first, because it sets the mode and level the scene
 * is built for.
 */
#include "app/GamePlayScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/GamePlayPanels.h"
#include "app/LaunchOptions.h"
#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "board/PathSystem.h"
#include "board/AutoGenController.h"
#include "board/ClockCountDown.h"
#include "session/LogicLevel.h"
#include "board/TilePiece.h"
#include "board/TilePieceTemplate.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ScriptRunner.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "screens/BackgroundController.h"
#include "board/CameraController.h"
#include "screens/Shake.h"
#include "session/SoundSystem.h"
#include "screens/Tutorial.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "session/TimeBar.h"

using platform::GameObject;

namespace {

constexpr int kBackgroundOrder = -1000;
constexpr int kFingerOrder = 1300;
const platform::Color kSky{18, 20, 36, 255};
constexpr float kHalfHeight = 160.0f;  // camera half-height; the board's touch conversion assumes it

// Two markers that stand on the takeable pair a script should tap next: the hinted pair while a
// hint is shown, otherwise the first pair of the last count. Scripts tap them by name.
class ScriptPairMarkers : public platform::Component {
  public:
    // Non-owning pointers filled in by layOutGamePlay after the component is added; lateUpdate
    // does nothing until all three are set.
    Map* map = nullptr;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    void lateUpdate() override {
        if (!map || !first || !second) return;
        // Off the board's play (a result, a pause, an offer) a tap on a marker would land on
        // whatever panel stands over the cell: the markers wait off screen.
        if (map->mapState != Map::MapState::playing && map->mapState != Map::MapState::eating) {
            place(first, std::nullopt);
            place(second, std::nullopt);
            return;
        }
        // While a tile is selected the markers keep the pair being tapped.
        if (map->POS1) return;
        // Both stay empty when there is neither a live hint nor a takeable pair, and place() then
        // parks the two markers off screen.
        std::optional<Vec2> a, b;
        // The stored hint positions alone are not enough: both cells must still hold a piece
        // flagged as hinted, otherwise the markers fall back to the counted pairs.
        if (map->HINT_POS1 && map->HINT_POS2 && hinted(*map->HINT_POS1) && hinted(*map->HINT_POS2)) {
            a = map->HINT_POS1;
            b = map->HINT_POS2;
        } else if (!map->list_piece_can_eat1.empty()) {
            // The two lists run in parallel: entry i of the first pairs with entry i of the
            // second, so the fronts together form one pair.
            a = map->list_piece_can_eat1.front();
            b = map->list_piece_can_eat2.front();
        }
        place(first, a);
        place(second, b);
    }

  private:
    bool hinted(const Vec2& v) const {
        TilePiece* p = map->getPieceClass(v.R, v.C);
        return p && p->isHint;
    }
    // A missing cell, or one outside the position grid, sends the marker far beyond the camera's
    // view, so no position is read out of range.
    void place(GameObject* marker, const std::optional<Vec2>& cell) {
        if (cell && map->POS.inside(cell->R, cell->C))
            marker->transform.setPosition(map->POS[cell->R][cell->C]);
        else
            marker->transform.setPosition({99999, 99999, 0});
    }
};

// Collects the board, spawners, timer and session values for scripts. Without a map, or before its
// matrix is filled, the result is a null JSON value, so a reader must test for that before looking
// up keys.
nlohmann::json boardDump() {
    nlohmann::json j;
    Map* m = Map::ins;
    if (!m || m->MAP.empty()) return j;
    nlohmann::json grid = nlohmann::json::array(), ice = nlohmann::json::array();
    for (int32_t r = 0; r < m->MAP.rows(); ++r) {
        nlohmann::json gr = nlohmann::json::array(), ir = nlohmann::json::array();
        // The ice matrix is read with the bounds of MAP, so both must have the same size. The
        // dumped grids include the outer border, which keeps their indices equal to board
        // coordinates.
        for (int32_t c = 0; c < m->MAP.cols(); ++c) {
            gr.push_back(m->MAP[r][c]);
            ir.push_back(m->MAP_FROZEN[r][c]);
        }
        grid.push_back(gr);
        ice.push_back(ir);
    }
    int32_t tiles = 0;
    // Only the inside of the border is counted: with row = 9 the loop visits rows 1 to 7. Codes
    // that isTileCode rejects are left out of the total.
    for (int32_t r = 1; r <= m->row - 2; ++r)
        for (int32_t c = 1; c <= m->col - 2; ++c)
            if (Map::isTileCode(m->MAP[r][c])) ++tiles;
    nlohmann::json spawners = nlohmann::json::array();
    // Null entries are skipped, so an index in the dumped array can differ from the one in
    // listAutoGens. The pos and clock keys are present only when the spawner has them.
    for (AutoGenController* g : m->listAutoGens) {
        if (!g) continue;
        nlohmann::json s;
        s["state"] = static_cast<int>(g->state);
        s["currentTime"] = g->currentTime;
        s["isLock"] = g->isLock;
        s["isPlay"] = g->isPlay;
        if (g->pos) s["pos"] = {g->pos->R, g->pos->C};
        if (g->clockCountDown) {
            s["clockTime"] = g->clockCountDown->currentTime;
            s["clockShown"] = g->clockCountDown->isShown();
        }
        spawners.push_back(s);
    }
    // Where the board stands: the cell size in screen pixels and the screen pixels (lower-left
    // origin) of the centres of the first and the last playable cell.
    if (platform::Camera* cam = platform::Camera::main(); cam && m->POS.inside(m->row - 2, m->col - 2)) {
        const platform::Vector3 first = cam->worldToScreen(m->POS[1][1]);
        const platform::Vector3 last = cam->worldToScreen(m->POS[m->row - 2][m->col - 2]);
        // The cell size is the difference of two projected points, which cancels the camera's
        // offset: if the origin lands at x = 400 and one cell width at x = 440, cellPixels is 40.
        const platform::Vector3 zero = cam->worldToScreen({0, 0, 0});
        const platform::Vector3 unit = cam->worldToScreen({BoardGeometry::CELL_WIDTH, 0, 0});
        j["layout"] = {{"turned", BoardGeometry::TURNED},
                       {"cellPixels", unit.x - zero.x},
                       {"firstCell", {first.x, first.y}},
                       {"lastCell", {last.x, last.y}}};
        // The tutorial's hand over a tile: where it stands and how many screen pixels it is wide.
        if (const auto* tour = dynamic_cast<const Tutorial*>(m->tutorial); tour && tour->worldPicture && tour->worldPicture->activeInHierarchy()) {
            const platform::GameObject* hand = tour->gameObject();
            const platform::Vector3 at = cam->worldToScreen(hand->transform.position());
            // Screen pixels per world unit, which converts the hand's scaled world size to pixels;
            // a zero cell width gives 0 instead of a division by zero.
            const float perUnit =
                BoardGeometry::CELL_WIDTH > 0 ? (unit.x - zero.x) / BoardGeometry::CELL_WIDTH : 0;
            j["layout"]["hand"] = {at.x, at.y, hand->transform.localScale.x * tour->worldPointerSize * perUnit};
        }
    }
    j["map"] = grid;
    j["map_frozen"] = ice;
    j["mapState"] = static_cast<int>(m->mapState);
    j["isGameOver"] = m->isGameOver;
    j["deadTypeTimeOver"] = m->deadTypeTimeOver;
    j["tiles"] = tiles;
    j["pairs"] = m->list_piece_can_eat1.size();
    // The first takeable pairs of the last count, as [row1, col1, row2, col2].
    nlohmann::json pairList = nlohmann::json::array();
    // The list stops at 16 pairs while "pairs" above holds the full count: 20 takeable pairs give
    // pairs = 20 and 16 entries here.
    for (size_t i = 0; i < m->list_piece_can_eat1.size() && i < m->list_piece_can_eat2.size() && i < 16; ++i) {
        const Vec2& a = m->list_piece_can_eat1[i];
        const Vec2& b = m->list_piece_can_eat2[i];
        pairList.push_back({a.R, a.C, b.R, b.C});
    }
    j["pairList"] = pairList;
    j["boardTime"] = m->currentTime;
    j["spawners"] = spawners;
    j["level"] = GameStatic::currentLevel;
    j["mode"] = GameStatic::currentMode;
    j["score"] = GameStatic::currentScore;
    if (m->isDemo) j["demo"] = true;
    if (GameStatic::dailyDay) j["daily"] = DailyChallenge::dateText(*GameStatic::dailyDay);
    // The timer keys are missing, not zero, when the session has no time bar; "demo" and "daily"
    // are likewise written only when they apply.
    if (GameStatic::timeBar) {
        j["timeRemain"] = GameStatic::timeBar->currentTime;
        j["timeRun"] = GameStatic::timeBar->isRun;
        j["stars"] = GameStatic::timeBar->getNumStar();
        j["timeText"] = GameStatic::timeBar->secondsText ? GameStatic::timeBar->secondsText->text : "";
        j["timesUpShown"] =
            GameStatic::timeBar->timesUpBanner && GameStatic::timeBar->timesUpBanner->activeInHierarchy();
    }
    j["energy"] = ItemController::getNumEnergyItem();
    j["coins"] = Save::getPlayerCoin();
    return j;
}

}  // namespace

void prepareGamePlaySession() {
    LaunchOptions& launch = LaunchOptions::current();
    if (launch.mode || launch.level) {
        // A level given without a mode is played in normal mode.
        const int32_t mode = launch.mode.value_or(Const::GAME_MODE_NORMAL);
        if (mode == Const::GAME_MODE_EVENT)
            GameStatic::loadNewGameEvent();
        else
            GameStatic::loadNewGameRegular(mode);
        // Assigned after the new game is loaded, so the requested level is the one that stands
        // whatever the load chose.
        if (launch.level) GameStatic::currentLevel = *launch.level;
        // The command line chooses the first game only; later games come from the screens.
        launch.mode.reset();
        launch.level.reset();
    } else if (GameStatic::maxLevel == 0) {
        // A maxLevel of 0 is taken to mean that no game was prepared; any other value leaves the
        // session as the earlier screen set it.
        GameStatic::loadNewGameRegular(Const::GAME_MODE_NORMAL);
    }
}

GamePlayContext layOutGamePlay() {
    GamePlayContext ctx;
    registerTilePieceTemplates();
    PathSystem::registerTemplates();
    AutoGenController::registerTemplate();
    SoundSystem::ensure();
    Shake::install();

    ctx.camera = GameObject::create("Main Camera");
    auto* cam = ctx.camera->addComponent<platform::Camera>();
    cam->orthographicSize = kHalfHeight;
    cam->background = kSky;
    ctx.cameraController = ctx.camera->addComponent<CameraController>();

    ctx.background = GameObject::create("Background");
    ctx.background->addComponent<platform::SpriteRenderer>()->sortingOrder = kBackgroundOrder;
    ctx.background->addComponent<BackgroundController>();

    ctx.board = GameObject::create("Map");
    ctx.map = ctx.board->addComponent<Map>();
    ctx.logicLevel = ctx.board->addComponent<LogicLevel>();
    ctx.pathSystem = ctx.board->addComponent<PathSystem>();
    // The board's components refer to each other, so the pointers are joined only once all of them
    // exist.
    ctx.map->logicLevel = ctx.logicLevel;
    ctx.map->pathSystem = ctx.pathSystem;
    ctx.map->cameraController = ctx.cameraController;
    ctx.logicLevel->map = ctx.map;

    ctx.finger = GameObject::create("Finger");
    auto* fingerPicture = ctx.finger->addComponent<platform::SpriteRenderer>();
    fingerPicture->sprite = platform::Resources::sprite("finger");
    fingerPicture->sortingOrder = kFingerOrder;
    // Falls back to the placeholder size when the picture is missing or has no width, which also
    // keeps zero out of the division below.
    const float fingerWidth = fingerPicture->sprite && fingerPicture->sprite->width() > 0
                                  ? fingerPicture->sprite->width()
                                  : fingerPicture->placeholderSize;
    // Brings the finger to a width of 40 whatever the picture's size: a sprite 80 wide gets scale
    // 0.5. The same factor on both axes keeps its proportions.
    const float fingerScale = 40.0f / fingerWidth;
    ctx.finger->transform.localScale = {fingerScale, fingerScale, 1};
    // Starts far outside the camera's view, whose half-height is 160, so the finger is not seen
    // until something moves it.
    ctx.finger->transform.setPosition({9999, 9999, 0});
    ctx.map->finger = ctx.finger;

    ctx.canvas = GameObject::create("Canvas");
    ctx.canvas->addComponent<platform::Canvas>();
    ctx.first = GameObject::create("First", ctx.canvas);
    platform::ui::rect(ctx.first)->stretch();

    GameObject* markers = GameObject::create("ScriptMarkers");
    auto* pairMarkers = markers->addComponent<ScriptPairMarkers>();
    pairMarkers->map = ctx.map;
    // Scripts find the markers by these object names, so renaming them breaks scripts that tap
    // them.
    pairMarkers->first = GameObject::create("PairCell1", markers);
    pairMarkers->second = GameObject::create("PairCell2", markers);

    // The lambda captures nothing and fetches the map and camera on each call, so it holds no
    // pointer into a particular scene. It yields no position when either is absent or the cell
    // lies outside the grid.
    platform::ScriptRunner::setCellLocator([](int row, int col) -> std::optional<platform::Vector2> {
        Map* m = Map::ins;
        platform::Camera* c = platform::Camera::main();
        if (!m || !c || !m->POS.inside(row, col)) return std::nullopt;
        const platform::Vector3 p = c->worldToScreen(m->POS[row][col]);
        return platform::Vector2(p.x, p.y);
    });
    platform::ScriptRunner::setStateDumper(boardDump);
    return ctx;
}

void buildGamePlayScene(platform::SceneBuilder& builder) {
    builder.step([] { prepareGamePlaySession(); });
    builder.step([] {
        // The context is local to this step, so the panels have to be attached here, once the
        // objects they attach to exist.
        GamePlayContext ctx = layOutGamePlay();
        addGamePlayPanels(ctx);
    });
}
