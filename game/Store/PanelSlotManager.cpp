/*
 * Runs one spin of the reel as a small state machine. A click locks the button, packs the draw
 * into a grant and asks for a rewarded advert; the grant's handler opens the box and leaves the
 * won rewards as JSON in the outcome. The advert callback reads them back and hands them to
 * OnAdsSuccess, after which Update steps through the pause, the glide and the final hold until
 * Present raises the rewards popup. The grant handler needs no live panel, while the animation
 * only presents what was already granted. A spin ends in Present, in FinishSilently or in a failed
 * or skipped advert, each of which returns the phase to Idle.
 */
#include "game/Store/PanelSlotManager.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/RewardUnit.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Store/RewardedAdGrants.h"
#include "game/Store/RewardedAdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// What the spin's grant carries: the box, the draw's way and key.
struct SlotDraw {
    // Serialised into the grant when the button is clicked, so the draw uses the level state of
    // that moment even if the level has changed by the time it is paid.
    int boxId = 0;
    GetBoxWay way = GetBoxWay::NONE;
    std::string key;
};
ENGINE_JSON_RECORD(SlotDraw, boxId, way, key)

}  // namespace

// ---- the view ----------------------------------------------------------------------------------------

void PanelSlotView::ShowAllPossibleRewards(const std::vector<IsHasRewardModel>& isHasRewardModels) {
    engine::Transform* box = rewardsContainer.get();
    if (box) {
        std::vector<engine::GameObject*> old;
        // The children are gathered before any is destroyed, so the index loop never walks a list
        // that is changing under it.
        for (int i = 0; i < box->childCount(); ++i) old.push_back(box->GetChild(i)->gameObject());
        for (engine::GameObject* child : old) {
            child->SetActive(false);
            engine::Object::Destroy(child);
        }
        if (rewardTemplate)
            for (const IsHasRewardModel& reward : isHasRewardModels)
                if (RewardUnit* unit = rewardTemplate(box)) unit->SetData(reward.Reward, reward.IsHas, false);
        const float n = static_cast<float>(isHasRewardModels.size());
        // One gap fewer than there are rewards: with a templateWidth of 100 and a spacing of 10,
        // five rewards give 5 × 100 + 4 × 10 = 540. The max keeps an empty list at 0 instead of
        // minus one gap.
        const float width = n * templateWidth + std::max(0.0f, n - 1) * spacing;
        if (auto* rect = box->gameObject()->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({width, rect->sizeDelta().y});
        if (engine::GameObject* bar = scrollbarObject.get())
            if (auto* rect = bar->GetComponent<engine::RectTransform>())
                rect->SetSizeDelta({width, rect->sizeDelta().y});
    }
    if (engine::Button* b = slotButton.get()) b->SetInteractable(true);
}

// ---- the manager -------------------------------------------------------------------------------------

void PanelSlotManager::Awake() {
    // Guards against adding the click listener twice, which would start two adverts for one press.
    if (wired_) return;
    wired_ = true;
    if (PanelSlotView* v = view.get())
        if (engine::Button* b = v->slotButton.get())
            b->onClick().AddListener(engine::Bind<&PanelSlotManager::OnSlotButtonClick>(this));
}

// Each opening in the Idle phase reloads the box's rewards and unlocks the button. Present and
// FinishSilently return to Idle without touching the button, so this is where it becomes usable
// again after a won spin.
void PanelSlotManager::OnEnable() {
    PanelSlotView* v = view.get();
    PanelSlotModel* m = model.get();
    if (!v || !m) return;
    // A spin still on its way keeps the button locked until it is presented.
    if (phase_ != Phase::Idle) return;
    if (engine::Button* b = v->slotButton.get()) b->SetInteractable(true);
    engine::Debug::Log(fmt::format("[PanelSlotManager] 宝箱ID：{0}", m->boxId));
    m->SetPossibleRewards(RewardController::GetAllPossibleRewards(m->boxId, false));
    engine::Debug::Log(fmt::format("[PanelSlotManager] 奖励数量：{0}", m->possibleRewards.size()));
    v->ShowAllPossibleRewards(m->possibleRewards);
}

// With 5 rewards a value of 0.3 gives 0.3 × 4 = 1.2, so index 1. A count of zero or less gives -1,
// which must not be used as an index.
int PanelSlotManager::IndexAt(float value, int count) {
    if (count <= 0) return -1;
    const int index =
        static_cast<int>(std::nearbyint(value * static_cast<float>(count - 1)));  // halves to even
    return std::clamp(index, 0, count - 1);
}

// Aims at the middle of the index-th of n equal parts, so index 1 of 5 gives 1.5 / 5 = 0.3.
// IndexAt maps that value back to the same index, so the reward displayed after the glide is the
// one that was won.
float PanelSlotManager::TargetOf(int index, int count) {
    if (count <= 1) return 0.5f;
    return std::clamp((static_cast<float>(index) + 0.5f) / static_cast<float>(count), 0.0f, 1.0f);
}

void PanelSlotManager::Update() {
    PanelSlotView* v = view.get();
    engine::Slider* bar = v ? v->scrollbar.get() : nullptr;
    const float dt = engine::Time::deltaTime();
    // The direction flips on the unclamped value and takes effect in the next frame: a step from
    // 0.98 to 1.03 stores 1 and then moves left. The reel keeps scrolling while the advert is
    // awaited and during the pause before the glide.
    if (bar && isAutoScrolling && !isMovingToTarget) {
        float value = bar->value() + (isScrollingRight ? 1.0f : -1.0f) * scrollSpeed * dt;
        if (value >= 1) isScrollingRight = false;
        if (value <= 0) isScrollingRight = true;
        bar->SetValueWithoutNotify(std::clamp(value, 0.0f, 1.0f));
    }
    // Timeline of a won spin: 0.3 s of pause, 1 s of glide, 1 s of rest, then Present. Without a
    // matching reel reward the glide is skipped, so the popup comes after about 1.3 s instead of
    // 2.3 s.
    switch (phase_) {
        case Phase::BeforeGlide:
            phaseTime_ += dt;
            if (phaseTime_ >= 0.3f) {
                phaseTime_ = 0;
                if (won_ && MoveToTargetReward(*won_)) {
                    phase_ = Phase::Gliding;
                } else {
                    phase_ = Phase::AfterGlide;  // no reel reward matches: the reel stays where it is
                }
            }
            break;
        case Phase::Gliding:
            phaseTime_ += dt;
            if (bar)
                bar->SetValueWithoutNotify(glideFrom_ + std::clamp(phaseTime_ / 1.0f, 0.0f, 1.0f) *
                                                            (glideTo_ - glideFrom_));
            if (phaseTime_ >= 1.0f) {
                // The last step can overshoot one second, so the exact target is set once more
                // before the phase changes.
                if (bar) bar->SetValueWithoutNotify(glideTo_);
                isMovingToTarget = false;
                phase_ = Phase::AfterGlide;
                phaseTime_ = 0;
            }
            break;
        case Phase::AfterGlide:
            phaseTime_ += dt;
            if (phaseTime_ >= 1.0f) Present();
            break;
        default:
            break;
    }
    UpdateCurrentRewardDisplay();
}

void PanelSlotManager::UpdateCurrentRewardDisplay() {
    PanelSlotView* v = view.get();
    PanelSlotModel* m = model.get();
    // The empty check must precede IndexAt, whose -1 for an empty list would become a huge index
    // in the cast below.
    if (!v || !m || !v->currentRewardImage || !v->currentRewardText || !v->scrollbar ||
        m->possibleRewards.empty())
        return;
    const int index = IndexAt(v->scrollbar->value(), static_cast<int>(m->possibleRewards.size()));
    const Reward& reward = m->possibleRewards[static_cast<std::size_t>(index)].Reward;
    const int amount = std::atoi(reward.Value.c_str());
    auto sprite = LocalResController::GetRewardSprite(reward.Type, reward.Key, 0);
    v->currentRewardImage->SetSprite(sprite);
    v->currentRewardImage->SetEnabled(sprite != nullptr);
    (void)amount;
    v->currentRewardText->SetText(reward.Value);
}

GetBoxWay PanelSlotManager::DrawWay() {
    const std::string status = Cache::Game_cache::game_status.value_or("");
    if (status == "WIN") return GetBoxWay::GAMERESULTWIN;
    if (status == "FAIL") return GetBoxWay::GAMERESULTFAIL;
    return GetBoxWay::NONE;
}

// Joins the image pack id, the sub level and the one-based resource index: pack "7", sub level 2
// and CurrentResIndex 0 give "7_2_1". A missing id leaves the first part empty, as in "_2_1".
std::string PanelSlotManager::DrawKey() {
    return fmt::format("{0}_{1}_{2}", Cache::Game_cache::current_ImagePackGameId.value_or(""),
                       Cache::Game_cache::sub_level, Cache::Game_cache::CurrentResIndex + 1);
}

void PanelSlotManager::OnSlotButtonClick() {
    PanelSlotView* v = view.get();
    PanelSlotModel* m = model.get();
    if (!v || !m) return;
    if (engine::Button* b = v->slotButton.get()) b->SetInteractable(false);
    // The handler is registered before the advert is requested, so the grant's kind is known by
    // the time the advert can pay out.
    RegisterAdvertGrant();
    SlotDraw draw{m->boxId, DrawWay(), DrawKey()};
    RewardedAdGrant grant{kAdvertGrantKind, engine::json::ToJson(draw)};
    // The outcome is shared with the callback and has to be copied here, because the grant itself
    // is moved into the request below.
    auto outcome = grant.outcome;
    auto answered = std::make_shared<bool>(false);
    engine::Ref<PanelSlotManager> self(this);
    // Set before the request, so an answer arriving during the call is not overwritten by the
    // waiting phase.
    phase_ = Phase::WaitingForAdvert;
    RewardedAdManager::ShowRewardedAd(
        [self, outcome, answered](AdStatus status, const std::string& message, double amount) {
            PanelSlotManager* manager = self.get();
            if (!manager) return;  // the draw, when earned, is granted all the same
            manager->OnAdvertAnswer(status, message, amount);
            if (status != AdStatus::Completed || *answered) return;
            *answered = true;  // a second Completed presents nothing more
            std::vector<IsHasRewardModel> won;
            // If the presentation cannot be taken or the result does not parse, won stays empty
            // and OnAdsSuccess ends the spin without a popup.
            if (outcome->TakePresentation())
                won = engine::json::Parse<std::vector<IsHasRewardModel>>(outcome->result).value_or(won);
            manager->OnAdsSuccess(std::move(won));
        },
        AdStage::Default, "", std::move(grant));
}

void PanelSlotManager::OnAdvertAnswer(AdStatus status, const std::string& message, double rewardAmount) {
    engine::Debug::Log(
        fmt::format("PanelSlotManager OnSlotButtonClick  - AdStatus: {0}, Message: {1}, RewardAmount: {2}",
                    engine::EnumName(status), message, rewardAmount));
    // Only these three statuses end the spin and unlock the button. Completed leaves both alone,
    // since OnAdsSuccess takes over from there.
    if (status == AdStatus::Skipped || status == AdStatus::LoadFailed || status == AdStatus::ShowFailed) {
        phase_ = Phase::Idle;
        if (PanelSlotView* v = view.get())
            if (engine::Button* b = v->slotButton.get()) b->SetInteractable(true);
    }
}

void PanelSlotManager::OnAdsSuccess(std::vector<IsHasRewardModel> won) {
    {
        auto scope = RewardPresentation::Begin();
        // The member keeps the presentation alive beyond this block's scope, through the
        // animation, until Present attaches it to the popup's line or FinishSilently ends it.
        presentation_ = scope->owner();
        presentation_->Hold();
    }
    if (PanelSlotModel* m = model.get()) m->SetWonRewards(won);
    engine::Debug::Log("[PanelSlotManager] 抽到的奖励：");
    if (won.empty()) {
        FinishSilently();
        return;
    }
    const Reward& first = won.front().Reward;
    engine::Debug::Log(fmt::format("[PanelSlotManager] 类型：{0}，数量：{1}，键值：{2}",
                                   engine::EnumName(first.Type), first.Value, first.Key));
    // Only the first won reward is animated and shown in the popup.
    won_ = first;
    phase_ = Phase::BeforeGlide;
    phaseTime_ = 0;
}

bool PanelSlotManager::MoveToTargetReward(const Reward& wonReward) {
    PanelSlotView* v = view.get();
    PanelSlotModel* m = model.get();
    engine::Slider* bar = v ? v->scrollbar.get() : nullptr;
    if (!bar || !m) return false;
    // Stops the back-and-forth movement in Update, which would otherwise write the slider in the
    // same frames as the glide.
    isAutoScrolling = false;
    isMovingToTarget = true;
    const auto& list = m->possibleRewards;
    // Type, key and value must all match, so two entries of the same item with different amounts
    // stay distinct. Among exact duplicates the first one is the target.
    auto it = std::find_if(list.begin(), list.end(), [&](const IsHasRewardModel& r) {
        return r.Reward.Type == wonReward.Type && r.Reward.Key == wonReward.Key &&
               r.Reward.Value == wonReward.Value;
    });
    if (it == list.end()) return false;  // isMovingToTarget stays set: the reel no longer moves
    glideFrom_ = bar->value();
    glideTo_ = TargetOf(static_cast<int>(it - list.begin()), static_cast<int>(list.size()));
    return true;
}

void PanelSlotManager::Present() {
    phase_ = Phase::Idle;
    phaseTime_ = 0;
    if (!won_) {
        FinishSilently();
        return;
    }
    try {
        auto line = std::make_shared<NormalRewardModel>();
        line->rewardType = won_->Type;
        // The amount is stored as text: "50" becomes 50, and text that does not start with a
        // number becomes 0.
        line->rewardNumber = std::atoi(won_->Value.c_str());
        line->childKey = won_->Key;
        line->getRewardWay = GetRewardWay::Win;
        // The presentation is attached to the line before the event, and both members are cleared,
        // so listeners of ShowRewardsView find the spin already over.
        if (presentation_) presentation_->AttachTo({line});
        presentation_.reset();
        won_.reset();
        EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[PanelSlotManager] The rewards popup failed: ") + e.what());
        FinishSilently();
    }
}

// Ends a spin without a popup; it also works when no presentation is held.
void PanelSlotManager::FinishSilently() {
    if (presentation_) presentation_->FinishSilently();
    presentation_.reset();
    won_.reset();
    phase_ = Phase::Idle;
}

// The handler captures nothing and works from the serialised draw alone, so it can pay without
// this panel. An unreadable draw, an exception while opening the box and an empty win all report
// Nothing. The JSON written to result is what the click's callback later parses.
void PanelSlotManager::RegisterAdvertGrant() {
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string& data, std::string& result) {
        auto draw = engine::json::Parse<SlotDraw>(data);
        if (!draw) {
            engine::Debug::LogError("[PanelSlotManager] The spin's draw is unreadable: " + data);
            return RewardedAdGrants::Paid::Nothing;
        }
        std::vector<IsHasRewardModel> won;
        try {
            won = RewardController::OpenBoxReward(draw->boxId, draw->way, draw->key, true);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[PanelSlotManager] The box could not be opened: ") +
                                    e.what());
            return RewardedAdGrants::Paid::Nothing;
        }
        result = engine::json::ToJson(won);
        return won.empty() ? RewardedAdGrants::Paid::Nothing : RewardedAdGrants::Paid::Paid;
    });
}

}  // namespace game
