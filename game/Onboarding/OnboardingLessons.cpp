// The lesson runner's in-level and home chapter lessons: what each evaluation tick presents while a
// level is played (the first match, the star bar, the hints, the lucky star, the free revive) and on
// the home screen (the way to the next tutorial chapter, its role, the first gift upgrade and the
// celebration of a finished chapter).
#include "game/Onboarding/OnboardingRunner.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/ElementController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/ImagePackGamesSmallView.h"
#include "game/ImagePacks/ImagePackGamesTabView.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Director/LevelCompleteStatus.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace game {

namespace {

// Counted from openingHintAt; EvaluateInLevel ends the hint on the first tick at or past this age,
// or sooner for another cause.
constexpr float kOpeningHintSeconds = 5.0f;
// Least gap between two requests to snap the carousel to the first chapter; ticks in between fall
// through to the swipe lesson.
constexpr float kSnapEverySeconds = 3.0f;
// Runs from the end of the overlay's entrance, not from the moment the celebration is presented.
constexpr float kCelebrationHoldSeconds = 2.0f;

// Unscaled, so a time scale of zero does not stop the hint, danger, snap and celebration timers
// that compare against it.
float Now() {
    return static_cast<float>(engine::Time::unscaledTime());
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* live = go.get();
    return live && live->activeInHierarchy();
}

// A page of the layer manager is open (an active child of its root).
bool AnyPageOpen() {
    const Pages* pages = Pages::Instance();
    if (!pages) return false;
    const engine::Transform* root = pages->transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->activeSelf()) return true;
    return false;
}

// Gives the first enabled component on an active object, in whatever order the search returns
// them, or null when there is none.
template <class T>
T* FirstActive() {
    for (T* c : engine::GameObject::FindObjectsOfType<T>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

HomeOnboardingView* HomeView() {
    return FirstActive<HomeOnboardingView>();
}

// Chapter indices count from 0, so this leaves out the first chapter, which has its own match and
// star bar lessons, and a package that is not in the table (a negative index).
bool IsOpeningHintPackage(const std::string& package) {
    const int n = OnboardingChapters::IndexOf(package);
    return n >= 1 && n <= 3;
}

}  // namespace

// ---- the chapter table ----------------------------------------------------------------------------------

bool OnboardingRunner::Cleared(const std::string& package) {
    return OnboardingChapters::FirstLevelCleared(package);
}

// Empty for the last chapter (index 3) and for a package outside the table; callers use that to
// tell that nothing follows.
std::string OnboardingRunner::NextChapter(const std::string& package) {
    const int n = OnboardingChapters::IndexOf(package);
    return n >= 0 && n < 3 ? OnboardingChapters::Package(n + 1) : std::string();
}

// A package without a configuration is not playable, while one whose role or theme has no detail
// record counts as unlocked.
bool OnboardingRunner::Playable(const std::string& package) {
    const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(package);
    if (!pack) return false;
    const auto detail =
        ImagePackGameController::GetRoleOrThemeMainCanPlayConfig(pack->RoleOrThemeId.value_or(""), true)
            .detail;
    return !detail || detail->IsUnlock;
}

// The array runs parallel to the chapter table: index 2 gives "third-date", which the gift upgrade
// lesson also names directly. A change to the order or number of chapters has to be made in both.
std::string OnboardingRunner::ChapterLesson(const std::string& package) {
    static constexpr const char* kLessons[] = {"first-home", "second-date", "third-date", "fourth-date"};
    const int n = OnboardingChapters::IndexOf(package);
    return n >= 0 ? kLessons[n] : std::string();
}

// ---- in the level -----------------------------------------------------------------------------------------

bool OnboardingRunner::EvaluateInLevel() {
    // The steps below are in order of priority, and the first that applies ends the tick. False
    // comes back only when there is no game panel; every later exit returns true, even if nothing
    // is shown. The revive and lucky star steps stand ahead of the readiness test, so they can
    // appear while the panel refuses gameplay input.
    GamePanel* hud = GamePanel::Instance();
    if (!hud) return false;
    const bool gameOver = Shown(hud->GameoverPanel);
    const bool acceptsInput = hud->CanInteractWithGameplay();
    const std::string package = OnboardingAttempt::Package.value_or("");
    // 1. The opening hint leaves on its own.
    if (IsShownTrigger(OnboardingTrigger::OpeningHint) && phase_ != OnboardingPhase::Departing &&
        (gameOver || !acceptsInput || Now() - openingHintAt >= kOpeningHintSeconds || openingPickup_)) {
        // A hint that is already departing is passed over by the test above, so its exit is not
        // started a second time on each following tick.
        DismissWeak();
        return true;
    }
    // 2. The free revive.
    if (gameOver && RuleEnabled("free-revive") &&
        (OnboardingAttempt::CanFreeRevive() || OnboardingAttempt::Reviving)) {
        // With the target or the rule absent the tick still ends here, so no lower lesson can take
        // the place of the revive while it is due.
        OnboardingTarget* target = OnboardingTarget::Find("revive");
        const auto rule = Rule("free-revive");
        if (!target || !rule) {
            Clear();
            return true;
        }
        Present(&*rule, "Revive", "revive", target, nullptr, false);
        return true;
    }
    // 3. The lucky star, while it visits and once its offer is open.
    if (AngelStarManager* star = AngelStarManager::Instance();
        star && star->IsTutorialOffer && RuleEnabled("lucky-star") &&
        !OnboardingController::GuideFinished("lucky-star") &&
        (star->State == OfferState::Visiting || star->State == OfferState::Offer)) {
        // The same rule serves both stages: a visiting star is pointed at with one text and
        // target, and once its offer opens the next tick switches to the purchase target.
        const bool offer = star->State == OfferState::Offer;
        const std::string key = offer ? "lucky-purchase" : "lucky";
        OnboardingTarget* target = OnboardingTarget::Find(key);
        const auto rule = Rule("lucky-star");
        if (!target || !rule) {
            Clear();
            return true;
        }
        Present(&*rule, offer ? "LuckyOpen" : "Lucky", key, target, nullptr, false);
        return true;
    }
    // 4. Readiness.
    if (!levelReady_ || !acceptsInput || Cache::Game_cache::game_status != "PLAY") {
        // From here on the steps can rely on a ready level, a panel that accepts input and the
        // "PLAY" status.
        Clear();
        return true;
    }
    // 5. The first chapter's first sub-level: the first match, then the star bar.
    if (OnboardingAttempt::SubLevel == 1 && package == OnboardingChapters::Package(0) && !Cleared(package)) {
        // This lesson holds the tick until its guide is finished, so the star bar and the dock
        // danger wait behind it.
        if (RuleEnabled("first-match") && !OnboardingController::GuideFinished("first-match")) {
            game::Object* gift = ChooseFirstMatchGift();
            const auto rule = Rule("first-match");
            if (!gift || !rule) {
                Clear();
                return true;
            }
            Present(&*rule, "Match", "gift", nullptr, gift, false);
            return true;
        }
        // Until a match has scored, the tick falls through to the dock danger instead of waiting
        // here.
        if (matchScored_ && RuleEnabled("first-score") &&
            !OnboardingController::GuideFinished("first-score")) {
            OnboardingTarget* target = OnboardingTarget::Find("progress");
            const auto rule = Rule("first-score");
            if (!target || !rule) {
                Clear();
                return true;
            }
            Present(&*rule, "Progress", "progress", target, nullptr, true);
            return true;
        }
    }
    // 6. The dock danger, once it has held long enough.
    const Inventory* dock = Inventory::Existing();
    if (OnboardingAttempt::IsTutorial() && RuleEnabled("dock-danger") && dock) {
        if (dock->IsTutorialDanger()) {
            // A negative dangerSince means that no danger is being timed. The danger has to last
            // without a break: with a stable time of 2 seconds, a danger first seen at 10.0 is
            // taught from 12.0 on, but a tick at 11.0 that finds the dock out of danger resets the
            // timer and the wait starts over.
            if (dangerSince < 0) dangerSince = Now();
            if (Now() - dangerSince >= OnboardingController::GuideConfig().DangerStableTime()) {
                const auto rule = Rule("dock-danger");
                if (rule) {
                    Present(&*rule, "Danger", "dock", OnboardingTarget::Find("dock"), nullptr, false);
                    return true;
                }
            }
        } else {
            dangerSince = -1;
        }
    }
    // 7. The opening hint of the later chapters.
    if (EvaluateOpeningHint()) return true;
    // 8. Nothing fits.
    if (rule_ && !rule_->Strong)
        DismissWeak();
    else
        Clear();
    // Reached with a weak lesson dismissed, or with anything else cleared.
    return true;
}

// True means that the hint owns this tick, which keeps the caller's last step from dismissing it.
// It applies to the first sub-level of the second to fourth chapters, until the player has made an
// opening pickup.
bool OnboardingRunner::EvaluateOpeningHint() {
    const std::string package = OnboardingAttempt::Package.value_or("");
    if (OnboardingAttempt::SubLevel != 1 || !IsOpeningHintPackage(package) || openingPickup_ ||
        !RuleEnabled("opening-hint"))
        return false;
    // Nothing is presented again here; the hint's end is decided by the first step of
    // EvaluateInLevel.
    if (IsShownTrigger(OnboardingTrigger::OpeningHint)) return true;  // 1.
    if (openingHintShown) return false;                               // 2. once per attempt
    // Leaves before openingHintShown is set, so an open page delays the hint and does not use up
    // its one showing in this attempt.
    if (AnyPageOpen()) return false;                                  // 3.
    const auto rule = Rule("opening-hint");
    if (!rule) return false;
    openingHintShown = true;  // 4.
    // Start of the hint's time limit, which the first step of EvaluateInLevel checks.
    openingHintAt = Now();
    Present(&*rule, "DateWaiting", "dock", OnboardingTarget::Find("dock"), nullptr, false);
    return true;
}

// Finds a gift the player can really tap: active, clickable, outside the dock, on screen and not
// covered by another object. The kind is kept in teachingGift_ once chosen, so later ticks stay
// with it even when a different gift of that kind is returned. Null makes the caller clear the
// lesson for this tick, and the next evaluation searches again.
game::Object* OnboardingRunner::ChooseFirstMatchGift() {
    // 1. The level's highlight camera, else the main camera; and the dock.
    const ObjectHighlight* picker = ObjectHighlight::Instance();
    engine::Camera* camera =
        picker && picker->mainCamera.get() ? picker->mainCamera.get() : engine::Camera::main();
    const Inventory* dock = Inventory::Existing();
    GameManager* director = GameManager::Existing();
    engine::Transform* items = director ? director->ItemsParent() : nullptr;
    if (!camera || !dock || !items) return nullptr;
    // May be null; the dock test in the loop is then left out.
    const engine::Transform* dockItems = dock->ItemsWorldContainer.get();
    // 2. Clickable gifts of the box, in box order (so runs repeat), outside the dock.
    struct Candidate {
        game::Object* object;
        int kind;
    };
    std::vector<Candidate> candidates;
    std::map<int, int> perKind;
    for (int c = 0; c < items->childCount(); ++c) {
        engine::Transform* child = items->GetChild(c);
        if (!child->gameObject()->activeInHierarchy()) continue;
        auto* gift = child->GetComponent<ElementPrefab>();
        // A gift on its way to the dock has been picked already, so it is neither a candidate nor
        // part of the count for its kind.
        if (!gift || gift->isMovingToDock) continue;
        if (dockItems) {
            bool inDock = false;
            // Climbs the whole parent chain, so an item nested at any depth under the dock's
            // container counts as docked.
            for (const engine::Transform* t = child; t; t = t->parent())
                if (t == dockItems) inDock = true;
            if (inDock) continue;
        }
        auto* object = child->GetComponentInChildren<game::Object>();
        // The clickable object must name this very gift as its parent element; otherwise a tap on
        // it would belong to another element.
        if (!object || !object->canClick || object->ElementParent() != gift) continue;
        candidates.push_back({object, gift->id});
        // Counts every candidate of the kind, also those that later turn out to be off screen or
        // covered, because they can still complete a match.
        ++perKind[gift->id];
    }
    // Filled slots per kind, to be added to the box count; empty slots are skipped.
    std::map<int, int> docked;
    for (const std::optional<int>& slot : dock->slotValues)
        if (slot) ++docked[*slot];
    // 3. The remembered kind first, then the preferred kind, the rest in box order.
    auto rank = [this](int kind) {
        // While teachingGift_ is negative no kind has been remembered and the preferred kind
        // leads.
        return kind == teachingGift_ ? 0 : kind == FirstMatchPreferredGiftId ? 1 : 2;
    };
    // The sort must be stable to keep box order within a rank: with kinds 7, 4, 9 in the box, 4
    // preferred and none remembered, the order becomes 4, 7, 9.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b) { return rank(a.kind) < rank(b.kind); });
    const engine::Rect pixels = camera->pixelRect();
    // Objects on other layers neither block the ray nor get hit by it.
    const int mask = engine::LayerMask::GetMask({"Dynamic", "Stationary"});
    for (const Candidate& c : candidates) {
        // A remembered kind is binding: if none of its gifts can be tapped now, the result is null
        // and not a gift of another kind.
        if (teachingGift_ >= 0 && c.kind != teachingGift_) continue;  // 4.1.
        const auto* collider = c.object->GetComponent<engine::Collider>();
        // The middle of the collider is aimed at where there is one, since an object's own
        // position may lie off its visible body.
        const glm::vec3 centre = collider ? collider->bounds().center : c.object->transform()->position();
        const glm::vec3 screen = camera->WorldToScreenPoint(centre);  // 4.2.
        // A depth of zero or less is at or behind the camera, where the projected x and y mean
        // nothing. The right and top edges are already outside the view.
        if (screen.z <= 0 || screen.x < pixels.x || screen.x >= pixels.xMax() || screen.y < pixels.y ||
            screen.y >= pixels.yMax())
            continue;
        // The first thing hit along the ray must be the candidate itself; any other object there
        // would take the tap. The hit collider may sit on a child, hence the search through its
        // parents.
        const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y}),  // 4.3.
                                                  std::numeric_limits<float>::infinity(), mask);
        if (!hit || !hit->collider) continue;
        const game::Object* hitObject = hit->collider->GetComponentInParent<game::Object>(true);
        if (hitObject != c.object) continue;
        if (teachingGift_ < 0) {  // 4.4. A match of three must be possible.
            // Box and dock are added up: one gift in the box with two in the dock makes 3 and
            // passes, two in the box with an empty dock makes 2 and is skipped.
            if (perKind[c.kind] + docked[c.kind] <= 2) continue;
            // Set after the visibility tests, so a kind whose gifts are all hidden is not
            // remembered.
            teachingGift_ = c.kind;
        }
        return c.object;
    }
    return nullptr;
}

// ---- on the home screen
// ------------------------------------------------------------------------------------

bool OnboardingRunner::EvaluateHomeChapters() {
    // Finds the first chapter not yet cleared and leads the player to its start button, by way of
    // a pending celebration, the choice of role and the gift upgrade where they apply. Every exit
    // returns true. The helpers called here that return a handled tick have already presented or
    // cleared, so nothing may be added after them.
    HomeOnboardingView* home = HomeView();
    if (!home) {  // 1.
        Clear();
        return true;
    }
    if (!home->IsHomeVisible()) {  // 2.
        // Behind an open page just the gift upgrade goes on, and that between clearing the second
        // chapter and clearing the third, since the upgrade is made on other pages.
        const std::string p1 = OnboardingChapters::Package(1), p2 = OnboardingChapters::Package(2);
        if (Cleared(p1) && !Cleared(p2) && !OnboardingController::GuideFinished("third-date"))
            UpgradeLessonOnPages();
        else
            Clear();
        return true;
    }
    // Goes by table order, not by the last chapter played: if the second is uncleared and the
    // third cleared, the second is chosen.
    std::string package;  // 3.
    for (int n = 0; n < 4 && package.empty(); ++n)
        if (!Cleared(OnboardingChapters::Package(n))) package = OnboardingChapters::Package(n);
    if (package.empty()) {
        Clear();
        return true;
    }
    const std::string lesson = ChapterLesson(package);
    // A finished lesson ends the search; it does not move on to a later chapter.
    if (OnboardingController::GuideFinished(lesson)) {
        Clear();
        return true;
    }
    // Comes before the lock test, so a finished chapter is celebrated even while the next one is
    // still locked.
    if (ChapterCelebration(package)) return true;  // 4.
    if (OnboardingChapters::IndexOf(package) > 0 && !Playable(package)) {
        Clear();  // the next chapter is still locked: its lesson waits for it
        return true;
    }
    OnboardingTarget* start = OnboardingTarget::Find("start", package);  // 5.
    const ImagePackGamesTabView* carousel = FirstActive<ImagePackGamesTabView>();
    // The stored selection alone is not enough: the carousel must also have come to rest on the
    // package, or the lesson would point at a button that is still moving.
    const bool selected = Cache::current_SelectedHomePackageId == package && start && carousel &&
                          carousel->SettledPackageId() == package;
    const auto rule = Rule(lesson);
    if (!rule) {
        Clear();
        return true;
    }
    const int index = OnboardingChapters::IndexOf(package);
    // Applies to the third and fourth chapters. False means that the role is settled and its list
    // closed, so the start button can be taught.
    if (index >= 2 && RoleSelection(package, selected, *rule)) return true;  // 6.
    if (selected) {                                                          // 7.
        if (index == 2 && !OnboardingController::GuideFinished("gift-upgraded")) {
            // False has already cleared the lesson, so there is nothing left to do in this tick.
            if (!PrepareUpgradeLesson()) return true;
            // Asked again because the call above may just have completed the guide; the tick then
            // goes straight on to the start button.
            if (!OnboardingController::GuideFinished("gift-upgraded")) {
                if (auto* button =
                        start->gameObject()->GetComponentInParent<ImagePackGameStartGameBtnView>(true)) {
                    engine::GameObject* gift =
                        button->viewGiftBtn.get() ? button->viewGiftBtn->gameObject() : nullptr;
                    if (gift && !gift->activeSelf() &&
                        OnboardingController::CanUse(FunctionEnum::GiftUpgrade)) {
                        // The reveal is recorded before the button is switched on, and both happen
                        // before the entry is looked up below, so the lesson can point at it in
                        // the same tick.
                        OnboardingController::CompleteReveal(FunctionEnum::GiftUpgrade,
                                                             engine::RectTransform::Of(gift->transform()));
                        gift->SetActive(true);
                    }
                }
                OnboardingTarget* entry = OnboardingTarget::Find("gift-entry", package);
                const auto third = Rule("third-date");
                if (!entry || !third) {
                    Clear();
                    return true;
                }
                Present(&*third, "UpgradeIntro", "gift-entry", entry, nullptr, false);
                return true;
            }
        }
        Present(&*rule, index == 0 ? "Welcome" : "StartDate", "start", start, nullptr, false);
        return true;
    }
    // 8. Not selected: bring the first chapter into view, or teach the swipe.
    if (index == 0) {
        // The first chapter is brought into view without the player's help. After a request at
        // 10.0 the swipe is taught until 13.0, when a further request goes out if the chapter is
        // still not selected.
        if (Now() - initialSnapAt >= kSnapEverySeconds) {
            initialSnapAt = Now();
            EventManager::ClickToSnapPackageEvent(package);
            Clear();
            return true;
        }
    }
    OnboardingTarget* list = OnboardingTarget::Find("carousel");
    if (!list) {
        Clear();
        return true;
    }
    Present(&*rule, "Swipe", "carousel", list, nullptr, false);
    return true;
}

// Leads through opening the role list, picking the role and closing the list again. It returns
// false at one point alone, when the list is collapsed and the choice is made; otherwise the tick
// is handled and the caller must stop.
bool OnboardingRunner::RoleSelection(const std::string& package, bool selected, const OnboardingRule& rule) {
    ImagePackGamesSmallView* pop = FirstActive<ImagePackGamesSmallView>();
    if (!pop) {  // 1.
        Clear();
        return true;
    }
    const OnboardingProgress* progress = OnboardingController::Progress();
    // Either form of the entry counts as a choice made; the plain package name is added below once
    // the list has closed.
    const bool chosen = progress && (Contains(progress->RoleSelectionLessons, package) ||
                                     Contains(progress->RoleSelectionLessons, package + ":selected"));
    if (pop->IsOpen()) {  // 2.
        if (!pop->IsSettled()) {
            Clear();
            return true;
        }
        // A recorded choice is not enough while another package is selected: the player is then
        // sent to the avatar again.
        if (!(selected && chosen)) {
            // Called ahead of the lookup, so the list can bring this package's avatar forward
            // before it is searched for.
            pop->FocusLesson(package);
            OnboardingTarget* avatar = OnboardingTarget::Find("role-avatar", package);
            if (!avatar) {
                Clear();
                return true;
            }
            Present(&rule, "SelectDate", "role-avatar", avatar, nullptr, false);
            return true;
        }
        // Again ahead of the lookup, so the target found is the refreshed one.
        pop->RefreshDismissTarget();
        OnboardingTarget* dismiss = OnboardingTarget::Find("role-dismiss");
        if (!dismiss) {
            Clear();
            return true;
        }
        Present(&rule, "CloseRoles", "role-dismiss", dismiss, nullptr, false);
        return true;
    }
    if (!pop->IsCollapsed()) {  // 3.1. Still closing: nothing can be pressed until it has.
        // The strong closing lesson stays on display, but its allowed element is taken away so a
        // second press cannot land while the list closes. Any other lesson is cleared.
        if (targetKey_ == "role-dismiss" && rule_ && rule_->Strong)
            allowedUI_ = nullptr;
        else
            Clear();
        return true;
    }
    if (selected && chosen) {  // 3.2.
        // Saved once per package: when the plain name is already present, the list is neither
        // extended nor written again.
        if (OnboardingProgress* p = OnboardingController::Progress();
            p && !Contains(p->RoleSelectionLessons, package)) {
            p->RoleSelectionLessons.push_back(package);
            OnboardingController::Save();
        }
        return false;
    }
    OnboardingTarget* ready = OnboardingTarget::Find("role-ready");  // 3.3.
    if (!ready) {
        Clear();
        return true;
    }
    Present(&rule, "QuickSelect", "role-ready", ready, nullptr, false);
    return true;
}

// ---- the first gift upgrade -------------------------------------------------------------------------------

bool OnboardingRunner::PrepareUpgradeLesson() {
    // Chooses the gift to upgrade, remembers its level and completes the guide once that level has
    // risen. False is returned only for missing progress or gift data, after a clear; true says
    // that the state is up to date, not that an upgrade is still needed, so callers ask for the
    // guide again.
    if (OnboardingController::GuideDone("gift-upgraded")) return true;  // 1.
    OnboardingProgress* progress = OnboardingController::Progress();
    const auto gifts =
        ImagePackGameController::GetImagePackGameDifficultyData(OnboardingChapters::Package(2));
    if (!progress || !gifts || gifts->empty()) {  // 2.
        Clear();
        return false;
    }
    // A negative id means that no gift has been chosen. The saved choice is kept afterwards, so
    // the lesson does not change gifts between ticks.
    if (progress->UpgradeGiftId < 0) {  // 3.
        for (const auto& gift : *gifts)
            if (gift && gift->Type == ElementMatchSourceType::CharFav &&
                ElementController::GetElementLevel(gift->UserElementData.Id) > 1) {
                OnboardingController::CompleteGuide("gift-upgraded");  // the player knows upgrades already
                return true;
            }
        std::vector<std::tuple<int, int, int>> candidates;  // (favourite first, level, id)
        for (const auto& gift : *gifts) {
            if (!gift) continue;
            const int id = gift->UserElementData.Id;
            const auto owned = ElementController::GetUserElementConfig(id);
            // Leaves out gifts the player does not own, those at level 30 or above, and those
            // whose unlock time is still ahead.
            if (!owned || owned->Level >= 30 || owned->UnlockTime > engine::DateTime::UtcNow()) continue;
            candidates.emplace_back(gift->Type == ElementMatchSourceType::CharFav ? 0 : 1, owned->Level, id);
        }
        // With nothing to upgrade the guide is completed, or the third chapter's start would wait
        // for an upgrade that cannot happen.
        if (candidates.empty()) {
            OnboardingController::CompleteGuide("gift-upgraded");
            return true;
        }
        // Tuples compare field by field, so a favourite wins, then the lowest level, then the
        // lowest id: from (1, 1, 5), (0, 1, 12) and (0, 1, 9) the gift with id 9 is taken.
        std::sort(candidates.begin(), candidates.end());
        progress->UpgradeGiftId = std::get<2>(candidates.front());
        progress->UpgradeGiftInitialLevel = std::get<1>(candidates.front());
        OnboardingController::Save();
    }
    // Compared with the saved level, so the upgrade is noticed on the next call wherever it was
    // made.
    if (ElementController::GetElementLevel(progress->UpgradeGiftId) >
        progress->UpgradeGiftInitialLevel)  // 4.
        OnboardingController::CompleteGuide("gift-upgraded");
    return true;
}

// Carries the third chapter's lesson across the pages that cover the home: to the chosen gift, to
// the upgrade on its panel, then to the start button.
void OnboardingRunner::UpgradeLessonOnPages() {
    if (!PrepareUpgradeLesson()) return;  // 1.
    const OnboardingProgress* progress = OnboardingController::Progress();
    // Can be negative although preparation succeeded, when the guide was completed without
    // choosing a gift; upgraded is then true and the start button is the goal.
    const int giftId = progress ? progress->UpgradeGiftId : -1;
    const auto rule = Rule("third-date");
    if (!rule) {
        Clear();
        return;
    }
    const bool upgraded = OnboardingController::GuideDone("gift-upgraded");
    // The panel must belong to the chosen gift; the panel of another one does not count.
    if (OnboardingTarget* panel = OnboardingTarget::Find("upgrade", std::nullopt, giftId);
        panel && giftId >= 0) {  // 2.
        // Both cases point at the same panel, but success goes under a key of its own.
        if (upgraded)
            Present(&*rule, "UpgradeSuccess", "upgrade-done", panel, nullptr, true);
        else
            Present(&*rule, "Upgrade", "upgrade", panel, nullptr, false);
        return;
    }
    OnboardingTarget* target = upgraded
                                   ? OnboardingTarget::Find("start", OnboardingChapters::Package(2))  // 3.
                                   : OnboardingTarget::Find("upgrade-gift", std::nullopt, giftId);
    if (!target) {
        Clear();
        return;
    }
    if (upgraded)
        Present(&*rule, "StartDate", "start", target, nullptr, false);
    else
        Present(&*rule, "Favorite", "upgrade-gift", target, nullptr, false);
}

// Gives the player the coins missing for the taught upgrade. Returns true on every path, also when
// the element is not the chosen gift or the guide is done and nothing is granted.
bool OnboardingRunner::EnsureUpgradeFunds(int elementId) {
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!OnboardingController::OperationGuidesEnabled() || !progress ||
        OnboardingController::GuideDone("gift-upgraded") || elementId < 0 ||
        elementId != progress->UpgradeGiftId)
        return true;
    // The shortfall is worked out once and saved before the grant, so a repeated call passes the
    // same amount even if the balance has changed. A price of 500 with 320 coins gives 180; with
    // 600 coins, or without a price record, it gives 0.
    if (!progress->UpgradeGrantPrepared) {
        const auto detail = ElementController::GetElementDetail(elementId, false);
        const int price = detail ? detail->Price : 0;
        progress->UpgradeGrantAmount =
            std::max(0, price - UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN));
        progress->UpgradeGrantPrepared = true;
        OnboardingController::Save();
    }
    UserAssetsManager::Instance().GrantOnboardingUpgradeCoins(progress->UpgradeGrantAmount);
    return true;
}

// ---- the chapter celebration
// ---------------------------------------------------------------------------------

void OnboardingRunner::OnGameComplete(LevelCompleteStatus status) {
    // Any lesson leaves when the level ends, whatever the result. The celebration is merely queued
    // here; the home screen shows it through ChapterCelebration.
    Clear();
    if (status == LevelCompleteStatus::NotComplete || !OnboardingController::TeachingEnabled() ||
        !RuleEnabled("chapter-celebration") || OnboardingAttempt::SubLevel != 1)
        return;
    const std::string package = OnboardingAttempt::Package.value_or("");
    const std::string next = NextChapter(package);
    // Nothing is queued for the last chapter, nor when the player is already past the next one or
    // has seen this celebration.
    if (next.empty() || Cleared(next) || OnboardingController::GuideFinished(ChapterLesson(next)) ||
        OnboardingController::GuideFinished("celebrate-" + package))
        return;
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress || Contains(progress->PendingChapterCelebrations, package)) return;
    progress->PendingChapterCelebrations.push_back(package);
    OnboardingController::Save();
}

// Here package is the chapter to play next, and the celebrated one is the pending entry right
// before it: a pending first chapter shows while the second is due. False lets the caller go on
// with the chapter's lesson.
bool OnboardingRunner::ChapterCelebration(const std::string& package) {
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress || !RuleEnabled("chapter-celebration")) return false;
    for (const std::string& pending : progress->PendingChapterCelebrations) {
        if (NextChapter(pending) != package || OnboardingController::GuideFinished("celebrate-" + pending))
            continue;
        if (IsShownTrigger(OnboardingTrigger::ChapterCelebration)) return true;  // it holds
        Clear();
        const auto rule = Rule("chapter-celebration");
        if (!rule) return false;
        const int n = OnboardingChapters::IndexOf(pending);
        // Kept for HandleCelebrationFrame, which removes this entry from the pending list once the
        // celebration has left.
        celebrationPackage = pending;
        Present(&*rule,
                n == 0   ? "CelebrateFirst"
                : n == 1 ? "CelebrateSecond"
                         : "CelebrateThird",
                "", nullptr, nullptr, false);
        // There is no target to follow, so the overlay is centred, provided that the presentation
        // took hold and a view exists.
        if (rule_ && view_) view_->TrackCentered();
        return true;
    }
    return false;
}

// Drives a shown celebration from frame to frame: entrance, praise, hold, exit. True means that
// the frame belongs to the celebration; one that is departing is left to its exit.
bool OnboardingRunner::HandleCelebrationFrame() {
    if (!IsShownTrigger(OnboardingTrigger::ChapterCelebration) || phase_ == OnboardingPhase::Departing)
        return false;
    const HomeOnboardingView* home = HomeView();
    if (!home || !home->IsHomeVisible() || GamePanel::Instance()) {
        Clear();  // a page covers the home: it shows again once the page closes
        return true;
    }
    view_->TrackCentered();
    if (!view_->EntranceComplete()) return true;
    // Negative until the entrance is complete, so a slow entrance does not shorten the hold. The
    // praise is started once, on this frame.
    if (celebrationHoldAt < 0) {
        celebrationHoldAt = Now();
        phase_ = OnboardingPhase::Explaining;
        view_->Success(OnboardingLocalization::Get(textKey_));
        return true;
    }
    if (Now() - celebrationHoldAt < kCelebrationHoldSeconds) return true;
    // Copied by value into the callback, which runs after the exit, when the member may hold
    // something else.
    const std::string package = celebrationPackage;
    // The entry is dropped and the guide completed after the exit, not before; a celebration
    // cleared midway therefore stays pending.
    Depart([package] {
        OnboardingProgress* progress = OnboardingController::Progress();
        if (!progress) return;
        std::erase(progress->PendingChapterCelebrations, package);
        OnboardingController::CompleteGuide("celebrate-" + package);
        OnboardingController::Save();
    });
    return true;
}

}  // namespace game
