#pragma once
#include <functional>
#include <string>

namespace platform {

// What a script asks of the window it runs in. The engine fills it in (ScriptRunner::setWindow);
// a part left empty answers as a run without a window: no frames presented, no screenshot, and a
// resize that changes nothing.
struct ScriptWindow {
    std::function<long long()> presentedFrames;
    std::function<bool(const std::string& pngPath)> screenshot;
    std::function<void(int width, int height)> resize;
};

}  // namespace platform
