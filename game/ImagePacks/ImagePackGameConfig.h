// The image-pack file "Json/ImagePackGame/0": every image pack and every role or theme.
#pragma once

#include "game/ChapterPackages/PkgType.h"
#include "game/Roles/CharacterPhoto.h"

#include "engine/json/JsonRecord.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class MainOrBranch : int { Main = 0, Branch = 1 };
ENGINE_JSON_ENUM(MainOrBranch, Main, Branch)

enum class Difficulty : int { Easy = 0, Normal = 1, Hard = 2, Default = 3 };
ENGINE_JSON_ENUM(Difficulty, Easy, Normal, Hard, Default)

enum class RoleOwnStatus : int { NotOwn = 0, CanNotPlayMain = 1, CanPlayMain = 2 };
ENGINE_JSON_ENUM(RoleOwnStatus, NotOwn, CanNotPlayMain, CanPlayMain)

struct ImagePackGameModel {
    std::optional<std::string> Id;
    int Sort = 0;
    int UnlockId = 0;
    bool IsActive = false;
    int NeedExp = 0;
    std::optional<std::vector<int>> SubLevelExp;
    std::optional<std::vector<int>> SubLevelRes;
    std::optional<std::vector<int>> SubLevelUnlock;
    int RewardPoolId = 0;
    int LevelConfigId = 0;
    int Difficulty = 0;
    std::optional<std::string> RoleOrThemeId;
    game::MainOrBranch MainOrBranch = game::MainOrBranch::Main;
    std::optional<std::vector<int>> ElementExpThreshold;
    std::vector<int> RecommendedGiftLevel;
    std::vector<int> ElementIds;

    // The number of chapters, the one count every rule uses: a chapter needs both its resource count
    // and its experience, so a pack whose two lists differ plays the shorter.
    [[nodiscard]] int ChapterCount() const {
        const std::size_t res = SubLevelRes ? SubLevelRes->size() : 0;
        const std::size_t exp = SubLevelExp ? SubLevelExp->size() : 0;
        return static_cast<int>(std::min(res, exp));
    }
};
ENGINE_JSON_RECORD(ImagePackGameModel, Id, Sort, UnlockId, IsActive, NeedExp, SubLevelExp, SubLevelRes,
                   SubLevelUnlock, RewardPoolId, LevelConfigId, Difficulty, RoleOrThemeId, MainOrBranch,
                   ElementExpThreshold, RecommendedGiftLevel, ElementIds)

struct RoleOrThemeModel {
    std::optional<std::string> Id;
    int UnlockId = 0;
    bool IsOnlyShow = true;
    game::PkgType PkgType = game::PkgType::Subject;
    std::optional<std::string> NameLangKey;
    std::optional<std::vector<int>> CardGroupId;
    std::optional<std::string> Birthday;
    std::optional<std::string> Avatar;
    std::optional<std::string> Cover;
    game::Rarity Rarity = game::Rarity::R;
    std::optional<std::string> IpAddressLangKey;
    std::optional<std::string> SimpleDescLangKey;
    std::optional<std::string> DetailDescLangKey;
};
ENGINE_JSON_RECORD(RoleOrThemeModel, Id, UnlockId, IsOnlyShow, PkgType, NameLangKey, CardGroupId, Birthday,
                   Avatar, Cover, Rarity, IpAddressLangKey, SimpleDescLangKey, DetailDescLangKey)

// An entry that cannot be read costs only itself; a null entry stays none, for the readers to skip.
struct ImagePackGameConfig {
    std::optional<engine::json::LenientList<std::optional<ImagePackGameModel>>> imagePackGame;
    std::optional<engine::json::LenientList<std::optional<RoleOrThemeModel>>> roleOrTheme;
};
ENGINE_JSON_RECORD(ImagePackGameConfig, imagePackGame, roleOrTheme)

}  // namespace game
