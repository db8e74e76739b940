#include "game/ImagePacks/DayUpdate.h"

#include "game/Core/UserGameDataController.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace game {

std::string DayUpdate::NumberSprite(int number) {
    return std::string(kAtlas) + "/" + std::to_string(number);
}

void DayUpdate::Start() {
    engine::Image* image = numImage.get();
    if (!image) return;
    std::string packId;
    std::shared_ptr<PlayerGameData> data = UserGameDataController::GetUserGameData();
    if (data && data->imgPackData) packId = data->imgPackData->PackageId;
    // A player who has not picked a pack yet stands in the first pack that can be played.
    if (packId.empty())
        if (auto packs = ImagePackGameController::GetAllRoleOrThemeMainCanPlayConfigs();
            !packs.empty() && packs[0])
            packId = packs[0]->Id.value_or("");
    std::optional<UserLevelDataModel> level =
        ImagePackGameController::GetImagePackGameSubLevelData(packId, false);
    const std::string sprite = NumberSprite(level ? level->CurrentSubLevel : 1);
    if (!engine::SpriteLibrary::Has(sprite)) {
        // Without the number the badge hides rather than show a wrong day.
        engine::Debug::LogWarning("[DayUpdate] No sprite " + sprite);
        image->gameObject()->SetActive(false);
        return;
    }
    image->SetSprite(engine::SpriteLibrary::GetShared(sprite));
}

}  // namespace game
