// The gift set of a pack's current chapter, until the image packs' difficulty rules land with it.
#include "game/Gifts/GameLevelController.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

// The found pack goes to the out pointer before the later checks, so a failed call still tells the
// caller how far it got: nullopt with a null pack means an unknown id, nullopt with a pack means
// its role or its sub-level is missing.
std::optional<ElementController::GameElements> ImagePackGameController::GetImagePackGameDifficultyData(
    const std::string& id, const ImagePackGameModel** imagePackGameModel) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (imagePackGameModel) *imagePackGameModel = pack;
    if (!pack) {
        engine::Debug::LogError("[ImagePackGameController]查询图包游戏配置失败，图包Id:" + id);
        return std::nullopt;
    }
    const RoleOrThemeModel* role = GetRoleOrTheme(pack->RoleOrThemeId.value_or(""));
    if (!role) {
        engine::Debug::LogError("[ImagePackGameController]查询角色或主题配置失败，图包Id:" + id);
        return std::nullopt;
    }
    // The role's card group forms the favourites as it stands, and the pack's remaining gifts
    // become the others. With ElementIds 1, 2, 3, 4 and a group of 2, 4, 9 the others are 1 and 3.
    // Without a group every gift is an other.
    const std::vector<int> favourites = role->CardGroupId.value_or(std::vector<int>{});
    std::vector<int> others;
    for (int gift : pack->ElementIds)
        if (std::find(favourites.begin(), favourites.end(), gift) == favourites.end()) others.push_back(gift);
    const UserImagePackGameModel* progress = GetUserImagePackGameConfig(id);
    // No progress means chapter 1, and a stored 0 is raised to 1.
    const int chapter = progress ? std::max(1, progress->CurrentSubLevel) : 1;
    const SubLevel* sub = GameLevelController::GetSubLevel(pack->LevelConfigId, chapter);
    if (!sub) {
        engine::Debug::LogError(
            fmt::format("[ImagePackGameController]查询子关卡配置失败，图包Id:{0}，主关卡:{1}，子关卡:{2}", id,
                        pack->LevelConfigId, chapter));
        return std::nullopt;
    }
    return ElementController::GetTotalExperienceAndModelNumList(sub->modelTypes, sub->totalModels, favourites,
                                                                others);
}

}  // namespace game
