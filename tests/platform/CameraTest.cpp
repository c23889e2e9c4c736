/*
 * Checks how an orthographic camera maps between world, viewport and screen coordinates, and which
 * camera counts as the main one. Viewport coordinates run from 0 to 1 across the view and screen
 * coordinates are pixels, both starting at the bottom left with y upwards. The mapping depends on
 * the screen size held by Input as well as on the camera's position and size, so the fixture fixes
 * that size first.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

using namespace platform;

namespace {
class CameraMapping : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        obj = GameObject::create("Main Camera");
        cam = obj->addComponent<Camera>();
    }
    void TearDown() override { Engine::initForTests(); }
    GameObject* obj = nullptr;
    Camera* cam = nullptr;
};
}  // namespace

TEST_F(CameraMapping, MainCameraIsTheFirstActive) {
    EXPECT_EQ(Camera::main(), cam);
    GameObject* other = GameObject::create("Second");
    Camera* second = other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    obj->setActive(false);
    EXPECT_EQ(Camera::main(), second);
    obj->setActive(true);
    GameObject::destroy(obj);
    // Destruction takes effect during a step, not in the destroy call.
    Engine::step(0.02f);
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraMapping, OrthographicHalfHeight) {
    EXPECT_FLOAT_EQ(cam->aspect(), 16.0f / 9.0f);
    // The centre of the view is the camera position; the top edge is 160 units above it.
    struct Case {
        Vector3 world, viewport;
    };
    // Half the width is the half height times the aspect ratio: 160 * 16 / 9, about 284.4.
    const float halfW = 160.0f * 16.0f / 9.0f;
    // In the last case, half of each half extent is a quarter of the view: x = 0.5 + 0.25 and y =
    // 0.5 - 0.25.
    for (Case c : {Case{{0, 0, 0}, {0.5f, 0.5f, 0}}, Case{{0, 160, 0}, {0.5f, 1, 0}},
                   Case{{-halfW, -160, 0}, {0, 0, 0}}, Case{{halfW / 2, -80, 0}, {0.75f, 0.25f, 0}}}) {
        Vector3 v = cam->worldToViewport(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5);
    }
    const Vector3 s = cam->worldToScreen({0, 160, 0});
    EXPECT_NEAR(s.x, 640, 1e-3);
    EXPECT_NEAR(s.y, 720, 1e-3);
}

TEST_F(CameraMapping, RoundTripsWithAMovedZoomedCamera) {
    obj->transform.localPosition = {37, -12, -10};
    cam->orthographicSize = 80;
    Input::setScreenSize(800, 600);
    // Some points lie far outside the view, so the mapping must not clamp. With a half width of 80
    // * 4 / 3, about 106.7, x = 300 maps to a viewport x of about 1.73.
    for (Vector3 p :
         {Vector3{0, 0, 0}, Vector3{-255, -138, 0.1f}, Vector3{300, 170, 2}, Vector3{37, -12, 0}}) {
        const Vector3 v = cam->worldToViewport(p);
        const Vector3 back = cam->viewportToWorld(v);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        // Depth must survive the trip too, although it does not affect x and y.
        EXPECT_NEAR(back.z, p.z, 1e-4);
        const Vector3 s = cam->worldToScreen(p);
        const Vector3 w = cam->screenToWorld(s);
        EXPECT_NEAR(w.x, p.x, 1e-3);
        EXPECT_NEAR(w.y, p.y, 1e-3);
    }
    // The camera's own position is the screen centre; 80 units up is the top edge.
    const Vector3 centre = cam->worldToScreen({37, -12, 0});
    EXPECT_NEAR(centre.x, 400, 1e-3);
    EXPECT_NEAR(centre.y, 300, 1e-3);
    EXPECT_NEAR(cam->worldToScreen({37, 68, 0}).y, 600, 1e-3);
}
