#include "game/Gifts/ElementController.h"

#include "game/Core/Utils.h"

#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <algorithm>

namespace game {

namespace {

std::vector<UserElementModel> Load() {
    std::optional<std::string> text = engine::Storage::SaveGames().ReadText(ElementController::kSaveKey);
    if (!text) return {};
    try {
        return Utils::ParseAs1<std::vector<UserElementModel>>(*text).value_or(
            std::vector<UserElementModel>{});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ElementController] Gift records unreadable, starting empty: ") +
                                e.what());
        return {};
    }
}

}  // namespace

std::vector<UserElementModel> ElementController::GetUserElements() {
    return Load();
}

void ElementController::AddNewElement(const ElementModel& model) {
    std::vector<UserElementModel> owned = Load();
    if (std::any_of(owned.begin(), owned.end(), [&](const UserElementModel& e) { return e.Id == model.Id; }))
        return;
    owned.push_back({model.Id, 1, engine::DateTime::UtcNow()});
    std::string json = Utils::ToJson(owned);
    if (json.empty()) throw std::runtime_error("[ElementController] Gift records could not be written");
    engine::Storage::SaveGames().WriteText(kSaveKey, json);
}

}  // namespace game
