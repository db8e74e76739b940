/*
 * Keeps sprites in a map by name and the names in a separate list, so that a position resolves to
 * a name first and then to its sprite.
 */
#include "engine/text/TextSpriteAsset.h"

namespace engine {

TextSpriteAsset* TextSpriteAsset::Default() {
    static std::shared_ptr<TextSpriteAsset> asset = std::make_shared<TextSpriteAsset>();
    return asset.get();
}

void TextSpriteAsset::Add(const std::string& name, std::shared_ptr<Sprite> sprite) {
    // Adding a known name again replaces its sprite but leaves its position unchanged.
    if (!sprites_.count(name)) order_.push_back(name);
    sprites_[name] = std::move(sprite);
}

Sprite* TextSpriteAsset::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

Sprite* TextSpriteAsset::At(int index) const {
    if (index < 0 || index >= static_cast<int>(order_.size())) return nullptr;
    return Find(order_[index]);
}

}  // namespace engine
