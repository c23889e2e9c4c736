#pragma once

#include <cstdint>

// One spawner of a level: its kind (Const::NOT_AUTO_GEN .. AUTO_GEN_FROZEN_AND_PIECE), the
// seconds it waits before its clock starts and the seconds its clock runs.
class AutoGenData {
  public:
    AutoGenData() = default;
    AutoGenData(int32_t type, float timeWait, float timeRun)
        : type(type), timeWait(timeWait), timeRun(timeRun) {}

    int32_t type = 0;
    float timeWait = 0;
    float timeRun = 0;
};
