// The states an advert goes through, as the advert screens announce them.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class AdStatus : int {
    Loading = 0,
    Ready = 1,
    Showing = 2,
    Completed = 3,
    Skipped = 4,
    LoadFailed = 5,
    ShowFailed = 6,
    NotReady = 7,
    Clicked = 8,
    RevenuePaid = 9,
};
ENGINE_JSON_ENUM(AdStatus, Loading, Ready, Showing, Completed, Skipped, LoadFailed, ShowFailed, NotReady, Clicked,
                 RevenuePaid)

// Whether a status ends a request (the others only inform: play started, a click, the revenue).
[[nodiscard]] constexpr bool EndsAdRequest(AdStatus status) {
    return status == AdStatus::Completed || status == AdStatus::Skipped || status == AdStatus::LoadFailed ||
           status == AdStatus::ShowFailed || status == AdStatus::NotReady;
}

}  // namespace game
