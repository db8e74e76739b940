/*
 * Gives the content system one decoder each for textures, sprites, audio clips and video clips, so
 * that later loads of those types turn bytes already in memory into assets.
 */
#include "game/Core/ContentLoaders.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoClip.h"

namespace game {

void ContentLoaders::RegisterDefaults() {
    using engine::ContentData;
    engine::ContentSystem::RegisterLoader<engine::Texture2D>([](const ContentData& d) {
        return engine::Texture2D::LoadFromMemory(d.bytes.data(), d.bytes.size());
    });
    engine::ContentSystem::RegisterLoader<engine::Sprite>(
        [](const ContentData& d) -> std::shared_ptr<engine::Sprite> {
            // A sprite's bytes are decoded as an image first; when that yields no texture the
            // loader answers null and never calls Sprite::Create.
            auto texture = engine::Texture2D::LoadFromMemory(d.bytes.data(), d.bytes.size());
            return texture ? engine::Sprite::Create(texture) : nullptr;
        });
    engine::ContentSystem::RegisterLoader<engine::AudioClip>(
        [](const ContentData& d) { return engine::AudioClip::LoadFromMemory(d.bytes, d.key); });
    engine::ContentSystem::RegisterLoader<engine::VideoClip>(
        [](const ContentData& d) { return engine::VideoClip::LoadFromMemory(d.bytes, d.key); });
}

}  // namespace game
