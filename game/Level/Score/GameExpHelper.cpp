/*
 * Builds the score record of an elimination from the kind's experience values, the running combo
 * and a factor the caller supplies. GetScoreInGame adds the level's cap and the lucky star's
 * factor, while GetElementExp passes factor 1 and so leaves the star out.
 */
#include "game/Level/Score/GameExpHelper.h"

#include "game/Core/Cache.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Director/GameModels.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

LuckyStarScore GameExpHelper::Capture(int elementId, int threshold, int count, int factor) {
    std::shared_ptr<GameElementModel> kind = GameModels::Instance().GetElementModelById(elementId);
    if (!kind) {
        engine::Debug::LogError(fmt::format("[GameExpHelper] 元素{0}的模型数据未找到", elementId));
        return {};
    }
    const int f = kind->FavoriteMultiplier, s = kind->SingleExp, b = kind->BaseSingleExp;
    int basis = s, favorite = 1;
    // The favourite factor is split out only when it divides exactly, so basis times favorite
    // equals s either way: s 20 with f 2 and b 10 gives 10 x 2, with b 8 it stays 20 x 1.
    if (f > 0 && s == f * b) {
        basis = b;
        favorite = f;
    }
    // Without a combo manager the score counts as level 0 with multiplier 1.
    ComboManager* combo = ComboManager::Existing();
    const float comboMultiplier = combo ? combo->ComboExpMultiplier() : 1.0f;
    const int comboLevel = combo ? combo->ComboLevel() : 0;
    return LuckyStarScore(elementId, basis, count, favorite, count * s, threshold, comboMultiplier,
                          comboLevel, factor);
}

LuckyStarScore GameExpHelper::GetScoreInGame(int elementId, int count) {
    AngelStarManager* star = AngelStarManager::Instance();
    return Capture(elementId, Cache::Game_cache::ElementExpThreshold, count,
                   star ? star->ExperienceMultiplier() : 1);
}

int GameExpHelper::GetElementExpInGame(int elementId, int count) {
    return GetScoreInGame(elementId, count).Total;
}

int GameExpHelper::GetElementExp(int elementId, const std::string& /*roleId*/, int threshold, int count) {
    return Capture(elementId, threshold, count, 1).Combo;
}

}  // namespace game
