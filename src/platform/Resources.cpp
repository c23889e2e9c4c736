/*
 * Finds the resources folder, maps picture, sound and music names to files through an optional
 * manifest, and caches the pictures handed out. The methods work on one shared state object: the
 * root is found on first use, the manifest is read on the first lookup by name, and a sprite
 * request then fills the cache. Pixels come from a loader the renderer installs, either at once
 * or, while deferring, when a frame first draws the picture or a timed call reaches it. Pictures
 * are freed by comparing what the cache holds with what others still hold, so reference counts
 * decide what may go.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifndef TWINLINK_SOURCE_DIR
#define TWINLINK_SOURCE_DIR "."
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {
// A picture as the manifest describes it. A width or height of 0 means not given, and sprite()
// then asks the PNG header. The group only serves the filter in spriteNames().
struct ImageEntry {
    std::string path;
    int w = 0, h = 0;
    std::string group;
};

// Everything the static methods share. Changing the root drops what came from the old folder but
// leaves templates, loader and releaser in place.
struct ResourceState {
    std::string root;
    bool rootFound = false;
    bool manifestRead = false;
    std::map<std::string, ImageEntry> images;
    std::map<std::string, std::string> sounds, music;
    // The cache holds one reference to each picture, so a use count of 1 means nobody else has it;
    // releasePictures() relies on this.
    std::map<std::string, SpritePtr> sprites;
    std::map<std::string, Resources::Factory> templates;
    Resources::TextureLoader loader;
    int loaderGeneration = 0;                 // bumped when the loader changes
    std::map<std::string, int> textureTried;  // picture -> loader generation that failed on it
    Resources::TextureReleaser releaser;
    std::set<std::string> askedThisScreen;
    bool releaseUnheldAtFrameEnd = false;
    bool deferring = false;
    // Weak pointers, so waiting in the queue neither keeps a picture alive nor raises the count
    // that releasePictures() tests.
    std::deque<std::weak_ptr<Sprite>> deferred;  // noted while deferring, in the order asked for
};

// Built on the first call, so templates can be registered from static initialisers of other files
// whatever order those run in.
ResourceState& state() {
    static ResourceState s;
    return s;
}

// The error_code overload makes an unreadable path count as "no" instead of throwing; isFile()
// does the same.
bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Reads the Linux /proc link to the running binary. Where that link cannot be read the result is
// empty, and discoverRoot() skips the places next to the binary.
std::string executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

// Takes the first candidate that is an existing directory. For a binary at /a/build/game the
// places tried are /a/build/resources, /a/resources and /a/share/twinlink/resources, after the
// environment variable and before the working directory.
std::string discoverRoot() {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("TWINLINK_RESOURCES"); env && *env) candidates.emplace_back(env);
    const std::string exeDir = executableDir();
    if (!exeDir.empty()) {
        candidates.push_back(fs::path(exeDir) / "resources");
        candidates.push_back(fs::path(exeDir).parent_path() / "resources");
        // An installed game: <prefix>/bin/twinlink with <prefix>/share/twinlink/resources.
        candidates.push_back(fs::path(exeDir).parent_path() / "share" / "twinlink" / "resources");
    }
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec) candidates.push_back(cwd / "resources");
    candidates.push_back(fs::path(TWINLINK_SOURCE_DIR) / "resources");
    for (const auto& c : candidates)
        if (isDir(c)) return fs::weakly_canonical(c, ec).string();
    // With no directory found, a path is still returned, so the root is never empty and later
    // lookups simply report their files as missing.
    return (fs::path(TWINLINK_SOURCE_DIR) / "resources").string();
}

// An empty file gives an empty string, while nullopt means missing or unreadable. The isFile()
// test comes first because a directory can be opened as a stream on Linux.
std::optional<std::string> readFile(const fs::path& p) {
    if (!isFile(p)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void readManifest() {
    ResourceState& s = state();
    if (s.manifestRead) return;
    // Set before reading, so a missing or broken manifest is tried once and not on every lookup;
    // setRoot() allows another try.
    s.manifestRead = true;
    const auto text = readFile(fs::path(Resources::root()) / "manifest.json");
    if (!text) return;  // no manifest: pictures are looked up as Images/<name>.png
    try {
        const auto j = nlohmann::json::parse(*text);
        if (auto it = j.find("images"); it != j.end() && it->is_object()) {
            for (auto& [name, v] : it->items()) {
                ImageEntry e;
                // An entry is either a plain path or an object with path, size and group. A plain
                // path leaves the size at 0 and the group empty.
                if (v.is_string()) {
                    e.path = v.get<std::string>();
                } else if (v.is_object()) {
                    e.path = v.value("path", std::string());
                    e.w = v.value("w", 0);
                    e.h = v.value("h", 0);
                    e.group = v.value("group", std::string());
                }
                // An entry without a path is dropped, so sprite() falls back to Images/<name>.png
                // for it.
                if (!e.path.empty()) s.images[name] = e;
            }
        }
        for (auto [key, target] : {std::pair{"sounds", &s.sounds}, std::pair{"music", &s.music}}) {
            auto it = j.find(key);
            if (it == j.end() || !it->is_object()) continue;
            for (auto& [name, v] : it->items())
                if (v.is_string()) (*target)[name] = v.get<std::string>();
        }
    } catch (const std::exception& e) {
        // Entries stored before the error stay usable. A wrongly typed field in a picture, for
        // example, ends the reading there, so later pictures, sounds and music are not taken in.
        Log::error(std::string("Resources: unreadable manifest: ") + e.what() + ": " +
                   (fs::path(Resources::root()) / "manifest.json").string());
    }
}

// Width and height from a PNG header; false when the file is not a PNG.
bool pngSize(const fs::path& p, int& w, int& h) {
    std::ifstream in(p, std::ios::binary);
    // 24 bytes are just enough: the signature, the first chunk's length and type, then width at
    // offset 16 and height at offset 20.
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, b)) return false;
    // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256. A value too large for int turns
    // negative and is refused by the final test.
    auto be = [&](int at) {
        return static_cast<int>((static_cast<unsigned>(b[at]) << 24) |
                                (static_cast<unsigned>(b[at + 1]) << 16) |
                                (static_cast<unsigned>(b[at + 2]) << 8) | static_cast<unsigned>(b[at + 3]));
    };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}

// Does nothing without a loader and records no failure then, so the picture is loaded when asked
// for again after a loader arrives.
void loadTexture(Sprite& sp) {
    ResourceState& s = state();
    if (!s.loader || sp.texture) return;
    // A picture that failed is tried again only with another loader (no error on every frame).
    if (auto it = s.textureTried.find(sp.name);
        it != s.textureTried.end() && it->second == s.loaderGeneration)
        return;
    int w = 0, h = 0;
    sp.texture = s.loader(Resources::fullPath(sp.path), w, h);
    if (!sp.texture) {
        s.textureTried[sp.name] = s.loaderGeneration;
        Log::error("Resources: picture could not be loaded: " + Resources::fullPath(sp.path));
        return;
    }
    // A size already known from the manifest or header wins over the one the loader reports, which
    // only fills gaps.
    if (sp.pixelWidth <= 0) sp.pixelWidth = w;
    if (sp.pixelHeight <= 0) sp.pixelHeight = h;
}
}  // namespace

const std::string& Resources::root() {
    ResourceState& s = state();
    if (!s.rootFound) {
        s.root = discoverRoot();
        s.rootFound = true;
        Log::debug("Resources: reading from " + s.root);
    }
    return s.root;
}

// Drops everything tied to the old folder; the manifest of the new one is read at the next lookup
// by name. Sprites already handed out live on with their holders but are no longer in the cache.
void Resources::setRoot(const std::string& dir) {
    ResourceState& s = state();
    s.root = dir;
    s.rootFound = true;
    s.manifestRead = false;
    s.images.clear();
    s.sounds.clear();
    s.music.clear();
    s.sprites.clear();
    s.textureTried.clear();
    s.deferred.clear();
}

std::string Resources::fullPath(const std::string& relative) {
    return (fs::path(root()) / relative).string();
}

bool Resources::exists(const std::string& relative) {
    return isFile(fullPath(relative));
}

std::optional<std::string> Resources::loadText(const std::string& path) {
    for (const char* ext : {"", ".json", ".txt"}) {
        if (auto text = readFile(fullPath(path + ext))) return text;
    }
    return std::nullopt;
}

// Returns the cached picture or builds one from the manifest, then from Images/. Unknown names are
// not cached, so a file that appears later is found.
SpritePtr Resources::sprite(const std::string& name) {
    ResourceState& s = state();
    // Noted before the cache lookup, so a picture reused from the screen before also counts as
    // wanted by this one.
    s.askedThisScreen.insert(name);
    if (auto it = s.sprites.find(name); it != s.sprites.end()) {
        // A renderer may have arrived since it was first asked for.
        if (!it->second->decodeDeferred) loadTexture(*it->second);
        return it->second;
    }
    readManifest();
    auto sp = std::make_shared<Sprite>();
    sp->name = name;
    if (auto it = s.images.find(name); it != s.images.end()) {
        sp->path = it->second.path;
        sp->pixelWidth = it->second.w;
        sp->pixelHeight = it->second.h;
    } else if (exists("Images/" + name + ".png")) {
        sp->path = "Images/" + name + ".png";
    } else {
        return nullptr;
    }
    // The size is needed even when decoding is deferred, and the header gives it without decoding.
    // If either side is missing both are replaced: 64 by 0 in the manifest with a 128 by 96 file
    // gives 128 by 96.
    if (sp->pixelWidth <= 0 || sp->pixelHeight <= 0) {
        int w = 0, h = 0;
        if (pngSize(fullPath(sp->path), w, h)) {
            sp->pixelWidth = w;
            sp->pixelHeight = h;
        }
    }
    // Deferring needs a loader; without one the picture stays unflagged, and a later request loads
    // it.
    if (s.deferring && s.loader) {
        sp->decodeDeferred = true;
        s.deferred.push_back(sp);
    } else {
        loadTexture(*sp);
    }
    s.sprites[name] = sp;
    return sp;
}

std::vector<std::string> Resources::spriteNames(const std::string& group) {
    readManifest();
    std::vector<std::string> out;
    for (auto& [name, e] : state().images)
        if (group.empty() || e.group == group) out.push_back(name);
    return out;
}

std::string Resources::soundPath(const std::string& clip) {
    readManifest();
    auto& sounds = state().sounds;
    if (auto it = sounds.find(clip); it != sounds.end()) return fullPath(it->second);
    if (exists("Sound/" + clip + ".wav")) return fullPath("Sound/" + clip + ".wav");
    return {};
}

std::string Resources::musicPath(const std::string& name) {
    readManifest();
    auto& music = state().music;
    if (auto it = music.find(name); it != music.end()) return fullPath(it->second);
    for (const char* ext : {".ogg", ".wav"})
        if (exists("Music/" + name + ext)) return fullPath("Music/" + name + ext);
    return {};
}

std::string Resources::fontPath(bool bold) {
    const std::string noto = bold ? "Fonts/NotoSans-Bold.ttf" : "Fonts/NotoSans-Regular.ttf";
    const std::string dejavu = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const std::vector<std::string> candidates = {fullPath(noto), fullPath("Fonts/" + dejavu),
                                                 "/usr/share/fonts/truetype/dejavu/" + dejavu};
    for (const auto& c : candidates)
        if (isFile(c)) return c;
    // When no font exists the first choice is returned anyway, so the caller gets a path that
    // fails to open rather than an empty one.
    return candidates.front();
}

void Resources::registerTemplate(const std::string& path, Factory factory) {
    state().templates[path] = std::move(factory);
}

bool Resources::hasTemplate(const std::string& path) {
    return state().templates.count(path) > 0;
}

std::vector<std::string> Resources::templatePaths() {
    std::vector<std::string> out;
    for (auto& [path, f] : state().templates) out.push_back(path);
    return out;
}

GameObject* Resources::instantiate(const std::string& path, GameObject* parent) {
    auto& templates = state().templates;
    auto it = templates.find(path);
    // A path registered with an empty function is refused like an unknown one, although
    // hasTemplate() reports it.
    if (it == templates.end() || !it->second) throw ResourceError(path, "Unknown template");
    return it->second(parent);
}

// The new generation number also lets pictures that failed with the old loader be tried again.
// Install the releaser after this call, since it is unset here.
void Resources::setTextureLoader(TextureLoader loader) {
    ResourceState& s = state();
    s.loader = std::move(loader);
    s.releaser = nullptr;  // a releaser frees what its own loader made (setTextureReleaser after)
    ++s.loaderGeneration;
    // Textures belong to the renderer that made them; a new renderer loads its own.
    for (auto& [name, sp] : s.sprites) sp->texture = nullptr;
}

void Resources::clearCache() {
    state().sprites.clear();
    state().textureTried.clear();
    state().deferred.clear();
}

// Affects only pictures first asked for afterwards; turning it off does not decode those already
// waiting.
void Resources::deferDecoding(bool on) {
    state().deferring = on;
}

void Resources::decodeDeferredNow(Sprite& sp) {
    // Cleared before loading, so a picture that fails is no longer waiting and textureTried
    // decides about further tries.
    sp.decodeDeferred = false;
    loadTexture(sp);
    Log::debug("Resources: decoded when first drawn: " + sp.name);
}

size_t Resources::decodeDeferred(double budgetSeconds) {
    ResourceState& s = state();
    const auto start = std::chrono::steady_clock::now();
    bool first = true;
    while (!s.deferred.empty()) {
        // The time is checked before an entry is taken off, so stopping loses nothing. Skipped
        // entries leave `first` set, so even a budget of 0 decodes one picture if one is waiting.
        if (!first && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds)
            break;
        const SpritePtr sp = s.deferred.front().lock();
        s.deferred.pop_front();
        if (!sp || !sp->decodeDeferred) continue;  // dropped, or a frame drew it already
        first = false;
        decodeDeferredNow(*sp);
    }
    return deferredCount();
}

// Only the pointer changes: the sprite keeps its pixel size, and the old texture is not freed
// here.
bool Resources::replaceTexture(void* texture, void* replacement) {
    bool found = false;
    for (auto& [name, sp] : state().sprites)
        if (texture && sp->texture == texture) {
            sp->texture = replacement;
            found = true;
        }
    return found;
}

// Forgets the texture without freeing it, and queues the picture so that either a draw or
// decodeDeferred() brings it back.
bool Resources::redecode(void* texture) {
    ResourceState& s = state();
    bool found = false;
    for (auto& [name, sp] : s.sprites)
        if (texture && sp->texture == texture) {
            sp->texture = nullptr;
            sp->decodeDeferred = true;
            s.deferred.push_back(sp);
            found = true;
        }
    return found;
}

void Resources::setTextureReleaser(TextureReleaser releaser) {
    state().releaser = std::move(releaser);
}

void Resources::beginScreen() {
    state().askedThisScreen.clear();
}

size_t Resources::releaseUnused() {
    return releasePictures(true);
}

void Resources::releaseUnheldAtFrameEnd() {
    state().releaseUnheldAtFrameEnd = true;
}

size_t Resources::endFrame() {
    ResourceState& s = state();
    if (!s.releaseUnheldAtFrameEnd) return 0;
    // One request serves one frame; it must be made again for another release.
    s.releaseUnheldAtFrameEnd = false;
    const size_t released = releasePictures(false);
    // What the objects destroyed in the frame held goes back too, pictures freed or not.
    if (released == 0) returnFreedMemory();
    return released;
}

void Resources::returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Erases cached pictures nobody else holds. With the flag set, those asked for since beginScreen()
// stay as well. The count covers only pictures that had a texture; undecoded ones are erased
// uncounted.
size_t Resources::releasePictures(bool keepAskedThisScreen) {
    ResourceState& s = state();
    size_t released = 0;
    for (auto it = s.sprites.begin(); it != s.sprites.end();) {
        // Must stay a reference: a copy would raise the use count to 2 and no picture would ever
        // be freed.
        const SpritePtr& sp = it->second;
        if (sp.use_count() > 1 || (keepAskedThisScreen && s.askedThisScreen.count(it->first))) {
            ++it;
            continue;
        }
        if (sp->texture) {
            // The texture is handed over before the erase, which destroys the sprite holding the
            // pointer.
            if (s.releaser) s.releaser(sp->texture);
            ++released;
        }
        it = s.sprites.erase(it);
    }
    // The pictures still waiting to be drawn, without those freed or decoded since.
    std::erase_if(s.deferred, [](const std::weak_ptr<Sprite>& w) {
        const SpritePtr sp = w.lock();
        return !sp || !sp->decodeDeferred;
    });
    if (released > 0) {
        Log::debug("Resources: " + std::to_string(released) +
                   (keepAskedThisScreen ? " pictures of the screen left were freed" : " pictures no longer held were freed"));
        returnFreedMemory();
    }
    return released;
}

// Counts by looking at each entry, since the queue may still hold pictures that were dropped or
// already drawn.
size_t Resources::deferredCount() {
    const auto& deferred = state().deferred;
    return static_cast<size_t>(std::count_if(deferred.begin(), deferred.end(), [](const std::weak_ptr<Sprite>& w) {
        const SpritePtr sp = w.lock();
        return sp && sp->decodeDeferred;
    }));
}

}  // namespace platform
