// How the game's content bytes become assets: textures and sprites (PNG or JPEG), sound and video
// clips and records. Registered once at start-up, before the first content load.
#pragma once

#include "engine/content/ContentSystem.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <memory>
#include <string>

namespace game {

class ContentLoaders {
  public:
    // Textures, sprites, sound and video clips; safe to call again.
    static void RegisterDefaults();

    // A record type loaded as content ("Role", "GiftSO", ...): its JSON text read through the record
    // mapping; a broken record is logged and loads as none.
    template <class T>
    static void RegisterRecord() {
        engine::ContentSystem::RegisterLoader<T>([](const engine::ContentData& data) -> std::shared_ptr<T> {
            try {
                auto value = engine::json::Parse<T>(std::string(data.bytes.begin(), data.bytes.end()));
                return value ? std::make_shared<T>(std::move(*value)) : nullptr;
            } catch (const std::exception& e) {
                engine::Debug::LogError("[ContentLoaders] Record " + data.key +
                                        " is unreadable: " + e.what());
                return nullptr;
            }
        });
    }
};

}  // namespace game
