// Board layout, coordinate conversions and piece lookup.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "board/TilePiece.h"
#include "platform/CharConv.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "common/Const.h"
#include "common/GameConfig.h"

namespace {
constexpr float kDefaultHalfHeight = 160.0f;  // world units; the touch conversion assumes 160
constexpr float kRingMargin = 3.5f;           // world units between a line round the ring and the edge

// The text ends at res.ptr, because the buffer is not treated as null-terminated.
std::string floatText(float v) {
    char buf[32];
    auto res = platform::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

float screenAspect() {
    const int w = platform::Input::screenWidth(), h = platform::Input::screenHeight();
    // An unusable screen size would divide by zero below or give a negative aspect.
    if (w <= 0 || h <= 0) return 16.0f / 9.0f;
    return static_cast<float>(w) / static_cast<float>(h);
}
}  // namespace

Map::Map() {
    mapState = MapState::none;
    col = 18;
    row = 10;
    DEBUG = GameConfig::DEBUG_KEY;
    list_block_frozen = std::make_shared<std::vector<Vec2>>();
    nextScore = 10;
    time_zoom_to_frozen = 5.0f;
    time_update_list_frozen = 5.0f;
}

Map::~Map() {
    // A newer Map may already have taken over ins; destroying an older one must not clear it.
    if (ins == this) ins = nullptr;
}

void Map::LMap(int32_t row, int32_t col) {
    this->row = row;
    this->col = col;
    game.board.reset(row, col);
    MAP_PIECES.assign(row, col, nullptr);
    POS.assign(row, col, platform::Vector3{});
    layOutCells();
    platform::Log::debug("board grid laid out");
}

void Map::layOutCells() {
    using G = BoardGeometry;
    const platform::Camera* cam = platform::Camera::main();
    const float s = cam ? cam->orthographicSize : kDefaultHalfHeight;
    const float a = cam ? cam->aspect() : screenAspect();

    G::setScreen(s, a);
    G::ROWS = row;
    // The largest square cell with the tiles and the middle of the ring's band around them (where a
    // line round the edge runs) on screen, under the top bar's pieces, with a margin for the line's
    // width, and the tiles clear of where the bar's buttons take presses. Between the ring's
    // middles there are n tiles and one band: (n + kRingBand) cells. A tall screen may fit larger
    // cells with the board turned.
    const TopRoom bar = topBarRoom ? topBarRoom() : TopRoom{};
    const float drawn = std::max(0.0f, bar.drawn), touched = std::max(0.0f, bar.touched);
    const float areaW = 2 * s * a - 2 * kRingMargin;
    auto fit = [&](int32_t across, int32_t down) {
        if (across <= 0 || down <= 0) return 0.0f;
        const float wide = areaW / (across + G::kRingBand);
        const float underPieces = (2 * s - drawn - 2 * kRingMargin) / (down + G::kRingBand);
        const float underPresses = (2 * s - touched - kRingMargin) / (down + G::kRingBand / 2);
        return std::max(0.0f, std::min({wide, underPieces, underPresses}));
    };
    const int32_t tilesDown = row - 2, tilesAcross = col - 2;
    const float upright = fit(tilesAcross, tilesDown);
    const float turned = fit(tilesDown, tilesAcross);
    G::TURNED = turned > upright;
    G::CELL_WIDTH = G::CELL_HEIGHT = G::TURNED ? turned : upright;
    G::RING_STEP = G::CELL_WIDTH * (1 + G::kRingBand) / 2;
    platform::Log::debug("Screen_width : " + floatText(s * a));
    platform::Log::debug("Screen_height : " + floatText(s));
    platform::Log::debug("Cell_width : " + floatText(G::CELL_WIDTH));
    platform::Log::debug("Cell_height : " + floatText(G::CELL_HEIGHT));

    // The board stands in the middle of the area under the top bar, centred across.
    const float across = static_cast<float>(G::TURNED ? tilesDown : tilesAcross);
    const float down = static_cast<float>(G::TURNED ? tilesAcross : tilesDown);
    const float bottom = -s + kRingMargin;
    const float areaTop = std::min(s - drawn - kRingMargin, s - touched + G::CELL_HEIGHT * G::kRingBand / 2);
    const float middleY = (bottom + areaTop) / 2;
    G::MIN_X = -(across - 1) * G::CELL_WIDTH / 2;
    // Upright, row 1 is the lowest; turned, column 1 is the highest.
    G::MIN_Y =
        G::TURNED ? middleY + (down - 1) * G::CELL_HEIGHT / 2 : middleY - (down - 1) * G::CELL_HEIGHT / 2;
    // Along one axis: index 1..n are tiles a cell apart, 0 and n+1 the ring a ring step out.
    auto along = [](float first, float cell, int32_t i, int32_t n) {
        if (i <= 0) return first - G::RING_STEP;
        if (i > n) return first + (n - 1) * cell + G::RING_STEP;
        return first + (i - 1) * cell;
    };
    for (int32_t r = 0; r < POS.rows(); ++r)
        for (int32_t c = 0; c < POS.cols(); ++c) {
            const float x = G::TURNED ? along(G::MIN_X, G::CELL_WIDTH, r, tilesDown)
                                      : along(G::MIN_X, G::CELL_WIDTH, c, tilesAcross);
            const float y = G::TURNED ? -along(-G::MIN_Y, G::CELL_HEIGHT, c, tilesAcross)
                                      : along(G::MIN_Y, G::CELL_HEIGHT, r, tilesDown);
            // Depth keeps tiles of upper rows behind lower ones, as the screen shows them.
            const float depth =
                G::TURNED ? static_cast<float>(col - c) / 20.0f : static_cast<float>(r) / 10.0f;
            POS[r][c] = platform::Vector3(x, y, depth);
        }
}

platform::GameObject* Map::getPiece(int32_t row, int32_t col) const {
    if (!MAP_PIECES.inside(row, col)) return nullptr;
    return MAP_PIECES[row][col];
}

TilePiece* Map::getPieceClass(int32_t row, int32_t col) const {
    platform::GameObject* obj = getPiece(row, col);
    return obj ? obj->getComponent<TilePiece>() : nullptr;
}

platform::Vector2 Map::getUIPosition(const Vec2& pos) const {
    if (!POS.inside(pos.R, pos.C)) return {};
    const platform::Vector3 world = POS[pos.R][pos.C];
    platform::Vector3 vp;
    if (const platform::Camera* cam = platform::Camera::main()) {
        vp = cam->worldToViewport(world);
    } else {
        const float a = screenAspect();
        vp = platform::Vector3(world.x / (kDefaultHalfHeight * a) * 0.5f + 0.5f,
                               world.y / kDefaultHalfHeight * 0.5f + 0.5f);
    }
    const platform::Canvas* canvas = platform::Canvas::main();
    const float W = canvas ? canvas->width() : static_cast<float>(platform::Input::screenWidth());
    const float H = canvas ? canvas->height() : static_cast<float>(platform::Input::screenHeight());
    // Viewport coordinates run from 0 to 1 across the view, while the result is measured from the
    // canvas centre: 0.5 becomes 0 and 1 becomes half the width or height.
    return {vp.x * W - W * 0.5f, vp.y * H - H * 0.5f};
}

float Map::getUISize() const {
    const platform::Vector3 world(BoardGeometry::CELL_WIDTH, 0, 0);
    float vx;
    if (const platform::Camera* cam = platform::Camera::main())
        vx = cam->worldToViewport(world).x;
    else
        vx = world.x / (kDefaultHalfHeight * screenAspect()) * 0.5f + 0.5f;
    const platform::Canvas* canvas = platform::Canvas::main();
    const float W = canvas ? canvas->width() : static_cast<float>(platform::Input::screenWidth());
    return vx * W;
}

Vec2 Map::getCellFromTouch(platform::Vector2 screenPoint) const {
    // The conversion takes the camera at the world origin. A camera set off it (a tall screen
    // keeps the board below the top bar) moves the touch point by the same world distance.
    const int32_t h = platform::Input::screenHeight();
    if (const platform::Camera* cam = platform::Camera::main(); cam && h > 0) {
        const platform::Vector3 eye = cam->transform().position();
        const float pixelsPerUnit = static_cast<float>(h) / BoardGeometry::kTouchScreenHeight;
        screenPoint.x += eye.x * pixelsPerUnit;
        screenPoint.y += eye.y * pixelsPerUnit;
    }
    return BoardGeometry::cellFromTouch(screenPoint.x, screenPoint.y, platform::Input::screenWidth(), h);
}
