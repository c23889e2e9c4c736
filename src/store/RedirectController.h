#pragma once

#include <string>

#include "platform/Component.h"

// Turns a pending redirect action into a scene change, once per frame. Only "open_message" (the
// main menu) and "open_event" (the online menu) lead anywhere; the shop actions are consumed
// without effect and any other text is left alone.
class RedirectController : public platform::Component {
  public:
    static inline std::string REDIRECT_BY_EVENT = "none";

    void update() override { redirect(); }
    static void redirect();
};
