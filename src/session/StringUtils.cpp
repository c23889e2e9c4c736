#include "session/StringUtils.h"

#include "session/CommonFunction.h"

std::string StringUtils::getNumberDot(double number) {
    return CommonFunction::getNumberDot(number);
}
