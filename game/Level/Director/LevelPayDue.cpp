#include "game/Level/Director/LevelPayDue.h"

#include "game/Core/EventManager.h"
#include "game/Core/SaveRecords.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/Panels/GiftTurnRewardPanel.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

CachedSaveRecord<std::vector<LevelPayDueModel>>& Kept() {
    static CachedSaveRecord<std::vector<LevelPayDueModel>> kept;
    return kept;
}

std::vector<LevelPayDueModel>& List() {
    return Kept().Get([] {
        std::string problem;
        auto list = SaveRecords::Load<std::vector<LevelPayDueModel>>(LevelPayDue::kSaveKey, &problem);
        if (!problem.empty())
            engine::Debug::LogError("[LevelPayDue] The dues of won levels could not be read: " + problem);
        return list.value_or(std::vector<LevelPayDueModel>{});
    });
}

std::shared_ptr<NormalRewardModel> Line(const char* currency, int amount) {
    auto line = std::make_shared<NormalRewardModel>();
    line->rewardType = PrizeType::CURRENCY;
    line->getRewardWay = GetRewardWay::SHANGDIAN;
    line->childKey = currency;
    line->rewardNumber = amount;
    return line;
}

void AddCurrency(CURRENCY currency, int amount) {
    bool saved = false;
    UserAssetsController::AddUserAssetsCurrencyDatas(currency, amount, GetRewardWay::Win,
                                                     [&saved](bool ok) { saved = ok; });
    if (!saved) throw std::runtime_error("the level's pay could not be saved");
}

}  // namespace

const std::vector<LevelPayDueModel>& LevelPayDue::Dues() {
    return List();
}

bool LevelPayDue::SaveDues() {
    return SaveRecords::Save(kSaveKey, List());
}

bool LevelPayDue::Add(const LevelPayDueModel& due) {
    List().push_back(due);
    if (SaveRecords::Save(kSaveKey, List())) return true;
    List().pop_back();
    UserAssetsClaimJournal::FailRunning("the pay due of the won level could not be saved");
    return false;
}

std::optional<LevelPayDue::Lines> LevelPayDue::Pay(int coins, int gems, bool overflow) {
    const bool doubled = UserAssetsController::HasPrivilege(GiftTurnRewardPanel::DoubleRewardPrivilege);
    const int coinsPaid = doubled ? coins * 2 : coins;
    const int gemsPaid = doubled ? gems * 2 : gems;
    Lines lines{Line("COIN", coinsPaid)};
    if (overflow) lines.push_back(Line("GEM", gemsPaid));
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        AddCurrency(CURRENCY::COIN, coinsPaid);
        if (overflow) AddCurrency(CURRENCY::GEM, gemsPaid);
        if (!List().empty()) {
            List().clear();
            if (!SaveRecords::Save(kSaveKey, List()))
                throw std::runtime_error("the paid level's due could not be cleared");
        }
    });
    if (!committed) {
        engine::Debug::LogError("[LevelPayDue] The level's pay was not saved; nothing was paid");
        return std::nullopt;
    }
    return lines;
}

bool LevelPayDue::PayLeftOver() {
    const std::vector<LevelPayDueModel> dues = Dues();
    if (dues.empty()) return false;
    long long coins = 0, gems = 0;
    bool overflow = false;
    for (const LevelPayDueModel& due : dues) {
        coins += due.CoinsNumber;
        if (due.IsOverflow) {
            gems += due.GemsNumber;
            overflow = true;
        }
    }
    auto batch = RewardPresentation::Begin();
    std::optional<Lines> lines = Pay(static_cast<int>(std::min<long long>(coins, 1'000'000'000)),
                                     static_cast<int>(std::min<long long>(gems, 1'000'000'000)), overflow);
    if (!lines) return false;
    engine::Debug::Log(fmt::format(
        "[LevelPayDue] Paid {0} won level(s) left unpaid by a stopped run: {1} coins{2}", dues.size(),
        (*lines)[0]->rewardNumber, overflow ? fmt::format(" and {0} gems", (*lines)[1]->rewardNumber) : ""));
    EventManager::ShowRewardsView(*lines, false, false, LAYERS::None);
    return true;
}

void LevelPayDue::ResetForTests() {
    Kept().Reset();
}

}  // namespace game
