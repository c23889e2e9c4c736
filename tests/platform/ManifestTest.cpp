// Checks resources/manifest.json against the files on disk: every listed picture, clip and music
// loop exists, every PNG has the listed size (read from its header), the three tile sets are
// complete, and every picture, clip and loop that the game asks for by name is listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The working directory wins when it holds resources/manifest.json; otherwise the path compiled in
// as TWINLINK_SOURCE_DIR is used. Without that macro the local path is returned although the
// manifest is not there, and SetUp then fails with the path it tried.
fs::path resourceRoot() {
    fs::path local = "resources";
    if (fs::exists(local / "manifest.json")) return local;
#ifdef TWINLINK_SOURCE_DIR
    return fs::path(TWINLINK_SOURCE_DIR) / "resources";
#else
    return local;
#endif
}

// Returns at most n bytes and reports no error: a missing file fails the read, gcount() is 0 and
// the vector comes back empty. Callers therefore check the size before they index into it.
std::vector<unsigned char> readHead(const fs::path& p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> buf(n);
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(n));
    buf.resize(static_cast<std::size_t>(in.gcount()));
    return buf;
}

// Big-endian, as PNG and TrueType store numbers: the bytes 00 00 07 80 give 1920. Each byte is
// widened to 32 unsigned bits before its shift, since a promoted int could overflow at 24. There
// is no range check, so at + 3 must lie inside b.
std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// Little-endian, as WAV stores numbers: the bytes 44 AC 00 00 give 44100. The caller must have
// checked that at + 3 lies inside b.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Width and height from the IHDR chunk; false when the bytes are not a PNG.
bool pngSize(const fs::path& p, std::uint32_t& w, std::uint32_t& h) {
    static const std::array<unsigned char, 8> sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, 4 of width and 4 of height. Hence the type is at 12, the width at 16 and the height at
    // 20.
    const auto b = readHead(p, 24);
    if (b.size() < 24 || !std::equal(sig.begin(), sig.end(), b.begin())) return false;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return false;
    w = be32(b, 16);
    h = be32(b, 20);
    return true;
}

// Width and height from the first start-of-frame segment; false when the bytes are not a JPEG.
bool jpegSize(const fs::path& p, std::uint32_t& w, std::uint32_t& h) {
    // The frame header can come after long metadata segments, so 64 KB are read rather than a few
    // bytes. A picture whose frame header starts later than that is reported as unreadable.
    const auto b = readHead(p, 1 << 16);
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    // Walks from segment to segment, starting behind the two-byte start marker. The bound keeps at
    // + 8, the last byte read below, inside the buffer even when a segment length points past its
    // end.
    for (size_t at = 2; at + 9 < b.size();) {
        if (b[at] != 0xFF) return false;
        const unsigned marker = b[at + 1];
        const size_t length = (static_cast<size_t>(b[at + 2]) << 8) | b[at + 3];
        // C0 to CF are the start-of-frame markers except for C4, C8 and CC, which share the range
        // but carry no picture size. Taking one of those for a frame would read table bytes as
        // width and height.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Behind the marker (2 bytes), the length (2) and the sample precision (1) comes the
            // height at offset 5, then the width at 7: the height is first, unlike in a PNG.
            h = (static_cast<std::uint32_t>(b[at + 5]) << 8) | b[at + 6];
            w = (static_cast<std::uint32_t>(b[at + 7]) << 8) | b[at + 8];
            return true;
        }
        // The stored length counts its own two bytes but not the marker's two. A segment at 2 with
        // length 16 is followed by the next marker at 2 + 2 + 16 = 20.
        at += 2 + length;
    }
    return false;
}

// Parses the manifest anew for each test, so an entry that operator[] adds to the mutable json in
// one test cannot reach another.
class ManifestTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the bodies can index images,
    // sounds and music without checking that these are objects.
    void SetUp() override {
        root = resourceRoot();
        std::ifstream in(root / "manifest.json");
        ASSERT_TRUE(in) << "cannot open " << (root / "manifest.json");
        manifest = json::parse(in);
        ASSERT_TRUE(manifest.contains("images") && manifest["images"].is_object());
        ASSERT_TRUE(manifest.contains("sounds") && manifest["sounds"].is_object());
        ASSERT_TRUE(manifest.contains("music") && manifest["music"].is_object());
    }

    fs::path root;
    json manifest;
};

TEST_F(ManifestTest, EveryPictureExistsWithTheListedSize) {
    const auto& images = manifest["images"];
    // Without a lower bound, an emptied list would pass, as the loop below would have nothing to
    // check.
    ASSERT_GT(images.size(), 200u);
    for (const auto& [name, e] : images.items()) {
        SCOPED_TRACE(name);
        // The type is tested first because value() throws on anything but an object. A bad entry
        // is recorded and skipped, so one run reports all the broken pictures instead of stopping
        // at the first.
        if (!e.is_object() || e.value("path", "").empty()) {
            ADD_FAILURE() << "entry without a path";
            continue;
        }
        EXPECT_FALSE(e.value("group", "").empty());
        const fs::path file = root / e.value("path", "");
        std::uint32_t w = 0, h = 0;
        // PNG, or JPEG for the opaque full-screen backgrounds.
        const bool jpeg = file.extension() == ".jpg";
        if (!fs::is_regular_file(file) || !(jpeg ? jpegSize(file, w, h) : pngSize(file, w, h))) {
            ADD_FAILURE() << file << " is missing or not a " << (jpeg ? "JPEG" : "PNG");
            continue;
        }
        // A manifest entry without w or h reads as 0 and so fails against a picture that has a
        // size.
        EXPECT_EQ(w, e.value("w", 0u)) << file;
        EXPECT_EQ(h, e.value("h", 0u)) << file;
    }
}

TEST_F(ManifestTest, EverySoundIsShortPcmMono44100) {
    const auto& sounds = manifest["sounds"];
    ASSERT_FALSE(sounds.empty());
    for (const auto& [name, v] : sounds.items()) {
        SCOPED_TRACE(name);
        const fs::path file = root / v.get<std::string>();
        // 44 bytes is the plain WAV header: a 16-byte format chunk directly followed by the data
        // chunk. The fixed offsets below (20 format, 22 channels, 24 rate, 34 bits, 40 data size)
        // hold for that layout.
        const auto b = readHead(file, 44);
        if (b.size() < 44) {
            ADD_FAILURE() << file << " is missing or too short";
            continue;
        }
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
        EXPECT_EQ(le16(b, 20), 1) << "PCM";
        EXPECT_EQ(le16(b, 22), 1) << "mono";
        EXPECT_EQ(le32(b, 24), 44100u);
        EXPECT_EQ(le16(b, 34), 16) << "bits per sample";
        const std::uint32_t dataBytes = le32(b, 40);
        EXPECT_GT(dataBytes, 0u);
        // 44100 samples a second at 2 bytes each for 4 seconds: 352800 bytes is the longest effect
        // allowed.
        EXPECT_LE(dataBytes, 44100u * 2u * 4u) << "effects are at most a few seconds";
    }
}

TEST_F(ManifestTest, EveryMusicLoopIsOggVorbis) {
    const auto& music = manifest["music"];
    ASSERT_FALSE(music.empty());
    for (const auto& [name, v] : music.items()) {
        SCOPED_TRACE(name);
        const fs::path file = root / v.get<std::string>();
        const auto b = readHead(file, 64);
        if (b.size() < 36) {
            ADD_FAILURE() << file << " is missing or too short";
            continue;
        }
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "OggS");
        // An Ogg page header takes 27 bytes plus one per segment, here one, so the first packet
        // starts at 28. Its type byte comes first and the codec's name fills 29 to 34, which is
        // why 36 bytes are enough.
        EXPECT_EQ(std::string(b.begin() + 29, b.begin() + 35), "vorbis");
        EXPECT_LT(fs::file_size(file), 600u * 1024u);
    }
}

// Comparing whole sets catches a missing kind as well as a stray picture in the group. For the
// letter a the names run from 0a to 35a.
TEST_F(ManifestTest, EachTileSetHasExactly36PicturesNamedByKind) {
    for (const char letter : {'a', 'b', 'd'}) {
        const std::string group = std::string("tiles-") + letter;
        std::set<std::string> inGroup;
        for (const auto& [name, e] : manifest["images"].items())
            if (e.value("group", "") == group) inGroup.insert(name);
        std::set<std::string> expected;
        for (int kind = 0; kind < 36; ++kind) expected.insert(std::to_string(kind) + letter);
        EXPECT_EQ(inGroup, expected) << group;
        for (const auto& name : expected) {
            // Must stop the test here: operator[] on a missing name would insert a null, and
            // value() on a null throws.
            ASSERT_TRUE(manifest["images"].contains(name)) << name;
            EXPECT_EQ(manifest["images"][name].value("w", 0), 128) << name;
            EXPECT_EQ(manifest["images"][name].value("h", 0), 128) << name;
        }
    }
}

TEST_F(ManifestTest, PicturesTheGameNamesAreListed) {
    std::vector<std::string> names = {
        // Board pieces and the four backing plates.
        "stone3d", "Crate", "IceBox", "plate_default", "plate_new", "plate_kawai", "plate_box",
        "tile_missing",
        // Line pieces and effects created from templates.
        "short_line", "long_line", "line_angle_left_down", "line_angle_left_up", "line_angle_right_down",
        "line_angle_right_up", "ItemExplore", "Select", "IceBreakParticle", "Toast", "finger", "clock_face",
        "clock_fill", "clock_hand",
        // Bars, stars, level list and interface.
        "bar_time_back", "bar_time_fill", "star_on", "star_off", "star_marker", "level_cell",
        "level_cell_gray", "lock", "panel", "popup_backdrop", "button_close", "button_pause",
        "button_settings", "button_sound", "icon_sound_off", "arrow_left", "arrow_right",
        // Shop pictures.
        "item_hint", "item_random", "item_energy", "ui_default_piece", "ui_default_fruit",
        "ui_default_monster", "coin_icon_small", "coin_icon_normal", "coin_icon_big", "coin_icon",
        "icon_remove_ads"};
    // Backgrounds count from 1 to 14 inclusive, item pictures from 0 to 29.
    for (int n = 1; n <= 14; ++n) names.push_back("Bg/" + std::to_string(n));
    for (int k = 0; k < 30; ++k) names.push_back("item/item" + std::to_string(k));
    for (const auto& name : names) EXPECT_TRUE(manifest["images"].contains(name)) << name;
}

TEST_F(ManifestTest, ClipsAndLoopsTheSoundPlayerNamesAreListed) {
    const std::vector<std::string> clips = {"eat",
                                            "onlineEat",
                                            "select",
                                            "deSelect",
                                            "sound_gameover",
                                            "sound_gamewin",
                                            "sound_online_win",
                                            "sound_button_click",
                                            "sound_shuffle",
                                            "sound_cant_move",
                                            "sound_rank_up",
                                            "sound_online_start",
                                            "sound_ice_break",
                                            "sound_fall_down",
                                            "sound_ice_add"};
    for (const auto& c : clips) EXPECT_TRUE(manifest["sounds"].contains(c)) << c;
    for (const auto& m : {"music_back", "music_back1", "music_back2", "music_war", "music_off", "time_tick"})
        EXPECT_TRUE(manifest["music"].contains(m)) << m;
    // Asserted before the lookup, because operator[] would quietly create the missing key. A
    // missing sound_eat_list becomes a null in the same way and is caught by the is_array check.
    ASSERT_TRUE(manifest.contains("sound_lists"));
    const auto& eatList = manifest["sound_lists"]["sound_eat_list"];
    ASSERT_TRUE(eatList.is_array());
    EXPECT_FALSE(eatList.empty());
    // The list holds names of clips, not paths, so each entry has to be a key of sounds.
    for (const auto& c : eatList) EXPECT_TRUE(manifest["sounds"].contains(c.get<std::string>())) << c;
}

TEST_F(ManifestTest, FontsCoveringVietnameseAreShipped) {
    for (const char* f : {"Fonts/NotoSans-Regular.ttf", "Fonts/NotoSans-Bold.ttf"}) {
        const auto b = readHead(root / f, 4);
        // A missing font gives an empty buffer; stopping here keeps be32 from reading past its
        // end.
        ASSERT_EQ(b.size(), 4u) << f;
        EXPECT_EQ(be32(b, 0), 0x00010000u) << f << " is not a TrueType font";
    }
    EXPECT_TRUE(fs::is_regular_file(root / "LICENSES.md"));
}

}  // namespace
