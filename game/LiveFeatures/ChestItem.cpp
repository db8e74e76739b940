/*
 * Fills a chest row from its reward and state, then turns a tap into a claim by one of two routes.
 * The direct route goes through Claim, which calls the chest data manager, lowers the badge and
 * presents the prize. The advert route splits the work: the registered grant handler claims by
 * chest id alone, while the advert callback handles the row and presents the prize if it is still
 * there. Both routes meet in ClaimChest, whose result decides whether anything is shown as paid.
 */
#include "game/LiveFeatures/ChestItem.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/RewardUnit.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/LiveFeatures/FreeChestPanel.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/UserLocalChestDataManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

namespace {

// The status value is the index into the table, so the names must stay in the enum's order: 3
// gives "Completed". A value outside 0 to 9 gives "Unknown" instead of reading past the array.
const char* StatusName(AdStatus status) {
    static constexpr const char* kNames[] = {"Loading", "Ready",      "Showing",    "Completed",
                                             "Skipped", "LoadFailed", "ShowFailed", "NotReady",
                                             "Clicked", "RevenuePaid"};
    const int i = static_cast<int>(status);
    return i >= 0 && i < 10 ? kNames[i] : "Unknown";
}

}  // namespace

// Sets the locked look that SetVlaue builds on: SetVlaue can hide the lock and show the done mask,
// but does not turn either back.
void ChestItem::OnEnable() {
    for (engine::GameObject* marker : {free.get(), tv.get(), doneMask.get()})
        if (marker) marker->SetActive(false);
    if (engine::GameObject* lock = lockMask.get()) lock->SetActive(true);
}

void ChestItem::SetVlaue(int chestId, bool chestIsFree, bool isReceive, bool isDone,
                         const game::Reward& prizeType) {
    id = chestId;
    isFree = chestIsFree;
    reward = prizeType;
    normalRewardModel = std::make_shared<NormalRewardModel>();
    normalRewardModel->getRewardWay = GetRewardWay::DAILYBOX;
    normalRewardModel->childKey = reward.Key;
    normalRewardModel->rewardType = reward.Type;
    // An amount that cannot be parsed is logged and the row is still filled; the label below uses
    // the raw text, so "50" shows as "×50" without depending on the parse.
    try {
        normalRewardModel->rewardNumber = RewardController::ParseAmount(reward.Value);
    } catch (const std::exception&) {
        engine::Debug::LogError(
            fmt::format("[FreeChest] Chest {0} has an amount that is no integer: {1}", id, reward.Value));
    }
    if (RewardUnit* unit = iron.get()) unit->SetData(reward, false, false);
    numstring = "×" + reward.Value;
    if (engine::Text* text = num.get()) text->SetText(numstring);
    if (engine::GameObject* marker = free.get()) marker->SetActive(isFree);
    if (engine::GameObject* marker = tv.get()) marker->SetActive(!isFree);
    engine::Button* button = cilckButton.get();
    if (button) button->SetInteractable(false);
    if (isReceive) {
        if (button) button->SetInteractable(true);
        if (engine::GameObject* lock = lockMask.get()) lock->SetActive(false);
    }
    // Comes after the isReceive step so that done wins when both flags are set: the button ends up
    // disabled.
    if (isDone) {
        if (button) button->SetInteractable(false);
        if (engine::GameObject* done = doneMask.get()) done->SetActive(true);
        if (engine::GameObject* lock = lockMask.get()) lock->SetActive(false);
    }
}

// Returns true only for Paid. NotClaimable rebuilds the rows without a message, and any other
// failure shows an error first; the badge is left alone in both cases.
bool ChestItem::Claim() {
    const UserLocalChestDataManager::ClaimResult result = UserLocalChestDataManager::ClaimChest(id);
    if (result != UserLocalChestDataManager::ClaimResult::Paid) {
        if (result != UserLocalChestDataManager::ClaimResult::NotClaimable)
            ToastsManager::ShowError(LocaleManager::Text("Claim_failed"));
        FreeChestPanel::RunReceiveButtonRefreshView();
        return false;
    }
    HongdianManager::Instance().DecreaseHongdian(
        HongdianKeyController::GetFunctionIconKey(FunctionEnum::DailyBoxIcon), 1);
    Present();
    return true;
}

void ChestItem::Present() {
    // Copied first: the rebuild destroys this row.
    const std::shared_ptr<NormalRewardModel> line = normalRewardModel;
    FreeChestPanel::RunReceiveButtonRefreshView();
    if (line) EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
}

void ChestItem::AddPrizeNum() {
    HongdianManager::Instance().DecreaseHongdian(
        HongdianKeyController::GetFunctionIconKey(FunctionEnum::DailyBoxIcon), 1);
}

void ChestItem::ButtonClickEvent() {
    auto batch = RewardPresentation::Begin();
    if (Audio* audio = Audio::Instance()) audio->Play(audio->clickAudio);
    if (isFree) {
        Claim();
        return;
    }
    if (engine::Button* button = cilckButton.get()) button->SetInteractable(false);  // one advert at a time
    // The advert can outlast the row, so the callback holds a Ref and checks it before use; the id
    // is copied for the grant.
    engine::Ref<ChestItem> self = this;
    const int chestId = id;
    // The claim is saved by the advert's grant when the reward is earned; the row presents it once.
    RegisterAdvertGrant();  // registered at start-up too, for a grant left by a stopped run
    RewardedAdGrant grant{kAdvertGrantKind, std::to_string(chestId)};
    // Taken before the grant is moved into the call below, so the callback can read what the grant
    // handler recorded.
    auto outcome = grant.outcome;
    RewardedAdManager::ShowRewardedAd(
        [self, outcome](AdStatus status, const std::string& message, double amount) {
            auto inner = RewardPresentation::Begin();
            engine::Debug::Log(fmt::format("调用广告回调状态: {0}, 信息: {1}, 奖励金额: {2}",
                                           StatusName(status), message, amount));
            // A status that does not end the request leaves the button disabled.
            if (!EndsAdRequest(status)) return;
            ChestItem* row = self.get();
            // TakePresentation is asked even when the row is gone; the prize is then left without
            // a popup from here.
            if (status == AdStatus::Completed && outcome->TakePresentation()) {
                if (row) row->Present();
                return;
            }
            if (status == AdStatus::Completed && !outcome->granted)
                ToastsManager::ShowError(LocaleManager::Text("Claim_failed"));
            // Reached when nothing was presented, so the chest can be tapped again.
            if (row)
                if (engine::Button* button = row->cilckButton.get()) button->SetInteractable(true);
        },
        AdStage::Default, "FreeChest" + std::to_string(chestId), std::move(grant));
}

// The handler captures no row and works from the stored id, such as "3", so it can pay with no
// panel open.
void ChestItem::RegisterAdvertGrant() {
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string& data, std::string&) {
        int chestId = 0;
        try {
            chestId = std::stoi(data);
        } catch (...) {
            engine::Debug::LogError("[FreeChest] The advert chest's id cannot be read: " + data);
            return RewardedAdGrants::Paid::Nothing;
        }
        switch (UserLocalChestDataManager::ClaimChest(chestId)) {
            case UserLocalChestDataManager::ClaimResult::Paid:
                // The badge drops only once the claim is committed, unlike the direct route, where
                // ClaimChest has already returned.
                UserAssetsClaimJournal::AfterCommit([] {
                    HongdianManager::Instance().DecreaseHongdian(
                        HongdianKeyController::GetFunctionIconKey(FunctionEnum::DailyBoxIcon), 1);
                });
                return RewardedAdGrants::Paid::Paid;
            // Kept apart from Nothing so the caller can tell a failed save from a chest that had
            // nothing to pay.
            case UserLocalChestDataManager::ClaimResult::NotSaved:
                return RewardedAdGrants::Paid::NotSaved;
            default:
                return RewardedAdGrants::Paid::Nothing;
        }
    });
}

}  // namespace game
