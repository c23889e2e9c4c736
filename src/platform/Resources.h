#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Sprite.h"

namespace platform {

class GameObject;

// Raised when a resource the code asks for is missing; names the path.
class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& path, const std::string& reason)
        : std::runtime_error(reason + ": " + path), path_(path) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Resources under the resources/ folder, by path without extension where the Unity-like code
// names them ("Level/NormalMode/level3" reads resources/Level/NormalMode/level3.json).
class Resources {
public:
    // The resources/ folder: --resources, $TWINLINK_RESOURCES, next to the binary, the working
    // directory or the source tree, in that order.
    static const std::string& root();
    static void setRoot(const std::string& dir);
    static std::string fullPath(const std::string& relative);
    static bool exists(const std::string& relative);

    // Text of a resource; tries the path as given, then with ".json" and ".txt". Nullopt if missing.
    static std::optional<std::string> loadText(const std::string& path);

    // A picture by its name in resources/manifest.json (e.g. "12a", "stone3d"); null if unknown.
    // Loaded once and cached.
    static SpritePtr sprite(const std::string& name);
    static std::vector<std::string> spriteNames(const std::string& group = "");
    static std::string soundPath(const std::string& clip);  // empty when unknown
    static std::string musicPath(const std::string& name);
    static std::string fontPath(bool bold = false);

    // Templates ("item", "Prefab/Toast", "Prefab/Select"...) are factory functions registered by path.
    using Factory = std::function<GameObject*(GameObject* parent)>;
    static void registerTemplate(const std::string& path, Factory factory);
    static bool hasTemplate(const std::string& path);
    static std::vector<std::string> templatePaths();
    // Creates an object from a template; throws ResourceError naming the path when unknown.
    static GameObject* instantiate(const std::string& path, GameObject* parent = nullptr);

    // Renderer side: turns pixel files into textures.
    using TextureLoader = std::function<void*(const std::string& fullPath, int& w, int& h)>;
    static void setTextureLoader(TextureLoader loader);

    // While deferring (a windowed run, from its start), a picture asked for is only noted: the
    // frame that first draws it decodes it (decodeIfDeferred), so the first picture waits only for
    // what it shows and a panel never opened holds no pixels. decodeDeferred decodes the noted
    // ones ahead of their first frame.
    static void deferDecoding(bool on);
    static void decodeIfDeferred(Sprite& sp) {
        if (sp.decodeDeferred) decodeDeferredNow(sp);
    }
    // Decodes noted pictures in the order they were asked for, at least one, until `budgetSeconds`
    // are spent; returns how many are still waiting.
    static size_t decodeDeferred(double budgetSeconds);
    static size_t deferredCount();
    // The renderer keeps a picture at the size it is drawn: the picture whose texture is
    // `texture` takes `replacement` instead (false when no picture has it). redecode: the picture
    // is decoded again when next drawn (its texture is about to be destroyed).
    static bool replaceTexture(void* texture, void* replacement);
    static bool redecode(void* texture);

    // Pictures belong to the screens that ask for them. beginScreen: a screen starts being built,
    // and what it asks for from now on is noted. releaseUnused: once it has replaced the screen
    // before, every picture that nothing holds and that it did not ask for is freed (its texture
    // goes to the releaser, which a new loader unsets; asked for again, it is decoded again).
    // Returns how many were freed.
    using TextureReleaser = std::function<void(void* texture)>;
    static void setTextureReleaser(TextureReleaser releaser);
    static void beginScreen();
    static size_t releaseUnused();
    // Within one screen (the play screen between two levels): at the end of this frame, once the
    // objects destroyed in it are gone, every picture nothing holds any more is freed, asked for
    // by this screen or not. endFrame does it (the frame loop calls it after the destroying) and
    // returns how many were freed.
    static void releaseUnheldAtFrameEnd();
    static size_t endFrame();
    // Decoded pictures are large blocks: once some are freed, the allocator gives their pages back.
    static void returnFreedMemory();
    static void clearCache();

private:
    static void decodeDeferredNow(Sprite& sp);
    static size_t releasePictures(bool keepAskedThisScreen);
};

}  // namespace platform
