/*
 * Runs one attempt's lucky star as a state machine kept in State. BeginLevel arms it,
 * OnEliminationScored moves it from Watching to Pending when a milestone passes and a boost could
 * still pay off, and Update then drives arrival, visit, activation, boost and departure on their
 * clocks. OpenOffer, CloseOffer and Purchase branch off the visit while a pause keyed to this
 * manager is held. EndAttempt is the common way out: it raises attemptVersion, which callbacks
 * captured earlier compare against to drop themselves.
 */
#include "game/Level/LuckyStar/AngelStarManager.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/GameZT.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GameProcessHandleManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Compares by the status's name; while no status is set, the answer is false for whichever one is
// asked about.
bool StatusIs(GameZT status) {
    const auto& current = Cache::Game_cache::game_status;
    return current && *current == GameZTName(status);
}

}  // namespace

// ---- life cycle ----

AngelStarManager::AngelStarManager(const AngelStarManager& other)
    : ComponentBase(other),
      Settings(other.Settings),
      View(other.View),
      CastSound(other.CastSound),
      BoostMusicSpeed(other.BoostMusicSpeed) {}

void AngelStarManager::Awake() {
    _instance = this;
    // Gives Config usable values from the scene before a level starts; BeginLevel replaces them
    // with the tuning then in force.
    Config = (Settings && Settings->Parameters ? *Settings->Parameters : AngelStarConfig{}).Snapshot();
    panel = GetComponentInParent<GamePanel>(true);
    if (AngelStarView* view = View.get()) {
        view->Bind(this);
        if (view->VisitorButton) OnboardingTarget::Bind(view->VisitorButton.get(), "lucky");
        if (view->PurchaseButton) OnboardingTarget::Bind(view->PurchaseButton.get(), "lucky-purchase");
        view->HideAll();
    }
}

void AngelStarManager::OnEnable() {
    // Set here as well as in Awake, because OnDisable clears it and Awake does not run again on
    // re-enabling.
    _instance = this;
    EventManager::OnGameOver.Subscribe(engine::Bind<&AngelStarManager::OnGameOver>(this));
    EventManager::OnGameComplete.Subscribe(engine::Bind<&AngelStarManager::OnGameComplete>(this));
    EventManager::OnResumeClock.Subscribe(engine::Bind<&AngelStarManager::OnResumeClockEvent>(this));
}

void AngelStarManager::OnDisable() {
    EventManager::OnGameOver.Unsubscribe(engine::Bind<&AngelStarManager::OnGameOver>(this));
    EventManager::OnGameComplete.Unsubscribe(engine::Bind<&AngelStarManager::OnGameComplete>(this));
    EventManager::OnResumeClock.Unsubscribe(engine::Bind<&AngelStarManager::OnResumeClockEvent>(this));
    // Disabling ends the attempt, so the pause and the lucky star's music are not left behind with
    // no Update to finish them.
    EndAttempt(false);
    // Cleared only while it still points here, so a manager that has since taken the place keeps
    // it.
    if (_instance.get() == this) _instance = nullptr;
}

void AngelStarManager::OnDestroy() {
    ReleasePause(false);
    if (_instance.get() == this) _instance = nullptr;
}

GamePanel* AngelStarManager::Panel() const {
    return panel.get();
}

// ---- tuning and milestones ----

AngelStarConfig AngelStarManager::TuningInForce() const {
    // The common configuration wins over the scene's settings, and those over the built-in
    // defaults. Each source goes through Snapshot, so the rest of the class can divide by the
    // durations without checking them.
    if (AppConfig::IsReady()) {
        if (auto section = AppConfig::Data().GameCommonConfig.GetSpecialItemsConfig())
            return section->AngelStar.Snapshot();
    }
    if (Settings && Settings->Parameters) return Settings->Parameters->Snapshot();
    return AngelStarConfig{}.Snapshot();
}

int AngelStarManager::FreeUsesRemaining() const {
    // The tutorial's free use comes first and leaves the daily count alone.
    if (TutorialFreeAvailable()) return 1;
    return PlayerGameDataManager::Instance().GetLuckyStarFreeUsesRemaining(Config.DailyFreeUses);
}

void AngelStarManager::BeginLevel(const UserLevelDataModel& level, int elementCount) {
    // Stands in when there is no director. The gift counts then stay empty, and
    // CanApproachCompletion has only the experience already earned to go on.
    static const std::vector<int> kNoPool;
    const GameManager* director = GameManager::Existing();
    BeginLevel(level, elementCount, director ? director->modelIdPool : kNoPool);
}

void AngelStarManager::BeginLevel(const UserLevelDataModel& level, int elementCount,
                                  const std::vector<int>& modelIdPool) {
    // Closes the previous attempt before its values are overwritten: its log line still needs the
    // old Config, and the raised attemptVersion cuts off its late callbacks.
    EndAttempt(false);
    const bool guides = OnboardingController::OperationGuidesEnabled();
    IsTutorialOffer = guides &&
                      (level.PackageId == OnboardingChapters::Package(1) ||
                       level.PackageId == OnboardingChapters::Package(2)) &&
                      level.CurrentSubLevel == 1;
    tutorialUsed = false;
    Config = TuningInForce();
    eliminatedElements = 0;
    checkedMilestones = 0;
    remainingElements.clear();
    detailOpened = false;
    totalElements = elementCount;
    // The level's full experience: with 10 per sub-level unit and 90 counted resources, the target
    // is 900.
    targetExperience = static_cast<float>(Cache::Game_cache::SubLevelExp) *
                       static_cast<float>(Cache::Game_cache::TotalResCount);

    // Set ahead of the checks below, so each early return leaves the star out of this level and
    // Update idle.
    State = OfferState::Unavailable;
    // The count and target checks also protect the divisions in OnEliminationScored. Written as a
    // negated comparison, the last one turns away NaN too.
    if (!View || !panel || totalElements < 1 || !(targetExperience > 0)) return;
    if (Cache::Game_cache::mode == Gamemode::Guide) return;
    if (guides && level.PackageId == OnboardingChapters::Package(0) && level.CurrentSubLevel == 1) return;
    // Easy levels get no visit, save for the tutorial one.
    if (!IsTutorialOffer && level.Difficulty == Difficulty::Easy) return;

    maximumCombo = 1;
    if (const GameInitModel* init = GameCommonController::GetGameInitModel())
        maximumCombo =
            std::max({1.0f, init->DifficultyRatingT0, init->DifficultyRatingT1, init->DifficultyRatingT2});
    // Takes no more entries than there are gifts or pool ids. A pool of 7, 7, 3 with three gifts
    // gives two of id 7 and one of id 3.
    const size_t n = std::min(static_cast<size_t>(totalElements), modelIdPool.size());
    for (size_t i = 0; i < n; ++i) ++remainingElements[modelIdPool[i]];
    State = OfferState::Watching;
}

void AngelStarManager::OnEliminationScored(int count, int elementId) {
    // Counts calls, not gifts, for the boost's log line. It must come before the Watching test,
    // which returns during a boost.
    if (count >= 1 && State == OfferState::Boosting) ++boostEliminations;
    if (count < 1 || State != OfferState::Watching) return;
    eliminatedElements += count;
    if (IsTutorialOffer) {
        // The tutorial visit skips the milestones and waits for one elimination of at least three
        // gifts.
        if (count < 3 || tutorialUsed) return;
        State = OfferState::Pending;
        return;
    }
    if (auto it = remainingElements.find(elementId); it != remainingElements.end())
        it->second = std::max(0, it->second - count);

    // The share of the target reached so far; the caller has already added this elimination's
    // experience.
    const float progress = static_cast<float>(Cache::Game_cache::AccumulateEliminationExp) / targetExperience;
    int passed = 0;
    if (Config.EliminationRatio <= static_cast<float>(eliminatedElements) / static_cast<float>(totalElements))
        passed |= kMilestoneElimination;
    if (Config.ProgressThreshold <= progress) passed |= kMilestoneProgress;
    if (Config.LaterProgressThreshold <= progress) passed |= kMilestoneLaterProgress;
    // A milestone gets one estimate, at the elimination that first passes it. If bit 1 is already
    // checked and bits 1 and 2 now pass, passed is 3 and the estimate runs; at the next
    // elimination nothing is new and it returns here.
    if ((passed & ~checkedMilestones) == 0) return;
    checkedMilestones |= passed;

    // A full level has nothing left to boost. Otherwise a good estimate makes the visit due, and a
    // poor one waits for the next milestone until all three are used up.
    if (progress >= 1)
        State = OfferState::Finished;
    else if (CanApproachCompletion())
        State = OfferState::Pending;
    else if (checkedMilestones == kAllMilestones)
        State = OfferState::Finished;
    else
        State = OfferState::Watching;
}

// Estimates the best the remaining gifts could earn under a boost: groups of three plus one
// leftover group, each at the highest combo. For 7 gifts worth 10 at combo 1.5 without a cap, a
// full group gives 45 and the leftover 15, so 2 * 45 + 15 = 105. At multiplier 2 that adds 210 to
// the experience already earned.
bool AngelStarManager::CanApproachCompletion() const {
    double sum = 0;
    const int cap = Cache::Game_cache::ElementExpThreshold;
    for (const auto& [id, n] : remainingElements) {
        // Looked up quietly: a kind without a level model simply adds nothing.
        const GameElementModel* model = nullptr;
        for (const auto& kind : GameModels::Instance().gameElementModels)
            if (kind && kind->UserElementData.Id == id) {
                model = kind.get();
                break;
            }
        if (!model) continue;
        int full = 3 * model->SingleExp;
        int part = model->SingleExp * (n % 3);
        // The cap applies to a group before the combo factor; a value below 1 means no cap.
        if (cap >= 1) {
            full = std::min(full, cap);
            part = std::min(part, cap);
        }
        // Rounded as the elimination score rounds: from a float, halves to even.
        const double fullScore = std::nearbyint(static_cast<double>(maximumCombo * static_cast<float>(full)));
        const double partScore = std::nearbyint(static_cast<double>(maximumCombo * static_cast<float>(part)));
        sum += fullScore * static_cast<double>(n / 3) + partScore;
    }
    // The multiplier covers only what is still to come; experience already earned is added as it
    // is. Reaching the share exactly is enough.
    return sum * Config.ExperienceMultiplier + Cache::Game_cache::AccumulateEliminationExp >=
           static_cast<double>(targetExperience) * static_cast<double>(Config.BoostCompletionRatio);
}

// Bypasses the level checks and milestones, but not a star that is finished or already under way.
// IsTutorialOffer stays as BeginLevel set it, so this call alone does not make the visit free.
bool AngelStarManager::RequestTutorialOffer() {
    GamePanel* hud = panel.get();
    if (!View || !hud || !hud->isload) return false;
    if (State != OfferState::Unavailable && State != OfferState::Watching) return false;
    State = OfferState::Pending;
    return true;
}

// ---- the visit ----

bool AngelStarManager::CanRunVisit() const {
    const GamePanel* hud = panel.get();
    if (!hud || !hud->IsGameplayActive()) return false;
    // A strong onboarding step holds an ordinary visit back, while the tutorial visit may run
    // alongside it.
    return !OnboardingRunner::StrongActive() || IsTutorialOffer;
}

void AngelStarManager::Update() {
    // Nothing moves in these two states until the next BeginLevel or tutorial request.
    if (State == OfferState::Unavailable || State == OfferState::Finished) return;
    // Failure may leave the attempt alive, as HandleFailure decides. Another status, or none set,
    // ends it without resuming the music.
    if (!StatusIs(GameZT::PLAY)) {
        if (StatusIs(GameZT::FAIL))
            HandleFailure();
        else
            EndAttempt(false);
        return;
    }
    AngelStarView* view = View.get();
    const float dt = engine::Time::deltaTime();

    // Activating and Shopping are handled ahead of CanRunVisit, so its gameplay check cannot hold
    // them up.
    if (State == OfferState::Activating) {
        // Losing focus or showing an ad freezes the activation clock and its sound together, so
        // they stay in step.
        if (!engine::Application::isFocused() || InterstitialAdManager::AnyShowing() ||
            RewardedAdManager::AnyBusy()) {
            UpdateCastSound(false);
            return;
        }
        UpdateCastSound(true);
        // Unscaled time keeps the activation at its configured length whatever the time scale is,
        // as the offer's pause is still held here.
        phaseSeconds += engine::Time::unscaledDeltaTime();
        if (view) view->SetActivation(phaseSeconds / Config.ActivationSeconds);
        if (phaseSeconds >= Config.ActivationSeconds) BeginBoost();
        return;
    }
    if (State == OfferState::Shopping) {
        engine::GameObject* storeScreen = store.get();
        // The offer comes back once the store screen has been seen active and no longer is, or
        // once its object is gone. The storeSeen flag keeps a screen that has not appeared yet
        // from counting as closed.
        if (storeScreen && storeScreen->activeInHierarchy()) {
            storeSeen = true;
        } else if (storeSeen || !storeScreen) {
            State = OfferState::Offer;
            SetPause(true);
            if (view) view->ShowOffer(Config);
            KeepModalPaused();
        }
        return;
    }
    // From here on the clocks stand still while gameplay is not active, the running boost's
    // included.
    if (!CanRunVisit()) return;

    switch (State) {
        case OfferState::Pending:
            phaseSeconds = 0;
            // Filled on arrival but drained only while Visiting, so the entry does not use up the
            // visitor's time.
            visitSeconds = Config.OfferSeconds;
            State = OfferState::Arriving;
            engine::Debug::Log(fmt::format("[LuckyStar] Visitor arrives for {0} s", Config.OfferSeconds));
            if (view) view->ShowVisitor(true);
            if (Audio* audio = Audio::Existing()) audio->Play(audio->starCollecttedAudio);
            break;
        case OfferState::Arriving:
            phaseSeconds += dt;
            // The fraction is not clamped: with an entry of 1.1 s, the last frame may pass
            // slightly more than 1.
            if (view) view->SetVisitorPresentation(phaseSeconds / Config.EntrySeconds, 0, visitSeconds);
            if (phaseSeconds >= Config.EntrySeconds) {
                State = OfferState::Visiting;
                phaseSeconds = 0;
            }
            break;
        case OfferState::Visiting:
            // The tutorial visitor's time does not run down, so it stays until the offer is taken.
            if (!TutorialFreeAvailable()) visitSeconds = std::max(0.0f, visitSeconds - dt);
            phaseSeconds += dt;
            if (view) view->SetVisitorPresentation(1, phaseSeconds, visitSeconds);
            if (visitSeconds <= 0) {
                State = OfferState::Departing;
                phaseSeconds = 0;
            }
            break;
        case OfferState::Boosting: {
            SecondsRemaining = std::max(0.0f, SecondsRemaining - dt);
            // Rounded up, so 3.2 s left shows as 4 and the count reaches 0 only when the boost is
            // over.
            const int c = static_cast<int>(std::ceil(SecondsRemaining));
            if (c >= 1) {
                const bool final = c <= Config.FinalCountdownSeconds;
                if (view) view->SetBoostTime(SecondsRemaining, Config.BoostSeconds, final);
                // Many frames share one whole second; comparing with lastCountdown gives one pulse
                // and one sound for each number.
                if (final && c != lastCountdown) {
                    lastCountdown = c;
                    if (view) view->PulseCountdown();
                    if (Audio* audio = Audio::Existing()) audio->Play(audio->starCollecttedAudio);
                }
            } else if (view) {
                view->SetBoostTime(SecondsRemaining, Config.BoostSeconds, false);
            }
            if (SecondsRemaining <= 0) EndAttempt(true);
            break;
        }
        case OfferState::Departing:
            phaseSeconds += dt;
            if (view) view->SetDeparture(phaseSeconds / Config.ExitSeconds);
            if (phaseSeconds >= Config.ExitSeconds) EndAttempt(true);
            break;
        default:
            break;
    }
}

// Allowed already while the visitor is arriving. The visit's remaining time is left untouched, so
// closing the offer carries on from it.
void AngelStarManager::OpenOffer() {
    if (State != OfferState::Arriving && State != OfferState::Visiting) return;
    const GamePanel* hud = panel.get();
    if (!hud || !hud->IsGameplayActive()) return;
    // Remembered for HandleFailure: after the offer has been opened once, a failure ends an
    // ordinary visit instead of just hiding the visitor.
    detailOpened = true;
    closing = false;
    ownsPause = true;
    State = OfferState::Offer;
    SetPause(true);
    engine::Debug::Log(fmt::format("[LuckyStar] Offer opened ({0} free uses left)", FreeUsesRemaining()));
    if (AngelStarView* view = View.get()) view->ShowOffer(Config);
}

// Closing finishes in a callback that the view is given, or at once without a view. Until then the
// closing flag blocks a second close and a purchase.
void AngelStarManager::CloseOffer() {
    if (State != OfferState::Offer || purchasing || closing) return;
    closing = true;
    const int version = attemptVersion;
    engine::Ref<AngelStarManager> self(this);
    auto done = [self, version] {
        AngelStarManager* m = self.get();
        // Drops the callback if the manager is gone, the attempt has ended or the offer was left
        // meanwhile; otherwise it would bring a visitor back into another state.
        if (!m || m->attemptVersion != version || m->State != OfferState::Offer) return;
        m->closing = false;
        m->State = OfferState::Visiting;
        m->phaseSeconds = m->Config.VisitorBubbleSeconds;  // the speech bubble does not show again
        if (AngelStarView* view = m->View.get()) view->ShowVisitor(false);
        m->ReleasePause(true);
    };
    if (AngelStarView* view = View.get())
        view->CloseOffer(done);
    else
        done();
}

// Tries the tutorial's free use, then a daily free use, then gems. The purchasing flag keeps a
// second press from paying twice while the first is being settled.
void AngelStarManager::Purchase() {
    if (State != OfferState::Offer || purchasing || closing || !StatusIs(GameZT::PLAY)) return;
    purchasing = true;
    AngelStarView* view = View.get();
    if (view) view->SetPurchasing(true);

    if (TutorialFreeAvailable()) {
        // Marked before the activation starts; from here on a failure is treated like that of an
        // ordinary visit.
        tutorialUsed = true;
        BeginActivation();
        OnboardingRunner::Notify("lucky-activated", -1);
        purchasing = false;
        return;
    }
    if (FreeUsesRemaining() >= 1) {
        // The use may be refused although one was counted. The offer then stays open and its
        // button is released below.
        if (PlayerGameDataManager::Instance().TryConsumeLuckyStarFreeUse(Config.DailyFreeUses))
            BeginActivation();
        purchasing = false;
        // Tested again because a successful use has moved on to Activating, whose display should
        // not be touched.
        if (State == OfferState::Offer && View) View->SetPurchasing(false);
        return;
    }
    const int version = attemptVersion;
    // The payment callback may outlive this manager or attempt, so it holds a Ref and the
    // attempt's number instead of a bare pointer.
    engine::Ref<AngelStarManager> self(this);
    UserAssetsController::UseUserAssetsCurrencyDatas(
        CURRENCY::GEM, Config.GemPrice, UseRewardWay::ITEM, [self, version](bool paid) {
            AngelStarManager* m = self.get();
            if (!m || m->attemptVersion != version || m->State != OfferState::Offer) return;
            m->purchasing = false;
            if (AngelStarView* v = m->View.get()) v->SetPurchasing(false);
            if (paid)
                m->BeginActivation();
            else
                m->OpenGemStore();
        });
}

// Shared by the three ways to buy. The pause taken by OpenOffer stays in place until BeginBoost
// releases it.
void AngelStarManager::BeginActivation() {
    State = OfferState::Activating;
    phaseSeconds = 0;
    if (BgmManager* bgm = BgmManager::Existing()) {
        // Kept so that BeginBoost and EndAttempt address the same music manager; it stays null
        // when no cast music was begun.
        music = bgm;
        bgm->BeginLuckyStarCast();
    }
    if (AngelStarView* view = View.get()) view->ShowActivation();
    Audio* audio = Audio::Existing();
    if (CastSound && audio && audio->IsAudioOn) {
        // The source is created on the first cast and reused by later ones.
        if (!castSource) castSource = gameObject()->AddComponent<engine::AudioSource>();
        engine::AudioSource* source = castSource.get();
        source->SetClip(CastSound);
        source->SetLoop(false);
        source->SetPitch(1);
        source->SetVolume(audio->audioSource ? audio->audioSource->volume() : 1.0f);
        castSoundPaused = false;
        source->Play();
    }
}

void AngelStarManager::BeginBoost() {
    State = OfferState::Boosting;
    // Countdown numbers start at 1, so -1 makes the first final second pulse.
    lastCountdown = -1;
    SecondsRemaining = Config.BoostSeconds;
    // The starting point from which EndAttempt works out what the boost earned.
    boostStartExperience = Cache::Game_cache::AccumulateEliminationExp;
    boostEliminations = 0;
    engine::Debug::Log(fmt::format("[LuckyStar] Boost started: x{0} for {1} s", Config.ExperienceMultiplier,
                                   Config.BoostSeconds));
    if (AngelStarView* view = View.get()) view->ShowBoost(Config.BoostSeconds);
    StopCastSound();
    if (BgmManager* bgm = music.get()) bgm->BeginLuckyStarBoost(BoostMusicSpeed);
    ReleasePause(true);
    // Refreshed after State has become Boosting, so a multiplier read from here is already the
    // boosted one.
    if (GamePanel* hud = panel.get())
        if (auto* progress = hud->GameProcessHandleManager.get()) progress->RefreshFeverVisual();
}

void AngelStarManager::OpenGemStore() {
    Pages* pages = Pages::Instance();
    engine::Transform* found =
        pages ? pages->transform()->Find(std::string(LayerName(LAYERS::StorePanel))) : nullptr;
    store = found ? found->gameObject() : nullptr;
    AngelStarView* view = View.get();
    // With no store to go to, State stays Offer under its pause, and the player only sees the
    // notice.
    if (!found) {
        if (view) view->ShowInsufficientGems();
        return;
    }
    storeSeen = false;
    // Set before the store opens: if the clock is resumed during the opening, KeepModalPaused then
    // picks the timers-only pause and not the full one.
    State = OfferState::Shopping;
    if (view) view->HideOfferForStore();
    SetPause(false);
    try {
        pages->ToStore(StoreTabName::GEMS);
        engine::GameObject* screen = store.get();
        // Success is judged by the screen being active right after the call. An inactive screen or
        // an exception leads back to the offer through FailStoreOpening.
        storeSeen = screen && screen->activeInHierarchy();
        if (storeSeen) {
            KeepModalPaused();
            return;
        }
        FailStoreOpening("Gem store did not open.");
    } catch (const std::exception& e) {
        FailStoreOpening(e.what());
    } catch (...) {
        FailStoreOpening("Gem store did not open.");
    }
}

// Undoes the steps of OpenGemStore: the state, the full pause and the hidden offer, which has to
// be shown again before the notice is put on it.
void AngelStarManager::FailStoreOpening(const std::string& message) {
    engine::Debug::LogWarning("[LuckyStar] " + message);
    State = OfferState::Offer;
    SetPause(true);
    if (AngelStarView* view = View.get()) {
        view->ShowOffer(Config);
        view->ShowInsufficientGems();
    }
}

void AngelStarManager::SetPause(bool full) {
    ownsPause = true;
    GameplayPause::Set(this, full ? OnboardingPause::Full : OnboardingPause::Timers);
}

// Runs when the clock is resumed elsewhere and sets this manager's pause again, with the mode
// taken from State. Without ownership it does nothing, so it cannot pause a running boost.
void AngelStarManager::KeepModalPaused() {
    if (!ownsPause) return;
    GameplayPause::Set(this, State == OfferState::Shopping ? OnboardingPause::Timers : OnboardingPause::Full);
}

void AngelStarManager::ReleasePause(bool) {
    if (!ownsPause) return;
    // Cleared before the release, so a clock-resume event raised during it does not take the pause
    // again. A second call returns above.
    ownsPause = false;
    GameplayPause::Release(this);
}

// ---- the end of an attempt ----

void AngelStarManager::OnGameOver(bool) {
    HandleFailure();
}

void AngelStarManager::OnGameComplete(LevelCompleteStatus) {
    EndAttempt(false);
}

// Decides what survives a failed level: an untaken tutorial offer and an ordinary visitor whose
// offer was never opened do, anything further along ends. Update calls this on each frame of the
// failure while the star is active, so repeating it must change nothing more.
void AngelStarManager::HandleFailure() {
    AngelStarView* view = View.get();
    if (TutorialFreeAvailable()) {
        if (State == OfferState::Offer || State == OfferState::Shopping) {
            // Back to Pending, so the tutorial visitor arrives afresh if play goes on.
            State = OfferState::Pending;
            closing = false;
            purchasing = false;
            if (view) view->HideAll();
            ReleasePause(true);
        } else if (State == OfferState::Arriving || State == OfferState::Visiting) {
            if (view) view->SetVisitorVisible(false);
        }
        return;
    }
    // There is nothing on screen to take down here, and a star still Watching goes on if the level
    // is continued.
    if (State == OfferState::Watching || State == OfferState::Pending || State == OfferState::Unavailable ||
        State == OfferState::Finished)
        return;
    // An opened offer, a boost, an activation or a departure does not outlast the failure.
    if (detailOpened || (State != OfferState::Arriving && State != OfferState::Visiting)) {
        EndAttempt(true);
        return;
    }
    if (view) view->SetVisitorVisible(false);
}

void AngelStarManager::EndAttempt(bool resumeMusic) {
    // Kept because State changes below, while the log line and the final refresh need to know
    // whether a boost was running.
    const OfferState before = State;
    if (before == OfferState::Boosting)
        engine::Debug::Log(fmt::format("[LuckyStar] Boost ended: +{0} experience in {1} eliminations at x{2}",
                                       Cache::Game_cache::AccumulateEliminationExp - boostStartExperience,
                                       boostEliminations, Config.ExperienceMultiplier));
    StopCastSound();
    if (BgmManager* bgm = music.get()) bgm->EndLuckyStarMusic(resumeMusic);
    // Forgotten once ended, so a repeated call does not end the music a second time.
    music = nullptr;
    SecondsRemaining = 0;
    purchasing = false;
    // A level that never had the star stays Unavailable; otherwise Finished rules out another
    // visit until BeginLevel.
    if (State != OfferState::Unavailable) State = OfferState::Finished;
    // Makes close and payment callbacks of this attempt see a different number and return without
    // effect.
    ++attemptVersion;
    closing = false;
    ReleasePause(resumeMusic);
    if (AngelStarView* view = View.get()) view->HideAll();
    // Comes after State has left Boosting, so the multiplier is back to 1 when the display
    // refreshes.
    if (before == OfferState::Boosting)
        if (GamePanel* hud = panel.get())
            if (auto* progress = hud->GameProcessHandleManager.get()) progress->RefreshFeverVisual();
}

// ---- the cast sound ----

engine::AudioSource* AngelStarManager::castAudioSource() const {
    return castSource.get();
}

// Lets the cast sound follow the activation clock. Turning audio off stops it for good: the paused
// flag is cleared, so turning audio on again does not bring it back in this cast.
void AngelStarManager::UpdateCastSound(bool canPresent) {
    engine::AudioSource* source = castSource.get();
    if (!source) return;
    const Audio* audio = Audio::Existing();
    if (!audio || !audio->IsAudioOn) {
        StopCastSound();
        return;
    }
    // Resumes only what was paused here, so a clip that has already played out is not touched.
    if (canPresent && castSoundPaused) {
        source->UnPause();
        castSoundPaused = false;
    } else if (!canPresent && source->isPlaying()) {
        source->Pause();
        castSoundPaused = true;
    }
}

// Also clears the paused flag, since a stopped clip must not be resumed by the next cast's first
// update.
void AngelStarManager::StopCastSound() {
    if (engine::AudioSource* source = castSource.get()) source->Stop();
    castSoundPaused = false;
}

}  // namespace game
