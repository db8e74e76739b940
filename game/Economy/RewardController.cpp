#include "game/Economy/RewardController.h"

#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/UserLevelController.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <charconv>

namespace game {

namespace {

// Names are matched exactly as the enumeration spells them.
template <class E>
E ExactName(const std::string& key, const char* what) {
    std::optional<E> value = engine::json::EnumFromName<E>(key);
    if (!value || engine::json::EnumName(*value) != key)
        throw InvalidRewardException(fmt::format("\"{}\" names no {}", key, what));
    return *value;
}

void Answer(const RewardController::PrizeCallback& callback, bool result) {
    if (callback) callback(result, 0);
}

}  // namespace

int RewardController::ParseAmount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty())
        throw InvalidRewardException(fmt::format("\"{}\" is not a whole number", text));
    return value;
}

void RewardController::Prize(PrizeType prizeType, int prizeNum, const std::string& prizeChildKey,
                             GetRewardWay comeType, const PrizeCallback& callback) {
    switch (prizeType) {
        case PrizeType::CURRENCY: {
            CURRENCY currency = ExactName<CURRENCY>(prizeChildKey, "currency");
            UserAssetsController::AddUserAssetsCurrencyDatas(currency, prizeNum, comeType,
                                                             [&callback](bool ok) {
                                                                 if (ok) Answer(callback, true);
                                                             });
            return;
        }
        case PrizeType::PROP: {
            PROP prop = ExactName<PROP>(prizeChildKey, "prop");
            UserAssetsController::AddUserAssetsPropDatas(prop, prizeNum, comeType,
                                                         [&callback](bool ok) { Answer(callback, ok); });
            return;
        }
        case PrizeType::ROLESHARDS:
            UserAssetsController::AddUserAssetsRoleShardsDatas(
                prizeNum, prizeChildKey, [&callback](bool ok) { Answer(callback, ok); });
            return;
        case PrizeType::SERVICE: {
            ServiceType service = ExactName<ServiceType>(prizeChildKey, "service");
            UserAssetsController::UpdateUserAssetsServiceDatas(
                service, prizeNum, [&callback](bool ok) { Answer(callback, ok); });
            return;
        }
        case PrizeType::ENERGY:
            UserAssetsController::AddUserAssetsEnergyDatas(prizeNum, comeType,
                                                           [&callback](bool ok) { Answer(callback, ok); });
            return;
        case PrizeType::EXPBONUS:
            UserLevelController::GrowExp(prizeNum, [&callback](bool rose, int) {
                if (rose) Answer(callback, true);
            });
            return;
        case PrizeType::BOX: {
            const int boxId = ParseAmount(prizeChildKey);
            UserAssetsController::AddUserAssetsBoxDatas(boxId, prizeNum,
                                                        [&callback](bool ok) { Answer(callback, ok); });
            return;
        }
        case PrizeType::None:
        case PrizeType::REWARDPOOL:
        case PrizeType::PUZZLE:
        case PrizeType::GIFT:
            return;
        case PrizeType::ROLE:
        case PrizeType::ELEMENT:
        case PrizeType::HEARTBEAT:
        case PrizeType::IMAGEPACK:
        case PrizeType::PHOTO:
        case PrizeType::ILLUSTRATION:
            break;
    }
    engine::Debug::LogError(fmt::format("[RewardController] A {} prize (\"{}\") is not granted by this build",
                                        engine::json::EnumName(prizeType), prizeChildKey));
}

void RewardController::Prize(const Reward& reward, GetRewardWay comeType) {
    Prize(reward.Type, ParseAmount(reward.Value), reward.Key, comeType);
}

}  // namespace game
