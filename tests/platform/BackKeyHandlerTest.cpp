#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BackKeyHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

using namespace platform;

namespace {

class BackKey : public ::testing::Test {
  protected:
    void SetUp() override { Engine::initForTests(); }
    void TearDown() override { Engine::initForTests(); }

    GameObject* canvas(const std::string& name, int order) {
        GameObject* c = GameObject::create(name);
        c->addComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    BackKeyHandler* handler(GameObject* parent, const std::string& name) {
        GameObject* o = GameObject::create(name, parent);
        auto* h = o->addComponent<BackKeyHandler>();
        h->onBack = [this, name] { taken.push_back(name); };
        return h;
    }
    std::vector<std::string> taken;
};

TEST_F(BackKey, TheTopmostOpenHandlerTakesTheKey) {
    GameObject* high = canvas("Overlay", 10);
    GameObject* low = canvas("Screen", 0);  // later in the tree, but drawn under the overlay
    handler(low, "Screen");
    BackKeyHandler* panel = handler(low, "Panel");    // on top of its canvas's earlier objects
    BackKeyHandler* card = handler(high, "AdCard");  // on the canvas drawn last
    bool cardOpen = true;
    card->isOpen = [&cardOpen] { return cardOpen; };

    EXPECT_TRUE(BackKeyHandler::dispatch());
    cardOpen = false;  // e.g. not closable yet: the key passes to what is under it
    EXPECT_TRUE(BackKeyHandler::dispatch());
    panel->gameObject()->setActive(false);  // a closed panel takes nothing
    EXPECT_TRUE(BackKeyHandler::dispatch());
    EXPECT_EQ(taken, (std::vector<std::string>{"AdCard", "Panel", "Screen"}));

    GameObject::find("Screen")->findChild("Screen")->getComponent<BackKeyHandler>()->setEnabled(false);
    EXPECT_FALSE(BackKeyHandler::dispatch());  // nothing open: the scene's own back action applies
    EXPECT_EQ(BackKeyHandler::topmost(), nullptr);
}

TEST_F(BackKey, AHandlerInsideAnInactiveParentIsSkipped) {
    GameObject* c = canvas("Screen", 0);
    handler(c, "Screen");
    GameObject* backdrop = GameObject::create("Backdrop", c);
    handler(backdrop, "Popup");
    backdrop->setActive(false);
    EXPECT_EQ(BackKeyHandler::topmost()->gameObject()->name, "Screen");
    backdrop->setActive(true);
    EXPECT_EQ(BackKeyHandler::topmost()->gameObject()->name, "Popup");
}

}  // namespace
