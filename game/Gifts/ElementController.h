// Facade of the player's gifts as the configuration loaders need it: every configured gift becomes a
// gift record of the player. The gift subsystem grows it.
#pragma once

#include "game/Gifts/ElementConfigModels.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <vector>

namespace game {

// One owned gift, saved with the others under "LocalUserElementData".
struct UserElementModel {
    int Id = 0;
    int Level = 1;
    engine::DateTime UnlockTime;
};
ENGINE_JSON_RECORD(UserElementModel, Id, Level, UnlockTime)

class ElementController {
  public:
    ElementController() = delete;

    static constexpr const char* kSaveKey = "LocalUserElementData";

    // Adds the gift at level 1 unless the player has it; saves the list after a change. False when
    // the list could not be written (logged); the gift is kept in memory all the same.
    static bool AddNewElement(const ElementModel& model);
    [[nodiscard]] static std::vector<UserElementModel> GetUserElements();
};

}  // namespace game
