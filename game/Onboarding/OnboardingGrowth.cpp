#include "game/Onboarding/OnboardingGrowth.h"

#include "game/Economy/BoxBlindData.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRewardJournal.h"
#include "game/UI/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

#include <exception>
#include <stdexcept>

namespace game {

namespace {

// Which saved fields a lesson's draw uses.
struct DrawSlot {
    const char* tag;
    const char* key;
    std::vector<IsHasRewardModel> OnboardingProgress::*rewards;
    // Stores the box when the draw is made (the growth lesson fixes its box by drawing it).
    bool storesBox;
    void (*settle)(OnboardingProgress&);
};

const DrawSlot kGrowth{"growth", OnboardingGrowth::DrawTransactionId, &OnboardingProgress::GrowthDrawRewards,
                       true, [](OnboardingProgress& p) { p.GrowthDrawSettled = true; }};
const DrawSlot kFailureGrowth{"failure-growth", OnboardingFailureGrowth::DrawTransactionId,
                              &OnboardingProgress::FailureGrowthDrawRewards, false,
                              [](OnboardingProgress& p) {
                                  p.FailureGrowthDrawSettled = true;
                                  p.FailureGrowthAfterDrawPending = true;
                              }};

// Clears the lesson's drawing mark however the draw ends.
struct DrawingMark {
    bool& mark;
    explicit DrawingMark(bool& m) : mark(m) { mark = true; }
    ~DrawingMark() { mark = false; }
};

std::optional<std::vector<IsHasRewardModel>> PayDraw(const DrawSlot& slot, int boxId) {
    const std::string tag =
        std::string("[OnboardingDrawEntitlements] The ") + slot.tag + " draw of box " + std::to_string(boxId);
    try {
        OnboardingProgress* progress = OnboardingController::Progress();
        if (!progress) return std::nullopt;
        // 1. and 2. The lines are drawn once and kept: a payout that was put back pays them again.
        if ((progress->*slot.rewards).empty()) {
            std::vector<IsHasRewardModel> lines =
                RewardController::OpenBoxReward(boxId, GetBoxWay::BOXBLIND, slot.key, false);
            if (lines.empty()) {
                engine::Debug::LogWarning(tag + " gave nothing; the free draw stays");
                return std::nullopt;
            }
            progress->*slot.rewards = lines;
            if (slot.storesBox) progress->GrowthDrawBoxId = boxId;
            if (!OnboardingController::Save()) {
                // Paying a draw the store did not keep would let a restart draw other lines.
                progress = OnboardingController::Progress();
                if (progress) {
                    (progress->*slot.rewards).clear();
                    if (slot.storesBox) progress->GrowthDrawBoxId = -1;
                }
                engine::Debug::LogError(tag + " could not be saved; nothing was paid");
                return std::nullopt;
            }
        }
        // 3. to 5. Paid and recorded all together, or not at all.
        std::vector<IsHasRewardModel> paid;
        const bool committed = OnboardingRewardJournal::Apply([&] {
            OnboardingProgress* p = OnboardingController::Progress();
            if (!p) throw std::runtime_error("the player's game data is not loaded");
            paid = p->*slot.rewards;
            for (const IsHasRewardModel& line : paid) RewardController::Prize(line.Reward, GetRewardWay::BOX);
            if (!UserOpenBoxManager::Instance().AddUserOpenBoxDatas(GetBoxWay::BOXBLIND, slot.key, boxId, 0,
                                                                    paid))
                throw std::runtime_error("the box history could not be saved");
            p = OnboardingController::Progress();
            if (!p) throw std::runtime_error("the player's game data is not loaded");
            slot.settle(*p);
            if (!OnboardingController::Save())
                throw std::runtime_error("the tutorial progress could not be saved");
        });
        if (!committed) {
            engine::Debug::LogError(tag + " was not paid; it stays free");
            return std::nullopt;
        }
        return paid;
    } catch (const std::exception& e) {
        engine::Debug::LogError(tag + " failed: " + e.what());
        return std::nullopt;
    }
}

bool GuidesOn(OnboardingTrigger trigger) {
    return OnboardingController::OperationGuidesEnabled() &&
           !OnboardingController::GuideConfig().DisablesTrigger(trigger);
}

}  // namespace

// ---- growth -----------------------------------------------------------------------------------------

bool OnboardingGrowth::Active() {
    if (!GuidesOn(OnboardingTrigger::Growth) || OnboardingController::GuideDone("growth")) return false;
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress || progress->GrowthStage == OnboardingGrowthStage::None ||
        progress->GrowthStage == OnboardingGrowthStage::Complete)
        return false;
    const Pages* pages = Pages::Instance();
    return pages && pages->IsLayerActive(LAYERS::ElementLevelMaybeLowWarning);
}

bool OnboardingGrowth::SetStage(OnboardingGrowthStage stage) {
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return false;
    progress->GrowthStage = stage;
    progress->GuideVersion = 2;
    return OnboardingController::Save();
}

void OnboardingGrowth::Confirm() {
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return;
    switch (progress->GrowthStage) {
        case OnboardingGrowthStage::Introduction:
            SetStage(progress->GrowthDrawSettled && progress->GrowthReplayWithoutSpending
                         ? OnboardingGrowthStage::Review
                         : OnboardingGrowthStage::Box);
            break;
        case OnboardingGrowthStage::UpgradeResult:
        case OnboardingGrowthStage::Review:
            SetStage(OnboardingGrowthStage::Start);
            break;
        default:
            break;
    }
}

void OnboardingGrowth::LevelReady() {
    // The growth lesson ends in the level it started; its stages come with the lesson.
}

bool OnboardingGrowth::IsFreeDraw(int boxId) {
    const OnboardingProgress* progress = OnboardingController::Progress();
    return Active() && progress && !progress->GrowthDrawSettled &&
           progress->GrowthStage == OnboardingGrowthStage::Box &&
           (progress->GrowthDrawBoxId < 0 || progress->GrowthDrawBoxId == boxId);
}

std::optional<std::vector<IsHasRewardModel>> OnboardingGrowth::Draw(int boxId) {
    if (drawing_ || !IsFreeDraw(boxId)) return std::nullopt;
    DrawingMark mark(drawing_);
    return PayDraw(kGrowth, boxId);
}

void OnboardingGrowth::RevealFinished() {
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (Active() && progress && progress->GrowthDrawSettled &&
        progress->GrowthStage == OnboardingGrowthStage::Box)
        SetStage(OnboardingGrowthStage::ReturnFromBox);
}

// ---- failure growth ---------------------------------------------------------------------------------

bool OnboardingFailureGrowth::Enabled() {
    return GuidesOn(OnboardingTrigger::FailureGrowth);
}

void OnboardingFailureGrowth::Confirm() {
    OnboardingController::CompleteGuide(GuideId);
}

int OnboardingFailureGrowth::ResolveBox() {
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return -1;
    if (progress->FailureGrowthDrawBoxId >= 0) return progress->FailureGrowthDrawBoxId;
    int best = -1;
    for (const BoxBlindData* card : engine::GameObject::FindObjectsOfType<BoxBlindData>(true)) {
        if (card->LotteryType != LotteryType::GEM || !RewardController::GetBoxDatas(card->BoxId)) continue;
        if (best < 0 || card->BoxId < best) best = card->BoxId;
    }
    if (best >= 0) {
        progress->FailureGrowthDrawBoxId = best;
        OnboardingController::Save();
    }
    return progress->FailureGrowthDrawBoxId;
}

bool OnboardingFailureGrowth::IsFreeDraw(int boxId) {
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!Enabled() || !progress || !progress->FailureGrowthDrawGranted || progress->FailureGrowthDrawSettled)
        return false;
    const int box = ResolveBox();
    return box >= 0 && box == boxId;
}

std::optional<std::vector<IsHasRewardModel>> OnboardingFailureGrowth::Draw(int boxId) {
    if (drawing_ || !IsFreeDraw(boxId)) return std::nullopt;
    DrawingMark mark(drawing_);
    return PayDraw(kFailureGrowth, boxId);
}

}  // namespace game
