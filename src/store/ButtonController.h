#pragma once

#include <string>

#include "platform/Component.h"

// Adds the click sound to its object's button and hides the social buttons.
class ButtonController : public platform::Component {
  public:
    void start() override;
    void myFunctionForOnClickEvent(const std::string& argument1, const std::string& argument2);
    void loginFacebook() {}
    void facebookPage() {}
    // Social buttons are switched off.
    static bool isHiddenName(const std::string& name);
};
