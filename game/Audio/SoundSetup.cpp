#include "game/Audio/SoundSetup.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace game {

namespace {

// Every clip key the sound table names (the effects' "clips" and the music lists), each once.
std::vector<std::string> ClipKeys(const std::string& resourcePath) {
    std::vector<std::string> keys;
    auto text = engine::Resources::LoadText(resourcePath);
    const nlohmann::json table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    auto take = [&](const nlohmann::json& v) {
        if (v.is_string() && std::find(keys.begin(), keys.end(), v.get<std::string>()) == keys.end())
            keys.push_back(v.get<std::string>());
    };
    if (!table.is_object()) return keys;
    for (const auto& [name, value] : table.items()) {
        const nlohmann::json* list = &value;
        if (value.is_object()) {
            auto clips = value.find("clips");
            if (clips == value.end()) continue;
            list = &*clips;
        }
        if (list->is_array())
            for (const auto& key : *list) take(key);
        else
            take(*list);
    }
    return keys;
}

}  // namespace

void SoundSetup::Install() {
    Audio* audio = Audio::Instance();
    BgmManager* bgm = BgmManager::Instance();
    // Decoded side by side first: one after another they were most of the start-up's sound work.
    const auto decoded = engine::AudioEngine::PreloadClips(ClipKeys("Audio/AudioBindings"));
    int sounds = audio->LoadBindings();
    int music = bgm->LoadClips();
    engine::Debug::Log(fmt::format("[SoundSetup] {} sounds and {} music clips in place", sounds, music));
}

}  // namespace game
