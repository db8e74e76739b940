#include "game/Store/InterstitialAdManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void InterstitialAdManager::BeginGameSession(StillValid isStillInGame) {
    sessionValid_ = std::move(isStillInGame);
}

void InterstitialAdManager::EndGameSession() {
    sessionValid_ = nullptr;
}

bool InterstitialAdManager::InGameSession() {
    return sessionValid_ && sessionValid_();
}

bool InterstitialAdManager::TryShow(AdStage stage, const StillValid& isStillValid) {
    if (!AnyReady() || AnyShowing()) return false;
    if (isStillValid && !isStillValid()) return false;
    if (showHook_) {
        showHook_(stage);
        return true;
    }
    // The advert service would take over here; without one no interstitial is ever loaded.
    engine::Debug::Log(
        fmt::format("[InterstitialAdManager] Show interstitial for stage {0}", static_cast<int>(stage)));
    return false;
}

}  // namespace game
