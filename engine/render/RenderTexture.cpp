/*
 * Keeps released textures in a shared pool for reuse by exact size; a texture leaves the pool
 * while in use and returns when released.
 */
#include "engine/render/RenderTexture.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

// Nothing is cleared here: a reused texture may still hold its last user's pixels.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height) {
    auto& pool = Pool();
    for (size_t i = 0; i < pool.size(); ++i) {
        if (pool[i]->width() == width && pool[i]->height() == height) {
            auto rt = pool[i];
            pool.erase(pool.begin() + static_cast<long>(i));
            return rt;
        }
    }
    return std::make_shared<RenderTexture>(width, height);
}

// Release a texture once per use: in the pool twice, it could go to two users at the same time.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    auto& pool = Pool();
    pool.push_back(texture);
    // Keep the pool small: screens change size rarely.
    if (pool.size() > 8) pool.erase(pool.begin());
}

}  // namespace engine
