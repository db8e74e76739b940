#include "game/DevTools/LevelAutoplay.h"

#include "game/Boot/StartLoading.h"
#include "game/Core/Cache.h"
#include "game/Economy/BoxBlindData.h"
#include "game/Economy/BoxBlindShowView.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/ImagePackGamesTabView.h"
#include "game/LiveFeatures/GameAnnouncementController.h"
#include "game/LiveFeatures/GameAnnouncementPopupView.h"
#include "game/LiveFeatures/SignIn.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/Onboarding/OnboardingEnergy.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Store/ATAdManager.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/Home/HomePopupQueue.h"
#include "game/Level/Panels/PreivewPanel.h"
#include "game/Economy/UserAssetsController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/BlackHole/GameBlackHoleCreate.h"
#include "game/Level/BlackHole/PointsSettlementPanel.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/Level/Panels/PausePanel.h"
#include "game/Level/Panels/SureQuitPanelPanel.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Panels/GiftTurnRewardPanel.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Director/LevelEntry.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingDrawEntitlements.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Onboarding/OnboardingView.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <map>

namespace game {

namespace {

// Seconds at the home without a lesson before the autoplay starts the home's pack itself.
constexpr float kHomeIdleSeconds = 3.0f;
constexpr const char* kLostLevelKey = "autoplay_lost_level";  // "<pack>:<level>" of the last lost level
// A star's preview is looked at this long (unscaled) before its skip button is tapped, as a player
// would: the director's own waits run to its 25 s safety timer.
constexpr float kPreviewLookSeconds = 1.5f;
// A home that stands still this long in real time as well as the unscaled stall limit has stalled: a
// fast run's frames race past the home's real-time waits (the reveals, the event poll).
constexpr double kHomeStallRealSeconds = 20.0;
// The home's popups are waited for this long (unscaled, and in real time) before the run goes on
// without them.
constexpr float kPopupWaitSeconds = 60.0f;
constexpr double kPopupWaitRealSeconds = 15.0;
// Adverts the energy store is asked for before the run counts the free advert as not to be had.
constexpr int kEnergyAdvertAttempts = 2;

struct State {
    LevelAutoplay::Options options;
    bool installed = false;
    bool playing = false;  // a level is ready and no result yet
    float sinceTap = 0;
    float playSeconds = 0;
    double levelReadyAt = -1;  // unscaled: when the level became playable, for the time it took
    float idleSeconds = 0;     // game time with nothing a tap can reach while picking is live
    std::chrono::steady_clock::time_point idleSince;    // when that began, in real time
    float stallSeconds = 0;                             // unscaled time since the last tap or press
    std::chrono::steady_clock::time_point stallSince;   // when that began, in real time
    std::chrono::steady_clock::time_point lastFrameAt;  // of the home's stall count, in real time
    float homeWithoutLesson = 0;  // unscaled time at the home with no lesson due or shown
    std::chrono::steady_clock::time_point homeActedAt = std::chrono::steady_clock::now();
    std::optional<std::string> homePack;  // the pack the home's start button is to play
    float snapAskedAt = -100;             // unscaled: when the carousel was last asked to show it
    float popupWait = 0;                  // unscaled time waiting for the home's popups to settle
    std::chrono::steady_clock::time_point popupWaitSince;
    bool popupWaitGivenUp = false;
    int energyAdverts = 0;
    float previewSeconds = 0;   // unscaled time the star's preview has been shown
    float lessonSeenAt = -100;  // unscaled: when a lesson last showed or was due at the home
    std::chrono::steady_clock::time_point lessonSeenReal;
    bool fingerDown = false;
    glm::vec2 fingerAt{0};
    // The lesson target it last acted on, and when (unscaled): a screen answering the tap (a jump, a
    // snap) is given time before the same target is tapped again.
    std::string lastLessonKey;
    float lastLessonAt = -100;
    float panelSeconds = 0;        // game time the gift-turn panel has been shown
    int declinedVisit = -1;        // the lucky star's attempt whose offer was closed: its visitor is left be
    bool challengeEnding = false;  // the challenge's play time is over: fill the dock, go home, claim
    bool settlementTouched = false;
    float settlementSeconds = 0;
    std::optional<std::string> result;
};

constexpr float kPanelLookSeconds = 3.5f;

State& S() {
    static State state;
    return state;
}

void Report(const std::string& result) {
    State& s = S();
    if (s.result) return;
    s.result = result;
    s.playing = false;
    // In game time: a fast run's frames count as a paced run's, so the figure is the one a player spends.
    if (s.levelReadyAt >= 0)
        engine::Debug::Log(fmt::format("[Autoplay] level played for {:.1f} s: {} level {}",
                                       engine::Time::unscaledTime() - s.levelReadyAt,
                                       Cache::Game_cache::current_ImagePackGameId.value_or("?"),
                                       Cache::Game_cache::sub_level));
    // A level lost is noted for the runs after: a player stuck on it tries another pack first.
    if (s.levelReadyAt >= 0 && !s.options.challenge && Cache::Game_cache::current_ImagePackGameId) {
        const std::string level =
            fmt::format("{}:{}", *Cache::Game_cache::current_ImagePackGameId, Cache::Game_cache::sub_level);
        engine::Preferences& prefs = engine::Storage::Prefs();
        if (result.starts_with("FAIL"))
            prefs.SetString(kLostLevelKey, level);
        else if (prefs.GetString(kLostLevelKey) == level)
            prefs.SetString(kLostLevelKey, "");
        prefs.Save();
    }
    engine::Debug::Log("[Autoplay] result " + result);
    if (!s.options.stayAfterResult) engine::Application::Quit();
}

void OnLoadState(InitialGameLoadState state) {
    State& s = S();
    if (!s.options.enabled || s.result) return;
    if (state == InitialGameLoadState::Failed) {
        Report("FAIL load failed");
        return;
    }
    if (state != InitialGameLoadState::Ready) return;
    s.playing = true;
    s.levelReadyAt = engine::Time::unscaledTime();
    s.sinceTap = 0;
    s.playSeconds = 0;
    s.idleSeconds = 0;
    s.stallSeconds = 0;
    s.challengeEnding = false;
    s.settlementTouched = false;
    s.settlementSeconds = 0;
    engine::Debug::Log(s.options.challenge ? "[Autoplay] challenge ready, playing"
                                           : "[Autoplay] level ready, playing");
}

void OnGameOver(bool isFinal) {
    State& s = S();
    if (!s.options.enabled || !s.playing) return;
    // The challenge ends at its settlement: a game over leads there.
    if (s.options.challenge) {
        if (!s.challengeEnding) engine::Debug::Log("[Autoplay] challenge over, going to the settlement");
        s.challengeEnding = true;
        return;
    }
    const Inventory* dock = Inventory::Existing();
    if (isFinal)
        Report("FAIL no gifts left");
    else if (EventManager::timeout)
        Report("FAIL time-out");
    else if (dock && dock->IsDeckFull())
        Report("FAIL dock full");
    else
        Report("FAIL game over");
}

void OnGameComplete(LevelCompleteStatus /*status*/) {
    if (S().options.enabled && S().playing) Report("WIN");
}

// Whether a touch at this point would also press a button of the interface (the lucky star's visitor
// hovering over the box): the picker does not look at the interface, so such a tap does both.
bool UnderAButton(glm::vec2 point) {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    static std::vector<engine::RaycastResult> hits;
    hits.clear();
    events->RaycastAll(point, hits);
    if (hits.empty() || !hits.front().gameObject) return false;
    const auto* button = hits.front().gameObject->GetComponentInParent<engine::Button>();
    return button && button->interactable();
}

// The gifts of the box a ray through their own screen point meets first, that the tutorial allows,
// and whose tap reaches no button on top of them.
std::vector<LevelAutoplay::Candidate> Reachable() {
    std::vector<LevelAutoplay::Candidate> out;
    GameManager* director = GameManager::Existing();
    engine::Transform* items = director ? director->ItemsParent() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!items || !camera) return out;
    const int mask = engine::LayerMask::GetMask({"Dynamic", "Stationary"});
    std::vector<ElementPrefab*> gifts;
    for (int c = 0; c < items->childCount(); ++c)
        if (auto* gift = items->GetChild(c)->GetComponent<ElementPrefab>()) gifts.push_back(gift);
    // The challenge's field gifts are in reach too.
    if (GameBlackHoleCreate* challenge = GameBlackHoleCreate::Existing(); challenge && S().options.challenge)
        for (const engine::Ref<engine::GameObject>& go : challenge->activeObjects)
            if (engine::GameObject* live = go.get())
                if (auto* gift = live->GetComponent<ElementPrefab>()) gifts.push_back(gift);
    for (ElementPrefab* gift : gifts) {
        if (!gift || gift->isMovingToDock || !gift->gameObject()->activeInHierarchy()) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(gift->transform()->position());
        if (screen.z <= 0) continue;
        const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y}),
                                                  std::numeric_limits<float>::infinity(), mask);
        if (!hit || !hit->collider) continue;
        Object* picked = hit->collider->GetComponentInParent<Object>(true);
        if (!picked || !picked->canClick || picked->ElementParent() != gift) continue;
        if (!OnboardingRunner::AllowsGift(picked)) continue;
        if (UnderAButton({screen.x, screen.y})) continue;
        out.push_back({gift, gift->id, {screen.x, screen.y}});
    }
    return out;
}

// The pack the home shows when it can be started and has a chapter left (the player goes on where they
// are), else the first such main pack in the home's order; a pack whose current level was lost in an
// earlier run comes after the others, as a player stuck on a level tries another pack.
std::optional<std::string> NextPackToPlay() {
    const std::string lost = engine::Storage::Prefs().GetString(kLostLevelKey);
    std::optional<std::string> first, fresh;
    for (const ImagePackGameDataUnlockInfo& pack :
         ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(false)) {
        const std::string id = pack.ImagePackGameModel.Id.value_or("");
        if (id.empty() || pack.UnlockSortIndex != 0 || ImagePackGameController::IsLevelComplete(id)) continue;
        const bool stuck =
            !lost.empty() &&
            lost ==
                fmt::format("{}:{}", id, ImagePackGameController::GetValidSubLevelAndResIndex(id).chapter);
        if (id == Cache::current_SelectedHomePackageId && !stuck) return id;
        if (!first) first = id;
        if (!fresh && !stuck) fresh = id;
    }
    return fresh ? fresh : first;
}

// Presses the confirm button of a shown gift-turn panel; true when one was pressed.
bool ConfirmGiftTurnPanel();
// The challenge's end: declines the revive, goes home from the final panel, touches the settlement's
// count-up and claims; true when it acted (or waits on a screen).
bool EndChallenge();
bool AcceptLuckyStar();
bool SkipStarPreview();
void HomeFrame();

enum class Step { Acted, Waits, Done };
// On the gift-level fail page: the failure lesson's introduction, then its free draw (the box store,
// the gem box, the one draw, the opening, back); Done once nothing of the lesson is left to do.
Step FollowFailureLesson();

void Frame() {
    State& s = S();
    if (!s.options.enabled || s.result) {
        if (s.fingerDown) {
            engine::Input::SetTouch(0, s.fingerAt, false);
            s.fingerDown = false;
        }
        if (!s.result && s.options.enabled && StartLoading::LastFailure()) Report("FAIL load failed");
        return;
    }
    if (!s.playing) {
        if (StartLoading::LastFailure()) {
            Report("FAIL load failed");
            return;
        }
        if (s.options.fromHome) {
            HomeFrame();
            return;
        }
        // A pack the level entry refuses (unknown, or locked for this player) opens the home instead.
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        if (scene && scene->name() == "MainScene") {
            switch (LevelEntry::LastStart()) {
                case LevelEntry::Selection::Unknown:
                    Report("FAIL unknown pack");
                    break;
                case LevelEntry::Selection::Locked:
                    Report("FAIL pack locked");
                    break;
                case LevelEntry::Selection::Complete:
                    Report("FAIL pack complete");
                    break;
                case LevelEntry::Selection::Selected:
                    Report("FAIL load failed");
                    break;
            }
        }
        return;
    }
    if (s.fingerDown) {  // a tap is a press one frame and the release the next
        engine::Input::SetTouch(0, s.fingerAt, false);
        s.fingerDown = false;
        return;
    }
    const float dt = engine::Time::deltaTime();
    s.playSeconds += engine::Time::unscaledDeltaTime();
    if (s.stallSeconds == 0) s.stallSince = std::chrono::steady_clock::now();
    s.stallSeconds += engine::Time::unscaledDeltaTime();
    // The lucky star's offer stops the game clock: its buttons are pressed on real time.
    s.sinceTap += dt > 0 ? dt : engine::Time::unscaledDeltaTime();
    if (s.playSeconds >= s.options.timeoutSeconds) {
        Report("FAIL time-out");
        return;
    }
    if (s.stallSeconds >= s.options.stallLimitSeconds &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - s.stallSince).count() >=
            s.options.stallRealSeconds) {
        Report("FAIL stalled");
        return;
    }
    if (!GameManager::Existing()) {  // the level scene went away without an end
        Report("FAIL level left");
        return;
    }
    if (GamePanel* hud = GamePanel::Instance();
        hud && hud->PreviewPanel && hud->PreviewPanel->activeInHierarchy())
        s.previewSeconds += engine::Time::unscaledDeltaTime();
    else
        s.previewSeconds = 0;
    if (s.options.challenge && !s.challengeEnding && s.playSeconds >= s.options.challengeSeconds) {
        engine::Debug::Log("[Autoplay] challenge play time over, filling the dock");
        s.challengeEnding = true;
    }
    if (s.sinceTap < s.options.tapInterval) return;
    if (s.challengeEnding && EndChallenge()) {
        s.sinceTap = 0;
        s.stallSeconds = 0;
        return;
    }
    if (LevelAutoplay::FollowLesson() || SkipStarPreview() || ConfirmGiftTurnPanel() ||
        (!s.options.giveUp && AcceptLuckyStar())) {
        s.sinceTap = 0;
        s.stallSeconds = 0;
        return;
    }
    if (GamePanel* hud = GamePanel::Instance()) {
        const engine::GameObject* fail = hud->EelementLevelNotEnoughFail.get();
        if (fail && fail->activeInHierarchy()) {
            switch (FollowFailureLesson()) {
                case Step::Acted:
                    s.sinceTap = 0;
                    s.stallSeconds = 0;
                    return;
                case Step::Waits:
                    return;
                case Step::Done:
                    Report("FAIL no gifts left");
                    return;
            }
        }
    }
    const ObjectHighlight* picker = ObjectHighlight::Instance();
    if (!picker || picker->isPause) {
        // Time with picking paused (a star's preview, a page, an advert) is no one's idleness: the wait
        // for a reachable gift starts again once play resumes. A pause that never ends is a stall.
        s.sinceTap = 0;
        s.idleSeconds = 0;
        return;
    }
    const Inventory* dock = Inventory::Existing();
    const std::vector<LevelAutoplay::Candidate> candidates = Reachable();
    std::optional<LevelAutoplay::Candidate> pick =
        LevelAutoplay::Choose(candidates, dock ? dock->slotValues : std::vector<std::optional<int>>{});
    // Filling the dock: a kind it does not hold yet, so no triple clears it.
    if (s.challengeEnding && dock)
        for (const LevelAutoplay::Candidate& c : candidates)
            if (std::find(dock->slotValues.begin(), dock->slotValues.end(), std::optional<int>(c.id)) ==
                dock->slotValues.end()) {
                pick = c;
                break;
            }
    if (!pick) {
        // Gifts may still lie in the box where no tap reaches them: waiting on them would never end.
        GameManager* director = GameManager::Existing();
        const engine::Transform* items = director->ItemsParent();
        const bool boxEmpty = !items || items->childCount() == 0;
        if (s.idleSeconds == 0) s.idleSince = std::chrono::steady_clock::now();
        s.idleSeconds += s.sinceTap;
        s.sinceTap = 0;
        const std::chrono::duration<double> idleReal = std::chrono::steady_clock::now() - s.idleSince;
        if (s.idleSeconds > s.options.idleLimitSeconds && idleReal.count() >= s.options.idleRealSeconds)
            Report(boxEmpty ? "FAIL no gifts left" : "FAIL no gift reachable");
        return;
    }
    // A player who gave up on the score never gets a combo going: a triple that would make one waits
    // until the last one's combo has run out.
    if (s.options.giveUp && dock) {
        const long held =
            std::count(dock->slotValues.begin(), dock->slotValues.end(), std::optional<int>(pick->id));
        const ComboManager* combo = ComboManager::Existing();
        if (held >= 2 && combo && ComboManager::LevelOf(combo->ComboNum() + 1) > 0) {
            s.sinceTap = 0;
            return;
        }
    }
    s.idleSeconds = 0;
    s.stallSeconds = 0;
    s.sinceTap = 0;
    engine::Debug::LogAt(engine::LogLevel::Debug, fmt::format("[Autoplay] tap gift {0} at ({1:.0f}, {2:.0f})",
                                                              pick->id, pick->screen.x, pick->screen.y));
    engine::Input::SetTouch(0, pick->screen, true);
    s.fingerAt = pick->screen;
    s.fingerDown = true;
}

bool Pressable(const engine::Button* button) {
    return button && button->interactable() && button->gameObject()->activeInHierarchy();
}

// The screen point of a rectangle's centre, through its root canvas's camera (none for an overlay).
glm::vec2 ScreenPointOf(engine::RectTransform* rect) {
    const engine::Canvas* owner = rect->gameObject()->GetComponentInParent<engine::Canvas>();
    const engine::Canvas* top = owner ? owner->rootCanvas() : nullptr;
    const engine::Camera* camera =
        top && top->renderMode() != engine::RenderMode::ScreenSpaceOverlay ? top->worldCamera() : nullptr;
    const engine::Rect r = rect->rect();
    return engine::RectTransformUtility::WorldToScreenPoint(camera,
                                                            rect->TransformPoint(glm::vec3(r.center(), 0)));
}

// A finger down at the point; it is lifted on the next frame.
void TouchAt(glm::vec2 point) {
    State& s = S();
    engine::Debug::LogAt(engine::LogLevel::Debug,
                         fmt::format("[Autoplay] touch at ({0:.0f}, {1:.0f})", point.x, point.y));
    engine::Input::SetTouch(0, point, true);
    s.fingerAt = point;
    s.fingerDown = true;
}

engine::GameObject* ShownLayer(LAYERS lay) {
    Pages* pages = Pages::Instance();
    engine::Transform* screen = pages ? pages->transform()->Find(std::string(LayerName(lay))) : nullptr;
    return screen && screen->gameObject()->activeInHierarchy() ? screen->gameObject() : nullptr;
}

// The name of the screen manager's top page, or "".
std::string TopPage() {
    Pages* pages = Pages::Instance();
    if (!pages) return "";
    engine::Transform* root = pages->transform();
    for (int i = root->childCount() - 1; i >= 0; --i)
        if (root->GetChild(i)->gameObject()->activeInHierarchy())
            return root->GetChild(i)->gameObject()->name();
    return "";
}

// Taps the close button of the top page (the rewards popup: its claim or next); true when it did.
bool ClosePage(const std::string& what) {
    State& s = S();
    const float now = static_cast<float>(engine::Time::unscaledTime());
    if (engine::GameObject* popup = ShownLayer(LAYERS::ShowRewardsView);
        popup && TopPage() == popup->name()) {
        auto* view = popup->GetComponentInChildren<ShowRewardsView>(true);
        for (engine::Button* button :
             {view ? view->ClaimBtn.get() : nullptr, view ? view->ClaimBtn2.get() : nullptr,
              view ? view->NextBtn.get() : nullptr}) {
            if (!Pressable(button)) continue;
            engine::Debug::Log("[Autoplay] claiming the rewards popup");
            button->Press();
            return true;
        }
        return false;  // its cells are still coming in
    }
    OnboardingTarget* close = OnboardingTarget::Find("page-close");
    engine::RectTransform* rect = close ? close->Rect() : nullptr;
    if (!rect || (now - s.lastLessonAt < 2.0f && s.lastLessonKey == "page-close")) return false;
    s.lastLessonKey = "page-close";
    s.lastLessonAt = now;
    engine::Debug::Log("[Autoplay] closing " + what);
    TouchAt(ScreenPointOf(rect));
    return true;
}

Step FollowFailureLesson() {
    if (!OnboardingFailureGrowth::IsWindowActive()) return Step::Done;
    const OnboardingProgress* progress = OnboardingController::Progress();
    const std::string top = TopPage();
    const bool onPage = OnboardingFailureGrowth::IsTopWindow();
    // The introduction comes once the page's options are in; FollowLesson confirms it.
    if (!OnboardingController::GuideDone(OnboardingFailureGrowth::GuideId) &&
        !OnboardingController::GuideSkipped(OnboardingFailureGrowth::GuideId))
        return onPage ? Step::Waits : (ClosePage(top) ? Step::Acted : Step::Waits);
    const bool drawOwed =
        progress && progress->FailureGrowthDrawGranted && !progress->FailureGrowthDrawSettled;
    if (!drawOwed) {
        // Paid (or never granted): back to the page, then the run ends there.
        if (onPage) return Step::Done;
        return ClosePage(top) ? Step::Acted : Step::Waits;
    }
    auto tap = [](engine::Button* button, const std::string& line) {
        if (!Pressable(button)) return Step::Waits;
        engine::Debug::Log("[Autoplay] " + line);
        button->Press();
        return Step::Acted;
    };
    if (onPage) {
        // The page's box option, where the reminder points.
        OnboardingTarget* box = OnboardingTarget::Find("growth-box");
        engine::RectTransform* rect = box ? box->Rect() : nullptr;
        if (!rect) return Step::Waits;
        engine::Debug::Log("[Autoplay] failure lesson: to the box store");
        TouchAt(ScreenPointOf(rect));
        return Step::Acted;
    }
    if (top == LayerName(LAYERS::BoxesShowPage)) {
        for (BoxBlindData* card : engine::GameObject::FindObjectsOfType<BoxBlindData>())
            if (card->isActiveAndEnabled() &&
                OnboardingDrawEntitlements::Resolve(card->BoxId) != OnboardingDrawSource::None)
                return tap(card->OpenButton.get(),
                           "failure lesson: the free gem box " + std::to_string(card->BoxId));
        return Step::Waits;
    }
    if (top == LayerName(LAYERS::BoxShowPage)) {
        engine::GameObject* screen = ShownLayer(LAYERS::BoxShowPage);
        auto* details = screen ? screen->GetComponentInChildren<BoxBlindShowView>(true) : nullptr;
        return tap(details ? details->OneTimeButton.get() : nullptr, "failure lesson: the free draw");
    }
    // The opening draws by itself: it closes once the draw is paid (above); its reward popup closes.
    if (top == LayerName(LAYERS::OpenBoxView)) return Step::Waits;
    return ClosePage(top) ? Step::Acted : Step::Waits;
}

bool EndChallenge() {
    State& s = S();
    GamePanel* hud = GamePanel::Instance();
    if (!hud) return false;
    engine::GameObject* settlementGo = hud->PointsSettlementPanel.get();
    if (settlementGo && settlementGo->activeInHierarchy()) {
        auto* settlement = settlementGo->GetComponent<PointsSettlementPanel>();
        if (!s.settlementTouched) {
            // A touch jumps the count-ups to their end, as a player's would.
            engine::Debug::Log("[Autoplay] touching the settlement");
            s.settlementTouched = true;
            engine::Input::SetTouch(0, {10, 10}, true);
            s.fingerAt = {10, 10};
            s.fingerDown = true;
            return true;
        }
        s.settlementSeconds += s.sinceTap;
        if (s.settlementSeconds < 1.5f) return true;
        engine::Button* claim = settlement ? settlement->claimButton.get() : nullptr;
        if (!Pressable(claim)) return true;
        const int coins = settlement->coinReward;
        engine::Debug::Log("[Autoplay] claiming the settlement");
        claim->Press();
        if (!settlementGo->activeSelf())
            Report(fmt::format("CHALLENGE score {0} coins {1}", EventManager::currentScore, coins));
        return true;
    }
    // The ways home, nearest first: the final panel, the revive panel (declined), the quit question,
    // the pause panel.
    Pages* pages = Pages::Instance();
    auto shown = [pages](LAYERS lay) -> engine::GameObject* {
        engine::Transform* screen = pages ? pages->transform()->Find(std::string(LayerName(lay))) : nullptr;
        return screen && screen->gameObject()->activeInHierarchy() ? screen->gameObject() : nullptr;
    };
    const struct {
        LAYERS lay;
        const char* name;
    } ways[] = {{LAYERS::FinallyGameoverPanel, "final panel"},
                {LAYERS::GameoverPanel, "revive panel"},
                {LAYERS::SureQuitPanel, "quit question"},
                {LAYERS::SETTING, "pause panel"}};
    for (const auto& way : ways) {
        engine::GameObject* screen = shown(way.lay);
        if (!screen) continue;
        engine::Button* home = nullptr;
        if (auto* final = screen->GetComponent<FinallyGameoverPanel>()) home = final->Returnbtn.get();
        if (auto* revive = screen->GetComponent<GameoverPanel>()) home = revive->Returnbtn.get();
        if (auto* quit = screen->GetComponent<SureQuitPanelPanel>()) home = quit->Returnbtn.get();
        if (auto* pause = screen->GetComponent<PausePanel>()) home = pause->Exitbtn.get();
        if (!Pressable(home)) return true;  // its entrance is still running
        engine::Debug::Log(std::string("[Autoplay] going home from the ") + way.name);
        home->Press();
        return true;
    }
    // Two of a kind at most without a triple: with too few kinds the dock never fills, and the way
    // home is the pause button.
    const Inventory* dock = Inventory::Existing();
    std::set<int> kinds;
    for (const LevelAutoplay::Candidate& c : Reachable()) kinds.insert(c.id);
    if (dock)
        for (const std::optional<int>& slot : dock->slotValues)
            if (slot) kinds.insert(*slot);
    if (dock && 2 * static_cast<int>(kinds.size()) >= dock->TutorialCapacity()) return false;
    engine::GameObject* bar = hud->FunctionPanel.get();
    engine::Transform* pause = bar ? bar->transform()->Find("PauseButton") : nullptr;
    engine::Button* button = pause ? pause->GetComponent<engine::Button>() : nullptr;
    if (!Pressable(button)) return false;
    engine::Debug::Log("[Autoplay] pausing the challenge to go home");
    button->Press();
    return true;
}

// Takes the lucky star when it visits: its visitor, then the purchase button (as a player's taps would),
// so a run shows the boost; an offer it cannot pay for is closed, and so is the gem store that a
// purchase short of gems opened. Answers whether it pressed something.
bool AcceptLuckyStar() {
    AngelStarManager* star = AngelStarManager::Instance();
    AngelStarView* view = star ? star->View.get() : nullptr;
    if (!view) return false;
    engine::Button* button = nullptr;
    const char* line = nullptr;
    if (star->State == OfferState::Visiting) {
        if (S().declinedVisit == star->attempt()) return false;
        button = view->VisitorButton.get();
        line = "[Autoplay] tapping the lucky star's visitor";
    } else if (star->State == OfferState::Offer) {
        const bool affordable =
            star->FreeUsesRemaining() >= 1 ||
            UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM) >= star->Config.GemPrice;
        if (!affordable) S().declinedVisit = star->attempt();
        button = affordable ? view->PurchaseButton.get() : view->CloseButton.get();
        line = affordable ? "[Autoplay] buying the lucky star's boost"
                          : "[Autoplay] closing the lucky star's offer";
    } else if (star->State == OfferState::Shopping) {
        Pages* pages = Pages::Instance();
        engine::Transform* store =
            pages ? pages->transform()->Find(std::string(LayerName(LAYERS::StorePanel))) : nullptr;
        engine::Transform* close = store ? store->Find("[PageObject]/CloseButton") : nullptr;
        button = close ? close->GetComponent<engine::Button>() : nullptr;
        line = "[Autoplay] closing the gem store";
    }
    if (!Pressable(button)) return false;
    engine::Debug::Log(line);
    button->Press();
    return true;
}

bool ConfirmGiftTurnPanel() {
    State& s = S();
    GamePanel* hud = GamePanel::Instance();
    engine::GameObject* screen = hud ? hud->GiftTurnRewardPanel.get() : nullptr;
    if (!screen || !screen->activeInHierarchy()) {
        s.panelSeconds = 0;
        return false;
    }
    // Long enough for the bar to fill, so a screenshot shows the panel at work.
    s.panelSeconds += s.sinceTap;
    if (s.panelSeconds < kPanelLookSeconds) return true;
    auto* panel = screen->GetComponentInChildren<GiftTurnRewardPanel>(true);
    engine::Button* confirm = panel ? panel->confirmButton.get() : nullptr;
    if (!confirm || !confirm->interactable()) return true;
    engine::Debug::Log("[Autoplay] confirming the gift-turn reward panel");
    confirm->Press();
    return true;
}

// ---- the level's star preview ------------------------------------------------------------------------

bool SkipStarPreview() {
    State& s = S();
    GamePanel* hud = GamePanel::Instance();
    engine::GameObject* screen = hud ? hud->PreviewPanel.get() : nullptr;
    if (!screen || !screen->activeInHierarchy()) return false;
    if (s.previewSeconds < kPreviewLookSeconds) return false;
    auto* panel = screen->GetComponent<PreivewPanel>();
    engine::Button* skip = panel ? panel->skipClipButton.get() : nullptr;
    if (!Pressable(skip)) return false;
    engine::Debug::Log("[Autoplay] skipping the star's preview");
    skip->Press();
    s.previewSeconds = 0;
    return true;
}

// ---- the home ----------------------------------------------------------------------------------------

// The screen of the layer manager drawn on top (the last one shown), or null.
engine::GameObject* TopScreen() {
    Pages* pages = Pages::Instance();
    if (!pages) return nullptr;
    engine::GameObject* top = nullptr;
    engine::Transform* root = pages->transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->activeSelf()) top = root->GetChild(i)->gameObject();
    return top;
}

bool PressOnHome(engine::Button* button, const std::string& what) {
    if (!Pressable(button)) return false;
    // A screen closing or answering the press is given a moment before the same press comes again.
    State& s = S();
    const float now = static_cast<float>(engine::Time::unscaledTime());
    if (s.lastLessonKey == what && now - s.lastLessonAt < 1.0f) return false;
    s.lastLessonKey = what;
    s.lastLessonAt = now;
    engine::Debug::Log("[Autoplay] home: " + what);
    button->Press();
    return true;
}

// The screen's own close control: its close button, else the one a CloseBtn drives.
bool CloseScreen(engine::GameObject* screen) {
    for (engine::Button* button : screen->GetComponentsInChildren<engine::Button>()) {
        const std::string& name = button->gameObject()->name();
        if ((name == "CloseButton" || name == "CloseBtn") && Pressable(button))
            return PressOnHome(button, "closing " + screen->name());
    }
    for (CloseBtn* closer : screen->GetComponentsInChildren<CloseBtn>())
        if (Pressable(closer->closeBtn.get()))
            return PressOnHome(closer->closeBtn.get(), "closing " + screen->name());
    return false;
}

// Out of energy at the store: coins first, then the free advert, then gems, as a player pays; the run
// ends only when none of them can be had.
enum class StoreStep { Acted, Waiting, NothingToPay };

StoreStep BuyEnergy(engine::GameObject* screen) {
    State& s = S();
    auto* store = screen->GetComponent<HeartStoreLayer>();
    if (!store || OnboardingEnergy::ProtectWindow()) return StoreStep::Waiting;  // the energy lesson leads
    if (RewardedAdManager::AnyBusy()) return StoreStep::Waiting;
    if (UserAssetsController::GetUserAssetsEnergyDatas() >= 1 ||
        UserAssetsController::HasPrivilege("InfiniteEnergy"))
        return CloseScreen(screen) ? StoreStep::Acted : StoreStep::Waiting;
    if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN) >= HeartStoreLayer::kCoinPrice)
        return PressOnHome(store->btnCoin.get(), "buying 5 energy for 100 coins") ? StoreStep::Acted
                                                                                  : StoreStep::Waiting;
    // The advert SDK starts a few seconds after launch; an advert asked for before waits for it.
    const ATAdManager* sdk = engine::GameObject::FindObjectOfType<ATAdManager>();
    if (s.energyAdverts < kEnergyAdvertAttempts && (!sdk || !sdk->isSdkInitialized()))
        return StoreStep::Waiting;
    if (s.energyAdverts < kEnergyAdvertAttempts && Pressable(store->btnAd.get())) {
        ++s.energyAdverts;
        return PressOnHome(store->btnAd.get(), "watching the free advert for 5 energy") ? StoreStep::Acted
                                                                                        : StoreStep::Waiting;
    }
    if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM) >= HeartStoreLayer::kGemPrice)
        return PressOnHome(store->btnBuy1000.get(), "buying 100 energy for 100 gems") ? StoreStep::Acted
                                                                                      : StoreStep::Waiting;
    return StoreStep::NothingToPay;
}

// A page over the home, handled as a player would: the day's sign-in claimed, the rewards taken, energy
// bought, the gift-level warning passed, anything else closed. NoScreen when none shows.
enum class HomeScreenStep { NoScreen, Acted, Waiting };

HomeScreenStep HandleHomeScreen() {
    engine::GameObject* top = TopScreen();
    if (!top) return HomeScreenStep::NoScreen;
    const std::string name = top->name();
    auto acted = [](bool pressed) { return pressed ? HomeScreenStep::Acted : HomeScreenStep::Waiting; };
    if (name == "LoadingView") return HomeScreenStep::Waiting;  // an advert is on its way
    if (name == "DAO") {
        auto* window = top->GetComponent<SignIn>();
        if (window && window->CanClaim() && !SignInController::IsSignInToday() &&
            !SignInController::IsSignInAllDay())
            return acted(PressOnHome(window->signInButton.get(), "claiming the day's sign-in"));
        return acted(CloseScreen(top));
    }
    if (name == "ShowRewardsView") {
        auto* view = top->GetComponent<ShowRewardsView>();
        if (!view || view->isRevealing() || view->isClaiming()) return HomeScreenStep::Waiting;
        for (engine::Button* button : {view->ClaimBtn.get(), view->ClaimBtn2.get(), view->NextBtn.get()})
            if (Pressable(button)) return acted(PressOnHome(button, "taking the rewards"));
        return acted(CloseScreen(top));
    }
    if (name == "ANNouncementPopupPanel") {
        // The news read to its last page, as the home keeps opening it until every page was seen.
        auto* news = top->GetComponent<GameAnnouncementPopupView>();
        if (news && GameAnnouncementController::HasUnviewedAnnouncement() && Pressable(news->rightBtn.get()))
            return acted(PressOnHome(news->rightBtn.get(), "reading the next page of the news"));
        return acted(CloseScreen(top));
    }
    if (name == "HEART") {
        switch (BuyEnergy(top)) {
            case StoreStep::Acted:
                return HomeScreenStep::Acted;
            case StoreStep::Waiting:
                return HomeScreenStep::Waiting;
            case StoreStep::NothingToPay:
                // Not a stall: the player has nothing left to pay with, and says so.
                Report("FAIL out of energy: no coins, advert or gems to pay with");
                return HomeScreenStep::Waiting;
        }
    }
    if (name == "ElementLevelMaybeLowWarning") {
        auto* warning = top->GetComponent<ElementLevelLowWarning>();
        ImagePackGameStartGameBtnView* start = warning ? warning->startGameBtn.get() : nullptr;
        return acted(
            PressOnHome(start ? start->startGameBtn.get() : nullptr, "starting past the gift-level warning"));
    }
    return acted(CloseScreen(top));
}

// The pack's page in the carousel, then its start button, as the player's swipe and tap: true when it
// did something (or waits on the carousel).
bool StartPackFromHome(const std::string& pack) {
    State& s = S();
    const float now = static_cast<float>(engine::Time::unscaledTime());
    const ImagePackGamesTabView* carousel = engine::GameObject::FindObjectOfType<ImagePackGamesTabView>();
    if (!carousel) return false;
    if (carousel->SettledPackageId() != pack) {
        if (now - s.snapAskedAt < 2.0f) return true;
        s.snapAskedAt = now;
        engine::Debug::Log("[Autoplay] home: swiping to " + pack);
        EventManager::ClickToSnapPackageEvent(pack);
        return true;
    }
    if (s.lastLessonKey == "home-start:" + pack && now - s.lastLessonAt < 2.0f) return true;
    for (ImagePackGameStartGameBtnView* view :
         engine::GameObject::FindObjectsOfType<ImagePackGameStartGameBtnView>()) {
        engine::Button* button = view->startGameBtn.get();
        if (view->PackageId() != pack || !Pressable(button)) continue;
        auto* rect = engine::RectTransform::Of(button->transform());
        if (!rect) continue;
        s.lastLessonKey = "home-start:" + pack;
        s.lastLessonAt = now;
        engine::Debug::Log("[Autoplay] home: tapping start on " + pack);
        TouchAt(ScreenPointOf(rect));
        return true;
    }
    return false;
}

void HomeFrame() {
    State& s = S();
    // At the home the lessons lead the way: a finger released one frame after its press.
    if (s.fingerDown) {
        engine::Input::SetTouch(0, s.fingerAt, false);
        s.fingerDown = false;
        return;
    }
    // Before the home shows, the boot waits on the network and on worker threads, which in --fast pass
    // in thousands of quick frames: there the wall clock counts.
    const auto now = std::chrono::steady_clock::now();
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    const bool atHome = active && active->name() == "MainScene";
    s.stallSeconds += atHome || s.lastFrameAt == std::chrono::steady_clock::time_point{}
                          ? engine::Time::unscaledDeltaTime()
                          : std::min(std::chrono::duration<float>(now - s.lastFrameAt).count(), 0.5f);
    s.lastFrameAt = now;
    s.sinceTap += engine::Time::unscaledDeltaTime();
    const auto realSince = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    };
    if (s.stallSeconds >= s.options.stallLimitSeconds && realSince(s.homeActedAt) >= kHomeStallRealSeconds) {
        const bool noEnergy = UserAssetsController::GetUserAssetsEnergyDatas() <= 0;
        Report(noEnergy ? "FAIL stalled at the home: out of energy" : "FAIL stalled at the home");
        return;
    }
    if (!atHome || s.sinceTap < s.options.tapInterval) return;
    auto acted = [&s] {
        s.sinceTap = 0;
        s.stallSeconds = 0;
        s.homeActedAt = std::chrono::steady_clock::now();
    };
    if (LevelAutoplay::FollowLesson()) {
        acted();
        return;
    }
    // A lesson on its way in (or between two of its steps) owns the screen: nothing else is touched
    // until it has been quiet a moment, longer while the growth lesson leads through its pages.
    if (OnboardingRunner::ActiveRule() || OnboardingRunner::NeedsHomeGuide()) {
        s.homeWithoutLesson = 0;
        s.lessonSeenAt = static_cast<float>(engine::Time::unscaledTime());
        s.lessonSeenReal = std::chrono::steady_clock::now();
        return;
    }
    const bool growth = OnboardingGrowth::Active();
    if (static_cast<float>(engine::Time::unscaledTime()) - s.lessonSeenAt < (growth ? 5.0f : 1.5f) ||
        realSince(s.lessonSeenReal) < (growth ? 2.0 : 0.3))
        return;
    if (growth) {
        // The growth lesson is under way with no step shown: its box opening (once the free draw was
        // paid; its reveal runs to the end first) and reward popups wait for the player's close, anything
        // else (the bulk upgrade running, the warning itself) for the lesson's next step.
        const std::string top = TopPage();
        const OnboardingProgress* progress = OnboardingController::Progress();
        const bool opened = top == LayerName(LAYERS::OpenBoxView) && progress && progress->GrowthDrawSettled;
        if ((opened || top == LayerName(LAYERS::ShowRewardView) ||
             top == LayerName(LAYERS::ShowRewardsView)) &&
            ClosePage(top))
            acted();
        s.homeWithoutLesson = 0;
        return;
    }
    switch (HandleHomeScreen()) {
        case HomeScreenStep::Acted:
            acted();
            return;
        case HomeScreenStep::Waiting:
            return;
        case HomeScreenStep::NoScreen:
            break;
    }
    // The home's own popups (reveals, sign-in, news, event) come first, as they come to a player.
    const HomePopupQueue* queue = HomePopupQueue::Instance();
    if (queue && !queue->IsQuiet() && !s.popupWaitGivenUp) {
        if (s.popupWait == 0) s.popupWaitSince = std::chrono::steady_clock::now();
        s.popupWait += engine::Time::unscaledDeltaTime();
        if (s.popupWait < kPopupWaitSeconds || realSince(s.popupWaitSince) < kPopupWaitRealSeconds) return;
        engine::Debug::Log("[Autoplay] the home's popups did not settle; going on");
        s.popupWaitGivenUp = true;
    }
    s.popupWait = 0;
    // No lesson leads anywhere (the next tutorial chapter is still locked, or teaching is over): the
    // player goes on with a pack's start button.
    s.homeWithoutLesson += engine::Time::unscaledDeltaTime();
    if (s.homeWithoutLesson < kHomeIdleSeconds) return;
    if (!s.homePack) {
        const std::optional<std::string> pack = NextPackToPlay();
        if (!pack) {
            Report("FAIL no pack left to play");
            return;
        }
        s.homePack = pack;
        engine::Debug::Log("[Autoplay] no lesson at the home: starting " + *pack);
    }
    if (StartPackFromHome(*s.homePack)) acted();
}
}  // namespace

void LevelAutoplay::Install(const Options& options) {
    State& s = S();
    s.options = options;
    if (!options.enabled || s.installed) return;
    s.installed = true;
    EventManager::OnInitialGameLoadStateChanged.Subscribe(&OnLoadState);
    EventManager::OnGameOver.Subscribe(&OnGameOver);
    EventManager::OnGameComplete.Subscribe(&OnGameComplete);
    // Frame hooks do not outlive a runtime: add it once the runtime boots.
    engine::Runtime::AddStartupHook(engine::Runtime::StartupPhase::BeforeSceneLoad, &LevelAutoplay::Attach);
}

void LevelAutoplay::Attach() {
    engine::Runtime::AddFrameHook(engine::Runtime::FramePhase::AfterLateUpdate, &Frame);
}

std::optional<LevelAutoplay::Candidate> LevelAutoplay::Choose(const std::vector<Candidate>& candidates,
                                                              const std::vector<std::optional<int>>& dock) {
    if (candidates.empty()) return std::nullopt;
    std::map<int, int> inDock, reachable;
    for (const std::optional<int>& slot : dock)
        if (slot) ++inDock[*slot];
    for (const Candidate& c : candidates) ++reachable[c.id];
    const Candidate* best = nullptr;
    auto rank = [&](const Candidate& c) {
        const int held = inDock.count(c.id) ? inDock[c.id] : 0;
        // A triple first, then a kind already waiting (the fuller the better), then the commonest kind.
        return held * 1000 + reachable[c.id];
    };
    for (const Candidate& c : candidates)
        if (!best || rank(c) > rank(*best)) best = &c;
    return *best;
}

bool LevelAutoplay::FollowLesson() {
    State& s = S();
    OnboardingRunner* runner = OnboardingRunner::Instance();
    if (!runner || !OnboardingRunner::StrongActive() || runner->Phase() != OnboardingPhase::WaitingForAction)
        return false;
    const std::string id = runner->ShownRule() ? runner->ShownRule()->Id : std::string();
    if (runner->Confirming()) {
        auto* view = dynamic_cast<OnboardingView*>(runner->View());
        engine::Button* confirm = view ? view->ConfirmButton() : nullptr;
        if (!Pressable(confirm)) return false;
        engine::Debug::Log("[Autoplay] lesson " + id + " tap confirm");
        confirm->Press();
        return true;
    }
    // A gift lesson is played by the gift picking, which the tutorial's gate narrows to that gift.
    if (runner->AllowedGift()) return false;
    const OnboardingTarget* target = runner->Target();
    engine::RectTransform* rect = target ? target->Rect() : nullptr;
    if (!rect || !target->isActiveAndEnabled()) return false;
    const glm::vec2 point = ScreenPointOf(rect);
    // The carousel lesson asks for a swipe to the lesson's chapter: the carousel's own jump stands in
    // for the drag, which a headless run's pointer does not reliably deliver.
    const float now = static_cast<float>(engine::Time::unscaledTime());
    if (runner->TargetKey() == s.lastLessonKey && now - s.lastLessonAt < 2.0f) return false;
    s.lastLessonKey = runner->TargetKey();
    s.lastLessonAt = now;
    if (runner->TargetKey() == "carousel") {
        for (int n = 0; n < 4; ++n) {
            const std::string package = OnboardingChapters::Package(n);
            if (OnboardingRunner::Cleared(package)) continue;
            engine::Debug::Log("[Autoplay] lesson " + id + " swipe to " + package);
            EventManager::ClickToSnapPackageEvent(package);
            break;
        }
        return true;
    }
    engine::Debug::Log("[Autoplay] lesson " + id + " tap " + runner->TargetKey());
    TouchAt(point);
    return true;
}

bool LevelAutoplay::Installed() {
    return S().installed && S().options.enabled;
}

const std::optional<std::string>& LevelAutoplay::Result() {
    return S().result;
}

int LevelAutoplay::ExitCode() {
    const auto& result = S().result;
    return result && (*result == "WIN" || result->rfind("CHALLENGE ", 0) == 0) ? 0 : 1;
}

void LevelAutoplay::FinishRun() {
    State& s = S();
    if (s.options.enabled && !s.result) {
        s.options.stayAfterResult = true;  // the run is ending anyway
        Report("FAIL time-out");
    }
}

void LevelAutoplay::Reset() {
    State& s = S();
    const bool installed = s.installed;
    s = State{};
    s.installed = installed;
}

}  // namespace game
