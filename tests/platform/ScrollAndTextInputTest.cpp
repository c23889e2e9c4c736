/*
 * Drives a scroll list and a text field with injected pointer, wheel, text and key events, then
 * checks where the content sits and what was clicked, typed or submitted. Both fixtures build on a
 * shared base that restarts the engine and puts a canvas on a screen of known size. Injecting an
 * event only queues it: the engine step that follows delivers it, so a press and its release need
 * a frame between them to be seen as separate events. Callbacks count clicks and changes in
 * fixture fields, which the tests read afterwards.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"

using namespace platform;

namespace {

class Widgets : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        // The coordinates below rely on this size: (640, 360) is the middle of the screen, where
        // both the list's view and the text field are centred.
        Input::setScreenSize(1280, 720);
        root = GameObject::create("Canvas");
        root->addComponent<Canvas>();
    }
    void TearDown() override { Engine::initForTests(); }
    void frame() { Engine::step(0.02f); }
    GameObject* root = nullptr;
};

class ScrollListInput : public Widgets {
  protected:
    void SetUp() override {
        Widgets::SetUp();
        // A 200-high view at y 260..460 over 1000 units of content: 800 units to scroll.
        view = ui::panel(root, "View", Color{0, 0, 0, 255});
        ui::rect(view)->setAnchor({0, 0}, {640, 360}, {300, 200});
        list = view->addComponent<ScrollList>();
        content = GameObject::create("Content", view);
        auto* crt = ui::rect(content);
        // Anchored along the view's top edge with the pivot at its own top, the content is as wide
        // as the view and hangs down from y 460 to y -540.
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0.5f, 1};
        crt->sizeDelta = {0, 1000};
        list->content = content;
        item = ui::button(content, "Item", "", "Item", [this] { ++clicks; });
        // The centre lies 100 below the content's top, so before scrolling the button covers y 320
        // to 400.
        ui::rect(item)->setAnchor({0.5f, 1}, {0, -100}, {200, 80});
        frame();
    }
    // Y grows upward and a rect starts at its bottom edge, so the top is y plus the height.
    float contentTop() { return ui::rect(content)->rect().y + ui::rect(content)->rect().h; }
    // Each move gets its own frame, so the list sees a gradual drag. The last move already reaches
    // the end point, and the release there adds no distance: from y 300 with dy 200 in 4 steps the
    // pointer visits 350, 400, 450 and 500.
    void drag(Vector2 from, float dy, int steps) {
        Input::injectPointerDown(from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            Input::injectPointerMove({from.x, from.y + dy * i / steps});
            frame();
        }
        Input::injectPointerUp({from.x, from.y + dy});
        frame();
    }
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    GameObject* item = nullptr;
    ScrollList* list = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(ScrollListInput, StartsAtTheTopAndDragsWithThePointer) {
    EXPECT_NEAR(contentTop(), 460, 1e-3);
    EXPECT_FLOAT_EQ(list->normalizedPosition.y, 1.0f);
    // The press at y 300 lands below the button. Of the 800 units of travel 200 are used, which
    // leaves 1 - 200/800 = 0.75.
    drag({640, 300}, 200, 4);  // pushing the content up shows what is below
    EXPECT_NEAR(contentTop(), 660, 1e-2);
    EXPECT_NEAR(list->normalizedPosition.y, 0.75f, 1e-4);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollListInput, ClampsAtBothEnds) {
    drag({640, 300}, -150, 3);
    EXPECT_FLOAT_EQ(list->normalizedPosition.y, 1.0f);
    EXPECT_NEAR(contentTop(), 460, 1e-3);
    // One drag has to start and end inside the 200-high view, so the far end takes several. Five
    // times 180 is 900, more than the 800 available, and the last drag is cut short.
    drag({640, 270}, 180, 3);
    drag({640, 270}, 180, 3);
    drag({640, 270}, 180, 3);
    drag({640, 270}, 180, 3);
    drag({640, 270}, 180, 3);
    EXPECT_FLOAT_EQ(list->normalizedPosition.y, 0.0f);
    EXPECT_NEAR(contentTop(), 460 + 800, 1e-2) << "the content's bottom meets the view's bottom";
    // Halfway is 400 of 800 units, so the top moves to 460 + 400. No frame is needed before
    // reading it.
    list->scrollTo({0, 0.5f});
    EXPECT_NEAR(contentTop(), 860, 1e-2);
    list->scrollTo({0, 7});
    EXPECT_FLOAT_EQ(list->normalizedPosition.y, 1.0f);
}

TEST_F(ScrollListInput, WheelScrollsOnlyOverTheList) {
    Input::injectPointerMove({640, 360});
    Input::injectScroll(-1);  // wheel down
    frame();
    const float afterWheel = list->normalizedPosition.y;
    EXPECT_LT(afterWheel, 1.0f);
    // This point is outside the view, which spans x 490 to 790 and y 260 to 460.
    Input::injectPointerMove({50, 50});
    Input::injectScroll(-1);
    frame();
    EXPECT_FLOAT_EQ(list->normalizedPosition.y, afterWheel);
}

TEST_F(ScrollListInput, ButtonsInsideClickUnlessTheListWasDragged) {
    // The item sits 100 units below the content's top: (640, 360) is its centre.
    Input::injectPointerDown({640, 360});
    frame();
    // Two units of movement between press and release still count as a click.
    Input::injectPointerUp({640, 362});
    frame();
    EXPECT_EQ(clicks, 1);
    drag({640, 360}, 60, 3);
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
}

TEST_F(ScrollListInput, ItemsScrolledOutOfViewCannotBePressed) {
    list->scrollTo({0, 0});  // the item is now far above the view
    frame();
    const Rect r = ui::rect(item)->worldRect();
    // At the bottom the content's top is at 1260 and the button covers 1120 to 1200, clear of the
    // view.
    ASSERT_GT(r.y, 460);
    Input::injectPointerDown({640, r.y + r.h / 2});
    frame();
    Input::injectPointerUp({640, r.y + r.h / 2});
    frame();
    EXPECT_EQ(clicks, 0);
}

namespace {
class TextInputTyping : public Widgets {
  protected:
    void SetUp() override {
        Widgets::SetUp();
        field = GameObject::create("Field", root);
        ui::rect(field)->setAnchor({0, 0}, {640, 360}, {300, 50});
        field->addComponent<UIImage>();
        input = field->addComponent<TextInput>();
        input->onSubmit = [this](const std::string& t) { submitted = t; };
        input->onChanged = [this](const std::string&) { ++changes; };
        frame();
    }
    void tap(Vector2 p) {
        Input::injectPointerDown(p);
        frame();
        Input::injectPointerUp(p);
        frame();
    }
    void type(const std::string& text) {
        Input::injectText(text);
        frame();
    }
    void key(const std::string& name) {
        Input::injectKeyDown(name);
        frame();
    }
    GameObject* field = nullptr;
    TextInput* input = nullptr;
    // Starts as a value no test types, so a submit of empty text would differ from no submit.
    std::string submitted = "-";
    int changes = 0;
};
}  // namespace

TEST_F(TextInputTyping, TypesOnlyWhileFocused) {
    type("ignored");
    EXPECT_EQ(input->text, "");
    tap({640, 360});
    EXPECT_TRUE(input->focused);
    type("Việt");
    type(" Nam");
    EXPECT_EQ(input->text, "Việt Nam");
    // Changes are counted per injected text, not per character, and the text sent before the focus
    // does not count.
    EXPECT_EQ(changes, 2);
    // Four presses take away " Nam" and the fifth the "t".
    for (int i = 0; i < 5; ++i) key("backspace");
    EXPECT_EQ(input->text, "Việ");
    key("backspace");
    EXPECT_EQ(input->text, "Vi") << "backspace removes a whole character, not one byte of it";
    tap({100, 100});
    EXPECT_FALSE(input->focused);
    type("x");
    EXPECT_EQ(input->text, "Vi");
}

TEST_F(TextInputTyping, ReturnSubmitsAndLimitsApply) {
    input->digitsOnly = true;
    input->maxLength = 4;
    tap({640, 360});
    std::string refused;
    input->onRefused = [&refused](const std::string& r) { refused += r; };
    // The digits 1, 2, 3 and 4 fill the field; "a" and "-" are refused on the way. The digits 5 to
    // 8 are dropped for length and are not reported as refused.
    type("12a3-45678");
    EXPECT_EQ(input->text, "1234");
    EXPECT_EQ(refused, "a-") << "the characters a digits-only field does not take are reported";
    key("return");
    EXPECT_EQ(submitted, "1234");
    EXPECT_FALSE(input->focused);
}
