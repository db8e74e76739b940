/*
 * Carries an elimination from its event to the star bar. EliminateEvent raises the combo, adds the
 * score to the cached experience and starts a delayed UpdateUI, which turns the total into a fill.
 * The base bar reports back through ProgressCallback, which saves a newly opened star and
 * announces its presentation; OnProcessDone then settles that star and either ends the level or
 * moves the bar on. Progress lives in the shared Game_cache, while nowstarIndex remembers the last
 * star settled here. The glow has two users, the fever loop and the short pulse, which share one
 * tween handle and give fever precedence.
 */
#include "game/Level/Score/GameProcessHandleManager.h"

#include "game/Audio/Audio.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/GameZT.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/GameExpHelper.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GiftScorePresenter.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEffect.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

const char* StatusName(LevelCompleteStatus status) {
    switch (status) {
        case LevelCompleteStatus::SubLevelComplete:
            return "SubLevelComplete";
        case LevelCompleteStatus::LevelComplete:
            return "LevelComplete";
        case LevelCompleteStatus::NotComplete:
            break;
    }
    return "NotComplete";
}

// Finds the effect on the bar's own object; null when there is no bar or no effect, so callers
// must check.
engine::UIEffect* GlowOf(const engine::Slider* bar) {
    return bar ? bar->gameObject()->GetComponent<engine::UIEffect>() : nullptr;
}

}  // namespace

void GameProcessHandleManager::OnEnable() {
    // Dropping earlier subscriptions first keeps a repeated enable from handling each event twice.
    OnDisable();
    EventManager::OnUnlimitedEliminate.Subscribe(
        engine::Bind<&GameProcessHandleManager::EliminateEvent>(this));
    EventManager::OnProcessDone.Subscribe(engine::Bind<&GameProcessHandleManager::OnProcessDone>(this));
    SubscribeCombo();
}

void GameProcessHandleManager::OnDisable() {
    EventManager::OnUnlimitedEliminate.Unsubscribe(
        engine::Bind<&GameProcessHandleManager::EliminateEvent>(this));
    EventManager::OnProcessDone.Unsubscribe(engine::Bind<&GameProcessHandleManager::OnProcessDone>(this));
    UnsubscribeCombo();
    // Also kills the glow tween and clears both highlight flags, so the next enable starts dark.
    SetFeverGlow(false);
}

void GameProcessHandleManager::OnDestroy() {
    starTweener.Kill();
    // The fever tween loops without end and its setter uses this object, so it must be stopped
    // here.
    barTweener.Kill();
}

void GameProcessHandleManager::SubscribeCombo() {
    // A held reference marks a live subscription. OnEnable and InitLevelData both come here, and
    // this check keeps the second call from subscribing again.
    if (combo_.get()) return;
    ComboManager* combo = ComboManager::Existing();
    if (!combo) return;
    combo->OnComboLevelChanged.Subscribe(engine::Bind<&GameProcessHandleManager::OnComboLevelChanged>(this));
    combo_ = combo;
}

void GameProcessHandleManager::UnsubscribeCombo() {
    // Unsubscribes from the manager that was subscribed to, not from whichever one exists now.
    if (ComboManager* combo = combo_.get())
        combo->OnComboLevelChanged.Unsubscribe(
            engine::Bind<&GameProcessHandleManager::OnComboLevelChanged>(this));
    combo_ = nullptr;
}

void GameProcessHandleManager::InitLevelData(const UserLevelDataModel& model) {
    // The badge may have come up after this bar was switched on.
    if (isActiveAndEnabled()) SubscribeCombo();
    IsGmCompletionRequested = false;
    // Stars up to this index count as settled, so OnProcessDone ignores an event that still
    // carries it.
    nowstarIndex = model.CurrentResIndex;
    // The index is zero-based, so a reached index of 2 passes 3 as the second argument.
    SetData(model.TotalResCount, model.CurrentResIndex + 1, 0);
}

void GameProcessHandleManager::EliminateEvent(int id, int count, std::shared_ptr<GiftScoreCue> feedback) {
    // First, so the score sees this elimination's combo.
    if (ComboManager* combo = ComboManager::Existing()) combo->AddCombo();
    AddGameExpWithBonus(id, count, feedback);
    EventManager::UserActionsEvent(UserActionsType::Eliminate, engine::Decimal(count), std::to_string(id), "",
                                   false);
    // Each elimination starts its own delayed update. Overlapping ones do no harm, because the
    // fill is computed from the total at the time they run, not from this elimination's share.
    UpdateUI().BindTo(this).Forget();
}

void GameProcessHandleManager::AddGameExpWithBonus(int elementId, int count,
                                                   const std::shared_ptr<GiftScoreCue>& feedback) {
    // The score is taken before the lucky star hears of the elimination, so a factor changed by
    // that call applies from the next one on.
    const LuckyStarScore score = GameExpHelper::GetScoreInGame(elementId, count);
    const int before = Cache::Game_cache::AccumulateEliminationExp;
    Cache::Game_cache::AccumulateEliminationExp += score.Total;
    if (AngelStarManager* star = AngelStarManager::Instance()) star->OnEliminationScored(count, elementId);
    if (count >= 3) OnboardingRunner::Notify("match-scored", elementId);
    // The cue that came with the elimination shows the score; without one it goes to the HUD's
    // presenter, and without that the experience still counts but is not shown.
    if (feedback) {
        feedback->Settle(score);
    } else if (GamePanel* hud = GamePanel::Instance()) {
        if (GiftScorePresenter* presenter = hud->ScoreFeedback.get()) presenter->Queue(score);
    }
    countEliminate += count;
    engine::Debug::Log(fmt::format("[GameProcessHandleManager][===]：元素{0} * {1}，", elementId, count) +
                       fmt::format("当前消除个数{0}, ", countEliminate) +
                       fmt::format("连击等级{0}，最终经验值{1}, 累计之前经验值{2}，累计后经验值{3}",
                                   score.ComboLevel, score.Total, before,
                                   Cache::Game_cache::AccumulateEliminationExp));
}

engine::Task<void> GameProcessHandleManager::UpdateUI() {
    // The field is in milliseconds and Delay takes seconds, so 2600 waits 2.6 s of game time.
    co_await engine::Delay(WaitForStarFlyTime / 1000.0, engine::Clock::Game);
    // The bar stays put while a box is opening; OnProcessDone clears the flag and lets waiting
    // updates continue.
    co_await engine::WaitWhile([this] { return isOpeningBox; });
    UpdateProgressbar(0);
    UpdateStar();
}

void GameProcessHandleManager::UpdateProgressbar(float FillAmount) {
    // This local hides the inherited image of the same name, which Update reads.
    float fill = FillAmount;
    if (fill <= 0) {
        // Multiplied as long long, since the product of two large ints could overflow. With 5
        // stars of 200 experience a full bar is 1000, and 450 earned gives a fill of 0.45.
        const long long full =
            static_cast<long long>(Cache::Game_cache::TotalResCount) * Cache::Game_cache::SubLevelExp;
        // The level start refuses such a chapter; a bar without a size never divides by it.
        if (full <= 0) {
            engine::Debug::LogError(
                fmt::format("[GameProcessHandleManager] UpdateProgressbar without a bar size: "
                            "TotalResCount={0}, SubLevelExp={1}",
                            Cache::Game_cache::TotalResCount, Cache::Game_cache::SubLevelExp));
            return;
        }
        fill = static_cast<float>(static_cast<double>(Cache::Game_cache::AccumulateEliminationExp) /
                                  static_cast<double>(full));
    }
    // Experience beyond a full bar counts as exactly 1, which ProgressCallback relies on to tell a
    // complete bar.
    fill = std::clamp(fill, 0.0f, 1.0f);
    // The callback gets the fill that was asked for, captured by value, not the fill the bar has
    // reached when it is called.
    SetFillAmount(fill, true, [this, fill](bool reached, int index, bool openingNow) {
        ProgressCallback(fill, reached, index, openingNow);
    });
}

void GameProcessHandleManager::ProgressCallback(float requestedFill, bool isReachedBox, int targetStarIndex,
                                                bool isOpeningThisTime) {
    engine::Debug::Log(
        fmt::format("[GameProcessHandleManager] UpdateProgressbar Callback: index={0}, isReachedBox={1}, "
                    "isOpeningThisTime={2}",
                    targetStarIndex, isReachedBox ? "True" : "False", isOpeningThisTime ? "True" : "False"));
    // A request for the full bar skips the failure check, so a level whose experience is complete
    // is not tested for failing here.
    if (requestedFill < 1)
        if (GameManager* director = GameManager::Existing()) director->CheckIsFailed();
    if (!isReachedBox) return;
    const int total = Cache::Game_cache::TotalResCount;
    // Index 1 of 5 stars reports 0.4.
    if (total > 0)
        EventManager::PercentChanged(
            std::clamp(static_cast<float>(targetStarIndex + 1) / static_cast<float>(total), 0.0f, 1.0f));
    // Only the star right after the last saved one counts, and only if this call opened it, so a
    // repeated or out-of-order report saves nothing.
    if (targetStarIndex == Cache::Game_cache::CurrentResIndex + 1 && isOpeningThisTime &&
        targetStarIndex < total) {
        engine::Debug::Log(fmt::format("[测试关卡结算] 结算宝箱index: index={0}", targetStarIndex));
        // Moved on before saving and before StarProcessBegin, because OnProcessDone reads the star
        // to settle from here.
        Cache::Game_cache::CurrentResIndex = targetStarIndex;
        const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
        const int chapter = Cache::Game_cache::sub_level;
        GameManager* director = GameManager::Existing();
        // The last star saves the win as soon as it is reached, before its presentation; the
        // earlier ones save only the star.
        if (targetStarIndex == total - 1 && director) {
            (void)director->SaveWin(pack, chapter, targetStarIndex);
        } else if (director) {
            (void)director->SaveStar(pack, chapter, targetStarIndex);
        } else {
            // The resource and the experience it earns hold together.
            (void)UserAssetsClaimJournal::Apply(
                [&] { ImagePackGameController::SaveCurrentSubLevel(pack, chapter, targetStarIndex); });
        }
        // Raised after the save, so the progress is already stored when the presentation begins.
        EventManager::StarProcessBegin();
    }
}

void GameProcessHandleManager::OnProcessDone() {
    const int r = Cache::Game_cache::CurrentResIndex;
    // An index of -1, with no star reached yet, ends here with an error.
    if (r < 0 || r > DoorCount()) {
        engine::Debug::LogError(
            fmt::format("[GameProcessHandleManager] OnProcessDone received invalid targetStarIndex: {0}", r));
        return;
    }
    // A second event for a star already settled changes nothing.
    if (r == nowstarIndex) return;
    isOpeningBox = false;
    // The last star saved the win already; a star that opened no door (a replay) saves it here.
    const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
    GameManager* director = GameManager::Existing();
    // A win the director already holds is reused instead of being saved twice; without a director
    // the status is read from the stored progress.
    const LevelCompleteStatus status =
        !director ? ImagePackGameController::CheckLevelCompleteStatus(pack)
                  : (director->WonStatus() ? *director->WonStatus()
                                           : director->SaveWin(pack, Cache::Game_cache::sub_level, r));
    nowstarIndex = r;
    engine::Debug::Log(
        fmt::format("[测试关卡结算] 结算宝箱index: index={0} completeStatus={1}", r, StatusName(status)));
    if (status == LevelCompleteStatus::SubLevelComplete || status == LevelCompleteStatus::LevelComplete) {
        // The cached status says WIN before the director is told, so code run by the reward sees
        // the level as won.
        Cache::Game_cache::game_status = GameZTName(GameZT::WIN);
        if (GameManager* director = GameManager::Existing()) director->HandleGiftTurnReward(status);
        return;
    }
    // Fill left over from a request that stopped at this star is worked off by recomputing from
    // the total, which also takes in experience earned during the presentation. With 5 doors this
    // stops at index 4.
    if (remainingFillAmount > 0 && nowstarIndex < DoorCount() - 1) UpdateProgressbar(0);
}

bool GameProcessHandleManager::CompleteFromGm() {
    // Refused while a box is opening, without doors, or after a first request; InitLevelData
    // allows it again.
    if (IsGmCompletionRequested || isOpeningBox || DoorCount() == 0) return false;
    IsGmCompletionRequested = true;
    const long long full =
        static_cast<long long>(Cache::Game_cache::TotalResCount) * Cache::Game_cache::SubLevelExp;
    // Raises the experience to a full bar but never lowers it: with a full bar of 1000, 450
    // becomes 1000 and 1200 stays. The cap at the largest int keeps the cast from overflowing.
    Cache::Game_cache::AccumulateEliminationExp = static_cast<int>(std::max<long long>(
        Cache::Game_cache::AccumulateEliminationExp, std::min<long long>(full, 2147483647)));
    // The ordinary path then opens and saves the stars, as if the experience had been earned in
    // play.
    UpdateProgressbar(0);
    return true;
}

// The level passed in is not used; both calls read the current managers afresh.
void GameProcessHandleManager::OnComboLevelChanged(int /*comboLevel*/) {
    UpdateStar();
    RefreshFeverVisual();
}

void GameProcessHandleManager::UpdateStar() {
    const ComboManager* combo = ComboManager::Existing();
    const int level = combo ? combo->ComboLevel() : 0;
    // Stays null when the level is outside 0 to 3 or its slot is empty, and OnStarEffectAttracted
    // then does nothing.
    nowstar = nullptr;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* star = comboLevelStars[static_cast<size_t>(i)].get();
        if (!star) continue;
        star->SetActive(i == level);
        if (i == level) nowstar = star;
    }
}

void GameProcessHandleManager::RefreshFeverVisual() {
    const ComboManager* combo = ComboManager::Existing();
    const AngelStarManager* star = AngelStarManager::Instance();
    // Either source is enough, so the glow goes out only when the combo is below the fever count
    // and the lucky star is not boosting.
    const bool fever =
        (combo && combo->ComboNum() >= ComboManager::COMBO_NUM_FEVER) || (star && star->IsBoosting());
    SetFeverGlow(fever);
}

float GameProcessHandleManager::GlowValue() const {
    const engine::UIEffect* effect = GlowOf(scrollbar.get());
    return effect ? effect->colorIntensity() : 0.0f;
}

// Both properties get the same value, so GlowValue and the tweens' getters need to read only the
// intensity.
void GameProcessHandleManager::SetGlow(float value) {
    if (engine::UIEffect* effect = GlowOf(scrollbar.get())) {
        effect->SetColorIntensity(value);
        effect->SetShadowFade(value);
    }
}

void GameProcessHandleManager::SetFeverGlow(bool on) {
    engine::UIEffect* effect = GlowOf(scrollbar.get());
    if (!effect) return;
    // Switching off is done even if fever was not on, and so also cuts short a running pulse.
    if (!on) {
        barTweener.Kill();
        isBarFeverHighlight = false;
        isBarHighlight = false;
        SetGlow(0);
        return;
    }
    // A repeated request must not restart the loop, or the glow would jump back to 0.25.
    if (isBarFeverHighlight) return;
    isBarFeverHighlight = true;
    // Stops a pulse still under way, as two tweens would write the same glow.
    barTweener.Kill();
    effect->SetEnabled(true);
    SetGlow(0.25f);
    // Swings between 0.25 and 0.75, 0.35 s each way, until it is killed.
    barTweener = engine::Tweens::To<float>(
                     effect, [effect] { return effect->colorIntensity(); },
                     [this](const float& v) { SetGlow(v); }, 0.75f, 0.35f)
                     .SetEase(engine::Ease::InOutSine)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}

// Rises to 0.6 in 0.1 s, holds until 0.8 s have passed, then fades out over 0.3 s. It gives way to
// fever and to a pulse that is still rising or holding.
engine::Task<void> GameProcessHandleManager::GlowPulse() {
    engine::UIEffect* effect = GlowOf(scrollbar.get());
    if (!effect || isBarFeverHighlight || isBarHighlight) co_return;
    isBarHighlight = true;
    // The fade of an earlier pulse may still be running, since its flag is cleared before that
    // fade starts.
    barTweener.Kill();
    barTweener = engine::Tweens::To<float>(
                     effect, [effect] { return effect->colorIntensity(); },
                     [this](const float& v) { SetGlow(v); }, 0.6f, 0.1f)
                     .SetEase(engine::Ease::OutQuad);
    co_await engine::Delay(0.8, engine::Clock::Game);
    isBarHighlight = false;
    // Fever may have begun during the wait; barTweener is then its loop, and starting the fade
    // would fight it.
    if (isBarFeverHighlight) co_return;
    // Looked up again because the bar or its effect may have gone during the wait.
    effect = GlowOf(scrollbar.get());
    if (!effect) co_return;
    barTweener = engine::Tweens::To<float>(
                     effect, [effect] { return effect->colorIntensity(); },
                     [this](const float& v) { SetGlow(v); }, 0.0f, 0.3f)
                     .SetEase(engine::Ease::OutQuad);
}

void GameProcessHandleManager::OnStarEffectAttracted() {
    if (!nowstar.get()) return;
    // Must come before FlashStar, which overwrites the handle; the old flash could no longer be
    // stopped through it.
    starTweener.Kill();
    const ComboManager* combo = ComboManager::Existing();
    const int level = combo ? combo->ComboLevel() : 0;
    if (Audio* audio = Audio::Existing())
        audio->Play(audio->starCollecttedAudio, 0.3f, 0.75f + 0.05f * static_cast<float>(level));
    FlashStar(starHLEffectImage.get(), starTweener);
    GlowPulse().BindTo(this).Forget();
}

void GameProcessHandleManager::FlashStar(engine::Image* flash, engine::Tween& starTweener) {
    if (!flash) return;
    // Made transparent before it is switched on, so an alpha left from earlier does not show for a
    // moment.
    flash->SetColor(engine::Color(1, 1, 1, 0));
    flash->gameObject()->SetActive(true);
    // Gives the kill handler its own handle to the fade in, so it can ask whether that finished
    // even after the caller's handle has been replaced.
    auto shared = std::make_shared<engine::Tween>();
    starTweener = engine::DOFade(flash, 1.0f, 0.12f);
    *shared = starTweener;
    // The handlers hold a Ref and check it on use, since the image may be destroyed while the
    // flash runs.
    engine::Ref<engine::Image> image = flash;
    starTweener.OnComplete([image] {
        if (engine::Image* f = image.get())
            engine::DOFade(f, 0.0f, 0.7f).SetEase(engine::Ease::OutQuad).OnComplete([image] {
                if (engine::Image* g = image.get()) g->SetColor(engine::Color(1, 1, 1, 0));
            });
    });
    starTweener.OnKill([image, shared] {
        // After a completed fade in the fade out owns the alpha, and clearing it here would cut
        // that short.
        if (shared->IsComplete()) return;
        if (engine::Image* f = image.get()) f->SetColor(engine::Color(1, 1, 1, 0));
    });
}

void GameProcessHandleManager::Update() {
    const float amount = FillAmount();
    // Set without notifying, so copying the fill each frame does not set off the slider's change
    // listeners.
    if (engine::Slider* bar = scrollbar.get()) bar->SetValueWithoutNotify(amount);
    engine::GameObject* marker = starHandle.get();
    const engine::Image* image = fill.get();
    if (marker && image) {
        const auto* rect = image->gameObject()->GetComponent<engine::RectTransform>();
        const float w = rect ? rect->rect().width : 0.0f;
        // The marker follows the fill's width: 400 wide at a fill of 0.45 puts it at x 180. Its
        // local y and z are forced to 0 each frame.
        marker->transform()->SetLocalPosition({w * amount, 0, 0});
    }
}

}  // namespace game
