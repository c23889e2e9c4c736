/*
 * Tests the renderer at two levels: the draw list it builds from the scene, and the pixels that
 * come out of it. The list tests construct a renderer on a null pointer and give sprites made-up
 * texture handles, so order, geometry and tint are checked without drawing. The pixel tests start
 * a headless engine, draw through Renderer::current() and read the frame back. Those about partial
 * repaints read the repainted frame first, then draw the same scene whole and compare; the order
 * matters because the whole frame replaces the partial one. The fixtures reset the engine's shared
 * state before and after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "ScratchDir.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"

using namespace platform;
using K = DrawCommand::Kind;

namespace {

// A picture with a stand-in texture handle: the draw list only carries the handle.
SpritePtr fakeSprite(int w, int h, uintptr_t handle) {
    auto sp = std::make_shared<Sprite>();
    sp->name = "fake" + std::to_string(handle);
    sp->pixelWidth = w;
    sp->pixelHeight = h;
    // The number becomes a pointer that must not be dereferenced; the tests cast it back to tell
    // which picture a command draws. Handle 0 gives a null texture.
    sp->texture = reinterpret_cast<void*>(handle);
    return sp;
}

// Scene for the draw list tests: a 1280 x 720 screen and one camera. The sprite tests count on the
// resulting 720 / 320 = 2.25 pixels per world unit, with the world's origin at the screen's centre
// (640, 360).
class DrawListBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        GameObject::create("Main Camera")->addComponent<Camera>();
    }
    void TearDown() override { Engine::initForTests(); }
    // Returns the component rather than its object, so that a test can go on to set its colour or
    // placeholder and still reach the object through gameObject(). The position is local, which
    // for these objects without a parent is the world position.
    SpriteRenderer* sprite(const std::string& name, SpritePtr sp, int order, Vector3 pos = {}) {
        GameObject* o = GameObject::create(name);
        o->transform.localPosition = pos;
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = std::move(sp);
        sr->sortingOrder = order;
        return sr;
    }
    // Has nothing to draw with, so these tests call buildDrawList() and not drawFrame().
    Renderer renderer{nullptr};
};

}  // namespace

// The texture handles number the sprites, so the expected list reads as a drawing order: d (order
// -1), then b, c and the early one (order 0, by creation), and last a (order 2), although it was
// created first.
TEST_F(DrawListBuild, SpritesSortByOrderThenCreation) {
    sprite("a", fakeSprite(10, 10, 1), 2);
    sprite("b", fakeSprite(10, 10, 2), 0);
    GameObject* parent = GameObject::create("parent");
    // Moving c under a parent must not change its place: it still draws between b and the sprite
    // created after it.
    sprite("c", fakeSprite(10, 10, 3), 0)->gameObject()->setParent(parent);
    sprite("d", fakeSprite(10, 10, 4), -1);
    // An earlier sibling created later still draws after the earlier renderers of its order.
    GameObject* early = GameObject::create("early");
    early->setSiblingIndex(0);
    early->addComponent<SpriteRenderer>()->sprite = fakeSprite(10, 10, 5);

    const DrawList list = renderer.buildDrawList();
    std::vector<uintptr_t> order;
    for (const auto& c : list.commands) order.push_back(reinterpret_cast<uintptr_t>(c.texture));
    EXPECT_EQ(order, (std::vector<uintptr_t>{4, 2, 3, 5, 1}));
}

// At 2.25 pixels per unit the 20 x 10 picture, doubled in width, becomes 90 x 22.5 pixels centred
// on (662.5, 315). The size is that before turning; the rotation travels separately in the
// command's angle.
TEST_F(DrawListBuild, SpriteGeometryFollowsTheWorldTransform) {
    auto* sr = sprite("s", fakeSprite(20, 10, 7), 0, {10, 20, 0});
    // The negative scale has to come out as a positive width plus flipX, not as a negative width.
    sr->gameObject()->transform.localScale = {-2, 1, 1};
    sr->gameObject()->transform.localRotation = 90;
    sr->color = Color{10, 20, 30, 40};
    const DrawList list = renderer.buildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& c = list.commands[0];
    const float ppu = 720.0f / 320.0f;
    EXPECT_EQ(c.kind, K::Texture);
    EXPECT_NEAR(c.w, 20 * 2 * ppu, 1e-3);
    EXPECT_NEAR(c.h, 10 * ppu, 1e-3);
    EXPECT_NEAR(c.x + c.w / 2, 640 + 10 * ppu, 1e-3);
    EXPECT_NEAR(c.y + c.h / 2, 360 - 20 * ppu, 1e-3) << "screen y grows downward";
    EXPECT_NEAR(c.angle, -90, 1e-4) << "counter-clockwise in the world is clockwise on screen";
    EXPECT_TRUE(c.flipX);
    EXPECT_FALSE(c.flipY);
    EXPECT_EQ(c.color, (Color{10, 20, 30, 40}));
}

// Four sprites, two commands. No sprite and a sprite of size 0 both give a placeholder, even
// though the second has a texture handle; the one 5000 units (11250 pixels) away and the inactive
// one give nothing.
TEST_F(DrawListBuild, MissingPicturesDrawAPlaceholderAndOffscreenSpritesAreSkipped) {
    auto* missing = sprite("missing", nullptr, 0);
    // 40 world units, so the placeholder is 40 * 2.25 = 90 pixels wide on the screen.
    missing->placeholderSize = 40;
    sprite("zero size", fakeSprite(0, 0, 8), 0, {100, 0, 0})->placeholderSize = 10;
    sprite("far away", fakeSprite(10, 10, 9), 0, {5000, 0, 0});
    sprite("hidden", fakeSprite(10, 10, 10), 0)->gameObject()->setActive(false);
    const DrawList list = renderer.buildDrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].kind, K::Placeholder);
    EXPECT_NEAR(list.commands[0].w, 40 * 720.0f / 320.0f, 1e-3);
    EXPECT_EQ(list.commands[1].kind, K::Placeholder);
    EXPECT_GT(list.commands[1].w, 0.0f);
}

// Pictures noted before the first frame are decoded by the draw list that shows them: a sprite or
// an interface picture on the screen, never one off the screen or under an inactive object.
TEST_F(DrawListBuild, ADeferredPictureIsDecodedOnlyWhenAFrameShowsIt) {
    // Its address serves as the texture every decode returns. Being static, it can be used in the
    // loader without a capture and outlives the sprites that point to it.
    static int handle = 0;
    std::vector<std::string> decoded;
    // The loader notes the file name of each decode. It refers to the local list by reference, so
    // it has to be taken out again before this test returns.
    Resources::setTextureLoader([&](const std::string& path, int& w, int& h) -> void* {
        decoded.push_back(std::filesystem::path(path).filename().string());
        w = h = 10;
        return &handle;
    });
    // A picture noted but not decoded: no texture, a path to load from and the flag set. The size
    // is already known, so its place on the screen can be worked out before any decoding.
    auto deferred = [](const std::string& name) {
        SpritePtr sp = fakeSprite(10, 10, 0);
        sp->texture = nullptr;
        sp->path = name;
        sp->decodeDeferred = true;
        return sp;
    };
    SpritePtr onScreen = deferred("on"), farAway = deferred("far"), hidden = deferred("hidden");
    SpritePtr shownImage = deferred("image"), hiddenImage = deferred("hiddenImage");
    sprite("on screen", onScreen, 0);
    sprite("far away", farAway, 0, {5000, 0, 0});
    sprite("hidden", hidden, 0)->gameObject()->setActive(false);
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    ui::image(root, "Shown", "")->getComponent<UIImage>()->sprite = shownImage;
    GameObject* closed = ui::image(root, "Closed", "");
    closed->getComponent<UIImage>()->sprite = hiddenImage;
    closed->setActive(false);

    const DrawList list = renderer.buildDrawList();
    // Sorted because the test is about which pictures are decoded, not in which order.
    std::sort(decoded.begin(), decoded.end());
    EXPECT_EQ(decoded, (std::vector<std::string>{"image", "on"}));
    ASSERT_EQ(list.commands.size(), 2u);
    for (const DrawCommand& c : list.commands) {
        EXPECT_EQ(c.kind, K::Texture);
        EXPECT_EQ(c.texture, &handle);
    }
    // A flag still set shows that the picture is left for a later frame, not dropped.
    EXPECT_TRUE(farAway->decodeDeferred);
    EXPECT_TRUE(hiddenImage->decodeDeferred);
    renderer.buildDrawList();
    EXPECT_EQ(decoded.size(), 2u);  // decoded once
    Resources::setTextureLoader(nullptr);
}

// Handle 11 is the button's own picture and 12 its off picture. The off picture is drawn in plain
// white, since it already looks disabled; without one, the button's own picture is multiplied by
// the grey 160 tint.
TEST_F(DrawListBuild, AButtonThatIsOffShowsItsOffPictureUntintedOrElseItsOwnTinted) {
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    GameObject* o = ui::button(root, "Send", "", "", [] {});
    o->getComponent<UIImage>()->sprite = fakeSprite(360, 128, 11);
    o->getComponent<UIImage>()->color = Color::white();
    auto* b = o->getComponent<UIButton>();
    struct Case {
        bool interactable, offPicture;
        uintptr_t texture;
        Color color;
    };
    const Case cases[] = {{true, true, 11, Color::white()},
                          {false, true, 12, Color::white()},
                          {false, false, 11, Color{160, 160, 160, 255}}};
    for (const Case& c : cases) {
        b->interactable = c.interactable;
        b->disabledSprite = c.offPicture ? fakeSprite(360, 128, 12) : nullptr;
        const DrawList list = renderer.buildDrawList();
        ASSERT_FALSE(list.commands.empty());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(list.commands[0].texture), c.texture) << c.interactable << c.offPicture;
        EXPECT_EQ(list.commands[0].color, c.color) << c.interactable << c.offPicture;
    }
}

// The commands follow the order in which the objects were created, which the indexes below rely
// on: 0 faded panel, 1 button, 2 bar, 3 dial, 4 the view's own fill, 5 the clip, 6 the content.
TEST_F(DrawListBuild, InterfaceTintsAlphaFillsAndClips) {
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    GameObject* faded = ui::panel(root, "Faded", Color{200, 100, 50, 200});
    faded->addComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* off = ui::button(root, "Off", "", "", [] {});
    off->getComponent<UIImage>()->color = Color{200, 200, 200, 255};
    auto* offButton = off->getComponent<UIButton>();
    offButton->interactable = false;
    // Tints multiply channel by channel: 200 * 128 / 255 is about 100.4, which gives the 100
    // expected below. Alpha stays 255 because both are opaque.
    offButton->disabledTint = Color{128, 128, 128, 255};

    GameObject* bar = ui::panel(root, "Bar", Color::white());
    // Centred on x = 100 and 200 wide, so the bar starts at 0; a quarter of it is 50 pixels.
    ui::rect(bar)->setAnchor({0, 0}, {100, 100}, {200, 20});
    auto* barImg = bar->getComponent<UIImage>();
    barImg->fill = UIImage::Fill::Horizontal;
    barImg->fillAmount = 0.25f;

    GameObject* dial = ui::panel(root, "Dial", Color::white());
    ui::rect(dial)->setAnchor({0, 0}, {300, 300}, {100, 100});
    auto* dialImg = dial->getComponent<UIImage>();
    dialImg->fill = UIImage::Fill::Radial360;
    // 0.6 of a turn is 216 degrees. The sweep from the top passes the corners at 45 and 135
    // degrees but not the one at 225, so the rim has four points and the fan three triangles, or 9
    // vertices.
    dialImg->fillAmount = 0.6f;

    GameObject* view = ui::panel(root, "View", Color{0, 0, 0, 255});
    ui::rect(view)->setAnchor({0, 0}, {640, 360}, {100, 100});
    auto* scroll = view->addComponent<ScrollList>();
    scroll->content = ui::panel(view, "Content", Color{0, 255, 0, 255});

    const DrawList list = renderer.buildDrawList();
    ASSERT_GE(list.commands.size(), 7u);
    EXPECT_EQ(list.commands[0].color.a, 100) << "group alpha multiplies the image alpha";
    EXPECT_EQ(list.commands[1].color, (Color{100, 100, 100, 255})) << "disabled tint";
    const DrawCommand& b = list.commands[2];
    EXPECT_NEAR(b.w, 50, 1e-3);
    EXPECT_NEAR(b.x, 0, 1e-3);
    const DrawCommand& d = list.commands[3];
    EXPECT_EQ(d.kind, K::Geometry);
    EXPECT_EQ(d.count % 3, 0u);
    EXPECT_GE(d.count, 9u) << "the fan passes the corners it sweeps";
    // The view's own background comes before the clip; what follows the clip is the content, cut
    // to x 590..690 (640 - 50, 100 wide).
    EXPECT_EQ(list.commands[4].kind, K::FillRect);
    EXPECT_EQ(list.commands[5].kind, K::Clip);
    EXPECT_NEAR(list.commands[5].x, 590, 1e-3);
    EXPECT_NEAR(list.commands[5].w, 100, 1e-3);
    EXPECT_EQ(list.commands[6].color, (Color{0, 255, 0, 255}));
    // The clip has to be ended after the content, or whatever is drawn next would be cut to the
    // view as well.
    EXPECT_EQ(list.commands.back().kind, K::NoClip);
}

// Ten commands: nine slices, row by row from the top left (0 top left, 4 middle, 8 bottom right),
// then the photo.
TEST_F(DrawListBuild, NineSliceKeepsCornersAndPreserveAspectFits) {
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    GameObject* frame = GameObject::create("Frame", root);
    ui::rect(frame)->setAnchor({0, 0}, {200, 100}, {300, 100});  // x 50..350, y 50..150
    auto* img = frame->addComponent<UIImage>();
    img->sprite = fakeSprite(40, 40, 11);
    // Cuts the 40-pixel picture at 10 and 30 both ways. The corners keep their 10 pixels, so in a
    // 300 x 100 frame the middle gets 300 - 20 = 280 by 100 - 20 = 80.
    img->sliceBorder = 10;
    GameObject* photo = GameObject::create("Photo", root);
    ui::rect(photo)->setAnchor({0, 0}, {640, 360}, {200, 100});
    auto* pic = photo->addComponent<UIImage>();
    pic->sprite = fakeSprite(100, 100, 12);
    pic->preserveAspect = true;

    const DrawList list = renderer.buildDrawList();
    ASSERT_EQ(list.commands.size(), 10u);
    const DrawCommand& topLeft = list.commands[0];
    EXPECT_TRUE(topLeft.hasSource);
    EXPECT_EQ(topLeft.sx, 0);
    EXPECT_EQ(topLeft.sw, 10);
    EXPECT_NEAR(topLeft.x, 50, 1e-3);
    // The canvas measures y from the bottom and the screen from the top: the frame's upper edge at
    // 150 becomes 720 - 150 = 570.
    EXPECT_NEAR(topLeft.y, 720 - 150, 1e-3);
    EXPECT_NEAR(topLeft.w, 10, 1e-3) << "corners keep their size";
    const DrawCommand& middle = list.commands[4];
    EXPECT_EQ(middle.sx, 10);
    EXPECT_EQ(middle.sw, 20);
    EXPECT_NEAR(middle.w, 280, 1e-3) << "the middle stretches";
    EXPECT_NEAR(middle.h, 80, 1e-3);
    const DrawCommand& bottomRight = list.commands[8];
    EXPECT_EQ(bottomRight.sx, 30);
    EXPECT_EQ(bottomRight.sy, 30);
    EXPECT_NEAR(bottomRight.x + bottomRight.w, 350, 1e-3);

    const DrawCommand& fitted = list.commands[9];
    // The scale is the smaller of 200 / 100 and 100 / 100, so the photo stays 100 x 100 and is
    // centred: 640 - 50 = 590.
    EXPECT_NEAR(fitted.w, 100, 1e-3) << "a square picture in a 200 x 100 box";
    EXPECT_NEAR(fitted.h, 100, 1e-3);
    EXPECT_NEAR(fitted.x, 590, 1e-3);
}

// The font size is scaled with the canvas: 20 units at 1.5 pixels each give 30. The label without
// text must add no run, so one run is left of two labels.
TEST_F(DrawListBuild, TextRunsCarryTheirStyle) {
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    Input::setScreenSize(1920, 1080);  // 1.5 pixels per canvas unit
    GameObject* t = ui::text(root, "Label", "Xin chào", 20, Color{1, 2, 3, 255});
    t->getComponent<UIText>()->bold = true;
    t->getComponent<UIText>()->outline = true;
    ui::text(root, "Empty", "", 20);
    const DrawList list = renderer.buildDrawList();
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].text, "Xin chào");
    EXPECT_EQ(list.texts[0].pixelSize, 30);
    EXPECT_TRUE(list.texts[0].bold);
    EXPECT_TRUE(list.texts[0].outline);
}

// ---------------------------------------------------------------------------------------------
// Pixels, drawn by the software renderer on the offscreen driver.

namespace {
// Runs a real headless engine and compares what it draws. draw() paints a whole frame and copies
// it to px, at() reads from that copy, so a change to the scene shows in at() after the next
// draw().
class Pixels : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        EngineOptions o;
        o.headless = true;
        // These come from members that a derived fixture may set in its constructor, which runs
        // before SetUp; setting them in a test body would be too late.
        o.renderer = renderer;
        o.width = screenW;
        o.height = screenH;
        o.fixedDt = 0.02f;
        // A directory of the test's own keeps the engine's files apart from other runs. As a
        // member of the fixture it still exists while TearDown shuts the engine down.
        o.dataDir = dir.path();
        ASSERT_TRUE(Engine::init(o));
        root = GameObject::create("Canvas");
        root->addComponent<Canvas>()->referenceHeight = static_cast<float>(screenH);  // one canvas unit per pixel
    }
    void TearDown() override {
        Engine::shutdown();
        Engine::initForTests();
    }
    // RGBA of the pixel at (x, y) from the top-left corner.
    Color at(int x, int y) {
        // Rows follow each other without padding, 4 bytes a pixel: (10, 90) at a width of 320 is
        // byte (90 * 320 + 10) * 4 = 115240. x and y must lie inside the frame, and a draw() must
        // have filled px.
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    // readPixels sets w and h, and these are checked against the size asked for, since at() would
    // otherwise look up the wrong rows. A failed ASSERT leaves draw() but not the test that called
    // it.
    void draw() {
        Renderer* r = Renderer::current();
        ASSERT_NE(r, nullptr);
        r->drawFrame();
        ASSERT_TRUE(r->readPixels(px, w, h));
        ASSERT_EQ(w, screenW);
        ASSERT_EQ(h, screenH);
    }
    const char* renderer = "software";
    int screenW = 320, screenH = 180;
    ScratchDir dir;
    GameObject* root = nullptr;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};
// What shows where nothing is drawn, as long as the test adds no camera; a camera brings its own
// background colour.
const Color kClear{30, 30, 40, 255};
const Color kRed{255, 0, 0, 255};
}  // namespace

// A background drawn smaller than its own size is kept once, at the size it is drawn: after the
// frame that scaled it, its texture is the scaled copy and the full-size one is gone, and every
// frame looks as the first did. Drawn at another size later, it is made again from the file and
// looks as a picture first drawn at that size.
TEST_F(Pixels, ABackgroundIsKeptAtTheSizeItIsDrawnAndLooksTheSame) {
    // Asks SDL for the size of the texture itself, which may be smaller than the sprite's
    // pixelWidth and pixelHeight.
    auto textureSize = [](const SpritePtr& sp) {
        int tw = 0, th = 0;
        SDL_QueryTexture(static_cast<SDL_Texture*>(sp->texture), nullptr, nullptr, &tw, &th);
        return std::make_pair(tw, th);
    };
    GameObject* bg = ui::image(root, "Background", "bg_menu");
    // Sizes the background, draws and hands back a copy of the frame, because the next draw()
    // overwrites px.
    auto drawAt = [&](float w, float h) {
        ui::rect(bg)->setAnchor({0.5f, 0.5f}, {0, 0}, {w, h});
        draw();
        return px;
    };
    // First drawn at 400 x 225 (a window larger than at the start, below).
    const std::vector<uint8_t> large = drawAt(400, 225);
    SpritePtr sp = bg->getComponent<UIImage>()->sprite;
    ASSERT_TRUE(sp && sp->texture);
    EXPECT_EQ(sp->pixelWidth, 1920);  // the picture's size in the world stays its own
    EXPECT_EQ(textureSize(sp), std::make_pair(400, 225));

    // A fresh start at 320 x 180.
    Resources::clearCache();
    // The image still holds the sprite from before the cache was cleared, already scaled to 400 x
    // 225. Both it and sp are switched to the newly loaded one, so that this frame starts from the
    // full picture.
    bg->getComponent<UIImage>()->sprite = sp = Resources::sprite("bg_menu");
    const std::vector<uint8_t> first = drawAt(320, 180);
    EXPECT_EQ(textureSize(sp), std::make_pair(320, 180));
    // The first frame scaled the full picture, and these two find the scaled copy in place. Exact
    // equality shows that keeping the copy does not change a pixel.
    EXPECT_EQ(drawAt(320, 180), first);
    EXPECT_EQ(drawAt(320, 180), first);

    // The window grows: drawn once from the small copy, then decoded again at the new size.
    drawAt(400, 225);
    // The frame just before was stretched from the 320 x 180 copy and is not compared; from this
    // one on the picture must match the one first drawn at 400 x 225.
    EXPECT_EQ(drawAt(400, 225), large);
    EXPECT_EQ(textureSize(sp), std::make_pair(400, 225));
}

// The panel covers the whole 320 x 180 frame, so the amounts turn directly into pixels, and the
// probes sit on both sides of each edge.
TEST_F(Pixels, FillAmountsCoverTheirShare) {
    GameObject* bar = ui::panel(root, "Bar", kRed);
    auto* img = bar->getComponent<UIImage>();
    img->fill = UIImage::Fill::Horizontal;
    // Half of 320 puts the edge at x = 160, between the probes at 150 and 170.
    img->fillAmount = 0.5f;
    draw();
    EXPECT_EQ(at(10, 90), kRed);
    EXPECT_EQ(at(150, 10), kRed);
    EXPECT_EQ(at(170, 90), kClear);
    img->fillFromEnd = true;
    draw();
    EXPECT_EQ(at(10, 90), kClear);
    EXPECT_EQ(at(310, 90), kRed);

    img->fill = UIImage::Fill::Vertical;
    img->fillFromEnd = false;
    // A quarter of 180 is 45 rows, which are rows 135 to 179 counted from the top: 175 is inside,
    // 100 is not.
    img->fillAmount = 0.25f;
    draw();
    EXPECT_EQ(at(100, 175), kRed) << "vertical fills grow from the bottom";
    EXPECT_EQ(at(100, 100), kClear);

    img->fill = UIImage::Fill::Radial360;
    img->fillAmount = 0.25f;
    draw();
    EXPECT_EQ(at(240, 40), kRed) << "a quarter turn clockwise from the top covers the top-right";
    EXPECT_EQ(at(80, 40), kClear);
    EXPECT_EQ(at(240, 140), kClear);
    // An empty dial must draw nothing at all, not a sliver or a full turn.
    img->fillAmount = 0.0f;
    draw();
    EXPECT_EQ(at(240, 40), kClear);
}

// The view is transparent, so red can come from the content alone. Its y range of 65..115 reads
// the same from the top, because it is centred in the 180 rows.
TEST_F(Pixels, ScrollListsClipTheirContent) {
    GameObject* view = ui::panel(root, "View", Color{0, 0, 0, 0});
    ui::rect(view)->setAnchor({0, 0}, {160, 90}, {100, 50});  // x 110..210, y 65..115 (from the bottom)
    auto* scroll = view->addComponent<ScrollList>();
    GameObject* content = ui::panel(view, "Content", kRed);
    // Negative insets push the content 50 units past each side of the view, to x 60..260 and y
    // 15..165. The two clear probes lie inside that area, so clipping is what keeps them clear.
    ui::rect(content)->stretch(-50, -50, -50, -50);
    scroll->content = content;
    draw();
    EXPECT_EQ(at(160, 90), kRed);
    EXPECT_EQ(at(115, 70), kRed);
    EXPECT_EQ(at(100, 90), kClear) << "left of the view";
    EXPECT_EQ(at(160, 60), kClear) << "above the view";
}

// Finds the box around all bright pixels and checks that it stays between the rectangle's sides
// and is taller than one line of this text could be.
TEST_F(Pixels, LongTextWrapsToItsRectangleWidth) {
    GameObject* t = ui::text(root, "Label", "Xin chào các bạn, hôm nay trời đẹp quá", 16, Color::white());
    ui::rect(t)->setAnchor({0, 0}, {160, 90}, {120, 120});  // x 100..220
    draw();
    // Starts as an inside-out box. If nothing bright is found maxX stays at -1, and the ASSERT
    // below reports that instead of the range checks passing on no text.
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (at(x, y).r <= 200) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    ASSERT_GE(maxX, 0);
    EXPECT_GE(minX, 100);
    EXPECT_LT(maxX, 220);
    EXPECT_GT(maxY - minY, 40) << "several lines";
}

TEST_F(Pixels, MissingPictureShowsAChecker) {
    GameObject::create("Main Camera")->addComponent<Camera>()->background = Color{0, 0, 255, 255};
    auto* sr = GameObject::create("Tile")->addComponent<SpriteRenderer>();
    // The placeholder is centred on (160, 90), so it fills columns 142 to 177 and rows 72 to 107,
    // the 1296 pixels counted below. Both colours must take a fair share of them; the size of the
    // squares is left open.
    sr->placeholderSize = 64;  // 36 px at 180 px for 320 units
    draw();
    int magenta = 0, black = 0;
    for (int y = 72; y < 108; ++y) {
        for (int x = 142; x < 178; ++x) {
            const Color c = at(x, y);
            magenta += c == Color{255, 0, 255, 255};
            black += c == Color{0, 0, 0, 255};
        }
    }
    EXPECT_GT(magenta, 200);
    EXPECT_GT(black, 200);
    EXPECT_EQ(at(10, 10), (Color{0, 0, 255, 255})) << "the camera's background elsewhere";
}

// Counts bright pixels inside and outside the rectangle: a good number must be inside and none
// outside. Then an alpha of 0 on the group has to hide the text.
TEST_F(Pixels, TextIsDrawnInsideItsRectangleAndHiddenByGroupAlpha) {
    GameObject* t = ui::text(root, "Label", "Xin chào Việt Nam", 24, Color::white());
    // Keeps the text on one line, so that its height is that of a single line inside the 60 units
    // available.
    t->getComponent<UIText>()->wrap = false;
    // Covers x 10..310 and y 60..120, the bounds tested in the loop; centred in 180 rows, they are
    // the same from either edge.
    ui::rect(t)->setAnchor({0, 0}, {160, 90}, {300, 60});
    draw();
    int lit = 0, outside = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool bright = at(x, y).r > 200;
            const bool inside = x >= 10 && x < 310 && y >= 60 && y < 120;
            if (bright && inside) ++lit;
            if (bright && !inside) ++outside;
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    t->addComponent<CanvasGroup>()->alpha = 0;
    draw();
    EXPECT_EQ(at(160, 90), kClear);
    EXPECT_LE(Renderer::current()->cachedTextCount(), 1u);
}

// Frames drawn only where they changed, over frames not drawn at all while nothing changed, leave
// the same pixels as drawing every frame whole.
TEST_F(Pixels, RepaintingTheChangedRegionsMatchesAWholeFrame) {
    Renderer* r = Renderer::current();
    ASSERT_NE(r, nullptr);
    // A partial repaint builds on the pixels of the frame before, so the test makes no sense on a
    // renderer that does not keep them.
    ASSERT_TRUE(r->retainsFrame());
    GameObject* back = ui::panel(root, "Back", Color{40, 120, 60, 255});
    ui::rect(back)->setAnchor({0, 0}, {160, 90}, {300, 160});
    GameObject* mover = ui::panel(root, "Mover", Color{255, 255, 0, 200});
    ui::rect(mover)->setAnchor({0, 0}, {60, 60}, {30, 30});
    GameObject* spinner = ui::panel(root, "Spinner", Color{0, 0, 255, 255});
    ui::rect(spinner)->setAnchor({0, 0}, {250, 120}, {40, 20});
    GameObject* label = ui::text(root, "Label", "12", 20, Color::white());
    ui::rect(label)->setAnchor({0, 0}, {250, 40}, {80, 30});
    // Called with true, it must draw although no earlier frame exists to compare with. This gives
    // the frame that the later steps repaint.
    ASSERT_TRUE(r->drawFrameIfChanged(true));

    // Nothing changed: nothing is drawn, however many frames pass.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(r->drawFrameIfChanged(false));

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: the panel that goes and comes back is at the place the first
    // step moved it to, and the turned panel stays turned.
    const Step steps[] = {
        {"a panel moves", [&] { ui::rect(mover)->anchoredPosition = {90, 70}; }},
        {"a panel turns", [&] { spinner->transform.localRotation = 30; }},
        {"a text changes", [&] { label->getComponent<UIText>()->text = "11"; }},
        {"a panel goes", [&] { mover->setActive(false); }},
        {"a panel comes", [&] { mover->setActive(true); }},
    };
    for (const Step& s : steps) {
        s.change();
        ASSERT_TRUE(r->drawFrameIfChanged(false)) << s.what;
        // With no regions listed, the frame would have been drawn whole and the comparison below
        // would prove nothing.
        EXPECT_FALSE(r->lastRegions().empty()) << s.what << ": only a part is repainted";
        std::vector<uint8_t> partial;
        ASSERT_TRUE(r->readPixels(partial, w, h));
        // The partial frame has been read by now. Drawing the same scene whole gives the
        // reference, and it is also the frame the next step starts from.
        r->drawFrame();
        ASSERT_TRUE(r->readPixels(px, w, h));
        EXPECT_TRUE(partial == px) << s.what;
    }
}

namespace {
// A window as large as the game's: a small picture stretched across it (a popup's dimmed backdrop)
// is scaled twenty times, so a repainted strip a few pixels wide is less than one of its pixels.
// With the software renderer (the window's surface keeps the frame) and with OpenGL (a texture
// keeps it).
class WindowPixels : public Pixels, public ::testing::WithParamInterface<const char*> {
  protected:
    // Sets the base fixture's members in the constructor, before SetUp hands them to the engine.
    // The parameter is the name of the renderer to start.
    WindowPixels() {
        renderer = GetParam();
        screenW = 1280;
        screenH = 720;
    }
    // The pixels of the last frame drawn; where they differ from `whole`, the first such pixel.
    struct Difference {
        // count is the number of differing pixels, not bytes; x and y stay -1 as long as there is
        // none.
        size_t count = 0;
        int x = -1, y = -1;
    };
    Difference differences(const std::vector<uint8_t>& partial, const std::vector<uint8_t>& whole) const {
        Difference d;
        for (size_t i = 0; i + 3 < whole.size() && i + 3 < partial.size(); i += 4) {
            // Compares red, green and blue and leaves out alpha. There is no tolerance: one level
            // in one channel counts as a difference.
            if (std::equal(partial.begin() + i, partial.begin() + i + 3, whole.begin() + i)) continue;
            if (d.count++ == 0) {
                // i is a byte offset, so i / 4 is the pixel's number. With a width of 1280, byte
                // 5124 is pixel 1281, which is column 1 of row 1.
                d.x = static_cast<int>(i / 4 % static_cast<size_t>(w));
                d.y = static_cast<int>(i / 4 / static_cast<size_t>(w));
            }
        }
        return d;
    }
};
}  // namespace

// A menu creature walks beneath a dimmed popup, in and out of the window's edge and across
// pictures drawn larger and smaller than their own size. Each frame repaints only where it moved;
// every pixel must be the one a whole frame draws.
TEST_P(WindowPixels, RegionsRepaintedUnderADimmedPopupMatchAWholeFrame) {
    Renderer* r = Renderer::current();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->retainsFrame());
    // Pictures drawn at other sizes than their own, smaller than a quarter of the window.
    GameObject* shrunk = ui::image(root, "Shrunk", "bg_menu");  // 1920 x 1080 to 560 x 315
    ui::rect(shrunk)->setAnchor({0, 0}, {330.3f, 420.6f}, {560, 315});
    GameObject* grown = ui::image(root, "Grown", "plate_default");  // 128 to 301
    ui::rect(grown)->setAnchor({0, 0}, {860.4f, 250.2f}, {301, 301});
    GameObject* label = ui::text(root, "Label", "Twinlink 0123", 30, Color::white());
    ui::rect(label)->setAnchor({0, 0}, {640, 120}, {300, 60});
    label->transform.localScale = {1.37f, 1.37f, 1};  // its rendered letters drawn larger
    GameObject* walker = ui::image(root, "Walker", "item/item3");  // 192 to 90
    ui::rect(walker)->setAnchor({0, 0}, {200, 400}, {90, 90});
    GameObject* dim = ui::image(root, "Dim", "popup_backdrop");  // 64 x 64 to the whole window
    ui::rect(dim)->stretch();
    GameObject* panel = ui::image(dim, "Panel", "panel");
    ui::rect(panel)->setAnchor({0.5f, 0.5f}, {0, -10}, {500, 300});
    panel->getComponent<UIImage>()->sliceBorder = 48;
    // Resting tiles: a row of plates with a picture on each, at positions between pixels.
    for (int i = 0; i < 8; ++i) {
        GameObject* plate = ui::image(root, "Plate" + std::to_string(i), "plate_default");
        // Steps of 61.3 from 100.37 put each plate at another fraction of a pixel, so a repainted
        // part has to round its edges just as the whole frame does.
        ui::rect(plate)->setAnchor({0, 0}, {100.37f + 61.3f * i, 60.6f}, {60.5f, 60.5f});
        GameObject* face = ui::image(plate, "Face", "item/item" + std::to_string(i));
        ui::rect(face)->stretch(6, 6, 6, 6);
    }
    // The plates were created after the popup and would otherwise lie on top of it, undimmed.
    dim->setAsLastSibling();  // the popup over them
    // A picture that failed to load would draw a placeholder, and the scaled pictures this test is
    // about would not be exercised.
    for (const char* name : {"bg_menu", "plate_default", "item/item3", "popup_backdrop", "panel"})
        ASSERT_TRUE(Resources::sprite(name) && Resources::sprite(name)->texture) << name;
    // The first step needs a complete frame beneath its repainted region.
    r->drawFrame();

    struct Step {
        const char* what;
        Vector2 at;
        float turn;
    };
    // The walker is 90 wide and placed by its centre, so at x = -40 it spans -85 to 5 and shows
    // five columns. Each step starts where the last one ended, so both the place it left and the
    // place it reached have to be repainted.
    const Step steps[] = {
        {"across the shrunk picture's left edge", {335, 500}, 0},
        {"inside the shrunk picture", {480.5f, 560.25f}, 0},
        {"waddling across the grown picture's edge", {870, 300}, 6},
        {"inside the grown picture", {1000.3f, 420.7f}, -6},
        {"five pixels inside the window's left edge", {-40, 300}, 0},
        {"five pixels inside the window's top edge", {640, 715}, 0},
        {"under the popup's panel", {600, 380}, 6},
        {"across the enlarged text", {560.6f, 130.2f}, 0},
        {"four pixels inside the window's right edge", {1319, 200}, 0},
        {"over the resting tiles", {333.3f, 80.2f}, 6},
    };
    for (const Step& s : steps) {
        ui::rect(walker)->anchoredPosition = s.at;
        walker->transform.localRotation = s.turn;
        ASSERT_TRUE(r->drawFrameIfChanged(false)) << s.what;
        EXPECT_FALSE(r->lastRegions().empty()) << s.what << ": only a part is repainted";
        std::vector<uint8_t> partial;
        ASSERT_TRUE(r->readPixels(partial, w, h));
        r->drawFrame();
        ASSERT_TRUE(r->readPixels(px, w, h));
        const Difference d = differences(partial, px);
        EXPECT_EQ(d.count, 0u) << s.what << ": first at (" << d.x << ", " << d.y << ")";
    }
}

// A board of resting tiles larger than half the window: a tile taken near the start of the list
// while the score at its end changes, a tile back while another goes (as many steps as before, all
// between them moved up one place), a scroll view over the board growing over content that stays,
// a path of pieces turning a corner. Only those steps are repainted, and every pixel is the one a whole frame draws.
TEST_P(WindowPixels, StepsThatCameOrWentBetweenKeptOnesRepaintOnlyThemselves) {
    Renderer* r = Renderer::current();
    ASSERT_NE(r, nullptr);
    GameObject* back = ui::image(root, "Back", "bg_menu");
    ui::rect(back)->stretch();
    std::vector<GameObject*> tiles;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 8; ++col) {
            const int i = row * 8 + col;
            GameObject* plate = ui::image(root, "Plate" + std::to_string(i), "plate_default");
            // Plates of 108 at steps of 110 leave gaps of 2. The 40 of them cover 466560 of the
            // window's 921600 pixels, a little over half.
            ui::rect(plate)->setAnchor({0, 0}, {200.4f + 110 * col, 100.6f + 110 * row}, {108, 108});
            GameObject* face = ui::image(plate, "Face", "item/item" + std::to_string(i % 8));
            ui::rect(face)->stretch(8, 8, 8, 8);
            // Only the plate is kept: its face is a child, so hiding the plate takes both pictures
            // off the board. Index 1 is the second tile of the first row, index 30 the seventh of
            // the fourth.
            tiles.push_back(plate);
        }
    // Transparent, so when the view grows nothing but its clip changes on the screen.
    GameObject* view = ui::panel(root, "View", Color{0, 0, 0, 0});
    ui::rect(view)->setAnchor({0, 0}, {420, 330}, {100, 60});
    auto* scroll = view->addComponent<ScrollList>();
    GameObject* content = ui::panel(view, "Content", Color{200, 30, 30, 255});
    ui::rect(content)->setAnchor({0.5f, 0.5f}, {0, 0}, {200, 120});
    scroll->content = content;
    GameObject* score = ui::text(root, "Score", "120", 30, Color::white());
    ui::rect(score)->setAnchor({0, 0}, {640, 690}, {200, 40});
    r->drawFrame();

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps add up, each starting from the whole frame drawn at the end of the one before.
    const Step steps[] = {
        {"a tile near the start goes while the score changes",
         [&] {
             tiles[1]->setActive(false);
             score->getComponent<UIText>()->text = "118";
         }},
        {"a tile comes back while a later one goes",
         [&] {
             // As many pictures come as go, so the length of the draw list does not tell that it
             // changed, and those between the two tiles shift their places in it.
             tiles[1]->setActive(true);
             tiles[30]->setActive(false);
         }},
        {"the scroll view grows around content that stays", [&] { ui::rect(view)->sizeDelta = {160, 100}; }},
        {"a path of pieces turns a corner over the board",
         [&] {
             // Five pieces run along y = 500.2 to x = 600.3, the other five down from there to y =
             // 125.2. They are 78 wide at steps of 75, so neighbours overlap by 3.
             for (int i = 0; i < 10; ++i) {
                 GameObject* piece = ui::image(root, "Path" + std::to_string(i), "plate_default");
                 const Vector2 at = i < 5 ? Vector2{300.3f + 75 * i, 500.2f} : Vector2{600.3f, 500.2f - 75 * (i - 4)};
                 ui::rect(piece)->setAnchor({0, 0}, at, {78, 78});
             }
         }},
    };
    for (const Step& s : steps) {
        s.change();
        ASSERT_TRUE(r->drawFrameIfChanged(false)) << s.what;
        int64_t area = 0;
        for (const SDL_Rect& g : r->lastRegions()) area += static_cast<int64_t>(g.w) * g.h;
        EXPECT_FALSE(r->lastRegions().empty()) << s.what << ": only a part is repainted";
        // The limit is 921600 / 8 = 115200 pixels. The path's ten pieces cover about 60000, but
        // one rectangle around the whole corner would be 378 x 453, about 171000: the path has to
        // be repainted as several regions.
        EXPECT_LT(area, int64_t{screenW} * screenH / 8) << s.what << ": only what changed is repainted";
        std::vector<uint8_t> partial;
        ASSERT_TRUE(r->readPixels(partial, w, h));
        r->drawFrame();
        ASSERT_TRUE(r->readPixels(px, w, h));
        const Difference d = differences(partial, px);
        EXPECT_EQ(d.count, 0u) << s.what << ": first at (" << d.x << ", " << d.y << ")";
    }
}

// Where the window shows the repainted regions alone (an X11 window's OpenGL), a frame kept in a
// texture copies only those regions to the back buffer, each pixel the one a whole frame draws.
TEST_P(WindowPixels, RegionsShownAloneAreCopiedAsAWholeFrameDrawsThem) {
    Renderer* r = Renderer::current();
    ASSERT_NE(r, nullptr);
    // Asks for the mode; showsRegionsAlone() tells whether it is in use. The software renderer
    // must decline, and the test is then over for it.
    r->setRegionsShownAlone(true);
    if (std::string(GetParam()) == "software") {
        EXPECT_FALSE(r->showsRegionsAlone()) << "the window's surface shows what it holds";
        return;
    }
    ASSERT_TRUE(r->showsRegionsAlone());
    GameObject* back = ui::image(root, "Back", "bg_menu");
    ui::rect(back)->setAnchor({0, 0}, {640, 360}, {900, 500});
    GameObject* walker = ui::image(root, "Walker", "item/item3");
    ui::rect(walker)->setAnchor({0, 0}, {300, 300}, {90, 90});
    r->drawFrame();
    for (const Vector2 at : {Vector2{310.4f, 320.2f}, Vector2{700, 500}, Vector2{1200.3f, 100.6f}}) {
        ui::rect(walker)->anchoredPosition = at;
        ASSERT_TRUE(r->drawFrameIfChanged(false));
        // Copied, because the whole frame drawn below may replace the renderer's own list while
        // the loop still needs this one.
        const std::vector<SDL_Rect> regions = r->lastRegions();
        ASSERT_FALSE(regions.empty());
        std::vector<uint8_t> partial;
        ASSERT_TRUE(r->readPixels(partial, w, h));
        r->drawFrame();
        ASSERT_TRUE(r->readPixels(px, w, h));
        size_t differ = 0;
        // Compares inside the regions only: the back buffer gets just these copied, so its other
        // pixels need not be those of the current frame. Alpha is left out here too.
        for (const SDL_Rect& g : regions)
            for (int y = g.y; y < g.y + g.h; ++y)
                for (int x = g.x; x < g.x + g.w; ++x) {
                    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                    differ += !std::equal(partial.begin() + i, partial.begin() + i + 3, px.begin() + i);
                }
        EXPECT_EQ(differ, 0u) << "walker at " << at.x << ", " << at.y;
    }
}

// Runs each WindowPixels test once per renderer. The parameter also becomes the end of the test's
// name, so it must consist of letters, digits or underscores and must not repeat.
INSTANTIATE_TEST_SUITE_P(Renderers, WindowPixels, ::testing::Values("software", "opengl"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// samePicture has to ignore a shift too small to see but catch one that shows: 0.01 pixel counts
// as the same, 0.5 does not. Between these the test sets no limit.
TEST(DrawListCompare, PicturesDifferOnlyByWhatShows) {
    DrawList a;
    a.screenWidth = 100;
    a.screenHeight = 100;
    DrawCommand c;
    c.kind = DrawCommand::Kind::FillRect;
    c.x = 10.0f;
    c.y = 10.0f;
    c.w = 20.0f;
    c.h = 20.0f;
    a.commands.push_back(c);
    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
        bool same;
    };
    const Case cases[] = {
        {"nothing", [](DrawList&) {}, true},
        {"a hundredth of a pixel", [](DrawList& l) { l.commands[0].x += 0.01f; }, true},
        {"half a pixel", [](DrawList& l) { l.commands[0].x += 0.5f; }, false},
        {"a colour", [](DrawList& l) { l.commands[0].color.g = 7; }, false},
        {"one step more", [](DrawList& l) { l.commands.push_back(l.commands[0]); }, false},
        {"a clear colour", [](DrawList& l) { l.clearColor.r = 1; }, false},
    };
    for (const Case& k : cases) {
        // A fresh copy for each case keeps one change from carrying over into the next.
        DrawList b = a;
        k.change(b);
        EXPECT_EQ(Renderer::samePicture(a, b), k.same) << k.what;
    }
}

// A nine-slice panel at scales that put its slice edges between pixels (as while a popup scales
// in) shows no seam: every pixel across its middle, both ways, is the panel's own colour.
TEST_F(Pixels, NineSlicePanelsShowNoSeamsBetweenTheirSlices) {
    SpritePtr panel = Resources::sprite("panel");
    // Without the real picture there would be no slices to look at and the colour checks below
    // would mean nothing.
    ASSERT_TRUE(panel && panel->texture);
    GameObject* frame = GameObject::create("Frame", root);
    // At scale 1 the frame spans x 58.72 to 262.02, so its slice edges fall at about 106.7 and
    // 214.0; the other scales move them to other fractions of a pixel.
    ui::rect(frame)->setAnchor({0, 0}, {160.37f, 90.61f}, {203.3f, 121.7f});
    auto* img = frame->addComponent<UIImage>();
    img->sprite = panel;
    img->sliceBorder = 48;
    for (const float scale : {1.0f, 0.913f, 0.7f, 1.05f, 0.8333f}) {
        frame->transform.localScale = {scale, scale, 1};
        draw();
        // Taken after the scale is set, so it is the scaled rectangle. It is measured from the
        // bottom, hence the 180 - ... in the rows below.
        const Rect r = ui::rect(frame)->worldRect();
        // The picture's frame is about 24 of its pixels wide and 32 high (drawn at the scale); the
        // samples start inside it and cross the slice edges at 48.
        const int inX = static_cast<int>(std::ceil(30 * scale)) + 2, inY = static_cast<int>(std::ceil(36 * scale)) + 2;
        const int left = static_cast<int>(std::ceil(r.x)) + inX, right = static_cast<int>(r.x + r.w) - inX;
        // At scale 1 this gives rows 67 to 112, with the slice edges at about 76.5 and 102.2
        // between them. Raising and the lower edge swap because screen rows count downward.
        const int top = 180 - static_cast<int>(r.y + r.h) + inY, bottom = 180 - static_cast<int>(std::ceil(r.y)) - inY;
        const int midY = 180 - static_cast<int>(r.y + r.h * 0.5f), midX = static_cast<int>(r.x + r.w * 0.5f);
        // A gap between slices would let the dark clear colour, whose red is 30, show through and
        // pull the pixel below 200.
        for (int x = left; x <= right; ++x)
            EXPECT_GT(at(x, midY).r, 200) << "scale " << scale << " column " << x;
        for (int y = top; y <= bottom; ++y)
            EXPECT_GT(at(midX, y).r, 200) << "scale " << scale << " row " << y;
    }
}
