/*
 * Joins the gift catalogue (Base), the player's owned gifts (User) and the upgrade curves of
 * GameCommonController to decide what is granted, upgraded, shown in the panel or dealt into a
 * level. Grants and upgrades are written through User() and answered through optional callbacks
 * before the call returns; an upgrade's coins and level move together in one
 * UserAssetsClaimJournal claim. GetTotalExperienceAndModelNumList builds a level's entries, and
 * the Check methods refresh such entries and price those that fall short.
 */
#include "game/Gifts/ElementController.h"

#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UserElementManager.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/LocalRes/LocalResController.h"
#include "game/UI/Layers/HomeTabName.h"

#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Coin totals are summed in long long and cut to the int range only at the end, so a huge sum
// stops at 2147483647 instead of turning negative.
int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ElementManager& ElementController::Base() {
    if (!_baseManager) _baseManager = &ElementManager::Instance();
    return *_baseManager;
}

UserElementManager& ElementController::User() {
    if (!_userManager) _userManager = &UserElementManager::Instance();
    return *_userManager;
}

void ElementController::ResetForTests() {
    Base().ResetForTests();
    User().ResetForTests();
}

// ---- the catalogue ----------------------------------------------------------------------------------

const ElementModel* ElementController::GetBaseElementConfig(int id) {
    return Base().GetElementConfig(id);
}

std::vector<ElementModel> ElementController::GetAllBaseElementConfigs() {
    return Base().GetAllEnabledElementConfigs();
}

std::vector<ElementModel> ElementController::GetAllLockElementConfigs() {
    std::vector<ElementModel> locked;
    for (const ElementModel& gift : Base().GetAllEnabledElementConfigs()) {
        if (!User().GetUserElementConfig(gift.Id)) locked.push_back(gift);
    }
    return locked;
}

// Owned gifts come first, then higher rarity; ties keep the catalogue list's order. With gift 1
// (curve rarity 2, owned), gift 2 (4, not owned) and gift 3 (3, owned) the result is 3, 1, 2.
std::vector<ElementModel> ElementController::GetSortedBaseElements(const std::set<int>& ownedIds) {
    // Rarity by curve id; with two curves of one id the first counts, as every look-up here.
    std::map<int, int> rarityOfCurve;
    if (auto curves = GameCommonController::GetAllUpgradeConfigs()) {
        for (const UpgradeModel& curve : *curves) rarityOfCurve.emplace(curve.Id, curve.Rarity);
    }
    auto rarity = [&](const ElementModel& gift) {
        auto found = rarityOfCurve.find(gift.ElementUpgradeId);
        // A gift whose curve is missing ranks as 0, below Common's 1.
        return found == rarityOfCurve.end() ? 0 : found->second;
    };
    std::vector<ElementModel> sorted = Base().GetAllEnabledElementConfigs();
    std::stable_sort(sorted.begin(), sorted.end(), [&](const ElementModel& a, const ElementModel& b) {
        const bool ownsA = ownedIds.contains(a.Id), ownsB = ownedIds.contains(b.Id);
        if (ownsA != ownsB) return ownsA;
        return rarity(a) > rarity(b);
    });
    return sorted;
}

namespace {

std::set<int> OwnedIds(UserElementManager& user) {
    std::set<int> owned;
    for (const UserElementModel& gift : user.GetAllUnlockUserElements()) owned.insert(gift.Id);
    return owned;
}

}  // namespace

std::vector<int> ElementController::GetAllElementIds() {
    std::vector<int> ids;
    for (const ElementModel& gift : GetSortedBaseElements(OwnedIds(User()))) ids.push_back(gift.Id);
    return ids;
}

std::map<std::string, std::vector<int>> ElementController::GetAllElementIdsByGroup() {
    const std::set<int> owned = OwnedIds(User());
    // Both keys are put in first, so a caller finds an empty list, not a missing key, when the
    // player owns every gift or none.
    std::map<std::string, std::vector<int>> groups{{"unlocked", {}}, {"locked", {}}};
    for (const ElementModel& gift : GetSortedBaseElements(owned))
        groups[owned.contains(gift.Id) ? "unlocked" : "locked"].push_back(gift.Id);
    return groups;
}

float ElementController::GetTriggerProbability(int id) {
    return Base().GetTriggerProbability(id);
}

// ---- the player's gifts ---------------------------------------------------------------------------

std::optional<UserElementModel> ElementController::GetUserElementConfig(int id) {
    // The catalogue is asked first, so an owned gift it does not offer counts as not owned here,
    // while GetAllUserElementConfigs still lists it.
    if (!GetBaseElementConfig(id)) return std::nullopt;
    return User().GetUserElementConfig(id);
}

std::vector<UserElementModel> ElementController::GetAllUserElementConfigs() {
    return User().GetAllUserElementConfigs();
}

int ElementController::GetElementLevel(int id) {
    if (!GetBaseElementConfig(id)) return 0;
    return User().GetElementLevel(id);
}

int ElementController::GetElementExp(int id, float comboMultiplier) {
    const ElementModel* gift = GetBaseElementConfig(id);
    if (!gift) return 0;
    return GameCommonController::GetExp(gift->ElementUpgradeId, GetElementLevel(id), comboMultiplier);
}

int ElementController::GetTotalElementLevel() {
    return User().GetTotalElementLevel();
}

// ---- granting and upgrading -------------------------------------------------------------------------

void ElementController::AddNewElement(const ElementModel* model, bool isUnlockNow, const Callback& callback) {
    auto answer = [&callback](bool granted) {
        if (callback) callback(granted);
    };
    if (!model) {
        answer(false);
        engine::Debug::LogError("添加元素失败：传入的ElementModel为null");
        return;
    }
    const int id = model->Id;
    // With isUnlockNow the rule is not looked up at all, so UnlockElement can grant a gift whose
    // rule does not hold. Otherwise a missing rule is logged as an error, and an unmet one is a
    // quiet refusal.
    if (!isUnlockNow) {
        std::shared_ptr<UnlockDetail> rule = GameCommonController::GetUnlockDetail(model->UnlockId);
        if (!rule) {
            engine::Debug::LogError(
                fmt::format("[GameDebug][ElementController]查询元素解锁类型失败，元素Id:{0}", id));
            answer(false);
            return;
        }
        if (!rule->IsUnlock) {
            answer(false);
            return;
        }
    }
    UserElementModel record;
    record.Id = id;
    record.Level = 1;
    record.UnlockTime = engine::DateTime::UtcNow();
    // Set through a reference by User()'s answer, which therefore has to come before AddNewElement
    // returns; no answer counts as not granted.
    bool granted = false;
    User().AddNewElement(record, [&granted](bool added) { granted = added; });
    if (granted) {
        // Inside a claim the badges wait for its commit.
        UserAssetsClaimJournal::AfterCommit([key = std::to_string(id)] {
            // The key is captured by value because this may run after AddNewElement has returned,
            // when the surrounding claim commits.
            EventManager::UserActionsEvent(UserActionsType::ElementUnlock, 1, key, "", false);
            HongdianManager& badges = HongdianManager::Instance();
            badges.IncreaseHongdian(HongdianKeyController::GetElementKey(key).value_or(""), 1);
            badges.IncreaseHongdian(engine::json::EnumName(HomeTabName::GiftPanel), 1);
        });
    }
    answer(granted);
}

void ElementController::UnlockElement(int id, const Callback& callback) {
    const ElementModel* gift = GetBaseElementConfig(id);
    if (!gift) {
        if (callback) callback(false);
        return;
    }
    AddNewElement(gift, true, callback);
}

// Raises the gift by one level for coins. Nothing changes before the claim starts: a gift not
// owned, at the top level, outside the catalogue or too dear is refused first, each with its code.
// On success the caller is answered before the two events are raised.
void ElementController::UpgradeElement(int id, const UpgradeCallback& callback) {
    auto answer = [&callback](bool success, int code) {
        if (callback) callback(success, code);
    };
    const ElementModel* gift = GetBaseElementConfig(id);
    // Read straight from User(), since this class's own GetUserElementConfig hides a gift that
    // left the catalogue, and that case is logged separately below.
    const std::optional<UserElementModel> owned = User().GetUserElementConfig(id);
    if (!owned) return answer(false, UpgradeResult::NotOwned);
    if (owned->Level >= kMaxElementLevel) return answer(false, UpgradeResult::AtTopLevel);
    if (!gift) {
        // Owned but no longer offered: answered like a gift not owned, so that the caller does not
        // wait for ever (a bulk upgrade) and its upgrade button stays off.
        engine::Debug::LogWarning(
            fmt::format("[ElementController] Gift {0} is not in the enabled catalogue; not upgraded", id));
        return answer(false, UpgradeResult::NotOwned);
    }
    // The cost at the current level is the price of the step to the next: at level 4, that of
    // going to 5. Having exactly that many coins is enough.
    const int price = GameCommonController::GetCost(gift->ElementUpgradeId, owned->Level);
    if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN) < price)
        return answer(false, UpgradeResult::NotEnoughCoins);

    // The coins and the level are one claim: a raise not saved gives the coins back.
    int code = UpgradeResult::SpendRefused;
    // Throwing is how the steps inside abandon the claim. The code then tells how far it got:
    // SpendRefused until the coins are spent, NotRaisedAfterSpend from then on.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        bool spent = false;
        UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::COIN, price, UseRewardWay::UPGRADE_ELEMENT,
                                                         [&spent](bool ok) { spent = ok; });
        if (!spent)
            throw std::runtime_error(fmt::format("the coins of gift {0}'s upgrade were not spent", id));
        // Set before the raise is tried, so that an exception from inside User().UpgradeElement
        // also reports the later stage.
        code = UpgradeResult::NotRaisedAfterSpend;
        bool raised = false;
        User().UpgradeElement(id, [&raised](bool ok) { raised = ok; });
        if (!raised) throw std::runtime_error(fmt::format("gift {0}'s new level was not saved", id));
    });
    if (!committed) return answer(false, code);
    // Read again after the commit, because `owned` is a copy that still holds the old level.
    const int level = User().GetElementLevel(id);
    answer(true, UpgradeResult::Upgraded);
    EventManager::CurrentImgPackDifficultyChangeEvent();
    EventManager::UserActionsEvent(UserActionsType::UpgradeElement, 1, std::to_string(id),
                                   std::to_string(level), false);
}

void ElementController::UpgradeElementToLevel(int id, int currentLevel, int targetLevel,
                                              const UpgradeCallback& callback) {
    // A target of 35 is cut to 30, so a gift at level 28 takes two steps. A target already reached
    // answers success at once and spends nothing.
    targetLevel = std::min(targetLevel, kMaxElementLevel);
    if (currentLevel < targetLevel) return UpgradeOneLevel(id, currentLevel, targetLevel, callback);
    if (callback) callback(true, UpgradeResult::Upgraded);
}

// currentLevel must be the gift's stored level: it only counts the steps here, while
// UpgradeElement reads the stored level itself.
void ElementController::UpgradeOneLevel(int id, int currentLevel, int targetLevel,
                                        const UpgradeCallback& callback) {
    // Step after step rather than from inside the previous step's answer: each upgrade then finishes
    // (its coins saved and announced) before the next one spends.
    for (; currentLevel < targetLevel; ++currentLevel) {
        bool success = false;
        int code = UpgradeResult::NotOwned;
        UpgradeElement(id, [&](bool ok, int result) {
            success = ok;
            code = result;
        });
        // The first failed step ends the run with its code. The steps bought before it are not
        // taken back here, and the callback is called once for the whole run.
        if (!success) {
            if (callback) callback(false, code);
            return;
        }
    }
    if (callback) callback(true, UpgradeResult::Upgraded);
}

// Adds up the steps from the current level up to but not including `level`: from 3 to 6, the costs
// at 3, 4 and 5. {0, 0} means there is nothing to price, so its second number is not a level to
// aim at.
std::pair<int, int> ElementController::GetUpgradeCost(int id, int level) {
    const ElementModel* gift = GetBaseElementConfig(id);
    if (!gift) return {0, 0};
    const int current = GetElementLevel(id);
    if (current >= level) return {0, 0};
    long long coins = 0;
    for (int l = current; l < level; ++l) coins += GameCommonController::GetCost(gift->ElementUpgradeId, l);
    return {ClampToInt(coins), level};
}

// Climbs from the current level to the first one whose experience, without a combo, reaches exp.
// With 10, 12 and 15 at levels 1 to 3 and 14 wanted, a gift at level 1 is priced up to level 3.
std::pair<int, int> ElementController::GetUpgradeExpCost(int id, int exp) {
    const ElementModel* gift = GetBaseElementConfig(id);
    if (!gift) return {0, 0};
    const int current = GetElementLevel(id);
    for (int level = current; level <= kMaxElementLevel; ++level) {
        if (GameCommonController::GetExp(gift->ElementUpgradeId, level, 1.0f) < exp) continue;
        if (level == current) return {0, 0};
        return GetUpgradeCost(id, level);
    }
    // No level up to kMaxElementLevel reaches exp.
    return {0, 0};
}

// Gathers what the panel shows for one gift at one level. Without a catalogue entry, unlock rule,
// curve, positive price and experience, or picture there is no record; a missing rarity or stage
// icon is only logged and its path left unset.
std::optional<ElementModelInPanel> ElementController::GetElementDetail(int id, bool isShowNextLevelDetail) {
    const ElementModel* gift = GetBaseElementConfig(id);
    if (!gift) {
        engine::Debug::LogError(fmt::format("[ElementController] 查询元素详情失败，元素ID：{0}", id));
        return std::nullopt;
    }
    std::shared_ptr<UnlockDetail> unlock = GameCommonController::GetUnlockDetail(gift->UnlockId);
    if (!unlock) {
        engine::Debug::LogError(fmt::format("[ElementController] 查询解锁信息失败，元素ID：{0}", id));
        return std::nullopt;
    }
    // A gift not owned is shown at level 1, or 2 for the next level; one owned at level 5 is shown
    // at 5 or 6.
    int level = isShowNextLevelDetail ? 2 : 1;
    if (std::optional<UserElementModel> owned = User().GetUserElementConfig(id)) {
        // Ownership outweighs the rule: a gift granted through UnlockElement may be owned while
        // its rule still does not hold.
        unlock->IsUnlock = true;
        level = owned->Level + (isShowNextLevelDetail ? 1 : 0);
    }
    const UpgradeModel* curve = GameCommonController::GetUpgradeConfig(gift->ElementUpgradeId);
    if (!curve) {
        engine::Debug::LogError(fmt::format("[ElementController] 查询升级配置失败，元素ID：{0}", id));
        return std::nullopt;
    }
    // Curves count rarity from 1, the enum and the icon keys from 0: a curve's 4 becomes
    // Legendary, 3.
    const int rarity = curve->Rarity - 1;
    std::optional<LocalResModel> rarityIcon =
        LocalResController::GetLocalResConfig(LocalResType::RarityIcon, std::to_string(rarity));
    if (!rarityIcon)
        engine::Debug::LogWarning(fmt::format("[ElementController] 稀有度图标路径为空，元素ID：{0}", id));
    const int price = GameCommonController::GetCost(curve->Id, level);
    const int exp = GameCommonController::GetExp(curve->Id, level, 1.0f);
    if (price <= 0 || exp <= 0) {
        engine::Debug::LogError(
            fmt::format("[ElementController] 升级价格/经验异常，元素ID：{0}，等级：{1}", id, level));
        return std::nullopt;
    }
    // The stage belongs to the level shown, not the level owned, and picks both icon and picture,
    // so the next-level view can already show a new stage.
    const int stage = GameCommonController::GetLevelStage(curve->Id, level);
    std::optional<LocalResModel> stageIcon =
        LocalResController::GetLocalResConfig(LocalResType::LevelIcon, std::to_string(stage));
    if (!stageIcon)
        engine::Debug::LogWarning(fmt::format("[ElementController] 等级图标路径为空，元素ID：{0}", id));
    std::optional<LocalResModel> picture =
        LocalResController::GetLocalResConfig(LocalResType::ElementModel, std::to_string(id), stage, true);
    if (!picture) {
        engine::Debug::LogError(fmt::format("[ElementController] 元素模型路径为空，元素ID：{0}", id));
        return std::nullopt;
    }

    ElementModelInPanel detail;
    detail.Id = id;
    detail.ModelType = gift->ModelType;
    detail.IsUnlock = unlock->IsUnlock;
    detail.Level = level;
    detail.elementRarity = static_cast<ElementRarity>(rarity);
    detail.Exp = exp;
    detail.Price = price;
    detail.SpritePath = picture->Value;
    if (rarityIcon) detail.RarityPath = rarityIcon->Value;
    detail.LevelStage = stage;
    if (stageIcon) detail.LevelStagePath = stageIcon->Value;
    // Moved last, since IsUnlock is read through this pointer above and the move leaves it empty.
    detail.UnlockInfo = std::move(unlock);
    return detail;
}

// ---- a level's gift set -----------------------------------------------------------------------------

std::vector<UserElementModel> ElementController::GetAllUserElementConfigsWithFavoriteFirst(
    const std::vector<int>& favoriteCardGroupIds, const std::vector<int>& otherElementIds) {
    // A gift the catalogue no longer offers (a disabled gift granted at boot) never enters a level.
    std::vector<UserElementModel> owned;
    for (const UserElementModel& gift : User().GetAllUserElementConfigs()) {
        if (GetBaseElementConfig(gift.Id)) owned.push_back(gift);
    }
    // Without favourites the owned list goes back as it is, and otherElementIds has no effect on
    // the order.
    if (favoriteCardGroupIds.empty()) return owned;

    // Each gift once: a gift named in both lists would otherwise stand twice in one level's set.
    std::vector<UserElementModel> ordered;
    std::set<int> taken;
    // The walk goes over `owned`, so each group keeps that order and not the order of the ids:
    // owned 5, 2, 9 with ids 9, 5 gives 5, 9. The insert succeeds only for an id not yet taken.
    auto takeFrom = [&](const std::vector<int>& ids) {
        for (const UserElementModel& gift : owned) {
            if (Contains(ids, gift.Id) && taken.insert(gift.Id).second) ordered.push_back(gift);
        }
    };
    // The order of these steps decides who plays: GetTotalExperienceAndModelNumList keeps only the
    // first typeNum gifts, so favourites are cut last.
    takeFrom(favoriteCardGroupIds);
    takeFrom(otherElementIds);
    // The rest keeps the level order of `owned`, equal levels in stored order, so that a level deals
    // the same set each time it is built.
    for (const UserElementModel& gift : owned) {
        if (taken.insert(gift.Id).second) ordered.push_back(gift);
    }
    return ordered;
}

// Takes the first typeNum gifts, deals the pieces among them in threes and works out each kind's
// experience. The set is empty when typeNum is not positive or the player owns no gift of the
// catalogue.
ElementController::GameElements ElementController::GetTotalExperienceAndModelNumList(
    int typeNum, int totalNum, const std::vector<int>& favoriteCardGroupIds,
    const std::vector<int>& otherElementIds) {
    GameElements set;
    if (typeNum <= 0) return set;
    std::vector<UserElementModel> gifts =
        GetAllUserElementConfigsWithFavoriteFirst(favoriteCardGroupIds, otherElementIds);
    if (static_cast<int>(gifts.size()) > typeNum) gifts.resize(static_cast<std::size_t>(typeNum));
    if (gifts.empty()) return set;

    // The triples are shared among the kinds actually dealt: a player who owns fewer gifts than the
    // level's kinds still gets the level's whole count, or the level could never be started.
    const int kinds = static_cast<int>(gifts.size());
    // Pieces left over from the division by 3 are not dealt. A total of 50 gives 16 triples; among
    // 5 kinds the share is 3 and the remainder 1, so the first kind gets 12 pieces and the others
    // 9 each, 48 in all.
    const int triples = std::max(0, totalNum) / 3;
    const int share = triples / kinds;
    const int remainder = triples % kinds;
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        const UserElementModel& gift = gifts[i];
        // Not checked for null, because the list built above holds only gifts with a catalogue
        // entry.
        const ElementModel* config = GetBaseElementConfig(gift.Id);
        const int baseExp = GetElementExp(gift.Id, 1.0f);
        const bool favourite = Contains(favoriteCardGroupIds, gift.Id);
        auto entry = std::make_shared<GameElementModel>();
        entry->UserElementData = gift;
        // A gift in both lists gets the type Fixed but keeps the favourite's double experience, as
        // the multiplier looks only at the favourites.
        if (Contains(otherElementIds, gift.Id)) {
            entry->Type = ElementMatchSourceType::Fixed;
        } else {
            entry->Type = favourite ? ElementMatchSourceType::CharFav : ElementMatchSourceType::Random;
        }
        const int pieces = 3 * share + (static_cast<int>(i) < remainder ? 3 : 0);
        entry->CountNoChange = pieces;
        entry->Count = pieces;
        // A favourite with a base of 10 and 12 pieces has a SingleExp of 20 and an Exp of 240.
        entry->FavoriteMultiplier = favourite ? 2 : 1;
        entry->SingleExp = baseExp * entry->FavoriteMultiplier;
        entry->BaseSingleExp = baseExp;
        entry->Exp = entry->SingleExp * pieces;
        entry->Tier = GameCommonController::GetLevelStage(config->ElementUpgradeId, gift.Level);
        entry->Rarity = GameCommonController::GetRarity(config->ElementUpgradeId) - 1;
        set.push_back(std::move(entry));
    }
    // With fewer triples than kinds the later kinds get no pieces (6 pieces among 4 kinds: 3, 3,
    // 0, 0). They count as 0 here, which avoids a division by zero.
    auto perPiece = [](const GameElementModel& e) {
        return e.Count > 0 ? static_cast<float>(e.Exp) / static_cast<float>(e.Count) : 0.0f;
    };
    // Groups the entries by Type in the enum's order, the lowest experience per piece first; equal
    // entries keep the order of the deal.
    std::stable_sort(set.begin(), set.end(), [&](const auto& a, const auto& b) {
        if (a->Type != b->Type) return a->Type < b->Type;
        return perPiece(*a) < perPiece(*b);
    });
    return set;
}

// Changes the entry in place and returns the same pointer, so every holder sees the new level and
// experience. A gift with no owned record keeps the record it had.
std::shared_ptr<GameElementModel> ElementController::UpdateGameElementModel(
    const std::shared_ptr<GameElementModel>& entry) {
    if (!entry) return entry;
    const int id = entry->UserElementData.Id;
    if (std::optional<UserElementModel> current = User().GetUserElementConfig(id))
        entry->UserElementData = *current;
    // The favourite bonus belongs to the entry, not to the gift's level: it stays through a refresh, or
    // the panel would judge a favourite at half its worth and buy upgrades it does not need.
    entry->FavoriteMultiplier = std::max(1, entry->FavoriteMultiplier);
    entry->BaseSingleExp = GetElementExp(id, 1.0f);
    entry->SingleExp = entry->BaseSingleExp * entry->FavoriteMultiplier;
    const ElementModel* config = GetBaseElementConfig(id);
    entry->Tier = GameCommonController::GetLevelStage(config ? config->ElementUpgradeId : 0,
                                                      entry->UserElementData.Level);
    // Uses the number dealt at the start, so the total does not depend on what Count holds by now.
    entry->Exp = entry->SingleExp * entry->CountNoChange;
    return entry;
}

namespace {

// The entries of the list that can be checked, refreshed: a gift outside the catalogue has no price
// and no panel record, so it is left out.
ElementController::GameElements Refreshed(const ElementController::GameElements& list) {
    ElementController::GameElements checked;
    for (const auto& entry : list) {
        if (!entry || !ElementController::GetBaseElementConfig(entry->UserElementData.Id)) continue;
        // The entry is the caller's own object, so a check also brings the list passed in up to
        // date.
        checked.push_back(ElementController::UpdateGameElementModel(entry));
    }
    return checked;
}

}  // namespace

// Picks the entries under recommendLevel and adds up the cost of lifting each one to it: a gift at
// level 3 with 5 recommended adds the costs at 3 and 4.
std::tuple<ElementController::GameElements, int, int> ElementController::CheckGiftsWithRecommendLevel(
    const GameElements& list, int recommendLevel) {
    GameElements below;
    long long coins = 0;
    for (const auto& entry : Refreshed(list)) {
        if (entry->UserElementData.Level >= recommendLevel) continue;
        below.push_back(entry);
        coins += GetUpgradeCost(entry->UserElementData.Id, recommendLevel).first;
    }
    return {std::move(below), ClampToInt(coins), recommendLevel};
}

std::pair<int, int> ElementController::GetUpgradeThresholdCost(const GameElementModel& entry,
                                                               int elementExpThreshold) {
    // A favourite needs only its share of the threshold at its own level.
    const int multiplier = std::max(1, entry.FavoriteMultiplier);
    // Rounded up so that the doubled value really reaches the threshold: 25 for a favourite
    // becomes 13, worth 26, where 12 would give only 24.
    const int baseThreshold = (elementExpThreshold + multiplier - 1) / multiplier;
    return GetUpgradeExpCost(entry.UserElementData.Id, baseThreshold);
}

std::tuple<ElementController::GameElements, int, int> ElementController::CheckGiftsWithThreshold(
    const GameElements& list, int elementExpThreshold, int recommendLevel) {
    GameElements below;
    long long coins = 0;
    int target = recommendLevel;
    for (const auto& entry : Refreshed(list)) {
        // SingleExp already includes the favourite bonus: with a base of 13, a favourite passes a
        // threshold of 25 and a plain gift does not.
        if (entry->SingleExp >= elementExpThreshold) continue;
        below.push_back(entry);
        const auto [cost, level] = GetUpgradeThresholdCost(*entry, elementExpThreshold);
        coins += cost;
        target = level;
    }
    return {std::move(below), ClampToInt(coins), target};
}

// Prices only the next step of each gift below the top level, since the detail asked for carries
// the cost at its current level. A gift without a panel record is still listed but adds no coins.
std::pair<ElementController::GameElements, int> ElementController::CheckGiftsWithAll(
    const GameElements& list) {
    GameElements below;
    long long coins = 0;
    for (const auto& entry : Refreshed(list)) {
        if (entry->UserElementData.Level >= kMaxElementLevel) continue;
        below.push_back(entry);
        if (std::optional<ElementModelInPanel> detail = GetElementDetail(entry->UserElementData.Id, false))
            coins += detail->Price;
    }
    return {std::move(below), ClampToInt(coins)};
}

}  // namespace game
