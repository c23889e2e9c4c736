// The slider: a tap on its track sets the value there, also when the press and the release arrive
// within one frame (a quick click or touch); dragging follows the pointer; a rounded fill grows
// with the value instead of being cut out of a stretched picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"

using namespace platform;

namespace {

class Slider : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        GameObject* root = GameObject::create("Canvas");
        root->addComponent<Canvas>();  // one canvas unit per pixel at 1280 x 720
        GameObject* track = ui::image(root, "Track", "");
        ui::rect(track)->setAnchor({0, 0}, {640, 360}, {400, 40});  // x 440 .. 840
        fillObject = ui::panel(track, "Fill", Color{120, 200, 110, 255});
        ui::rect(fillObject)->stretch(4, 4, 4, 4);
        fillObject->getComponent<UIImage>()->raycastTarget = false;
        slider = track->addComponent<UISlider>();
        slider->fill = fillObject->getComponent<UIImage>();
        slider->onChanged = [this](float v) { changed.push_back(v); };
        slider->onReleased = [this](float v) { released.push_back(v); };
        slider->setValue(1.0f);
        Engine::step(0.02f);
    }
    void TearDown() override { Engine::initForTests(); }

    UISlider* slider = nullptr;
    GameObject* fillObject = nullptr;
    std::vector<float> changed, released;
};

TEST_F(Slider, ATapOnTheTrackSetsTheValueThereWhetherOrNotTheReleaseComesInTheSameFrame) {
    struct Case {
        const char* what;
        bool sameFrame;
        float x, value;
    };
    const Case cases[] = {
        {"a quick click at a quarter", true, 540, 0.25f},
        {"a tap over two frames at three quarters", false, 740, 0.75f},
        {"a quick click at the left end", true, 440, 0.0f},
    };
    for (const Case& c : cases) {
        changed.clear();
        released.clear();
        Input::injectPointerDown({c.x, 360});
        if (c.sameFrame) Input::injectPointerUp({c.x, 360});
        Engine::step(0.02f);
        if (!c.sameFrame) {
            Input::injectPointerUp({c.x, 360});
            Engine::step(0.02f);
        }
        EXPECT_NEAR(slider->value, c.value, 0.01f) << c.what;
        ASSERT_EQ(released.size(), 1u) << c.what;
        EXPECT_NEAR(released[0], c.value, 0.01f) << c.what;
        EXPECT_FALSE(changed.empty()) << c.what;
    }
}

TEST_F(Slider, DraggingFollowsThePointerUntilTheRelease) {
    Input::injectPointerDown({540, 360});
    Engine::step(0.02f);
    Input::injectPointerMove({640, 380});
    Engine::step(0.02f);
    EXPECT_NEAR(slider->value, 0.5f, 0.01f);
    Input::injectPointerUp({640, 380});
    Engine::step(0.02f);
    Input::injectPointerMove({800, 360});
    Engine::step(0.02f);
    EXPECT_NEAR(slider->value, 0.5f, 0.01f) << "released: no longer follows";
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(Slider, ARoundedFillGrowsToTheValueAndAFillAmountPictureIsFilled) {
    // A picture drawn whole (its rounded ends kept): the fill's right edge follows the value.
    slider->setValue(0.5f);
    Rect r = ui::rect(fillObject)->worldRect();
    EXPECT_NEAR(r.x, 444, 0.5f);
    EXPECT_NEAR(r.x + r.w, 440 + 200 - 4, 0.5f);
    EXPECT_FLOAT_EQ(slider->fill->fillAmount, 1.0f) << "never cut";
    slider->setValue(1.0f);
    r = ui::rect(fillObject)->worldRect();
    EXPECT_NEAR(r.x + r.w, 836, 0.5f);
    // A fill-amount picture keeps its rectangle and shows the share.
    slider->fill->fill = UIImage::Fill::Horizontal;
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(slider->fill->fillAmount, 0.25f);
}

}  // namespace
