#include "game/Gifts/ElementController.h"

#include "game/Core/SaveRecords.h"

#include <algorithm>

namespace game {

namespace {

// The player's gifts as last read or changed; a save that failed is retried by the next change.
CachedSaveRecord<std::vector<UserElementModel>>& Owned() {
    static CachedSaveRecord<std::vector<UserElementModel>> owned;
    return owned;
}

std::vector<UserElementModel>& Load() {
    return Owned().Get([] {
        return SaveRecords::Load<std::vector<UserElementModel>>(ElementController::kSaveKey)
            .value_or(std::vector<UserElementModel>{});
    });
}

}  // namespace

std::vector<UserElementModel> ElementController::GetUserElements() {
    return Load();
}

bool ElementController::AddNewElement(const ElementModel& model) {
    std::vector<UserElementModel>& owned = Load();
    if (std::any_of(owned.begin(), owned.end(), [&](const UserElementModel& e) { return e.Id == model.Id; }))
        return true;
    owned.push_back({model.Id, 1, engine::DateTime::UtcNow()});
    // A list that could not be written stays in memory and goes out whole with the next change.
    return SaveRecords::Save(kSaveKey, owned);
}

}  // namespace game
