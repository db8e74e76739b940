#include "game/Store/InterstitialAdManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

bool InterstitialAdManager::IsAdReady() {
    return readyForTests_;
}

void InterstitialAdManager::ShowInterstitial(AdStage stage, std::function<bool()> isStillValid) {
    if (isStillValid && !isStillValid()) return;
    if (!IsAdReady()) {
        engine::Debug::Log(fmt::format("[InterstitialAdManager] No interstitial loaded for stage {0}",
                                       static_cast<int>(stage)));
        return;
    }
    if (showHook_) showHook_(stage);
}

}  // namespace game
