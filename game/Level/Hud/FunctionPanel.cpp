/*
 * Registers the first live instance and, on start, writes the day of the current pack into the
 * label once.
 */
#include "game/Level/Hud/FunctionPanel.h"

#include "game/Core/Cache.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/ui/Text.h"

namespace game {

std::string FunctionPanel::DayLabel() {
    const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
    std::optional<UserLevelDataModel> data =
        ImagePackGameController::GetImagePackGameSubLevelData(pack, false);
    // Without stored data the day falls back to 1, giving "Date 1"; a CurrentSubLevel of 4 gives
    // "Date 4".
    return "Date " + std::to_string(data ? data->CurrentSubLevel : 1);
}

void FunctionPanel::Awake() {
    // A later instance leaves the registered one in place.
    if (!_instance.get()) _instance = this;
}

void FunctionPanel::Start() {
    if (engine::Text* text = label.get()) text->SetText(DayLabel());
}

void FunctionPanel::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

}  // namespace game
