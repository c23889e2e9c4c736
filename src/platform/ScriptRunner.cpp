/*
 * Turns a text script into a list of commands and plays them against the running game. parse()
 * checks the whole text first and throws ScriptError at the first bad line, so a script with a
 * mistake does not start. afterFrame() then carries out commands from pc_ on: those that need a
 * frame to take effect return, the others go on within the same call. Taps and keys enter through
 * Input's inject calls, while board cells, extra dump data and window actions come from functions
 * the host sets, shared by all runners.
 */
#include "platform/BackKeyHandler.h"
#include "platform/ScriptRunner.h"
#include "platform/Audio.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Camera.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LayoutDump.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Share.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace platform {
namespace {

// Empty until setCellLocator() is called; callers test it before use, since calling an empty
// std::function throws.
ScriptRunner::CellLocator& cellLocator() {
    static ScriptRunner::CellLocator f;
    return f;
}
ScriptRunner::StateDumper& stateDumper() {
    static ScriptRunner::StateDumper f;
    return f;
}
ScriptWindow& window() {
    static ScriptWindow w;
    return w;
}

// Gives the text without white space at either end, or an empty string when there is nothing else.
// The casts matter because isspace is undefined for negative char values, which UTF-8 bytes can
// be.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Drops a comment: '#' at the start of the line or after white space.
std::string stripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word stays: "tap Item#2 # second" becomes "tap Item#2 ".
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Accepts a whole number that fills the entire string: "12" and "-3" pass, while "12x", "+5", an
// empty string and a value too large for long long give nullopt.
std::optional<long long> toInteger(const std::string& s) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> toNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const double v = std::stod(s, &used);
        // stod stops at the first character it can't use, so "1.5s" is caught by the length test.
        // It also accepts "inf" and "nan", which the second test turns away.
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Expects the name in lower case already. A lone "f" is taken as a letter by the first test; with
// digits after it, f1 to f12 pass and f13 does not.
bool isKnownKey(const std::string& k) {
    static const std::set<std::string> named{"escape", "return", "backspace", "space", "left",
                                             "right",  "up",     "down",      "tab",   "delete"};
    if (k.size() == 1) return (k[0] >= 'a' && k[0] <= 'z') || (k[0] >= '0' && k[0] <= '9');
    if (named.count(k)) return true;
    if (k.size() <= 3 && k[0] == 'f') {
        auto n = toInteger(k.substr(1));
        return n && *n >= 1 && *n <= 12;
    }
    return false;
}

}  // namespace

ScriptError::ScriptError(const std::string& source, int line, const std::string& message)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
      line_(line),
      message_(message) {}

void ScriptRunner::setCellLocator(CellLocator locator) {
    cellLocator() = std::move(locator);
}
void ScriptRunner::setStateDumper(StateDumper dumper) {
    stateDumper() = std::move(dumper);
}
void ScriptRunner::setWindow(ScriptWindow w) {
    window() = std::move(w);
}
std::optional<Vector2> ScriptRunner::cellPoint(int row, int col) {
    if (!cellLocator()) return std::nullopt;
    return cellLocator()(row, col);
}

std::vector<ScriptCommand> ScriptRunner::parse(const std::string& text, const std::string& source) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in error messages
        // match the file.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = trim(stripComment(raw));
        if (line.empty()) continue;
        const size_t sp = line.find_first_of(" \t");
        const std::string name = line.substr(0, sp);
        // Keeps inner spaces, so "tap Start Button" looks for an object named "Start Button".
        // Commands with a fixed number of arguments use the split words in args instead.
        const std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
        const std::vector<std::string> args = words(rest);
        auto error = [&](const std::string& message) { return ScriptError(source, lineNo, message); };

        ScriptCommand c;
        c.line = lineNo;
        if (name == "tap_cell") {
            // The count is tested first, so args is not read past its end; a wrong count and a bad
            // number end in the same error below.
            auto r = args.size() == 2 ? toInteger(args[0]) : std::nullopt;
            auto col = args.size() == 2 ? toInteger(args[1]) : std::nullopt;
            if (!r || !col) throw error("tap_cell needs a row and a column (whole numbers): tap_cell R C");
            c.kind = ScriptCommand::Kind::TapCell;
            c.row = static_cast<int>(*r);
            c.col = static_cast<int>(*col);
        } else if (name == "tap") {
            if (rest.empty()) throw error("tap needs the name of an object: tap NAME");
            c.kind = ScriptCommand::Kind::Tap;
            c.text = rest;
        } else if (name == "tap_xy") {
            auto x = args.size() == 2 ? toNumber(args[0]) : std::nullopt;
            auto y = args.size() == 2 ? toNumber(args[1]) : std::nullopt;
            if (!x || !y)
                throw error("tap_xy needs two pixel coordinates from the lower-left corner: tap_xy X Y");
            c.kind = ScriptCommand::Kind::TapXY;
            c.x = static_cast<float>(*x);
            c.y = static_cast<float>(*y);
        } else if (name == "key") {
            if (args.size() != 1) throw error("key needs one key name: key NAME");
            std::string k = args[0];
            // Case does not matter and "back" is another name for "escape", so "Back" is stored as
            // "escape". The error below still shows the word as typed.
            std::transform(k.begin(), k.end(), k.begin(), [](unsigned char ch) { return std::tolower(ch); });
            if (k == "back") k = "escape";
            if (!isKnownKey(k)) throw error("unknown key '" + args[0] + "'");
            c.kind = ScriptCommand::Kind::Key;
            c.text = k;
        } else if (name == "wait_frames") {
            auto n = args.size() == 1 ? toInteger(args[0]) : std::nullopt;
            if (!n || *n < 0) throw error("wait_frames needs a number of frames (0 or more): wait_frames N");
            c.kind = ScriptCommand::Kind::WaitFrames;
            c.frames = *n;
        } else if (name == "wait") {
            auto s = args.size() == 1 ? toNumber(args[0]) : std::nullopt;
            if (!s || *s < 0) throw error("wait needs a number of seconds (0 or more): wait S");
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = *s;
        } else if (name == "screenshot") {
            if (rest.empty() || !endsWithNoCase(rest, ".png"))
                throw error("screenshot needs a file name ending in .png: screenshot FILE.png");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = rest;
        } else if (name == "dump") {
            if (rest.empty()) throw error("dump needs a file name: dump FILE.json");
            c.kind = ScriptCommand::Kind::Dump;
            c.text = rest;
        } else if (name == "expect_scene") {
            if (rest.empty()) throw error("expect_scene needs a scene name: expect_scene NAME");
            c.kind = ScriptCommand::Kind::ExpectScene;
            c.text = rest;
        } else if (name == "resize") {
            auto w = args.size() == 2 ? toInteger(args[0]) : std::nullopt;
            auto h = args.size() == 2 ? toInteger(args[1]) : std::nullopt;
            // The limits are checked before the values go into floats. Whole numbers up to 16384
            // are exact there, so the conversion back to int in afterFrame() loses nothing.
            if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
                throw error("resize needs a width and a height in pixels (1 to 16384): resize W H");
            c.kind = ScriptCommand::Kind::Resize;
            c.x = static_cast<float>(*w);
            c.y = static_cast<float>(*h);
        } else if (name == "quit") {
            if (!rest.empty()) throw error("quit takes no arguments");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            throw error("unknown command '" + name + "'");
        }
        out.push_back(std::move(c));
    }
    return out;
}

ScriptRunner ScriptRunner::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path, 0, "cannot read the script file");
    std::ostringstream text;
    text << in.rdbuf();
    return ScriptRunner(parse(text.str(), path), path);
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string source)
    : commands_(std::move(commands)), source_(std::move(source)) {}

// Stops the run at this command. pc_ stays where it is, and later afterFrame() calls return Failed
// without doing anything.
bool ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
    status_ = Status::Failed;
    error_ = source_ + ":" + std::to_string(c.line) + ": " + message;
    return false;
}

// Builds the JSON picture of the present moment that the dump command writes: runner and engine
// values first, then whatever the game's own dumper adds.
nlohmann::json ScriptRunner::stateDump() {
    nlohmann::json j;
    j["scene"] = SceneManager::activeSceneName();
    j["frame"] = Time::frameCount();
    j["time"] = Time::time();
    j["presented"] = window().presentedFrames ? window().presentedFrames() : 0;
    // What this frame asked of the next ones: how a windowed loop would pace them.
    const FrameDemand& d = FrameLoop::demand();
    j["pace"] = d.rate == FrameDemand::Rate::Full ? "full" : d.rate == FrameDemand::Rate::Ambient ? "ambient" : "rest";
    j["screen"] = {Input::screenWidth(), Input::screenHeight()};
    // An advertisement loaded and waiting to be shown (none is shown while this holds).
    j["adReady"] = Services::primaryAds().isInterstitialReady();
    j["audio"] = {{"music", Audio::currentMusic()}, {"effects", Audio::effectsPlayed()}};
    j["ui"] = layoutdump::elements();
    // Both keys are left out until some text has been shared.
    if (!Share::lastText().empty()) {
        j["shared"] = Share::lastText();
        j["clipboard"] = Share::clipboard();
    }
    // Without a renderer there is no "texts" key at all, which differs from an empty list.
    if (Renderer* renderer = Renderer::current()) {
        // The interface's texts as drawn, with the panel each sits on (screen pixels, top-left
        // origin), so a run can check that no text leaves its panel.
        nlohmann::json texts = nlohmann::json::array();
        for (const TextBox& b : renderer->textBoxes())
            texts.push_back({{"object", b.object},
                             {"text", b.text},
                             {"box", {b.x, b.y, b.w, b.h}},
                             {"panel", b.panel},
                             {"panel_box", {b.px, b.py, b.pw, b.ph}},
                             {"clipped", b.clipped}});
        j["texts"] = std::move(texts);
    }
    // Where the back key would go now: the object of the topmost open panel, or null.
    if (BackKeyHandler* back = BackKeyHandler::topmost(); back && back->gameObject())
        j["backKeyTarget"] = back->gameObject()->name;
    else
        j["backKeyTarget"] = nullptr;
    // An object is merged key by key, and keys already present win: {"score": 5, "frame": 1} adds
    // score but leaves the engine's frame. Any other value goes under "state", and null adds
    // nothing.
    if (auto& dumper = stateDumper()) {
        nlohmann::json extra = dumper();
        if (extra.is_object()) {
            for (auto it = extra.begin(); it != extra.end(); ++it)
                if (!j.contains(it.key())) j[it.key()] = it.value();
        } else if (!extra.is_null()) {
            j["state"] = std::move(extra);
        }
    }
    return j;
}

// Finds the point to tap for a named object: the middle of its rectangle for interface objects,
// the projected position for world objects. On failure the result is nullopt and `why` holds the
// reason.
std::optional<Vector2> ScriptRunner::screenPointOf(const std::string& name, std::string& why) {
    GameObject* obj = GameObject::find(name);
    if (!obj || !obj->activeInHierarchy()) {
        why = "no active object named '" + name + "'";
        return std::nullopt;
    }
    if (auto* rt = obj->getComponent<RectTransform>()) {
        // The nearest canvas gives the scale, then the main one, then 1. With x = 100, w = 50 and
        // a scale of 2 the tap lands at (100 + 25) * 2 = 250 pixels.
        Canvas* canvas = obj->getComponentInParent<Canvas>();
        if (!canvas) canvas = Canvas::main();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const Rect r = rt->worldRect();
        return Vector2{(r.x + r.w * 0.5f) * scale, (r.y + r.h * 0.5f) * scale};
    }
    Camera* cam = Camera::main();
    if (!cam) {
        why = "object '" + name + "' is in the world but there is no camera";
        return std::nullopt;
    }
    const Vector3 s = cam->worldToScreen(obj->transform.position());
    return Vector2{s.x, s.y};
}

// Gives the game time at which the current wait ends, so a caller can tell that the script needs
// nothing before then. A wait that afterFrame() has not begun yet, a wait_frames and a tap still
// to be released all give nullopt.
std::optional<double> ScriptRunner::waitingForGameTime() const {
    if (status_ != Status::Running || tapReleasePending_ || !waiting_ || pc_ >= commands_.size() ||
        commands_[pc_].kind != ScriptCommand::Kind::Wait)
        return std::nullopt;
    return waitUntilTime_;
}

// Meant to be called once after each frame. Takes the script as far as it can go without another
// frame and returns the resulting status.
ScriptRunner::Status ScriptRunner::afterFrame() {
    if (status_ != Status::Running) return status_;
    // Counts the calls made while running; wait_frames measures its length in these.
    ++hooks_;
    // Second half of a tap. The release uses the stored point, so it lands where the press did
    // even if the object has moved since. pc_ moves on here, and the next command waits for one
    // more frame.
    if (tapReleasePending_) {
        Input::injectPointerUp(tapPoint_);
        tapReleasePending_ = false;
        ++pc_;
        return status_;
    }
    while (pc_ < commands_.size()) {
        const ScriptCommand& c = commands_[pc_];
        using K = ScriptCommand::Kind;
        switch (c.kind) {
            case K::TapCell:
            case K::Tap:
            case K::TapXY: {
                std::optional<Vector2> p;
                std::string why;
                if (c.kind == K::TapXY) {
                    p = Vector2{c.x, c.y};
                } else if (c.kind == K::Tap) {
                    // Looked up when the tap happens, not when the script is parsed, so it finds
                    // the object at its present place.
                    p = screenPointOf(c.text, why);
                } else if (!cellLocator()) {
                    why = "the current screen has no board cells to tap";
                } else {
                    p = cellLocator()(c.row, c.col);
                    if (!p)
                        why = "cell " + std::to_string(c.row) + " " + std::to_string(c.col) +
                              " is not on the board";
                }
                if (!p) {
                    fail(c, why);
                    return status_;
                }
                tapPoint_ = *p;
                Input::injectPointerDown(tapPoint_);
                tapReleasePending_ = true;
                return status_;  // released after the next frame
            }
            case K::Key:
                // Returning here gives the game a frame to react to the key before the next
                // command runs.
                Input::injectKeyDown(c.text);
                ++pc_;
                return status_;
            case K::WaitFrames:
            case K::Wait:
                // The end is fixed on the first visit and kept over the following calls. A
                // wait_frames 3 first met at call 10 ends at call 13; wait_frames 0 passes at
                // once.
                if (!waiting_) {
                    waiting_ = true;
                    waitUntilHook_ = hooks_ + c.frames;
                    waitUntilTime_ = Time::time() + c.seconds;
                }
                // The small margin absorbs rounding in the summed frame times: with an end at 2.5,
                // a time of 2.4999995 already counts as reached.
                if (c.kind == K::WaitFrames ? hooks_ < waitUntilHook_ : Time::time() + 1e-6 < waitUntilTime_)
                    return status_;
                waiting_ = false;
                ++pc_;
                // Leaves the switch but not the loop, so the command after a finished wait runs in
                // this same call.
                break;
            case K::Screenshot: {
                std::error_code ec;
                const auto parent = std::filesystem::path(c.text).parent_path();
                if (!parent.empty()) std::filesystem::create_directories(parent, ec);
                // A host that set no screenshot function counts as a failure, so a script can't
                // pass while its picture is missing.
                if (!window().screenshot || !window().screenshot(c.text)) {
                    fail(c, "cannot write the screenshot " + c.text);
                    return status_;
                }
                ++pc_;
                break;
            }
            case K::Dump: {
                std::error_code ec;
                const auto parent = std::filesystem::path(c.text).parent_path();
                // The result in ec is not looked at: if the folder could not be made, opening the
                // file fails and the command reports that.
                if (!parent.empty()) std::filesystem::create_directories(parent, ec);
                std::ofstream out(c.text, std::ios::binary | std::ios::trunc);
                if (out) out << stateDump().dump(2) << "\n";
                if (!out) {
                    fail(c, "cannot write the dump " + c.text);
                    return status_;
                }
                ++pc_;
                break;
            }
            case K::ExpectScene:
                if (SceneManager::activeSceneName() != c.text) {
                    fail(c, "expected scene '" + c.text + "' but the active scene is '" +
                                SceneManager::activeSceneName() + "'");
                    return status_;
                }
                ++pc_;
                break;
            case K::Resize:
                // Without a resize function the command changes nothing, yet it still takes a
                // frame, so the timing of the script stays the same.
                if (window().resize) window().resize(static_cast<int>(c.x), static_cast<int>(c.y));
                ++pc_;
                return status_;  // the next frame sees the new shape
            case K::Quit:
                // Commands after quit are not run. Reaching the end of the list gives the same
                // status, so a script needs no quit of its own.
                status_ = Status::Finished;
                return status_;
        }
    }
    status_ = Status::Finished;
    return status_;
}

}  // namespace platform
