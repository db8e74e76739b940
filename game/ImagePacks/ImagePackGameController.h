// Facade of the image packs as the configuration loaders need it: the packs and roles or themes that
// need no unlock are given to the player. The image-pack subsystem grows it and owns the rule.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"

#include <set>
#include <string>

namespace game {

class ImagePackGameController {
  public:
    ImagePackGameController() = delete;

    // Entries with the id "Guide" are skipped; a failing entry is logged and the others go on.
    static void GrantUnlockFreeEntries(const ImagePackGameConfig& config);
    [[nodiscard]] static bool IsGranted(const std::string& id);

  private:
    // Until the player's pack records exist, an entry needs no unlock when its unlock id is 0.
    static bool NeedsNoUnlock(int unlockId) { return unlockId == 0; }
    static std::set<std::string>& Granted();
};

}  // namespace game
