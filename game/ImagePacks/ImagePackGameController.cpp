#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/log/Debug.h"

namespace game {

std::set<std::string>& ImagePackGameController::Granted() {
    static std::set<std::string> granted;
    return granted;
}

bool ImagePackGameController::IsGranted(const std::string& id) {
    return Granted().contains(id);
}

void ImagePackGameController::GrantUnlockFreeEntries(const ImagePackGameConfig& config) {
    auto grant = [](const std::optional<std::string>& id, int unlockId) {
        try {
            if (!id || id->empty() || *id == "Guide" || !NeedsNoUnlock(unlockId)) return;
            Granted().insert(*id);
        } catch (const std::exception& e) {
            engine::Debug::LogError("[ImagePackGameController] Granting " + id.value_or("") +
                                    " failed: " + e.what());
        }
    };
    if (config.roleOrTheme) {
        for (const auto& role : *config.roleOrTheme) grant(role.Id, role.UnlockId);
    }
    if (config.imagePackGame) {
        for (const auto& pack : *config.imagePackGame) grant(pack.Id, pack.UnlockId);
    }
}

}  // namespace game
