/*
 * Injects pointer presses and releases at screen points and checks which button, if any, reacts.
 * The fixture builds a canvas with one 200 by 100 button in the middle of a 1280 by 720 screen,
 * and the button's action raises a counter. An injected event takes effect in the engine step that
 * follows it, so press() and release() step one frame themselves. A probe component outside the
 * canvas reports whether a press was marked as being over the interface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"

using namespace platform;

namespace {

// Records what the world side of the game would see of each frame's press.
class PressProbe : public Component {
  public:
    // Samples just in the frame of a press, so the flag keeps its answer until the next press. The
    // interface must have handled the pointer before this update runs, or the mark would come too
    // late.
    void update() override {
        if (Input::pointerDown()) sawPressOverUI = Input::pointerOverUI();
    }
    bool sawPressOverUI = false;
};

class ButtonInput : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        probe = GameObject::create("Probe")->addComponent<PressProbe>();
        root = GameObject::create("Canvas");
        root->addComponent<Canvas>();
        button = makeButton("Ok", {640, 360}, clicks);
        // Lets the new components start before the first press arrives.
        Engine::step(0.02f);  // start()
    }
    void TearDown() override { Engine::initForTests(); }

    // The action keeps a reference to counter, so the counter must outlive the last click. The
    // anchor is the lower-left corner, which makes centre a distance from there; at 1280 by 720
    // one canvas unit is one pixel, so the same numbers serve as pointer positions.
    UIButton* makeButton(const std::string& name, Vector2 centre, int& counter) {
        GameObject* o = ui::button(root, name, "", name, [&counter] { ++counter; });
        ui::rect(o)->setAnchor({0, 0}, centre, {200, 100});
        return o->getComponent<UIButton>();
    }
    // Press and release go into separate frames, so tests can look at the state between them.
    void press(Vector2 p) {
        Input::injectPointerDown(p);
        Engine::step(0.02f);
    }
    void release(Vector2 p) {
        Input::injectPointerUp(p);
        Engine::step(0.02f);
    }
    void tap(Vector2 p) {
        press(p);
        release(p);
    }

    PressProbe* probe = nullptr;
    GameObject* root = nullptr;
    UIButton* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(ButtonInput, ClickNeedsPressAndReleaseInside) {
    struct Case {
        const char* what;
        Vector2 down, up;
        int clicks;
    };
    // The button covers 540..740 by 310..410. The second row presses and releases one unit inside
    // opposite corners: a click needs both ends inside, but not at the same spot.
    const Case cases[] = {
        {"inside", {640, 360}, {650, 370}, 1},           {"near the edge", {541, 311}, {739, 409}, 1},
        {"released outside", {640, 360}, {900, 360}, 0}, {"pressed outside", {900, 360}, {640, 360}, 0},
        {"outside", {100, 100}, {100, 100}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        press(c.down);
        release(c.up);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(ButtonInput, PressShrinksTheButtonUntilRelease) {
    press({640, 360});
    EXPECT_FLOAT_EQ(button->transform().localScale.x, button->pressedScale);
    release({640, 360});
    EXPECT_FLOAT_EQ(button->transform().localScale.x, 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonInput, DisabledButtonsDoNotClick) {
    button->interactable = false;
    tap({640, 360});
    EXPECT_EQ(clicks, 0);
    button->click();
    EXPECT_EQ(clicks, 0) << "a programmatic click honours interactable";

    button->interactable = true;
    // The group sits on the canvas object, an ancestor of the button, so its setting has to reach
    // down the hierarchy.
    auto* group = root->addComponent<CanvasGroup>();
    group->interactable = false;
    tap({640, 360});
    EXPECT_EQ(clicks, 0) << "a non-interactable group disables its buttons";
    group->interactable = true;
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonInput, ATapOnADisabledButtonGetsTheRefusedAnswer) {
    std::vector<std::string> answered;
    // This hook is shared by all buttons, while onRefusedClick belongs to one. The table expects
    // both to run the same number of times.
    UIButton::refusedTapAnswer = [&answered](UIButton& b) { answered.push_back(b.gameObject()->name); };
    int explained = 0;
    button->onRefusedClick = [&explained] { ++explained; };
    struct Case {
        const char* what;
        bool interactable, groupAllows;
        Vector2 down, up;
        int answers, clicks;
    } cases[] = {
        {"enabled: a click, no refusal", true, true, {640, 360}, {640, 360}, 0, 1},
        {"disabled: refused", false, true, {640, 360}, {645, 365}, 1, 0},
        {"disabled, released outside", false, true, {640, 360}, {1000, 360}, 0, 0},
        {"disabled under a blocking group", false, false, {640, 360}, {640, 360}, 0, 0},
    };
    auto* group = root->addComponent<CanvasGroup>();
    for (const Case& c : cases) {
        answered.clear();
        explained = 0;
        clicks = 0;
        button->interactable = c.interactable;
        // When the group blocks input there is no answer at all: the refusal is for a button that
        // is itself disabled under a group that allows input.
        group->interactable = c.groupAllows;
        press(c.down);
        release(c.up);
        EXPECT_EQ(static_cast<int>(answered.size()), c.answers) << c.what;
        EXPECT_EQ(explained, c.answers) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        if (c.answers) {
            EXPECT_EQ(answered[0], "Ok") << c.what;
        }
    }
    // The hook holds a reference to the local vector, so it must be cleared before this test
    // returns; a later refused tap would otherwise write to a dead object.
    UIButton::refusedTapAnswer = nullptr;
}

TEST_F(ButtonInput, TopmostTargetTakesThePress) {
    int upperClicks = 0;
    // "Upper" covers 600..800, so x = 700 lies in both buttons and x = 560 in "Ok" alone.
    makeButton("Upper", {700, 360}, upperClicks);  // overlaps the right part of "Ok", drawn later
    Engine::step(0.02f);
    tap({700, 360});
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(clicks, 0);
    tap({560, 360});  // only "Ok" is there
    EXPECT_EQ(clicks, 1);

    // A blocking panel in front stops both; one that does not take presses lets them through.
    GameObject* cover = ui::panel(root, "Cover", Color{0, 0, 0, 100});
    Engine::step(0.02f);
    tap({560, 360});
    EXPECT_EQ(clicks, 1);
    cover->getComponent<UIImage>()->raycastTarget = false;
    tap({560, 360});
    EXPECT_EQ(clicks, 2);
    // The image takes presses again from here on, so the third click can get through only because
    // the group does not block raycasts.
    cover->addComponent<CanvasGroup>()->blocksRaycasts = false;
    cover->getComponent<UIImage>()->raycastTarget = true;
    tap({560, 360});
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonInput, PressOnTheInterfaceIsMarkedForTheWorld) {
    press({640, 360});
    EXPECT_TRUE(probe->sawPressOverUI);
    release({640, 360});
    // A press on empty canvas must clear the mark: having a canvas under the pointer is not enough
    // to count as interface.
    press({100, 100});
    EXPECT_FALSE(probe->sawPressOverUI);
    release({100, 100});
}

TEST_F(ButtonInput, InactiveButtonsIgnorePresses) {
    button->gameObject()->setActive(false);
    tap({640, 360});
    EXPECT_EQ(clicks, 0);
}
