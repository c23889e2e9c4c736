/*
 * Each setter stores its number and at once rebuilds the label from a template that stays
 * unchanged, so its placeholders can be filled again.
 */
#include "session/InfoBar.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // Searching resumes after the inserted text, so a replacement containing `from` is not matched
    // again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}
}  // namespace

void InfoBar::SetLevel(int32_t newLevel) {
    level = newLevel;
    refresh();
}

void InfoBar::SetScore(int32_t score) {
    scores = score;
    refresh();
}

std::string InfoBar::content() const {
    std::string s = textContent;
    replaceAll(s, "_level", std::to_string(level));
    replaceAll(s, "_tiles", std::to_string(scores));
    return s;
}

void InfoBar::refresh() {
    // Looked up anew on each refresh; without a text component the stored numbers simply wait for
    // a later one.
    text = gameObject()->getComponent<platform::UIText>();
    if (text) text->text = content();
}
