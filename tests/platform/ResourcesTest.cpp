/*
 * Checks how Resources finds text, pictures, sounds, music and templates. Resources is used
 * through static calls, so its root and texture loader outlast a single test. The fixture
 * therefore points the root at a temporary folder before each of its tests and restores it
 * afterwards. Those tests write their files and manifest first and then look things up by short
 * name, with a lambda standing in for the renderer's texture loader. The last test needs no folder
 * and works with the engine and registered templates instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
void writeFile(const fs::path& p, const std::string& bytes) {
    // An ofstream does not create missing folders, so the parents are made first. The temporary
    // stream closes at the end of its statement, which leaves the file complete before the caller
    // reads it.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The first 24 bytes of a PNG of the given size (enough for the header reader).
std::string pngHeader(int w, int h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The explicit length of 8 is needed because the text starts with zero bytes, which would
    // otherwise end the string at once.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Each size is written as four bytes, highest first: 128 becomes 00 00 00 80. With the 16
    // bytes before it, that makes 24.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    return s;
}

// A private resources folder for the test; the real root comes back afterwards.
class ResourceFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before the assertion below can leave SetUp early, since TearDown still runs then
        // and needs the value.
        original = Resources::root();
        std::string pattern = (fs::temp_directory_path() / "twinlink-res-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Resources::setRoot(dir.string());
    }
    void TearDown() override {
        // The loaders set by the tests capture local variables by reference, and those are gone
        // once the test body returns, so the loader must be dropped here.
        Resources::setTextureLoader(nullptr);
        Resources::setRoot(original);
        std::error_code ec;
        // The error_code overload reports a failed removal in ec instead of throwing.
        fs::remove_all(dir, ec);
    }
    std::string original;
    fs::path dir;
};
}  // namespace

TEST(ResourceRoot, FoundWithoutConfiguration) {
    EXPECT_FALSE(Resources::root().empty());
    EXPECT_EQ(Resources::fullPath("Level/x.json"), Resources::root() + "/Level/x.json");
}

TEST_F(ResourceFolder, LoadTextTriesTheKnownExtensions) {
    writeFile(dir / "Level/NormalMode/level3.json", R"({"time": 90})");
    writeFile(dir / "notes.txt", "hello");
    EXPECT_EQ(Resources::loadText("Level/NormalMode/level3"), R"({"time": 90})");
    EXPECT_EQ(Resources::loadText("Level/NormalMode/level3.json"), R"({"time": 90})");
    EXPECT_EQ(Resources::loadText("notes"), "hello");
    EXPECT_FALSE(Resources::loadText("Level/NormalMode/level99").has_value());
    EXPECT_TRUE(Resources::exists("notes.txt"));
    // Unlike loadText, exists does not try extensions: "notes" loads as text above but does not
    // count as an existing file.
    EXPECT_FALSE(Resources::exists("notes"));
}

TEST_F(ResourceFolder, SpritesComeFromTheManifest) {
    writeFile(dir / "manifest.json", R"({
        "images": {"12a": {"path": "Images/12a.png", "w": 128, "h": 96, "group": "a"},
                   "stone": {"path": "Images/stone.png", "w": 64, "h": 64, "group": "board"}},
        "sounds": {"click": "Sound/click.wav"},
        "music": {"menu": "Music/menu.ogg"}})");
    writeFile(dir / "Images/12a.png", pngHeader(128, 96));
    writeFile(dir / "Images/loose.png", pngHeader(40, 20));

    SpritePtr s = Resources::sprite("12a");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->path, "Images/12a.png");
    EXPECT_EQ(s->pixelWidth, 128);
    EXPECT_EQ(s->pixelHeight, 96);
    EXPECT_EQ(s->texture, nullptr);          // no renderer
    EXPECT_EQ(Resources::sprite("12a"), s);  // cached
    EXPECT_EQ(Resources::sprite("nothing"), nullptr);
    // A picture missing from the manifest is still found by its file, with the size from the header.
    SpritePtr loose = Resources::sprite("loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->pixelWidth, 40);
    EXPECT_EQ(loose->pixelHeight, 20);

    EXPECT_EQ(Resources::spriteNames("a"), std::vector<std::string>{"12a"});
    // The count stays at 2 although "loose" was found above, so this list holds the manifest's
    // pictures only.
    EXPECT_EQ(Resources::spriteNames().size(), 2u);
    EXPECT_EQ(Resources::soundPath("click"), (dir / "Sound/click.wav").string());
    EXPECT_EQ(Resources::soundPath("nope"), "");
    EXPECT_EQ(Resources::musicPath("menu"), (dir / "Music/menu.ogg").string());

    // A renderer that arrives later gives the cached picture its texture.
    static int handle = 0;
    std::string loadedPath;
    Resources::setTextureLoader([&](const std::string& path, int& w, int& h) -> void* {
        loadedPath = path;
        // The loader reports 1 by 1, unlike the manifest's 128 by 96, so the last check can tell
        // which size was kept.
        w = 1;
        h = 1;
        return &handle;
    });
    EXPECT_EQ(Resources::sprite("12a")->texture, &handle);
    EXPECT_EQ(loadedPath, (dir / "Images/12a.png").string());
    EXPECT_EQ(s->pixelWidth, 128);  // the manifest size stands
}

// While a start defers decoding, asking for a picture decodes nothing: the frame that draws it
// decodes it, and the others are decoded afterwards in the order they were asked for.
TEST_F(ResourceFolder, DeferredPicturesAreDecodedWhenDrawnOrAfterwardsInOrder) {
    std::string images;
    for (const char* name : {"a", "b", "c", "d"}) {
        // The comma goes before every entry but the first, which keeps the joined text valid JSON.
        images += std::string(images.empty() ? "" : ",") + "\"" + name + "\": {\"path\": \"Images/" + name +
                  ".png\", \"w\": 8, \"h\": 8}";
        writeFile(dir / "Images" / (std::string(name) + ".png"), pngHeader(8, 8));
    }
    writeFile(dir / "manifest.json", "{\"images\": {" + images + "}}");
    static int handle = 0;
    std::vector<std::string> decoded;
    Resources::setTextureLoader([&](const std::string& path, int& w, int& h) -> void* {
        decoded.push_back(fs::path(path).stem().string());
        w = h = 8;
        return &handle;
    });
    Resources::deferDecoding(true);
    // The declarators are initialised from left to right, so the waiting order is a, b, c.
    SpritePtr a = Resources::sprite("a"), b = Resources::sprite("b"), c = Resources::sprite("c");
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(a->texture, nullptr);
    EXPECT_EQ(Resources::sprite("a"), a);  // asked again: still only noted
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(Resources::deferredCount(), 3u);

    Resources::decodeIfDeferred(*b);  // a frame draws b
    EXPECT_EQ(decoded, std::vector<std::string>{"b"});
    EXPECT_EQ(b->texture, &handle);
    // Decoding b took it out of the waiting list, so a second call adds nothing to decoded and the
    // count goes from 3 to 2.
    Resources::decodeIfDeferred(*b);  // drawn again: decoded once
    EXPECT_EQ(Resources::deferredCount(), 2u);

    Resources::deferDecoding(false);
    // Switching deferral off does not decode what is already waiting: d goes straight to the
    // loader while a and c stay in the list.
    SpritePtr d = Resources::sprite("d");  // asked for after the first frame: decoded at once
    EXPECT_EQ(d->texture, &handle);
    // The result is the number still waiting, not the number decoded: a is decoded here and c
    // remains, giving 1. The next call decodes c and returns 0.
    EXPECT_EQ(Resources::decodeDeferred(0.0), 1u);  // at least one a call, in the order asked for
    EXPECT_EQ(decoded, (std::vector<std::string>{"b", "d", "a"}));
    EXPECT_EQ(Resources::deferredCount(), 1u);
    EXPECT_EQ(Resources::decodeDeferred(1.0), 0u);
    EXPECT_EQ(decoded, (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(Resources::sprite("c")->texture, &handle);
}

TEST_F(ResourceFolder, MissingOrBrokenManifestIsTolerated) {
    EXPECT_EQ(Resources::sprite("12a"), nullptr);
    EXPECT_TRUE(Resources::spriteNames().empty());
    writeFile(dir / "manifest.json", "{ not json");
    // The root is set again after the manifest appears, because the lookups above already ran
    // without one. Text that cannot be parsed must then give null and an empty string, not an
    // exception.
    Resources::setRoot(dir.string());
    EXPECT_EQ(Resources::sprite("12a"), nullptr);
    EXPECT_EQ(Resources::soundPath("click"), "");
}

TEST(ResourceTemplates, UnknownTemplateNamesThePath) {
    Engine::initForTests();
    try {
        Resources::instantiate("Prefab/DoesNotExist");
        // Reached only when instantiate does not throw.
        FAIL() << "no error";
    } catch (const ResourceError& e) {
        EXPECT_EQ(e.path(), "Prefab/DoesNotExist");
        EXPECT_NE(std::string(e.what()).find("Prefab/DoesNotExist"), std::string::npos);
    }
    // The function receives the parent given to instantiate and passes it to create, which is how
    // the new object ends up under the holder.
    Resources::registerTemplate("test/Marker",
                                [](GameObject* parent) { return GameObject::create("Marker", parent); });
    EXPECT_TRUE(Resources::hasTemplate("test/Marker"));
    GameObject* parent = GameObject::create("holder");
    GameObject* made = Resources::instantiate("test/Marker", parent);
    EXPECT_EQ(made->parent(), parent);
    EXPECT_EQ(made->name, "Marker");
    Engine::initForTests();
}
