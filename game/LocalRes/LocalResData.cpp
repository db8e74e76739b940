/*
 * Builds the catalogue lists that LocalResManager searches: the prize sprites from a fixed table,
 * the other kinds from short tables, numbered path rules or the loaded gift and function configs.
 * Order within a list matters, because the manager takes the first entry with a matching key and
 * falls back to the last entry when none matches. Entries appended at the end of a list therefore
 * change what unknown keys show.
 */
#include "game/LocalRes/LocalResData.h"

#include "game/Gifts/ElementController.h"
#include "game/Gifts/FunctionController.h"

namespace game {

namespace {

// Numbers run from 1 to count inclusive: "COIN_" with 7 gives COIN_1 to COIN_7, and picture 0 is
// left to the plain "COIN" entry.
void AddNumbered(std::vector<LocalResModel>& list, const std::string& keyPrefix,
                 const std::string& pathPrefix, int count) {
    for (int n = 1; n <= count; ++n)
        list.push_back(
            {LocalResType::PrizeSprite, keyPrefix + std::to_string(n), pathPrefix + std::to_string(n), 0});
}

void Add(std::vector<LocalResModel>& list, const std::string& key, const std::string& path) {
    list.push_back({LocalResType::PrizeSprite, key, path, 0});
}

std::vector<LocalResModel> BuildPrizeSprites() {
    std::vector<LocalResModel> list;
    const std::string root = "Image/RewardType/";
    Add(list, "COIN", root + "COIN/0");
    AddNumbered(list, "COIN_", root + "COIN/", 7);
    Add(list, "GEM", root + "GEM/0");
    // This prefix has no underscore, so the keys are GEM1 to GEM7, unlike COIN_1 to COIN_7.
    AddNumbered(list, "GEM", root + "GEM/", 7);
    Add(list, "ENERGY", root + "ENERGY/0");
    Add(list, "PUZZLE", root + "PUZZLE/0");
    Add(list, "GO1", root + "Item/yichu");
    Add(list, "SHUFFLE", root + "Item/shuaxin");
    Add(list, "GO3", root + "Item/xichu");
    Add(list, "GOALL", root + "Item/remove7s");
    Add(list, "ROLE_KEY", root + "Item/role_key");
    Add(list, "GIFT_BOX_1006", root + "Item/gift_box/1006");
    // The pictures of the box prizes drawn from a pool.
    Add(list, "Gift", root + "RewardSmall/REWARDPOOLSMALL_ELEMENT");
    Add(list, "Role", root + "RewardSmall/REWARDPOOLSMALL_ROLE");
    // The count has to cover the highest band RewardSpriteKey can return, which is 7 for coins.
    AddNumbered(list, "COINSMALL_", root + "RewardSmall/CoinSmall", 7);
    AddNumbered(list, "COINSBIG_", root + "RewardBig/CoinBig", 7);
    AddNumbered(list, "GEMSMALL_", root + "RewardSmall/GemSmall", 7);
    AddNumbered(list, "GEMSBIG_", root + "RewardBig/GemBig", 7);
    AddNumbered(list, "BOXBIG_", root + "RewardBig/BoxBig", 2);
    AddNumbered(list, "BOXSMALL_", root + "RewardSmall/BoxSmall", 2);
    Add(list, "ROLESHARDSBIG_1", root + "RewardBig/RoleShardsBig1");
    Add(list, "ROLESHARDSSMALL_1", root + "RewardSmall/RoleShardsSmall1");
    AddNumbered(list, "PROPSMALL_", root + "RewardSmall/PropSmall", 4);
    AddNumbered(list, "PROPBIG_", root + "RewardBig/PropBig", 4);
    AddNumbered(list, "VIPSMALL_", root + "RewardSmall/VipSmall", 3);
    AddNumbered(list, "VIPBIG_", root + "RewardBig/VipBig", 3);
    Add(list, "ENERGYSMALL_1", root + "RewardSmall/ENERGYSMALL_1");
    Add(list, "ENERGYBIG_1", root + "RewardBig/ENERGYBIG_1");
    // These five kinds are the ones RewardSpriteKey accepts for REWARDPOOL; a kind added there
    // needs an entry here, or it gets the fallback picture.
    for (const char* kind : {"PROP", "ELEMENT", "ROLE", "PHOTO", "ILLUSTRATION"})
        Add(list, std::string("REWARDPOOLSMALL_") + kind, root + "RewardSmall/REWARDPOOLSMALL_" + kind);
    // The last entry added here, REWARDPOOLBIG_ILLUSTRATION, is what a prize key found nowhere in
    // the table resolves to.
    for (const char* kind : {"PROP", "ELEMENT", "ROLE", "PHOTO", "ILLUSTRATION"})
        Add(list, std::string("REWARDPOOLBIG_") + kind, root + "RewardBig/REWARDPOOLBIG_" + kind);
    return list;
}

// Makes the four styles 0 to 3. The prefixes passed in already end in 0, so key "2" of
// RoleBorderStyle gives "Image/Role/RoleBorder02". A key such as "4" falls back to style 3.
std::vector<LocalResModel> Styled(LocalResType type, const std::string& prefix) {
    std::vector<LocalResModel> list;
    for (int k = 0; k <= 3; ++k) list.push_back({type, std::to_string(k), prefix + std::to_string(k), 0});
    return list;
}

}  // namespace

// LocalResManager uses this text as its cache key, so kinds must have distinct names; one without
// a name shares "None". The length of the view is dropped, so the name has to be zero-terminated.
const char* LocalResData::TypeName(LocalResType type) {
    std::string_view name = engine::EnumName(type);
    return name.empty() ? "None" : name.data();
}

const std::vector<LocalResModel>& LocalResData::DEFAULT_PRIZE_SPRITE_PATH() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const std::vector<LocalResModel> table = BuildPrizeSprites();
    return table;
}

// Returns a new list on each call. The manager keeps the first one it gets, so for FunctionIcon
// and ElementModel the configs have to be loaded before the first lookup; what is added to them
// later does not show up in a cached list.
std::vector<LocalResModel> LocalResData::Build(LocalResType type) {
    switch (type) {
        case LocalResType::PrizeSprite:
            return DEFAULT_PRIZE_SPRITE_PATH();
        case LocalResType::RarityIcon:
            return {{type, "0", "Image/Element/RarityIcon/Bak/Common1", 0},
                    {type, "1", "Image/Element/RarityIcon/Bak/Rare1", 0},
                    {type, "2", "Image/Element/RarityIcon/Bak/Epic1", 0},
                    {type, "3", "Image/Element/RarityIcon/Bak/Legendary1", 0}};
        // Only three levels exist, so key "3" or higher falls back to the sun.
        case LocalResType::LevelIcon:
            return {{type, "0", "Image/Element/LevelIcon/star", 0},
                    {type, "1", "Image/Element/LevelIcon/moon", 0},
                    {type, "2", "Image/Element/LevelIcon/sun", 0}};
        case LocalResType::RoleBorderStyle:
            return Styled(type, "Image/Role/RoleBorder0");
        case LocalResType::RoleMaskStyle:
            return Styled(type, "Image/Role/RoleMask0");
        case LocalResType::NameStyle:
            return Styled(type, "Image/Role/Name0");
        case LocalResType::ThemeBorderStyle:
            return Styled(type, "Image/Role/ThemeBorder0");
        case LocalResType::ThemeMaskStyle:
            return Styled(type, "Image/Role/ThemeMask0");
        case LocalResType::FunctionIcon: {
            std::vector<LocalResModel> icons;
            for (const auto& function : FunctionController::GetAllFunctionConfigs()) {
                // Null configs are skipped, because the next line reads through the pointer.
                if (!function) continue;
                std::string key(engine::json::EnumName(function->Function));
                icons.push_back({type, key, "FunctionPrefabs/" + key, 0});
            }
            return icons;
        }
        case LocalResType::ElementModel: {
            // One model per enabled gift, in catalogue order; the index is not part of the path.
            std::vector<LocalResModel> models;
            for (const ElementModel& gift : ElementController::GetAllBaseElementConfigs()) {
                std::string key = std::to_string(gift.Id);
                // Gift 12 gets key "12" and path "GiftPrefabs/v3/G_12".
                models.push_back({type, key, "GiftPrefabs/v3/G_" + key, 0});
            }
            return models;
        }
        case LocalResType::UnlockIcon: {
            // Keyed by the rule kind's name; any other kind falls back to the heart lock.
            std::vector<LocalResModel> icons;
            // BizEventComplete has to stay last, since the fallback is simply the final entry.
            for (const char* kind : {"Coin", "Gem", "RoleShard", "VIP", "UserLevel", "BizEventComplete"})
                icons.push_back({type, kind, std::string("Image/lockIcon/") + kind, 0});
            return icons;
        }
        case LocalResType::None:
            return {};
    }
    // Reached only by a value outside the enum, as every named kind returns above.
    return {};
}

}  // namespace game
