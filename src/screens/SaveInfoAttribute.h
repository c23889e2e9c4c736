#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// A label bound to a stored value: refreshed whenever the class-wide `version` moves past the
// label's own (with the start values, once on the first frame).
class SaveInfoAttribute : public platform::Component {
  public:
    enum user_type : int32_t {
        number = 0,
        str = 1,
    };

    user_type type = number;
    std::string attribueName;
    int32_t updateVersion = 0;
    static inline int32_t version = 1;
    platform::UIText* text = nullptr;

    void start() override;
    void update() override;
};
