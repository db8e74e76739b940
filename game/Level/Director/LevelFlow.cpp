#include "game/Level/Director/LevelFlow.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/Director/LevelEntry.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingEnergy.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace game::level_flow {

void PlaySound(AudioVibrationBinding Audio::*binding) {
    if (Audio* audio = Audio::Existing()) audio->Play(audio->*binding);
}

void PauseBgm() {
    if (BgmManager* bgm = BgmManager::Existing()) bgm->PauseBgm();
}

void ResumeBgm() {
    if (BgmManager* bgm = BgmManager::Existing()) bgm->ResumeBgm();
}

void StopBgm() {
    if (BgmManager* bgm = BgmManager::Existing()) bgm->StopBgm();
}

void PlayLevelBgm() {
    BgmManager* bgm = BgmManager::Existing();
    if (bgm && !bgm->GameSceneBgmClips.empty()) bgm->ChangeBgm(bgm->GameSceneBgmClips.front());
}

bool CanStartLevel() {
    return UserAssetsController::HasPrivilege("InfiniteEnergy") ||
           UserAssetsController::GetUserAssetsEnergyDatas() > 0;
}

void ShowNotEnoughEnergy() {
    ToastsManager::ShowSuccess(LocaleManager::Text("Not_enough_Energy"));
    OnboardingEnergy::OpenForInsufficientEnergy();
}

void HideScreen(engine::GameObject* panel) {
    if (!panel) return;
    Pages* pages = Pages::Instance();
    const auto lay = LayerFromName(panel->name());
    if (pages && lay && panel->transform()->parent() == pages->transform()) {
        pages->Hide(*lay);
        return;
    }
    panel->SetActive(false);
}

void LoadScene(const std::string& name) {
    if (name == "LoadingScene" && !engine::SceneManager::HasScene(name)) {
        LevelEntry::EnterAsync().Forget();
        return;
    }
    engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
}

}  // namespace game::level_flow
