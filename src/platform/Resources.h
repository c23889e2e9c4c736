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
    static void clearCache();
};

}  // namespace platform
