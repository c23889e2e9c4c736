/*
 * Steps an animator in 0.1 s frames through a small state graph and checks what it writes to the
 * object's transform and sprite. The fixture builds a fresh object and graph for each test, with
 * base values that differ from the defaults, so a clip that overwrote the base instead of working
 * from it would show. Each test sets a parameter or trigger, calls run() so the engine acts on it,
 * then reads the state name, the transform and the list of entered states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

using namespace platform;

namespace {
// idle (looping, no channels) -> "pop" trigger -> pop (scale 1 -> 2 -> 1, alpha 1 -> 0.5, 0.4 s) -> idle
// bool "open" true -> opened (offset y +10, rotation 90), false -> idle.
class Animation : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        obj = GameObject::create("piece");
        obj->transform.localPosition = {5, 7};
        obj->transform.localScale = {3, 3, 1};
        sprite = obj->addComponent<SpriteRenderer>();
        sprite->color = Color(255, 255, 255, 200);
        anim = obj->addComponent<Animator>();
        // Must come before the transitions: "idle" is named below but added by no call here.
        Animator::buildDefault(*anim);
        AnimClip pop;
        pop.duration = 0.4f;
        // Keys are {seconds, value}. Scale and alpha multiply the base, so the peak of 2 on a base
        // of 3 gives 6.
        pop.scale = {{0, 1}, {0.2f, 2}, {0.4f, 1}};
        pop.alpha = {{0, 1}, {0.4f, 0.5f}};
        anim->addState("pop", pop, "idle");
        AnimClip opened;
        opened.duration = 0.2f;
        // Offsets and rotations add to the base instead: y ends at 7 + 10 = 17.
        opened.offsetY = {{0, 0}, {0.2f, 10}};
        opened.rotation = {{0, 0}, {0.2f, 90}};
        anim->addState("opened", opened);
        // An empty source name matches whichever state is current.
        anim->addTriggerTransition("", "pop", "pop");
        anim->addBoolTransition("idle", "open", true, "opened");
        anim->addBoolTransition("opened", "open", false, "idle");
        anim->onStateEntered = [this](const std::string& s) { entered.push_back(s); };
    }
    void TearDown() override { Engine::initForTests(); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) Engine::step(0.1f);
    }
    GameObject* obj = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> entered;
};
}  // namespace

TEST_F(Animation, TriggerPlaysAClipRelativeToTheBaseThenReturns) {
    run(1);
    EXPECT_EQ(anim->currentState(), "idle");
    anim->setTrigger("pop");
    run(1);  // enters pop and plays 0.1 s of it
    EXPECT_TRUE(anim->isInState("pop"));
    // 0.1 s lies halfway between the keys at 0 and 0.2 s, so the factor is 1.5.
    EXPECT_NEAR(obj->transform.localScale.x, 3 * 1.5f, 1e-4);
    run(1);  // peak at 0.2 s
    EXPECT_NEAR(obj->transform.localScale.x, 6, 1e-4);
    EXPECT_NEAR(obj->transform.localScale.y, 6, 1e-4);
    EXPECT_EQ(sprite->color.a, 150);  // 200 * 0.75
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4);
    run(2);  // clip done: back to idle with the base values
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(obj->transform.localScale, Vector3(3, 3, 1));
    EXPECT_EQ(sprite->color.a, 200);
    EXPECT_EQ(entered, (std::vector<std::string>{"idle", "pop", "idle"}));
}

TEST_F(Animation, BoolTransitionsFollowTheParameter) {
    run(1);
    anim->setBool("open", true);
    EXPECT_TRUE(anim->getBool("open"));
    // 0.3 s outlasts the 0.2 s clip; "opened" has no follow-up state, so its last keys hold.
    run(3);
    EXPECT_EQ(anim->currentState(), "opened");
    EXPECT_NEAR(obj->transform.localPosition.y, 17, 1e-4);
    EXPECT_NEAR(obj->transform.localPosition.x, 5, 1e-4);
    EXPECT_NEAR(obj->transform.localRotation, 90, 1e-4);
    run(3);  // stays while the parameter holds (no re-entry)
    EXPECT_EQ(entered, (std::vector<std::string>{"idle", "opened"}));
    anim->setBool("open", false);
    run(1);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(obj->transform.localPosition, Vector3(5, 7));
    EXPECT_EQ(obj->transform.localRotation, 0.0f);
}

TEST_F(Animation, TriggersWaitForATransitionAndCanBeReset) {
    run(1);
    anim->setBool("open", true);
    run(1);
    ASSERT_EQ(anim->currentState(), "opened");
    anim->setTrigger("pop");  // any-state transition: taken from "opened" too
    run(1);
    EXPECT_EQ(anim->currentState(), "pop");

    anim->play("idle");
    // Cleared before the next step, or "idle" would lead straight back to "opened".
    anim->setBool("open", false);
    anim->setTrigger("unused");
    anim->setTrigger("pop");
    // Withdrawn before a step could consume it, so the any-state transition does not fire.
    anim->resetTrigger("pop");
    run(2);
    EXPECT_EQ(anim->currentState(), "idle");
    anim->play("missing");  // unknown state: logged, state unchanged
    EXPECT_EQ(anim->currentState(), "idle");
}
