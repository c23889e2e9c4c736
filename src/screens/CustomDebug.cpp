/*
 * Grows one string for the whole run, a line break before each text.
 */
#include "screens/CustomDebug.h"

#include "platform/Log.h"

void CustomDebug::Log(const std::string& text) {
    pDocument += "\n";
    pDocument += text;
    platform::Log::debug(text + " GameDebug ");
}
