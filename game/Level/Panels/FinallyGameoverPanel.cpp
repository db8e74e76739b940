/*
 * Runs the end of a lost level once no revive is taken. Each enable stops the music, pauses the
 * level clock in this panel's name, plays the loss sound, reports the chapter, fills the progress
 * bar and the role card from the cache and finally asks for an interstitial; the disable resumes
 * the clock with the same key. The button listeners are added once in Start and go through a Ref
 * that is tested on every click. RetryLevel is static and uses no panel state, so it can run
 * without an open panel.
 */
#include "game/Level/Panels/FinallyGameoverPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Level/Score/ProcessBarManager.h"
#include "game/Roles/RoleView.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/GamePlayActionBIManager.h"
#include "game/Store/QvbClickEventData.h"
#include "game/Store/QvbPublisher.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace game {

void FinallyGameoverPanel::Start() {
    engine::Ref<FinallyGameoverPanel> self(this);
    if (engine::Button* back = Returnbtn.get())
        back->onClick().AddListener([self] {
            if (FinallyGameoverPanel* panel = self.get()) panel->ReturnMainMenu();
        });
    if (engine::Button* retry = Restartbtn.get())
        retry->onClick().AddListener([self] {
            if (FinallyGameoverPanel* panel = self.get()) panel->Restart();
        });
}

void FinallyGameoverPanel::OnEnable() {
    level_flow::PauseBgm();
    Reviewcartoon(Restartbtn.get());
    EventManager::PauseClock(this);
    LoseCartoon();
    level_flow::PauseBgm();
    level_flow::PlaySound(&Audio::gameOverAudio);
    // A standard exception from the record is logged and goes no further, so the bar, the role and
    // the interstitial below still get their turn.
    try {
        GamePlayActionBIManager::Instance()->CompleteChapter(0, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[FinallyGameoverPanel] CompleteLevel 埋点失败: {0}", e.what()));
    }
    const int total = Cache::Game_cache::TotalResCount;
    // The index counts from zero: index 2 with a total of 5 gives reached = 3 and a fill of 0.6. A
    // total of 0 or less gives a fill of 0 instead of a division by zero.
    const int reached = Cache::Game_cache::CurrentResIndex + 1;
    if (ProcessBarManager* bar = ProgressBar.get())
        bar->SetData(total, reached,
                     total > 0 ? static_cast<float>(reached) / static_cast<float>(total) : 0.0f);
    if (RoleView* role = roleView.get()) {
        const auto data = ImagePackGameController::GetImagePackGameSubLevelData(
            Cache::Game_cache::current_ImagePackGameId.value_or(""), false);
        if (data)
            role->SetId(data->RoleId, fmt::format("Chapter {0}", data->CurrentSubLevel), true, false);
        else
            role->SetId("", "Chapter ", true, false);
    }
    engine::Ref<FinallyGameoverPanel> self(this);
    // The function passed along answers whether the panel still exists and is active. It holds a
    // Ref because it may be called after the panel has gone.
    AdsRuleManager::TryShowInterstitial(AdStage::GameFaild, [self] {
        FinallyGameoverPanel* panel = self.get();
        return panel && panel->isActiveAndEnabled();
    });
}

void FinallyGameoverPanel::OnDisable() {
    EventManager::ResumeClock(this);
}

void FinallyGameoverPanel::Reviewcartoon(engine::Button* button) {
    if (!button) return;
    // The loop has no end of its own, so the former one is killed first; otherwise two loops would
    // write the same scale. A button that cannot be pressed is set back to its normal size.
    if (button->interactable()) {
        buttonTween.Kill();
        buttonTween = engine::DOScale(button->transform(), glm::vec3(1.1f, 1.1f, 1.0f), 0.5f)
                          .SetEase(engine::Ease::InOutQuad)
                          .SetLoops(-1, engine::LoopType::Yoyo);
        return;
    }
    buttonTween.Kill();
    button->transform()->SetLocalScale(glm::vec3(1.0f));
}

void FinallyGameoverPanel::LoseCartoon() {
    engine::RectTransform* window = losewindow.get();
    if (!window) return;
    // Starting from zero on each enable makes the window grow in again, whatever size the last
    // showing left.
    window->SetLocalScale(glm::vec3(0.0f));
    engine::DOScale(window, 1.0f, 0.5f).SetEase(engine::Ease::OutSine);
}

void FinallyGameoverPanel::ShowSureQuitPanel() {
    level_flow::HideScreen(gameObject());
}

void FinallyGameoverPanel::ReturnMainMenu() {
    // In this mode the scene stays loaded: the settlement panel is switched on, if the HUD has
    // one, and this panel hides in either case.
    if (Cache::Game_cache::mode == Gamemode::BlackHolemode) {
        GamePanel* hud = GamePanel::Instance();
        if (engine::GameObject* settlement = hud ? hud->PointsSettlementPanel.get() : nullptr)
            settlement->SetActive(true);
        level_flow::HideScreen(gameObject());
        return;
    }
    level_flow::LoadScene("MainScene");
}

void FinallyGameoverPanel::Restart() {
    RetryLevel(nextScene);
}

bool FinallyGameoverPanel::RetryLevel(const std::string& scene) {
    // The check comes first, so a refused retry publishes no click and loads no scene.
    if (!level_flow::CanStartLevel()) {
        level_flow::ShowNotEnoughEnergy();
        return false;
    }
    QvbPublisher::PublishEvent(QvbClickEventData(QvbBtnIds::Level_ChallengeFailed_Retry));
    level_flow::PlaySound(&Audio::normalClickAudio);
    level_flow::PlayLevelBgm();
    level_flow::LoadScene(scene);
    return true;
}

}  // namespace game
