// Minimal version (board mechanics); replaced by the tutorial code.
#include "screens/Tutorial.h"

bool Tutorial::onClick(int32_t /*row*/, int32_t /*col*/) { return true; }
