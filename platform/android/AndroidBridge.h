// The app's Android layer as the game reaches it: static calls on the main activity class. A desktop
// has no Android layer; each call is one log line with the method and its argument, and is kept in
// memory for tests. Nothing here writes the install referrer.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

class AndroidBridge {
  public:
    AndroidBridge() = delete;

    // The main activity's class name, a setting of the Android layer.
    static constexpr const char* kMainActivityClass = "com.corvanta.zephrin.MainActivity";

    static void CallMainActivityStatic(const std::string& method, int argument);
    [[nodiscard]] static std::vector<std::pair<std::string, int>> Calls();
    static void Reset();
};

}  // namespace platform
