/*
 * Checks the rectangles computed for interface objects and the choice of the object under a
 * pointer, with results worked out by hand. The fixture builds a canvas on a 1280 by 720 screen,
 * where one canvas unit is one pixel, and the tests hang RectTransforms below it. Layout runs from
 * parent to child: anchors pick points in the parent's rectangle, then offset, size and pivot
 * place the child, and scale enters only in the drawn rectangle. The last test adds the enlarged
 * touch areas, which depend on both the canvas scale and the pixels per point.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/UILayout.h"

using namespace platform;

namespace {

class UILayout : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        root = GameObject::create("Canvas");
        canvas = root->addComponent<Canvas>();
    }
    void TearDown() override { Engine::initForTests(); }
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

// Compares within 0.001 because the values come from float arithmetic; what names the failing case
// in the output.
void expectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.w, w, 1e-3) << what;
    EXPECT_NEAR(r.h, h, 1e-3) << what;
}

}  // namespace

TEST_F(UILayout, CanvasFollowsTheScreenAspect) {
    EXPECT_FLOAT_EQ(canvas->width(), 1280.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    // The canvas height stays at 720 units and the width follows the aspect: 1000 / 500 * 720 =
    // 1440. The canvas has to pick up the new size without an engine step in between.
    Input::setScreenSize(1000, 500);
    EXPECT_FLOAT_EQ(canvas->height(), 720.0f);
    EXPECT_FLOAT_EQ(canvas->width(), 1440.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 500.0f / 720.0f);
    EXPECT_EQ(Canvas::main(), canvas);
}

TEST_F(UILayout, AnchorsPivotAndPositionTable) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // The size is the anchor span plus sizeDelta, and the pivot point lies at that fraction of the
    // span plus the position. For "top-left corner" the pivot is at (0 + 5, 720 - 5) = (5, 715),
    // and with pivot y = 1 the rectangle hangs below it, from 705. For "stretched with margins"
    // the width is 1280 - 20 = 1260 around the centre 640, so x is 10; the shifted row adds 30 to
    // that.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"centre anchor, lower-left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 20},
         {100, 50},
         {650, 380, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {10, 10}, {5, 705, 10, 10}},
        {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 40}, {1070, 670, 200, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
        {"stretched and shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -10}, {-20, -40}, {40, 10, 1260, 680}},
        {"horizontal band, bottom pivot",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 0},
         {0, 40},
         {0, 360, 1280, 40}},
        {"lower quarter", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 640, 360}},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::create(c.what, root);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        expectRect(rt->rect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h, c.what);
        // Without scale the drawn rectangle is the layout rectangle.
        expectRect(rt->worldRect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h, c.what);
    }
}

TEST_F(UILayout, StretchSetsMarginsWhateverThePivot) {
    for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{1, 0.25f}}) {
        GameObject* o = GameObject::create("stretched", root);
        auto* rt = o->addComponent<RectTransform>();
        rt->pivot = pivot;
        // The arguments are left, bottom, right and top: width 1280 - 10 - 30 = 1240 and height
        // 720 - 20 - 40 = 660. Position and size must be derived from the pivot already set, or
        // the three pivots would give different rectangles.
        rt->stretch(10, 20, 30, 40);
        expectRect(rt->rect(), 10, 20, 1240, 660, "pivot " + std::to_string(pivot.x));
    }
}

TEST_F(UILayout, ChildrenAreLaidOutInTheNearestRectangle) {
    GameObject* panel = GameObject::create("panel", root);
    auto* prt = panel->addComponent<RectTransform>();
    prt->setAnchor({0, 0}, {100, 100}, {200, 100});
    // With the pivot in the lower-left corner, the position (100, 100) becomes that corner instead
    // of the centre.
    prt->pivot = {0, 0};
    expectRect(prt->rect(), 100, 100, 200, 100, "panel");

    // A plain object in between passes its parent's rectangle through.
    GameObject* group = GameObject::create("group", panel);
    GameObject* child = GameObject::create("child", group);
    auto* crt = child->addComponent<RectTransform>();
    // Margins of 10 inside the panel leave 180 by 80, starting at (110, 110).
    crt->stretch(10, 10, 10, 10);
    expectRect(crt->rect(), 110, 110, 180, 80, "child");

    GameObject* corner = GameObject::create("corner", child);
    auto* k = corner->addComponent<RectTransform>();
    // The child's top-right corner is (110 + 180, 110 + 80) = (290, 190). Half of 20 is taken off
    // each way, which gives (280, 180).
    k->setAnchor({1, 1}, {0, 0}, {20, 20});
    expectRect(k->rect(), 280, 180, 20, 20, "corner centred on the child's top-right");
}

TEST_F(UILayout, WorldRectAppliesScaleAboutEachPivotAndLocalOffset) {
    GameObject* panel = GameObject::create("panel", root);
    auto* prt = panel->addComponent<RectTransform>();
    prt->setAnchor({0, 0}, {200, 200}, {100, 100});  // centred pivot at (200, 200)
    panel->transform.localScale = {2, 2, 1};
    expectRect(prt->rect(), 150, 150, 100, 100, "layout ignores scale");
    // The pivot at (200, 200) stays fixed and the half size grows from 50 to 100, so the panel is
    // drawn from 100 to 300.
    expectRect(prt->worldRect(), 100, 100, 200, 200, "scaled about the pivot");

    GameObject* child = GameObject::create("child", panel);
    auto* crt = child->addComponent<RectTransform>();
    crt->setAnchor({1, 1}, {0, 0}, {10, 10});  // centred on the panel's top-right (250, 250)
    // The child's centre is 50 units from the panel's pivot on both axes; doubled, that puts it at
    // (300, 300). Its size doubles to 20, so the lower-left corner is at 290.
    expectRect(crt->worldRect(), 290, 290, 20, 20, "child follows the parent's scale");

    // The offset is multiplied by the parent's scale of 2: (+10, -10) from the previous result.
    child->transform.localPosition = {5, -5, 0};
    expectRect(crt->worldRect(), 300, 280, 20, 20, "local position offsets in the parent's scaled space");

    GameObject* pivoted = GameObject::create("pivoted", root);
    auto* qrt = pivoted->addComponent<RectTransform>();
    qrt->setAnchor({0, 0}, {0, 0}, {100, 50});
    qrt->pivot = {0, 0};
    pivoted->transform.localScale = {0.5f, 0.5f, 1};
    expectRect(qrt->worldRect(), 0, 0, 50, 25, "lower-left pivot stays put");
}

TEST_F(UILayout, HelpersBuildAnchoredObjects) {
    GameObject* p = ui::panel(root, "Dim", Color{0, 0, 0, 128});
    ASSERT_NE(p->getComponent<UIImage>(), nullptr);
    expectRect(ui::rect(p)->rect(), 0, 0, 1280, 720, "panel stretches");
    // Without a colour the panel is a bare rectangle with no image, so it draws nothing of its
    // own.
    EXPECT_EQ(ui::panel(root, "Clear")->getComponent<UIImage>(), nullptr);

    bool clicked = false;
    GameObject* b = ui::button(root, "Ok", "", "OK", [&] { clicked = true; });
    ASSERT_NE(b->getComponent<UIButton>(), nullptr);
    ASSERT_NE(b->findChild("Text"), nullptr);
    EXPECT_EQ(b->findChild("Text")->getComponent<UIText>()->text, "OK");
    b->getComponent<UIButton>()->click();
    EXPECT_TRUE(clicked);

    GameObject* missing = ui::image(root, "Missing", "no_such_picture_xyz");
    // A picture that cannot be found leaves the sprite null and turns the image magenta, which
    // makes the gap easy to spot on screen.
    EXPECT_EQ(missing->getComponent<UIImage>()->sprite, nullptr);
    EXPECT_EQ(missing->getComponent<UIImage>()->color, (Color{255, 0, 255, 255}));
}

TEST_F(UILayout, SmallTouchTargetsTakePressesOverAFingertipAroundTheirCentre) {
    // Half a pixel per canvas unit: the least touch area, 44 pixels, is 88 units.
    Input::setScreenSize(640, 360);
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // Builds buttons with an empty action, since the raycasts below look at which object is hit
    // and not at clicks. The centre is measured from the parent's lower-left corner, which is the
    // canvas corner for the full-size panel too.
    auto place = [&](GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* o = ui::button(parent, name, "", "", [] {});
        ui::rect(o)->setAnchor({0, 0}, centre, size);
        return o;
    };
    // A panel (it takes presses) holding two small buttons whose grown areas meet between them,
    // a small one beside a wide one, and a cover drawn above the last small one.
    GameObject* panel = ui::panel(root, "Panel", Color{200, 200, 200, 255});
    GameObject* a = place(panel, "A", {200, 200}, {40, 40});         // grows to 156..244
    GameObject* b = place(panel, "B", {270, 200}, {40, 40});         // grows to 226..314
    GameObject* c = place(panel, "C", {620, 200}, {40, 40});         // grows to 576..664
    GameObject* wide = place(panel, "Wide", {750, 200}, {200, 40});  // 650..850, 156..244 high
    GameObject* d = place(panel, "D", {1000, 200}, {40, 40});
    // The same pair the other way round: the small one drawn above the wide one.
    GameObject* wideUnder = place(panel, "WideUnder", {750, 400}, {200, 40});
    GameObject* e = place(panel, "E", {620, 400}, {40, 40});
    // Created after the panel and therefore drawn above everything in it, including the grown area
    // of D.
    GameObject* cover = ui::panel(root, "Cover", Color{0, 0, 0, 255});
    ui::rect(cover)->setAnchor({0, 0}, {1000, 280}, {200, 100});  // 900..1100 x 230..330
    GameObject* dot = ui::image(root, "Dot", "");                 // takes presses, but is no button
    ui::rect(dot)->setAnchor({0, 0}, {1200, 600}, {20, 20});

    struct Case {
        const char* what;
        Vector2 canvasPoint;
        GameObject* expected;
    };
    // A point on a button's own rectangle beats another button's grown area, whatever the drawing
    // order; between two grown areas the nearer centre wins. At x = 240 the distances are 40 to A
    // and 30 to B, so B is hit; at 230 they are reversed. At 652 the point is inside C's area,
    // which ends at 664, but also on Wide itself, so Wide is hit.
    const Case cases[] = {
        {"on its own rectangle", {210, 210}, a},
        {"beside it, within a fingertip", {164, 200}, a},
        {"below it, within a fingertip", {200, 160}, a},
        {"diagonally, within a fingertip", {160, 160}, a},
        {"beyond the fingertip: the panel", {200, 150}, panel},
        {"between two grown areas: the nearer centre", {240, 200}, b},
        {"between two grown areas: the other nearer centre", {230, 200}, a},
        {"on a wide button's own rectangle beside a small one", {652, 200}, wide},
        {"in the gap beside the wide one", {646, 200}, c},
        {"on a wide button's own rectangle under a small one's area", {652, 400}, wideUnder},
        {"in the gap beside the wide one under it", {646, 400}, e},
        {"above a small one, under a cover", {1000, 235}, cover},
        {"above a small one, clear of the cover", {1000, 226}, d},
        {"a picture that is no button keeps its rectangle", {1200, 620}, panel},
        {"on that picture", {1200, 605}, dot},
    };
    for (const Case& k : cases) {
        // raycast() takes screen pixels, and half a pixel per unit turns canvas (210, 210) into
        // (105, 105).
        GameObject* hit = uilayout::raycast({k.canvasPoint.x * 0.5f, k.canvasPoint.y * 0.5f});
        EXPECT_EQ(hit, k.expected) << k.what << ": got " << (hit ? hit->name : std::string("nothing"));
    }

    // The dumped press area of a small button.
    uilayout::Node n = uilayout::childNode(uilayout::childNode(uilayout::rootNode(*canvas), *panel), *a);
    expectRect(uilayout::touchRect(n, *canvas), 156, 156, 88, 88, "grown about the centre");
    n = uilayout::childNode(uilayout::childNode(uilayout::rootNode(*canvas), *panel), *wide);
    // The width of 200 already exceeds 88 and stays; the height of 40 becomes 88 around the
    // centre, 200 - 44 = 156.
    expectRect(uilayout::touchRect(n, *canvas), 650, 156, 200, 88, "a wide one grows in height only");
    // By the screen's edges the area grows inward; one reaching over an edge keeps its own part.
    GameObject* corner = place(root, "Corner", {1270, 710}, {20, 20});
    n = uilayout::childNode(uilayout::rootNode(*canvas), *corner);
    // Growing about the centre (1270, 710) would reach 1314 and 754, past the edges. The area is
    // pushed back instead of cut, so it keeps its full 88 units.
    expectRect(uilayout::touchRect(n, *canvas), 1280 - 88, 720 - 88, 88, 88, "in the corner");
    EXPECT_EQ(uilayout::raycast({(1280 - 80) * 0.5f, (720 - 80) * 0.5f}), corner);
    GameObject* over = place(root, "Over", {0, 400}, {40, 40});
    n = uilayout::childNode(uilayout::rootNode(*canvas), *over);
    // Centred growth would start at -44. The shift inward stops at -20, the button's own left
    // edge, so the area runs from -20 to 68.
    expectRect(uilayout::touchRect(n, *canvas), -20, 356, 88, 88, "over the left edge");

    // The least area is in window points: on a screen with two pixels per point (a phone's
    // browser, a high-density desktop) a button drawn 40 pixels wide at one pixel per canvas unit
    // takes presses over 88 pixels.
    Input::setScreenSize(1280, 720);
    // 46 units would be enough here, so the requested 76 is kept; the function only ever widens
    // the spacing of a row.
    EXPECT_FLOAT_EQ(ui::touchPitch(root, 76), 76.0f) << "a large screen keeps the pitch";
    Input::setPixelsPerPoint(2);
    n = uilayout::childNode(uilayout::childNode(uilayout::rootNode(*canvas), *panel), *a);
    expectRect(uilayout::touchRect(n, *canvas), 156, 156, 88, 88, "two pixels per point");
    // (44 + 2) points * 2 pixels = 92 pixels, which at one pixel per unit is 92 units and more
    // than the 76 asked for.
    EXPECT_FLOAT_EQ(ui::touchPitch(root, 76), 92.0f) << "44 points and 2 to spare, at 2 pixels each";
    // Puts the density back to one pixel per point, the value the other tests count on.
    Input::setPixelsPerPoint(1);
}
