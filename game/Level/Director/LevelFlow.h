// What the level's end and pause panels share: their sounds and music, the energy test of a new
// level start, and the scene changes they lead to.
#pragma once

#include "game/Audio/AudioVibrationBinding.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {
class Audio;
}

namespace game::level_flow {

// Plays one of the sound manager's bindings when it stands.
void PlaySound(AudioVibrationBinding Audio::*binding);
void PauseBgm();
void ResumeBgm();
void StopBgm();
// The first level clip of the music manager, as a retry starts it.
void PlayLevelBgm();
// The player holds "InfiniteEnergy" or has energy left.
[[nodiscard]] bool CanStartLevel();
// The "Not_enough_Energy" toast and the energy store.
void ShowNotEnoughEnergy();
// Hides a panel: through the layer manager when it is one of its screens, else directly.
void HideScreen(engine::GameObject* panel);
// Loads the scene as the only one. The level's loading screen is "LoadingScene"; while no such scene
// is registered the level of the current pack is entered directly.
void LoadScene(const std::string& name);

}  // namespace game::level_flow
