// A screen's pictures are freed when it is left; what the next screen shares, or an object kept
// across screens holds, stays decoded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SpriteRenderer.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class ScreenPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        original = Resources::root();
        std::string pattern = (fs::temp_directory_path() / "twinlink-screens-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::string images;
        for (const char* name : {"menu_bg", "shared", "tile", "noted", "badge"}) {
            images += std::string(images.empty() ? "" : ",") + "\"" + name + "\": {\"path\": \"Images/" + name +
                      ".png\", \"w\": 8, \"h\": 8}";
            fs::create_directories(dir / "Images");
            std::ofstream(dir / "Images" / (std::string(name) + ".png")) << "x";
        }
        std::ofstream(dir / "manifest.json") << "{\"images\": {" + images + "}}";
        Resources::setRoot(dir.string());
        Resources::setTextureLoader([this](const std::string& path, int& w, int& h) -> void* {
            const std::string name = fs::path(path).stem().string();
            ++decodes[name];
            w = h = 8;
            return &handles[name];
        });
        Resources::setTextureReleaser([this](void* texture) {
            for (auto& [name, handle] : handles)
                if (&handle == texture) released.insert(name);
        });
        auto holder = [](const std::string& object, const std::string& picture) {
            GameObject::create(object)->addComponent<SpriteRenderer>()->sprite = Resources::sprite(picture);
        };
        SceneManager::registerScene("Menu", [holder](SceneBuilder& b) {
            b.step([holder] { holder("Background", "menu_bg"); });
            b.step([holder] { holder("Title", "shared"); });
        });
        SceneManager::registerScene("Play", [holder](SceneBuilder& b) {
            b.step([holder] { holder("Frame", "shared"); });
            b.step([holder] { holder("Tile", "tile"); });
            b.preloadSprites({"noted"});  // asked for by name, held by nothing yet
        });
    }
    void TearDown() override {
        Engine::initForTests();
        Resources::setTextureLoader(nullptr);
        Resources::setRoot(original);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string original;
    fs::path dir;
    std::map<std::string, int> handles;
    std::map<std::string, int> decodes;
    std::set<std::string> released;
};

}  // namespace

TEST_F(ScreenPictures, LeavingAScreenFreesItsPicturesButKeepsWhatTheNextOneShares) {
    SceneManager::loadScene("Menu");
    Engine::step(0.02f);
    GameObject* badge = GameObject::create("Badge");
    badge->addComponent<SpriteRenderer>()->sprite = Resources::sprite("badge");
    GameObject::dontDestroyOnLoad(badge);
    ASSERT_TRUE(released.empty());

    SceneManager::loadScene("Play");
    Engine::step(0.02f);
    ASSERT_EQ(SceneManager::activeSceneName(), "Play");
    EXPECT_EQ(released, std::set<std::string>{"menu_bg"});
    EXPECT_EQ(decodes["shared"], 1);  // shared by both screens: decoded once, never freed
    EXPECT_EQ(decodes["noted"], 1);   // asked for while the screen was built: kept for it
    EXPECT_EQ(Resources::sprite("shared")->texture, &handles["shared"]);

    // Back through an asynchronous load: the play screen's own pictures go.
    released.clear();
    auto op = SceneManager::loadSceneAsync("Menu");
    for (int frame = 0; frame < 50 && !op->isDone; ++frame) Engine::step(0.02f);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(released, (std::set<std::string>{"tile", "noted"}));
    EXPECT_EQ(decodes["menu_bg"], 2);  // freed once, decoded again for the menu
    EXPECT_EQ(decodes["shared"], 1);
    EXPECT_EQ(decodes["badge"], 1);  // kept across screens by its object
    EXPECT_FALSE(released.count("badge"));
}

// Between two levels the screen stays: once the pieces destroyed in a frame are gone, the pictures
// nothing holds any more are freed, those the screen asked for by name too; what is held stays.
TEST_F(ScreenPictures, PicturesNothingHoldsAreFreedAtTheEndOfTheFrameThatAsksForIt) {
    SceneManager::loadScene("Play");
    Engine::step(0.02f);
    ASSERT_EQ(SceneManager::activeSceneName(), "Play");
    GameObject* tile = GameObject::find("Tile");
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(released.empty());

    GameObject::destroy(tile);
    Resources::releaseUnheldAtFrameEnd();
    EXPECT_TRUE(released.empty());  // the piece holds its picture until the frame ends
    Engine::step(0.02f);
    EXPECT_EQ(released, (std::set<std::string>{"tile", "noted"}));

    // Asked for only once: the next frame frees nothing more, and a picture asked for again is
    // decoded again.
    released.clear();
    Engine::step(0.02f);
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(Resources::sprite("tile")->texture, &handles["tile"]);
    EXPECT_EQ(decodes["tile"], 2);
    EXPECT_EQ(decodes["shared"], 1);
}
