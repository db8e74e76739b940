/*
 * Fills the panel of a won level whenever it is enabled and picks the way on from it. Enabling
 * stores the unlock detail, sets the role view and starts two coroutines bound to the panel, one
 * for the reward area and one for the star bar, which run side by side without waiting for each
 * other. ToNextView and ToNextPanel are separate exits, and the second relies on the unlock detail
 * stored at enabling.
 */
#include "game/Level/Panels/CompletePanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/Cache.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Level/Score/ProcessBarManager.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Roles/RoleView.h"
#include "game/Store/AdsRuleManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

namespace game {

namespace {
std::string CurrentPack() {
    return Cache::Game_cache::current_ImagePackGameId.value_or("");
}
}  // namespace

void CompletePanel::Start() {
    // The listener holds a Ref instead of this, so a click that comes after the panel is gone
    // finds null and does nothing.
    engine::Ref<CompletePanel> self(this);
    if (engine::Button* next = NextPanelbtn.get())
        next->onClick().AddListener([self] {
            if (CompletePanel* panel = self.get()) panel->ToNextView();
        });
}

void CompletePanel::OnEnable() {
    level_flow::PauseBgm();
    level_flow::PlaySound(&Audio::gameWinAudio);
    // ToNextPanel reads this stored result instead of asking again, so its lock check concerns the
    // sub-level that was current when the panel was enabled.
    unlockDetail =
        ImagePackGameController::GetChapterUnlockDetail(CurrentPack(), Cache::Game_cache::sub_level);
    if (RoleView* role = roleView.get()) {
        const auto data = ImagePackGameController::GetImagePackGameSubLevelData(CurrentPack(), false);
        if (data) role->SetId(data->RoleId, fmt::format("Chapter {0}", data->CurrentSubLevel), true, false);
    }
    SetupWinRewardPanel().BindTo(this).Forget();
    SetupProgressBar().BindTo(this).Forget();
}

engine::Task<void> CompletePanel::SetupWinRewardPanel() {
    engine::GameObject* area = winRewardPanel.get();
    if (!area) {
        engine::Debug::LogError("[CompletePanel] WinRewardPanel reference is missing!");
        co_return;
    }
    area->SetActive(false);
    co_await engine::Delay(3.2, engine::Clock::Game);
    // Looked up again because the area may have been destroyed during the 3.2 s wait.
    area = winRewardPanel.get();
    if (!area) co_return;
    // Scaled to zero before it is activated, so no frame shows it at full size ahead of the tween.
    area->transform()->SetLocalScale(glm::vec3(0.0f));
    area->SetActive(true);
    engine::DOScale(area->transform(), 1.0f, 0.8f).SetEase(engine::Ease::OutBack);
}

engine::Task<void> CompletePanel::SetupProgressBar() {
    ProcessBarManager* bar = processBarManager.get();
    if (!bar) co_return;
    engine::Ref<ProcessBarManager> barRef(bar);
    // Kept in a local, so both SetData calls use one total even if the cache changes between them.
    const int total = Cache::Game_cache::TotalResCount;
    // The task is forgotten by its caller, so a failure in the set-up is logged here and ends the
    // bar's entrance.
    try {
        bar->transform()->SetLocalScale(glm::vec3(0.0f));
        bar->SetData(total, total, 0.0f);
        bar->gameObject()->SetActive(false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[CompletePanel] ") + e.what());
        co_return;
    }
    co_await engine::Delay(0.2, engine::Clock::Game);
    if (!(bar = barRef.get())) co_return;
    bar->gameObject()->SetActive(true);
    engine::DOScale(bar->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    // This wait matches the 0.5 s growth: the bar appears at 0.2 s, is full size at 0.7 s, and
    // then gets its data again, this time with 1 as the last argument.
    co_await engine::Delay(0.5, engine::Clock::Game);
    if ((bar = barRef.get())) bar->SetData(total, total, 1.0f);
}

void CompletePanel::ToNextView() {
    if (!isActiveAndEnabled()) return;
    level_flow::HideScreen(gameObject());
    Pages* pages = Pages::Instance();
    if (!pages) return;
    engine::Ref<CompletePanel> self(this);
    pages->Open(LAYERS::JIESUANER, true, false, [self](engine::Transform* screen) {
        engine::Ref<engine::Transform> opened(screen);
        // Checked once here and passed on to be checked again later: the ad fits as long as this
        // panel still exists but is no longer active, and the opened layer is still visible.
        auto stillValid = [self, opened] {
            CompletePanel* panel = self.get();
            engine::Transform* layer = opened.get();
            return panel && !panel->isActiveAndEnabled() && layer && layer->gameObject()->activeInHierarchy();
        };
        if (stillValid()) AdsRuleManager::TryShowInterstitial(AdStage::GameWinAutoAd, stillValid);
    });
}

void CompletePanel::ToNextPanel() {
    // This comes before HideScreen, so on a lesson's way home the panel is not hidden first; the
    // scene load takes over directly.
    if (OnboardingRunner::ReturnHomeForNextLesson()) {
        level_flow::LoadScene("MainScene");
        return;
    }
    level_flow::HideScreen(gameObject());
    if (ImagePackGameController::IsLevelComplete(CurrentPack())) {
        level_flow::LoadScene("MainScene");
        return;
    }
    // A missing detail counts as no lock, and the flow goes on to the energy check.
    if (unlockDetail && !unlockDetail->IsUnlock) {
        ToastsManager::ShowInfo(unlockDetail->UnlockDesc.value_or(""));
        return;
    }
    if (level_flow::CanStartLevel()) {
        level_flow::LoadScene("LoadingScene");
        return;
    }
    level_flow::ShowNotEnoughEnergy();
}

}  // namespace game
