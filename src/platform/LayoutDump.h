#pragma once
// The interface elements on screen, as a script's state dump lists them: for each active
// interface object its rectangle in screen pixels (lower-left origin, as scripts measure), what it
// is (button, text, text entry, scroll list, picture) and, for texts, the box its letters take.
#include <nlohmann/json.hpp>

namespace platform::layoutdump {

// One entry per active object under the active canvases, in drawing order.
nlohmann::json elements();

}  // namespace platform::layoutdump
