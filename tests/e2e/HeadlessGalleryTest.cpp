#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#ifndef TWINLINK_BINARY
#error "TWINLINK_BINARY must name the game executable"
#endif

namespace {

class Scratch {
  public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "twinlink-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the game with the arguments (already quoted for the shell).
RunResult runGame(const std::string& args) {
    RunResult r;
    const std::string cmd = std::string("'") + TWINLINK_BINARY + "' " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Width and height from a PNG's header chunk.
bool pngSize(const std::string& bytes, int& w, int& h) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be = [&](size_t at) {
        return static_cast<int>((static_cast<unsigned char>(bytes[at]) << 24) |
                                (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                                (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                                static_cast<unsigned char>(bytes[at + 3]));
    };
    w = be(16);
    h = be(20);
    return true;
}

}  // namespace

TEST(HeadlessRun, GalleryScriptWritesScreenshotAndDump) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    writeFile(dir.file("run.txt"),
              "# look at the gallery\n"
              "wait_frames 2\n"
              "expect_scene Gallery\n"
              "screenshot " +
                  dir.file("shots/gallery.png") +
                  "\n"
                  "dump " +
                  dir.file("state.json") +
                  "\n"
                  "quit\n");
    const RunResult r =
        runGame("--headless --dt 0.02 --seed 7 --width 640 --height 360 --scene Gallery --data-dir '" +
                dir.file("data") + "' --script '" + dir.file("run.txt") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(readFile(dir.file("shots/gallery.png")), w, h)) << r.output;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);

    const auto dump = nlohmann::json::parse(readFile(dir.file("state.json")));
    EXPECT_EQ(dump["scene"], "Gallery");
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_NEAR(dump["time"].get<double>(), 0.06, 1e-6);
}

TEST(HeadlessRun, ScreenshotAfterTheLastFrame) {
    Scratch dir;
    const RunResult r = runGame("--headless --frames 2 --width 320 --height 200 --data-dir '" +
                                dir.file("data") + "' --screenshot '" + dir.file("last.png") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(readFile(dir.file("last.png")), w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

TEST(HeadlessRun, ScriptErrorsExitNonZeroWithTheLine) {
    Scratch dir;
    writeFile(dir.file("bad.txt"), "wait_frames 1\n\nexpect_scene Nowhere\n");
    RunResult r = runGame("--headless --scene Gallery --data-dir '" + dir.file("data") + "' --script '" +
                          dir.file("bad.txt") + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("bad.txt:3: expected scene 'Nowhere'"), std::string::npos) << r.output;

    writeFile(dir.file("syntax.txt"), "# fine\ntap_cell x\n");
    r = runGame("--headless --data-dir '" + dir.file("data") + "' --script '" + dir.file("syntax.txt") + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("syntax.txt:2:"), std::string::npos) << r.output;
}

TEST(HeadlessRun, BadArgumentsExitWithUsage) {
    for (const char* args : {"--frames", "--frames 0", "--renderer vulkan", "--width -5", "--dt fast",
                             "--mode 9", "--level 0", "--wat", "stray", "--scene NoSuchScene"}) {
        const RunResult r = runGame(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos) << args;
    }
    const RunResult help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}
