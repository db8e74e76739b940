#include "game/Audio/SoundSetup.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void SoundSetup::Install() {
    Audio* audio = Audio::Instance();
    BgmManager* bgm = BgmManager::Instance();
    int sounds = audio->LoadBindings();
    int music = bgm->LoadClips();
    engine::Debug::Log(fmt::format("[SoundSetup] {} sounds and {} music clips in place", sounds, music));
}

}  // namespace game
