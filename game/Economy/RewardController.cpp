/*
 * Decides what a reward box pays and hands the prizes to the controllers that keep them.
 * OpenBoxReward draws first and pays second: DrawRewardSlots picks entries by chance when the box
 * has a minimum number of items, otherwise the configured entries are tested against one shared
 * roll, and DrawEntry turns each into a concrete prize. ProcessOneTimeReward swaps an owned prize
 * for its substitute on the way. PayDrawnPrizes then grants the lines through Prize, inside one
 * journal claim with the opening's record. Malformed prizes raise InvalidRewardException, broken
 * box rules InvalidOperationException.
 */
#include "game/Economy/RewardController.h"

#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/RewardManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/ImagePacks/HeartbeatLevelController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleAddressableManager.h"

#include "engine/core/Random.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {

using engine::InvalidOperationException;

// Names are matched exactly as the enumeration spells them.
template <class E>
E ExactName(const std::string& key, const char* what) {
    // The parsed value is spelled back and compared, so a looser match by the parser does not
    // count: "COIN" passes as a currency, "coin" throws.
    std::optional<E> value = engine::json::EnumFromName<E>(key);
    if (!value || engine::json::EnumName(*value) != key)
        throw InvalidRewardException(fmt::format("\"{}\" names no {}", key, what));
    return *value;
}

// A range test: None has to stay the lowest kind and ILLUSTRATION the highest, or this bound must
// move with them.
bool IsKnownKind(PrizeType type) {
    const int value = static_cast<int>(type);
    return value >= static_cast<int>(PrizeType::None) && value <= static_cast<int>(PrizeType::ILLUSTRATION);
}

// "roleId-id", split at the first hyphen.
std::pair<std::string, std::string> SplitRoleKey(const std::string& key) {
    // "7-a-b" gives "7" and "a-b". The halves are not examined, so either may be empty; only a
    // missing hyphen throws.
    const std::size_t hyphen = key.find('-');
    if (hyphen == std::string::npos)
        throw InvalidRewardException(fmt::format("\"{}\" is no role id and id joined by \"-\"", key));
    return {key.substr(0, hyphen), key.substr(hyphen + 1)};
}

// What the key of a kind must name, checked before anything of the prize is granted.
void CheckKey(PrizeType type, const std::string& key) {
    switch (type) {
        case PrizeType::CURRENCY:
            (void)ExactName<CURRENCY>(key, "currency");
            return;
        case PrizeType::PROP:
            (void)ExactName<PROP>(key, "prop");
            return;
        case PrizeType::SERVICE:
            (void)ExactName<ServiceType>(key, "service");
            return;
        case PrizeType::ELEMENT:
        case PrizeType::BOX:
            (void)RewardController::ParseAmount(key);
            return;
        case PrizeType::PHOTO:
        case PrizeType::ILLUSTRATION:
            (void)SplitRoleKey(key);
            return;
        default:
            if (!IsKnownKind(type))
                throw InvalidRewardException(fmt::format("{} is no prize kind", static_cast<int>(type)));
            return;
    }
}

void Answer(const RewardController::PrizeCallback& callback, bool result) {
    if (callback) callback(result, 0);
}

// A grant that writes several save records runs in one claim of the assets' journal (or joins the one
// running); it answers once committed, false when the claim was refused or undone.
void InOneClaim(const RewardController::PrizeCallback& callback, const std::function<bool()>& grant) {
    // A grant that returns false does not undo the claim, which can still commit; the caller hears
    // false because both flags must hold. The answer is given after Apply has returned, not from
    // inside the grant.
    bool result = false;
    const bool committed = UserAssetsClaimJournal::Apply([&] { result = grant(); });
    Answer(callback, committed && result);
}

}  // namespace

int RewardController::ParseAmount(const std::string& text) {
    // from_chars takes no leading space or plus sign, and the end test refuses any rest: "12"
    // gives 12 and "-5" gives -5, while "", "+12", "12a" and "3000000000" (beyond int) throw.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty())
        throw InvalidRewardException(fmt::format("\"{}\" is not a whole number", text));
    return value;
}

// Runs the checks Prize makes on value and key, granting nothing. A true answer does not promise
// the grant: ownership, catalogue and save store are not asked. why is written only on a refusal.
bool RewardController::CanPrize(const Reward& reward, std::string* why) {
    try {
        (void)ParseAmount(reward.Value);
        CheckKey(reward.Type, reward.Key);
        return true;
    } catch (const InvalidRewardException& e) {
        if (why) *why = e.what();
        return false;
    }
}

// A bad key throws before any grant or answer. The lambdas hold callback by reference, so they are
// usable only until this method returns. A role, element or image pack held already answers true
// without a write.
void RewardController::Prize(PrizeType prizeType, int prizeNum, const std::string& prizeChildKey,
                             GetRewardWay comeType, const PrizeCallback& callback) {
    CheckKey(prizeType, prizeChildKey);
    switch (prizeType) {
        case PrizeType::CURRENCY:
            UserAssetsController::AddUserAssetsCurrencyDatas(ExactName<CURRENCY>(prizeChildKey, "currency"),
                                                             prizeNum, comeType,
                                                             [&callback](bool ok) { Answer(callback, ok); });
            return;
        case PrizeType::PROP:
            UserAssetsController::AddUserAssetsPropDatas(ExactName<PROP>(prizeChildKey, "prop"), prizeNum,
                                                         comeType,
                                                         [&callback](bool ok) { Answer(callback, ok); });
            return;
        case PrizeType::ROLESHARDS:
            UserAssetsController::AddUserAssetsRoleShardsDatas(
                prizeNum, prizeChildKey, [&callback](bool ok) { Answer(callback, ok); });
            return;
        case PrizeType::ROLE:
            // A role held already is the player's: nothing to save, and no failure.
            if (ImagePackGameController::GetUserRoleOrTheme(prizeChildKey)) return Answer(callback, true);
            InOneClaim(callback, [&] {
                bool added = false;
                ImagePackGameController::UnlockRoleOrTheme(
                    prizeChildKey, [&added](bool ok, int, const std::string&) { added = ok; });
                return added;
            });
            return;
        case PrizeType::ELEMENT: {
            const int id = ParseAmount(prizeChildKey);
            if (ElementController::GetUserElementConfig(id)) return Answer(callback, true);
            ElementController::UnlockElement(id, [&callback](bool ok) { Answer(callback, ok); });
            return;
        }
        case PrizeType::SERVICE: {
            const ServiceType service = ExactName<ServiceType>(prizeChildKey, "service");
            InOneClaim(callback, [&] {
                bool granted = false;
                UserAssetsController::UpdateUserAssetsServiceDatas(service, prizeNum,
                                                                   [&granted](bool ok) { granted = ok; });
                return granted;
            });
            return;
        }
        case PrizeType::ENERGY:
            UserAssetsController::AddUserAssetsEnergyDatas(prizeNum, comeType,
                                                           [&callback](bool ok) { Answer(callback, ok); });
            return;
        case PrizeType::EXPBONUS:
            Answer(callback, UserLevelController::GrowExp(prizeNum, {}));
            return;
        case PrizeType::HEARTBEAT:
            Answer(callback, HeartbeatLevelController::GrowExp(prizeNum, prizeChildKey, {}));
            return;
        case PrizeType::BOX:
            UserAssetsController::AddUserAssetsBoxDatas(ParseAmount(prizeChildKey), prizeNum,
                                                        [&callback](bool ok) { Answer(callback, ok); });
            return;
        case PrizeType::IMAGEPACK:
            if (ImagePackGameController::GetUserImagePackGameConfig(prizeChildKey))
                return Answer(callback, true);
            InOneClaim(callback, [&] {
                bool added = false;
                ImagePackGameController::UnlockImagePackGame(prizeChildKey,
                                                             [&added](bool ok) { added = ok; });
                return added;
            });
            return;
        case PrizeType::PHOTO: {
            const auto [roleId, photoId] = SplitRoleKey(prizeChildKey);
            // Captured by name: clang 14 (the fuzz build) cannot capture structured bindings.
            InOneClaim(callback, [&roleId = roleId, &photoId = photoId] {
                return ImagePackGameController::AddCharacterPhoto(roleId, photoId, 0, true);
            });
            return;
        }
        case PrizeType::ILLUSTRATION: {
            const auto [roleId, illustrationId] = SplitRoleKey(prizeChildKey);
            InOneClaim(callback, [&roleId = roleId, &illustrationId = illustrationId] {
                return ImagePackGameController::AddCharacterIllustration(roleId, illustrationId, 0, true);
            });
            return;
        }
        // Nothing is granted and the callback is not called, so a caller that needs an answer must
        // preset one, as PayDrawnPrizes does.
        case PrizeType::None:
        case PrizeType::REWARDPOOL:
        case PrizeType::PUZZLE:
        case PrizeType::GIFT:
            return;
    }
}

void RewardController::Prize(const Reward& reward, GetRewardWay comeType) {
    Prize(reward.Type, ParseAmount(reward.Value), reward.Key, comeType);
}

// ---- the one-time rule ----------------------------------------------------------------------------

namespace {

// What a prize's configuration record lacks costs only the substitute's scale.
int MissingQuality(PrizeType type, const std::string& key) {
    engine::Debug::LogWarning(fmt::format(
        "[RewardController] The owned {0} prize \"{1}\" has no configuration; its substitute is valued at "
        "quality 0",
        engine::json::EnumName(type), key));
    return 0;
}

}  // namespace

// Returns whether the prize is owned, and what to pay. {false, copy} is the prize as configured,
// for one of three reasons: its kind has no substitute, it is not owned, or its quality has no
// substitute. So an owned prize can be reported as not owned.
std::pair<bool, Reward> RewardController::ProcessOneTimeReward(const Reward& reward) {
    Reward copy;
    copy.Type = reward.Type;
    copy.Value = reward.Value;
    copy.Key = reward.Key;
    copy.ImageKey = reward.ImageKey;
    copy.RewardLevel = reward.RewardLevel;
    copy.RewardNumberDesc = reward.RewardNumberDesc;
    copy.RewardDesc = reward.RewardDesc;
    copy.Sprite = reward.Sprite;
    copy.ImageType = "PrizeSprite";

    // This look-up is only a gate, keyed by RewardLevel: without an entry the ownership checks are
    // skipped. The substitute itself is looked up below by quality.
    if (!GameCommonController::GetOnceRewardTurnOtherRewardConfigByPrizeType(reward.Type, reward.RewardLevel))
        return {false, copy};

    bool owned = false;
    int quality = 0;
    const std::string& key = reward.Key;
    switch (reward.Type) {
        case PrizeType::ROLE:
            owned = ImagePackGameController::GetUserRoleOrTheme(key) != nullptr;
            if (owned) {
                const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(key);
                quality = role ? static_cast<int>(role->Rarity) : MissingQuality(reward.Type, key);
            }
            break;
        case PrizeType::ELEMENT: {
            const int id = ParseAmount(key);
            owned = ElementController::GetUserElementConfig(id).has_value();
            if (owned) {
                const ElementModel* card = ElementController::GetBaseElementConfig(id);
                // An upgrade id of 3 gives quality 2; a missing record gives 0, the same as id 1.
                quality = card ? card->ElementUpgradeId - 1 : MissingQuality(reward.Type, key);
            }
            break;
        }
        case PrizeType::SERVICE:
            if (key == "VIP") {
                const int level = ParseAmount(reward.Value);
                const auto held = UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP);
                // An equal level is not owned unless it is 3. Holding 2, a VIP prize of 2 is paid
                // as configured, while one of 1 counts as owned with quality 0. Holding 3, each
                // VIP prize counts as owned.
                owned = held && (held->serviceLevel > level || held->serviceLevel == 3);
                quality = level - 1;
            }
            break;
        case PrizeType::IMAGEPACK:
            owned = ImagePackGameController::GetUserImagePackGameConfig(key) != nullptr;
            break;
        case PrizeType::PHOTO: {
            const auto [roleId, photoId] = SplitRoleKey(key);
            owned = ImagePackGameController::GetUserCharacterPhoto(roleId, photoId) != nullptr;
            if (owned) {
                auto photo = RoleAddressableManager::Instance()->FindPhoto(roleId, photoId);
                // One above the rarity's number, unlike roles and illustrations. The addition
                // applies to a found photo alone, so a missing record still gives 0.
                quality = photo ? static_cast<int>(photo->CharacterPhotoRarity) + 1
                                : MissingQuality(reward.Type, key);
            }
            break;
        }
        case PrizeType::ILLUSTRATION: {
            const auto [roleId, illustrationId] = SplitRoleKey(key);
            owned = ImagePackGameController::GetUserCharacterIllustration(roleId, illustrationId) != nullptr;
            if (owned) {
                auto item = RoleAddressableManager::Instance()->FindIllustration(roleId, illustrationId);
                quality =
                    item ? static_cast<int>(item->RoleIllustrationRarity) : MissingQuality(reward.Type, key);
            }
            break;
        }
        default:
            break;
    }
    if (!owned) return {false, copy};

    std::optional<Reward> substitute =
        GameCommonController::GetOnceRewardTurnOtherRewardConfigByPrizeType(reward.Type, quality);
    if (!substitute) return {false, copy};
    substitute->RewardLevel = reward.RewardLevel;
    engine::Debug::Log("[OpenBox]一次性奖励重复: " + Utils::ToJson(*substitute));
    return {true, std::move(*substitute)};
}

// ---- the draws ------------------------------------------------------------------------------------

namespace {

// The percentage roll: 0 to 99.99999 in steps of 0.00001.
double PercentageRoll() {
    // The integer draw excludes its upper end, so the highest roll is 9,999,999 / 100,000 =
    // 99.99999. Staying below 100 lets the test p < total succeed at the last of several chances
    // that add up to 100.
    return engine::Random::Range(0, 10'000'000) / 100'000.0;
}

// NaN has to fail here: added to a sum, it would make the later comparisons with 100 false and so
// slip past them.
bool IsPercent(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 100.0f;
}

bool IsCoin(const BoxRewardModel& entry) {
    return entry.Reward && entry.Reward->Type == PrizeType::CURRENCY && entry.Reward->Key == "COIN";
}

// A band roll against ascending upper bounds: 0 up to bounds[0], else the first i with
// bounds[i-1] < v <= bounds[i].
int BoundsIndex(const std::vector<float>& bounds, const char* rule) {
    // The roll is scaled to the last bound, so the bounds need not end at 100: with {2, 5, 10} a
    // random value of 0.35 gives v = 3.5 and index 1. A band of no width, such as the second of
    // {20, 20, 100}, is not hit. An empty list gives -1.
    if (bounds.empty()) {
        engine::Debug::LogError("概率区间列表为空！");
        return -1;
    }
    const float top = bounds.back();
    const float v = top * engine::Random::Value();
    engine::Debug::Log(fmt::format("[RewardController][{0}]随机值{1} 概率范围【{2}】", rule, v, top));
    if (v <= bounds[0]) return 0;
    for (std::size_t i = 1; i < bounds.size(); ++i)
        if (bounds[i - 1] < v && v <= bounds[i]) return static_cast<int>(i);
    engine::Debug::LogWarning(fmt::format("随机值{0}未命中任何概率区间（上限{1}），返回默认索引0", v, top));
    return 0;
}

// Increase and Decrease: bands whose widths are the amounts' weights.
int SteppedBandIndex(const RewardProbabilities& rp, int count, float direction, const char* rule) {
    // Turns weights into cumulative bounds. With base 10, step 5 and three amounts, Increase
    // weighs 10, 15, 20 and bounds at 10, 25, 45, so v = 22 picks index 1; Decrease weighs 10, 5,
    // 0 and bounds at 10, 15, 15, which leaves index 2 without a chance.
    if (count < 1) {
        engine::Debug::LogError(
            fmt::format("[RewardController][{0}] No amounts to choose from ({1})", rule, count));
        return -1;
    }
    std::vector<float> bounds;
    bounds.reserve(count);
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const double weight =
            static_cast<double>(rp.BaseValue) + direction * i * static_cast<double>(rp.ValueChangeStep);
        // A negative or non-finite weight counts as 0, which keeps the bounds from descending.
        total += std::isfinite(weight) ? std::max(0.0, weight) : 0.0;
        bounds.push_back(static_cast<float>(total));
    }
    return BoundsIndex(bounds, rule);
}

// Errors of the shared rules name the box they were raised for.
[[noreturn]] void RethrowForBox(int boxId, const InvalidOperationException& e) {
    // An error that already starts with the box prefix passes on unchanged, so the box is not
    // named twice when DrawRewardSlots catches a message its own fail wrote.
    const std::string what = e.what();
    if (what.rfind("宝箱 ", 0) == 0) throw e;
    throw InvalidOperationException(fmt::format("宝箱 {0}：{1}", boxId, what));
}

}  // namespace

const BoxModel* RewardController::GetBoxDatas(int boxId) {
    return RewardManager::Instance().GetBoxById(boxId);
}

const RewardPoolModel* RewardController::GetRewardPoolById(const std::string& rewardPoolId) {
    return RewardManager::Instance().GetRewardPoolById(rewardPoolId);
}

// Takes one percentage per outcome, not cumulative bounds. With {50, 30, 20} a roll of 65.2 is not
// below 50 but is below 80, so the index is 1. The list is checked before the roll, so a bad one
// throws on each call and not by luck.
int RewardController::GetPercentageIndex(const std::vector<float>& probabilities) {
    if (probabilities.empty()) throw InvalidOperationException("数量概率不能为空。");
    double sum = 0;
    for (float value : probabilities) {
        if (!IsPercent(value)) throw InvalidOperationException("数量概率必须在 0～100 之间。");
        sum += value;
    }
    if (std::fabs(sum - 100.0) > 0.00001) throw InvalidOperationException("数量概率合计必须为 100%。");
    const double p = PercentageRoll();
    double total = 0;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        total += probabilities[i];
        // The strict comparison keeps a chance of 0 out: with {0, 100} a roll of 0 goes to index
        // 1.
        if (p < total) return static_cast<int>(i);
    }
    // Left for a sum at the low edge of the tolerance, where the highest roll, 99.99999, may not
    // be below the total.
    throw InvalidOperationException("数量概率未覆盖随机值。");
}

int RewardController::GetFixedRewardNum(const RewardProbabilities& rp) {
    if (!rp.QuantityProbabilities.empty()) return GetPercentageIndex(rp.QuantityProbabilities);
    return BoundsIndex(rp.ProbabilityPerReward, "Fixed");
}

int RewardController::GetIncreaseRewardNum(const RewardProbabilities& rp, int count) {
    return SteppedBandIndex(rp, count, 1.0f, "Increase");
}

int RewardController::GetDecreaseRewardNum(const RewardProbabilities& rp, int count) {
    return SteppedBandIndex(rp, count, -1.0f, "Decrease");
}

// Returns the amount itself, not the index: the amounts 3 to 7 come in as count 5 and startNum 3,
// and index 2 gives 5. One of the two lists must be filled even for the stepped and random rules,
// which do not read them; otherwise the answer is -1.
int RewardController::GetRewardNum(const RewardProbabilities* rp, int count, int startNum) {
    if (!rp || (rp->ProbabilityPerReward.empty() && rp->QuantityProbabilities.empty())) {
        engine::Debug::LogError("概率配置为空！");
        return -1;
    }
    int index = 0;
    switch (rp->ValueChangeRule) {
        case ValueChangeRule::Fixed:
            // Each percentage stands for one amount, so a range from 3 to 7 needs five. An extra
            // one could pay more than the maximum, and a missing one would shut an amount out.
            if (!rp->QuantityProbabilities.empty() &&
                rp->QuantityProbabilities.size() != static_cast<std::size_t>(std::max(count, 0)))
                throw InvalidOperationException("数量概率项数必须与最小到最大数量的取值个数一致。");
            index = GetFixedRewardNum(*rp);
            break;
        case ValueChangeRule::Increase:
            index = GetIncreaseRewardNum(*rp, count);
            break;
        case ValueChangeRule::Decrease:
            index = GetDecreaseRewardNum(*rp, count);
            break;
        case ValueChangeRule::Random:
            index = engine::Random::Range(0, count);
            break;
        default:
            return 0;
    }
    // A rule without bands has no amount, and no amount is paid as "-1".
    return index < 0 ? -1 : startNum + index;
}

// Gives one entry per slot, in the order drawn; the fallback and COIN entries can repeat.
// Guaranteed entries take no part in the rolls, and of them only the fallback can appear in the
// result. Amounts and ownership are settled later, in DrawEntry.
std::vector<BoxRewardModel> RewardController::DrawRewardSlots(const BoxModel& box) {
    static const std::vector<BoxRewardModel> kNone;
    const std::vector<BoxRewardModel>& entries = box.BoxRewardModels ? *box.BoxRewardModels : kNone;
    auto fail = [&box](const char* text) {
        throw InvalidOperationException(fmt::format(fmt::runtime(text), box.Id));
    };
    const char* kNoFallback = "宝箱 {0} 缺少奖励项数概率或保底金币配置。";

    // 1. The fallback: the first guaranteed COIN entry.
    std::size_t fallback = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].IsGuaranteed && IsCoin(entries[i])) {
            fallback = i;
            break;
        }
    }
    if (fallback == entries.size()) fail(kNoFallback);

    // 2. The number of slots.
    int extra = 0;
    try {
        // The index drawn is the number of extra slots: with chances {70, 20, 10} and a minimum of
        // 3, a roll of 85 gives index 1 and so 4 slots.
        if (!box.RewardItemCountChances.empty())
            extra = GetPercentageIndex(box.RewardItemCountChances);
        else if (box.RewardItemCountProbabilities.empty())
            fail(kNoFallback);
        else
            extra = BoundsIndex(box.RewardItemCountProbabilities, "Fixed");
    } catch (const InvalidOperationException& e) {
        RethrowForBox(box.Id, e);
    }
    const int slots = extra + box.MinRewardItems;

    // 3-5. Own chances when any drawable entry sets one; then every drawable entry must.
    const bool ownChances = std::any_of(entries.begin(), entries.end(), [](const BoxRewardModel& e) {
        // What counts is that a chance is set, not its size: one entry with a chance of 0 switches
        // the box to own chances.
        return !e.IsGuaranteed && e.RewardProbabilities && e.RewardProbabilities->Probability;
    });
    std::vector<double> weights(entries.size(), 0.0);
    double sum = 0;
    if (ownChances) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const BoxRewardModel& e = entries[i];
            if (e.IsGuaranteed) continue;
            // An entry left on a range would have no weight here and could not be drawn, so mixing
            // is refused.
            if (!e.RewardProbabilities || !e.RewardProbabilities->Probability)
                fail("宝箱 {0} 不能混用独立概率和旧区间。");
            const float chance = *e.RewardProbabilities->Probability;
            if (!IsPercent(chance)) fail("宝箱 {0} 的奖励概率必须在 0～100 之间。");
            weights[i] = chance;
            sum += chance;
        }
    }
    // Less than 100 is allowed, and the rest goes to the fallback: with chances of 30 and 45,
    // rolls from 75 up give the guaranteed coins.
    if (sum > 100.00001) fail("宝箱 {0} 的奖励概率合计不能超过 100%。");

    // 6. Each slot rolls on its own; nothing drawn, or an entry again (but COIN), is the fallback.
    std::vector<std::size_t> drawn;
    drawn.reserve(std::max(slots, 0));
    for (int s = 0; s < slots; ++s) {
        const double p = PercentageRoll();
        std::size_t pick = entries.size();
        double total = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const BoxRewardModel& e = entries[i];
            if (e.IsGuaranteed) continue;
            // Own chances are stacked in entry order: with 30 and 45, p = 40 is not below 30 but
            // is below 75 and picks the second entry. The older ranges are tested as they stand,
            // and the first that fits wins.
            if (ownChances) {
                total += weights[i];
                if (p < total) {
                    pick = i;
                    break;
                }
            } else if (const auto& rp = e.RewardProbabilities; rp && rp->BaseProbability.size() == 2 &&
                                                               rp->BaseProbability[0] < p &&
                                                               p <= rp->BaseProbability[1]) {
                pick = i;
                break;
            }
        }
        if (pick == entries.size()) {
            pick = fallback;
        } else if (std::find(drawn.begin(), drawn.end(), pick) != drawn.end() && !IsCoin(entries[pick])) {
            pick = fallback;
        }
        drawn.push_back(pick);
    }
    std::vector<BoxRewardModel> out;
    out.reserve(drawn.size());
    for (std::size_t i : drawn) out.push_back(entries[i]);
    return out;
}

namespace {

bool InRange(const BoxRewardModel& entry, float r) {
    const auto& rp = entry.RewardProbabilities;
    // An entry with fewer than two bounds has no range and is never drawn.
    return rp && rp->BaseProbability.size() >= 2 && rp->BaseProbability[0] < r && r <= rp->BaseProbability[1];
}

// Type and key decide, the amount does not. The list holds prizes as drawn, so one that became its
// substitute is found under the substitute's key, not its original one.
bool InList(const std::vector<IsHasRewardModel>& list, PrizeType type, const std::string& key) {
    return std::any_of(list.begin(), list.end(), [&](const IsHasRewardModel& m) {
        return m.Reward.Type == type && m.Reward.Key == key;
    });
}

// One entry of an opening: the prize it pays, or none when it pays nothing this time.
std::optional<IsHasRewardModel> DrawEntry(int boxId, const BoxRewardModel& entry, float r, bool slotMode,
                                          const std::vector<IsHasRewardModel>& list) {
    // list is the opening so far and r the shared roll; in slotMode the entry was picked already
    // and r is not tested. An empty answer skips this entry while the opening goes on.
    if (!entry.Reward) {
        engine::Debug::LogError(
            fmt::format("[RewardController] Box {0} has an entry without a prize", boxId));
        return std::nullopt;
    }
    const Reward& configured = *entry.Reward;
    Reward prize;
    prize.Type = configured.Type;
    prize.Value = configured.Value;
    prize.Key = configured.Key;
    prize.ImageKey = configured.ImageKey;
    prize.RewardLevel = configured.RewardLevel;
    bool owned = false;
    bool amountSettled = false;

    // One-time prizes: a repeat within the opening is flagged owned (and paid again); a prize the
    // player owns already becomes its substitute.
    auto oneTime = [&](const Reward& candidate, bool repeats) {
        auto [isOwned, result] = RewardController::ProcessOneTimeReward(candidate);
        owned = repeats || isOwned;
        // The rule's result replaces the whole prize, amount included, so amountSettled turns off
        // the amount roll below.
        prize = std::move(result);
        amountSettled = true;
    };
    switch (configured.Type) {
        case PrizeType::ROLE:
        case PrizeType::ELEMENT:
            oneTime(configured, InList(list, configured.Type, configured.Key));
            break;
        case PrizeType::REWARDPOOL: {
            const RewardPoolModel* pool = RewardController::GetRewardPoolById(configured.Key);
            if (!pool) return std::nullopt;
            prize.ImageKey.reset();
            const PrizeType kind = pool->RewardType;
            const bool keyed = kind == PrizeType::PROP || kind == PrizeType::ROLE ||
                               kind == PrizeType::ELEMENT || kind == PrizeType::PHOTO ||
                               kind == PrizeType::ILLUSTRATION;
            // A pool of another kind leaves the line a REWARDPOOL prize, which Prize neither
            // grants nor answers.
            if (!keyed) break;
            if (pool->RewardIds.empty()) {
                engine::Debug::LogError(fmt::format(
                    "[RewardController] Reward pool \"{0}\" of box {1} names no prizes", pool->Id, boxId));
                return std::nullopt;
            }
            prize.Type = kind;
            prize.Key = pool->RewardIds[engine::Random::Range(0, static_cast<int>(pool->RewardIds.size()))];
            // Props come in amounts and go on to the amount roll; the other kinds go through the
            // one-time rule with the key just picked.
            if (kind != PrizeType::PROP) oneTime(prize, InList(list, kind, prize.Key));
            break;
        }
        case PrizeType::SERVICE:
            if (configured.Key == "VIP") {
                const bool repeats = std::any_of(list.begin(), list.end(), [](const IsHasRewardModel& m) {
                    return m.Reward.Type == PrizeType::SERVICE && m.Reward.Key == "VIP" &&
                           m.Reward.Value == "3";
                });
                oneTime(configured, repeats);
            }
            break;
        default:
            break;
    }

    int amount = 0;
    // Rolled before the range test below, so an amount rule that throws stops the opening even
    // when its entry would have missed. Equal bounds roll nothing and keep the configured value.
    if (!amountSettled) {
        if (entry.MaxRewardCount > entry.MinRewardCount) {
            // Counted in 64 bits, since the span between two int bounds can exceed int:
            // -2,000,000,000 to 2,000,000,000 holds 4,000,000,001 amounts. Such a span gets -1,
            // and the entry is left out.
            const std::int64_t count = std::int64_t{entry.MaxRewardCount} - entry.MinRewardCount + 1;
            const RewardProbabilities* rp = entry.RewardProbabilities ? &*entry.RewardProbabilities : nullptr;
            amount = count > std::numeric_limits<int>::max()
                         ? -1
                         : RewardController::GetRewardNum(rp, static_cast<int>(count), entry.MinRewardCount);
            prize.Value = std::to_string(amount);
        } else {
            prize.Value = configured.Value;
        }
    }

    const std::string kindName(engine::json::EnumName(configured.Type));
    if (entry.IsGuaranteed) {
        engine::Debug::Log(
            fmt::format("[RewardController{0}] 保证礼盒奖励：奖励类型 {1} 数量 {2} 奖励key {3}", boxId,
                        kindName, configured.Value, configured.Key));
    } else if (!slotMode && !InRange(entry, r)) {
        return std::nullopt;
    }
    if (!amountSettled && amount == -1 && entry.MaxRewardCount > entry.MinRewardCount) {
        engine::Debug::LogError(fmt::format(
            "[RewardController] Box {0}: the {1} prize \"{2}\" has no amount rules and is left out", boxId,
            kindName, configured.Key));
        return std::nullopt;
    }
    if (!entry.IsGuaranteed) {
        engine::Debug::Log(
            fmt::format("[RewardController{0}] 随机礼盒奖励：奖励类型 {1}-{2} 数量 {3} 奖励key {4}", boxId,
                        kindName, engine::json::EnumName(prize.Type), prize.Value, prize.Key));
    }
    IsHasRewardModel kept;
    kept.IsHas = owned;
    kept.Reward = std::move(prize);
    return kept;
}

}  // namespace

std::vector<IsHasRewardModel> RewardController::OpenBoxReward(int boxId, GetBoxWay way,
                                                              const std::string& key, bool settle) {
    // Without settle the drawn lines come back unpaid and unrecorded. An unknown or empty box
    // gives an empty list, not an error.
    const BoxModel* box = GetBoxDatas(boxId);
    if (!box || !box->BoxRewardModels || box->BoxRewardModels->empty()) return {};

    // One roll for the whole box: outside slot mode the entries share r, so overlapping ranges pay
    // together. With r = 40, entries on 0 to 50 and 30 to 60 both pay and one on 50 to 100 does
    // not. In slot mode r decides nothing but is still logged and saved with the record.
    const float r = engine::Random::Range(0.01f, 100.01f);
    const bool slotMode = box->MinRewardItems > 0;
    std::vector<BoxRewardModel> slots;
    if (slotMode) slots = DrawRewardSlots(*box);
    const std::vector<BoxRewardModel>& entries = slotMode ? slots : *box->BoxRewardModels;
    engine::Debug::Log(fmt::format("[RewardController] 宝箱ID：{0} 随机值：{1}", boxId, r));

    std::vector<IsHasRewardModel> list;
    for (const BoxRewardModel& entry : entries) {
        try {
            if (auto prize = DrawEntry(boxId, entry, r, slotMode, list)) list.push_back(std::move(*prize));
        } catch (const InvalidRewardException& e) {
            // A prize whose key the one-time rule cannot read costs only itself.
            engine::Debug::LogError(
                fmt::format("[RewardController] Box {0}: a prize is left out: {1}", boxId, e.what()));
        } catch (const InvalidOperationException& e) {
            RethrowForBox(boxId, e);
        }
    }
    if (!settle || list.empty()) return list;

    std::vector<IsHasRewardModel> paid;
    // Payment and record share one claim, and throwing inside it undoes both. When every line was
    // refused, nothing is recorded and the empty result is returned without an error.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        paid = PayDrawnPrizes(boxId, list);
        if (paid.empty()) return;
        if (!UserOpenBoxManager::Instance().AddUserOpenBoxDatas(way, key, boxId, r, paid))
            throw std::runtime_error("the opening could not be recorded");
    });
    if (!committed)
        throw InvalidOperationException(fmt::format(
            "[RewardController] The opening of box {0} could not be settled; nothing was paid", boxId));
    return paid;
}

std::vector<IsHasRewardModel> RewardController::PayDrawnPrizes(int boxId,
                                                               const std::vector<IsHasRewardModel>& lines) {
    // Returns the lines that went through, in order. It has to run inside a claim: when a refused
    // write makes it throw, the grants already made are left for that claim to undo.
    std::vector<IsHasRewardModel> paid;
    for (const IsHasRewardModel& m : lines) {
        std::string why;
        // Asked first, so that a malformed line does not make ParseAmount or Prize throw below and
        // take the other prizes with it.
        if (!CanPrize(m.Reward, &why)) {
            engine::Debug::LogError(fmt::format(
                "[RewardController] Box {0}: a prize cannot be paid and is left out: {1}", boxId, why));
            continue;
        }
        // Kinds with no record of their own are not answered.
        bool answered = true;
        // Read anew for each line: the counter tells whether this very grant met a refused write,
        // which a false answer alone does not say.
        const std::uint64_t refusedBefore = SaveRecords::RefusedWrites();
        Prize(m.Reward.Type, ParseAmount(m.Reward.Value), m.Reward.Key, GetRewardWay::BOX,
              [&answered](bool ok, int) { answered = ok; });
        if (answered) {
            paid.push_back(m);
            continue;
        }
        // A store that refused a write undoes the whole opening; a prize the rules refuse (a role the
        // configuration no longer has, a gift outside the catalogue, a service below the level held)
        // costs only itself.
        if (SaveRecords::RefusedWrites() != refusedBefore)
            throw std::runtime_error(fmt::format("the {0} prize \"{1}\" could not be saved",
                                                 engine::json::EnumName(m.Reward.Type), m.Reward.Key));
        engine::Debug::LogWarning(
            fmt::format("[RewardController] Box {0}: the {1} prize \"{2}\" is refused and left out", boxId,
                        engine::json::EnumName(m.Reward.Type), m.Reward.Key));
    }
    return paid;
}

// Lists what a box may hold, without a roll or a payment; pools stay unopened. An entry without a
// prize still yields a line, with its flags and a default prize.
std::vector<IsHasRewardModel> RewardController::GetAllPossibleRewards(int boxId, bool IsShow) {
    engine::Debug::Log(fmt::format("[RewardController] 获取宝箱ID：{0}", boxId));
    std::vector<IsHasRewardModel> out;
    const BoxModel* box = GetBoxDatas(boxId);
    if (!box) {
        engine::Debug::Log("[RewardController] 宝箱不存在");
        return out;
    }
    if (!box->BoxRewardModels || box->BoxRewardModels->empty()) {
        engine::Debug::Log("[RewardController] 宝箱奖励模型为空");
        return out;
    }
    for (const BoxRewardModel& entry : *box->BoxRewardModels) {
        if (IsShow && !entry.IsShow) continue;
        IsHasRewardModel m;
        if (entry.Reward) {
            const Reward& prize = *entry.Reward;
            // Ownership is looked up for roles, elements and VIP level 3; other kinds, photos and
            // image packs included, keep the default flag.
            switch (prize.Type) {
                case PrizeType::ROLE:
                    m.IsHas = ImagePackGameController::GetUserRoleOrTheme(prize.Key) != nullptr;
                    break;
                case PrizeType::ELEMENT: {
                    // Parsed without ParseAmount, whose exception would cost the whole list; a key
                    // that is no number just counts as not held.
                    int id = 0;
                    const char* end = prize.Key.data() + prize.Key.size();
                    auto [ptr, error] = std::from_chars(prize.Key.data(), end, id);
                    m.IsHas = error == std::errc() && ptr == end && !prize.Key.empty() &&
                              ElementController::GetUserElementConfig(id).has_value();
                    break;
                }
                case PrizeType::SERVICE:
                    if (prize.Key == "VIP" && prize.Value == "3") {
                        const auto held = UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP);
                        m.IsHas = held && held->serviceLevel == 3;
                    }
                    break;
                default:
                    break;
            }
            m.Reward = prize;
        }
        m.IsShow = entry.IsShow;
        m.IsGrand = entry.IsGrand;
        m.IsGuaranteed = entry.IsGuaranteed;
        out.push_back(std::move(m));
    }
    engine::Debug::Log(fmt::format("[RewardController] 奖励数量：{0}", out.size()));
    return out;
}

}  // namespace game
