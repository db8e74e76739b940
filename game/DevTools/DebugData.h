// The developer panel's saved settings ("DebugData" in the preferences, JSON) and its choices.
#pragma once

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game::Corvanta::DebugBox {

struct DebugData {
    bool isGoByPassMetaRetainApi = false;
    std::string platform = "Default";  // "iOS", "Android" or "Default" (the running platform)
    std::string env = "Default";       // "Default", "Local", "Test", "Dev", "Prod A", "Prod B"
    std::optional<std::string> version;
    bool isDebug = false;  // true once the control page has been shown
};
ENGINE_JSON_RECORD(DebugData, isGoByPassMetaRetainApi, platform, env, version, isDebug)

enum class DebugEnv : int { Default = 0, Local = 1, Test = 2, Dev = 3, ProdA = 4, ProdB = 5 };
enum class DebugPlatform : int { Default = 0, iOS = 1, Android = 2 };

// The code pad's button names.
struct InputKey {
    static constexpr const char* Up = "Up";
    static constexpr const char* Down = "Down";
    static constexpr const char* Left = "Left";
    static constexpr const char* Right = "Right";
    static constexpr const char* Enter = "Enter";
};

}  // namespace game::Corvanta::DebugBox
