#pragma once

#include <string>

#include "platform/Component.h"

// The click sound of its object's button, and the social buttons hidden.
class ButtonController : public platform::Component {
  public:
    void awake() override;
    void start() override;
    void myFunctionForOnClickEvent(const std::string& argument1, const std::string& argument2);
    void loginFacebook() {}
    void facebookPage() {}
    // Social buttons are switched off.
    static bool isHiddenName(const std::string& name);
    // Every button created from now on carries the click sound.
    static void attachToEveryButton();

  private:
    void listen();
    bool listening_ = false;
};
