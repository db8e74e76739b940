/*
 * Runs the tutorial as a state machine on one object that outlives scene changes. Update calls
 * Evaluate at intervals to find the lesson that is due, and Present makes it the current one. Its
 * phase goes through Arriving, Explaining and WaitingForAction; Success and Departing lead back to
 * Waiting. Game code reports events through Notify, and AllowsUI and AllowsGift tell which input a
 * strong lesson lets through. The current lesson is spread over rule_, the target and allowed
 * references and the two keys, which Clear resets together.
 */
#include "game/Onboarding/OnboardingRunner.h"

#include "game/Core/EventManager.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingContent.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Onboarding/OnboardingInputGuard.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Gifts/ElementController.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace game {

namespace {

// Unscaled, so the runner's timers go on while a time scale of 0 holds the game.
float Now() {
    return static_cast<float>(engine::Time::unscaledTime());
}

// The element counts as under itself. A null ancestor gives false, so a view without a root
// matches nothing.
bool IsUnder(const engine::Transform* t, const engine::Transform* ancestor) {
    if (!ancestor) return false;
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

template <class C>
bool InsideA(const engine::GameObject* element) {
    // Starts at the element itself, so a button counts as inside a button. The element must not be
    // null.
    for (const engine::Transform* t = element->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<C>()) return true;
    return false;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- the instance -----------------------------------------------------------------------------------

OnboardingRunner* OnboardingRunner::Ensure() {
    if (OnboardingRunner* live = instance_.get()) return live;
    // Before the engine is up there is no runner, so callers have to expect null, as Notify does.
    if (!engine::Runtime::IsInitialized()) return nullptr;
    engine::GameObject* go = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(go);
    OnboardingRunner* runner = go->AddComponent<OnboardingRunner>();
    // Awake sets instance_ itself; this covers a component whose Awake has not run yet.
    if (!instance_.get()) instance_ = runner;
    return runner;
}

void OnboardingRunner::Awake() {
    instance_ = this;
    defaults_.clear();
    // The map's pair builds its key first, so the id is copied before the rule is moved away.
    for (OnboardingRule& rule : OnboardingRule::Defaults()) defaults_.emplace(rule.Id, std::move(rule));
    engine::Debug::Log(std::string("[OnboardingRunner] ") + ObjectName + " is ready" +
                       (CanShowLessons() ? "" : "; no guide overlay in this build, lessons stay silent"));
    // Pairs with the same flag in OnDestroy, so each handler is subscribed once and removed once.
    if (!subscribed_) {
        subscribed_ = true;
        engine::SceneManager::sceneLoaded.Subscribe(engine::Bind<&OnboardingRunner::OnSceneLoaded>(this));
        EventManager::OnGameComplete.Subscribe(engine::Bind<&OnboardingRunner::OnGameComplete>(this));
        LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&OnboardingRunner::OnLocaleChanged>(this));
    }
}

// Without Update nothing would lift the pauses later, so both go here: Clear releases the
// lesson's, held under the runner, and the next call the one held under externalPause_. The
// subscriptions stay until OnDestroy.
void OnboardingRunner::OnDisable() {
    Clear();
    GameplayPause::Release(externalPause_.get());
}

void OnboardingRunner::OnDestroy() {
    Clear();
    GameplayPause::Release(externalPause_.get());
    if (subscribed_) {
        subscribed_ = false;
        engine::SceneManager::sceneLoaded.Unsubscribe(engine::Bind<&OnboardingRunner::OnSceneLoaded>(this));
        EventManager::OnGameComplete.Unsubscribe(engine::Bind<&OnboardingRunner::OnGameComplete>(this));
        LocaleManager::OnLocaleChanged.Unsubscribe(engine::Bind<&OnboardingRunner::OnLocaleChanged>(this));
    }
    // A later runner may have put itself into instance_ in its Awake; that one must stay.
    if (instance_.get() == this) instance_ = nullptr;
}

// ---- rules ------------------------------------------------------------------------------------------

std::optional<OnboardingRule> OnboardingRunner::Rule(const std::string& id) {
    // The runner's own copy comes first and the static table second, so a rule can be looked up
    // before a runner exists.
    const OnboardingRule* baseline = nullptr;
    if (OnboardingRunner* runner = instance_.get()) {
        if (auto it = runner->defaults_.find(id); it != runner->defaults_.end()) baseline = &it->second;
    }
    if (!baseline) baseline = OnboardingRule::BuiltIn(id);
    if (!baseline) return std::nullopt;
    // The remote rule is found by trigger and replaces the whole record, id included. The skip
    // test therefore uses the built-in id, under which skips are stored.
    const OnboardingRule* remote = OnboardingController::GuideConfig().RuleFor(baseline->Trigger);
    const OnboardingRule& effective = remote ? *remote : *baseline;
    if (!effective.Enabled || OnboardingController::GuideSkipped(LessonKey(baseline->Id)))
        return std::nullopt;
    return effective;
}

// Answers the question of Rule without copying a record, and reads the static table alone. A skip
// wins over a remote rule that is enabled.
bool OnboardingRunner::RuleEnabled(const std::string& id) {
    const OnboardingRule* baseline = OnboardingRule::BuiltIn(id);
    if (!baseline) return false;
    if (OnboardingController::GuideSkipped(LessonKey(baseline->Id))) return false;
    const OnboardingRule* remote = OnboardingController::GuideConfig().RuleFor(baseline->Trigger);
    return !remote || remote->Enabled;
}

// Turns a rule id into the key under which a skip is stored. Package keys limit a skip to one
// package: "dock-danger" in a package "x" gives "dock-danger:x", and another package still shows
// the lesson. The reminder shares the key of "failure-growth", so skipping that one silences both.
std::string OnboardingRunner::LessonKey(const std::string& id) {
    if (id == "chapter-celebration") {
        const OnboardingRunner* runner = instance_.get();
        return runner && !runner->celebrationPackage.empty() ? "celebrate-" + runner->celebrationPackage : id;
    }
    if (id == "opening-hint" || id == "dock-danger" || id == "free-revive")
        return id + ":" + OnboardingAttempt::Package.value_or("");
    if (id == "failure-growth-reminder") return "failure-growth";
    return id;
}

// ---- queries ----------------------------------------------------------------------------------------

bool OnboardingRunner::StrongActive() {
    // Input is held back only while the overlay can be seen, so a strong lesson without a visible
    // guide does not lock the screen. Praise still counts as active; leaving does not.
    const OnboardingRunner* r = instance_.get();
    return r && r->rule_ && r->rule_->Strong && r->view_ && r->viewObject_.get() && r->view_->IsVisible() &&
           r->phase_ != OnboardingPhase::Departing;
}

std::optional<std::string> OnboardingRunner::ActiveRule() {
    const OnboardingRunner* r = instance_.get();
    if (!r || !r->rule_) return std::nullopt;
    return r->rule_->Id;
}

bool OnboardingRunner::CanShowLessons() {
    // Asked by the home every frame: the art record is read only until the overlay is built.
    if (const OnboardingRunner* r = instance_.get(); r && r->view_ && r->viewObject_.get()) return true;
    // Until the overlay stands, both its factory and its content are needed.
    return overlayFactory_ && OnboardingContent::Load().has_value();
}

bool OnboardingRunner::NeedsHomeGuide() {
    // Nothing is due while no lesson could show (no guide overlay in this build): the home screen
    // would hold back its popups for a lesson that never comes.
    if (!OnboardingController::TeachingEnabled() || !CanShowLessons()) return false;
    static constexpr const char* kLessons[] = {"first-home", "second-date", "third-date", "fourth-date"};
    // The first chapter whose first level is not cleared decides. With chapter 0 cleared and
    // chapter 1 not, n = 0 is passed over and n = 1 answers for "second-date": true if that rule
    // is enabled and not finished. A chapter that cannot be played yet gives false, and so do four
    // cleared chapters.
    for (int n = 0; n < 4; ++n) {
        if (n > 0 && !OnboardingChapters::FirstLevelCleared(OnboardingChapters::Package(n - 1))) break;
        if (OnboardingChapters::FirstLevelCleared(OnboardingChapters::Package(n))) continue;
        if (n > 0 && !Playable(OnboardingChapters::Package(n))) return false;
        return RuleEnabled(kLessons[n]) && !OnboardingController::GuideFinished(kLessons[n]);
    }
    return false;
}

bool OnboardingRunner::ReturnHomeForNextLesson() {
    if (!OnboardingController::TeachingEnabled() || !NeedsHomeGuide() || OnboardingAttempt::SubLevel != 1)
        return false;
    // Only a tutorial chapter whose next chapter still waits for its lesson leads home.
    const int n = OnboardingChapters::IndexOf(OnboardingAttempt::Package.value_or(""));
    // The bound of 3 leaves out the last of the four chapters, which has no next one to ask about.
    return n >= 0 && n < 3 && !OnboardingChapters::FirstLevelCleared(OnboardingChapters::Package(n + 1));
}

bool OnboardingRunner::OverlayVisible() {
    const OnboardingRunner* r = instance_.get();
    return r && r->view_ && r->viewObject_.get() && r->view_->IsVisible();
}

OnboardingTarget* OnboardingRunner::Target() const {
    return target_.get();
}

game::Object* OnboardingRunner::AllowedGift() const {
    return allowedGift_.get();
}

OnboardingChoiceDialog* OnboardingRunner::SkipDialog() const {
    return skipDialog_.get();
}

// The checks run from the strictest to the loosest and the first that applies decides, so their
// order matters: an open dialog shuts out even the guide itself.
bool OnboardingRunner::AllowsUI(const engine::GameObject* element) {
    if (!element) return false;
    // 1. The choice dialog takes every touch while it is open.
    if (const OnboardingChoiceDialog* dialog = OnboardingChoiceDialog::Active())
        return IsUnder(element->transform(), dialog->transform());
    // 2. Nothing is blocked without a strong lesson.
    if (!StrongActive()) return true;
    // Not null here: StrongActive is true only with a live instance.
    const OnboardingRunner* r = instance_.get();
    // 3. The guide itself.
    if (r->view_ && IsUnder(element->transform(), r->view_->Root())) return true;
    // 4. Only the lesson's element, once the lesson waits for the player, outside a free revive.
    const engine::GameObject* allowed = r->allowedUI_.get();
    // During the arrival and the explanation the lesson's own element is blocked too, so an early
    // tap cannot skip the text.
    if (r->phase_ != OnboardingPhase::WaitingForAction || !allowed || OnboardingAttempt::Reviving)
        return false;
    const engine::Transform* allowedT = allowed->transform();
    const std::string& key = r->targetKey_;
    // 5. The carousel is dragged, nothing in it pressed.
    if (key == "carousel" && InsideA<engine::Selectable>(element)) return false;
    // 6. The pop-over's background only.
    if (key == "role-dismiss") return element == allowed;
    // 7. No other role's button.
    if (key == "role-avatar" && InsideA<engine::Button>(element) && !IsUnder(element->transform(), allowedT))
        return false;
    // 8. Inside the element, or around it (the scroll view or panel that holds it).
    return IsUnder(element->transform(), allowedT) || IsUnder(allowedT, element->transform());
}

// A strong lesson without an allowed gift blocks all gifts; a weak lesson blocks none.
bool OnboardingRunner::AllowsGift(const game::Object* gift) {
    if (OnboardingChoiceDialog::Active()) return false;
    if (!StrongActive()) return true;
    const OnboardingRunner* r = instance_.get();
    const game::Object* allowed = r->allowedGift_.get();
    return r->phase_ == OnboardingPhase::WaitingForAction && allowed && gift == allowed;
}

// Does not create a runner: with none alive there is no state to reset.
void OnboardingRunner::Reset() {
    if (OnboardingRunner* r = instance_.get()) {
        r->RestartState();
        r->levelReady_ = false;
        r->sceneChanging_ = false;
        r->teachingGift_ = -1;
    }
}

// ---- completions ------------------------------------------------------------------------------------

void OnboardingRunner::Notify(const std::string& completion, int elementId) {
    OnboardingRunner* runner = Ensure();
    // With operation guides off, a notice is dropped whole, "leaving" included.
    if (!runner || !OnboardingController::OperationGuidesEnabled()) return;
    runner->NotifyCompletion(completion, elementId);
}

// The first three names act on the lesson at once and return. The others first record what was
// achieved, even if no lesson is shown, and then go on to the general step, which praises the
// lesson that waited for them.
void OnboardingRunner::NotifyCompletion(const std::string& completion, int elementId) {
    if (completion == "energy-insufficient") {
        Clear();
        // A scan time of 0 has already passed, so the next scan need not wait for the interval.
        scanAt_ = 0;
        return;
    }
    if (completion == "leaving") {
        // Keeps StandDown in force, so no new lesson appears until OnSceneLoaded lowers the flag.
        sceneChanging_ = true;
        Clear();
        return;
    }
    if (completion == "gift-picked") {
        // Picking a gift sends the opening hint away, never with praise.
        openingPickup_ = true;
        if (IsShownTrigger(OnboardingTrigger::OpeningHint)) Depart();
        return;
    }
    if (completion == "level-ready") {
        levelReady_ = true;
        OnboardingGrowth::LevelReady();
        static constexpr const char* kHomeLessons[] = {"first-home", "second-date", "third-date",
                                                       "fourth-date"};
        // A home lesson is finished by reaching the level it leads to: chapter 2 at sub-level 1
        // completes "third-date". The index goes straight into the four names, so it must stay
        // below 4.
        const int chapter = OnboardingChapters::IndexOf(OnboardingAttempt::Package.value_or(""));
        if (OnboardingAttempt::SubLevel == 1 && chapter >= 0)
            OnboardingController::CompleteGuide(kHomeLessons[chapter]);
    } else if (completion == "match-scored") {
        // Noted in any level, while the guide is completed only at sub-level 1 of the first
        // chapter.
        matchScored_ = true;
        if (OnboardingAttempt::SubLevel == 1 &&
            OnboardingAttempt::Package.value_or("") == OnboardingChapters::Package(0))
            OnboardingController::CompleteGuide("first-match");
    } else if (completion == "gift-upgraded") {
        const OnboardingProgress* progress = OnboardingController::Progress();
        // Leaves before the general step, so upgrading another gift brings no praise and the
        // lesson waits on.
        if (!progress || elementId != progress->UpgradeGiftId || elementId < 0) return;
        // The level must have risen above the stored one; a notice at an unchanged level is
        // ignored.
        if (ElementController::GetElementLevel(elementId) <= progress->UpgradeGiftInitialLevel) return;
        OnboardingController::CompleteGuide("gift-upgraded");
    } else if (completion == "lucky-activated") {
        OnboardingController::CompleteGuide("lucky-star");
    }
    // The general step: the shown lesson that waited for this completion is praised.
    if (skipDialog_.get() || phase_ == OnboardingPhase::Departing || !rule_) return;
    // A remote rule may name another completion; the third-date lesson accepts "gift-upgraded" all
    // the same.
    if (rule_->Completion == completion ||
        (completion == "gift-upgraded" && rule_->Trigger == OnboardingTrigger::ThirdDate))
        Succeed();
}

// ---- the frame loop ---------------------------------------------------------------------------------

bool OnboardingRunner::StandDown() {
    // Drops the lesson during a scene change, an ad or a loss of focus. It is not resumed: a later
    // scan has to find it again. Returning true tells Update to do nothing more in this frame.
    const bool focused = engine::Application::isFocused();
    if (!sceneChanging_ && focused && !InterstitialAdManager::AnyShowing() && !RewardedAdManager::AnyBusy())
        return false;
    if (rule_) Clear();
    // Out of focus in a level, game time stands still until the player is back.
    if (!focused && GamePanel::Instance())
        GameplayPause::Set(externalPause_.get(), OnboardingPause::Full);
    else
        GameplayPause::Release(externalPause_.get());
    return true;
}

bool OnboardingRunner::SettingsOpen() {
    // The home's settings screen, or the level's settings panel (which the level shows directly).
    const Pages* pages = Pages::Instance();
    if (pages && pages->IsLayerActive(LAYERS::SETTING)) return true;
    const GamePanel* hud = GamePanel::Instance();
    const engine::GameObject* panel = hud ? hud->SetPanel.get() : nullptr;
    return panel && panel->activeInHierarchy();
}

// Builds the overlay on first need and again if its object was destroyed. viewObject_ tracks that
// object, since the plain view_ pointer would not show that it is gone. While a factory or content
// is lacking it returns false, and the next call tries again.
bool OnboardingRunner::EnsureView() {
    if (view_ && viewObject_.get()) return true;
    view_ = nullptr;
    if (!overlayFactory_) return false;
    const std::optional<OnboardingContent> content = OnboardingContent::Load();
    if (!content) return false;
    view_ = overlayFactory_(gameObject(), *content);
    if (!view_) return false;
    engine::Transform* root = view_->Root();
    // A view without a root is tied to the runner's own object and lives as long as it.
    viewObject_ = root ? root->gameObject() : gameObject();
    view_->Hide();
    return true;
}

// The steps go from reasons to stay idle to work on the current lesson. Each early return also
// stops age_, so a lesson does not age behind an open dialog or the settings.
void OnboardingRunner::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (StandDown()) return;                                                // 1.
    GameplayPause::Release(externalPause_.get());                           // 2.
    // Departing is ended by the callback given to the view's Exit, and the dialog by its own
    // choices.
    if (phase_ == OnboardingPhase::Departing || skipDialog_.get()) return;  // 3.
    if (!OnboardingController::TeachingEnabled() || SettingsOpen()) {
        if (rule_) Clear();  // 4.
        return;
    }
    if (!EnsureView()) return;                                    // 5.
    age_ += dt;                                                   // 6.
    // Either handler can claim the frame by returning true; the general phases and the scan are
    // then left out.
    if (HandleEnergyFrame() || HandleCelebrationFrame()) return;  // 7.
    const OnboardingConfig& config = OnboardingController::GuideConfig();
    if (phase_ == OnboardingPhase::Success) {  // 8.
        if (age_ >= config.SuccessTime()) Depart();
        return;
    }
    if (Now() >= scanAt_) {  // 9.
        scanAt_ = Now() + ScanInterval;
        Evaluate();
        // Repeated with each scan, so graphics that appeared since the last one get a guard too.
        if (StrongActive()) InstallInputGuards();
    }
    if (!rule_ || phase_ == OnboardingPhase::Departing) return;                 // 10.
    if (phase_ == OnboardingPhase::Arriving && age_ >= config.ArrivalTime()) {  // 11.
        // Restarts the clock, so ExplainSeconds counts from the end of the arrival.
        age_ = 0;
        phase_ = OnboardingPhase::Explaining;
        return;  // the next step waits for the next frame
    }
    if (phase_ == OnboardingPhase::Explaining && age_ >= ExplainSeconds) {  // 12.
        phase_ = OnboardingPhase::WaitingForAction;
        // Swaps the explanation's pause for the rule's own. "third-date" goes from Full to None
        // here, while "first-score" stays at Full.
        TakePause(rule_->Pause);
    }
    KeepOrLose();  // 13. and 14.
}

// Moves the guide after its subject once per frame, or drops a strong lesson that has lost it.
// Weak lessons, confirm-only messages and celebrations stay without a target. An allowed gift is
// tried before a UI target, because it is tracked through a camera and not by a rect.
void OnboardingRunner::KeepOrLose() {
    const bool confirmOnly =
        confirming_ && (rule_->Trigger == OnboardingTrigger::FailureGrowth ||
                        (rule_->Trigger == OnboardingTrigger::Growth && targetKey_.empty()));
    OnboardingTarget* target = target_.get();
    const bool centred = rule_->Trigger == OnboardingTrigger::ChapterCelebration;
    const bool keep = !rule_->Strong || confirmOnly || centred || allowedGift_.get() ||
                      (target && target->isActiveAndEnabled());
    if (!keep) {
        // A strong lesson whose target vanished: dropped, and looked at again at once.
        Clear();
        scanAt_ = 0;
        return;
    }
    if (game::Object* gift = allowedGift_.get()) {
        engine::Bounds bounds;
        if (const auto* collider = gift->GetComponent<engine::Collider>())
            bounds = collider->bounds();
        else
            bounds = engine::Bounds(gift->transform()->position(), glm::vec3(1, 1, 1));
        // Seen through the level's own camera (the picker's), as the gift is; the main camera otherwise.
        const ObjectHighlight* picker = ObjectHighlight::Instance();
        engine::Camera* camera =
            picker && picker->mainCamera.get() ? picker->mainCamera.get() : engine::Camera::main();
        view_->TrackWorld(bounds, camera);
    } else if ((confirming_ || centred) && !target) {
        view_->TrackCentered();
    } else {
        view_->Track(target ? target->Rect() : nullptr);
    }
    if (rule_->Trigger == OnboardingTrigger::FailureGrowthReminder && target)
        view_->Recommend(target->Rect());
}

// Asks the lesson families in order of urgency and stops at the first that answers. Energy and
// failure growth come first on any screen; in "GameScene" the in-level lessons follow, elsewhere
// growth and then the home chapters. A test hook replaces the whole search.
void OnboardingRunner::Evaluate() {
    if (testEvaluation_) {
        testEvaluation_(*this);
        return;
    }
    if (EvaluateEnergy() || EvaluateFailureGrowth()) return;
    const GamePanel* hud = GamePanel::Instance();
    const engine::Scene* scene = hud ? hud->gameObject()->scene() : nullptr;
    if (scene && scene->name() == "GameScene") {
        EvaluateInLevel();
        return;
    }
    if (EvaluateGrowth()) return;
    EvaluateHomeChapters();
}

// The lesson families live with the screens they teach: the in-level and home chapter lessons in
// OnboardingLessons.cpp, the energy lesson in OnboardingEnergy.cpp, the two growth lessons in
// OnboardingGrowth.cpp.

void OnboardingRunner::InstallInputGuards() {
    const engine::Transform* overlay = view_ ? view_->Root() : nullptr;
    for (engine::Graphic* graphic : engine::GameObject::FindObjectsOfType<engine::Graphic>()) {
        engine::GameObject* go = graphic->gameObject();
        // The search yields graphics, and one object may carry several; testing for the component
        // keeps it to one guard per object. Inactive graphics are left for a later scan.
        if (!graphic->isActiveAndEnabled() || go->GetComponent<OnboardingInputGuard>()) continue;
        if (overlay && IsUnder(go->transform(), overlay)) continue;
        go->AddComponent<OnboardingInputGuard>();
    }
}

// The runner itself is the key of this pause, apart from externalPause_, so ending a lesson leaves
// the out-of-focus pause alone.
void OnboardingRunner::TakePause(OnboardingPause mode) {
    GameplayPause::Set(this, mode);
}

// ---- lessons ----------------------------------------------------------------------------------------

void OnboardingRunner::Present(const OnboardingRule* next, const std::string& textIn,
                               const std::string& keyIn, OnboardingTarget* binding, game::Object* gift,
                               bool confirm) {
    // Makes `next` the current lesson, or clears the current one if it is null. The same lesson
    // may be presented again and again: its references are renewed, but its phase and clock go on.
    // A change of rule, text or target key starts it afresh at Arriving.
    if (!next) {  // 1.
        Clear();
        return;
    }
    OnboardingRule shown = *next;
    std::string text = textIn;
    std::string key = keyIn;
    // 2. A strong lesson points at something, unless it is one of the centred messages.
    if (shown.Strong && !binding && !gift) {
        const bool centred = shown.Trigger == OnboardingTrigger::ChapterCelebration ||
                             (confirm && shown.Trigger == OnboardingTrigger::FailureGrowth) ||
                             (confirm && shown.Trigger == OnboardingTrigger::Growth && key.empty());
        if (!centred) {
            Clear();
            return;
        }
    }
    // 3. and 4. A remote rule's text and target replace the built-in ones where the lesson shows those.
    const OnboardingRule& baseline = OnboardingRule::BuiltIn(shown.Trigger);
    // Only the lesson's opening step matches the built-in text and target. Later steps pass other
    // keys, which a remote rule leaves alone: "Swipe" in "second-date" can be replaced, a
    // different text passed for that rule cannot.
    if (text == baseline.TextKey && !shown.TextKey.empty()) text = shown.TextKey;
    if (key == baseline.Target && !shown.Target.empty() && shown.Target != baseline.Target) {
        // The replacement must fit the same context and element id as the original binding. If
        // none is found the lesson is dropped, not left pointing at the old target.
        OnboardingTarget* found = OnboardingTarget::Find(
            shown.Target, binding ? binding->Context : std::nullopt, binding ? binding->ElementId : -1);
        if (!found) {
            Clear();
            return;
        }
        binding = found;
        key = shown.Target;
    }
    // 5. A higher strong lesson stays.
    if (rule_ && rule_->Id != shown.Id && rule_->Strong && rule_->Priority > shown.Priority) return;
    // 6.
    const bool changed = !rule_ || rule_->Id != shown.Id || key != targetKey_ || text != textKey_;
    // 7.
    rule_ = shown;
    // Set before the check for a change, because the element behind an unchanged key may have been
    // created anew.
    target_ = binding;
    allowedGift_ = gift;
    targetKey_ = key;
    textKey_ = text;
    confirming_ = confirm;
    // A message to confirm allows no element of the screen: the guide's own button is the way on.
    allowedUI_ = (confirm || !binding) ? nullptr : binding->gameObject();
    if (!changed) return;  // 8. The phase runs on.
    age_ = 0;
    phase_ = OnboardingPhase::Arriving;
    // Weak lessons, and strong ones outside a level, take no pause while they explain.
    TakePause(rule_->Strong && GamePanel::Instance() ? rule_->ExplanationPause : OnboardingPause::None);
    if (!EnsureView()) return;
    // The rule's gesture belongs to its own target. At another key the hand drags down on the
    // carousel and jumps elsewhere.
    const FingerMoveType motion = key == rule_->Target ? rule_->Gesture
                                  : key == "carousel"  ? FingerMoveType::Down
                                                       : FingerMoveType::Jump;
    // The button's callback can outlive the runner; the reference then gives null and the press
    // does nothing.
    engine::Ref<OnboardingRunner> self = this;
    view_->Show(
        rule_->Strong, OnboardingLocalization::Get(text), confirm, motion,
        [self] {
            if (OnboardingRunner* r = self.get()) r->Confirm();
        },
        rule_->Trigger == OnboardingTrigger::FailureGrowth ? "FailureGrowthConfirm" : "Continue");
    if (binding) view_->Track(binding->Rect());
    engine::Debug::Log("[OnboardingRunner] show " + rule_->Id + " " + text + " " + key);
}

// Keeps rule_, which Update and Depart still need, but takes back the allowed gift and element.
// After a strong lesson the screen thus stays blocked during the praise, while level time runs on.
void OnboardingRunner::Succeed() {
    if (!rule_) return;
    age_ = 0;
    phase_ = OnboardingPhase::Success;
    allowedGift_ = nullptr;
    allowedUI_ = nullptr;
    TakePause(OnboardingPause::None);
    if (view_)
        view_->Success(OnboardingLocalization::Get(
            rule_->Trigger == OnboardingTrigger::EnergyRestore ? "EnergyRestored" : "Praise"));
}

// Sends the lesson off through the view's exit and clears it when that ends. Input and the pause
// are freed at the start, so the player need not wait for the exit. With no lesson, or one already
// leaving, the call does nothing and `finished` is not run.
void OnboardingRunner::Depart(std::function<void()> finished) {
    if (!rule_ || phase_ == OnboardingPhase::Departing) return;
    CloseSkipDialog();
    phase_ = OnboardingPhase::Departing;
    allowedUI_ = nullptr;
    allowedGift_ = nullptr;
    confirming_ = false;
    GameplayPause::Release(this);
    // Copied, since rule_ may hold another lesson by the time the exit ends.
    const std::string id = rule_->Id;
    engine::Ref<OnboardingRunner> self = this;
    auto done = [self, id, finished = std::move(finished)] {
        OnboardingRunner* r = self.get();
        if (!r) return;
        // A lesson presented meanwhile is not this one's to clear.
        if (r->phase_ == OnboardingPhase::Departing && r->rule_ && r->rule_->Id == id) {
            r->Clear();
            r->scanAt_ = 0;
            engine::Debug::Log("[OnboardingRunner] done " + id);
        }
        // Runs even if another lesson took over meanwhile, but not if the runner is gone.
        if (finished) finished();
    };
    // Without an overlay there is no exit to wait for, so the lesson is cleared within this call.
    if (view_ && viewObject_.get())
        view_->Exit(rule_->Strong, std::move(done));
    else
        done();
}

void OnboardingRunner::DismissWeak() {
    if (rule_ && !rule_->Strong && phase_ != OnboardingPhase::Departing) Depart();
}

// Ends the lesson at once, without an exit, and also works with none shown. It wipes
// celebrationPackage, so a key that LessonKey builds from that package has to be made beforehand.
void OnboardingRunner::Clear() {
    GameplayPause::Release(this);
    rule_.reset();
    allowedUI_ = nullptr;
    allowedGift_ = nullptr;
    target_ = nullptr;
    phase_ = OnboardingPhase::Waiting;
    age_ = 0;
    textKey_.clear();
    targetKey_.clear();
    celebrationPackage.clear();
    celebrationHoldAt = -1;
    confirming_ = false;
    // celebrationHoldAt is already -1 at this point, so closing the dialog does not move it. The
    // opening-hint and danger timers may outlast the lesson and are still shifted.
    CloseSkipDialog();
    if (view_ && viewObject_.get()) view_->Hide();
}

void OnboardingRunner::Confirm() {
    // A press during the arrival or the explanation is ignored, as is one on a lesson that asks
    // for no confirmation.
    if (!rule_ || !confirming_ || phase_ != OnboardingPhase::WaitingForAction) return;
    switch (rule_->Trigger) {
        case OnboardingTrigger::FailureGrowth:
            OnboardingFailureGrowth::Confirm();
            Depart();
            return;
        case OnboardingTrigger::Growth:
            // Hands over to the growth logic and clears at once, where failure growth leaves
            // through the view's exit.
            OnboardingGrowth::Confirm();
            Clear();
            return;
        case OnboardingTrigger::FirstScore:
            OnboardingController::CompleteGuide("first-score");
            Succeed();
            return;
        default:
            break;
    }
    // Chosen by target key, not by trigger: this step closes the upgrade panel for the player.
    if (targetKey_ == "upgrade-done") {
        if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::ElementUpgradePanel);
        Clear();
    }
}

// ---- the skip dialog --------------------------------------------------------------------------------

void OnboardingRunner::OpenSkipDialog() {
    // StrongActive being true also guarantees that view_ is set for CanSkip.
    if (!StrongActive() || phase_ == OnboardingPhase::Departing || skipDialog_.get() || !view_->CanSkip())
        return;
    // The start of the suspension; CloseSkipDialog shifts the timers by the time since.
    suspendedAt_ = Now();
    view_->SetSuspended(true);
    engine::Ref<OnboardingRunner> self = this;
    skipDialog_ =
        OnboardingChoiceDialog::Open(this, "SkipTitle", "SkipExplanation",
                                     [self] {
                                         if (OnboardingRunner* r = self.get()) r->CloseSkipDialog();
                                     },
                                     {{"SkipCurrent", [] { OnboardingController::SkipCurrentGuide(); }},
                                      {"SkipAll", [] { OnboardingController::SkipAllGuides(); }},
                                      {"KeepTeaching", {}}});
}

void OnboardingRunner::CloseSkipDialog() {
    OnboardingChoiceDialog* dialog = skipDialog_.get();
    if (!dialog) return;
    // Forgotten before Close is called, so a callback that leads back here finds no dialog and
    // returns.
    skipDialog_ = nullptr;
    // The time the dialog was open does not count against any running timer.
    const float suspension = Now() - suspendedAt_;
    // A negative time means the timer is not running and must stay negative. If the dialog was
    // open from 100 to 104, a hold time of 110 becomes 114.
    if (celebrationHoldAt >= 0) celebrationHoldAt += suspension;
    openingHintAt += suspension;
    if (OnboardingFailureGrowth::ReminderShown()) OnboardingFailureGrowth::ShiftReminder(suspension);
    if (dangerSince >= 0) dangerSince += suspension;
    if (view_ && viewObject_.get()) view_->SetSuspended(false);
    dialog->Close();
}

void OnboardingRunner::SkipCurrentGuide() {
    if (!StrongActive() || phase_ == OnboardingPhase::Departing) return;
    // Uses the built-in id of the trigger, as Rule does when it tests for a skip; a remote rule's
    // own id might not match. The key is made before DismissForSkip, which can clear the
    // celebration's package.
    const std::string key = LessonKey(OnboardingRule::BuiltIn(rule_->Trigger).Id);
    if (OnboardingProgress* progress = OnboardingController::Progress()) {
        if (!Contains(progress->SkippedGuides, key)) progress->SkippedGuides.push_back(key);
        // A skipped celebration must also leave the pending list, or it would still be recorded as
        // due.
        if (rule_->Trigger == OnboardingTrigger::ChapterCelebration)
            std::erase(progress->PendingChapterCelebrations, celebrationPackage);
        OnboardingController::Save();
    }
    DismissForSkip();
    // Sent even without a progress record, when the lesson leaves but the skip is not stored.
    EventManager::SafeInvoke(OnboardingController::EntriesChanged, "EntriesChanged");
}

void OnboardingRunner::DismissForSkip() {
    CloseSkipDialog();
    if (rule_ && phase_ != OnboardingPhase::Departing) Depart();
}

// ---- notices ----------------------------------------------------------------------------------------

void OnboardingRunner::OnSceneLoaded(engine::Scene*, engine::LoadSceneMode) {
    // Ends the hold that "leaving" began. A scene that loads without that notice clears the lesson
    // as well.
    sceneChanging_ = false;
    Clear();
    levelReady_ = false;
    matchScored_ = false;
    teachingGift_ = -1;
}

// Does what a scene load does for the lesson and also forgets the opening hint, so the hint can
// come up again in the new level. sceneChanging_ is left as it is.
void OnboardingRunner::BeginLevel() {
    Clear();
    levelReady_ = false;
    matchScored_ = false;
    teachingGift_ = -1;
    openingHintShown = false;
    openingPickup_ = false;
    openingHintAt = 0;
}

// Unlike BeginLevel this also stops the danger timer, where -1 means not running, and makes a scan
// due at once. levelReady_ and teachingGift_ are not touched; Reset handles them.
void OnboardingRunner::RestartState() {
    Clear();
    openingHintShown = false;
    openingPickup_ = false;
    matchScored_ = false;
    openingHintAt = 0;
    initialSnapAt = -100;
    scanAt_ = 0;
    dangerSince = -1;
}

// Looks up the shown text again in the new language. textKey_ still names the lesson's text during
// the praise, so the key for that has to be worked out from the phase.
void OnboardingRunner::OnLocaleChanged() {
    if (!rule_ || !view_ || !viewObject_.get()) return;
    std::string key = textKey_;
    if (rule_->Trigger == OnboardingTrigger::EnergyRestore &&
        (phase_ == OnboardingPhase::Success || phase_ == OnboardingPhase::Departing))
        key = "EnergyRestored";
    else if (phase_ == OnboardingPhase::Success)
        key = "Praise";
    view_->SetText(OnboardingLocalization::Get(key));
}

}  // namespace game
