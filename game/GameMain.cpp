#include "game/GameMain.h"

#include "game/Audio/SoundSetup.h"
#include "game/Boot/SBootLoader.h"
#include "game/Config/RemoteConfigBoot.h"
#include "game/Core/ContentLoaders.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

namespace game {

engine::WindowHooks Install(const GameOptions& options) {
    RemoteConfigBoot::Install(options.servicesUrl);
    engine::Runtime::AddStartupHook(engine::Runtime::StartupPhase::BeforeSceneLoad, [] {
        ContentLoaders::RegisterDefaults();
        SoundSetup::Install();
    });
    // The boot scene; its content grows with the boot sequence.
    engine::SceneManager::RegisterScene("Loading", [](engine::Scene&) {
        engine::GameObject::Create("Loading");
        engine::Debug::Log("[Loading] scene ready");
        [[maybe_unused]] engine::Task<bool> boot = SBootLoader::BootLoadGameDataAsync({});
    });
    return {};
}

const char* FirstScene() {
    return "Loading";
}

}  // namespace game
