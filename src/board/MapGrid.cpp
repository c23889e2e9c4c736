// Board layout, coordinate conversions and piece lookup.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "board/Map.h"
#include "level/TilePiece.h"
#include "platform/CharConv.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "session/Const.h"
#include "session/GameConfig.h"

namespace {
constexpr float kDefaultHalfHeight = 160.0f;  // world units; the touch conversion assumes 160
constexpr float kTouchScreenHeight = 320.0f;  // world units spanned by the screen height
constexpr int32_t kTopBarHeight = 48;         // world units reserved for the bar at the top
constexpr int32_t kRingMargin = 4;            // world units between a line round the ring and the edge
constexpr int32_t kCountBuckets = 100;        // codes 0..99 are bucketed by the pair count

std::string floatText(float v) {
    char buf[32];
    auto res = platform::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

int32_t truncToInt(double v) {
    if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
    v = std::trunc(v);
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

float screenAspect() {
    const int w = platform::Input::screenWidth(), h = platform::Input::screenHeight();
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
    if (ins == this) ins = nullptr;
}

void Map::LMap(int32_t row, int32_t col) {
    this->row = row;
    this->col = col;
    const platform::Camera* cam = platform::Camera::main();
    const float s = cam ? cam->orthographicSize : kDefaultHalfHeight;
    const float a = cam ? cam->aspect() : screenAspect();

    MAP_WIDTH = 2 * truncToInt(static_cast<double>(s) * a);
    MAP_HEIGHT = 2 * truncToInt(s);
    // The largest square cell with the whole board and the middle of the ring around it (where a
    // line round the edge runs) on screen, under the top bar: (col - 1) x (row - 1) cell steps
    // between the ring's centres, less a margin for the line's width. A tall screen may fit
    // larger cells with the board turned.
    const int32_t areaW = MAP_WIDTH - 2 * kRingMargin, areaH = MAP_HEIGHT - kTopBarHeight - 2 * kRingMargin;
    auto fit = [](int32_t w, int32_t h, int32_t across, int32_t down) {
        if (across <= 0 || down <= 0) return 0;
        return std::max(0, std::min(w / across, h / down));
    };
    const int32_t upright = fit(areaW, areaH, col - 1, row - 1);
    const int32_t turned = fit(areaW, areaH, row - 1, col - 1);
    TURNED = turned > upright;
    CELL_WIDTH = CELL_HEIGHT = TURNED ? turned : upright;
    platform::Log::debug("Screen_width : " + floatText(s * a));
    platform::Log::debug("Screen_height : " + floatText(s));
    platform::Log::debug("Cell_width : " + std::to_string(CELL_WIDTH));
    platform::Log::debug("Cell_height : " + std::to_string(CELL_HEIGHT));

    MAP.assign(row, col, -1);
    MAP_FROZEN.assign(row, col, -1);
    MAP_PIECES.assign(row, col, nullptr);
    POS.assign(row, col, platform::Vector3{});

    // The board stands in the middle of the area under the top bar.
    const int32_t bottom = -truncToInt(s) + kRingMargin, areaTop = bottom + areaH;
    if (TURNED) {
        const int32_t spanY = (col - 1) * CELL_HEIGHT, spanX = (row - 1) * CELL_WIDTH;
        MIN_X = -spanX / 2;
        MIN_Y = areaTop - (areaH - spanY) / 2;
    } else {
        const int32_t spanY = (row - 1) * CELL_HEIGHT;
        MIN_X = -(col * CELL_WIDTH) / 2;
        MIN_Y = bottom + std::max<int32_t>(0, (areaH - spanY) / 2);
    }
    for (int32_t r = 0; r < MAP.rows(); ++r)
        for (int32_t c = 0; c < MAP.cols(); ++c) {
            const int32_t x = TURNED ? MIN_X + CELL_WIDTH * r : MIN_X + CELL_WIDTH * c + CELL_WIDTH / 2;
            const int32_t y = TURNED ? MIN_Y - CELL_HEIGHT * c : MIN_Y + CELL_HEIGHT * r;
            // Depth keeps tiles of upper rows behind lower ones, as the screen shows them.
            const float depth = TURNED ? static_cast<float>(col - c) / 20.0f : static_cast<float>(r) / 10.0f;
            POS[r][c] = platform::Vector3(static_cast<float>(x), static_cast<float>(y), depth);
        }

    countStart_.assign(kCountBuckets + 1, 0);
    countFill_.assign(kCountBuckets, 0);
    countCells_.assign(MAP.size(), 0);
    platform::Log::debug("board grid laid out");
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
    return {vp.x * W - W * 0.5f, vp.y * H - H * 0.5f};
}

float Map::getUISize() const {
    const platform::Vector3 world(static_cast<float>(CELL_WIDTH), 0, 0);
    float vx;
    if (const platform::Camera* cam = platform::Camera::main())
        vx = cam->worldToViewport(world).x;
    else
        vx = world.x / (kDefaultHalfHeight * screenAspect()) * 0.5f + 0.5f;
    const platform::Canvas* canvas = platform::Canvas::main();
    const float W = canvas ? canvas->width() : static_cast<float>(platform::Input::screenWidth());
    return vx * W;
}

Vec2 Map::cellFromTouch(float px, float py, int32_t screenWidth, int32_t screenHeight) {
    if (screenHeight <= 0 || CELL_WIDTH == 0 || CELL_HEIGHT == 0) return Vec2(-1, -1);
    const double hp = screenHeight;
    const double x = (static_cast<double>(px) - screenWidth / 2) / hp * kTouchScreenHeight;
    const double y = (static_cast<double>(py) - screenHeight / 2) / hp * kTouchScreenHeight;
    if (TURNED) {
        const int32_t r = static_cast<int32_t>(std::floor((x - MIN_X + CELL_WIDTH / 2.0) / CELL_WIDTH));
        const int32_t c = static_cast<int32_t>(std::floor((MIN_Y - y + CELL_HEIGHT / 2.0) / CELL_HEIGHT));
        return Vec2(r, c);
    }
    const int32_t c = truncToInt((x - MIN_X) / CELL_WIDTH);
    const int32_t r = truncToInt((y - MIN_Y + CELL_HEIGHT / 2) / CELL_HEIGHT);
    return Vec2(r, c);
}

Vec2 Map::getCellFromTouch(platform::Vector2 screenPoint) const {
    // The conversion takes the camera at the world origin. A camera set off it (a tall screen
    // keeps the board below the top bar) moves the touch point by the same world distance.
    const int32_t h = platform::Input::screenHeight();
    if (const platform::Camera* cam = platform::Camera::main(); cam && h > 0) {
        const platform::Vector3 eye = cam->transform().position();
        const float pixelsPerUnit = static_cast<float>(h) / kTouchScreenHeight;
        screenPoint.x += eye.x * pixelsPerUnit;
        screenPoint.y += eye.y * pixelsPerUnit;
    }
    return cellFromTouch(screenPoint.x, screenPoint.y, platform::Input::screenWidth(), h);
}
