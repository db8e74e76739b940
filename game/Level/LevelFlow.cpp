/*
 * Small helpers for starting a level, its sound and music, the energy notice and scene changes.
 * The audio calls use only a player that already exists and do nothing without one, so none of
 * them creates it.
 */
#include "game/Level/LevelFlow.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/LevelEntry.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingEnergy.h"
#include "game/UI/ToastsManager.h"

#include "engine/core/SceneManager.h"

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
    // The privilege is enough alone; without it at least one unit of energy is needed. Nothing is
    // spent here.
    return UserAssetsController::HasPrivilege("InfiniteEnergy") ||
           UserAssetsController::GetUserAssetsEnergyDatas() > 0;
}

void ShowNotEnoughEnergy() {
    ToastsManager::ShowSuccess(LocaleManager::Text("Not_enough_Energy"));
    OnboardingEnergy::OpenForInsufficientEnergy();
}

void LoadScene(const std::string& name) {
    if (name == "LoadingScene" && !engine::SceneManager::HasScene(name)) {
        // This way also sets the classic mode, which the plain load below does not; the caller
        // does not wait for it to finish.
        LevelEntry::EnterAsync().Forget();
        return;
    }
    engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
}

}  // namespace game::level_flow
