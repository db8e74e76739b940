// Named sprites packed into one texture, so that a screen's images draw in few batches.
#pragma once

#include "engine/object/Object.h"
#include "engine/render/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpriteAtlas : public Object {
  public:
    struct Entry {
        std::string name;
        std::shared_ptr<Texture2D> image;  // RGBA8 source picture
        glm::vec4 border{0, 0, 0, 0};
    };

    // Changes whenever Pack places pictures differently: atlases kept from an older packer are stale.
    static constexpr int kPackerVersion = 1;

    SpriteAtlas() = default;
    // Packs the pictures into pages of at most maxSize pixels square (shelf packing, 2 px padding).
    static std::shared_ptr<SpriteAtlas> Pack(const std::string& name, const std::vector<Entry>& entries,
                                             int maxSize = 2048);

    // The sprite of that name, or null.
    Sprite* GetSprite(const std::string& name) const;
    std::shared_ptr<Sprite> GetSpriteShared(const std::string& name) const;
    void Add(const std::string& name, std::shared_ptr<Sprite> sprite) { sprites_[name] = std::move(sprite); }
    void AddPage(std::shared_ptr<Texture2D> page) { pages_.push_back(std::move(page)); }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }
    std::vector<std::string> SpriteNames() const;

  private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
};

}  // namespace engine
