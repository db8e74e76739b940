/*
 * Reveals the home screen's entry icons one at a time, with a pop, a fade and a sparkle burst,
 * while the home is in front and no lesson or dialog is up. Update drives everything: CheckFrame
 * decides whether reveals may run and rebuilds the entries, and StepSequence advances a small
 * state machine that goes from None to Waiting to Revealing and back to Waiting until no entry is
 * due. FinishReveal reports an entry as revealed; CancelReveal does not, so an interrupted one
 * comes up again later. At most one entry is being revealed at a time, held in current_ with its
 * tween and effect.
 */
#include "game/Onboarding/HomeOnboardingView.h"

#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconView.h"
#include "game/Gifts/FunctionIconsView.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Onboarding/OnboardingRevealGraphic.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

namespace game {

namespace {

// Real time, so the delays between reveals also pass while game time is frozen.
double RealNow() {
    return engine::Time::Now(engine::Clock::Realtime);
}

// The sign-in icon leads; the others follow by the unlock id of their feature (features without a
// configuration last), then by their value.
std::int64_t Rank(FunctionEnum function) {
    // -1 sorts ahead of unlock ids from 0 up, and the 32-bit maximum sorts after the rest. Unlock
    // ids 7 and 3, a feature without a configuration and the sign-in icon come out as sign-in, 3,
    // 7, then the one without.
    if (function == FunctionEnum::SignInIcon) return -1;
    const auto model = FunctionController::GetFunctionByEnum(function);
    return model ? model->UnlockId : std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// The home counts as in front when no direct child of the Pages root is active; one open page is
// enough to hide it. Without a Pages instance the answer is false.
bool HomeOnboardingView::IsHomeVisible() const {
    if (IsDestroyed() || !isActiveAndEnabled()) return false;
    Pages* pages = Pages::Instance();
    if (!pages) return false;
    engine::Transform* root = pages->transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->activeSelf()) return false;
    return true;
}

std::vector<OnboardingEntryView*> HomeOnboardingView::Entries() const {
    std::vector<OnboardingEntryView*> out;
    out.reserve(entries_.size());
    // The list keeps the size of entries_, so an entry destroyed since the last refresh appears as
    // null.
    for (const auto& entry : entries_) out.push_back(entry.get());
    return out;
}

OnboardingEntryView* HomeOnboardingView::Current() const {
    return current_.get();
}

OnboardingRevealGraphic* HomeOnboardingView::Effect() const {
    return effectGraphic_.get();
}

// ---- life cycle ---------------------------------------------------------------------------------

void HomeOnboardingView::OnEnable() {
    OnboardingController::EntriesChanged.Subscribe(engine::Bind<&HomeOnboardingView::RequestRefresh>(this));
    // Makes the next CheckFrame treat the home as newly shown, which starts a sequence if reveals
    // are allowed.
    wasVisible_ = false;
    if (OnboardingController::Enabled()) RefreshEntries();
}

void HomeOnboardingView::OnDisable() {
    OnboardingController::EntriesChanged.Unsubscribe(engine::Bind<&HomeOnboardingView::RequestRefresh>(this));
    CancelReveal();
    wasVisible_ = false;
}

void HomeOnboardingView::Update() {
    // Checked before stepping, so a reveal that is no longer allowed is cancelled before it
    // advances another frame.
    if (OnboardingController::Enabled()) CheckFrame();  // 1.
    StepSequence();
}

void HomeOnboardingView::CheckFrame() {
    const bool entryGuides = OnboardingController::EntryGuidesEnabled();  // 2.
    // A rebuild is due on the first pass, when the entry guides are switched on or off, or on a
    // request while they are off. With the guides on, a request is handled further down, where a
    // running reveal is not cut short.
    if (!initialized_ || !entryTeachingEnabled_ || *entryTeachingEnabled_ != entryGuides ||
        (refreshRequested_ && !entryGuides)) {  // 3.
        CancelReveal();
        entryTeachingEnabled_ = entryGuides;
        RefreshEntries();
    }
    if (entryGuides) {  // 4.
        if (IsHomeVisible()) {
            if (!OnboardingController::HomeGuidesPending() && !OnboardingRunner::StrongActive() &&
                !OnboardingChoiceDialog::Active()) {
                // A request that arrives during a reveal stays pending; the refresh at the end of
                // the following wait takes it in. Only an idle routine needs a new sequence for
                // it.
                if (!wasVisible_ || (refreshRequested_ && routine_ == Routine::None)) {
                    RefreshEntries();
                    wasVisible_ = true;
                    StartSequence();
                }
                // Returning here keeps wasVisible_ true, so a sequence starts once per appearance
                // and not on every frame. Every other path clears it below.
                return;
            }
            // Lessons and dialogs win: the reveals start over once they are gone.
            CancelReveal();
        } else if (wasVisible_) {
            CancelReveal();
        }
    }
    wasVisible_ = false;  // 5.
}

// ---- entries ------------------------------------------------------------------------------------

void HomeOnboardingView::RefreshEntries() {
    initialized_ = true;  // 1.
    refreshRequested_ = false;
    // 2. The pack icons that take turns in one slot stand on their own while the tutorial runs: each is
    // revealed, and then shown, by itself.
    for (FunctionIconsView* switcher : gameObject()->GetComponentsInChildren<FunctionIconsView>(true)) {
        // Stopped before the icons are taken away, so the switcher does not go on hiding and
        // showing icons that now stand alone.
        switcher->StopSwitching();
        switcher->SetEnabled(false);
        engine::Transform* slot = switcher->transform();
        engine::Transform* parent = slot->parent();
        const int at = slot->GetSiblingIndex();
        int position = 0;
        for (FunctionIconView* icon :
             switcher->gameObject()->GetComponentsInChildren<FunctionIconView>(true)) {
            // A switching tween still running would overwrite the scale set below.
            engine::Tweens::Kill(icon->transform());
            icon->transform()->SetParent(parent, true);
            // The icons take the slot's place in order: a slot at index 4 with three icons puts
            // them at 4, 5 and 6. Later refreshes find no icons left under the slot and move
            // nothing.
            icon->transform()->SetSiblingIndex(at + position++);
            icon->transform()->SetLocalScale(glm::vec3(1.0f));
        }
        slot->gameObject()->SetActive(false);
    }
    entries_.clear();  // 3.
    // Inactive icons are included, since an entry still waiting for its reveal may be hidden.
    for (FunctionIconView* icon : gameObject()->GetComponentsInChildren<FunctionIconView>(true))
        if (OnboardingEntryView* entry = OnboardingEntryView::Bind(icon->gameObject(), icon->functionEnum))
            entries_.emplace_back(entry);
    for (ImagePackGameStartGameBtnView* start :
         gameObject()->GetComponentsInChildren<ImagePackGameStartGameBtnView>(true)) {  // 4.
        engine::Button* gifts = start->viewGiftBtn.get();
        if (!gifts) continue;
        OnboardingEntryView* entry =
            OnboardingEntryView::Bind(gifts->gameObject(), FunctionEnum::GiftUpgrade);
        engine::Ref<ImagePackGameStartGameBtnView> owner(start);
        // Holds a reference rather than the bare pointer: if the button view is destroyed, the
        // entry reads as unavailable.
        entry->Availability = [owner] {
            const ImagePackGameStartGameBtnView* view = owner.get();
            return view && view->IsGiftEntryAvailable();
        };
        entries_.emplace_back(entry);
    }
    for (const auto& ref : entries_) {  // 5.
        OnboardingEntryView* entry = ref.get();
        if (!entry) continue;
        // No reveal is in progress when this runs, as callers cancel it first or are idle or
        // waiting, so resetting the entries disturbs no tween.
        entry->Restore();
        entry->gameObject()->SetActive(entry->ShouldShow());
    }
}

// ---- the reveal sequence ------------------------------------------------------------------------

void HomeOnboardingView::StartSequence() {
    StopSequence();
    routine_ = Routine::Waiting;
    resumeAt_ = RealNow() + kStartDelay;
}

void HomeOnboardingView::StopSequence() {
    routine_ = Routine::None;
}

void HomeOnboardingView::StepSequence() {
    if (routine_ == Routine::Revealing) {
        OnboardingEntryView* entry = current_.get();
        // A reveal ends when its tween completes, but also when the tween was ended elsewhere or
        // the entry destroyed; all of these go to FinishReveal, which copes with a missing entry.
        if (entry && sequence_.IsActive() && !sequence_.IsComplete()) {
            // 8. The reveal holds only while the home stays in front and the entry may still show.
            if (!IsHomeVisible() || !entry->CanShow() ||
                (entry->Function == FunctionEnum::GiftUpgrade && !entry->IsInViewport())) {
                CancelReveal();
                return;
            }
            // Unscaled like the tween, so the burst and the growth stay together whatever the time
            // scale.
            effectTime_ += engine::Time::unscaledDeltaTime();
            if (OnboardingRevealGraphic* effect = effectGraphic_.get())
                effect->Sample(effectTime_, engine::RectTransform::Of(entry->transform()));
            return;
        }
        FinishReveal();  // 9.
        return;
    }
    if (routine_ != Routine::Waiting || RealNow() < resumeAt_) return;  // 1.
    // 2. and 5.: the end of a sequence; the home's popup queue opens the day's sign-in in its turn.
    if (!IsHomeVisible()) {
        StopSequence();
        return;
    }
    // Entries may have changed during the wait, so the choice is made on a fresh list.
    RefreshEntries();                         // 3.
    OnboardingEntryView* next = NextEntry();  // 4.
    // The routine goes idle here; a refresh request or a new appearance of the home starts it
    // again.
    if (!next) {
        StopSequence();
        return;
    }
    BeginReveal(next);  // 6.
    // The routine is now Revealing, so this second call takes the branch at the top and goes no
    // deeper.
    StepSequence();     // 8. from this frame on
}

// Judges by the entries of the last refresh and does not rebuild them.
bool HomeOnboardingView::HasRevealsDue() const {
    return OnboardingController::EntryGuidesEnabled() && NextEntry() != nullptr;
}

OnboardingEntryView* HomeOnboardingView::NextEntry() const {
    OnboardingEntryView* best = nullptr;
    std::tuple<std::int64_t, int> bestKey{};
    for (const auto& ref : entries_) {
        OnboardingEntryView* entry = ref.get();
        if (!entry) continue;
        const engine::Transform* parent = entry->transform()->parent();
        // The parent is tested and not the entry, because an entry may be inactive itself until
        // BeginReveal switches it on.
        if (!parent || !parent->gameObject()->activeInHierarchy()) continue;
        if (!entry->CanShow() || OnboardingController::WasRevealed(entry->Function)) continue;
        // Skipped while scrolled out of view, without being marked, so a later round can still
        // pick it.
        if (entry->Function == FunctionEnum::GiftUpgrade && !entry->IsInViewport()) continue;
        // The enum value breaks ties, which keeps the order the same on every run: of (5, 9), (7,
        // 1) and (5, 2) the last wins.
        const std::tuple<std::int64_t, int> key{Rank(entry->Function), static_cast<int>(entry->Function)};
        if (!best || key < bestKey) {
            best = entry;
            bestKey = key;
        }
    }
    return best;
}

void HomeOnboardingView::BeginReveal(OnboardingEntryView* entry) {
    current_ = entry;
    entry->IsRevealing = true;
    entry->gameObject()->SetActive(true);
    // Brings the layout up to date after the activation, so the effect is placed on the entry's
    // current rectangle.
    engine::Canvas::ForceUpdateCanvases();
    engine::CanvasGroup* group = entry->Group.get();
    if (group) {
        // The entry takes no presses while it is still growing and fading in.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        group->SetAlpha(0);
    }
    engine::Transform* target = entry->transform();
    const glm::vec3 rest = entry->RestScale;
    target->SetLocalScale(kStartScale * rest);
    CreateEffect(engine::RectTransform::Of(target));
    engine::Debug::Log("[HomeOnboardingView] reveal " + std::string(engine::EnumName(entry->Function)));

    // Growth comes first with the fade alongside it, then the punch, then a still moment that is
    // part of the reveal. The update flag keeps it running at a time scale of 0.
    sequence_ = engine::Tweens::Sequence().SetTarget(target).SetUpdate(true);
    sequence_.Append(
        engine::DOScale(target, rest, kGrowSeconds).SetEase(engine::Ease::OutBack, kGrowOvershoot));
    if (group) sequence_.Join(engine::DOFade(group, 1.0f, kFadeSeconds));
    sequence_.Append(
        engine::DOPunchScale(target, kPunch * rest, kPunchSeconds, kPunchVibrato, kPunchElasticity));
    sequence_.AppendInterval(kRestSeconds);
    routine_ = Routine::Revealing;
}

void HomeOnboardingView::FinishReveal() {
    OnboardingEntryView* entry = current_.get();
    // Emptied before CompleteReveal, so a call back into this view from there finds no current
    // entry to undo.
    current_ = nullptr;
    sequence_ = {};
    if (entry) {
        entry->Restore();
        entry->IsRevealing = false;
        OnboardingController::CompleteReveal(entry->Function, engine::RectTransform::Of(entry->transform()));
    }
    ClearEffect();
    // Always waits for another round; StepSequence ends the sequence when that round finds nothing
    // due.
    routine_ = Routine::Waiting;
    resumeAt_ = RealNow() + kBetweenDelay;
}

void HomeOnboardingView::CancelReveal() {
    StopSequence();
    // Killed before the handle is dropped, otherwise the tween would go on scaling the entry after
    // Restore.
    sequence_.Kill();
    sequence_ = {};
    if (OnboardingEntryView* entry = current_.get()) {
        entry->IsRevealing = false;
        entry->Restore();
        // BeginReveal switched the entry on, so its visibility is decided again now that
        // IsRevealing is false.
        entry->gameObject()->SetActive(entry->ShouldShow());
    }
    current_ = nullptr;
    ClearEffect();
}

// ---- the sparkle burst --------------------------------------------------------------------------

void HomeOnboardingView::CreateEffect(const engine::RectTransform* target) {
    ClearEffect();
    const engine::Canvas* own = GetComponentInParent<engine::Canvas>(true);
    engine::Canvas* root = own ? own->rootCanvas() : nullptr;
    // Without a root canvas there is no burst, but the reveal still runs; StepSequence checks the
    // effect for null.
    if (!root) return;
    engine::RectTransform* rect = engine::UIFactory::CreateStretched("OnboardingReveal", root->transform());
    engine::GameObject* object = rect->gameObject();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    // Its own canvas sorts above the root by a fixed offset, and the group lets presses through to
    // what lies beneath.
    canvas->SetSortingOrder(root->sortingOrder() + kEffectSortingOffset);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    auto* graphic = object->AddComponent<OnboardingRevealGraphic>();
    graphic->SetRaycastTarget(false);
    graphic->SetMaskable(false);
    effectTime_ = 0;
    // Sampled at time 0 at once, so the effect has its target before the first step.
    graphic->Sample(0, target);
    effectRoot_ = object;
    effectGraphic_ = graphic;
}

// The graphic sits on the destroyed object, so both references are cleared together. Calling it
// with no effect present does nothing.
void HomeOnboardingView::ClearEffect() {
    if (engine::GameObject* object = effectRoot_.get()) engine::Object::Destroy(object);
    effectRoot_ = nullptr;
    effectGraphic_ = nullptr;
}

}  // namespace game
