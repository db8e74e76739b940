// The device's UTC clock that DateTime::UtcNow reads. In the program it is the system clock. When real
// time follows the frames (tests) it is the system's UTC time at Runtime::Initialize plus the real time
// stepped since, so a test that steps a minute moves the device's date by a minute, and a test may set
// it to any instant.
#pragma once

#include "engine/json/DateTime.h"

namespace engine {

class DeviceClock {
  public:
    DeviceClock() = delete;

    [[nodiscard]] static DateTime UtcNow() { return DateTime::UtcNow(); }
    // From now on the clock reads `utc` (taken as UTC unless it is local time) plus the real time that
    // passes after this call. Meant for stepped runtimes; in the program it fixes an offset the same way.
    static void SetUtcNow(DateTime utc);

  private:
    friend class Runtime;
    // Called by Runtime::Initialize: the stepped clock starts at the system's time, or the system clock
    // is read directly.
    static void Start(bool stepped);
    static DateTime SteppedUtcNow();
};

}  // namespace engine
