/*
 * Draws a random gameplay tip from the table in the class and hands number formatting on to
 * CommonFunction.
 */
#include "session/StringUtils.h"

#include "platform/Random.h"
#include "session/CommonFunction.h"

std::string StringUtils::getMessageHint() {
    const int count = static_cast<int>(message_text_hint.size());
    return message_text_hint[platform::Random::range(0, count - 1)];
}

std::string StringUtils::getNumberDot(double number) {
    return CommonFunction::getNumberDot(number);
}
