#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// One keyframed channel of a clip: scale multiplier, alpha (0..1) or offset of the local position.
struct AnimKey {
    float time = 0;
    float value = 0;
};
struct AnimClip {
    float duration = 0.5f;
    bool loop = false;
    std::vector<AnimKey> scale;    // uniform scale multiplier over the object's base scale
    std::vector<AnimKey> alpha;    // multiplies the alpha of SpriteRenderer/UIImage/UIText on the object
    std::vector<AnimKey> offsetX, offsetY;  // added to the base local position
    std::vector<AnimKey> rotation; // degrees added to the base rotation
};

// Small code-defined state machine: named states playing clips, transitions fired by named
// triggers or bool parameters, and an automatic transition when a non-looping clip ends.
class Animator : public Component {
public:
    void addState(const std::string& name, AnimClip clip, const std::string& nextWhenDone = "");
    void addTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to);  // from "" = any state
    void addBoolTransition(const std::string& from, const std::string& param, bool value, const std::string& to);
    void setDefaultState(const std::string& name);

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    bool isInState(const std::string& name) const { return current_ == name; }
    float normalizedTime() const;
    // A slow decorative loop (a breathing title): a windowed game steps it at the ambient rate.
    bool ambient = false;
    // Called when a state is entered.
    std::function<void(const std::string&)> onStateEntered;

    void start() override;
    void update() override;

    // Ready-made machines used by the game's templates.
    static void buildDefault(Animator& a);  // one idle state

private:
    struct State {
        AnimClip clip;
        std::string next;
    };
    struct Transition {
        std::string from, trigger, param, to;
        bool value = false;
        bool isBool = false;
    };
    void enter(const std::string& name);
    void apply();
    std::map<std::string, State> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool> bools_;
    std::vector<std::string> pendingTriggers_;
    std::string current_, default_;
    float t_ = 0;
    bool haveBase_ = false;
    Vector3 baseScale_, basePos_;
    float baseRot_ = 0;
    // Channels written by the current state; a channel taken up again re-reads its base value, one
    // that is dropped gets its base value back.
    bool scaleOn_ = false, offsetOn_ = false, rotationOn_ = false, alphaOn_ = false;
    struct AlphaBase {
        Component* target = nullptr;
        uint8_t alpha = 255;
    };
    std::vector<AlphaBase> baseAlpha_;
    void captureBase();
    void captureAlpha();
    void restoreAlpha();
};

}  // namespace platform
