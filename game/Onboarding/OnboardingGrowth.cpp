/*
 * Drives two lessons about upgrading gifts and pays the free box draw that each gives. The saved
 * progress record is the shared state: lesson methods change its stage or marks and save, and the
 * two runner methods at the end read it to present or clear a prompt. Both draws share one path
 * that saves the drawn lines first, then pays them and marks the draw settled in one journal
 * claim. The first lesson pays while still at the box step; the end of the reveal moves it on. The
 * second waits until the first is done.
 */
#include "game/Onboarding/OnboardingGrowth.h"

#include "game/Economy/BoxBlindData.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRewardJournal.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <exception>
#include <stdexcept>

namespace game {

namespace {

// Which saved fields a lesson's draw uses.
struct DrawSlot {
    const char* tag;
    // Identifies the draw both when the lines are drawn and in the box history, so the two calls
    // must use the same key.
    const char* key;
    std::vector<IsHasRewardModel> OnboardingProgress::*rewards;
    // Stores the box when the draw is made (the growth lesson fixes its box by drawing it).
    bool storesBox;
    // Runs inside the payout's journal claim, just before the save, so the settled mark is stored
    // together with the prizes.
    void (*settle)(OnboardingProgress&);
};

const DrawSlot kGrowth{"growth", OnboardingGrowth::DrawTransactionId, &OnboardingProgress::GrowthDrawRewards,
                       true, [](OnboardingProgress& p) { p.GrowthDrawSettled = true; }};
const DrawSlot kFailureGrowth{"failure-growth", OnboardingFailureGrowth::DrawTransactionId,
                              &OnboardingProgress::FailureGrowthDrawRewards, false,
                              [](OnboardingProgress& p) {
                                  p.FailureGrowthDrawSettled = true;
                                  // Owes the player a pointer to the upgrade button; it stays set
                                  // until that reminder has really been shown.
                                  p.FailureGrowthAfterDrawPending = true;
                              }};

// Clears the lesson's drawing mark however the draw ends.
struct DrawingMark {
    // A reference to the lesson's own static flag, so every return and every exception in the draw
    // releases it.
    bool& mark;
    explicit DrawingMark(bool& m) : mark(m) { mark = true; }
    ~DrawingMark() { mark = false; }
};

// Draws the box's lines when none are stored, saves them, then pays and settles them in one claim.
// An empty optional means this call reports no prizes; lines already saved stay for the next
// attempt. Callers check first that the draw is on offer, because the settled mark is not tested
// here.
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
            // The drawn lines must be in the store before anything is paid.
            if (!OnboardingController::Save()) {
                // Paying a draw the store did not keep would let a restart draw other lines.
                progress = OnboardingController::Progress();
                if (progress) {
                    (progress->*slot.rewards).clear();
                    // Minus one means no box is fixed, so the growth lesson offers its draw on
                    // whichever box is opened next.
                    if (slot.storesBox) progress->GrowthDrawBoxId = -1;
                }
                engine::Debug::LogError(tag + " could not be saved; nothing was paid");
                return std::nullopt;
            }
        }
        // 3. to 5. Paid and recorded all together, or not at all.
        std::vector<IsHasRewardModel> paid;
        // A throw inside the claim is how a failed step stops the payout. Whether the journal
        // answers false or lets the exception through to the catch below, the caller gets no
        // prizes.
        const bool committed = OnboardingRewardJournal::Apply([&] {
            OnboardingProgress* p = OnboardingController::Progress();
            if (!p) throw std::runtime_error("the player's game data is not loaded");
            paid = RewardController::PayDrawnPrizes(boxId, p->*slot.rewards);
            // The history records the lines as the payout returned them, not the stored draw.
            if (!UserOpenBoxManager::Instance().AddUserOpenBoxDatas(GetBoxWay::BOXBLIND, slot.key, boxId, 0,
                                                                    paid))
                throw std::runtime_error("the box history could not be saved");
            // The record is fetched again after the payout and history calls instead of relying on
            // the earlier pointer.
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
        // Reached only after a commit, so the reveal never shows prizes that were not kept.
        return paid;
    } catch (const std::exception& e) {
        engine::Debug::LogError(tag + " failed: " + e.what());
        return std::nullopt;
    }
}

// Both switches must agree: the guides as a whole, and the configuration's own switch for this
// trigger.
bool GuidesOn(OnboardingTrigger trigger) {
    return OnboardingController::OperationGuidesEnabled() &&
           !OnboardingController::GuideConfig().DisablesTrigger(trigger);
}

// Unscaled time keeps reminders running at normal speed when the game's time scale is slowed or
// set to zero.
float Now() {
    return static_cast<float>(engine::Time::unscaledTime());
}

bool LayerOpen(LAYERS layer) {
    const Pages* pages = Pages::Instance();
    return pages && pages->IsLayerActive(layer);
}

// The chapter the player stands at in a pack (its first when the pack has no record yet).
int CurrentSubLevel(const std::string& package) {
    // The pack's own sub-level data wins over the user's pack record; chapter 1 is the fallback
    // when neither exists.
    if (const auto level = ImagePackGameController::GetImagePackGameSubLevelData(package, false))
        return level->CurrentSubLevel;
    if (const UserImagePackGameModel* record = ImagePackGameController::GetUserImagePackGameConfig(package))
        return record->CurrentSubLevel;
    return 1;
}

}  // namespace

// ---- growth -----------------------------------------------------------------------------------------

void OnboardingGrowth::Opened(const std::string& packId) {
    // Remembered before any check, so the last opened pack is known even when no lesson starts.
    lastPack_ = packId;
    if (!GuidesOn(OnboardingTrigger::Growth) || OnboardingController::GuideDone("growth") ||
        !OnboardingChapters::FirstLevelCleared(OnboardingChapters::Package(2)))
        return;
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return;
    const OnboardingGrowthStage before = progress->GrowthStage;
    // Pack and chapter are taken anew at each opening, so a lesson begun in one pack continues in
    // the one opened now, and the level that completes it changes too.
    progress->GrowthPackage = packId;
    progress->GrowthSubLevel = CurrentSubLevel(packId);
    if (progress->GrowthStage == OnboardingGrowthStage::None)
        progress->GrowthStage = OnboardingGrowthStage::Introduction;
    // A draw paid earlier (the player left before the upgrade) is not offered again: on to the upgrade.
    if (progress->GrowthDrawSettled && !progress->GrowthReplayWithoutSpending &&
        progress->GrowthStage <= OnboardingGrowthStage::ReturnFromBox)
        progress->GrowthStage = OnboardingGrowthStage::Upgrade;
    if (progress->GrowthStage != before) {
        progress->GuideVersion = 2;
        engine::Debug::Log("[OnboardingGrowth] stage " + std::to_string(static_cast<int>(before)) + " -> " +
                           std::to_string(static_cast<int>(progress->GrowthStage)) + " for " + packId);
    }
    // Saved even when the stage did not change, because the pack and chapter may have. After a
    // failed save the lesson still runs from memory.
    if (!OnboardingController::Save())
        engine::Debug::LogWarning("[OnboardingGrowth] The growth lesson's start could not be saved yet");
}

bool OnboardingGrowth::Active() {
    if (!GuidesOn(OnboardingTrigger::Growth) || OnboardingController::GuideDone("growth")) return false;
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress || progress->GrowthStage == OnboardingGrowthStage::None ||
        progress->GrowthStage == OnboardingGrowthStage::Complete)
        return false;
    const Pages* pages = Pages::Instance();
    // With the warning closed the lesson is dormant rather than lost: the stage stays stored and
    // counts again when the warning reopens.
    return pages && pages->IsLayerActive(LAYERS::ElementLevelMaybeLowWarning);
}

// The new stage applies in memory even when the save fails; the result only tells whether it was
// stored. With no progress loaded nothing changes.
bool OnboardingGrowth::SetStage(OnboardingGrowthStage stage) {
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return false;
    if (progress->GrowthStage != stage)
        engine::Debug::Log("[OnboardingGrowth] stage " +
                           std::to_string(static_cast<int>(progress->GrowthStage)) + " -> " +
                           std::to_string(static_cast<int>(stage)));
    progress->GrowthStage = stage;
    progress->GuideVersion = 2;
    return OnboardingController::Save();
}

// Only three stages have a confirm step; at the others the player must use the pointed-at control,
// so a stray call changes nothing.
void OnboardingGrowth::Confirm() {
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return;
    switch (progress->GrowthStage) {
        case OnboardingGrowthStage::Introduction:
            // A replay whose draw was already paid skips the box and the upgrade, so it neither
            // gives a second draw nor asks for coins.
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
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress || OnboardingController::GuideDone("growth")) return;
    // The lesson ends at its level's start. A lesson left on the way (its pages closed, the app
    // stopped) also ends there once nothing is owed any more: the draw was paid, so the player who
    // starts the level without the warning (the gifts grown past it) is not held for good.
    const OnboardingGrowthStage stage = progress->GrowthStage;
    // The stage is copied first because it is overwritten below, while the log still needs the one
    // the player left from.
    const bool atStart = stage == OnboardingGrowthStage::Start;
    const bool leftAfterDraw = progress->GrowthDrawSettled && stage != OnboardingGrowthStage::None &&
                               stage != OnboardingGrowthStage::Complete;
    if (!atStart && !leftAfterDraw) return;
    // Another pack, or another chapter of the same pack, does not finish the lesson. If it was
    // recorded for chapter 2, loading chapter 3 leaves it open.
    if (!progress->GrowthPackage || OnboardingAttempt::Package != progress->GrowthPackage ||
        OnboardingAttempt::SubLevel != progress->GrowthSubLevel)
        return;
    const std::string package = *progress->GrowthPackage;
    // The last stage and the finished lesson go into the one save of CompleteGuide.
    progress->GrowthStage = OnboardingGrowthStage::Complete;
    progress->GuideVersion = 2;
    if (!OnboardingController::CompleteGuide("growth"))
        engine::Debug::LogWarning("[OnboardingGrowth] The finished growth lesson could not be saved yet");
    engine::Debug::Log(
        "[OnboardingGrowth] growth completed in " + package +
        (atStart ? std::string() : " (left at stage " + std::to_string(static_cast<int>(stage)) + ")"));
}

// Claims the running flag; each true answer must be matched by UpgradeFinished, or the prompts
// stay cleared and no further lesson upgrade can begin.
bool OnboardingGrowth::BeginUpgrade() {
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (upgrading_ || !progress || progress->GrowthStage != OnboardingGrowthStage::Upgrade || !Active())
        return false;
    upgrading_ = true;
    return true;
}

void OnboardingGrowth::UpgradeFinished(int count, bool insufficient, bool completed) {
    // Released before the checks, so an upgrade that was broken off leaves the stage at the
    // upgrade step and can be tried again.
    upgrading_ = false;
    if (!completed || !Active()) return;
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return;
    progress->GrowthUpgradeCount = count;
    progress->GrowthUpgradeInsufficient = insufficient;
    SetStage(OnboardingGrowthStage::UpgradeResult);
}

// Once lines are stored, only their box qualifies: with 12 stored, box 12 is free and box 7 is
// not. With -1 stored, the box is still open.
bool OnboardingGrowth::IsFreeDraw(int boxId) {
    const OnboardingProgress* progress = OnboardingController::Progress();
    return Active() && progress && !progress->GrowthDrawSettled &&
           progress->GrowthStage == OnboardingGrowthStage::Box &&
           (progress->GrowthDrawBoxId < 0 || progress->GrowthDrawBoxId == boxId);
}

std::optional<std::vector<IsHasRewardModel>> OnboardingGrowth::Draw(int boxId) {
    // The flag rejects a second draw that arrives while the first is still being paid.
    if (drawing_ || !IsFreeDraw(boxId)) return std::nullopt;
    DrawingMark mark(drawing_);
    return PayDraw(kGrowth, boxId);
}

// The stage moves here and not at the payout, so the prompt to go back waits for the reveal. An
// unpaid draw stays at the box step and is offered again.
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

void OnboardingFailureGrowth::Opened(engine::Component* page) {
    if (!Enabled() || !OnboardingController::GuideDone("growth")) return;
    // Each opening takes over the window and rearms the timed reminder, whereas the grant below
    // happens once.
    window_ = page;
    reminderShown_ = false;
    reminderUntil_ = 0;
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress || progress->FailureGrowthDrawGranted) return;
    // The one grant: the growth lesson's box when it had one, else the lowest gem box on the screens.
    progress->FailureGrowthDrawGranted = true;
    // May copy -1 when the growth lesson fixed no box; the call below then searches for one.
    progress->FailureGrowthDrawBoxId = progress->GrowthDrawBoxId;
    ResolveBox();
    if (!OnboardingController::Save())
        engine::Debug::LogWarning("[OnboardingFailureGrowth] The free draw's grant could not be saved yet");
}

// Says nothing about screens lying above the page; IsTopWindow answers that.
bool OnboardingFailureGrowth::IsWindowActive() {
    const engine::Component* page = window_.get();
    return page && Enabled() && page->isActiveAndEnabled();
}

bool OnboardingFailureGrowth::IsTopWindow() {
    const engine::Component* page = window_.get();
    const Pages* pages = Pages::Instance();
    if (!page || !page->isActiveAndEnabled() || !pages) return false;
    // The screen manager's top screen is its last active child.
    const engine::Transform* root = const_cast<Pages*>(pages)->transform();
    const engine::Transform* self = const_cast<engine::Component*>(page)->transform();
    // Searched from the end, skipping inactive screens, so the first active child found decides.
    // The page counts as top when it is that child or lies anywhere beneath it.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        const engine::Transform* child = root->GetChild(i);
        if (!child->gameObject()->activeInHierarchy()) continue;
        for (const engine::Transform* t = self; t; t = t->parent())
            if (t == child) return true;
        return false;
    }
    return false;
}

bool OnboardingFailureGrowth::OptionsReady() {
    if (!IsTopWindow()) return false;
    engine::Component* page = window_.get();
    const ElementLevelPanelOptions* options = nullptr;
    // The warning names its options block directly, so that one is tested; other pages are
    // searched for theirs. The page is not null here, because IsTopWindow has just checked it.
    if (const auto* warning = dynamic_cast<const ElementLevelWarning*>(page)) {
        const engine::GameObject* block = warning->optionsPanel.get();
        if (!block || !block->activeInHierarchy()) return false;
        options = block->GetComponent<ElementLevelPanelOptions>();
    } else {
        options = page->GetComponentInChildren<ElementLevelPanelOptions>(false);
    }
    return options && options->isActiveAndEnabled() && options->IsPresentationReady();
}

void OnboardingFailureGrowth::Confirm() {
    OnboardingController::CompleteGuide(GuideId);
}

// Repeats the search on later calls while no box is stored, so a grant made before any suitable
// card was loaded still gets its box.
int OnboardingFailureGrowth::ResolveBox() {
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return -1;
    if (progress->FailureGrowthDrawBoxId >= 0) return progress->FailureGrowthDrawBoxId;
    int best = -1;
    for (const BoxBlindData* card : engine::GameObject::FindObjectsOfType<BoxBlindData>(true)) {
        if (card->LotteryType != LotteryType::GEM || !RewardController::GetBoxDatas(card->BoxId)) continue;
        // The lowest id makes the choice independent of the order in which cards are found: ids 7,
        // 3 and 9 give 3.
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
    // This test can store a box as a side effect. The check against zero keeps an unresolved -1
    // from matching a caller that passes -1.
    const int box = ResolveBox();
    return box >= 0 && box == boxId;
}

std::optional<std::vector<IsHasRewardModel>> OnboardingFailureGrowth::Draw(int boxId) {
    if (drawing_ || !IsFreeDraw(boxId)) return std::nullopt;
    DrawingMark mark(drawing_);
    return PayDraw(kFailureGrowth, boxId);
}

// ---- the runner's side of the two lessons --------------------------------------------------------------

bool OnboardingRunner::EvaluateGrowth() {
    if (!OnboardingGrowth::Active()) return false;
    const std::optional<OnboardingRule> rule = Rule("growth");
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!rule || !progress) return false;
    const OnboardingGrowthStage stage = progress->GrowthStage;
    // With no box fixed the target is looked up without a context; otherwise the box id narrows
    // the search.
    const std::optional<std::string> box =
        progress->GrowthDrawBoxId >= 0 ? std::optional<std::string>(std::to_string(progress->GrowthDrawBoxId))
                                       : std::nullopt;
    std::string text;
    std::string key;
    std::optional<std::string> context;
    bool confirm = false;
    switch (stage) {
        case OnboardingGrowthStage::Introduction:
            text = "GrowthIntro", key = "growth-box", confirm = true;
            break;
        case OnboardingGrowthStage::Box:
            if (LayerOpen(LAYERS::OpenBoxView) || LayerOpen(LAYERS::ShowRewardView)) {
                Clear();  // the box opens: the reveal speaks for itself
                return true;
            }
            // The single box's page is tested before the list, so it decides the text when both
            // are open.
            if (LayerOpen(LAYERS::BoxShowPage))
                text = "GrowthFreeDraw", key = "growth-draw", context = box;
            else if (LayerOpen(LAYERS::BoxesShowPage))
                text = "GrowthDiamondBox", key = "growth-diamond-box", context = box;
            else
                text = "GrowthBox", key = "growth-box";
            break;
        case OnboardingGrowthStage::ReturnFromBox:
            if (LayerOpen(LAYERS::ShowRewardView)) {
                Clear();
                return true;
            }
            // Leaving all three box screens is what ends this step. The prompt is only cleared
            // now; the next evaluation presents the upgrade.
            if (!LayerOpen(LAYERS::OpenBoxView) && !LayerOpen(LAYERS::BoxShowPage) &&
                !LayerOpen(LAYERS::BoxesShowPage)) {
                Clear();
                OnboardingGrowth::SetStage(OnboardingGrowthStage::Upgrade);
                return true;
            }
            text = "GrowthReturn", key = "page-close";
            break;
        case OnboardingGrowthStage::Upgrade:
            if (OnboardingGrowth::Upgrading()) {
                Clear();
                return true;
            }
            if (LayerOpen(LAYERS::GameElementOptionsView))
                text = "GrowthQuickUpgrade", key = "growth-upgrade-all";
            else
                text = "GrowthUpgrade", key = "growth-upgrade";
            break;
        case OnboardingGrowthStage::UpgradeResult:
            // Missing coins outrank the count: 3 upgrades that stopped for lack of coins still
            // give the coin text, while 0 upgrades with enough coins give the ready text.
            text = progress->GrowthUpgradeInsufficient ? "GrowthNeedCoins"
                   : progress->GrowthUpgradeCount > 0  ? "GrowthUpgraded"
                                                       : "GrowthReady";
            confirm = true;
            // Over the gift page the result points at its bulk upgrade; with that page closed (or the
            // warning opened again after a stop) it stands in the middle, so its Continue still leads on.
            if (LayerOpen(LAYERS::GameElementOptionsView)) key = "growth-upgrade-all";
            break;
        case OnboardingGrowthStage::Start:
            text = "StartDate", key = "start", context = progress->GrowthPackage;
            break;
        case OnboardingGrowthStage::Review:
            text = "GrowthReady", confirm = true;
            break;
        default:
            return false;
    }
    OnboardingTarget* target = key.empty() ? nullptr : OnboardingTarget::Find(key, context);
    // Only a confirm step without a key may stand alone. A step that names a control shows nothing
    // until it is found, so the introduction also waits for its button.
    if (!target && !(confirm && key.empty())) {
        Clear();
        return true;
    }
    Present(&*rule, text, key, target, nullptr, confirm);
    return true;
}

bool OnboardingRunner::EvaluateFailureGrowth() {
    // Covers both of this lesson's triggers, so the clears below remove its own prompts and leave
    // another lesson's prompt alone.
    const bool showing = IsShownTrigger(OnboardingTrigger::FailureGrowth) ||
                         IsShownTrigger(OnboardingTrigger::FailureGrowthReminder);
    if (!OnboardingFailureGrowth::Enabled() ||
        OnboardingController::GuideSkipped(LessonKey(OnboardingFailureGrowth::GuideId))) {
        if (showing) Clear();
        return false;
    }
    if (!OnboardingFailureGrowth::OptionsReady()) {  // 1.
        if (showing) Clear();
        // While the page is on top but its options are still entering, the evaluation counts as
        // handled; with another screen above, it does not.
        return OnboardingFailureGrowth::IsTopWindow();
    }
    if (!OnboardingController::GuideDone(OnboardingFailureGrowth::GuideId)) {  // 2.
        // The introduction has no target and needs a confirm, which completes the guide and lets
        // the reminders follow.
        if (const std::optional<OnboardingRule> intro = Rule(OnboardingFailureGrowth::GuideId))
            Present(&*intro, "FailureGrowthIntro", "", nullptr, nullptr, true);
        else if (showing)
            Clear();
        return true;
    }
    const std::optional<OnboardingRule> reminder = Rule("failure-growth-reminder");
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!reminder || !progress) {  // 4.
        if (showing) Clear();
        return true;
    }
    const bool afterDraw = progress->FailureGrowthAfterDrawPending;  // 3.
    // The reminder after a draw is shown even if the ordinary one already ran in this window, and
    // it takes precedence when both are due.
    if (afterDraw || !OnboardingFailureGrowth::ReminderShown()) {
        const std::string key = afterDraw ? "growth-upgrade" : "growth-box";
        const std::string text = afterDraw ? "FailureGrowthAfterDraw" : "FailureGrowthReminder";
        OnboardingTarget* target = OnboardingTarget::Find(key);
        // Neither the pending mark nor the shown flag has changed yet, so the reminder is tried
        // again once its button exists.
        if (!target) {
            if (showing) Clear();
            return true;
        }
        Present(&*reminder, text, key, target, nullptr, false);
        // The time starts only if the prompt is really up. Shown at 100.0 seconds, it stays until
        // 105.0, and the pending mark is dropped at this point and no earlier.
        if (IsShownTrigger(OnboardingTrigger::FailureGrowthReminder)) {
            OnboardingFailureGrowth::ShowReminderUntil(Now() + OnboardingFailureGrowth::ReminderSeconds);
            if (afterDraw) {
                progress->FailureGrowthAfterDrawPending = false;
                if (!OnboardingController::Save())
                    engine::Debug::LogWarning(
                        "[OnboardingFailureGrowth] The reminder's mark could not be saved yet");
            }
        }
        return true;
    }
    // A prompt that is already departing is left alone, so its exit is not started again. Until
    // the deadline the highlight is placed anew on the target's current rectangle.
    if (IsShownTrigger(OnboardingTrigger::FailureGrowthReminder) && phase_ != OnboardingPhase::Departing) {
        if (Now() >= OnboardingFailureGrowth::ReminderUntil())
            Depart();
        else if (OnboardingTarget* target = target_.get(); target && view_)
            view_->Recommend(target->Rect());
    } else if (IsShownTrigger(OnboardingTrigger::FailureGrowth)) {
        // The introduction may still be up after its guide was completed; with no reminder due, it
        // is removed here.
        Clear();
    }
    return true;
}

}  // namespace game
