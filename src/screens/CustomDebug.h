#pragma once

#include <string>

// The screens' debug log: every line is kept in one text document for the whole run and echoed
// to the platform log.
class CustomDebug {
  public:
    static inline std::string pDocument;

    // Appends a line break and the text to the document, then writes the text followed by
    // " GameDebug " to the platform log.
    static void Log(const std::string& text);
};
