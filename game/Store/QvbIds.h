// The analytics event ids. A value's name is the event name as sent, character for character; the
// numbers are fixed (21, 22 and 33 are reserved).
#pragma once

#include "engine/json/JsonRecord.h"

#include <string>
#include <string_view>

namespace game {

enum class QvbIds : int {
    LogError = 0,
    LogInfo = 1,
    NRequest = 2,
    NResponse = 3,
    PageAccess = 4,
    ActivityJoin = 5,
    ClickPMD = 6,
    AdRequest = 7,
    AdInventory = 8,
    AdImp = 9,
    AdDisplayed = 10,
    AdClick = 11,
    AdLog = 12,
    AdFreeLog = 13,
    AdInterFreeLog = 14,
    GameStart = 15,
    GameEnd = 16,
    LevelStart = 17,
    LevelEnd = 18,
    PropUsed = 19,
    LevelPassed = 20,
    AFAdRevenue = 23,
    AFNewPurchase = 24,
    ImageEvent = 25,
    PhotoPurchase = 26,
    ImagePackageEvent = 27,
    GameProgressEvent = 28,
    GameSessionEvent = 29,
    PackageCompletionEvent = 30,
    HomeTab = 31,
    ad_impression = 32,
};
ENGINE_JSON_ENUM(QvbIds, LogError, LogInfo, NRequest, NResponse, PageAccess, ActivityJoin, ClickPMD,
                 AdRequest, AdInventory, AdImp, AdDisplayed, AdClick, AdLog, AdFreeLog, AdInterFreeLog,
                 GameStart, GameEnd, LevelStart, LevelEnd, PropUsed, LevelPassed, AFAdRevenue, AFNewPurchase,
                 ImageEvent, PhotoPurchase, ImagePackageEvent, GameProgressEvent, GameSessionEvent,
                 PackageCompletionEvent, HomeTab, ad_impression)

// The event name of an id; its number as text for a value outside the list.
[[nodiscard]] inline std::string QvbEventName(QvbIds id) {
    std::string_view name = engine::json::EnumName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

}  // namespace game
