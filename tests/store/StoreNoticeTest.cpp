// The player hears once when the store could not read its file or cannot save.
#include <filesystem>

#include "StoreFixture.h"
#include "platform/MemoryStore.h"
#include "platform/ScratchDir.h"
#include "common/StringUtils.h"

using namespace platform;

namespace {

// A store in memory that has one notice to give.
class NoticeStore : public MemoryStore {
  public:
    explicit NoticeStore(StoreNotice notice) : notice_(notice) {}
    // Hands the notice over once: it is reset before returning, so a later call gets none.
    StoreNotice takeNotice() override {
        const StoreNotice n = notice_;
        notice_ = StoreNotice::none;
        return n;
    }

  private:
    StoreNotice notice_;
};

class StoreNotices : public StoreTest {
  protected:
    // These statics outlive the test, so a notice still waiting would reach the next one; they are
    // cleared before the base tears the world down.
    void TearDown() override {
        GameStatic::storeNotice_.clear();
        GameStatic::storeNoticePool_ = nullptr;
        StoreTest::TearDown();
    }
    // A screen's session hub, with or without toasts.
    GameObject* screen(bool withToasts) {
        GameObject* hub = GameObject::create("GameStatic");
        hub->addComponent<GameStatic>()->_toastPool = withToasts ? toasts : nullptr;
        return hub;
    }
};

TEST_F(StoreNotices, EachNoticeIsToldOnceOnTheFirstScreenWithToasts) {
    const std::pair<StoreNotice, std::string> table[] = {
        {StoreNotice::notLoaded, StringUtils::store_not_loaded()},
        {StoreNotice::notSaving, StringUtils::store_not_saving()},
    };
    for (const auto& [notice, text] : table) {
        SCOPED_TRACE(text);
        Storage::setStore(std::make_unique<NoticeStore>(notice));
        // The hub has a null pool, so the five frames that follow must neither show the notice nor
        // lose it.
        GameObject* bare = screen(false);  // no toasts on this screen: the notice waits
        run(0.1f);
        EXPECT_EQ(lastToast(), "");
        GameObject::destroy(bare);
        GameObject* hub = screen(true);
        run(0.04f);
        EXPECT_EQ(lastToast(), text);
        // Hides the toast so that the next check can tell a repeated notice from the one already
        // seen.
        clearToast();
        run(0.1f);
        EXPECT_EQ(lastToast(), "");
        GameObject::destroy(hub);
        run(0.02f);
    }
}

TEST_F(StoreNotices, ANoticeTakenAwayByASceneChangeIsShownAgainOnTheNextScreen) {
    Storage::setStore(std::make_unique<NoticeStore>(StoreNotice::notLoaded));
    GameObject* menu = screen(true);
    run(0.04f);
    ASSERT_EQ(lastToast(), StringUtils::store_not_loaded());
    // The next scene brings toasts of its own before the notice's time is over.
    GameObject::destroy(menu);
    GameObject* otherCanvas = GameObject::create("Canvas2");
    otherCanvas->addComponent<Canvas>();
    GameObject* otherToasts = GameObject::create("ToastPool2", otherCanvas);
    ui::rect(otherToasts)->stretch();
    GameObject* tutorial = GameObject::create("GameStatic");
    tutorial->addComponent<GameStatic>()->_toastPool = otherToasts;
    // The shared pool must follow the hub's own, or toasts would still go to the first canvas.
    GameStatic::toastPool = otherToasts;
    run(0.04f);
    EXPECT_EQ(lastToast(), StringUtils::store_not_loaded());
    clearToast();
    // Outlasts the notice's full time by half a second, after which the waiting text must be gone
    // as well.
    run(GameStatic::kStoreNoticeTime + 0.5f);  // told in full: not again
    EXPECT_EQ(lastToast(), "");
    EXPECT_TRUE(GameStatic::storeNotice_.empty());
    GameObject::destroy(tutorial);
    GameStatic::toastPool = toasts;
}

TEST_F(StoreNotices, AFolderThatCannotBeMadeAgainIsToldOnce) {
    ScratchDir dir;
    const std::string folder = dir.file("data");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    Storage::openFile(folder + "/save.db");
    Storage::setInt("player_coin", 5);
    ASSERT_TRUE(Storage::persist());
    GameObject* hub = screen(true);

    std::filesystem::remove_all(folder);
    // A plain file now holds the folder's name, so the folder cannot be created again and
    // persist() has to fail.
    ScratchDir::write(folder, "a file where the folder was");
    for (int i = 0; i < 3; ++i) {
        // The value differs in each round (6, 7, 8), so there is a change to save every time.
        Storage::setInt("player_coin", 6 + i);
        EXPECT_FALSE(Storage::persist());
        run(0.04f);
        // All three saves fail, but just the first may raise the toast; the later rounds expect an
        // empty text.
        EXPECT_EQ(lastToast(), i == 0 ? StringUtils::store_not_saving() : "");
        clearToast();
    }
    GameObject::destroy(hub);
    // Lets go of the file store while the scratch directory still exists, as dir is destroyed at
    // the end of the test.
    Storage::useMemoryStore();
}

}  // namespace
